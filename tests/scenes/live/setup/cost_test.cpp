// What a live costs, on the real database: stamina, event items, daily special plays and the
// guest history.
#include <gtest/gtest.h>

#include "scenes/live/LiveFixture.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "support/FaultSweep.h"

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
    void chargeAll() {
        live->consumeStamina();
        live->onDailySpecialPlayFlag(1);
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
