// Settings store: 1,000 sets of changed values, 1,000 sets of the values already stored, and
// 10,000 gets against the SQLite file. The sets print what they handed to the disk: the bytes and
// the write calls of the process per set (/proc/self/io "wchar" and "syscw" over the timed loop).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

// What this process has handed to write calls so far; both -1 where /proc/self/io cannot be read.
struct Written {
    long long bytes = -1;
    long long calls = -1;
};

Written writtenSoFar() {
    Written w;
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value) {
        if (name == "wchar:") w.bytes = value;
        if (name == "syscw:") w.calls = value;
    }
    return w;
}

// The text set at string key i in a round.
std::string textOf(int i, int round) { return "value " + std::to_string(i + round); }

// The 1,000 sets of one round: int, float, bool and string over 1,000 keys, the values made from
// `round` (the same round sets the same values again).
void setRound(engine::UserDefault* ud, int round) {
    for (int i = 0; i < 1000; ++i) {
        const std::string key = "key_" + std::to_string(i);
        switch (i % 4) {
            case 0: ud->setIntegerForKey(key, i + round); break;
            case 1: ud->setFloatForKey(key, i * 0.5f + round); break;
            case 2: ud->setBoolForKey(key, round % 2 == 0); break;
            default: ud->setStringForKey(key, textOf(i, round));
        }
    }
}

// Runs the rounds (each with other values when changed), checks that the last round's strings
// read back and prints the bytes and write calls per set. Answers the bytes written in all, or -1
// when the run failed.
long long timeSets(benchmark::State& state, engine::UserDefault* ud, bool changed) {
    const Written before = writtenSoFar();
    int round = 0;
    for (auto _ : state) setRound(ud, changed ? ++round : 0);
    const Written after = writtenSoFar();
    int kept = 0;
    for (int i = 3; i < 1000; i += 4) kept += ud->getStringForKey("key_" + std::to_string(i)) == textOf(i, round);
    if (!workdone::expect(state, kept, "string sets read back", 250)) return -1;
    if (before.bytes < 0 || after.bytes < 0) {
        workdone::fail(state, "/proc/self/io cannot be read: the disk writes cannot be counted");
        return -1;
    }
    const double sets = static_cast<double>(state.iterations()) * 1000.0;
    state.counters["bytes_written_per_set"] = static_cast<double>(after.bytes - before.bytes) / sets;
    state.counters["write_calls_per_set"] = static_cast<double>(after.calls - before.calls) / sets;
    state.SetItemsProcessed(state.iterations() * 1000);
    return after.bytes - before.bytes;
}

void BM_Settings1000Sets(benchmark::State& state) {
    std::string home = makeHome();
    auto* ud = engine::UserDefault::getInstance();
    setRound(ud, 0);  // every key present: each set below replaces a stored value with another
    if (timeSets(state, ud, true) >= 0)
        state.SetLabel("1,000 sets of changed int/float/bool/string values over 1,000 stored keys");
    engine::UserDefault::closeForRestart();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_Settings1000Sets)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Settings1000UnchangedSets(benchmark::State& state) {
    std::string home = makeHome();
    auto* ud = engine::UserDefault::getInstance();
    setRound(ud, 0);
    const long long written = timeSets(state, ud, false);
    // A set of the value already stored hands nothing to the disk.
    if (written >= 0 && workdone::expectNone(state, double(written), "bytes written by sets of the values stored"))
        state.SetLabel("1,000 sets of the values already stored over 1,000 keys");
    engine::UserDefault::closeForRestart();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_Settings1000UnchangedSets)->Unit(benchmark::kMillisecond)->Iterations(5);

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
