// The home's later visit (entry to the chain at rest, the support-present report among its
// requests, which reads the currency log's five oldest rows) on the home of HomeWorld.h with a
// currency log of 5,000 and of 20,000 rows, the two timed in alternation: each round puts the
// player database of that length in place (the connection closed first, so each visit opens it
// as a start after the other's does) and runs one visit, in the main thread's CPU time.
//
// Printed: ratio_20000_over_5000 (the median visit at 20,000 rows over the one at 5,000; a read
// whose cost follows the log's length shows here), each median in ms, and the reports the
// server answered (one a visit, or the run fails).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchPlayer.h"
#include "HomeWorld.h"
#include "Ratio.h"
#include "WorkDone.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/FileUtils.h"

namespace {

constexpr int kShortLog = 5000;
constexpr int kLongLog = 20000;

// Adds rows to the currency log up to `rows`, one second apart going back from the pinned now, as
// the spends and grants of a long-played profile write them.
void growLog(int rows) {
    DataUser* user = DataUser::getInstance();
    userdb::Batch batch;
    const int had = int(user->userCandyLog_getRange(0, kLongLog + 1).size());
    for (int i = had; i < rows; ++i) {
        const std::string time = std::to_string(static_cast<long long>(homeworld::kNow) - i);
        user->userCandyLog_insert({{"EVENT", i % 3 == 0 ? "gacha" : "LIVE_REWARD"}, {"EVENT_ID", std::to_string(i)},
                                   {"CANDY", 100}, {"CHANGE_CANDY", -5}, {"TOTAL_CANDY", 1000}, {"USED_CANDY", 900},
                                   {"CANDY_F", 50}, {"CHANGE_CANDY_F", 5}, {"TOTAL_CANDY_F", 500},
                                   {"USED_CANDY_F", 450}, {"SYSTEM_FIRST_TIME", time}});
    }
    if (!batch.commit()) std::abort();
}

struct Logs {
    std::string live, shortLog, longLog;
};

// The two databases, made once after a first visit (which adds the name plates).
const Logs& logs() {
    static const Logs made = [] {
        homeworld::world();
        unsigned int frames = 0;
        double busy = 0;
        homeworld::enter(frames, busy);
        Logs l;
        l.live = userdb::UserDb::databasePath();
        const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
        l.shortLog = dir + "candylog-short.db";
        l.longLog = dir + "candylog-long.db";
        growLog(kShortLog);
        benchplayer::copyDatabase(l.live, l.shortLog);
        growLog(kLongLog);
        benchplayer::copyDatabase(l.live, l.longLog);
        return l;
    }();
    return made;
}

void BM_HomeVisitOverCurrencyLog(benchmark::State& state) {
    const Logs& l = logs();
    homeworld::World& w = homeworld::world();
    ratio::Rounds shortVisit, longVisit;
    unsigned int frames = 0;
    double busy = 0;
    const int reportsBefore = w.supportReports.load();
    int rowsRead = 0;
    for (auto _ : state) {
        benchplayer::copyDatabase(l.shortLog, l.live);
        shortVisit.time([&] { homeworld::enter(frames, busy); });
        benchplayer::copyDatabase(l.longLog, l.live);
        longVisit.time([&] { homeworld::enter(frames, busy); });
        rowsRead = int(DataUser::getInstance()->userCandyLog_getRange(0, 5).size());
    }
    workdone::expect(state, w.supportReports.load() - reportsBefore, "support-present reports answered",
                     double(2 * state.iterations()));
    workdone::expect(state, rowsRead, "oldest log rows read", 5);
    // The last visit was the long one: its log was there whole.
    workdone::expect(state, double(DataUser::getInstance()->userCandyLog_getRange(0, kLongLog + 1).size()),
                     "rows of the long visit's log", kLongLog);
    state.counters["ratio_20000_over_5000"] = ratio::of(longVisit, shortVisit);
    state.counters["visit_5000_ms"] = shortVisit.medianMs();
    state.counters["visit_20000_ms"] = longVisit.medianMs();
    state.SetLabel("home, a later visit to the chain at rest, currency log of 20,000 rows over 5,000");
}
BENCHMARK(BM_HomeVisitOverCurrencyLog)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
