// Touch dispatch (began and ended of one finger) over 1,000 one-by-one listeners on nodes of the
// running scene; the finger hits only the back-most node, so every listener is asked.
#include <benchmark/benchmark.h>

#include "WorkDone.h"
#include "platform/Engine.h"

using namespace engine;

namespace {

void BM_TouchDispatch(benchmark::State& state) {
    auto* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    long began = 0;
    int listeners = 0;
    for (int i = 0; i < 1000; ++i) {
        Node* n = Node::create();
        n->setContentSize(Size(20, 20));
        n->setPosition(Vec2(static_cast<float>(30 + (i % 40) * 25), static_cast<float>(30 + (i / 40) * 22)));
        scene->addChild(n, i % 3);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [n, &began](Touch* t, Event*) {
            ++began;
            Vec2 p = n->convertTouchToNodeSpace(t);
            return Rect(0, 0, 20, 20).containsPoint(p);
        };
        l->onTouchEnded = [](Touch*, Event*) {};
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        ++listeners;
    }
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);
    auto* dispatcher = director->getEventDispatcher();
    for (auto _ : state) {
        dispatcher->injectTouchBegan(0, Vec2(5, 5));  // outside every node: all 1,000 are asked
        dispatcher->injectTouchEnded(0, Vec2(5, 5));
    }
    state.SetLabel(std::to_string(listeners) + " listeners; time per touch (began + ended)");
    state.counters["began_calls_per_touch"] =
        state.iterations() ? static_cast<double>(began) / static_cast<double>(state.iterations()) : 0;
    workdone::expect(state, state.counters["began_calls_per_touch"], "listeners asked per touch", listeners);
    director->reset();
}
BENCHMARK(BM_TouchDispatch)->Unit(benchmark::kMicrosecond);

}  // namespace
