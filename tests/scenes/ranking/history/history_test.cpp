// The past-events panel: its summary request, its period menu and the record list built once
// from the player's cheer points, with the rank bands, the cell states and the record buttons.
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/EventSceneFixture.h"
#include "scenes/ranking/GameRankingEventScene.h"
#include "scenes/ranking/NodeRankingEventChara.h"
#include "scenes/ranking/NodeRankingEventHistoryList.h"
#include "scenes/ranking/NodeRankingEventRewardList.h"
#include "support/CheerContent.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace rankingtest;
using nlohmann::json;
using records::intOf;

namespace {

// Fixture for the panel. SetUp serves reward tables and an empty summary; a test then adds events,
// cheer rows and ranks, and openHistory brings the panel up. That order matters, because the
// record list is built once on opening. The events written by writeEvents get ids from 11 upwards
// in the order given, so list index 2 is event 13.
class HistoryTest : public EventSceneTest {
protected:
    void SetUp() override {
        EventSceneTest::SetUp();
        // Each RANK_NUM is the upper end of a reward band, and a rank takes the smallest one that
        // is not below it: 5 falls to 10, while 101 is past 100 and gets nothing. The 3 stands
        // twice, so rank 3 must yield two icons, which catches a lookup that stops at the first
        // match.
        json ranks = json::array();
        for (int rank : {1, 3, 3, 10, 100})
            ranks.push_back({{"ID", 1}, {"RANK_NUM", rank}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"IMG", ""}});
        ASSERT_TRUE(content->writeTable("master_totaluser_reward.json", ranks));
        ASSERT_TRUE(content->writeTable("master_idoluser_reward.json", ranks));
        // Master rows read earlier in the same run may still be cached, and the tables just
        // written would then go unread.
        DataMaster::getInstance()->clearCache();
        writePicture("image/ranking/title_starstage_history.png", 920, 100);
        writePicture("image/ranking/frame_idol_member_2.png", 300, 70);
        writePicture("image/ranking/frame_idol_member_2_alpha.png", 300, 100);
        writePicture("image/ranking/tab_period_off.png", 200, 80);
        // The default reply carries no ranks, so the panel's request completes in tests that don't
        // care about them. A test that needs ranks or an error registers another reply for the
        // same path before it opens the panel.
        answerSummary(json::array(), json::array());
    }
    // The summary reply: per idol {event, girl, rank}, per event {event, rank}.
    void answerSummary(const json& idols, const json& totals) {
        // Both start as arrays because a default json value is null: with no entries to push, the
        // reply would carry null in place of [].
        json u = json::array(), t = json::array();
        for (const json& i : idols) u.push_back({{"ei", i[0]}, {"gi", i[1]}, {"rk", i[2]}, {"up", 1}});
        for (const json& e : totals) t.push_back({{"ei", e[0]}, {"rk", e[1]}, {"up", 1}, {"st", -1}});
        json reply = {{"status", "OK"}, {"events", json::array()}, {"list", json::array()}, {"userpoints", u},
                      {"totalpoints", t}};
        server.replyJson("/api/v1/cheers/rankingsummary/", reply.dump());
    }
    // Inserts one row per idol, all with the same points. FINAL_RANK stays 0, so a rank seen in
    // the record list comes from the summary reply and not from here.
    void cheer(int event, const std::vector<int>& girls, int points = 100) {
        for (int girl : girls)
            du()->userCheerPoint_insert({{"EVENT_ID", event}, {"GIRL_ID", girl}, {"POINT", points}, {"FINAL_RANK", 0}});
    }
    // STATUS 1 is what makes the event settled: its block then offers the result button in place
    // of the reward button, and its cells show the "get" or "no" state in place of "yet".
    void settleEvent(int event) {
        du()->userRankingEventHistory_get(event);  // makes the row
        du()->userRankingEventHistory_update(
            {{"EVENT_ID", event}, {"STATUS", 1}, {"POINT", 0}, {"FINAL_RANK", 0}, {"SYSTEM_ACCESS_TIME", 0}});
    }
    // Enters the scene unless the test already did, so a test can change state between the two
    // steps. The first settle lets the summary request finish and the half second lets the panel
    // finish moving. Events, cheer rows and replies must be in place before the call.
    NodeRankingEventHistoryList* openHistory() {
        if (!scene) enterScene();
        scene->eventFromView("onHistoryList", nullptr);
        settle();
        stepSeconds(0.5);
        settle();
        return scene->historyListPanel;
    }
    // Gives null when the panel or its record list is missing, as happens without cheer points, so
    // a caller can assert on the result.
    static engine::Node* node(NodeRankingEventHistoryList* panel, const std::string& name) {
        return panel && panel->detailLayout ? panel->detailLayout->getChildByName(name) : nullptr;
    }
    // The line of a node in the record list: its centre at H - 110 t - offset.
    static int lineOf(NodeRankingEventHistoryList* panel, engine::Node* n, float offset) {
        const float h = panel->detailLayout->getContentSize().height;
        return int((h - offset - n->getPosition().y) / 110.0f + 0.5f);
    }
    // Runs the callback directly instead of sending a touch, so a button scrolled out of view can
    // be pressed too. The assertion leaves this helper but not the calling test.
    static void press(engine::Node* n) {
        auto* button = dynamic_cast<NodeCommonScrollButton*>(n);
        ASSERT_NE(button, nullptr);
        button->callback(button);
    }
    static std::string picture(engine::Node* n) {
        auto* sprite = dynamic_cast<engine::Sprite*>(n);
        return sprite ? sprite->getResourceName() : "<none>";
    }
    // Counts direct children by name, each match adding 1. The node must exist, as it is used
    // without a check.
    static int icons(engine::Node* n) {
        int count = 0;
        for (engine::Node* child : n->getChildren()) count += child->getName() == "bandIcon";
        return count;
    }
};

// Events 11 and 12 have begun and 13 is still to come, so 13 must be absent from both request
// lists. The idol list is the product of the two begun events and the two idols: four pairs,
// grouped by event and keeping the idol order 2, 1.
TEST_F(HistoryTest, SummaryListsTheEventsBegunWithTheirIdols) {
    writeEvents({State::Ended, State::Running, State::Coming}, {2, 1});
    enterScene();
    // Counted after entering, so that requests the scene makes on its own account are left out of
    // the comparison.
    const size_t before = apiRequests("/cheers/rankingsummary/");
    NodeRankingEventHistoryList* panel = openHistory();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(apiRequests("/cheers/rankingsummary/"), before + 1);
    const json body = lastBody("/cheers/rankingsummary/");
    // Order within the arrays is part of the check, while the order of keys inside an object is
    // not.
    EXPECT_EQ(body["elist"], json::parse(R"([{"eid": 11, "up": 0},{"eid": 12, "up": 0}])"));
    EXPECT_EQ(body["pglist"], json::parse(R"([{"eid": 11, "gid": 2, "up": 0},{"eid": 11, "gid": 1, "up": 0},
                                              {"eid": 12, "gid": 2, "up": 0},{"eid": 12, "gid": 1, "up": 0}])"));
    EXPECT_EQ(body["eventid"], "0");
    EXPECT_EQ(body["eget"], json::array());
    EXPECT_NE(panel->contentLayer, nullptr);  // built on the completion
}

// With no event begun there is nothing to ask for, yet the completion must still run, or the panel
// would stay without its content layer.
TEST_F(HistoryTest, OnlyComingEventsCompleteWithoutARequest) {
    writeEvents({State::Coming, State::Coming});
    enterScene();
    const size_t before = apiRequests("/cheers/rankingsummary/");
    NodeRankingEventHistoryList* panel = openHistory();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(apiRequests("/cheers/rankingsummary/"), before);
    EXPECT_NE(panel->contentLayer, nullptr);
    EXPECT_EQ(panel->detailLayout, nullptr);  // no cheer points: nothing to list
}

TEST_F(HistoryTest, FailingSummaryOffersTheWayHome) {
    writeEvents({State::Ended});
    writePicture("image/system/btn_ok.png", 120, 60);
    writePicture("image/system/btn_home.png", 120, 60);
    SceneRegistry::setStandIn("Top");
    Manager::gotoScene(0);  // the home reached once in this run
    step(1);
    enterScene();
    // Takes the place of the default reply, so it must come before the event that opens the panel.
    // The panel is opened by hand here because the test has to look at the scene while the alert
    // is up.
    server.replyJson("/api/v1/cheers/rankingsummary/", "{}", 500);
    scene->eventFromView("onHistoryList", nullptr);
    settle();
    step(6);
    ASSERT_NE(scene->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(scene->historyListPanel->contentLayer, nullptr);  // nothing shown but the alert
    // The point is (338, 130). Arriving at "Top" afterwards shows that the alert's home button was
    // hit.
    tap(568 - 230, 130);
    step(1);
    EXPECT_EQ(runningName(), "Top");
}

// Two sources compete for the first selection: the stored index 0, which is event 11, and the
// event id 12 left in the user data. The id wins, giving index 1. The test then moves to index 2
// and checks that leaving hands on event 13.
TEST_F(HistoryTest, ShownEventWinsAndBackKeepsTheSelectedEvent) {
    writeEvents({State::Ended, State::Running, State::Running});
    cheer(12, {1});
    AppData::setInt("EVENT_SELECT_POS", 0);
    enterScene();
    du()->rankingEventRewardGirlId2 = 12;
    NodeRankingEventHistoryList* panel = openHistory();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->selectedIndex, 1);
    EXPECT_EQ(du()->rankingEventRewardGirlId, 12);
    EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS"), 0);  // neither read back nor corrected

    engine::Node* layout = panel->detailLayout;
    ASSERT_NE(layout, nullptr);
    // Both counts are taken before the menu moves: one extra click sound is expected from the
    // drag, and no change in the children, since choosing a period must not rebuild or extend the
    // record list.
    const size_t children = layout->getChildrenCount();
    const size_t sounds = playedEffects().size();
    // Puts the list where row 2 is the chosen one. The selection stood at 1, so the first dragStep
    // sees a new row and clicks, and the second sees no change.
    panel->menu.periodList->setInnerContainerPosition(engine::Vec2(0, RankingPeriodMenu::innerYFor(panel->eventCount, 2)));
    panel->menu.dragStep();
    panel->menu.dragStep();  // the same row: no second click
    EXPECT_EQ(playedEffects().size(), sounds + 1);
    EXPECT_EQ(playedEffects().back(), "se_click");
    panel->menu.select(2);  // a choice: "onGetCheersEventHistoryInfo" to the scene
    settle();
    EXPECT_EQ(panel->detailLayout, layout);
    EXPECT_EQ(layout->getChildrenCount(), children);

    // Cleared first, so the 13 checked below can only have been written by the back button.
    du()->rankingEventRewardGirlId = 0;
    auto* back = dynamic_cast<engine::MenuItem*>(panel->contentLayer->getChildByName("backMenu")->getChildByName("btn_back"));
    ASSERT_NE(back, nullptr);
    back->activate();
    EXPECT_EQ(du()->rankingEventRewardGirlId, 13);
    stepSeconds(0.5);
    settle();
    EXPECT_EQ(scene->historyListPanel, nullptr);
}

TEST_F(HistoryTest, RecordGridPutsEachEventOnAFreshLine) {
    writeEvents({State::Ended, State::Ended});
    cheer(12, {1, 2, 3, 5});
    cheer(11, {6, 7});
    NodeRankingEventHistoryList* panel = openHistory();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->detailLayout, nullptr);
    EXPECT_EQ(panel->detailLayout->getContentSize().height, 1010.0f);
    EXPECT_EQ(panel->detailList->getInnerContainerSize().height, 1010.0f);
    EXPECT_EQ(lineOf(panel, node(panel, "block_12"), 65), 0);
    EXPECT_EQ(lineOf(panel, node(panel, "block_11"), 65), 3);
    const int lines[] = {1, 1, 1, 2, 4, 4};
    // Columns are 308 apart, starting at 154; the fourth cell of event 12 wraps back to the first
    // column.
    const float xs[] = {154, 462, 770, 154, 154, 462};
    for (int k = 0; k < 6; ++k) {
        engine::Node* cell = node(panel, "cell_" + std::to_string(k));
        ASSERT_NE(cell, nullptr) << k;
        EXPECT_EQ(lineOf(panel, cell, 55), lines[k]) << k;
        EXPECT_EQ(cell->getPosition().x, xs[k]) << k;
    }
    // A second showDetail must leave the existing list alone instead of adding the same nodes
    // again.
    const size_t children = panel->detailLayout->getChildrenCount();
    panel->showDetail();
    EXPECT_EQ(panel->detailLayout->getChildrenCount(), children);
}

TEST_F(HistoryTest, AFullLineNeedsNoExtraStep) {
    writeEvents({State::Ended, State::Ended});
    cheer(12, {1, 2, 3});
    cheer(11, {5});
    NodeRankingEventHistoryList* panel = openHistory();
    ASSERT_NE(panel->detailLayout, nullptr);
    EXPECT_EQ(lineOf(panel, node(panel, "block_11"), 65), 2);
    EXPECT_EQ(NodeRankingEventHistoryList::contentHeight({}), 513.0f);
}

// Rank 1 in events 12 and 13 lies inside the first band, yet earns no icon because neither event
// is settled. In settled event 11 the icons follow the rank, both for the block's total rank and
// for each idol's own.
TEST_F(HistoryTest, BandsFollowTheRankInSettledEventsOnly) {
    // Event 11 ended and settled, 12 ended and unsettled, 13 running.
    writeEvents({State::Ended, State::Ended, State::Running});
    cheer(11, {1, 2, 3, 5});
    cheer(12, {1});
    cheer(13, {1});
    settleEvent(11);
    // Idol 5 of event 11 and the total of event 13 are left out, which makes their rank labels
    // fall back to the text for a count still in progress.
    answerSummary(json::array({{11, 1, 3}, {11, 2, 5}, {11, 3, 101}, {12, 1, 1}, {13, 1, 1}}),
                  json::array({{11, 3}, {12, 1}}));
    NodeRankingEventHistoryList* panel = openHistory();
    ASSERT_NE(panel->detailLayout, nullptr);
    // Rows: event 13 (cell 0), 12 (cell 1), 11 (cells 2..5: idols 1, 2, 3, 5).
    engine::Node* settled = node(panel, "block_11");
    EXPECT_EQ(icons(settled), 2);  // the two rows of threshold 3
    EXPECT_NE(settled->getChildByName("btn_starstage_result_11"), nullptr);
    EXPECT_EQ(textOf(settled, "rank"), "3");
    engine::Node* unsettled = node(panel, "block_12");
    EXPECT_EQ(icons(unsettled), 0);
    EXPECT_NE(unsettled->getChildByName("btn_reward_12"), nullptr);
    EXPECT_EQ(textOf(node(panel, "block_13"), "rank"), "(集計中)");

    struct Case {
        int cell;
        int icons;
        const char* state;
        const char* rank;
    } cases[] = {
        {0, 0, "image/ranking/frame_idol_member_2_info.png", "1"},
        {1, 0, "image/ranking/frame_idol_member_2_yet.png", "1"},
        {2, 2, "image/ranking/frame_idol_member_2_get.png", "3"},  // rank 3: the rows of 3
        {3, 1, "image/ranking/frame_idol_member_2_get.png", "5"},  // rank 5: the row of 10
        {4, 0, "image/ranking/frame_idol_member_2_no.png", "101"},
        {5, 0, "image/ranking/frame_idol_member_2_no.png", "(集計中)"},  // no rank row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const std::string k = std::to_string(c.cell);
        EXPECT_EQ(picture(node(panel, "state_" + k)), c.state);
        engine::Node* frame = node(panel, "frame_" + k);
        EXPECT_EQ(icons(frame), c.icons);
        EXPECT_EQ(textOf(frame, "rank"), c.rank);
    }
    EXPECT_EQ(textOf(node(panel, "frame_2"), "points"), "100");
}

// Guards the cost of building the list: reading the settled events must take one statement for all
// of them, not one per event, and must not open the database again.
TEST_F(HistoryTest, TheRecordListIsBuiltOnOneConnection) {
    writeEvents({State::Ended, State::Ended, State::Ended});
    cheer(11, {1, 2});
    cheer(12, {3});
    cheer(13, {4, 5, 6});
    settleEvent(11);
    settleEvent(13);
    NodeRankingEventHistoryList* panel = openHistory();
    ASSERT_NE(panel->detailLayout, nullptr);
    // The opening above has already built the list. Node, pointer, rows and loaded flag all have
    // to go, as a list or rows still held could keep the build from reading the database.
    panel->detailLayout->removeFromParent();  // built again from the database, as on the first load
    panel->detailLayout = nullptr;
    panel->cheerRows.clear();
    panel->cheerDataLoaded = false;
    // Reset right before the build, so the inserts and the first load are not counted.
    userdb::UserDb::resetCounters();
    panel->eventFromView("onGetCheersEventUserCheerComplete", nullptr);
    ASSERT_NE(panel->detailLayout, nullptr);
    EXPECT_EQ(userdb::UserDb::counters().opens, 0) << "no open: the kept connection";
    // One summary, three events' points and one read of the settled events make 5.
    EXPECT_EQ(userdb::UserDb::counters().statements, 5) << "the summary, each event's points, the settled events";
    // Rows: event 13 (cells 0..2), 12 (cell 3), 11 (cells 4, 5); no ranks, so no bands.
    for (int event : {11, 13})
        EXPECT_NE(node(panel, "block_" + std::to_string(event))->getChildByName(
                      "btn_starstage_result_" + std::to_string(event)),
                  nullptr)
            << event;
    EXPECT_NE(node(panel, "block_12")->getChildByName("btn_reward_12"), nullptr);
    for (int cell = 0; cell < 6; ++cell)
        EXPECT_EQ(picture(node(panel, "state_" + std::to_string(cell))),
                  cell == 3 ? "image/ranking/frame_idol_member_2_yet.png" : "image/ranking/frame_idol_member_2_no.png")
            << cell;
}

// Event 14 is unsettled with idol 1 in cell 0; event 13 is settled with idol 2 in cell 1. The
// presses run in sequence on one panel, so each opened view is closed before the next button is
// tried.
TEST_F(HistoryTest, RecordButtonsOpenResultsRewardsAndRankings) {
    writeEvents({State::Ended, State::Ended, State::Ended, State::Ended});
    cheer(14, {1});
    cheer(13, {2});
    settleEvent(13);
    NodeRankingEventHistoryList* panel = openHistory();
    ASSERT_NE(panel->detailLayout, nullptr);

    // A settled block: the event's result.
    press(node(panel, "block_13")->getChildByName("btn_starstage_result_13"));
    settle();
    EXPECT_EQ(du()->rankingEventResultFlag, 1);
    EXPECT_EQ(du()->rankingEventResultEventId, 13);
    // Idol id 0 stands for the result of the whole event; pressing the settled cell below sets it
    // to 2.
    EXPECT_EQ(du()->rankingEventResultGirlId, 0);
    EXPECT_EQ(lastBody("/cheers/rankingtotal/")["eventid"], "13");
    // A settled cell: the idol's result.
    const size_t idolRequests = apiRequests("/cheers/rankingidol/");
    press(node(panel, "cell_1"));
    settle();
    EXPECT_EQ(du()->rankingEventResultGirlId, 2);
    EXPECT_EQ(apiRequests("/cheers/rankingidol/"), idolRequests + 1);
    scene->eventFromView("onCloseRankingEventResult", nullptr);
    settle();

    // The reward button of event 14, listed at index 3.
    AppData::setInt("EVENT_SELECT_POS", 1);
    press(node(panel, "block_14")->getChildByName("btn_reward_14"));
    settle();
    // The index in use before, 1, is kept aside while the reward list works on index 3.
    EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS_TMP"), 1);
    EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS"), 3);
    EXPECT_EQ(du()->rankingEventSceneMode, 1);
    ASSERT_NE(scene->rewardListPanel, nullptr);
    scene->eventFromView("onCloseRewardListFromOther", nullptr);
    settle();

    // An unsettled cell: the idol's ranking, whose back brings the panel back.
    press(node(panel, "cell_0"));
    stepSeconds(0.5);
    settle();
    EXPECT_EQ(du()->rankingEventCharaMode, 1);
    EXPECT_EQ(du()->rankingGirlId, 1);
    EXPECT_EQ(du()->rankingEventRewardGirlId, 14);
    ASSERT_NE(scene->charaPanel, nullptr);
    // The panel stays alive under the idol's ranking, so the same object has to return, with its
    // menu back at x 0.
    ASSERT_EQ(scene->historyListPanel, panel);
    scene->eventFromView("gotoRankingBannerFromOther", nullptr);
    stepSeconds(0.5);
    settle();
    EXPECT_EQ(scene->charaPanel, nullptr);
    EXPECT_EQ(panel->menu.periodList->getPosition().x, 0.0f);
}

}  // namespace
