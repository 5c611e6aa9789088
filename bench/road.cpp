// The main road in this process (devserver::MainRoad over the generated content and the
// development server, tools/devserver/road.script in fast frames on the frame clock) on a fresh
// profile in a temporary folder: splash, title, the idle home, the live select, two minutes of the
// dense chart on autoplay, the result pages, the live select again and home.
//
// BM_MainRoad prints the frames run and the road's wall time from the splash to the home again,
// and the live's mean and worst frame (the frames while a GameLiveScene is the running main
// layer), each also as a ratio against the mean frame of the idle home in the same road (the home
// again at the end of the road, where the script waits for a second without work):
//   live_mean_over_home, live_worst_over_home  the live's frames against an idle home frame
//   live_play_worst_over_home                  the worst after the live's first frame (which
//                                              sets the live up)
//   road_wall_per_frame_over_home               the road's wall time per frame (the waits for the
//                                              server's replies included) against a home frame
// Frame times are the main loop's wall time of each frame; live_worst_at_frame tells which of the
// live's frames was the worst (0: its first); live_setup_frame_us is the live's first frame (its
// set-up: the unit's cards, the skills, the screen), also over a home frame (live_setup_over_home);
// idle_home_median_us is the idle home's median frame at the end of the road.
//
// Against the goals, for each screen of the road (benchroad::ScreenCosts, a table of them printed
// with the screens that miss marked): worst_frame_ms_NAME, its slowest frame in milliseconds (the
// live's set-up frame included), and opens_NAME, the keyed opens of the player database during
// its visits; with opens_set_up, opens_in_script and screens_missing_goal; and the live's start
// frames' main-thread CPU (live_start_worst_cpu_ms, goal 3, and live_start_worst_cpu_over_home,
// against the home's mean frame CPU in the same run; see benchroad::ScreenCosts).
//
// BM_SplashPeakResident runs the runner at the splash alone as a child process and prints its
// peak resident memory (peak_rss_mb).
//
// One road per run of the program (Iterations(1)): the engine and the game's singletons are the
// process's own, and a second road would need them reset as the test support does.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BenchPlayer.h"
#include "BenchRoad.h"
#include "WorkDone.h"
#include "MainRoad.h"
#include "app/SceneRegistry.h"
#include "scenes/live/GameLiveScene.h"
#include "scenes/liveselect/GameLiveSelectScene.h"
#include "scenes/top/Top.h"

namespace {

using benchroad::kBinary;

// The runner at the splash alone (an empty profile, placeholders, "wait 5", "dump", "quit") as
// a process of its own: its peak resident memory, as the kernel counts it for the child.
void BM_SplashPeakResident(benchmark::State& state) {
    const std::string dir = benchplayer::freshFolder("splash");
    const std::string script = dir + "/splash.script";
    std::ofstream(script) << "wait 5\ndump\nquit\n";
    long peakKb = 0;
    int status = -1;
    for (auto _ : state) {
        std::filesystem::remove_all(dir + "/profile");
        const pid_t child = ::fork();
        if (child == 0) {
            if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(126);
            const std::string runner = kBinary + "/sevenlane", home = dir + "/profile";
            ::execl(runner.c_str(), runner.c_str(), "--home", home.c_str(), "--placeholders", "--script",
                    script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        rusage usage{};
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child) {
            state.SkipWithError("the runner did not start");
            break;
        }
        peakKb = usage.ru_maxrss;
    }
    if (status != 0) workdone::fail(state, "the runner did not end well");
    state.counters["peak_rss_mb"] = double(peakKb) / 1024.0;
    state.SetLabel("the runner at the splash: wait 5, dump, quit (empty profile, placeholders)");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SplashPeakResident)->Unit(benchmark::kMillisecond)->Iterations(1);

// Frame times of one part of the road.
struct Frames {
    long count = 0;
    double total = 0;
    double worst = 0;
    long worstAt = 0;  // the worst frame's place in this part, from 0

    std::vector<double> all;

    void add(double seconds) {
        all.push_back(seconds);
        if (seconds > worst) {
            worst = seconds;
            worstAt = count;
        }
        ++count;
        total += seconds;
    }
    double mean() const { return count ? total / double(count) : 0.0; }
    double median() const {
        if (all.empty()) return 0.0;
        std::vector<double> sorted = all;
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

struct RoadFigures {
    Frames road, firstHome, idleHome, live, livePlay;
    double wallSeconds = 0;
    benchroad::ScreenCosts costs;
};

void runRoad(benchmark::State& state, RoadFigures& figures) {
    bool leftHome = false;  // the live select came after the first home visit
    devserver::MainRoad::Options options;
    options.afterFrame = [&](double seconds) {
        figures.road.add(seconds);
        Base* layer = SceneRegistry::runningMainLayer();
        if (dynamic_cast<GameLiveScene*>(layer)) {
            if (figures.live.count > 0) figures.livePlay.add(seconds);
            figures.live.add(seconds);
        } else if (dynamic_cast<GameLiveSelectScene*>(layer)) {
            leftHome = true;
        } else if (dynamic_cast<Top*>(layer)) {
            (leftHome ? figures.idleHome : figures.firstHome).add(seconds);
        }
    };
    const std::optional<double> wall =
        benchroad::timedRun(state, "road", devserver::mainRoadScript(), std::move(options), figures.costs);
    if (!wall) return;
    figures.wallSeconds = *wall;
    workdone::expect(state, double(figures.live.count), "live frames");
    workdone::expect(state, double(figures.idleHome.count), "idle home frames");
}

double over(double subject, double baseline) { return baseline > 0.0 ? subject / baseline : 0.0; }

void BM_MainRoad(benchmark::State& state) {
    RoadFigures figures;
    for (auto _ : state) {
        figures = RoadFigures();
        runRoad(state, figures);
        state.SetIterationTime(figures.wallSeconds);
    }
    if (state.error_occurred()) return;
    // The first home visit's mean frame: its entry and checks are the same work on every run,
    // where the idle home's frames (a few microseconds of nothing) are mostly noise.
    const double homeMean = figures.firstHome.mean();
    const double wallPerFrame = figures.road.count ? figures.wallSeconds / double(figures.road.count) : 0.0;
    state.counters["live_mean_over_home"] = over(figures.live.mean(), homeMean);
    state.counters["live_worst_over_home"] = over(figures.live.worst, homeMean);
    state.counters["live_play_worst_over_home"] = over(figures.livePlay.worst, homeMean);
    state.counters["road_wall_per_frame_over_home"] = over(wallPerFrame, homeMean);
    state.counters["frames"] = double(figures.road.count);
    state.counters["live_frames"] = double(figures.live.count);
    state.counters["home_frames"] = double(figures.firstHome.count);
    state.counters["road_wall_ms"] = figures.wallSeconds * 1e3;
    state.counters["road_wall_per_frame_us"] = wallPerFrame * 1e6;
    state.counters["home_mean_us"] = homeMean * 1e6;
    state.counters["idle_home_median_us"] = figures.idleHome.median() * 1e6;
    state.counters["live_mean_us"] = figures.live.mean() * 1e6;
    state.counters["live_worst_us"] = figures.live.worst * 1e6;
    state.counters["live_play_worst_us"] = figures.livePlay.worst * 1e6;
    state.counters["live_worst_at_frame"] = double(figures.live.worstAt);
    const double setUp = figures.live.all.empty() ? 0.0 : figures.live.all.front();  // the set-up runs in it
    state.counters["live_setup_frame_us"] = setUp * 1e6;
    state.counters["live_setup_over_home"] = over(setUp, homeMean);
    state.SetLabel("splash to home again, the first song's dense chart on autoplay; one road per run");
    figures.costs.report(state, "the main road");
}
BENCHMARK(BM_MainRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
