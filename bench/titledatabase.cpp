// The title's player-database run on the real encrypted database in a fresh writable directory:
// the fresh path (file deleted, tokens emptied, every schema step of a new player, the flags) and
// the upgrade pass over a database whose every step flag is set (nothing to run). Each reports its
// time and the number of keyed database opens it made per run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "BenchPlayer.h"
#include "WorkDone.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/FileUtils.h"
#include "scenes/title/PlayerDatabaseRun.h"

namespace {

void useFreshHome() {
    static bool made = false;
    if (made) return;
    engine::FileUtils::getInstance()->setWritablePath(benchplayer::freshFolder("titledb") + "/");
    made = true;
}

void report(benchmark::State& state, long long opens) {
    state.counters["opens_per_run"] =
        benchmark::Counter(static_cast<double>(opens), benchmark::Counter::kAvgIterations);
}

void BM_FreshPath(benchmark::State& state) {
    useFreshHome();
    const int now = static_cast<int>(std::time(nullptr));
    PlayerDatabaseRun run;
    long long opens = 0;
    for (auto _ : state) {
        userdb::UserDb::resetCounters();
        run.buildFresh(now);
        run.upgradePass(now);
        opens += userdb::UserDb::counters().opens;
    }
    workdone::expect(state,
                     userdb::UserDb::readInt("SELECT count(*) FROM sqlite_master WHERE type = ? AND name NOT LIKE ?",
                                             {"table", "sqlite_%"}),
                     "player tables made", double(userdb::UserDb::schemaTables().size()));
    report(state, opens);
}
BENCHMARK(BM_FreshPath)->Unit(benchmark::kMillisecond);

void BM_UpgradePassAllDone(benchmark::State& state) {
    useFreshHome();
    const int now = static_cast<int>(std::time(nullptr));
    PlayerDatabaseRun run;
    run.buildFresh(now);
    long long opens = 0;
    for (auto _ : state) {
        userdb::UserDb::resetCounters();
        run.upgradePass(now);
        opens += userdb::UserDb::counters().opens;
    }
    report(state, opens);
}
BENCHMARK(BM_UpgradePassAllDone)->Unit(benchmark::kMicrosecond);

}  // namespace
