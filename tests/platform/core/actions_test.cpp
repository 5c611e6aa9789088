/*
 * Runs the engine's actions on nodes in a live scene and checks on which frame they end, what
 * values they pass through and in which order they run. The fixture gives each test a running
 * scene with one node; a test starts actions on it, moves time on with step(), one frame of 1/60 s
 * at a time, and reads the node's state. The last tests watch lifetimes, with nodes that raise a
 * flag when destroyed and an action that logs each of its steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/Harness.h"
#include "core_helpers.h"

using namespace engine;
using testsupport::step;

namespace {

class ActionTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene(Scene::create());
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// The frame on which each action first reports its end state, at 1/60 s frames.
TEST_F(ActionTest, TimingTableAtSixtyFramesASecond) {
    // The end frame is the duration times 60, rounded up: 0.2 s gives 12, and two scalings of 0.08
    // s take 9.6 frames and end on the 10th. Durations of zero or nearly zero still need one
    // frame. Scale 1 is also the starting value, so that case waits for the action to be gone as
    // well.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<bool(Node*)> atEnd;
        int endFrame;
    };
    std::vector<Case> cases = {
        {"MoveBy 0.2", [] { return MoveBy::create(0.2f, Vec2(100, 0)); },
         [](Node* n) { return n->getPositionX() == 100.0f; }, 12},
        {"ScaleTo 0.08 then 0.08", [] {
             return Sequence::create(EaseIn::create(ScaleTo::create(0.08f, 1.2f), 2.0f),
                                     EaseOut::create(ScaleTo::create(0.08f, 1.0f), 2.0f));
         },
         [](Node* n) { return n->getScale() == 1.0f && n->getNumberOfRunningActions() == 0; }, 10},
        {"1e-7 s MoveTo", [] { return MoveTo::create(1e-7f, Vec2(5, 5)); },
         [](Node* n) { return n->getPosition() == Vec2(5, 5); }, 1},
        {"zero FadeOut", [] { return FadeOut::create(0.0f); }, [](Node* n) { return n->getOpacity() == 0; }, 1},
        {"RotateBy 0.5", [] { return RotateBy::create(0.5f, 90.0f); },
         [](Node* n) { return n->getRotation() == 90.0f; }, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The node is shared by all cases, so what the last one left behind is reset first.
        node->stopAllActions();
        node->setPosition(Vec2::ZERO);
        node->setScale(1.0f);
        node->setRotation(0.0f);
        node->setOpacity(255);
        node->runAction(c.make());
        // 0 stands for not reached. An action that does not end within 60 frames leaves it at 0,
        // which matches no expected frame.
        int reached = 0;
        for (int frame = 1; frame <= 60 && !reached; ++frame) {
            step(1);
            if (c.atEnd(node)) reached = frame;
        }
        EXPECT_EQ(reached, c.endFrame);
    }
}

TEST_F(ActionTest, SequenceCallFuncFiresOnceOnItsFrame) {
    std::vector<unsigned> firedAt;
    auto* director = Director::getInstance();
    unsigned start = director->getTotalFrames();
    // The total has not yet counted the current frame while actions run, hence the + 1: a call in
    // the first frame records 1. The delay of 0.2 s ends on frame 12, and the 18 frames after it
    // would reveal a second call.
    node->runAction(Sequence::create(DelayTime::create(0.2f),
                                     CallFunc::create([&] { firedAt.push_back(director->getTotalFrames() - start + 1); })));
    step(30);
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_EQ(firedAt[0], 12u);
}

TEST_F(ActionTest, EaseCurvesAtHalfTime) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas name their return type; otherwise each would
        // return its own ease class and not convert.
        ActionInterval* (*wrap)(ActionInterval*);
        float expected;
    };
    // The values are the curve at 0.5 times the 100 units: 0.5 squared gives 25, its square root
    // 70.7107, and so does the sine of 45 degrees. The back curve overshoots its target here, at
    // 108.77.
    Case cases[] = {
        {"EaseIn 2", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2.0f); }, 25.0f},
        {"EaseOut 2", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2.0f); }, 70.7107f},
        {"EaseInOut 2", [](ActionInterval* a) -> ActionInterval* { return EaseInOut::create(a, 2.0f); }, 50.0f},
        {"EaseSineOut", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); }, 70.7107f},
        {"EaseBackOut", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }, 108.7698f},
        {"EaseBounceOut", [](ActionInterval* a) -> ActionInterval* { return EaseBounceOut::create(a); }, 76.5625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->stopAllActions();
        node->setPosition(Vec2::ZERO);
        node->runAction(c.wrap(MoveBy::create(0.5f, Vec2(100, 0))));
        step(15);  // 0.25 s of 0.5 s
        EXPECT_NEAR(node->getPositionX(), c.expected, 0.01f);
        // Whatever the curve did on the way, overshoot included, the full time must land on the
        // target.
        step(15);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    }
}

TEST_F(ActionTest, RepeatAndRepeatForeverCarryTimeAcrossRounds) {
    int calls = 0;
    // A round lasts 0.1 s, or 6 frames, so nothing is called after 5 frames and the first call
    // comes on the 6th. The 60 frames that follow have room for ten rounds, but the action stops
    // at 3 and is removed.
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    step(5);
    EXPECT_EQ(calls, 0);
    step(1);
    EXPECT_EQ(calls, 1);
    step(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    int ticks = 0;
    // Each round takes 3 frames. Losing a little time at each restart would push calls back and
    // leave fewer than 20 after 60 frames.
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++ticks; }))));
    step(60);  // 1 s: 20 rounds of 0.05 s
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsForTheLongest) {
    // The move is over after 6 frames and the fade after 12, so the spawn must stay alive for the
    // second half with one part already finished.
    node->runAction(Spawn::create(MoveTo::create(0.1f, Vec2(10, 0)), FadeTo::create(0.2f, 0)));
    step(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_GT(node->getOpacity(), 0);
    step(6);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, InstantActionsAndTint) {
    // Hiding and placing take no time, so both are done within the first frame.
    node->runAction(Sequence::create(Hide::create(), Place::create(Vec2(7, 8)), TintTo::create(0.1f, 0, 128, 255)));
    step(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    step(6);
    EXPECT_EQ(node->getColor(), Color3B(0, 128, 255));
    node->runAction(Show::create());
    step(1);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Action* a = MoveBy::create(1.0f, Vec2(10, 0));
    a->setTag(7);
    node->runAction(a);
    node->runAction(FadeOut::create(1.0f));
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2);
    // The fade has no tag 7 and has to survive this call.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, ActionsWaitUntilTheNodeRuns) {
    Node* loose = Node::create();
    loose->retain();  // held by the test while it is not in the scene
    loose->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    step(10);
    EXPECT_EQ(loose->getPositionX(), 0.0f);  // not in a running scene yet
    scene->addChild(loose);
    // Released only after addChild(), when the scene holds the node; the other way round it would
    // be destroyed first.
    loose->release();
    // Exactly the 6 frames of the action's 0.1 s: the 10 frames spent waiting must not have used
    // up any of it.
    step(6);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 10.0f);
}

TEST_F(ActionTest, RemoveSelfInsideItsOwnSequenceKeepsTheNodeUntilTheStepEnds) {
    auto destroyed = coretest::flag();
    auto* probe = coretest::ProbeNode::create(destroyed);
    scene->addChild(probe);
    Node* seenByCall = nullptr;
    probe->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(),
                                      CallFuncN::create([&](Node* n) { seenByCall = n; })));
    // The delay of 0.05 s ends on frame 3, so the node must still exist after 2.
    step(2);
    EXPECT_FALSE(*destroyed);
    step(1);
    // Removed and released inside its own action; the rest of that step still saw a live node.
    EXPECT_TRUE(*destroyed);
    // Only the address is compared, since the node is already gone.
    EXPECT_EQ(seenByCall, probe);
    EXPECT_EQ(scene->getChildrenCount(), 1);  // only `node` is left
    // Further frames show that the manager no longer touches the destroyed target.
    step(5);
}

// An action that runs a function on every step and never ends.
class StepProbe : public Action {
public:
    // The action is autoreleased, so the caller need not free it; it lives on through the node it
    // is run on.
    static StepProbe* create(std::function<void()> onStep) {
        auto* a = new StepProbe();
        a->onStep_ = std::move(onStep);
        a->autorelease();
        return a;
    }
    Action* clone() const override { return create(onStep_); }
    // Never done, so it leaves only when it is stopped or its node goes.
    bool isDone() const override { return false; }
    void step(float) override { onStep_(); }

private:
    std::function<void()> onStep_;
};

// Targets removed while the manager steps: a node removed by an earlier node's action is not
// stepped again; a node removing itself finishes that step alive and its later actions do not
// run; actions added meanwhile first run in the next frame, the new targets after the others.
TEST_F(ActionTest, TargetsRemovedAndAddedWhileActionsRunKeepTheOrder) {
    std::string log;
    int frame = 1;
    auto cDestroyed = coretest::flag(), dDestroyed = coretest::flag();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = coretest::ProbeNode::create(cDestroyed);
    Node* d = coretest::ProbeNode::create(dDestroyed);
    for (Node* n : {a, b, c, d}) scene->addChild(n);
    Node* e = nullptr;
    // In frame 1 this action removes c before c's turn, gives b a second action and starts one on
    // the new node e. Frame 1 logs "abdD": c is skipped, B and e have to wait, and d's second
    // action x does not run after d removed itself. Frame 2 logs "abBe".
    a->runAction(StepProbe::create([&] {
        log += 'a';
        if (frame != 1) return;
        c->removeFromParent();
        b->runAction(StepProbe::create([&] { log += 'B'; }));
        e = Node::create();
        scene->addChild(e);
        e->runAction(StepProbe::create([&] { log += 'e'; }));
    }));
    b->runAction(StepProbe::create([&] { log += 'b'; }));
    c->runAction(StepProbe::create([&] { log += 'c'; }));
    d->runAction(StepProbe::create([&] {
        log += 'd';
        if (frame != 1) return;
        d->removeFromParent();
        // The parent has let go of d, but the manager must keep it alive until this function
        // returns.
        EXPECT_FALSE(*dDestroyed);
        log += d->getParent() == nullptr ? "D" : "?";
    }));
    d->runAction(StepProbe::create([&] { log += 'x'; }));
    step(1);
    EXPECT_EQ(log, "abdD");
    EXPECT_TRUE(*cDestroyed);
    EXPECT_TRUE(*dDestroyed);
    log.clear();
    frame = 2;
    step(1);
    EXPECT_EQ(log, "abBe");
    // The four are a's action, the two on b and the one on e; those of c and d went with their
    // nodes.
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 4);
    EXPECT_EQ(b->getNumberOfRunningActions(), 2);
}

}  // namespace
