// The tutorial's walk through the gains page: OK at sub-step 1, the widget pages, the idol list
// with the touch hint and the local star-point answer at sub-step 5, then the affection page;
// nothing reaches the server.
#include "data/user/DataUser.h"
#include "platform/Sprite.h"
#include "scenes/liveresult/LiveResultFixture.h"
#include "scenes/liveresult/NodeGameLiveResultLove.h"

namespace resulttest {
namespace {

class TutorialWalkTest : public LiveResultTest {};

TEST_F(TutorialWalkTest, TheGainsPageWalksSubStepsTwoToSevenAndLeavesForTheAffectionPage) {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = false;
    user->tutorialStep = 5;
    user->tutorialSubStep = 1;
    user->liveStarPoint = 30;
    setTeam({3, 4, 5, 5, 5, 5, 5});
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runGainsToEnd());
    ASSERT_NE(page->okMenu, nullptr);
    tapOk();
    EXPECT_EQ(user->tutorialSubStep, 2);
    EXPECT_EQ(page->okMenu, nullptr);
    ASSERT_NE(page->getChildByTag(NodeGameLiveResultGain::kTutorialTag), nullptr);
    tapOk();  // gone: a second press does nothing
    EXPECT_EQ(user->tutorialSubStep, 2);

    // The widget's button: sub-steps 3 and 4 are widget pages.
    for (int expected : {3, 4}) {
        page->eventFromView("onTutorialNext", nullptr);
        EXPECT_EQ(user->tutorialSubStep, expected);
        EXPECT_NE(page->getChildByTag(NodeGameLiveResultGain::kTutorialTag), nullptr);
    }
    // Sub-step 5: the blinking hint and the idol list (answered by the scene itself).
    page->eventFromView("onTutorialNext", nullptr);
    EXPECT_EQ(user->tutorialSubStep, 5);
    EXPECT_EQ(page->getChildByTag(NodeGameLiveResultGain::kTutorialTag), nullptr);
    ASSERT_NE(page->touchHint, nullptr);
    EXPECT_EQ(page->touchHint->getParent(), scene);
    EXPECT_EQ(page->touchHint->getPosition(), engine::Vec2(835, 282));
    ASSERT_NE(scene->getChildByTag(GameLiveResultScene::kPickerLayerTag), nullptr);
    EXPECT_EQ(page->okMenu, nullptr);  // no OK in the tutorial's list

    // The test picks as the picker would: an idol and no event.
    user->cheerTargetGirlId = 3;
    user->cheerTargetGirlId2 = 0;
    scene->eventFromView("closeGirlSearchPopup4List", nullptr);
    const Record ask = popup();
    EXPECT_EQ(records::intOf(ask, "type"), 39);
    EXPECT_EQ(records::textOf(ask, "title"), "振り分けますか？");
    EXPECT_EQ(records::textOf(ask, "message"), "「IDOL3」に30pt\n振り分けますか？");
    EXPECT_EQ(records::intOf(ask, "girlid"), 3);
    EXPECT_EQ(user->cheerSendGirlId, 3);
    EXPECT_EQ(user->cheerSendEventId, 0);
    tapPopupAnswer(true);  // "onLiveResultCheersSend": the tutorial's local answer
    EXPECT_EQ(popupTitle(), "振り分けました！");
    EXPECT_EQ(user->liveStarPoint, 0);
    tapPopupButton(0);  // "onGetCheersEventSendComplete4tutorial" -> "onTutorialNext"
    EXPECT_EQ(user->tutorialSubStep, 6);
    EXPECT_EQ(page->touchHint, nullptr);
    EXPECT_NE(page->getChildByTag(NodeGameLiveResultGain::kTutorialTag), nullptr);

    page->eventFromView("onTutorialNext", nullptr);
    EXPECT_EQ(user->tutorialSubStep, 7);
    page->eventFromView("onTutorialNext", nullptr);  // above 6: the page leaves
    EXPECT_EQ(page->pageState, -1);
    step(15);
    EXPECT_EQ(scene->gainPage, nullptr);
    EXPECT_NE(scene->lovePage, nullptr);
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace resulttest
