// What the start of a live stores, on the real database: stamina, event items, daily special
// plays, the guest history and the play counters, all in one batch (every fault point of it, and
// a full disk, store nothing of it).
#include <gtest/gtest.h>

#include "scenes/live/LiveFixture.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "support/FaultSweep.h"
#include "support/KillTrial.h"

using namespace livetest;

namespace {
class LiveCostTest : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        user = DataUser::getInstance();
        live = makeLive();
        live->initValues();
        ASSERT_FALSE(live->isRefused);
        user->userStamina = 5;
        user->userStaminaMax = 50;
        user->userStaminaUpTime = double(engine::Clock::now());
        user->updateUserStatus();
        user->userScoreEventItem_update({{"ITEM_ID", "77"}, {"ITEM_NUM", "10"}, {"UPDATE_DATE", "0"}});
        for (auto [special, play] : {std::pair{"1", "3"}, {"2", "0"}, {"3", "999"}})
            user->userDailySpecialData_insert({{"SPECIAL_ID", special}, {"MUSIC_ID", "1"}, {"PLAY", play},
                                               {"STATUS", "3"}, {"SYSTEM_FIRST_TIME", "0"}, {"SYSTEM_ACCESS_TIME", "0"}});
        user->userDailySpecialData_insert({{"SPECIAL_ID", "4"}, {"MUSIC_ID", "2"}, {"PLAY", "3"}, {"STATUS", "3"},
                                           {"SYSTEM_FIRST_TIME", "0"}, {"SYSTEM_ACCESS_TIME", "0"}});
    }
    int savedStamina() {
        user->userStamina = -1;
        user->setUserStatus();
        return user->userStamina;
    }
    int items() { return user->userScoreEventItem_get(77)["ITEM_NUM"].asInt(); }
    std::vector<int> plays() {
        std::vector<int> out;
        for (const Record& r : user->userDailySpecialData_get()) out.push_back(r.at("PLAY").asInt());
        return out;
    }
    void chargeAll() { live->consumeStamina(); }
    // The play count of the song at the difficulty in a table of the counters ("<none>" without
    // a row).
    static std::string plays(const char* table, int difficulty = kDifficulty) {
        RecordList rows = userdb::UserDb::readRows(
            std::string("SELECT PLAY_COUNT FROM ") + table + " WHERE MUSIC_ID = ? AND DIFFICULTY = ?",
            {kSong, difficulty});
        return rows.empty() ? "<none>" : records::textOf(rows.back(), "PLAY_COUNT");
    }
    static void addRecord(int difficulty, int playCount) {
        Record row = {{"MUSIC_ID", kSong}, {"DIFFICULTY", difficulty}, {"PLAY_COUNT", playCount}};
        for (const char* key : {"HIGH_SCORE", "MAX_COMBO", "FULL_COMBO_COUNT", "CELAR_COUNT", "MISSION_CLEAR", "OTHER"})
            row[key] = 0;
        DataUser::getInstance()->userMusic_insert(row);
    }

    DataUser* user = nullptr;
    GameLiveScene* live = nullptr;
};
}  // namespace

TEST_F(LiveCostTest, CheckPlayCostsNothing) {
    user->isCheckPlay = true;
    user->selectedSpecialMusicKind = 1;
    chargeAll();
    EXPECT_EQ(savedStamina(), 5);
    EXPECT_EQ(items(), 10);
    EXPECT_EQ(plays(), (std::vector<int>{3, 0, 999, 3}));
}

TEST_F(LiveCostTest, StaminaCostIsTakenDownToZeroAndSaved) {
    chargeAll();  // cost 8 on a stamina of 5
    EXPECT_EQ(user->userStamina, 0);
    EXPECT_EQ(savedStamina(), 0);
    EXPECT_EQ(items(), 10);
}

// The spend cannot be stored: the live does not go on, the notice's button leaves it, and the
// database keeps the stamina it had (the recovery with it).
TEST_F(LiveCostTest, ACostThatIsNotStoredStopsTheLive) {
    for (testsupport::SaveFault fault : testsupport::kSaveFaults) {
        SCOPED_TRACE(testsupport::nameOf(fault));
        live->isRefused = false;
        testsupport::withSaveFault(fault, [&] { EXPECT_FALSE(live->consumeStamina()); });
        EXPECT_TRUE(live->isRefused);
        EXPECT_EQ(live->popupDescription["title"].asString(), "保存エラー");
        EXPECT_EQ(live->popupDescription["positiveSelector"].asString(), GameLiveScene::kRefusedEvent);
        EXPECT_EQ(user->userStamina, 5);  // the cached status is the stored one again
        EXPECT_EQ(savedStamina(), 5);
    }
    EXPECT_TRUE(live->consumeStamina());
    EXPECT_EQ(savedStamina(), 0);
}

TEST_F(LiveCostTest, KindsOfLive) {
    struct Case {
        const char* name;
        int liveType, specialKind;
        float itemKeisu;
        int stamina, items;
    } cases[] = {
        {"score-event song, item multiplier 2.0", 2, 0, 2.0f, 5, 4},
        {"score-event song, no multiplier", 2, 0, 1.0f, 5, 7},
        {"daily special live type", 9, 0, 1.0f, 5, 10},
        {"special song on the regular list", 0, 1, 1.0f, 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user->userScoreEventItem_update({{"ITEM_ID", "77"}, {"ITEM_NUM", "10"}, {"UPDATE_DATE", "0"}});
        user->userStamina = 5;
        user->updateUserStatus();
        user->liveType = c.liveType;
        user->selectedSpecialMusicKind = c.specialKind;
        user->scoreEventItemKeisu = c.itemKeisu;
        live->consumeStamina();
        EXPECT_EQ(savedStamina(), c.stamina);
        EXPECT_EQ(items(), c.items);
    }
}

TEST_F(LiveCostTest, DailySpecialPlaysCountDown) {
    user->selectedSpecialMusicKind = 1;
    live->onDailySpecialPlayFlag(2);
    EXPECT_EQ(plays(), (std::vector<int>{3, 0, 999, 3}));
    live->onDailySpecialPlayFlag(1);
    EXPECT_EQ(plays(), (std::vector<int>{2, 1, 999, 3}));  // the other song's row stays
    for (const Record& r : user->userDailySpecialData_get())
        if (r.at("MUSIC_ID").asInt() == 1) {
            EXPECT_EQ(r.at("SYSTEM_ACCESS_TIME").asInt(), int(engine::Clock::now()));
        }
    user->selectedSpecialMusicKind = 0;
    live->onDailySpecialPlayFlag(1);
    EXPECT_EQ(plays(), (std::vector<int>{2, 1, 999, 3}));
}

TEST_F(LiveCostTest, GuestHistory) {
    struct Case {
        const char* name;
        int guestStatus;
        bool tutorialEnd;
        size_t rows;
    } cases[] = {{"new guest", 1, true, 1}, {"known guest", 2, true, 0}, {"tutorial", 1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user->userGuestHistory_get();
        const size_t before = user->userGuestHistory_get().size();
        user->isTutorialEnd = c.tutorialEnd;
        user->selectedGuestData = {{"GUEST_STATUS", c.guestStatus}, {"USER_ID", 123456789}};
        live->guestHistoryCheck();
        RecordList rows = user->userGuestHistory_get();
        ASSERT_EQ(rows.size(), before + c.rows);
        if (c.rows) {
            EXPECT_EQ(rows.back().at("FRIEND_ID").asString(), "123456789");
            EXPECT_EQ(rows.back().at("SYSTEM_FIRST_TIME").asInt(), int(engine::Clock::now()));
            EXPECT_EQ(rows.back().at("SYSTEM_ACCESS_TIME").asInt(), int(engine::Clock::now()));
        }
    }
}

// A live started from the unit confirm counts its play when its song starts, with its cost, in
// the one batch: the all-time record raised (none made), the day's and the week's (and, while
// event missions run, the event's) made or raised. A live not started from there counts nothing.
TEST_F(LiveCostTest, TheSongStartCountsThePlayWithItsCost) {
    addRecord(kDifficulty, 4);
    user->isPlayCountPending = true;
    userdb::UserDb::resetCounters();
    ASSERT_TRUE(live->consumeStamina());
    EXPECT_EQ(userdb::UserDb::counters().writeTransactions, 1) << "the counters land with the cost";
    EXPECT_EQ(savedStamina(), 0);
    EXPECT_EQ(plays("userMusic"), "5");
    EXPECT_EQ(plays("userDailyMusic"), "1");
    EXPECT_EQ(plays("userWeeklyMusic"), "1");
    EXPECT_EQ(plays("userEventMusic"), "<none>") << "no event-mission period";
    Record weekly = user->userMusic_get_by_type(kSong, kDifficulty, 2);
    for (const char* key : {"HIGH_SCORE", "MAX_COMBO", "FULL_COMBO_COUNT", "CELAR_COUNT", "MISSION_CLEAR", "OTHER"})
        EXPECT_EQ(records::textOf(weekly, key), "0") << key;
    EXPECT_FALSE(user->isPlayCountPending);

    // The same live's song again (a resume, a load-error retry): counted once.
    ASSERT_TRUE(live->consumeStamina());
    EXPECT_EQ(plays("userMusic"), "5");

    // The second start of the week raises the period records; an event-mission period adds its own.
    writeTitle("master_event_mission_master.json", nlohmann::json::array({{{"ID", 1},
                                                                          {"START_YEAR", 2024},
                                                                          {"START_MONTH", 3},
                                                                          {"START_DAY", 30},
                                                                          {"END_YEAR", 2024},
                                                                          {"END_MONTH", 4},
                                                                          {"END_DAY", 10}}}));
    user->isPlayCountPending = true;
    ASSERT_TRUE(live->consumeStamina());
    EXPECT_EQ(plays("userMusic"), "6");
    EXPECT_EQ(plays("userDailyMusic"), "2");
    EXPECT_EQ(plays("userWeeklyMusic"), "2");
    EXPECT_EQ(plays("userEventMusic"), "1");

    // A difficulty without an all-time record gets none; a check play counts nothing.
    user->selectedDifficulty = 2;
    user->isPlayCountPending = true;
    ASSERT_TRUE(live->consumeStamina());
    EXPECT_EQ(plays("userMusic", 2), "<none>");
    EXPECT_EQ(plays("userWeeklyMusic", 2), "1");
    user->isCheckPlay = true;
    user->isPlayCountPending = true;
    ASSERT_TRUE(live->consumeStamina());
    EXPECT_EQ(plays("userWeeklyMusic", 2), "1");
}

// Every statement of the song start refused in turn, with all it stores (a new guest, the cost,
// the play counters, a boost item): a refused start shows the notice and leaves every row as it
// was; a start that goes on has stored all of it.
TEST_F(LiveCostTest, EveryFaultPointOfTheSongStartStoresItWholeOrNothing) {
    addRecord(kDifficulty, 4);
    user->selectedGuestData = {{"GUEST_STATUS", 1}, {"USER_ID", 123456789}};
    user->userItem_update({{"ITEM_ID", "11"}, {"ITEM_NUM", "2"}, {"UPDATE_DATE", "0"}});
    user->selectedBoostItemId = 11;
    const size_t guests = user->userGuestHistory_get().size();
    const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints(
        [&] {
            if (live->isPopupOpen) live->closePopup();
            live->isRefused = false;
            user->isPlayCountPending = true;
        },
        [&] {
            // (Reads here would be fault points of their own: what is stored the sweep compares.)
            if (live->consumeStamina()) {
                EXPECT_FALSE(user->isPlayCountPending);
                EXPECT_EQ(user->userStamina, 0);
            } else {
                EXPECT_TRUE(live->isRefused);
                EXPECT_EQ(live->popupDescription["title"].asString(), "保存エラー");
                EXPECT_TRUE(user->isPlayCountPending) << "still to be counted if the live is played";
            }
        });
    EXPECT_GT(sweep.endedBefore, 0);
    // The state after the start (the one every run that went on left) holds all of it.
    EXPECT_EQ(plays("userMusic"), "4") << "the sweep's last run (its last statement refused) stored nothing";
    live->isRefused = false;
    user->isPlayCountPending = true;
    ASSERT_TRUE(live->consumeStamina());
    EXPECT_EQ(plays("userMusic"), "5");
    EXPECT_EQ(plays("userWeeklyMusic"), "1");
    EXPECT_EQ(savedStamina(), 0);
    EXPECT_EQ(user->userGuestHistory_get().size(), guests + 1);
    EXPECT_EQ(records::intOf(user->userItem_get(11), "ITEM_NUM"), 1);
}

// The file system is full at the song start (the child may not write past the first 2 kB of any
// file): the notice, and the database holds what it held, whole. With room again the start is
// stored once, its play counted once.
TEST_F(LiveCostTest, AFullDiskAtTheSongStartStoresNothingOfTheLive) {
    addRecord(kDifficulty, 4);
    user->isPlayCountPending = true;
    const std::string before = user->sqliteGetAllData();
    const int code = testsupport::exitCodeWithFileLimit(2048, [&] {
        const bool started = live->consumeStamina();
        EXPECT_FALSE(started);
        EXPECT_EQ(live->popupDescription["title"].asString(), "保存エラー");
        EXPECT_EQ(user->userStamina, 5);
        EXPECT_EQ(user->sqliteGetAllData(), before);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the child's expectations failed (its output shows which)";
    EXPECT_EQ(user->sqliteGetAllData(), before);
    EXPECT_EQ(userdb::UserDb::readRow("PRAGMA integrity_check")["integrity_check"].asString(), "ok");

    EXPECT_TRUE(live->consumeStamina());
    EXPECT_EQ(plays("userMusic"), "5");
    EXPECT_EQ(savedStamina(), 0);
}
