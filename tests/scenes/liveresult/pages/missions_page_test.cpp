// The song missions page: the reward pop-up opened once (after the stamps or at the first tap)
// with its rows and totals, the touch prompt after its button, and the tap that leaves.
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "scenes/liveresult/NodeGameLiveResultMission.h"
#include "scenes/liveresult/pages/PagesFixture.h"
#include "widgets/NodeCommonMissionList.h"

namespace resulttest {
namespace {

class MissionsPageTest : public PagesTest {
protected:
    NodeGameLiveResultMission* startPage() {
        if (!start()) return nullptr;
        scene->eventFromView("gotoResultMission", nullptr);
        return scene->missionPage;
    }
    static engine::ui::ScrollView* rewardList(NodeGameLiveResultMission* page) {
        if (!page->rewardsPopup || page->rewardsPopup->getChildren().empty()) return nullptr;
        engine::Node* inner = page->rewardsPopup->getChildren().front();
        return dynamic_cast<engine::ui::ScrollView*>(inner->getChildByTag(NodeGameLiveResultMission::kListTag));
    }
    // The y of the label showing the text inside the list.
    static float rowY(engine::Node* list, const std::string& text) {
        for (engine::Label* label : labelsUnder(list))
            if (label->getString() == text) return label->getPositionY();
        return -1;
    }
    // The texts of the three totals on the frame (the labels at x 532), top down.
    static std::vector<std::string> totals(NodeGameLiveResultMission* page) {
        std::vector<std::string> out;
        for (engine::Label* label : labelsUnder(page->rewardsPopup))
            if (label->getPositionX() == 532) out.push_back(label->getString());
        return out;
    }
};

TEST_F(MissionsPageTest, AnEarlyTapOpensTheRewardsOnceAndTheNextTapLeavesAfterThePromptShows) {
    DataUser* user = DataUser::getInstance();
    user->liveGainMissionRewards = {{{"itemId", 1}, {"itemCount", 100}, {"title", "SCORE C報酬"}},
                                    {{"itemId", 6}, {"itemCount", 20}, {"title", "SCORE B報酬"}},
                                    {{"itemId", 2}, {"itemCount", 5}, {"title", "COMBO C報酬"}},
                                    {{"itemId", 3}, {"itemCount", 5}, {"title", "COMBO B報酬"}},
                                    {{"itemId", 8}, {"itemCount", 1}, {"title", "CLEAR1回報酬"}}};
    setResult({{"liveMissionScoreC", 2}, {"liveMissionScoreB", 2}, {"liveMissionComboC", 2}, {"liveMissionPlayC", 1}});
    NodeGameLiveResultMission* page = startPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->missionList->pendingReveals, 3);
    step(20);
    EXPECT_EQ(page->rewardsPopup, nullptr);
    EXPECT_EQ(played("se_btn_positive"), 0);

    tapEmpty();  // the stamps still run
    ASSERT_NE(page->rewardsPopup, nullptr);
    EXPECT_GE(page->missionList->pendingReveals, 1);
    EXPECT_EQ(page->pageState, 999);
    EXPECT_EQ(played("se_btn_positive"), 1);
    engine::ui::ScrollView* list = rewardList(page);
    ASSERT_NE(list, nullptr);
    const char* titles[] = {"SCORE C報酬", "SCORE B報酬", "COMBO C報酬", "COMBO B報酬", "CLEAR1回報酬"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rowY(list, titles[i]), 184 - 46 * i) << titles[i];
    EXPECT_EQ(totals(page), (std::vector<std::string>{"100", "20", "10"}));
    EXPECT_FALSE(page->touchPrompt->isVisible());

    // The stamps land behind the pop-up; it does not open again, and it keeps every tap.
    ASSERT_TRUE(runUntil([&] { return page->missionList->pendingReveals == 0; }));
    step(5);
    tapEmpty();
    EXPECT_EQ(played("se_btn_positive"), 1);
    EXPECT_EQ(page->pageState, 999);
    EXPECT_FALSE(page->touchPrompt->isVisible());

    step(8);  // the pop-in
    tap(789, 183);
    step(1);
    EXPECT_EQ(page->rewardsPopup, nullptr);
    EXPECT_EQ(played("se_btn_negative"), 1);
    EXPECT_TRUE(page->touchPrompt->isVisible());
    step(30);
    EXPECT_EQ(page->rewardsPopup, nullptr);

    tapEmpty();
    EXPECT_EQ(page->pageState, -1);
    EXPECT_EQ(played("se_btn_positive"), 2);
    step(10);
    EXPECT_EQ(scene->missionPage, page);
    step(3);  // 0.2 s after the tap
    EXPECT_EQ(scene->missionPage, nullptr);
    EXPECT_NE(scene->gainPage, nullptr);
}

TEST_F(MissionsPageTest, TheTutorialsEmptyListStillOpensThePopupByItselfWithZeroTotals) {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = false;
    user->tutorialStep = 5;
    NodeGameLiveResultMission* page = startPage();
    ASSERT_NE(page, nullptr);
    step(2);
    ASSERT_NE(page->rewardsPopup, nullptr);
    EXPECT_EQ(played("se_btn_positive"), 1);
    engine::ui::ScrollView* list = rewardList(page);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getInnerContainerSize().height, NodeGameLiveResultMission::kViewHeight);
    EXPECT_EQ(totals(page), (std::vector<std::string>{"0", "0", "0"}));
    step(60);
    EXPECT_EQ(played("se_btn_positive"), 1);
}

}  // namespace
}  // namespace resulttest
