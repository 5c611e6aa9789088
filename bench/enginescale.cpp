// How the engine's bookkeeping scales with the number of things it keeps: each figure is the cost
// per item with 10,000 items over the cost per item with 1,000, both timed in the same run (1 when
// the cost per item does not grow with the count, 10 when it grows with it).
//   - scheduled targets: 1,000 or 10,000 targets each given a per-frame update and a timed
//     callback (as a button schedules itself), one frame, then each target unscheduled one by one:
//     "schedule_10k_over_1k";
//   - nodes with actions: as many nodes built into one holder, each running an action, then the
//     holder removed and the nodes destroyed with their actions: "actions_10k_over_1k"; the same
//     with a touch listener each (as a button has): "listeners_10k_over_1k";
//   - children under a listener: 200 pushes into a database node that holds 1,000 or 10,000
//     children and has a child listener: "push_10k_over_1k".
// Times per item are printed beside each ratio (see Ratio.h for the rounds).
#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "Ratio.h"
#include "platform/Engine.h"
#include "platform/rtdb/RealtimeDatabase.h"

using namespace engine;

namespace {

constexpr int kFew = 1000;
constexpr int kMany = 10000;
constexpr int kPushes = 200;
constexpr float kFrame = 1.0f / 60.0f;

void reportScaling(benchmark::State& state, const char* name, const ratio::Rounds& few, const ratio::Rounds& many,
                   int fewItems, int manyItems) {
    const double perFew = few.medianUs() / fewItems;
    const double perMany = many.medianUs() / manyItems;
    state.counters[name] = perFew > 0.0 ? perMany / perFew : 0.0;
    state.counters["per_item_1k_us"] = perFew;
    state.counters["per_item_10k_us"] = perMany;
    state.counters["total_10k_ms"] = many.medianMs();
}

// ------------------------------------------------------------------------- scheduled targets

void scheduleAndUnschedule(Scheduler* scheduler, std::vector<char>& targets) {
    for (char& t : targets) {
        scheduler->scheduleUpdate(&t, 0, false, [](float) {});
        scheduler->schedule([](float) {}, &t, 1.0f, false, "refresh");
    }
    scheduler->update(kFrame);
    for (char& t : targets) scheduler->unscheduleAllForTarget(&t);
}

void BM_ScheduledTargets(benchmark::State& state) {
    Director::getInstance()->reset();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::vector<char> few(kFew), many(kMany);
    ratio::Rounds fewRounds, manyRounds;
    for (auto _ : state) {
        fewRounds.time([&] { scheduleAndUnschedule(scheduler, few); });
        manyRounds.time([&] { scheduleAndUnschedule(scheduler, many); });
    }
    reportScaling(state, "schedule_10k_over_1k", fewRounds, manyRounds, kFew, kMany);
    state.SetLabel("schedule, one frame, unschedule one by one");
}

// ------------------------------------------------------------------------- nodes removed with what they hold

// Builds `count` nodes into one holder in the running scene, each given `equip`, then removes the
// holder and drains the pool, so that the nodes are destroyed with what they hold.
void buildAndRemove(Scene* scene, int count, const std::function<void(Node*)>& equip) {
    Node* holder = Node::create();
    scene->addChild(holder);
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        holder->addChild(n);
        equip(n);
    }
    holder->removeFromParent();
    AutoreleasePool::getInstance()->clear();
}

void scalingOfRemovedNodes(benchmark::State& state, const char* name, const std::function<void(Node*)>& equip) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(kFrame);
    ratio::Rounds fewRounds, manyRounds;
    for (auto _ : state) {
        fewRounds.time([&] { buildAndRemove(scene, kFew, equip); });
        manyRounds.time([&] { buildAndRemove(scene, kMany, equip); });
    }
    reportScaling(state, name, fewRounds, manyRounds, kFew, kMany);
    state.counters["actions_left"] = static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    if (state.counters["actions_left"] != 0) state.SkipWithError("removed nodes left running actions");
    director->reset();
}

void BM_NodesWithActions(benchmark::State& state) {
    scalingOfRemovedNodes(state, "actions_10k_over_1k",
                          [](Node* n) { n->runAction(RepeatForever::create(DelayTime::create(1.0f))); });
    state.SetLabel("nodes built with an action each, then removed");
}

void BM_NodesWithTouchListeners(benchmark::State& state) {
    scalingOfRemovedNodes(state, "listeners_10k_over_1k", [](Node* n) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](Touch*, Event*) { return false; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, n);
    });
    state.SetLabel("nodes built with a touch listener each, then removed");
}

// ------------------------------------------------------------------------- children under a listener

class CountingListener : public DbChildListener {
public:
    void onChildAdded(const DbSnapshot&, const std::string&) override { ++added; }
    std::atomic<int> added{0};
};

// Times 200 pushes into a node of `children` children under a child listener; answers whether the
// listener heard every child (the existing ones when it was added, then each push).
bool pushesInto(RealtimeDatabase* db, const std::string& path, int children, ratio::Rounds& rounds) {
    const DbValue message = {{"h", "name u1"}, {"m", "a message of the board"}, {"s", 1711940400}, {"t", 999}};
    for (int i = 0; i < children; ++i) db->remotePush(path, message);
    db->waitIdle();
    CountingListener listener;
    DbReference node = db->getReference(path);
    node.addChildListener(&listener);
    db->waitIdle();
    rounds.time([&] {
        for (int i = 0; i < kPushes; ++i) node.pushChild().setValue(message);
        db->waitIdle();
    });
    node.removeChildListener(&listener);
    node.removeValue();
    db->waitIdle();
    return listener.added == children + kPushes;
}

void BM_PushesUnderAChildListener(benchmark::State& state) {
    RealtimeDatabase* db = RealtimeDatabase::getInstance(DbApp::create("enginescale"));
    // The database thread does the work: wall time.
    ratio::Rounds fewRounds(CLOCK_MONOTONIC), manyRounds(CLOCK_MONOTONIC);
    for (auto _ : state) {
        if (!pushesInto(db, "board/few", kFew, fewRounds) || !pushesInto(db, "board/many", kMany, manyRounds)) {
            state.SkipWithError("the child listener missed pushes");
            break;
        }
    }
    // Both rounds make the same number of pushes: the items are the pushes.
    reportScaling(state, "push_10k_over_1k", fewRounds, manyRounds, kPushes, kPushes);
    state.SetLabel("200 pushes into a node of 1,000 / 10,000 children under a child listener");
    DbApp::destroyAll();
}

}  // namespace

BENCHMARK(BM_ScheduledTargets)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NodesWithActions)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NodesWithTouchListeners)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PushesUnderAChildListener)->Unit(benchmark::kMillisecond)->Iterations(3);
