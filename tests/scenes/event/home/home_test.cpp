// The score event home panel, hosted by the real screen: the phase and its ways home, the
// standing, the next reward and story, the board's turns, the pop-ups, the tally-period forms,
// the buttons, and the once-per-event delivery of the final rewards with its guard against a
// present that could not be written.
#include <gtest/gtest.h>

#include "scenes/event/EventFixture.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "scenes/event/GameScoreEventTopScene.h"
#include "scenes/event/NodeGameScoreEventTop.h"
#include "widgets/NodeCommonRule.h"
#include "support/FaultSweep.h"
#include "support/PlayerFrameFixture.h"

namespace {

using namespace eventtest;
using records::intOf;

// A reward row of the current event that falls due at the given points. The tests use item type 7
// with the event's id for a story stage; the default is an ordinary item.
json personal(int point, int itemType = 1, int itemId = 1, const std::string& title = "ごほうび") {
    return {{"ID", kEventId}, {"POINT", point}, {"ITEM_TYPE", itemType}, {"ITEM_ID", itemId},
            {"ITEM_NUM", 1},  {"TITLE", title}, {"MESSAGE", "おめでとう"}, {"IMG", ""}};
}

// A ranking reward row whose RANK_NUM is the last rank that the tests expect to receive it: with
// 20, rank 12 gets the present.
json rankRow(int rankNum, const std::string& title) {
    return {{"ID", kEventId}, {"RANK_NUM", rankNum}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1},
            {"ITEM_NUM", 3},  {"TITLE", title},      {"MESSAGE", "結果"}, {"IMG", ""}};
}

class HomeTest : public ScoreEventTest {
protected:
    // The screen entered without waiting for the slide-in; answers what the panel held when it
    // was built (the screen may be gone a frame later).
    struct Built {
        // These values remain if no panel turns up in time; -1 equals none of the expected phases,
        // so such a run fails the comparison.
        bool built = false;
        int phase = -1;
    };
    // Polls frame by frame and copies the values at the first sight of the panel. Reading them
    // after the wait would be too late when the screen is on its way home.
    Built enterAndWatch() {
        GameScoreEventTopScene* opened = enter(GameScoreEventTopScene::create());
        engine::RefPtr<GameScoreEventTopScene> keep(opened);  // it may be replaced meanwhile
        Built seen;
        runUntil([&] {
            if (!opened->homePanel) return false;
            // The panel pointer alone is not enough: the content layer tells that the panel has
            // really been built, even when its phase sends the player home.
            seen.built = opened->homePanel->contentLayer != nullptr;
            seen.phase = opened->homePanel->phase;
            return true;
        });
        return seen;
    }
    // Sorting by ID returns the presents in the order of filing, which the tests compare through
    // presentTags().
    static RecordList presents() {
        return userdb::UserDb::readRows("SELECT EVENT,EVENT_ID,ITEM_NUM FROM userPresent ORDER BY ID");
    }
    static std::vector<std::string> presentTags() {
        std::vector<std::string> tags;
        for (const Record& row : presents()) tags.push_back(records::textOf(row, "EVENT"));
        return tags;
    }
    // One reward of each kind, all within reach of the summary used below: a total of 1000 meets
    // the 1000 points, rank 12 lies within 20 and rank 30 within 50.
    void finalRewardTables() {
        table("master_score_event_reward_sum.json", json::array({personal(1000, 0, 1, "みんなの報酬")}));
        table("master_score_event_reward_point_rank.json", json::array({rankRow(20, "ポイント報酬")}));
        table("master_score_event_reward_score_rank.json", json::array({rankRow(50, "スコア報酬")}));
    }
    bool resultShown() { return scene() && named(scene(), "NodeGameScoreEventResultAnimation") != nullptr; }
};

TEST_F(HomeTest, PhaseFollowsTheScheduleAndOutsideItTheHomeIsAskedForWithThePanelBuilt) {
    struct Case {
        int day, hour, minute, second;
        int phase;  // 999: the home screen
    };
    // The rows sit on both sides of the limits. Each phase includes its first second and ends one
    // second before the next: 19:59:59 on the 3rd is still phase 0, 20:00:00 is phase 1, and
    // 12:00:00 on the 6th is already outside.
    const Case cases[] = {{1, 9, 59, 59, 999}, {1, 10, 0, 0, 0}, {3, 19, 59, 59, 0}, {3, 20, 0, 0, 1},
                          {4, 12, 0, 0, 2},    {6, 11, 59, 59, 2}, {6, 12, 0, 0, 999}};
    for (const Case& c : cases) {
        pinAt(c.day, c.hour, c.minute, c.second);
        // Read anew for each row, because visits within the period may change the history that the
        // next row starts from.
        const Record before = history();
        const Built seen = enterAndWatch();
        EXPECT_TRUE(seen.built) << c.day << " " << c.hour;
        EXPECT_EQ(seen.phase, c.phase) << c.day << " " << c.hour;
        // Outside the period the panel is built all the same, so the unchanged history is what
        // shows that neither the login check nor the delivery has run.
        if (c.phase == 999) {
            EXPECT_TRUE(wentHome()) << c.day << " " << c.hour;
            EXPECT_EQ(intOf(history(), "LAST_LOGIN_DAY"), intOf(before, "LAST_LOGIN_DAY")) << "no login check";
            EXPECT_EQ(intOf(history(), "PRESENT_STATUS"), intOf(before, "PRESENT_STATUS")) << "no delivery";
        } else {
            settle();
            EXPECT_EQ(runningName(), "GameScoreEventTopScene") << c.day << " " << c.hour;
        }
    }
}

TEST_F(HomeTest, NoCurrentEventGoesHome) {
    // With no event detail chosen there is no schedule to judge, and the screen must lead home
    // without failing on the missing row.
    du()->liveEventDetailId = 0;
    const Built seen = enterAndWatch();
    EXPECT_TRUE(seen.built);
    EXPECT_TRUE(wentHome());
}

TEST_F(HomeTest, NextRewardIsTheFirstRowInTableOrderAboveThePointsAndStoryCountsStagesOnly) {
    // With 100 points the first row, 500, is the next reward and 400 points are missing. The row
    // at 100 is already reached, since a reward must lie above the points. The story count skips
    // the ordinary items and takes the stage at 800, which leaves 700.
    table("master_score_event_reward_personal.json",
          json::array({personal(500), personal(100), personal(1000), personal(800, 7, kEventId, "ストーリー")}));
    scoreEventRow({{"STORY", 9}});
    replySummary(100);
    openScene();
    NodeGameScoreEventTop* panel = home();
    EXPECT_EQ(intOf(panel->nextRewardRow, "POINT"), 500);
    EXPECT_EQ(panel->nextRewardPoint, 400);
    EXPECT_EQ(panel->nextStoryPoint, 700);
    EXPECT_NE(named(panel->boardPages.at(1), "btn_confirm"), nullptr);
    EXPECT_NE(named(panel, "onEventStory"), nullptr);
    EXPECT_FALSE(labelsWithText(panel, "700").empty());
}

// The event's STORY value 9 decides whose stages count: an open stage of event 8 gives no mark,
// and the same stage under event 9 does. The panel has to be opened again to show the new row.
TEST_F(HomeTest, AnOpenStoryStageOfTheEventBlinksItsNewMark) {
    scoreEventRow({{"STORY", 9}});
    du()->userEventStoryStatus_insert({{"EVENT_ID", 8}, {"STAGE_ID", 1}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", "1"},
                                       {"SYSTEM_ACCESS_TIME", "1"}});
    openScene();
    EXPECT_EQ(named(home(), "icon_new"), nullptr) << "another event's stage";
    du()->userEventStoryStatus_insert({{"EVENT_ID", 9}, {"STAGE_ID", 1}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", "1"},
                                       {"SYSTEM_ACCESS_TIME", "1"}});
    openScene();
    engine::Node* mark = named(home(), "icon_new");
    ASSERT_NE(mark, nullptr);
    const int before = mark->getOpacity();
    stepSeconds(1.5);  // fading out after its fade-in
    EXPECT_LT(mark->getOpacity(), before) << "it blinks";
    // The reward table holds no story row here, so the points to the next stage read as dashes
    // although a stage is open.
    EXPECT_FALSE(labelsWithText(home(), "---").empty()) << "no story stage ahead";
}

// 1000 points against a last reward at exactly 1000 count as reached, so nothing is missing and
// the board reads "Max".
TEST_F(HomeTest, EveryRewardReachedReadsMaxWithoutAButtonAndNoStoryRowMeansNoStoryFrame) {
    table("master_score_event_reward_personal.json", json::array({personal(500), personal(1000)}));
    replySummary(1000);
    openScene();
    NodeGameScoreEventTop* panel = home();
    EXPECT_EQ(panel->nextRewardPoint, 0);
    EXPECT_FALSE(labelsWithText(panel->boardPages.at(1), "Max").empty());
    EXPECT_EQ(named(panel, "btn_confirm"), nullptr);
    // Called directly although the button is absent: the handler itself must do nothing when there
    // is no next reward.
    panel->onNextReward(nullptr);
    EXPECT_EQ(panel->getChildByTag(NodeGameScoreEventTop::kPopupTag), nullptr);
    EXPECT_EQ(named(panel, "onEventStory"), nullptr) << "STORY 0";
    EXPECT_EQ(named(panel, "icon_new"), nullptr);
}

TEST_F(HomeTest, NextRewardPopupShowsTheMissingPointsInTwoColoursAndOkRemovesIt) {
    struct Case {
        int need, points;
        std::string grey, pink;
    };
    // A blank has no letter of its own: the grey copy shows "あと" and "Pt", the pink one the number.
    const Case cases[] = {{500, 100, "あとPt", "400"}, {12445, 100, "あとPt", "12345"}};
    // The missing points are 500 - 100 = 400 and 12445 - 100 = 12345; the second shows a longer
    // number, which the pop-up writes without separators.
    for (const Case& c : cases) {
        table("master_score_event_reward_personal.json", json::array({personal(c.need)}));
        replySummary(c.points);
        openScene();
        NodeGameScoreEventTop* panel = home();
        panel->onNextReward(nullptr);
        engine::Node* popup = panel->getChildByTag(NodeGameScoreEventTop::kPopupTag);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLocalZOrder(), 999999999);
        EXPECT_EQ(testsupport::shownLettersIn(popup, "363636"), c.grey) << c.need;
        EXPECT_EQ(testsupport::shownLettersIn(popup, "d6006b"), c.pink) << c.need;
        // Two labels carry the same full text, one per colour, and each shows just its own part of
        // the letters. So both are found by the text, while the shown letters differ.
        EXPECT_EQ(labelsWithText(popup, "あと " + std::to_string(c.need - c.points) + " Pt").size(), 2u);
        step(10);
        ASSERT_TRUE(tapShown("image/system/btn_ok.png"));
        EXPECT_EQ(panel->getChildByTag(NodeGameScoreEventTop::kPopupTag), nullptr);
    }
}

TEST_F(HomeTest, BoardTurnsOnTheFirstFrameThenEvery182AndAHiddenPageTakesNoTap) {
    table("master_score_event_reward_personal.json", json::array({personal(500)}));
    replySummary(100);
    writeButton("image/event/btn_confirm.png", 60, 40);
    GameScoreEventTopScene* opened = enter(GameScoreEventTopScene::create());
    ASSERT_TRUE(runUntil([opened] { return opened->homePanel != nullptr; }));
    NodeGameScoreEventTop* panel = opened->homePanel;
    // The update of the panel's first frame has turned to page 1.
    std::vector<int> turns;
    // The list begins with the page already showing, which is 1 after the first update.
    int last = panel->boardPageIndex;
    turns.push_back(last);
    // 400 frames hold two further turns, to page 0 after about 182 frames and back to page 1 after
    // about 364. A third would come near frame 546, past the end of the loop.
    for (int frame = 0; frame < 400; ++frame) {
        step(1);
        if (panel->boardPageIndex != last) turns.push_back(last = panel->boardPageIndex);
        // Ten frames after the turn leave a margin, so page 0 is certain to be showing when the
        // hidden button is tapped.
        if (frame == 182 + 10) {
            // Page 0 shows: page 1's confirm button is hidden with its page.
            EXPECT_FALSE(panel->boardPages.at(1)->isVisible());
            EXPECT_FALSE(tapShown("image/event/btn_confirm.png"));
            EXPECT_EQ(panel->getChildByTag(NodeGameScoreEventTop::kPopupTag), nullptr);
        }
    }
    EXPECT_EQ(turns, (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(panel->boardPages.at(1)->isVisible());
}

TEST_F(HomeTest, TotalFrameWidensFromOneHundredMillionAndRanksReadWithSeparatorsOrDashes) {
    struct Case {
        int total;
        const char* frame;
    };
    // The two totals lie on either side of the limit: 99,999,999 still uses the first frame,
    // 100,000,000 the second. The rank 1234 gets its separator, and the score rank 0 stands for no
    // rank and reads as dashes.
    for (const Case& c : {Case{99999999, "image/event/frame_top_all_1.png"}, Case{100000000, "image/event/frame_top_all_2.png"}}) {
        writeButton(c.frame, 300, 80);
        replySummary(10, 1234, 0, c.total);
        openScene();
        EXPECT_FALSE(testsupport::spritesOf(home(), c.frame).empty()) << c.total;
        EXPECT_FALSE(labelsWithText(home(), Manager::getCommaFormat(c.total)).empty());
        EXPECT_FALSE(labelsWithText(home()->boardPages.at(0), "1,234位").empty());
        EXPECT_FALSE(labelsWithText(home()->boardPages.at(0), "---").empty());
    }
}

// 09:00 on the 4th lies between the event's close at 20:00 on the 3rd and the results at 12:00.
// The answer does carry ranks and a total, yet the panel must show the counting text in three
// places.
TEST_F(HomeTest, TallyPeriodShowsCountingAndInertPictures) {
    pinAt(4, 9, 0);
    replySummary(10, 1234, 56, 5000);
    const Record before = history();
    openScene();
    NodeGameScoreEventTop* panel = home();
    EXPECT_EQ(panel->phase, 1);
    EXPECT_EQ(labelsWithText(panel, "集計中").size(), 3u);
    // The ranking and song buttons are replaced by pictures under other names, so the usual names
    // and the song handler must not be found.
    EXPECT_NE(named(panel, "btn_ranking_no"), nullptr);
    EXPECT_EQ(named(panel, "btn_ranking"), nullptr);
    EXPECT_NE(named(panel, "btn_go_event2"), nullptr);
    EXPECT_EQ(named(panel, "onEventMusic"), nullptr);
    EXPECT_EQ(intOf(history(), "LAST_LOGIN_TIME"), intOf(before, "LAST_LOGIN_TIME")) << "no login check";
}

TEST_F(HomeTest, FirstVisitOfTheDayShowsTheLoginBonusAndTheSecondNone) {
    Record fresh = history();
    // Day and time at 0 make the coming visit the first of its day, whatever the fixture's history
    // holds.
    fresh["LAST_LOGIN_DAY"] = 0;
    fresh["LAST_LOGIN_TIME"] = 0;
    du()->userScoreEventHistory_update(fresh);
    // Entered without settling, because the pop-up must already be there while the columns are
    // still sliding in.
    GameScoreEventTopScene* opened = enter(GameScoreEventTopScene::create());
    ASSERT_TRUE(runUntil([opened] { return opened->homePanel != nullptr; }));
    NodeGameScoreEventTop* panel = opened->homePanel;
    EXPECT_TRUE(panel->isAnimating) << "during the slide-in";
    engine::Node* popup = panel->getChildByTag(NodeGameScoreEventTop::kPopupTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(labelsWithText(popup, "本日のログインボーナスです!").empty());
    EXPECT_FALSE(labelsWithText(popup, "イベントアイテム×2").empty());
    EXPECT_EQ(intOf(du()->userScoreEventItem_get(kEventItemId), "ITEM_NUM"), 2);
    // The second visit comes on the same pinned day, after the first has stored its login day, and
    // so must bring no pop-up.
    settle();
    openScene();
    EXPECT_EQ(home()->getChildByTag(NodeGameScoreEventTop::kPopupTag), nullptr);
}

// A first visit of the day whose count and reward cannot be stored shows the save notice and no
// login bonus, grants nothing, and the next visit gives the day.
TEST_F(HomeTest, ADayThatCannotBeStoredShowsNoLoginBonusAndTheNextVisitGivesIt) {
    Record fresh = history();
    fresh["LAST_LOGIN_DAY"] = 0;
    fresh["LAST_LOGIN_TIME"] = 0;
    du()->userScoreEventHistory_update(fresh);
    // The checks compare with this count, so they hold whatever number of items the fixture starts
    // with.
    const int items = intOf(du()->userScoreEventItem_get(kEventItemId), "ITEM_NUM");
    GameScoreEventTopScene* opened = nullptr;
    // The fault covers the visit inside the lambda and hits the item write. The login day must
    // then stay at 0 as well: if it were stored without its items, the next visit would take the
    // day as done and the bonus would be lost.
    testsupport::withSaveFault(testsupport::SaveFault::RefusedStatusWrite, [&] { opened = openScene(); },
                               "REPLACE INTO userScoreEventItem");
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->homePanel, nullptr);
    EXPECT_EQ(opened->homePanel->getChildByTag(NodeGameScoreEventTop::kPopupTag), nullptr);
    EXPECT_EQ(popupText(opened, "title"), "保存エラー");
    EXPECT_EQ(intOf(du()->userScoreEventItem_get(kEventItemId), "ITEM_NUM"), items);
    EXPECT_EQ(intOf(history(), "LAST_LOGIN_DAY"), 0);

    // The fault has ended and the day still reads 0, so this visit counts as the first and grants
    // the two items once.
    openScene();
    EXPECT_NE(home()->getChildByTag(NodeGameScoreEventTop::kPopupTag), nullptr);
    EXPECT_EQ(intOf(du()->userScoreEventItem_get(kEventItemId), "ITEM_NUM"), items + 2);
}

TEST_F(HomeTest, ButtonsLeadToSongsStoryPresentsRankingAndRules) {
    scoreEventRow({{"STORY", 9}});
    openScene();
    home()->onEventMusic(nullptr);
    EXPECT_EQ(du()->liveType, 2);
    SceneRegistry::setStandIn("GameLiveSelectScene");
    EXPECT_TRUE(runUntil([] { return runningName() == "GameLiveSelectScene"; }));

    openScene();
    // The story screen gets its target through the jump parameters: the event from STORY, here 9,
    // and 1 as the second value.
    home()->onEventStory(nullptr);
    EXPECT_EQ(du()->sceneJumpParam, 9);
    EXPECT_EQ(du()->sceneJumpParam2, 1);

    pinAt(4, 13, 0);
    // Without points the result visit shows no result animation, so the go button can be used
    // straight away.
    replySummary(0);
    GameScoreEventTopScene* opened = openScene();
    engine::Node* go = named(home(), "onPresentBox");
    ASSERT_NE(go, nullptr) << "the result period's go button";
    SceneRegistry::setStandIn("GamePresentListScene");
    // The named node is the menu and its first child the item; activate() runs the button's
    // callback without a touch.
    auto* item = dynamic_cast<engine::MenuItem*>(go->getChildren().at(0));
    ASSERT_NE(item, nullptr);
    item->activate();
    EXPECT_TRUE(runUntil([] { return runningName() == "GamePresentListScene"; }));
    (void)opened;
}

TEST_F(HomeTest, RankingSlidesOutFirstAndRulesHideHeaderAndHomeButtonUntilTheirEnd) {
    table("master_rule.json", json::array({{{"ID", 3}, {"PAGE", 1}}, {{"ID", 3}, {"PAGE", 2}}}));
    GameScoreEventTopScene* opened = openScene();
    home()->onRanking(nullptr);
    // Checked in the same frame as the tap: the columns slide out first, and the request follows
    // once they are gone.
    EXPECT_EQ(apiRequests("/scoreevent/pointranking/"), 0u);
    ASSERT_TRUE(waitRequests(kPointPath));

    // Plays the return from the ranking list, so that the panel is back in place before the rules
    // are opened. The 20 frames give the slide time to run.
    opened->eventFromView("backToTopFromRankingList", nullptr);
    step(20);
    home()->onRule(nullptr);
    step(20);
    bool rulesShown = false;
    for (engine::Node* child : home()->getChildren()) rulesShown = rulesShown || dynamic_cast<NodeCommonRule*>(child);
    EXPECT_TRUE(rulesShown);
    EXPECT_FALSE(opened->getChildByTag(OverlayTag::kHomeButton)->isVisible());
    EXPECT_FALSE(opened->getChildByTag(OverlayTag::kHeader)->isVisible());
    // The end of the rules is reported by hand, without paging through both pages. Header and home
    // button must come back with it, as the player could not leave the panel otherwise.
    home()->eventFromView("onRuleEnd", nullptr);
    EXPECT_TRUE(opened->getChildByTag(OverlayTag::kHomeButton)->isVisible());
    EXPECT_TRUE(opened->getChildByTag(OverlayTag::kHeader)->isVisible());
    EXPECT_TRUE(home()->isAnimating) << "the columns slide in again";
}

TEST_F(HomeTest, FirstResultVisitFilesEveryKindOnceKeepsTheFinalFiguresAndShowsTheResult) {
    finalRewardTables();
    pinAt(4, 13, 0);
    replySummary(5, 12, 30, 1000, 880);
    openScene();
    // The order matters in this comparison: the shared reward is filed first, then the point rank,
    // then the score rank.
    EXPECT_EQ(presentTags(),
              (std::vector<std::string>{"SCORE_EVENT_SUM", "SCORE_EVENT_POINT_RANK", "SCORE_EVENT_HIGHS_CORE_RANK"}));
    const Record row = history();
    // The status marks the delivery as done, and the final figures are stored in the same row,
    // taken from the summary: 5 points, ranks 12 and 30, a total of 1000 and a high score of 880.
    EXPECT_EQ(intOf(row, "PRESENT_STATUS"), 1);
    EXPECT_EQ(intOf(row, "FINAL_TOTAL_EVENT_POINT"), 5);
    EXPECT_EQ(intOf(row, "FINAL_HIGH_SCORE"), 880);
    EXPECT_EQ(intOf(row, "FINAL_TOTAL_EVENT_POINT_RANK"), 12);
    EXPECT_EQ(intOf(row, "FINAL_HIGH_SCORE_RANK"), 30);
    EXPECT_EQ(intOf(row, "FINAL_TOTAL_USER_EVENT_POINT"), 1000);
    ASSERT_TRUE(resultShown());
    auto* animation = dynamic_cast<BaseNode*>(named(scene(), "NodeGameScoreEventResultAnimation"));
    EXPECT_FALSE(labelsWithText(animation, "12r").empty());
    EXPECT_FALSE(labelsWithText(animation, "5").empty());

    // The summary is unchanged and would earn the same presents again, so the stored status is
    // what keeps the second visit from filing them.
    openScene();
    EXPECT_EQ(presents().size(), 3u) << "a second visit files nothing";
    EXPECT_FALSE(resultShown());
}

TEST_F(HomeTest, ResultVisitWithoutPointsOnlyMarksTheHistoryEveryTime) {
    finalRewardTables();
    pinAt(4, 13, 0);
    // Total and ranks would be good enough for all three rewards; the player's own 0 points are
    // the one reason that nothing is filed.
    replySummary(0, 12, 30, 1000);
    openScene();
    EXPECT_TRUE(presents().empty());
    EXPECT_FALSE(resultShown());
    EXPECT_EQ(intOf(history(), "PRESENT_STATUS"), 1);
    const int first = intOf(history(), "SYSTEM_ACCESS_TIME");
    EXPECT_EQ(first, static_cast<int>(engine::Clock::now()));
    // A later time within the same result period makes the second write visible: the access time
    // must move on although the status was already 1.
    pinAt(5, 9, 0);
    openScene();
    EXPECT_EQ(intOf(history(), "SYSTEM_ACCESS_TIME"), static_cast<int>(engine::Clock::now()));
    EXPECT_GT(intOf(history(), "SYSTEM_ACCESS_TIME"), first);
    EXPECT_TRUE(presents().empty());
}

TEST_F(HomeTest, APresentThatCannotBeWrittenFilesNoKindAndTheNextVisitFilesThemAll) {
    finalRewardTables();
    pinAt(4, 13, 0);
    replySummary(5, 12, 30, 1000);
    // The trigger refuses the high score present, the last of the three. The two before it can be
    // inserted, so an empty table afterwards shows that they were taken back together with the
    // failed one.
    ASSERT_TRUE(userdb::UserDb::write("CREATE TRIGGER refuseHighScore BEFORE INSERT ON userPresent "
                                      "WHEN NEW.EVENT = 'SCORE_EVENT_HIGHS_CORE_RANK' "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    GameScoreEventTopScene* opened = openScene();
    EXPECT_EQ(presentTags(), std::vector<std::string>{});
    // The status has to stay 0 with the presents undone; a 1 here would make the next visit skip
    // the delivery for good.
    EXPECT_EQ(intOf(history(), "PRESENT_STATUS"), 0);
    EXPECT_FALSE(resultShown());
    EXPECT_EQ(popupText(opened, "title"), "保存エラー");

    // With the trigger gone the same visit succeeds, and exactly three presents show that the
    // failed attempt has left none behind to be doubled.
    ASSERT_TRUE(userdb::UserDb::write("DROP TRIGGER refuseHighScore"));
    openScene();
    EXPECT_EQ(presentTags(), (std::vector<std::string>{"SCORE_EVENT_SUM", "SCORE_EVENT_POINT_RANK",
                                                       "SCORE_EVENT_HIGHS_CORE_RANK"}));
    EXPECT_EQ(intOf(history(), "PRESENT_STATUS"), 1);
    EXPECT_TRUE(resultShown());
}

}  // namespace
