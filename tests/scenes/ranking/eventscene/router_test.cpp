// The cheer ranking event scene's router: the result request's three ways, the friend-request
// notice, the picker opened from the home's search button, and the views replacing each other.
#include <gtest/gtest.h>

#include "scenes/ranking/EventSceneFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "scenes/ranking/GameRankingEventScene.h"
#include "scenes/ranking/NodeRankingEventBanner.h"
#include "scenes/ranking/NodeRankingEventChara.h"
#include "scenes/ranking/NodeRankingEventResult.h"
#include "scenes/ranking/NodeRankingEventTotal.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "support/FaultSweep.h"

using namespace rankingtest;

namespace {

class RouterTest : public EventSceneTest {
protected:
    void SetUp() override {
        EventSceneTest::SetUp();
        writeEvents({State::Ended, State::Running});
    }
};

TEST_F(RouterTest, TheResultRequestByParamEventAndIdol) {
    struct Case {
        int param, event, girl;
        const char* path;  // nullptr: nothing is sent
    } cases[] = {{1, 4, 0, "/cheers/rankingtotal/"},
                 {0, 4, 2, "/cheers/rankingidol/"},
                 {0, 4, 0, "/cheers/rankingtotal/"},
                 {0, 0, 2, nullptr}};
    enterScene();
    for (const Case& c : cases) {
        du()->rankingEventResultParam = c.param;
        du()->rankingEventResultEventId = c.event;
        du()->rankingEventResultGirlId = c.girl;
        if (scene->resultPanel) scene->eventFromView("onCloseRankingEventResult", nullptr);
        server.clearLog();
        scene->eventFromView("onShowRankingEventReward", nullptr);
        settle();
        if (!c.path) {
            EXPECT_EQ(server.requestCount(), 0u);
            EXPECT_EQ(scene->resultPanel, nullptr);
            continue;
        }
        EXPECT_EQ(apiRequests(c.path), 1u) << c.param << " " << c.event << " " << c.girl;
        EXPECT_EQ(lastBody(c.path)["eventid"], "4");
        ASSERT_NE(scene->resultPanel, nullptr) << "completes with the result pop-up";
        EXPECT_EQ(scene->resultPanel->getLocalZOrder(), 999999999);
    }
}

TEST_F(RouterTest, AFriendRequestIsConfirmedWithoutARankingPanel) {
    enterScene();
    scene->eventFromView("onPostFriendRequestComplete", nullptr);
    EXPECT_EQ(popupType(scene), 0);
    EXPECT_EQ(popupText(scene, "title"), "フレンド申請");
    EXPECT_EQ(popupText(scene, "message"), "フレンド申請が完了しました");
    EXPECT_EQ(popupText(scene, "positiveSelector"), "");
}

// The lowering of the home's flag refused: the picker opens as asked, and the save notice shows
// over it (the flag left raised would open the picker again at a plain visit).
TEST_F(RouterTest, ARefusedLoweringOfTheSearchFlagOpensThePickerUnderTheNotice) {
    AppData::setBool("flgRankingShowSearch", true);
    testsupport::withSettingRefused("flgRankingShowSearch", [&] { enterScene(); });
    EXPECT_TRUE(AppData::getBool("flgRankingShowSearch"));
    EXPECT_TRUE(saveNoticeOver(scene, NodeRankingSearch::kHostLayerTag));
}

TEST_F(RouterTest, TheHomeSearchButtonOpensThePickerOnce) {
    AppData::setBool("flgRankingShowSearch", true);
    enterScene();
    EXPECT_FALSE(AppData::getBool("flgRankingShowSearch"));
    engine::Node* overlay = scene->getChildByTag(NodeRankingSearch::kHostLayerTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), 999999999);
    auto* picker = dynamic_cast<NodeRankingSearch*>(overlay->getChildByTag(1));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->mode, 8);
    EXPECT_EQ(du()->rankingEventCharaMode, 1);

    // Its close button closes the scene's layer itself.
    picker->onClose(nullptr);
    EXPECT_EQ(scene->getChildByTag(NodeRankingSearch::kHostLayerTag), nullptr);

    testsupport::resetEngine();
    layer = runRecordingScene();
    enterScene();
    EXPECT_EQ(scene->getChildByTag(NodeRankingSearch::kHostLayerTag), nullptr);
}

TEST_F(RouterTest, TheTotalRankingHidesTheListUntilItCloses) {
    enterScene();
    banner()->onShowRanking(nullptr);
    ASSERT_NE(scene->totalPanel, nullptr);
    EXPECT_FALSE(banner()->isVisible());
    EXPECT_EQ(du()->rankingEventRewardGirlId, 11);
    // Two quick closes: one "onCloseEventTotal".
    NodeRankingEventTotal* total = scene->totalPanel;
    total->onClose(nullptr);
    total->onClose(nullptr);
    settle();
    EXPECT_EQ(scene->totalPanel, nullptr);
    EXPECT_TRUE(banner()->isVisible());

    // An idol's card slides the list out and opens her ranking; its back slides the list in.
    banner()->onChara(banner()->idolListContent->getChildByName("card1")->getChildByName("idol0"));
    stepSeconds(0.3);
    settle();
    ASSERT_NE(scene->charaPanel, nullptr);
    EXPECT_EQ(du()->rankingGirlId, 1);
    EXPECT_EQ(apiRequests("/cheers/rankingidol/"), 1u);
    stepSeconds(0.3);  // its own slide in
    scene->charaPanel->onBack(nullptr);
    stepSeconds(0.3);
    settle();
    EXPECT_EQ(scene->charaPanel, nullptr);
}

TEST_F(RouterTest, TheTopButtonsOpenThePickerOrTheFavourites) {
    enterScene();
    // Search (tag 3) and favourites (tag 4): the picker on the solo or the my-list tab.
    for (auto [tag, tab] : {std::pair{3, 1}, {4, 3}}) {
        engine::Node* button = engine::Node::create();
        button->setTag(tag);
        banner()->onListMode(button);
        engine::Node* overlay = scene->getChildByTag(NodeRankingSearch::kHostLayerTag);
        ASSERT_NE(overlay, nullptr) << tag;
        EXPECT_NE(overlay->getChildByTag(tab), nullptr) << tag;
        scene->closeRankingSearchPopup();
        EXPECT_EQ(scene->getChildByTag(NodeRankingSearch::kHostLayerTag), nullptr);
    }
    // The favourites from the first (no favourites, no idol): no request, the idol panel.
    du()->rankingGirlId = 5;
    banner()->onFavoriteList(nullptr);
    EXPECT_EQ(du()->rankingCharaViewMode, 2);
    EXPECT_EQ(du()->rankingGirlId, -1);
    EXPECT_EQ(du()->rankingPage, 1);
    stepSeconds(0.3);
    settle();
    EXPECT_NE(scene->charaPanel, nullptr);
    EXPECT_EQ(apiRequests("/cheers/rankingidol/"), 0u);
}

}  // namespace
