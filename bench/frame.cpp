// One frame of the engine (main-thread queue, scheduler, actions, pool) over a scene of 10,000
// nodes of which 2,000 run actions and 500 have a per-frame update.
#include <benchmark/benchmark.h>

#include "WorkDone.h"
#include "platform/Engine.h"

using namespace engine;

namespace {

// Builds one fixed tree of nodes, runs it as the scene and times single main loop passes over it.
// A Counter's update only adds up the frame time, so the cost measured is the engine's dispatch,
// not node work.
class Counter : public Node {
public:
    static Counter* create() {
        auto* c = new Counter();
        c->autorelease();
        return c;
    }
    void update(float dt) override { total += dt; }
    float total = 0;
};

void BM_Frame(benchmark::State& state) {
    auto* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    int nodes = 0, actions = 0, updates = 0;
    for (int i = 0; i < 100; ++i) {
        Node* group = Node::create();
        scene->addChild(group, i % 7);
        ++nodes;
        // A full group adds 101 nodes, so 99 groups make 9,999; the hundredth group node is number
        // 10,000 and stays empty, leaving 99 * 5 = 495 updates.
        for (int j = 0; j < 100 && nodes < 10000; ++j) {
            Node* n = (j % 20 == 0) ? Counter::create() : Node::create();
            group->addChild(n, j % 5);
            ++nodes;
            if (j % 20 == 0) {
                n->scheduleUpdate();
                ++updates;
            }
            if (actions < 2000 && nodes % 4 == 0) {
                // Opposite moves bring the node back each second, and the endless repeat keeps the
                // action count constant.
                n->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)))));
                ++actions;
            }
        }
    }
    director->runWithScene(scene);
    // One untimed frame keeps first-frame work out of the figure.
    director->mainLoop(1.0f / 60.0f);
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    state.SetLabel(std::to_string(nodes) + " nodes, " + std::to_string(actions) + " actions, " +
                   std::to_string(updates) + " updates; time per frame");
    state.counters["nodes"] = nodes;
    // Read before the reset, while the scene's actions still run.
    state.counters["actions"] = static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    workdone::expect(state, state.counters["actions"], "actions running", actions);
    director->reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
