#include <gtest/gtest.h>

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
    EXPECT_EQ(d->convertToGL(Vec2(10, 0)), Vec2(10, 640));
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheNextFrame) {
    auto* d = Director::getInstance();
    auto firstGone = coretest::flag();
    Scene* first = Scene::create();
    first->addChild(coretest::ProbeNode::create(firstGone));
    d->runWithScene(first);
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
        probe->runAction(Sequence::create(DelayTime::create(0.0f), CallFunc::create([d] { d->replaceScene(Scene::create()); })));
        return true;
    };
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
    EXPECT_FALSE(base->isRunning());
    int before = ticks;
    step(5);
    EXPECT_EQ(ticks, before);  // suspended
    EXPECT_EQ(d->getSceneStackSize(), 2u);
    d->popScene();
    step(1);
    EXPECT_EQ(d->getRunningScene(), base);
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
    s->schedule([&](float) { order.push_back("scheduler"); }, "t");
    int hook = FrameHooks::add([&](float dt) {
        EXPECT_FLOAT_EQ(dt, testsupport::kFrame);
        order.push_back("hook");
    });
    MainThread::post([&] { order.push_back("queue"); });
    step(1);
    FrameHooks::remove(hook);
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "hook", "scheduler"}));
}

}  // namespace
