// The local-notification schedule rebuilt on the way to the background: the cancel first, the
// gates, the daily-event reminder and windows, stamina full, the three-day reminder and the
// login-bonus reminders of a new player.
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/AppDelegate.h"
#include "data/master/DataMaster.h"
#include "platform/ActivityBridge.h"
#include "platform/Clock.h"
#include "support/PlayerFrameFixture.h"
#include "support/TimeHelpers.h"

namespace {

using testsupport::localAt;

// One scheduled notification: its id, the delay in seconds from now and the text.
struct Notice {
    int id;
    int delay;
    std::string message;
    bool operator==(const Notice& o) const { return id == o.id && delay == o.delay && message == o.message; }
};

// Lets the test framework print a readable notice when two lists differ; it has to sit in the same
// namespace as Notice to be found.
std::ostream& operator<<(std::ostream& os, const Notice& n) {
    return os << "{" << n.id << ", " << n.delay << ", " << n.message << "}";
}

class NotificationsTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override {
        PlayerFrameTest::SetUp();
        // Full stamina schedules nothing, so a stamina notice appears only in tests that lower the
        // value themselves.
        du()->userStamina = du()->userStaminaMax = 50;
        engine::ActivityBridge::clearCalls();
    }

    void rebuild() {
        // Drops the calls of earlier rebuilds, so notices() sees only the latest schedule.
        engine::ActivityBridge::clearCalls();
        delegate.checkLocalNotifications();
    }
    // The scheduled notifications, in order; every one carries its message twice and the title.
    static std::vector<Notice> notices(int fromId = 0, int toId = 1000) {
        // The tests pick a group by its id: 100 is stamina, 200 the three-day reminder, 300 to 399
        // the daily events and 401 to 403 the login reminders.
        std::vector<Notice> out;
        for (const auto& call : engine::ActivityBridge::calls()) {
            // The cancel goes through the same native method, so the command name in the first
            // argument tells the two apart.
            if (call.method != "nativeLaunch" || call.args[0].asString() != "onLocalNotification") continue;
            // These checks run before the id filter, so a malformed notification fails the test
            // even when its id is outside the requested range.
            EXPECT_EQ(call.args[1].asString(), call.args[2].asString());
            EXPECT_EQ(call.args[3].asString(), "ハルシオンアリーナ");
            EXPECT_EQ(call.args[6].asInt(), 0);
            const int id = call.args[5].asInt();
            if (id >= fromId && id <= toId) out.push_back({id, call.args[4].asInt(), call.args[1].asString()});
        }
        return out;
    }
    // Writes one event row that qualifies and two that do not, plus the time table they refer to.
    void writeDailyTables() {
        ASSERT_TRUE(content->writeTable("master_event_daily.json",
                                        {
                                            {{"ID", 1},
                                             {"TITLE", "ブースト"},
                                             {"TYPE", 3},
                                             {"VALUE", 2},
                                             {"PRIORITY", 1},
                                             {"TIME_TABLE", 1},
                                             {"USER_DIV", 1},
                                             {"USER_REST", 0}},
                                            // Other kinds, and a type-3 row without a time table, schedule nothing.
                                            {{"ID", 2},
                                             {"TITLE", "他"},
                                             {"TYPE", 4},
                                             {"VALUE", 2},
                                             {"PRIORITY", 2},
                                             {"TIME_TABLE", 1},
                                             {"USER_DIV", 1},
                                             {"USER_REST", 0}},
                                            {{"ID", 3},
                                             {"TITLE", "他"},
                                             {"TYPE", 3},
                                             {"VALUE", 2},
                                             {"PRIORITY", 3},
                                             {"TIME_TABLE", 0},
                                             {"USER_DIV", 1},
                                             {"USER_REST", 0}},
                                        }));
        // Each id from 1 to 5 gets the same two windows, 02:00 to 03:00 and 12:00 to 13:00, so the
        // expected times do not depend on which of these ids a day uses.
        nlohmann::json windows = nlohmann::json::array();
        for (int base = 1; base <= 5; ++base) {
            windows.push_back({{"ID", base},
                               {"SUB_ID", 1},
                               {"START_HOUR", 2},
                               {"START_MINUTE", 0},
                               {"END_HOUR", 3},
                               {"END_MINUTE", 0}});
            windows.push_back({{"ID", base},
                               {"SUB_ID", 2},
                               {"START_HOUR", 12},
                               {"START_MINUTE", 0},
                               {"END_HOUR", 13},
                               {"END_MINUTE", 0}});
        }
        ASSERT_TRUE(content->writeTable("master_time_table.json", windows));
        // The tables are read through a cache; without clearing it, rows loaded earlier could hide
        // the files just written.
        DataMaster::getInstance()->clearCache();
    }

    AppDelegate delegate;
};

TEST_F(NotificationsTest, SwitchedOffOrBeforeTheTutorialEndsOnlyTheCancelIsSent) {
    // Stamina is far from full, so a stamina notice would be due if either gate let the rebuild
    // through.
    du()->userStamina = 1;
    for (int round = 0; round < 2; ++round) {
        du()->isLocalNotificationDisable = round == 0;  // switched off, tutorial ended
        du()->isTutorialEnd = round == 0;               // then: switched on, tutorial not ended
        rebuild();
        const auto calls = engine::ActivityBridge::calls();
        // The cancel is sent even when nothing may be scheduled, so notices left from an earlier
        // schedule do not stay behind.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[0].asString(), "cancelLocalNotification");
        // The cancel fills the argument list of a notification with blanks: three empty strings
        // and three zeros after the command name.
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(calls[0].args[i].asString(), "");
        for (int i = 4; i <= 6; ++i) EXPECT_EQ(calls[0].args[i].asInt(), 0);
    }
    // With both gates open the same stamina of 1 does schedule notices, which shows that the gates
    // alone held them back.
    du()->isLocalNotificationDisable = false;
    du()->isTutorialEnd = true;
    rebuild();
    EXPECT_EQ(nativeCommands().front(), "cancelLocalNotification");  // still first
    EXPECT_FALSE(notices().empty());
}

TEST_F(NotificationsTest, StaminaFullOneStepPerMissingPoint) {
    // One point is missing, which makes one step of 360 s.
    du()->userStamina = 49;
    rebuild();
    EXPECT_EQ(notices(100, 100), (std::vector<Notice>{{100, 360, "スタミナが全回復しました"}}));
    du()->userStamina = 50;
    rebuild();
    EXPECT_TRUE(notices(100, 100).empty());
    du()->userStamina = 3;  // whole steps: the seconds already run do not count
    // The running step began 300 s ago, yet the delay is the full 47 * 360 = 16920 s for the 47
    // missing points, with nothing taken off.
    du()->userStaminaUpTime = static_cast<double>(engine::Clock::now() - 300);
    rebuild();
    EXPECT_EQ(notices(100, 100), (std::vector<Notice>{{100, 47 * 360, "スタミナが全回復しました"}}));
}

TEST_F(NotificationsTest, ThreeDayReminderTextByTheRandomSource) {
    struct {
        uint32_t random;
        const char* text;
    } cases[] = {
        {13, "スターステージ随時更新中！ユーザーランキング上位を狙おう！」"},
        {0, "豪華報酬目指して好きなアーティストのスターステージをUPさせよう！"},
        {7, "あなたのスターPt.でアーティストたちのスターステージがUP！"},
        {0xfffffffe, "楽曲をプレイしてハイスコアを目指しましょう♪"},
    };
    for (auto c : cases) {
        // Fixes the value the rebuild draws, so the choice of text is repeatable. 0xfffffffe lies
        // above the largest int and must still pick a text as an unsigned number.
        engine::Random::scriptArc4({c.random});
        rebuild();
        // The delay is 3 * 86400 = 259200 s whichever text is drawn.
        EXPECT_EQ(notices(200, 200), (std::vector<Notice>{{200, 259200, c.text}})) << c.random;
    }
}

TEST_F(NotificationsTest, LoginRemindersCountFromTheFirstStart) {
    const std::string message = "【毎日ダイヤプレゼント中！】ログインしてGETしよう！";
    // The three reminders lie two days (172800 s) apart. With a first start at 10 o'clock the next
    // one is due in 122400 s, or 34 hours; a first start at 21 o'clock brings each of them 11
    // hours forward, to 82800 s for the first. Login day 3 drops 401, day 5 drops 402 as well, and
    // day 6 leaves none; the ids of the remaining reminders do not move up.
    struct {
        int lastLoginDay;
        int firstHour;
        std::vector<Notice> expected;
    } cases[] = {
        {1, 10, {{401, 122400, message}, {402, 295200, message}, {403, 468000, message}}},
        {1, 21, {{401, 82800, message}, {402, 255600, message}, {403, 428400, message}}},
        {3, 10, {{402, 122400, message}, {403, 295200, message}}},
        {5, 10, {{403, 122400, message}}},
        {6, 10, {}},
    };
    for (const auto& c : cases) {
        setUserInfo({{"LAST_LOGIN_DAY", c.lastLoginDay},
                     {"SYSTEM_FIRST_TIME", static_cast<int>(localAt(2024, 3, 30, c.firstHour, 0))}});
        rebuild();
        EXPECT_EQ(notices(401, 403), c.expected) << c.lastLoginDay << " " << c.firstHour;
    }
}

TEST_F(NotificationsTest, NextDailyEventReminderOrItsExpiry) {
    const int now = static_cast<int>(engine::Clock::now());
    // Type 1 works from the stored title and time, without the event tables.
    AppData::setInt("dailyEventNotificationType", 1);
    AppData::setBool("isDailyEventNotification", true);
    AppData::setString("dailyEventNotificationTitle", "X");
    AppData::setInt("dailyEventNotificationTime", now + 100);
    rebuild();
    EXPECT_EQ(notices(300, 399), (std::vector<Notice>{{300, 100, "Xが開始しました！"}}));
    EXPECT_TRUE(AppData::getBool("isDailyEventNotification"));

    // A title is put into the text as it stands, a format sign included.
    AppData::setString("dailyEventNotificationTitle", "%d%n");
    rebuild();
    EXPECT_EQ(notices(300, 399), (std::vector<Notice>{{300, 100, "%d%nが開始しました！"}}));

    // A time equal to now already counts as past: nothing is scheduled, and the flag, the time and
    // the title are reset so that later rebuilds do not find the old event again.
    AppData::setInt("dailyEventNotificationTime", now);
    rebuild();
    EXPECT_TRUE(notices(300, 399).empty());
    EXPECT_FALSE(AppData::getBool("isDailyEventNotification"));
    EXPECT_EQ(AppData::getInt("dailyEventNotificationTime"), 0);
    EXPECT_EQ(AppData::getString("dailyEventNotificationTitle"), "");
}

TEST_F(NotificationsTest, DailyWindowsOfFiveDays) {
    writeDailyTables();
    engine::Clock::pin(localAt(2024, 4, 1, 9, 30, 15));
    const std::string message = "ブーストが開始しました！";
    std::vector<Notice> day;
    // The id is 300 + 10 * day + window, with 1 for the noon window. From 09:30 to 12:00 is 9000
    // s; the 15 s on the pinned clock are not subtracted. Each later day adds 86400 s.
    for (int j = 0; j < 5; ++j) day.push_back({301 + 10 * j, 9000 + j * 86400, message});

    // Type 3 leaves out the windows that start at 02:00.
    AppData::setInt("dailyEventNotificationType", 3);
    rebuild();
    EXPECT_EQ(notices(300, 399), day);

    // With the night windows: day 0's is past, the later days' come first in each day.
    AppData::setInt("dailyEventNotificationType", 2);
    rebuild();
    std::vector<Notice> withNight = {day[0]};
    for (int j = 1; j < 5; ++j) {
        // From 09:30 to 02:00 the next morning is 16.5 hours, or 59400 s. Day 1 is the first with
        // a night window still ahead, hence j - 1.
        withNight.push_back({300 + 10 * j, 59400 + (j - 1) * 86400, message});
        withNight.push_back(day[static_cast<size_t>(j)]);
    }
    EXPECT_EQ(notices(300, 399), withNight);

    // Type 0 schedules no daily events although the tables still hold a matching row.
    AppData::setInt("dailyEventNotificationType", 0);
    rebuild();
    EXPECT_TRUE(notices(300, 399).empty());
}

TEST_F(NotificationsTest, TheBackgroundHandlerRebuildsTheSchedule) {
    du()->userStamina = 49;
    // The three-day text depends on the random source, so its value is fixed before the handler
    // rebuilds the schedule.
    engine::Random::scriptArc4({2});
    delegate.applicationDidEnterBackground();
    EXPECT_EQ(nativeCommands().front(), "cancelLocalNotification");
    EXPECT_EQ(notices(100, 200), (std::vector<Notice>{{100, 360, "スタミナが全回復しました"},
                                                      {200, 259200, "楽曲をプレイしてハイスコアを目指そう♪"}}));
}

}  // namespace
