// The tour and the main road on the year-old player's profile (devserver::ProfileOptions::yearOld:
// 990 cards with their album, 300 item rows, 500 presents, 200 friends and 200 requests, every song
// at every difficulty, 5,000 currency-log rows, 1,000 mission records, 10,000 messages on the team
// board), each played in this program as bench_tour and bench_road play them, against a new
// profile's in the same run. Each play runs in a child process of its own (a fork of this program,
// in which nothing of the game has run): the engine and the game's singletons are a process's own,
// and the kernel counts each child's peak resident memory apart. The profile a play runs on is made
// before it, in a child of its own, so that a play's peak is the game's (with the development
// server's, which answers in the same process) and not the profile maker's.
//
// BM_YearOldTour: the tour on the year-old profile, then on a new one. Per screen of the year-old
// tour the table and counters of bench_tour (benchroad::ScreenCosts: worst_frame_ms_NAME, goal
// 16.7, the frame after a screen counting to the screen it enters; opens_NAME), and
//   peak_rss_mb                 the year-old tour's peak resident memory
//   peak_rss_mb_new_profile     the new profile's tour's, in the same run
//   peak_rss_over_new_profile   the first over the second (goal: at most 2)
// with a table of each screen's worst frame on both profiles.
// BM_YearOldTourLargeBoard: the same with kLargeBoard (40,000) messages on the year-old board
// (goal: peak_rss_over_new_profile at most 2).
// BM_YearOldRoad: the main road on the year-old profile: the per-screen table and counters, and
// its peak_rss_mb.
// BM_YearOldRoadLargeBoard: the road's peak_rss_mb at kLargeBoard messages, against a new
// profile's road (peak_rss_over_new_profile; goal: at most 1.3).
// BM_YearOldLaunch: the game's launch on a kept profile, three launches a profile, each in a child
// of its own: the main thread's CPU time (CLOCK_THREAD_CPUTIME_ID) from the game's start to the
// end of its first frame (the splash's), the median of the three:
//   launch_cpu_ms               on the year-old profile (goal: at most 50)
//   launch_cpu_ms_new_profile   on a new profile
//   launch_over_new_profile     the first over the second
//
// One iteration each (Iterations(1)); the figures are reported, not checked against the goals.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchPlayer.h"
#include "BenchRoad.h"
#include "BenchTour.h"
#include "DevProfile.h"
#include "MainRoad.h"
#include "WorkDone.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/UserDefault.h"

namespace {

constexpr int kLargeBoard = 40000;

struct ChildRun {
    bool ok = false;
    std::string text;  // what the work answered (why, when it failed)
    double peakRssMb = 0;
};

// Runs work in a child process; its answer comes back through a pipe, with the child's peak
// resident memory as the kernel counts it. The child ends without this program's exit steps.
ChildRun inChild(const std::function<bool(std::string&)>& work) {
    ChildRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        run.text = "no pipe";
        return run;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string text;
        const bool ok = work(text);
        for (size_t at = 0; at < text.size();) {
            const ssize_t n = ::write(pipeEnds[1], text.data() + at, text.size() - at);
            if (n <= 0) ::_exit(3);
            at += static_cast<size_t>(n);
        }
        ::close(pipeEnds[1]);
        std::fflush(nullptr);
        ::_exit(ok ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        run.text = "no child process";
        return run;
    }
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.text.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) {
        run.text = "the child was lost";
        return run;
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok && run.text.empty()) run.text = "the child ended with status " + std::to_string(status);
    run.peakRssMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

// boardMessages: the year-old board's messages (0: the profile's own 10,000).
devserver::ProfileOptions profileOf(bool yearOld, int boardMessages = 0) {
    devserver::ProfileOptions profile;
    profile.yearOld = yearOld;
    profile.boardMessages = yearOld ? boardMessages : 0;
    return profile;
}

// A played script's figures as a child hands them over, those of the screens played before it
// failed included: "WALL_SECONDS" on the first line, the per-screen costs after it, then a line
// kWhy and why it failed (nothing when it did not).
constexpr const char* kWhy = "\x1e why\n";

struct Played {
    double wallSeconds = 0;
    benchroad::ScreenCosts costs;
    std::string why;
    bool read(const std::string& text) {
        const size_t eol = text.find('\n');
        const size_t whyAt = text.find(kWhy);
        if (eol == std::string::npos || whyAt == std::string::npos || whyAt < eol) return false;
        wallSeconds = std::atof(text.substr(0, eol).c_str());
        why = text.substr(whyAt + std::string(kWhy).size());
        return costs.load(text.substr(eol + 1, whyAt - eol - 1));
    }
};

std::string handOver(double wallSeconds, const benchroad::ScreenCosts& costs, const std::string& why) {
    return std::to_string(wallSeconds) + "\n" + costs.save() + kWhy + why;
}

// Makes the profile at home in a child of its own, so that what a play measured after it finds in
// its process is the game's alone: false with why.
bool madeBefore(const std::string& home, const devserver::ProfileOptions& profile, std::string& why) {
    const std::string assets = benchroad::kBinary + "/devcontent/";
    const ChildRun made = inChild([&](std::string& text) {
        engine::Clock::setZone("JST-9");
        if (!devserver::prepareProfile(home, assets, text, profile)) return false;
        engine::UserDefault::closeForRestart();
        DataUser::resetForTesting();
        return true;
    });
    if (!made.ok) why = "the profile was not made: " + made.text;
    return made.ok;
}

ChildRun tourIn(benchmark::State& state, bool yearOld, int boardMessages = 0) {
    const std::string home = benchplayer::freshFolder(yearOld ? "tour-yearold" : "tour-new");
    ChildRun run;
    if (!madeBefore(home, benchtour::tourProfile(profileOf(yearOld, boardMessages)), run.text)) return run;
    return inChild([&state, yearOld, boardMessages, &home](std::string& text) {
        benchtour::TourFigures figures;
        std::string why;
        const bool passed = benchtour::runTour(state, figures, profileOf(yearOld, boardMessages), &why, home);
        text = handOver(figures.wallSeconds, figures.costs, why);
        return passed;
    });
}

// Fails the run when a script failed, after the figures of what it played were printed.
bool played(benchmark::State& state, const ChildRun& run, const Played& figures, const std::string& what) {
    if (run.ok) return true;
    std::printf("%s FAILED, peak_rss_mb %.1f: %s\n", what.c_str(), run.peakRssMb,
                figures.why.empty() ? run.text.c_str() : figures.why.c_str());
    workdone::fail(state, what + " failed (its figures so far printed above)");
    return false;
}

// A play on the year-old profile and one on a new profile, as play(yearOld) runs them, with their
// figures read; false (the benchmark failed) when either is unreadable.
struct PlayedPair {
    ChildRun old, fresh;
    Played oldPlay, freshPlay;
};
bool playedAgainstNewProfile(benchmark::State& state, const std::function<ChildRun(bool)>& play,
                             const std::string& what, PlayedPair& pair) {
    for (auto _ : state) {
        pair.old = play(true);
        pair.fresh = play(false);
        state.SetIterationTime(pair.oldPlay.read(pair.old.text) ? pair.oldPlay.wallSeconds : 0.0);
    }
    if (pair.oldPlay.read(pair.old.text) && pair.freshPlay.read(pair.fresh.text)) return true;
    workdone::fail(state, "a " + what + "'s figures were unreadable: " + pair.old.text + "\n" + pair.fresh.text);
    return false;
}

void reportPeaks(benchmark::State& state, const PlayedPair& pair) {
    state.counters["peak_rss_mb"] = pair.old.peakRssMb;
    state.counters["peak_rss_mb_new_profile"] = pair.fresh.peakRssMb;
    state.counters["peak_rss_over_new_profile"] =
        pair.fresh.peakRssMb > 0 ? pair.old.peakRssMb / pair.fresh.peakRssMb : 0.0;
}

// The tour on the year-old profile (its board of boardMessages, 0 for its own) against a new one.
void tourAgainstNewProfile(benchmark::State& state, int boardMessages) {
    PlayedPair pair;
    const auto play = [&state, boardMessages](bool yearOld) { return tourIn(state, yearOld, boardMessages); };
    if (!playedAgainstNewProfile(state, play, "tour", pair)) return;
    const ChildRun &old = pair.old, &fresh = pair.fresh;
    const Played &oldTour = pair.oldPlay, &freshTour = pair.freshPlay;

    std::printf("the tour, worst frame per screen (ms): new profile / year-old\n");
    for (const benchroad::ScreenCosts::Screen& s : oldTour.costs.screens()) {
        const auto& others = freshTour.costs.screens();
        const auto same = std::find_if(others.begin(), others.end(), [&s](const auto& o) { return o.name == s.name; });
        std::printf("  %-34s %10.2f %10.2f\n", s.name.c_str(), same == others.end() ? 0.0 : same->worstMs, s.worstMs);
    }
    oldTour.costs.report(state, "the tour on the year-old profile");
    std::printf("peak resident memory of the tour: year-old %.1f MB, new profile %.1f MB\n", old.peakRssMb,
                fresh.peakRssMb);
    if (!played(state, old, oldTour, "the year-old tour") || !played(state, fresh, freshTour, "the new profile's tour"))
        return;
    reportPeaks(state, pair);
    state.counters["tour_wall_ms"] = oldTour.wallSeconds * 1e3;
    state.counters["tour_wall_ms_new_profile"] = freshTour.wallSeconds * 1e3;
    state.SetLabel(
        "every screen from the home and back, year-old profile "
        "against a new one");
}
void BM_YearOldTour(benchmark::State& state) { tourAgainstNewProfile(state, 0); }
BENCHMARK(BM_YearOldTour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_YearOldTourLargeBoard(benchmark::State& state) { tourAgainstNewProfile(state, kLargeBoard); }
BENCHMARK(BM_YearOldTourLargeBoard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The main road on a profile made first, in a child of its own.
ChildRun roadIn(benchmark::State& state, bool yearOld, int boardMessages = 0) {
    ChildRun run;
    const std::string home = benchplayer::freshFolder(yearOld ? "road-yearold" : "road-new");
    if (!madeBefore(home, profileOf(yearOld, boardMessages), run.text)) return run;  // told as unreadable figures
    return inChild([&state, &home, yearOld, boardMessages](std::string& text) {
        devserver::MainRoad::Options options;
        options.profile = profileOf(yearOld, boardMessages);
        options.home = home;
        options.keepProfile = true;
        benchroad::ScreenCosts costs;
        std::string why;
        const std::optional<double> wall =
            benchroad::timedRun(state, "road", devserver::mainRoadScript(), std::move(options), costs, &why);
        text = handOver(wall.value_or(0.0), costs, why);
        return wall.has_value();
    });
}

void BM_YearOldRoad(benchmark::State& state) {
    ChildRun run;
    Played road;
    for (auto _ : state) {
        run = roadIn(state, true);
        state.SetIterationTime(road.read(run.text) ? road.wallSeconds : 0.0);
    }
    if (!road.read(run.text)) return workdone::fail(state, "the road's figures were unreadable: " + run.text);
    road.costs.report(state, "the main road on the year-old profile");
    if (!played(state, run, road, "the year-old road")) return;
    state.counters["peak_rss_mb"] = run.peakRssMb;
    state.counters["road_wall_ms"] = road.wallSeconds * 1e3;
    state.SetLabel("splash to home again on the year-old profile");
}
BENCHMARK(BM_YearOldRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The road on the year-old profile with kLargeBoard messages against a new profile's road: only
// the peak memory (the road never shows the board: its file is checked at the launch and its posts
// appended, but its tree is never read).
void BM_YearOldRoadLargeBoard(benchmark::State& state) {
    PlayedPair pair;
    const auto play = [&state](bool yearOld) { return roadIn(state, yearOld, yearOld ? kLargeBoard : 0); };
    if (!playedAgainstNewProfile(state, play, "road", pair)) return;
    if (!played(state, pair.old, pair.oldPlay, "the year-old road") ||
        !played(state, pair.fresh, pair.freshPlay, "the new profile's road"))
        return;
    reportPeaks(state, pair);
    state.SetLabel("splash to home again, year-old profile of 40,000 board messages against a new one");
}
BENCHMARK(BM_YearOldRoadLargeBoard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int kLaunches = 3;

double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The median main-thread CPU of kLaunches launches on a profile made first (each in a child), or a
// negative figure with why.
double launchCpuMs(bool yearOld, std::string& why) {
    const std::string home = benchplayer::freshFolder(yearOld ? "launch-yearold" : "launch-new");
    const std::string assets = benchroad::kBinary + "/devcontent/";
    if (!madeBefore(home, profileOf(yearOld), why)) return -1;
    std::vector<double> launches;
    for (int i = 0; i < kLaunches; ++i) {
        const ChildRun launch = inChild([&](std::string& text) {
            engine::Clock::setZone("JST-9");
            double firstFrameMs = -1;
            devserver::MainRoad::Options options;
            options.home = home;
            options.assets = assets;
            options.privateKeyPem = benchroad::developmentKey();
            options.keepProfile = true;
            options.profile = profileOf(yearOld);
            options.afterFrame = [&firstFrameMs](double) {
                if (firstFrameMs < 0) firstFrameMs = threadCpuMs();
            };
            devserver::MainRoad road(options);
            if (!road.ok()) {
                text = road.error();
                return false;
            }
            // The game's start and its first frame (the script is empty).
            std::istringstream none;
            const double start = threadCpuMs();
            const bool ran = road.run(none);
            text =
                ran && firstFrameMs >= 0 ? std::to_string(firstFrameMs - start) : "no first frame:\n" + road.output();
            return ran && firstFrameMs >= 0;
        });
        if (!launch.ok) {
            why = "a launch failed: " + launch.text;
            return -1;
        }
        launches.push_back(std::atof(launch.text.c_str()));
    }
    std::sort(launches.begin(), launches.end());
    return launches[launches.size() / 2];
}

void BM_YearOldLaunch(benchmark::State& state) {
    double old = 0, fresh = 0;
    std::string why;
    for (auto _ : state) {
        old = launchCpuMs(true, why);
        fresh = old < 0 ? -1 : launchCpuMs(false, why);
    }
    if (old < 0 || fresh < 0) return workdone::fail(state, why);
    state.counters["launch_cpu_ms"] = old;
    state.counters["launch_cpu_ms_new_profile"] = fresh;
    state.counters["launch_over_new_profile"] = fresh > 0 ? old / fresh : 0.0;
    state.SetLabel(
        "main-thread CPU from the game's start to its first frame, "
        "median of 3 launches");
}
BENCHMARK(BM_YearOldLaunch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
