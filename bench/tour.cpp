// The tour in this process (devserver::MainRoad over the generated content and the development
// server, tools/devserver/tour.script in fast frames on the frame clock) on a fresh profile in a
// temporary folder (one that took part in the ended cheer ranking event, as scripts/run --tour
// makes it): from the resting home every screen the home leads to, and back.
//
// BM_Tour prints, for each screen (the running main layer's name; a screen visited more than once
// counts its slowest visit), two ratios against the resting home's mean frame in the same run:
//   entry_over_home_NAME   the screen's first frame (where it is built)
//   worst_over_home_NAME   its worst frame over the visit (a frame while no named screen runs
//                          counts for the screen before, as in benchroad::ScreenCosts)
// and for the whole tour:
//   tour_wall_per_frame_over_home   the tour's wall time per frame (the waits for the server's
//                                   replies included) against a resting home frame
//   peak_rss_mb                     the process's peak resident memory at the tour's end
// The resting home's frames are the home's frames while no request or other background work is
// under way, its entry frames left out. The three slowest screen entries are printed by name
// (slowest_entry_1 to 3 in the label). Frame times are the main loop's wall time of each frame.
//
// Against the goals, for each screen (benchroad::ScreenCosts, a table of them printed with the
// screens that miss marked): worst_frame_ms_NAME, its slowest frame in milliseconds, and
// opens_NAME, the keyed opens of the player database during its visits; with opens_set_up,
// opens_in_script and screens_missing_goal; and the live's start frames' main-thread CPU
// (live_start_worst_cpu_ms, goal 3, and live_start_worst_cpu_over_home, against the home's mean
// frame CPU in the same run). A tour that visits no screen, or whose home never rests, fails.
//
// One tour per run of the program (Iterations(1)): the engine and the game's singletons are the
// process's own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRoad.h"
#include "BenchTour.h"

namespace {

using benchtour::TourFigures;

double over(double subject, double baseline) { return baseline > 0.0 ? subject / baseline : 0.0; }

void BM_Tour(benchmark::State& state) {
    TourFigures figures;
    bool passed = false;
    for (auto _ : state) {
        figures = TourFigures();
        passed = benchtour::runTour(state, figures);
        state.SetIterationTime(figures.wallSeconds);
    }
    if (!passed) return;
    const double home = figures.restingMean();
    std::vector<std::pair<double, std::string>> entries;
    for (const benchroad::ScreenCosts::Screen& screen : figures.costs.screens()) {
        if (screen.name == "(none)") continue;
        state.counters["entry_over_home_" + screen.name] = over(screen.entryMs / 1e3, home);
        state.counters["worst_over_home_" + screen.name] = over(screen.worstMs / 1e3, home);
        entries.emplace_back(screen.entryMs / 1e3, screen.name);
    }
    std::sort(entries.rbegin(), entries.rend());
    const double wallPerFrame = figures.frames ? figures.wallSeconds / double(figures.frames) : 0.0;
    state.counters["tour_wall_per_frame_over_home"] = over(wallPerFrame, home);
    state.counters["frames"] = double(figures.frames);
    state.counters["resting_home_mean_us"] = home * 1e6;
    state.counters["tour_wall_ms"] = figures.wallSeconds * 1e3;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    std::ostringstream label;
    label << "every screen from the home and back; slowest entries:";
    for (size_t i = 0; i < entries.size() && i < 3; ++i) {
        label << " " << entries[i].second << " (" << over(entries[i].first, home) << "x)";
        std::printf("slowest_entry_%zu %s %.1f us (%.1fx the resting home's frame)\n", i + 1, entries[i].second.c_str(),
                    entries[i].first * 1e6, over(entries[i].first, home));
    }
    state.SetLabel(label.str());
    figures.costs.report(state, "the tour");
}
BENCHMARK(BM_Tour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
