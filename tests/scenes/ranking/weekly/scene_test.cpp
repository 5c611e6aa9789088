// The weekly and monthly ranking scene: the start-up chain and its failures, the ranking-show
// windows, the idol and group choice with the favourite stepping, the rebuilt top panel, the
// friend-request notice and the idol picker in mode 1.
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "platform/Director.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scenes/ranking/GameRankingScene.h"
#include "scenes/ranking/NodeRankingBanner.h"
#include "scenes/ranking/NodeRankingChara.h"
#include "scenes/ranking/NodeRankingGroup.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "scenes/ranking/weekly/WeeklyFixture.h"
#include "support/CheerContent.h"
#include "support/FaultSweep.h"

using namespace weeklytest;
using nlohmann::json;

namespace {

// Adds nothing to the shared fixture but a suite name of its own. The inherited set-up has default
// replies ready, and the tests enter the scene themselves, so a reply or a stored value can still
// be changed before the start-up chain runs.
class WeeklySceneFlowTest : public WeeklySceneTest {};

TEST_F(WeeklySceneFlowTest, StartUpAsksForTheSummaryThenTheShowListThenBuildsTheTop) {
    enterScene();
    // The filter leaves out start-up requests that have nothing to do with the ranking. The
    // comparison below then checks the order as well as the number, so a show list asked before
    // the summary would fail it.
    std::vector<std::string> asked;
    for (const auto& request : server.requests())
        if (request.path.find("ranking") != std::string::npos) asked.push_back(request.method + " " + request.path);
    ASSERT_EQ(asked, (std::vector<std::string>{"POST /api/v1/cheers/rankingsummary/", "GET /web/ranking_show.php"}));
    const json body = lastBody("/cheers/rankingsummary/");
    EXPECT_EQ(body["eventid"], "0");
    for (const char* list : {"eget", "pglist", "elist"}) EXPECT_EQ(body[list], json::array()) << list;

    ASSERT_NE(banner(), nullptr);
    EXPECT_NE(scene->getChildByTag(OverlayTag::kHeader), nullptr);
    EXPECT_NE(scene->getChildByTag(BaseNode::kHomeButtonTag), nullptr);
    // A row's id is the index of its slot: the fixture's row with id 2 carries 20 and 21, and the
    // row with id 1 carries 10.
    EXPECT_EQ(du()->rankingShowStart[2], 20);
    EXPECT_EQ(du()->rankingShowEnd[2], 21);
    EXPECT_EQ(du()->rankingShowStart[1], 10);
    EXPECT_EQ(du()->rankingSceneMode, 0);
}

TEST_F(WeeklySceneFlowTest, ShowRowsOutsideTheTenSlotsWriteNothing) {
    // Replaces the fixture's reply before the scene asks for it. The ids 12 and -1 lie outside the
    // slots 0 to 9, while 9 is the last slot. It comes after the two others, so its stored start
    // of 3 also shows that a skipped row does not end the reading.
    server.replyJson("/web/ranking_show.php",
                     R"({"openList":[{"id":12,"start":5,"end":6},{"id":-1,"start":7,"end":8},{"id":9,"start":3,"end":4}]})");
    enterScene();
    for (int slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(du()->rankingShowStart[slot], 0) << slot;
        EXPECT_EQ(du()->rankingShowEnd[slot], 0) << slot;
    }
    EXPECT_EQ(du()->rankingShowStart[9], 3);
    EXPECT_NE(banner(), nullptr);
}

TEST_F(WeeklySceneFlowTest, AFailedShowListStillBuildsTheTopFromTheDefaultRows) {
    // A stale value from before the entry. Finding 0 in slot 2 afterwards proves that the failure
    // path rewrites the slots and does not just leave them alone.
    du()->rankingShowStart[2] = 99;
    server.replyJson("/web/ranking_show.php", "oops", 500);
    enterScene();
    ASSERT_NE(banner(), nullptr);
    // These are the ids that the fixture's normal reply would have filled.
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(du()->rankingShowStart[id], 0) << id;
        EXPECT_EQ(du()->rankingShowEnd[id], 0) << id;
    }
}

TEST_F(WeeklySceneFlowTest, ASummaryThatKeepsFailingOffersTheWayHome) {
    writePicture("image/system/btn_ok.png", 120, 60);
    writePicture("image/system/btn_home.png", 120, 60);
    SceneRegistry::setStandIn("Top");
    Manager::gotoScene(0);  // the home reached once in this run
    step(1);
    // The failing reply is put in place after the visit home and before the entry, so the scene's
    // own summary request is the one that meets it.
    server.replyJson("/api/v1/cheers/rankingsummary/", "{}", 500);
    enterScene();
    step(6);
    ASSERT_NE(scene->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(banner(), nullptr);  // nothing but the background and the alert
    // The point is x 338, which is 230 left of the middle of the 1136 wide screen, where the alert
    // has its way home.
    tap(568 - 230, 130);
    step(1);
    EXPECT_EQ(runningName(), "Top");
}

TEST_F(WeeklySceneFlowTest, HiddenIdolsStopBeingFavouritesAtEntry) {
    // Idol 4 is handed to the writer as hidden and idol 2 is not. Both start as favourites, so the
    // checks below show that the entry clears the mark of the hidden one and keeps the other.
    ASSERT_TRUE(testsupport::cheer::writeIdols(*content, {4}));
    markIdols({2, 4});
    enterScene();
    EXPECT_EQ(records::intOf(du()->userGirlInfo_get(4), "FAVORITE"), 0);
    EXPECT_EQ(records::intOf(du()->userGirlInfo_get(2), "FAVORITE"), 1);
}

// Stepping through the favourites: from the last forward wraps to the first at position 1, from the
// first back to the last at position count; groups share the step and the position.
TEST_F(WeeklySceneFlowTest, FavouriteSteppingWrapsForIdolsAndGroups) {
    // The positions count from 1 in this order: idol 3 is at 1, idol 5 at 2 and idol 7 at 3, and
    // groups 1 and 2 are at 1 and 2.
    markIdols({3, 5, 7});
    markGroups({1, 2});
    enterScene();
    // A row gives the state before the event, the step, and the state after it. From idol 7 at
    // position 3, step 1 wraps to idol 3 at 1; from idol 3, step -1 gives idol 7 at 3; step 0
    // keeps idol 5 at 2. An id of -1 is not among the favourites, and the result is then the first
    // one at position 1, for step 1 as well as for step -1, whatever the old position was.
    struct Case {
        bool groups;
        int from, position, step;
        int expected, expectedPosition;
    } cases[] = {
        {false, 7, 3, 1, 3, 1},  {false, 3, 1, -1, 7, 3}, {false, 3, 1, 1, 5, 2}, {false, 5, 2, 0, 5, 2},
        {false, -1, 4, 1, 3, 1}, {true, 1, 1, 1, 2, 2},   {true, 2, 2, 1, 1, 1},  {true, 1, 1, -1, 2, 2},
        {true, -1, 2, -1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.groups ? "group " : "idol ") + std::to_string(c.from) + " step " +
                     std::to_string(c.step));
        // Without an empty log the body read below could come from an earlier case.
        server.clearLog();
        // The event carries no arguments: the step, the position, the mode and the id all travel
        // through the shared user data, so they have to be set before it is sent.
        du()->rankingListIndex = c.step;
        du()->rankingPage = c.position;
        if (c.groups) {
            // Mode 2 chooses by favourites; the tests that open one given idol use mode 1.
            du()->rankingGroupViewMode = 2;
            du()->rankingGroupId = c.from;
            send("gotoRankingGroup");
            EXPECT_EQ(du()->rankingGroupId, c.expected);
            EXPECT_EQ(lastBody("/cheers/rankingtotal/")["eventid"], "0");
            ASSERT_NE(scene->groupPanel, nullptr);
            // The idol cases run first in the same scene, so this also shows that opening the
            // group panel drops the idol panel.
            EXPECT_EQ(scene->charaPanel, nullptr);
        } else {
            du()->rankingCharaViewMode = 2;
            du()->rankingGirlId = c.from;
            send("gotoRankingChara");
            EXPECT_EQ(du()->rankingGirlId, c.expected);
            const json body = lastBody("/cheers/rankingidol/");
            EXPECT_EQ(body["girlid"], std::to_string(c.expected));
            EXPECT_EQ(body["eventid"], "0");
            EXPECT_EQ(body["point"], "0");
            ASSERT_NE(scene->charaPanel, nullptr);
            EXPECT_EQ(scene->groupPanel, nullptr);
        }
        EXPECT_EQ(du()->rankingPage, c.expectedPosition);
        EXPECT_EQ(du()->rankingListIndex, c.step);  // the step stays
        // The top panel is hidden and not removed, which lets the way back show it again.
        EXPECT_FALSE(banner()->isVisible());
    }
}

TEST_F(WeeklySceneFlowTest, NoFavouritesAndNoIdolOpenThePanelsWithoutARequest) {
    enterScene();
    // The count at the end must cover the two events below and not the requests of the start-up.
    server.clearLog();
    du()->rankingCharaViewMode = 2;
    // No favourite is marked and -1 stands for no chosen idol, so there is no id to ask the server
    // about.
    du()->rankingGirlId = -1;
    send("gotoRankingChara");
    ASSERT_NE(scene->charaPanel, nullptr);
    EXPECT_NE(scene->charaPanel->noFavoriteFrame, nullptr);
    EXPECT_EQ(scene->charaPanel->list.requestButtons.size(), 0u);
    du()->rankingGroupViewMode = 2;
    du()->rankingGroupId = -1;
    send("gotoRankingGroup");
    ASSERT_NE(scene->groupPanel, nullptr);
    EXPECT_EQ(scene->charaPanel, nullptr);
    EXPECT_NE(scene->groupPanel->noFavoriteFrame, nullptr);
    EXPECT_EQ(apiRequests("/cheers/rankingidol/") + apiRequests("/cheers/rankingtotal/"), 0u);
}

TEST_F(WeeklySceneFlowTest, ThePeriodChangeTogglesTheViewModeAndBackShowsTheTop) {
    enterScene();
    du()->rankingCharaViewMode = 1;
    du()->rankingGirlId = 2;
    send("gotoRankingChara");
    EXPECT_EQ(du()->rankingViewMode, 0);
    EXPECT_EQ(du()->rankingTab, 2);
    // The handler is called directly with no sender. It turns the view mode from 0 to 1, and the
    // waiting afterwards follows the same pattern as after an event.
    scene->charaPanel->onViewModeChange(nullptr);
    settle();
    stepSeconds(0.3);
    settle();
    EXPECT_EQ(du()->rankingViewMode, 1);
    EXPECT_EQ(lastBody("/cheers/rankingidol/")["girlid"], "2");
    // Kept for the comparison of pointers below: equal pointers mean that the panel was shown
    // again and not built anew.
    NodeRankingBanner* top = banner();
    send("gotoRankingBanner");
    EXPECT_EQ(scene->charaPanel, nullptr);
    EXPECT_EQ(banner(), top);  // the same display mode: the same panel
    EXPECT_TRUE(top->isVisible());
}

TEST_F(WeeklySceneFlowTest, AFriendRequestEndsAtTheShownPanelWithTheNotice) {
    // User 501 goes into the weekly list and user 502 into the monthly one. The request below
    // names 502, so the rows and buttons shown at first come from the monthly list.
    answerIdol(json::object(), json::array({userRow(1, "501")}), json::array({userRow(1, "502")}));
    enterScene();
    du()->rankingCharaViewMode = 1;
    du()->rankingGirlId = 2;
    send("gotoRankingChara");
    NodeRankingChara* panel = scene->charaPanel;
    ASSERT_EQ(panel->list.userRows.size(), 1u);
    panel->onFriendRequest(panel->list.requestButtons[0]);
    // Checked before any frame runs: the index holds the row whose request is under way, and the
    // reply sets it back to -1.
    EXPECT_EQ(panel->list.friendRequestIndex, 0);
    settle();
    EXPECT_EQ(json::parse(server.lastRequest("/api/v1/friend/request/").body)["searchuserid"], "502");
    EXPECT_EQ(panel->list.friendRequestIndex, -1);
    EXPECT_EQ(popupType(scene), 0);
    EXPECT_EQ(popupText(scene, "message"), "フレンド申請が完了しました");
}

TEST_F(WeeklySceneFlowTest, ThePickerInModeOneOpensTheSingleIdol) {
    enterScene();
    send("showRankingSearch");
    engine::Node* overlay = scene->getChildByTag(GameRankingScene::kPickerLayerTag);
    ASSERT_NE(overlay, nullptr);
    auto* picker = dynamic_cast<NodeRankingSearch*>(overlay->getChildByTag(1));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->mode, 1);
    EXPECT_EQ(picker->currentTab, NodeRankingSearch::kTabSolo);
    stepSeconds(0.3);
    picker->onChara(picker->listContainer->getChildByTag(2));  // idol 3, the third by reading
    settle();
    stepSeconds(0.5);
    settle();
    // The choice reaches the idol panel through the shared user data: mode 1 for a single idol,
    // its id, and the position back at 1.
    EXPECT_EQ(du()->rankingCharaViewMode, 1);
    EXPECT_EQ(du()->rankingGirlId, 3);
    EXPECT_EQ(du()->rankingPage, 1);
    EXPECT_EQ(scene->getChildByTag(GameRankingScene::kPickerLayerTag), nullptr);
    ASSERT_NE(scene->charaPanel, nullptr);
    EXPECT_EQ(lastBody("/cheers/rankingidol/")["girlid"], "3");
}

TEST_F(WeeklySceneFlowTest, ThePickersCloseButtonFreesTheScreen) {
    writePicture("image/system/btn_home.png", 120, 60);
    enterScene();
    send("showRankingSearch");
    auto* picker = dynamic_cast<NodeRankingSearch*>(
        scene->getChildByTag(GameRankingScene::kPickerLayerTag)->getChildByTag(1));
    ASSERT_NE(picker, nullptr);
    stepSeconds(0.3);
    picker->onClose(nullptr);
    settle();
    stepSeconds(0.5);
    EXPECT_EQ(scene->getChildByTag(GameRankingScene::kPickerLayerTag), nullptr);
    // A tap on the home button now reaches it.
    SceneRegistry::setStandIn("Top");
    ASSERT_NE(scene->getChildByTag(BaseNode::kHomeButtonTag), nullptr);
    // The point is 100 from the right edge and 44 below the top of the 1136 by 640 screen. While
    // the picker's layer is up it would stand between the tap and the button.
    tap(1136 - 100, 640 - 44);
    step(2);
    EXPECT_EQ(runningName(), "Top");
}

// The lowering of the home's flag refused: the picker opens as asked, and the save notice shows
// over it (the flag left raised would open the picker again at a plain visit).
TEST_F(WeeklySceneFlowTest, ARefusedLoweringOfTheSearchFlagOpensThePickerUnderTheNotice) {
    AppData::setBool("flgRankingShowSearch", true);
    // The refusal covers just the entry made inside the lambda, which is when the scene tries to
    // lower the flag. The value read afterwards is therefore still true.
    testsupport::withSettingRefused("flgRankingShowSearch", [&] { enterScene(); });
    EXPECT_TRUE(AppData::getBool("flgRankingShowSearch"));
    EXPECT_TRUE(saveNoticeOver(scene, GameRankingScene::kPickerLayerTag));
}

TEST_F(WeeklySceneFlowTest, TheHomesSearchFlagOpensThePickerOnce) {
    AppData::setBool("flgRankingShowSearch", true);
    enterScene();
    EXPECT_FALSE(AppData::getBool("flgRankingShowSearch"));
    engine::Node* overlay = scene->getChildByTag(GameRankingScene::kPickerLayerTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), OverlayTag::kOverlayZOrder);
    // After the closing, a plain return to the top must not open the picker again, since the entry
    // has already lowered the flag.
    scene->closeRankingSearchPopup();
    send("gotoRankingBanner");
    EXPECT_EQ(scene->getChildByTag(GameRankingScene::kPickerLayerTag), nullptr);
}

}  // namespace
