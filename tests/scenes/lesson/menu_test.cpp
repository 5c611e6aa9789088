// The lesson home menu inside the lesson scene: the preset modes wait for the slide-in and open
// once, the entries' slide-out and busy flag, the member-cap entry, the rebuild after a raise of
// the cap; and the member list's card list.
#include "LessonFixture.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "scenes/lesson/GameLessonTopScene.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "scenes/lesson/NodeGameLessonMemberList.h"
#include "scenes/lesson/NodeGameLessonTop.h"
#include "widgets/NodeCommonCharaButton.h"

namespace lessontest {
namespace {

class MenuTest : public LessonTest {
protected:
    void SetUp() override {
        LessonTest::SetUp();
        addCards(1, 3);
        setTeam(1, {1, 2}, 1);
    }
    static engine::RefPtr<engine::Node> tagged(int tag) {
        engine::RefPtr<engine::Node> node(engine::Node::create());
        node->setTag(tag);
        return node;
    }
};

TEST_F(MenuTest, PresetModeOpensOnceAfterTheSlideIn) {
    GameLessonTopScene* scene = openScene(62);
    ASSERT_NE(scene, nullptr);
    // The menu is still sliding in: the preset mode waits.
    EXPECT_TRUE(scene->menu->isAnimating);
    EXPECT_EQ(du()->sceneSubMode, 2);
    EXPECT_EQ(scene->charaList, nullptr);
    // Its 0.2 s slide-in, then the slide-out of the pressed entry.
    ASSERT_TRUE(runUntil([&] { return scene->charaList != nullptr; }));
    EXPECT_EQ(scene->charaList->listMode, 2);
    EXPECT_EQ(du()->sceneSubMode, 0);

    scene->eventFromView("backToPartyTopFromLesson", nullptr);
    step(60);
    EXPECT_EQ(scene->charaList, nullptr) << "nothing opens again on the way back";
    EXPECT_TRUE(scene->menu->isVisible());
    EXPECT_FALSE(scene->menu->isAnimating);
}

TEST_F(MenuTest, AnEntrySlidesOutBusyWithTheLoadingOverlay) {
    GameLessonTopScene* scene = openScene(60);
    step(15);
    NodeGameLessonTop* menu = scene->menu;
    menu->onMenu(tagged(4).get());
    EXPECT_TRUE(menu->isAnimating);
    EXPECT_NE(scene->getChildByTag(OverlayTag::kLoading), nullptr);
    menu->onMenu(tagged(1).get());  // during the slide-out: ignored
    step(15);
    EXPECT_NE(scene->memberList, nullptr);
    EXPECT_EQ(scene->charaList, nullptr);
    EXPECT_EQ(du()->lessonListMode, 6);
    ASSERT_NE(scene->memberList->charaList, nullptr);
    EXPECT_EQ(scene->memberList->charaList->listMode, 6);
    EXPECT_FALSE(menu->isVisible());

    // A favourite change reaches the card list inside.
    scene->onCharaFavorite(true, 2);
    NodeCommonCharaButton* button = buttonOf(scene->memberList->charaList, 2);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->getChildByTag(NodeCommonCharaButton::kTagFavorite), nullptr);
}

TEST_F(MenuTest, TheMemberCapEntryLeavesTheMenuAsItIs) {
    setUserInfo({{"USER_CARD_MAX", 990}});
    GameLessonTopScene* scene = openScene(60);
    settle();  // the entry's own request and its loading overlay are over
    step(15);
    NodeGameLessonTop* menu = scene->menu;
    ASSERT_FALSE(menu->isAnimating);
    menu->onMenu(tagged(5).get());
    EXPECT_FALSE(menu->isAnimating);
    EXPECT_EQ(scene->getChildByTag(OverlayTag::kLoading), nullptr);
    EXPECT_EQ(records::textOf(openPopup(scene), "message"), "既にメンバー数の\n上限は最大です。") << "sent at once";
    EXPECT_TRUE(menu->isVisible());
    dismissPopup(scene);
    menu->onMenu(tagged(0).get());  // the menu still takes taps
    EXPECT_TRUE(menu->isAnimating);
    step(15);
    EXPECT_NE(scene->partyTop, nullptr);
}

TEST_F(MenuTest, RaisedCapRebuildsTheScene) {
    GameLessonTopScene* scene = openScene(60);
    step(15);
    Base* before = SceneRegistry::runningMainLayer();
    scene->menu->eventFromView("onMemberUped", nullptr);
    GameLessonTopScene* fresh = nullptr;
    ASSERT_TRUE(runUntil([&] {
        Base* running = SceneRegistry::runningMainLayer();
        fresh = running != before ? dynamic_cast<GameLessonTopScene*>(running) : nullptr;
        return fresh != nullptr;
    }));
    step(15);
    ASSERT_NE(fresh->menu, nullptr);
    EXPECT_TRUE(fresh->menu->isVisible());
    EXPECT_EQ(fresh->partyTop, nullptr);
    EXPECT_EQ(fresh->view, 0);
}

TEST_F(MenuTest, EventsPassOnToTheOwner) {
    auto* menu = NodeGameLessonTop::createWithParent(layer);
    layer->addChild(menu, 1);
    step(15);
    menu->eventFromView("onJewel", nullptr);
    menu->eventFromView("onEndShowNodes", nullptr);
    menu->eventFromView("somethingElse", nullptr);
    menu->eventFromView("onSale", nullptr);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"onJewel", "onSale"}));
    ASSERT_EQ(layer->senders.size(), 2u);
    EXPECT_EQ(layer->senders[0], menu);
    EXPECT_EQ(layer->senders[1], nullptr);
    layer->events.clear();
    menu->eventFromView("gotoForceTeam", nullptr);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"hideLeaderCharaImg"}));
    step(13);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"hideLeaderCharaImg", "onParty"}));
}

}  // namespace
}  // namespace lessontest
