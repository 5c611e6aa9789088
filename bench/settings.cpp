// Settings store: 1,000 sets and 10,000 gets against the SQLite file (every set durable on disk).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchPlayer.h"
#include "WorkDone.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

namespace {

std::string makeHome() {
    std::string home = benchplayer::freshFolder("settings") + "/";
    engine::UserDefault::closeForRestart();
    engine::FileUtils::getInstance()->setWritablePath(home);
    return home;
}

void BM_Settings1000Sets(benchmark::State& state) {
    std::string home = makeHome();
    auto* ud = engine::UserDefault::getInstance();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            switch (i % 4) {
                case 0: ud->setIntegerForKey("key_" + std::to_string(i), i); break;
                case 1: ud->setFloatForKey("key_" + std::to_string(i), i * 0.5f); break;
                case 2: ud->setBoolForKey("key_" + std::to_string(i), true); break;
                default: ud->setStringForKey("key_" + std::to_string(i), "value " + std::to_string(i));
            }
        }
    }
    int kept = 0;
    for (int i = 3; i < 1000; i += 4) kept += ud->getStringForKey("key_" + std::to_string(i)) == "value " + std::to_string(i);
    workdone::expect(state, kept, "string sets read back", 250);
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetLabel("1,000 durable sets of int/float/bool/string over 1,000 keys");
    engine::UserDefault::closeForRestart();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_Settings1000Sets)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Settings10000Gets(benchmark::State& state) {
    std::string home = makeHome();
    auto* ud = engine::UserDefault::getInstance();
    for (int i = 0; i < 200; ++i) ud->setIntegerForKey("key_" + std::to_string(i), i);
    long long sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) sum += ud->getIntegerForKey("key_" + std::to_string(i % 250));
    }
    benchmark::DoNotOptimize(sum);
    workdone::expect(state, double(sum), "values got");
    state.SetItemsProcessed(state.iterations() * 10000);
    state.SetLabel("10,000 gets over 250 keys (200 present) in a 200-row store");
    engine::UserDefault::closeForRestart();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_Settings10000Gets)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
