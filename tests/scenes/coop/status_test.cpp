// The home panel's status machine: the period phase at the edges of the entry and event ends,
// the battle row's moves on a visit (new, matched, cancelled, decided in one pass), and the team
// rewards of a decided battle with their qualification, wins, present rows and a present box
// that refuses the presents.
#include <gtest/gtest.h>

#include "CoopFixture.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/coop/GameCoopEventTopScene.h"
#include "scenes/coop/NodeGameCoopEventTop.h"
#include "support/TimeHelpers.h"

namespace {

using namespace cooptest;
using records::intOf;
using records::textOf;

using testsupport::localAt;

// The fixture adds a look into the present box. The tests set up a battle row and a status reply,
// open the scene, and then compare the row, the reward row and the presents that the visit left
// behind.
class CoopStatusTest : public CoopTest {
protected:
    // A team reward is filed under the event and the room, with the category as its event id:
    // category 1 of room 21 is found under "C_TT_7_21" and "1".
    RecordList presents(int room, int subId) {
        return du()->userPresent_get("C_TT_7_" + std::to_string(room), std::to_string(subId));
    }
};

// An end given as 12:00:00 holds through 12:00:59, and the next phase begins at 12:01:00. The
// phases are 9 before the start, 0 while entry is open, 1 until the event ends and -1 after it.
TEST_F(CoopStatusTest, ThePhaseCountsTheEndMinutesToTheirSecond59) {
    const time_t start = localAt(2027, 1, 10, 9, 0, 0);
    writeEvent(start, localAt(2027, 1, 10, 12, 0, 0), localAt(2027, 1, 10, 18, 0, 0));
    open();
    struct Case {
        time_t at;
        int phase;
    } cases[] = {
        {start - 1, 9},
        {localAt(2027, 1, 10, 12, 0, 59), 0},
        {localAt(2027, 1, 10, 12, 1, 0), 1},
        {localAt(2027, 1, 10, 18, 0, 59), 1},
        {localAt(2027, 1, 10, 18, 1, 0), -1},
    };
    for (const Case& c : cases) {
        engine::Clock::pin(c.at);
        // The phase is worked out again by initValues from the pinned clock, so the edges can be
        // tried on one panel without opening the scene anew.
        panel()->initValues();
        // A failure prints the seconds since the start, for example 10859 for 12:00:59.
        EXPECT_EQ(panel()->currentOpen, c.phase) << c.at - start;
    }

    // After the end an entered player's room is left as it is.
    engine::Clock::pin(localAt(2027, 1, 10, 18, 1, 0));
    // The reply describes a started room with the player in it, which during the event would
    // create a row. The missing row below therefore comes from the phase.
    answerStatus(statusReply("OK", 3, 1, 1, 0, start, {{"me", 1}}));
    open();
    EXPECT_EQ(panel()->currentOpen, -1);
    EXPECT_TRUE(battle(3).empty());
}

TEST_F(CoopStatusTest, AVisitMovesTheRowThroughEveryStepThatApplies) {
    // No row, matched and finished at once: new, matched and decided in one pass.
    answerStatus(statusReply("OK", 3, 1, 1, 1, now - 4000, {{"me", 1}, {"u2", 2}}));
    open();
    const Record row = battle(3);
    EXPECT_EQ(intOf(row, "STATUS"), 3);
    // The start time is stored even though the room has already finished, so no step of the single
    // pass is skipped.
    EXPECT_EQ(intOf(row, "START_TIME"), now - 4000);
    EXPECT_FALSE(du()->userCoopEventBattleReward_get(kEvent, 3).empty());
    EXPECT_TRUE(panel()->resultJustDecided);
    EXPECT_TRUE(panel()->showResultStatus);

    // An entered row whose room finished without a start: cancelled, nothing built.
    insertBattle(5, 1);
    // Finished without started is what separates a cancelled room from a decided one; the first
    // half of this test sends both flags as 1.
    answerStatus(statusReply("OK", 5, 1, 0, 1, now - 300, {{"me", 1}}));
    GameCoopEventTopScene* coop = open();
    EXPECT_EQ(intOf(battle(5), "STATUS"), 4);
    EXPECT_EQ(panel()->bgSprite, nullptr);
    // The frames are stepped to show that the timer stays idle over time and does not start the
    // panel's sequence late.
    step(5);
    EXPECT_EQ(panel()->topTimerStep, COOP_EVENT_TOP_TIMER_IDLE);
    EXPECT_EQ(popupText(coop, "title"), "キャンセル");
}

// A category is granted when the player's own points reach the minimum and the own team's score is
// above the other's. The reward row records the granted categories, and the present box receives
// the items.
TEST_F(CoopStatusTest, TeamRewardsGoOnlyToAQualifiedPlayerForCategoriesWonOutright) {
    writeCoop({{"TEAM_REWARD_ID", 1}});
    // SUB_ID is the category a reward belongs to. The three rows cover the ways a win can end: 100
    // coins, a reward with the number 0, and an item of type 5, the name plate.
    ASSERT_TRUE(content->writeTable(
        "master_coop_team_reward.json",
        json::array({{{"ID", 1}, {"SUB_ID", 1}, {"TYPE", 0}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 100},
                      {"TITLE", "コイン"}, {"MESSAGE", "勝利報酬"}},
                     {{"ID", 1}, {"SUB_ID", 2}, {"TYPE", 0}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 0},
                      {"TITLE", "なし"}, {"MESSAGE", ""}},
                     {{"ID", 1}, {"SUB_ID", 3}, {"TYPE", 0}, {"ITEM_TYPE", 5}, {"ITEM_ID", 7}, {"ITEM_NUM", 1},
                      {"TITLE", "プレート"}, {"MESSAGE", "称号"}}})));
    DataMaster::getInstance()->clearCache();
    // The points sit in category 1 but also qualify for a win in category 2 or 3, as the last two
    // cases show. Note that coinPresent speaks of the box at the end: in "filed already" nothing
    // is granted, yet the earlier present is still there.
    struct Case {
        const char* what;
        double get;                       // the player's own points of category 1
        std::array<double, 3> own, other;  // the teams' scores
        bool filedBefore;                 // the category-1 present is in the box already
        std::array<int, 3> granted;
        bool coinPresent;
    } cases[] = {
        {"won above the other", 60, {120, 0, 0}, {80, 0, 0}, false, {1, 0, 0}, true},
        {"a tie is no win", 60, {100, 0, 0}, {100, 0, 0}, false, {0, 0, 0}, false},
        {"nothing scored is no win", 60, {0, 0, 0}, {0, 0, 0}, false, {0, 0, 0}, false},
        {"below the minimum", 49.9, {120, 0, 0}, {80, 0, 0}, false, {0, 0, 0}, false},
        {"exactly the minimum", 50.0, {120, 0, 0}, {80, 0, 0}, false, {1, 0, 0}, true},
        {"filed already", 60, {120, 0, 0}, {80, 0, 0}, true, {0, 0, 0}, true},
        {"a reward of nothing counts, files nothing", 60, {0, 10, 0}, {0, 5, 0}, false, {0, 1, 0}, false},
        {"a name plate", 60, {0, 0, 10}, {0, 0, 5}, false, {0, 0, 1}, false},
    };
    int room = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a room of its own, 21 to 28, so that rows and presents of earlier cases
        // cannot be mistaken for its own.
        ++room;
        insertBattle(room, 2, {{"CATEGORY_1_GET", c.get}});
        if (c.filedBefore) {
            ASSERT_TRUE(du()->userPresent_insert({{"EVENT", "C_TT_7_" + std::to_string(room)}, {"EVENT_ID", 1},
                                                  {"TITLE", "x"}, {"MESSAGE", "x"}, {"ITEM_TYPE", "0"},
                                                  {"ITEM_ID", "1"}, {"ITEM_NUM", "100"}, {"STATUS", 0},
                                                  {"SYSTEM_FIRST_TIME", 0}, {"SYSTEM_ACCESS_TIME", 0}}));
        }
        // Each team has one member, so the member's scores are also the scores of the team.
        Member me{"me", 1, {c.own[0], c.own[1], c.own[2]}};
        Member rival{"u2", 2, {c.other[0], c.other[1], c.other[2]}};
        answerStatus(statusReply("OK", room, 1, 1, 1, now - 4000, {me, rival}));
        open();
        EXPECT_EQ(intOf(battle(room), "STATUS"), 3);
        const Record reward = du()->userCoopEventBattleReward_get(kEvent, room);
        // The reward row is written even when no category was granted. Without this check an
        // absent row could pass for three zeros.
        ASSERT_FALSE(reward.empty());
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(intOf(reward, "CATEGORY_" + std::to_string(k)), c.granted[static_cast<size_t>(k - 1)]) << k;
        // The exact count matters for "filed already": a second present for the same room and
        // category would make it 2.
        EXPECT_EQ(presents(room, 1).size(), c.coinPresent ? 1u : 0u);
        // Category 2 has the reward number 0, so even the case that wins it files no present.
        EXPECT_TRUE(presents(room, 2).empty());
        if (std::string(c.what) == "a name plate") {
            const RecordList plate = presents(room, 3);
            ASSERT_EQ(plate.size(), 1u);
            EXPECT_EQ(textOf(plate[0], "ITEM_TYPE"), "5");
            // A name plate is stored in another form than coins: ITEM_ID 7 becomes "[0,7]" and the
            // number 1 becomes "0".
            EXPECT_EQ(textOf(plate[0], "ITEM_ID"), "[0,7]");
            EXPECT_EQ(textOf(plate[0], "ITEM_NUM"), "0");
            EXPECT_EQ(textOf(plate[0], "EVENT_ID"), "3");
            EXPECT_EQ(intOf(plate[0], "STATUS"), 0);
        }
    }
}

// The presents and the decision belong together. If a present cannot be stored, the battle stays
// at status 2 without a reward row, so the next visit finds it undecided and can grant the reward
// again.
TEST_F(CoopStatusTest, ARefusedPresentLeavesTheBattleUndecidedUntilTheNextVisit) {
    ASSERT_TRUE(content->writeTable(
        "master_coop_team_reward.json",
        json::array({{{"ID", 1}, {"SUB_ID", 1}, {"TYPE", 0}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 100},
                      {"TITLE", "コイン"}, {"MESSAGE", "勝利報酬"}}})));
    DataMaster::getInstance()->clearCache();
    insertBattle(9, 2, {{"CATEGORY_1_GET", 80.0}});
    answerStatus(statusReply("OK", 9, 1, 1, 1, now - 4000, {{"me", 1, {120, 0, 0}}, {"u2", 2, {80, 0, 0}}}));
    // The trigger makes SQLite abort inserts into userPresent while other tables still accept
    // writes. The unchanged battle row below is therefore the scene's own doing.
    ASSERT_TRUE(userdb::UserDb::write(
        "CREATE TRIGGER refuse_present BEFORE INSERT ON userPresent BEGIN SELECT RAISE(ABORT, 'full'); END"));
    GameCoopEventTopScene* coop = open();
    EXPECT_EQ(intOf(battle(9), "STATUS"), 2);
    EXPECT_TRUE(du()->userCoopEventBattleReward_get(kEvent, 9).empty());
    EXPECT_FALSE(panel()->resultJustDecided);
    EXPECT_TRUE(coop->isPopupOpen);  // the save-failure notice

    // The trigger stays in the database until it is dropped, so this must come before the second
    // visit.
    ASSERT_TRUE(userdb::UserDb::write("DROP TRIGGER refuse_present"));
    coop = open();
    // The team result plays and hands the reward over.
    ASSERT_TRUE(runUntil([&] { return coop->getChildByTag(GameCoopEventTopScene::kGainPopTag) != nullptr; }));
    // Closing the gain pop-up lets the sequence run on to its end, where the battle row reaches
    // status 9.
    coop->eventFromView("onCloseGainPop", nullptr);
    ASSERT_TRUE(runSteps());
    EXPECT_EQ(intOf(battle(9), "STATUS"), 9);
    EXPECT_EQ(intOf(du()->userCoopEventBattleReward_get(kEvent, 9), "CATEGORY_1"), 1);
    // Exactly one present shows that the refused attempt left nothing behind and that the second
    // visit filed the reward once.
    EXPECT_EQ(presents(9, 1).size(), 1u);
}

}  // namespace
