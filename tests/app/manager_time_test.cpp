/*
 * Exercises Manager's time functions and stamina recovery against a pinned clock and a chosen time
 * zone. Tests start in JST, and the zone is put back afterwards because some of them change it.
 * The stamina tests create the status row, load it with setUserStatus and then alter fields of the
 * shared DataUser object. Reading the row back through userInfo_get separates what was saved from
 * what changed in memory.
 */
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/UserDb.h"

#include "AppFixture.h"
#include "support/TimeHelpers.h"

namespace {

using userdb::UserDb;

class ManagerTimeTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Zone strings in POSIX form count westwards, so "JST-9" is nine hours ahead of UTC and
        // "EST5" five hours behind.
        engine::Clock::setZone("JST-9");
    }
    void TearDown() override {
        engine::Clock::setZone("JST-9");
        AppFixture::TearDown();
    }
    static time_t jst(int y, int mo, int d, int h, int mi, int s) { return testsupport::localAt(y, mo, d, h, mi, s); }
    // The status row as the first schema step leaves it, with the given stamina.
    static void createStatusRow(int stamina) {
        ASSERT_TRUE(UserDb::schemaStep(testsupport::kUserInfoTableSql));
        // Just the id and the stamina are bound; the other columns hold fixed starting values.
        ASSERT_TRUE(UserDb::write(
            "INSERT INTO userInfo VALUES (?,'','','Player','1','0',?,'10000','10000','10000','0','0','0','0','0','0',"
            "'4567','4567','4567','40','0','0','c','1','1','1','1','0','0','0')",
            {"x00001", std::to_string(stamina)}));
    }
};

TEST_F(ManagerTimeTest, TimeZoneFormat) {
    // Offsets are in seconds: 20700 is 5 hours and 2700 seconds, hence +0545. For -1800 the hour
    // part is 0, so the sign must come from the whole offset.
    const struct { double offset; const char* text; } cases[] = {
        {32400, "+0900"}, {-18000, "-0500"}, {3600, "+0100"}, {3660, "+0101"},
        {5400, "+0130"},  {0, "+0000"},      {-1800, "-0030"}, {20700, "+0545"},
    };
    for (const auto& c : cases) EXPECT_EQ(Manager::getTimeZoneFormat(c.offset), c.text) << c.offset;
}

TEST_F(ManagerTimeTest, SetTimeZoneStoresTheDeviceOffset) {
    engine::Clock::pin(jst(2024, 6, 1, 12, 0, 0));
    Manager::setTimeZone();
    EXPECT_EQ(AppData::getString("timeZone"), "+0900");
    EXPECT_EQ(AppData::getDouble("gmtoff"), 32400);
    // This zone has no daylight rule, so the June date still gives -18000.
    engine::Clock::setZone("EST5");
    Manager::setTimeZone();
    EXPECT_EQ(AppData::getString("timeZone"), "-0500");
    EXPECT_EQ(AppData::getDouble("gmtoff"), -18000);
}

TEST_F(ManagerTimeTest, DayOfWeekAndTimeStamp) {
    EXPECT_EQ(Manager::getDayOfWeek(2024, 1, 1), 1);   // Monday
    EXPECT_EQ(Manager::getDayOfWeek(2000, 2, 29), 2);  // Tuesday
    EXPECT_EQ(Manager::getDayOfWeek(2024, 6, 2), 0);   // Sunday
    // Local midnight in JST, which is 15:00 UTC on the day before.
    EXPECT_EQ(Manager::getTimeStamp("2020-01-02 00:00:00"), 1577890800);
    EXPECT_EQ(Manager::getTimeStamp("2024-01-01 04:05:06"), jst(2024, 1, 1, 4, 5, 6));
    // A short or broken text reads its missing fields as 0 and does not fail.
    EXPECT_EQ(Manager::getTimeStamp("2024-01-01"), jst(2024, 1, 1, 0, 0, 0));
    // No value is compared; the call just has to return.
    Manager::getTimeStamp("");
}

TEST_F(ManagerTimeTest, DayCountIsOneLessEastOfUtc) {
    // 10:00 JST is 01:00 UTC on day 18263, yet 18262 is expected: the count follows local
    // midnight, which falls at 15:00 UTC on day 18262. West of UTC local midnight falls on the
    // same UTC day, so nothing is lost there.
    engine::Clock::pin(jst(2020, 1, 2, 10, 0, 0));
    EXPECT_EQ(Manager::getPastDayCountFrom1970(), 18262);  // local date is day 18263
    engine::Clock::pin(jst(2020, 1, 2, 0, 0, 0));
    EXPECT_EQ(Manager::getPastDayCountFrom1970(), 18262);
    engine::Clock::setZone("UTC0");
    engine::Clock::pin(1577959200);  // 2020-01-02 10:00 UTC
    EXPECT_EQ(Manager::getPastDayCountFrom1970(), 18263);
    engine::Clock::setZone("EST5");
    EXPECT_EQ(Manager::getPastDayCountFrom1970(), 18263);
}

TEST_F(ManagerTimeTest, StaminaRecoversOnePointPer360Seconds) {
    createStatusRow(10);
    DataUser* user = DataUser::getInstance();
    user->setUserStatus();
    const time_t now = 1700000000;
    engine::Clock::pin(now);
    user->userStaminaMax = 50;
    // 1000 seconds hold two whole periods of 360, so stamina goes from 10 to 12 and the start time
    // moves on by 720.
    user->userStaminaUpTime = now - 1000;

    Manager::updateUserStamina();
    EXPECT_EQ(user->userStamina, 12);
    EXPECT_EQ(user->userStaminaUpTime, double(now - 1000 + 720));  // 280 s carry over
    Record row = user->userInfo_get();
    EXPECT_EQ(row["USER_STAMINA"].asString(), "12");
    // The time is stored as text with 16 decimals.
    EXPECT_EQ(row["SYSTEM_STAMINA_UP_TIME"].asString(), "1699999720.0000000000000000");

    // Less than one more period: nothing moves.
    engine::Clock::advance(79);
    // 280 carried seconds plus 79 make 359, one short of a point.
    Manager::updateUserStamina();
    EXPECT_EQ(user->userStamina, 12);
    EXPECT_EQ(user->userStaminaUpTime, double(now - 280));

    // Recovery stops at the maximum.
    user->userStaminaMax = 13;
    // 3959 seconds would be worth ten points, but the maximum of 13 leaves room for one.
    engine::Clock::advance(3600);
    Manager::updateUserStamina();
    EXPECT_EQ(user->userStamina, 13);
    EXPECT_EQ(user->userInfo_get()["USER_STAMINA"].asString(), "13");
}

TEST_F(ManagerTimeTest, StaminaAtMaximumMovesTheClockAndSavesNothing) {
    createStatusRow(30);
    DataUser* user = DataUser::getInstance();
    user->setUserStatus();
    engine::Clock::pin(1700000000);
    // Memory holds 50 while the row holds 30, so an unwanted save would show in the row.
    user->userStamina = 50;
    user->userStaminaMax = 50;
    user->userStaminaUpTime = 1600000000;
    Manager::updateUserStamina();
    // At full stamina the start time jumps to now, so time spent full earns no points later.
    EXPECT_EQ(user->userStaminaUpTime, 1700000000.0);
    EXPECT_EQ(user->userStamina, 50);
    EXPECT_EQ(user->userInfo_get()["USER_STAMINA"].asString(), "30");
    EXPECT_EQ(user->userInfo_get()["SYSTEM_STAMINA_UP_TIME"].asString(), "1");
}

}  // namespace
