/*
 * Drives the Director one simulated frame at a time and checks when scene changes land, what keeps
 * running meanwhile and when the scene left behind is destroyed. A call such as replaceScene or
 * pushScene only records the request, so a test steps a frame before it expects the change.
 * Destruction is seen from outside: ProbeNode sets a shared flag and CountedNode writes to a
 * Deaths record. New nodes are also held by the autorelease pool until a frame passes, so the tree
 * is not their only owner before that.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/Harness.h"
#include "core_helpers.h"

using namespace engine;
using testsupport::step;

namespace {

class DirectorTest : public testsupport::EngineTest {};

TEST_F(DirectorTest, ScreenGeometryIsTheDesignResolutionShownWhole) {
    auto* d = Director::getInstance();
    EXPECT_EQ(d->getVisibleSize(), Size(1136, 640));
    EXPECT_EQ(d->getVisibleOrigin(), Vec2(0, 0));
    EXPECT_EQ(d->getWinSize(), Size(1136, 640));
    d->setFrameSize(1920, 1200);
    EXPECT_EQ(d->getVisibleSize(), Size(1136, 640));
    // The y axis is flipped against the design height, not the 1200 of the frame: 640 - 0 = 640,
    // while x passes through.
    EXPECT_EQ(d->convertToGL(Vec2(10, 0)), Vec2(10, 640));
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheNextFrame) {
    auto* d = Director::getInstance();
    auto firstGone = coretest::flag();
    Scene* first = Scene::create();
    first->addChild(coretest::ProbeNode::create(firstGone));
    d->runWithScene(first);
    // runWithScene waits for a frame just as replaceScene does, so before the first step no scene
    // is running.
    EXPECT_EQ(d->getRunningScene(), nullptr);
    step(1);
    EXPECT_EQ(d->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());

    Scene* second = Scene::create();
    d->replaceScene(second);
    EXPECT_EQ(d->getRunningScene(), first);
    step(1);
    EXPECT_EQ(d->getRunningScene(), second);
    EXPECT_TRUE(*firstGone);  // exited, cleaned up and released
}

TEST_F(DirectorTest, SceneReplacedFromInsideItsOwnTouchHandlerAndAction) {
    auto* d = Director::getInstance();
    Scene* first = runScene(Scene::create());
    auto gone = coretest::flag();
    auto* probe = coretest::ProbeNode::create(gone);
    probe->setContentSize(Size(1136, 640));
    first->addChild(probe);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&, probe](Touch*, Event*) {
        d->replaceScene(Scene::create());
        // The zero delay makes the action due at its first update, so it would fire at once if the
        // old scene were still updated after being replaced.
        probe->runAction(Sequence::create(DelayTime::create(0.0f), CallFunc::create([d] { d->replaceScene(Scene::create()); })));
        return true;
    };
    // Began and ended each ask for a new scene with no frame between them; the checks below
    // require only that first is gone, not which request wins.
    l->onTouchEnded = [&](Touch*, Event*) { d->replaceScene(Scene::create()); };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, probe);
    testsupport::tap(100, 100);
    step(1);  // the scene change lands before the action could run
    EXPECT_TRUE(*gone);
    EXPECT_NE(d->getRunningScene(), first);
    step(2);
}

TEST_F(DirectorTest, TimedTransitionsLeaveTheNewSceneRunning) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below must capture nothing and spell out Scene*
        // as their return type; one deduced from create need not match.
        Scene* (*make)(float, Scene*);
    };
    const Case cases[] = {
        {"fade", [](float t, Scene* s) -> Scene* { return TransitionFade::create(t, s); }},
        {"slide from left", [](float t, Scene* s) -> Scene* { return TransitionSlideInL::create(t, s); }},
        {"slide from right", [](float t, Scene* s) -> Scene* { return TransitionSlideInR::create(t, s); }},
    };
    auto* d = Director::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto oldGone = coretest::flag();
        Scene* old = Scene::create();
        old->addChild(coretest::ProbeNode::create(oldGone));
        runScene(old);
        Scene* next = Scene::create();
        std::vector<std::string> log;
        auto* marker = Node::create();
        marker->scheduleUpdate();
        next->addChild(marker);
        d->replaceScene(c.make(0.5f, next));
        step(1);
        EXPECT_TRUE(d->isTransitionRunning());
        EXPECT_TRUE(next->isRunning());
        EXPECT_TRUE(old->isRunning());
        // Touches wait while the effect runs.
        bool touched = false;
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&](Touch*, Event*) { return touched = true; };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, next);
        testsupport::tap(10, 10);
        EXPECT_FALSE(touched);
        // Frames so far are 1 + 28 = 29, about 0.483 s, so the 0.5 s effect must still be on.
        step(28);
        EXPECT_TRUE(d->isTransitionRunning());
        step(1);  // 30 frames = 0.5 s
        EXPECT_EQ(d->getRunningScene(), next);
        EXPECT_FALSE(d->isTransitionRunning());
        EXPECT_EQ(next->getPosition(), Vec2::ZERO);
        EXPECT_TRUE(next->isVisible());
        step(1);
        EXPECT_TRUE(*oldGone);
        testsupport::tap(10, 10);
        EXPECT_TRUE(touched);
    }
}

TEST_F(DirectorTest, PushAndPopKeepTheSceneBelow) {
    auto* d = Director::getInstance();
    Scene* base = runScene(Scene::create());
    int ticks = 0;
    base->schedule([&](float) { ++ticks; }, "t");
    Scene* top = Scene::create();
    d->pushScene(top);
    step(1);
    EXPECT_EQ(d->getRunningScene(), top);
    // Covered by top, base stops running but keeps its place on the stack, so its timer is held
    // rather than lost.
    EXPECT_FALSE(base->isRunning());
    int before = ticks;
    step(5);
    EXPECT_EQ(ticks, before);  // suspended
    EXPECT_EQ(d->getSceneStackSize(), 2u);
    d->popScene();
    step(1);
    EXPECT_EQ(d->getRunningScene(), base);
    // One tick for one frame: the frames spent covered are not made up.
    EXPECT_EQ(ticks, before + 1);
    d->popScene();  // the last scene stays
    step(1);
    EXPECT_EQ(d->getRunningScene(), base);
}

TEST_F(DirectorTest, StoppedAnimationStillDeliversMainThreadWork) {
    auto* d = Director::getInstance();
    Scene* s = runScene(Scene::create());
    int ticks = 0, posted = 0;
    s->schedule([&](float) { ++ticks; }, "t");
    d->stopAnimation();
    MainThread::post([&] { ++posted; });
    step(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(posted, 1);
    d->startAnimation();
    step(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, FrameHooksRunAfterTheQueueAndBeforeUpdates) {
    std::vector<std::string> order;
    Scene* s = runScene(Scene::create());
    // Timer, hook and queue are registered in the reverse of the expected order, so the result
    // cannot come from the order of registration.
    s->schedule([&](float) { order.push_back("scheduler"); }, "t");
    int hook = FrameHooks::add([&](float dt) {
        EXPECT_FLOAT_EQ(dt, testsupport::kFrame);
        order.push_back("hook");
    });
    MainThread::post([&] { order.push_back("queue"); });
    step(1);
    // The closure refers to the local vector, so the hook has to go before the test returns.
    FrameHooks::remove(hook);
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "hook", "scheduler"}));
}

// A node that writes down when it is destroyed and how many children it held then.
struct Deaths {
    std::vector<int> order;           // ids, in order of destruction
    std::vector<ssize_t> heldAtDeath;  // by id
};

// The Deaths record is borrowed: it must outlive every node that points to it, and heldAtDeath
// needs a slot for the id before the node can die, since the destructor indexes it directly.
class CountedNode : public Node {
public:
    static CountedNode* create(Deaths* deaths, int id) {
        auto* n = new CountedNode();
        n->deaths_ = deaths;
        n->id_ = id;
        n->autorelease();
        return n;
    }
    ~CountedNode() override {
        // This body runs before the base class destructor, so the children still attached can be
        // counted here.
        deaths_->heldAtDeath[static_cast<size_t>(id_)] = getChildrenCount();
        deaths_->order.push_back(id_);
    }

private:
    Deaths* deaths_ = nullptr;
    int id_ = 0;
};

// A left scene of 11,110 nodes (10 panels of 100 rows of 10 parts) is freed across the frames at
// the frame's share of nodes, from its root down, each node with its children still in place when
// its own destructor runs; a panel someone still holds stays whole; whatever is left goes at a reset.
TEST_F(DirectorTest, ALeftSceneOfManyNodesIsFreedAPartPerFrame) {
    auto* d = Director::getInstance();
    constexpr size_t kShare = 1000;
    struct Way {
        const char* name;
        std::function<void(Scene* next)> leave;
        int frames;  // until the next scene runs alone
    };
    const Way ways[] = {
        {"replaced", [d](Scene* next) { d->replaceScene(next); }, 1},
        {"popped", [d](Scene*) { d->popScene(); }, 1},
        {"through a transition", [d](Scene* next) { d->replaceScene(TransitionFade::create(0.25f, next)); }, 20},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        d->setLeavingNodesPerFrame(kShare);
        Deaths deaths;
        std::vector<int> parentOf;
        auto node = [&](Node* parent, int parentId) {
            // The id is the index the node is about to take in parentOf and in heldAtDeath, so
            // both must grow together, once for each node.
            const int id = static_cast<int>(parentOf.size());
            parentOf.push_back(parentId);
            deaths.heldAtDeath.push_back(-1);
            CountedNode* n = CountedNode::create(&deaths, id);
            parent->addChild(n);
            return n;
        };
        RefPtr<Scene> next(Scene::create());
        RefPtr<Scene> keepLeft(Scene::create());  // until it runs
        Scene* left = keepLeft.get();
        RefPtr<Node> held;
        for (int p = 0; p < 10; ++p) {
            CountedNode* panel = node(left, -1);
            if (p == 3) held = panel;
            const int panelId = static_cast<int>(parentOf.size()) - 1;
            for (int r = 0; r < 100; ++r) {
                CountedNode* row = node(panel, panelId);
                const int rowId = static_cast<int>(parentOf.size()) - 1;
                for (int part = 0; part < 10; ++part) node(row, rowId);
            }
        }
        // Each panel brings 1 + 100 + 1000 = 1101 nodes, so total is 11,010; the scene itself is
        // not counted.
        const size_t total = parentOf.size();
        // To be popped back to, next has to run first with left pushed on top of it; the other
        // ways bring next in only when leaving.
        if (std::string(way.name) == "popped") {
            runScene(next.get());
            d->pushScene(left);
        } else {
            runScene(left);
        }
        step(1);
        ASSERT_EQ(d->getRunningScene(), left);
        keepLeft = nullptr;
        way.leave(next.get());
        size_t frames = 0;
        size_t freed = 0;
        while (deaths.order.size() + 1101 < total) {  // all but the held panel and its tree
            step(1);
            ++frames;
            EXPECT_LE(deaths.order.size() - freed, 2 * kShare) << "frame " << frames;
            freed = deaths.order.size();
            // Stops a stalled release from looping forever: the limit is 11 + 1 + 2 = 14 frames
            // for a replaced scene and 33 for the transition.
            ASSERT_LE(frames, total / kShare + static_cast<size_t>(way.frames) + 2);
        }
        EXPECT_EQ(d->getRunningScene(), next.get());
        EXPECT_GT(frames, 3u) << "freed at once";
        // From the root down, every node with its children in place.
        std::vector<size_t> diedAt(total, SIZE_MAX);
        // Inverts the log: diedAt[id] becomes the position in the order of deaths, and SIZE_MAX
        // stays for nodes still alive under the held panel.
        for (size_t i = 0; i < deaths.order.size(); ++i) diedAt[static_cast<size_t>(deaths.order[i])] = i;
        for (size_t id = 0; id < total; ++id) {
            if (diedAt[id] == SIZE_MAX) continue;
            const int parent = parentOf[id];
            if (parent >= 0) EXPECT_LT(diedAt[static_cast<size_t>(parent)], diedAt[id]) << "node " << id;
            // The expected count follows from the depth: id 0 is a panel with 100 rows, id 1 its
            // first row with 10 parts, and id 2 a part with none, as its parent's parent is 0
            // rather than -1.
            EXPECT_EQ(deaths.heldAtDeath[id], parent == -1 ? 100 : parentOf[static_cast<size_t>(parent)] == -1 ? 10 : 0)
                << "node " << id;
        }
        // The held panel is whole, off the tree, and goes when it is let go.
        ASSERT_TRUE(held);
        EXPECT_EQ(held->getParent(), nullptr);
        EXPECT_EQ(held->getChildrenCount(), 100);
        EXPECT_EQ(d->leavingNodes(), 0u);
        // No frame is stepped here: dropping the last reference frees all 1101 nodes on the spot,
        // past the share of a frame.
        held = nullptr;
        EXPECT_EQ(deaths.order.size(), total);

        // A reset frees at once what still waits.
        Deaths more;
        parentOf.clear();
        Scene* big = Scene::create();
        // 20 panels of 201 nodes make 4020, well over the share of 1000, so some must still be
        // waiting when the reset comes.
        for (int p = 0; p < 20; ++p) {
            CountedNode* panel = CountedNode::create(&more, 0);
            more.heldAtDeath.push_back(-1);
            big->addChild(panel);
            for (int r = 0; r < 200; ++r) panel->addChild(Node::create());
        }
        d->replaceScene(big);
        step(1);
        d->replaceScene(Scene::create());
        step(1);
        EXPECT_GT(d->leavingNodes(), 0u);
        d->reset();
        EXPECT_EQ(d->leavingNodes(), 0u);
        EXPECT_EQ(more.order.size(), 20u);
    }
}

}  // namespace
