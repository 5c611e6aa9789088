/*
 * Checks scene-graph nodes under a running scene: ownership, child order and lookup, coordinate
 * conversion, inherited opacity and colour, life-cycle callbacks and the text dump. The fixture
 * runs a new scene for each test, and most tests hang nodes under it and advance the engine with
 * step(). Frames decide lifetimes: a created node is held by the frame's release pool until that
 * frame ends, and afterwards only a parent or an explicit retain keeps it. Tests that expect a
 * removal to destroy a node therefore step first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/Harness.h"
#include "core_helpers.h"

using namespace engine;
using testsupport::step;

namespace {

class NodeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene(Scene::create());
    }
    // Borrowed: the fixture neither retains nor releases it.
    Scene* scene = nullptr;
};

TEST_F(NodeTest, UnaddedNodeIsReleasedAtTheEndOfTheFrameAddedOneLivesUntilRemoved) {
    auto loose = coretest::flag();
    auto kept = coretest::flag();
    coretest::ProbeNode::create(loose);
    auto* child = coretest::ProbeNode::create(kept);
    scene->addChild(child);
    EXPECT_FALSE(*loose);  // still in this frame
    step(1);
    EXPECT_TRUE(*loose);
    EXPECT_FALSE(*kept);
    step(10);
    EXPECT_FALSE(*kept);
    // The pool let go in the first step, so the parent's reference is the last one and the node is
    // destroyed inside this call, with no further frame.
    child->removeFromParent();
    EXPECT_TRUE(*kept);
}

TEST_F(NodeTest, AWeakHandleReadsTheNodeUntilItIsDestroyed) {
    auto* node = Node::create();
    scene->addChild(node);
    WeakNode<Node> weak(node);
    WeakNode<Node> copy = weak;
    EXPECT_EQ(weak.get(), node);
    step(1);
    EXPECT_EQ(copy.get(), node);  // kept by its parent across the frame
    node->removeFromParent();
    step(1);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(copy);
    EXPECT_EQ(WeakNode<Node>().get(), nullptr);
}

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndLookupsFindThem) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    // Arrival order a, b, c with z 2, -1, 2 sorts to b, a, c: the lower z goes first, and a stays
    // before c because it came earlier.
    scene->addChild(a, 2, 10);
    scene->addChild(b, -1, "bee");
    scene->addChild(c, 2, 10);
    const auto& kids = scene->getChildren();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0], b);
    EXPECT_EQ(kids[1], a);
    EXPECT_EQ(kids[2], c);
    EXPECT_EQ(scene->getChildByTag(10), a);  // first in child order
    EXPECT_EQ(scene->getChildByName("bee"), b);
    EXPECT_EQ(scene->getChildByTag(99), nullptr);
    a->setLocalZOrder(2);  // reordering counts as a new arrival
    EXPECT_EQ(scene->getChildren().back(), a);
    // The list is now b, c, a, so the first match for tag 10 has changed from a to c.
    EXPECT_EQ(testsupport::findByTagPath(scene, {10}), c);

    Node* inner = Node::create();
    a->addChild(inner, 0, 5);
    // The search takes the first match at each step and does not go back: c has no child with tag
    // 5, so the result is null although a, also tagged 10, has one.
    EXPECT_EQ(testsupport::findByTagPath(scene, {10, 5}), nullptr);  // tag 10 is c now
    c->setTag(11);
    EXPECT_EQ(testsupport::findByTagPath(scene, {10, 5}), inner);

    // Takes out a, now the only child with tag 10, which leaves b and c.
    scene->removeChildByTag(10);
    EXPECT_EQ(scene->getChildrenCount(), 2);
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(NodeTest, TransformsConvertBetweenSpaces) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(Vec2(568, 320));
    parent->setScale(2.0f);
    scene->addChild(parent);
    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setPosition(Vec2(10, 20));
    parent->addChild(child);

    // The anchor lies at (100, 50) in the node, or (200, 100) after scaling by 2, so the origin
    // lands at (568 - 200, 320 - 100).
    EXPECT_EQ(parent->convertToWorldSpace(Vec2(0, 0)), Vec2(368, 220));
    // The parent's scale applies to the child's position too: (368 + 2 * 10, 220 + 2 * 20).
    EXPECT_EQ(child->convertToWorldSpace(Vec2(0, 0)), Vec2(388, 260));
    // The inverse divides by the scale: (398 - 388) / 2 = 5 and (270 - 260) / 2 = 5.
    Vec2 back = child->convertToNodeSpace(Vec2(398, 270));
    EXPECT_NEAR(back.x, 5.0f, 1e-4);
    EXPECT_NEAR(back.y, 5.0f, 1e-4);
    EXPECT_EQ(parent->getBoundingBox(), Rect(368, 220, 400, 200));

    // Rotation is clockwise in degrees.
    parent->setScale(1.0f);
    parent->setRotation(90.0f);
    // The AR form measures from the anchor, which sits at the position (568, 320). A clockwise
    // quarter turn takes (10, 0) to (0, -10), hence y = 310; the scale was reset to 1 so that the
    // offset stays 10.
    Vec2 p = parent->convertToWorldSpaceAR(Vec2(10, 0));
    EXPECT_NEAR(p.x, 568.0f, 1e-3);
    EXPECT_NEAR(p.y, 310.0f, 1e-3);

    // Ignoring the anchor puts the lower-left corner at the position.
    Node* layerLike = Node::create();
    layerLike->setContentSize(Size(50, 50));
    layerLike->setAnchorPoint(Vec2(0.5f, 0.5f));
    layerLike->setIgnoreAnchorPointForPosition(true);
    layerLike->setPosition(Vec2(100, 100));
    // With the anchor applied, the box would start at (75, 75).
    EXPECT_EQ(layerLike->getBoundingBox(), Rect(100, 100, 50, 50));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    // These nodes never join the scene. The raw pointers stay valid because the test runs no
    // frame, so the pool still holds the parent.
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // Displayed opacity is the product of both values over 255: 128 * 128 / 255 is about 64. The
    // child's own value stays apart at 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(255, 255, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    // A child added after the values were set must pick them up on being added, not only when the
    // parent changes.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

// Records each callback in a shared log. The enter callbacks log after calling the base, which
// passes the call to the children, so children appear first; the exit and cleanup callbacks log
// before it, so the parent appears first. The log is borrowed and must outlive the node's last
// callback.
class LifeLog : public Node {
public:
    static LifeLog* create(std::vector<std::string>* log, const std::string& name) {
        auto* n = new LifeLog();
        n->log_ = log;
        n->name_ = name;
        n->autorelease();
        return n;
    }
    void onEnter() override {
        Node::onEnter();
        log_->push_back(name_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(name_ + ":entered");
    }
    void onExitTransitionDidStart() override {
        log_->push_back(name_ + ":leaving");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(name_ + ":exit");
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back(name_ + ":cleanup");
        Node::cleanup();
    }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

TEST_F(NodeTest, LifeCycleCallbacksAndCleanupStopWork) {
    std::vector<std::string> log;
    Node* holder = LifeLog::create(&log, "holder");
    Node* inner = LifeLog::create(&log, "inner");
    holder->addChild(inner);
    EXPECT_FALSE(holder->isRunning());
    scene->addChild(holder);
    EXPECT_TRUE(inner->isRunning());
    // Joining a running scene enters the whole subtree before any node gets the transition
    // callback.
    EXPECT_EQ(log, (std::vector<std::string>{"inner:enter", "holder:enter", "inner:entered", "holder:entered"}));

    int ticks = 0;
    inner->schedule([&](float) { ++ticks; }, "tick");
    inner->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    step(2);
    EXPECT_EQ(ticks, 2);

    log.clear();
    // The pool's reference went during the steps above, so without this retain the removal would
    // destroy the holder and its child.
    holder->retain();
    holder->removeFromParentAndCleanup(false);  // kept for later: work pauses, not cleaned
    EXPECT_EQ(log, (std::vector<std::string>{"holder:leaving", "inner:leaving", "holder:exit", "inner:exit"}));
    step(2);
    EXPECT_EQ(ticks, 2);
    scene->addChild(holder);
    // Safe only after addChild, when the scene holds its own reference again.
    holder->release();
    step(1);
    EXPECT_EQ(ticks, 3);
    // The one-second move has run for only a few frames, and the removal without cleanup kept it.
    EXPECT_EQ(inner->getNumberOfRunningActions(), 1);

    log.clear();
    holder->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"holder:leaving", "inner:leaving", "holder:exit", "inner:exit",
                                             "holder:cleanup", "inner:cleanup"}));
}

TEST_F(NodeTest, DestroyedNodeTakesItsActionsSchedulesAndListenersWithIt) {
    auto destroyed = coretest::flag();
    auto* probe = coretest::ProbeNode::create(destroyed);
    scene->addChild(probe);
    probe->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    probe->schedule([](float) {}, 0.5f, "tick");
    probe->scheduleUpdate();
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    probe->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, probe);
    auto* director = Director::getInstance();
    step(1);  // the pool lets go: only the scene graph holds the node now
    size_t listenersBefore = director->getEventDispatcher()->getListenerCount();
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 1);

    // Only the scene graph held it: removing without cleanup still destroys it.
    probe->removeFromParentAndCleanup(false);
    EXPECT_TRUE(*destroyed);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0);
    // Both the timer and the per-frame update must go, and the scheduler counts them separately.
    EXPECT_EQ(director->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(director->getScheduler()->getUpdateCount(), 0u);
    // Compared with the earlier count, so listeners that belong to others do not matter.
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), listenersBefore - 1);
    // Further frames would call into the destroyed node if any entry had been left behind.
    step(2);
}

TEST_F(NodeTest, DumpShowsClassTagNamePositionSizeVisibility) {
    Node* n = Node::create();
    n->setName("panel");
    n->setPosition(Vec2(12.5f, 40));
    n->setContentSize(Size(100, 50));
    n->setVisible(false);
    scene->addChild(n, 0, 77);
    n->addChild(LayerColor::create(Color4B(1, 2, 3, 4), 10, 20), 0, 5);
    // Each level indents by two spaces, -1 stands for no tag, and a hidden node is still listed
    // along with its children.
    EXPECT_EQ(testsupport::dumpTree(scene),
              "Scene tag=-1 name=\"\" pos=(0,0) size=(1136,640) visible=true\n"
              "  Node tag=77 name=\"panel\" pos=(12.5,40) size=(100,50) visible=false\n"
              "    LayerColor tag=5 name=\"\" pos=(0,0) size=(10,20) visible=true text=color=(1,2,3,4)\n");
}

}  // namespace
