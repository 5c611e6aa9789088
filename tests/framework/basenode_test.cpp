// The panel base: slides and their delayed event, relative moves, press effect, home and badge
// buttons, the content layer's removal, a panel that removes itself in its own handler, and the
// build hook that runs on the first entry only.
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "framework/BaseNode.h"
#include "platform/Director.h"
#include "platform/Menu.h"
#include "platform/audio/AudioEngine.h"
#include "support/FrameFixture.h"

namespace {

// Counts live TestPanel objects. Tests compare it with a value taken beforehand, since the
// fixture's own panel is already included.
int g_panelsAlive = 0;

// A panel that records its events; optionally removes itself when one arrives.
class TestPanel : public BaseNode {
public:
    // A panel whose init fails is deleted here. Otherwise it is returned autoreleased, so a caller
    // that wants to keep it must add it to a parent or retain it.
    static TestPanel* create() {
        auto* p = new TestPanel();
        if (!p->init()) {
            delete p;
            return nullptr;
        }
        p->autorelease();
        return p;
    }
    TestPanel() { ++g_panelsAlive; }
    ~TestPanel() override { --g_panelsAlive; }
    void eventFromView(const std::string& event, engine::Ref* sender) override {
        events.push_back(event);
        senders.push_back(sender);
        animatingAtEvent = isAnimating;
        // Has to stay the last statement: removal can drop the final reference, and the recording
        // above writes to members of this object.
        if (removeSelfOnEvent) removeFromParent();
    }
    std::vector<std::string> events;
    std::vector<engine::Ref*> senders;
    bool animatingAtEvent = false;
    bool removeSelfOnEvent = false;
    int firstEnters = 0;
    bool runningAtFirstEnter = false;

protected:
    void onFirstEnter() override {
        ++firstEnters;
        // Captured inside the hook, because checking isRunning() later would not show whether the
        // engine's own entry had already happened by then.
        runningAtFirstEnter = isRunning();
    }
};

class BaseNodeTest : public testsupport::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        layer = runRecordingScene();
        panel = TestPanel::create();
        // The layer holds the panel from here on; the panel member is a plain pointer that keeps
        // nothing alive.
        layer->addChild(panel);
    }
    testsupport::RecordingBase* layer = nullptr;
    TestPanel* panel = nullptr;
};

TEST_F(BaseNodeTest, InitNamesThePanelAndRecordsTheVisibleArea) {
    EXPECT_EQ(panel->getName(), "BaseNode");
    EXPECT_EQ(panel->visibleSize.width, 1136);
    EXPECT_EQ(panel->visibleSize.height, 640);
    EXPECT_FALSE(panel->isAnimating);
    EXPECT_EQ(panel->ownerBase, nullptr);
    EXPECT_EQ(panel->contentLayer, nullptr);
}

TEST_F(BaseNodeTest, EmptySlideDeliversItsEventAfterTwoTenthsOfASecond) {
    // The empty name is tried as well, because a slide must deliver its event even when that event
    // has no text.
    for (const char* name : {"backToTop", ""}) {
        panel->events.clear();
        panel->showNodes(name);
        EXPECT_TRUE(panel->isAnimating);
        // Twelve steps make 0.2 s at 60 frames a second. After eleven, about 0.183 s, the event
        // must still be pending.
        step(11);
        EXPECT_TRUE(panel->events.empty());
        EXPECT_TRUE(panel->isAnimating);
        step(1);
        EXPECT_EQ(panel->events, std::vector<std::string>{name});
        EXPECT_EQ(panel->senders.back(), nullptr);
        EXPECT_TRUE(panel->animatingAtEvent);  // cleared only after the handler
        EXPECT_FALSE(panel->isAnimating);
    }
    panel->hideNodes("gone");
    step(12);
    EXPECT_EQ(panel->events.back(), "gone");
    // Slide events go to the panel itself and are not passed on to the layer around it.
    EXPECT_TRUE(layer->events.empty());
}

TEST_F(BaseNodeTest, TheFourMovesAreRelative) {
    // One visible width per move, so from x 100 the nodes end at 1236, -1036, -1036 and 1236.
    const float dx[] = {1136, -1136, -1136, 1136};  // in left, in right, out left, out right
    for (int i = 0; i < 4; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(100, 50);
        panel->addChild(node);
        switch (i) {
            case 0: panel->moveInLeft(node); break;
            case 1: panel->moveInRight(node); break;
            case 2: panel->moveOutLeft(node); break;
            default: panel->moveOutRight(node); break;
        }
        step(12);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100 + dx[i]);
        EXPECT_FLOAT_EQ(node->getPositionY(), 50);
    }
    panel->moveInLeft(nullptr);
}

TEST_F(BaseNodeTest, OutPositionThenShowBringsNodesBackAndHideTakesThemOut) {
    engine::Node* left = engine::Node::create();
    engine::Node* right = engine::Node::create();
    left->setPosition(10, 20);
    right->setPosition(30, 40);
    panel->addChild(left);
    panel->addChild(right);
    panel->leftNodes = {left};
    panel->rightNodes = {right};
    // Takes effect at once, without a step. Because the slides are relative, showNodes relies on
    // this starting place: the left node goes from 10 to -1126, and adding 1136 brings it back to
    // 10.
    panel->setOutPosition();
    EXPECT_FLOAT_EQ(left->getPositionX(), 10 - 1136);
    EXPECT_FLOAT_EQ(right->getPositionX(), 30 + 1136);
    panel->showNodes("shown");
    step(12);
    EXPECT_FLOAT_EQ(left->getPositionX(), 10);
    EXPECT_FLOAT_EQ(right->getPositionX(), 30);
    panel->hideNodes("hidden");
    step(12);
    EXPECT_FLOAT_EQ(left->getPositionX(), 10 - 1136);
    EXPECT_FLOAT_EQ(right->getPositionX(), 30 + 1136);
    EXPECT_EQ(panel->events, (std::vector<std::string>{"shown", "hidden"}));
}

TEST_F(BaseNodeTest, PressEffectScalesUpAndBack) {
    // A null button is accepted and ignored.
    panel->btnEffect(nullptr);
    engine::Node* button = engine::Node::create();
    panel->addChild(button);
    panel->btnEffect(button);
    // The anchor is moved to the centre, so the button grows around its middle and not out of a
    // corner.
    EXPECT_EQ(button->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // Five steps are about 0.083 s, just past the peak, so the scale is still above 1.1. Five more
    // reach about 0.167 s, when it must be back at 1.
    step(5);
    EXPECT_GT(button->getScale(), 1.1f);  // up to 1.2 in 0.08 s, then back
    step(5);
    EXPECT_NEAR(button->getScale(), 1.0f, 1e-4);
}

TEST_F(BaseNodeTest, PanelHomeButtonGoesHomeWithoutAnyEvent) {
    writePicture("image/system/btn_home.png", 80, 60);
    panel->showHomeBtnOnNode();
    ASSERT_NE(panel->getChildByTag(BaseNode::kHomeButtonTag), nullptr);
    EXPECT_EQ(panel->getChildByTag(BaseNode::kHomeButtonTag)->getLocalZOrder(), 3);
    engine::RefPtr<TestPanel> keepPanel(panel);  // read after its scene has gone
    engine::RefPtr<Base> keepLayer(layer);
    tap(1136 - 100, 640 - 44);
    EXPECT_EQ(playedPaths().front(), "sound/se/se_btn_positive.mp3");
    step(1);
    // The button changes the scene by itself. Neither the panel nor the layer hears of it, as the
    // empty event lists below show.
    EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), "Top");
    EXPECT_TRUE(panel->events.empty());
    EXPECT_TRUE(layer->events.empty());
}

TEST_F(BaseNodeTest, BadgeSwitchFlipsStoresAndReports) {
    // The two pictures differ in size by one pixel each way, so the width of the item's image
    // tells which one is showing.
    writePicture("image/lesson/btn_badge_on.png", 60, 40);
    writePicture("image/lesson/btn_badge_off.png", 61, 41);
    panel->contentLayer = engine::Layer::create();
    panel->addChild(panel->contentLayer);
    // The flag lives in a singleton, so it is set to a known value before the button picks its
    // picture.
    DataUser::getInstance()->isBadgeChangeDisable = false;
    panel->showCharaBadgeChangeBtn();
    ASSERT_EQ(panel->leftNodes.size(), 1u);
    auto* item = dynamic_cast<engine::MenuItemSprite*>(
        testsupport::findByTagPath(panel->contentLayer, {BaseNode::kBadgeMenuTag, 1}));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize().width, 60);

    tap(470, 640 - 48);
    EXPECT_TRUE(DataUser::getInstance()->isBadgeChangeDisable);
    EXPECT_TRUE(AppData::getBool("isBadgeChangeDisable"));
    EXPECT_EQ(item->getNormalImage()->getContentSize().width, 61);
    EXPECT_EQ(panel->events, std::vector<std::string>{"onCharaBadge"});
    tap(470, 640 - 48);
    EXPECT_FALSE(AppData::getBool("isBadgeChangeDisable"));
    EXPECT_EQ(item->getNormalImage()->getContentSize().width, 60);
}

TEST_F(BaseNodeTest, DestroyedPanelTakesItsContentLayerAlong) {
    engine::Layer* content = engine::Layer::create();
    // The content layer is a child of the layer, a sibling of the panel. Removing the panel would
    // not remove it through the node tree, so its disappearance proves that the panel takes it
    // away.
    layer->addChild(content, 0, 4242);
    panel->contentLayer = content;
    panel->removeFromParent();
    step(1);
    EXPECT_EQ(layer->getChildByTag(4242), nullptr);
}

TEST_F(BaseNodeTest, FirstEnterRunsOnceAfterTheEngineEntryAndNotOnReentry) {
    EXPECT_EQ(panel->firstEnters, 1);
    EXPECT_TRUE(panel->runningAtFirstEnter);
    // Holds the panel while it has no parent; without this, removeFromParent could destroy it. The
    // release further down leaves the layer as its owner again.
    panel->retain();
    panel->removeFromParent();
    layer->addChild(panel);
    panel->release();
    EXPECT_TRUE(panel->isRunning());
    EXPECT_EQ(panel->firstEnters, 1);

    TestPanel* offScene = TestPanel::create();
    EXPECT_EQ(offScene->firstEnters, 0) << "nothing is built before the panel enters";
}

TEST_F(BaseNodeTest, PanelRemovingItselfInItsOwnHandlerIsSafe) {
    int before = g_panelsAlive;
    panel->removeSelfOnEvent = true;
    panel->hideNodes("closeAndRemove");
    // Twelve steps deliver the event, whose handler removes the panel. Two more frames let the
    // remaining references go before the count is checked.
    step(12);
    step(2);
    EXPECT_EQ(g_panelsAlive, before - 1);
    EXPECT_EQ(layer->getChildren().size(), 1u);  // only the touch-effect node is left
}

}  // namespace
