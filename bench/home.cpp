// The home screen's entry on the home of HomeWorld.h (20 idol groups, so 20 group name plates
// besides the default one, 5 teams and 100 presents waiting, a server that answers at once).
//
// BM_HomeEntryToIdle: from Manager::gotoScene(0) to the chain at rest at step 200, the friend
//   summary asked as on the first entry of a run. The time is the main thread's own work (the
//   frames run until the chain rests), without the waits for the server's replies; the counters
//   give the frames run and the keyed database opens per entry.
// BM_SetUpUi: the screen alone (Top::setUpUi on an entered home that ran no chain), with its
//   database opens.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "EntryFloor.h"
#include "HomeWorld.h"
#include "WorkDone.h"
#include "app/SceneRegistry.h"
#include "data/user/UserDb.h"
#include "platform/Director.h"
#include "scenes/top/Top.h"

namespace {

// A home whose entry runs no chain: the screen is built by the benchmark.
class BareTop : public Top {
public:
    static BareTop* create() { return engine::createWithInit<BareTop>(); }
    void onEnter() override { Base::onEnter(); }
};

using homeworld::enter;
using homeworld::kFrame;
using homeworld::world;

void BM_HomeEntryToIdle(benchmark::State& state) {
    world();
    unsigned int frames = 0;
    double busy = 0;
    enter(frames, busy);  // the first visit adds the name plates
    long long opens = 0;
    frames = 0;
    for (auto _ : state) {
        busy = 0;
        userdb::UserDb::resetCounters();
        enter(frames, busy);
        opens += userdb::UserDb::counters().opens;
        state.SetIterationTime(busy);
    }
    workdone::expect(state, frames, "frames run", double(state.iterations()));
    state.counters["db_opens_per_entry"] =
        benchmark::Counter(static_cast<double>(opens), benchmark::Counter::kAvgIterations);
    state.counters["frames_per_entry"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.SetLabel("20 groups, 5 teams, 100 presents; main-thread time to step 200");
}
BENCHMARK(BM_HomeEntryToIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A later visit (entry to the chain at rest) against its floor: the same statements on one
// connection in one transaction. Counts how often the screen was built in one visit.
void BM_HomeEntryOverFloor(benchmark::State& state) {
    world();
    unsigned int frames = 0;
    double busy = 0;
    enter(frames, busy);  // the first visit adds the name plates
    std::vector<entryfloor::Statement> statements;
    {
        entryfloor::StatementRecorder recorder;
        enter(frames, busy);
        statements = recorder.statements;
    }
    ratio::Rounds entry, floor;
    userdb::UserDb::Counters n;
    int backgrounds = 0;
    for (auto _ : state) {
        userdb::UserDb::resetCounters();
        entry.time([&] { enter(frames, busy); });
        n = userdb::UserDb::counters();
        backgrounds = 0;
        if (auto* top = dynamic_cast<Top*>(SceneRegistry::runningMainLayer()))
            for (engine::Node* child : top->getChildren()) backgrounds += child->getTag() == Top::kBackgroundTag;
        floor.time([&] { entryfloor::runStatements(statements); });
    }
    entryfloor::report(state, entry, floor, double(n.opens), double(n.statements));
    workdone::expect(state, backgrounds, "home screens built");
    workdone::expect(state, double(statements.size()), "statements of a visit");
    state.counters["screens_built_per_visit"] = backgrounds;
    state.SetLabel("home, a later visit to the chain at rest, over its " + std::to_string(statements.size()) +
                   " statements in one transaction");
}
BENCHMARK(BM_HomeEntryOverFloor)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_SetUpUi(benchmark::State& state) {
    world();
    long long opens = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* top = BareTop::create();
        engine::Director::getInstance()->replaceScene(SceneRegistry::wrap(top));
        engine::Director::getInstance()->mainLoop(kFrame);
        top->initValues();
        userdb::UserDb::resetCounters();
        state.ResumeTiming();
        top->setUpUi();
        state.PauseTiming();
        opens += userdb::UserDb::counters().opens;
        state.ResumeTiming();
    }
    state.counters["db_opens"] = benchmark::Counter(static_cast<double>(opens), benchmark::Counter::kAvgIterations);
    state.SetLabel("the screen of a player with 5 teams and 100 presents");
}
BENCHMARK(BM_SetUpUi)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
