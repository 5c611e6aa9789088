#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "support/Harness.h"
#include "core_helpers.h"

using namespace engine;
using testsupport::step;

namespace {

class SchedulerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene(Scene::create());
    }
    Scene* scene = nullptr;
};

TEST_F(SchedulerTest, IntervalRepeatAndDelayTable) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;  // frames (1-based) with a call, within 40 frames
    };
    const Case cases[] = {
        {"every frame", 0.0f, Node::REPEAT_FOREVER, 0.0f, {1, 2, 3, 4, 5}},  // first five checked
        {"0.1 s forever", 0.1f, Node::REPEAT_FOREVER, 0.0f, {6, 12, 18, 24, 30, 36}},
        {"once after 0.2 s", 0.0f, 0, 0.2f, {12}},
        {"0.1 s, 2 repeats, 0.05 s delay", 0.1f, 2, 0.05f, {3, 9, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene->addChild(n);
        std::vector<int> seen;
        int frame = 0;
        n->schedule([&](float) { seen.push_back(frame); }, c.interval, c.repeat, c.delay, "k");
        for (frame = 1; frame <= 40; ++frame) step(1);
        if (c.interval == 0.0f && c.repeat == Node::REPEAT_FOREVER) seen.resize(5);
        EXPECT_EQ(seen, c.frames);
        n->removeFromParent();
    }
}

class Ticker : public Node {
public:
    static Ticker* create() {
        auto* t = new Ticker();
        t->autorelease();
        return t;
    }
    void tick(float dt) { ticks.push_back(dt); }
    void update(float dt) override { updates += dt > 0 ? 1 : 0; }
    std::vector<float> ticks;
    int updates = 0;
};

TEST_F(SchedulerTest, MemberFormUpdateAndPause) {
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->schedule(&Ticker::tick, 0.5f);
    t->scheduleUpdate();
    EXPECT_TRUE(t->isScheduled(&Ticker::tick));
    step(60);
    EXPECT_EQ(t->ticks.size(), 2u);
    EXPECT_FLOAT_EQ(t->ticks[0], 0.5f);
    EXPECT_EQ(t->updates, 60);

    t->pause();
    step(60);
    EXPECT_EQ(t->ticks.size(), 2u);
    EXPECT_EQ(t->updates, 60);
    t->resume();
    t->unschedule(&Ticker::tick);
    step(60);
    EXPECT_EQ(t->ticks.size(), 2u);
    EXPECT_EQ(t->updates, 120);
    t->unscheduleUpdate();
    step(1);
    EXPECT_EQ(t->updates, 120);
}

TEST_F(SchedulerTest, NodeRemovedInsideItsOwnScheduledCallbackLivesUntilItReturns) {
    auto destroyed = coretest::flag();
    auto* probe = coretest::ProbeNode::create(destroyed);
    scene->addChild(probe);
    int calls = 0;
    probe->schedule(
        [&, probe](float) {
            ++calls;
            probe->removeFromParent();
            EXPECT_FALSE(*destroyed);
            probe->setTag(3);  // still a live object here
        },
        "bye");
    step(3);
    EXPECT_TRUE(*destroyed);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ScheduledDuringATickStartsNextFrame) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<int> log;
    int frame = 0;
    n->scheduleOnce([&](float) {
        log.push_back(frame * 10 + 1);
        n->schedule([&](float) { log.push_back(frame * 10 + 2); }, 0.0f, 0, 0.0f, "inner");
    }, 0.0f, "outer");
    for (frame = 1; frame <= 3; ++frame) step(1);
    EXPECT_EQ(log, (std::vector<int>{11, 22}));
}

// Entries removed and made again between frames: updates keep (priority, scheduling) order, and
// timed targets keep the order they were first scheduled in while any of their timers is left.
TEST_F(SchedulerTest, CallOrderHoldsAcrossRemovalsAndReschedulingBetweenFrames) {
    Scheduler* s = Director::getInstance()->getScheduler();
    char t[8];
    std::string log;
    auto update = [&](int i, int priority) {
        s->scheduleUpdate(&t[i], priority, false, [&log, i](float) { log += char('a' + i); });
    };
    auto timer = [&](int i, const char* key) {
        s->schedule([&log, i](float) { log += char('A' + i); }, &t[i], 0.0f, false, key);
    };
    update(0, 0), update(1, -1), update(2, 0), update(3, 2), update(4, -1), update(5, 0);
    for (int i = 0; i < 4; ++i) timer(i, "k");
    timer(1, "k2");
    step(1);
    EXPECT_EQ(log, "beacfd" "ABBCD");

    s->unscheduleUpdate(&t[2]);
    update(6, 0);
    update(2, 0);   // a new entry: after the others of its priority
    update(6, -5);  // already scheduled: nothing changes
    s->unschedule("k", &t[0]);
    timer(0, "k");  // its target had nothing left: it comes last now
    s->unschedule("k", &t[1]);  // "k2" is left: the target keeps its place
    log.clear();
    step(1);
    EXPECT_EQ(log, "beafgcd" "BCDA");
    EXPECT_EQ(s->getUpdateCount(), 7u);
    EXPECT_EQ(s->getTimerCount(), 4u);

    s->unscheduleAll();
    log.clear();
    step(1);
    EXPECT_EQ(log, "");
    EXPECT_EQ(s->getUpdateCount(), 0u);
    EXPECT_EQ(s->getTimerCount(), 0u);
}

// Changes made by a callback: a removed entry is not called again, even later in the same frame;
// a new one first runs in the next frame; a timer unscheduled and scheduled again inside a tick
// keeps its target's place.
TEST_F(SchedulerTest, EntriesChangedInsideACallbackTakeEffectInOrder) {
    Scheduler* s = Director::getInstance()->getScheduler();
    char a, b, c, d, x, y, z;
    std::string log;
    int frame = 0;
    auto logs = [&log](char letter) { return [&log, letter](float) { log += letter; }; };
    s->scheduleUpdate(&a, 0, false, [&](float) {
        log += 'a';
        if (frame != 1) return;
        s->unscheduleUpdate(&b);
        s->scheduleUpdate(&d, 0, false, logs('d'));
        s->unscheduleAllForTarget(&a);
        s->scheduleUpdate(&b, 0, false, logs('b'));
    });
    s->scheduleUpdate(&b, 0, false, logs('b'));
    s->scheduleUpdate(&c, 0, false, logs('c'));
    s->schedule(
        [&](float) {
            log += 'X';
            if (frame != 1) return;
            s->unschedule("k", &x);
            s->schedule(logs('X'), &x, 0.0f, false, "k");
        },
        &x, 0.0f, false, "k");
    s->schedule(
        [&](float) {
            log += 'Y';
            s->unscheduleAllForTarget(&z);
        },
        &y, 0.0f, false, "k");
    s->schedule(logs('Z'), &z, 0.0f, false, "k");
    frame = 1;
    step(1);
    EXPECT_EQ(log, "ac" "XY");
    log.clear();
    frame = 2;
    step(1);
    EXPECT_EQ(log, "cdb" "XY");
    EXPECT_EQ(s->getUpdateCount(), 3u);
    EXPECT_EQ(s->getTimerCount(), 2u);
    s->unscheduleAll();
}

// Dropping a removed callback may destroy what it held, and that may unschedule other entries:
// those go too, between frames and inside one.
TEST_F(SchedulerTest, ACallbackWhoseCaptureUnschedulesOthersWhenDropped) {
    Scheduler* s = Director::getInstance()->getScheduler();
    struct UnscheduleOnDrop {
        Scheduler* s;
        void* other;
        ~UnscheduleOnDrop() { s->unscheduleAllForTarget(other); }
    };
    for (bool insideATick : {false, true}) {
        SCOPED_TRACE(insideATick ? "inside a tick" : "between frames");
        char p, q, r;
        std::string log;
        auto held = std::make_shared<UnscheduleOnDrop>(UnscheduleOnDrop{s, &q});
        s->scheduleUpdate(&p, 0, false, [held, &log](float) { log += 'p'; });
        held.reset();
        s->scheduleUpdate(&q, 0, false, [&log](float) { log += 'q'; });
        s->schedule([&log](float) { log += 'Q'; }, &q, 0.0f, false, "k");
        s->scheduleUpdate(&r, 0, false, [&](float) {
            log += 'r';
            if (insideATick) s->unscheduleUpdate(&p);
        });
        step(1);
        EXPECT_EQ(log, "pqrQ");
        if (!insideATick) s->unscheduleUpdate(&p);
        log.clear();
        step(1);
        EXPECT_EQ(log, "r");
        EXPECT_EQ(s->getUpdateCount(), 1u);
        EXPECT_EQ(s->getTimerCount(), 0u);
        s->unscheduleAll();
    }
}

TEST_F(SchedulerTest, ThousandClosuresFromAWorkerRunInOrderAtTheNextFrame) {
    std::vector<int> ran;
    std::atomic<bool> insidePost{false};
    std::atomic<int> ranDuringPost{0};
    std::thread worker([&] {
        WorkGuard guard;
        for (int i = 0; i < 1000; ++i) {
            insidePost = true;
            Scheduler::performInMainThread([&, i] {
                if (insidePost) ++ranDuringPost;
                ran.push_back(i);
            });
            insidePost = false;
        }
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    step(1);
    ASSERT_EQ(ran.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ran[i], i);
    EXPECT_EQ(ranDuringPost, 0);

    // Posted from the main thread during a frame: the next frame, not this one.
    int later = 0;
    scene->scheduleOnce([&](float) { Director::getInstance()->getScheduler()->performFunctionInMainThread([&] { ++later; }); },
                        0.0f, "post");
    step(1);
    EXPECT_EQ(later, 0);
    step(1);
    EXPECT_EQ(later, 1);
}

TEST_F(SchedulerTest, RunUntilWaitsForWorkInFlight) {
    bool delivered = false;
    MainThread::beginWork();  // counted before the thread starts, as a request would be
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        MainThread::post([&] { delivered = true; });
        MainThread::endWork();
    });
    // A frame-time budget of 0 s: only the work in flight keeps the harness stepping.
    EXPECT_TRUE(testsupport::runUntil([&] { return delivered; }, 0.0));
    worker.join();
    EXPECT_FALSE(testsupport::runUntil([] { return false; }, 0.1));
}

// A worker that outlives main (the HTTP client's lives until the process ends) may still post
// while the process exits: the queue outlives every static destructor.
TEST(MainThreadTest, PostWhileTheProcessExits) {
    fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::thread([] {
            for (;;) MainThread::post([] {});
        }).detach();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::exit(0);  // runs the static destructors while the worker posts
    }
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 600 && done == 0; ++i) {  // at most a minute; a hang is a failure too
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the exiting process hung";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
