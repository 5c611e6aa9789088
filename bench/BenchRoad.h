// A script of the development server's roads (the main road, the tour) played and timed in this
// process: devserver::MainRoad over the generated content, on a fresh profile in a temporary
// folder, the player's clock in Japan's zone as scripts/run starts the game (TZ=JST-9). For the
// benchmarks that link the development server (bench_road, bench_tour).
//
// ScreenCosts keeps, for each screen of the script (the running main layer's name), what its
// visits cost against the frame and database goals, and prints them (see report).
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchPlayer.h"
#include "MainRoad.h"
#include "app/SceneRegistry.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "scenes/live/GameLiveScene.h"

namespace benchroad {

// The frame goal: one frame of a 60 Hz display.
inline constexpr double kFrameGoalMs = 16.7;
// The goal of each of the live's start frames, in the main thread's CPU time.
inline constexpr double kLiveStartGoalCpuMs = 3.0;

// The main thread's CPU time so far, in milliseconds.
inline double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Per screen of a script, in the order first visited: its visits, frames, slowest first frame,
// slowest frame (the main loop's wall time; a screen's first frame, where it is built, included)
// and the keyed opens
// of the player database ("opens": userdb::UserDb::counters().opens) during its frames. A frame
// counts for the screen running after it (its first frame builds it); a frame while no named main
// layer runs counts for the screen before it (the splash's, before any, for "(none)"). Opens are
// counted from frame to frame, so what a command between two frames opened counts for the screen
// after the next frame.
//
// The goals: every screen's worst frame within kFrameGoalMs; one keyed open in the whole script
// (the first use after the profile was made, a file-level step), none after it (a screen that
// itself renames, deletes or replaces the database file may open once more: these scripts have
// none). report() marks each screen that misses either.
//
// Beside them, the live's start: the main thread's CPU time of each frame of a live (a running
// GameLiveScene) from its first frame up to the one in which its play begins (the state leaves
// Latency and Prepare), the main loop's CPU as the frame's wall time is the main loop's (the
// script's own steps between frames, such as the tap that changes the scene, left out, as a
// device runs them in the frame before). The worst such frame over the script's lives,
// against the goal kLiveStartGoalCpuMs, with the home's mean frame CPU ("Top", its entries
// included) as the baseline of the same run.
class ScreenCosts {
public:
    struct Screen {
        std::string name;
        int visits = 0;
        long frames = 0;
        double entryMs = 0;  // the slowest first frame over its visits (where it is built)
        double worstMs = 0;
        long long opens = 0;
    };

    // The live's start frames (see above).
    struct LiveStart {
        int lives = 0;           // lives whose start was seen
        long frames = 0;         // start frames over them
        double worstCpuMs = 0;   // the most CPU of one of them
        long worstAt = 0;        // its place among its live's frames, from 0 (its first)
        double homeCpuMs = 0;    // the home's mean frame CPU (the baseline)
        double worstOverHome() const { return homeCpuMs > 0 ? worstCpuMs / homeCpuMs : 0.0; }
    };

    // The script starts: the opens so far are the set-up's (the profile made, the server up).
    void start() {
        setUpOpens_ = userdb::UserDb::counters().opens;
        lastOpens_ = setUpOpens_;
        frameStartCpuMs_ = threadCpuMs();
    }

    // Before each frame of the script.
    void frameStarts() { frameStartCpuMs_ = threadCpuMs(); }

    // After each frame of the script, with its wall seconds.
    void frame(double seconds) {
        const double frameCpuMs = threadCpuMs() - frameStartCpuMs_;
        Base* layer = SceneRegistry::runningMainLayer();
        const std::string name = layer ? layer->getName() : "";
        const bool entered = !name.empty() && name != current_;
        if (entered) {
            current_ = name;
            ++screen(name).visits;
        }
        liveFrame(dynamic_cast<GameLiveScene*>(layer), entered, frameCpuMs);
        if (name == "Top") {
            homeCpuMs_ += frameCpuMs;
            ++homeFrames_;
        }
        Screen& s = screen(current_.empty() ? "(none)" : current_);
        if (entered) s.entryMs = std::max(s.entryMs, seconds * 1e3);
        ++s.frames;
        s.worstMs = std::max(s.worstMs, seconds * 1e3);
        const long long opens = userdb::UserDb::counters().opens;
        s.opens += opens - lastOpens_;
        lastOpens_ = opens;
    }

    const std::vector<Screen>& screens() const { return screens_; }
    LiveStart liveStart() const {
        LiveStart out = liveStart_;
        if (homeFrames_ > 0) out.homeCpuMs = homeCpuMs_ / double(homeFrames_);
        return out;
    }

    // The figures as text, one line a screen (a script played in a child process hands them to
    // its parent so), and back; load answers false on text save did not make.
    std::string save() const {
        std::ostringstream out;
        out << "set_up\t" << setUpOpens_ << "\n";
        const LiveStart live = liveStart();
        out << "live_start\t" << live.lives << "\t" << live.frames << "\t" << live.worstCpuMs << "\t" << live.worstAt
            << "\t" << live.homeCpuMs << "\n";
        for (const Screen& s : screens_)
            out << s.name << "\t" << s.visits << "\t" << s.frames << "\t" << s.entryMs << "\t" << s.worstMs << "\t"
                << s.opens << "\n";
        return out.str();
    }
    bool load(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        if (!std::getline(in, line) || line.rfind("set_up\t", 0) != 0) return false;
        setUpOpens_ = std::atoll(line.c_str() + 7);
        if (!std::getline(in, line) || line.rfind("live_start\t", 0) != 0) return false;
        std::istringstream live(line.substr(11));
        if (!(live >> liveStart_.lives >> liveStart_.frames >> liveStart_.worstCpuMs >> liveStart_.worstAt >>
              liveStart_.homeCpuMs))
            return false;
        homeCpuMs_ = liveStart_.homeCpuMs;
        homeFrames_ = 1;
        screens_.clear();
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            Screen s;
            if (!std::getline(fields, s.name, '\t') || !(fields >> s.visits >> s.frames >> s.entryMs >> s.worstMs >> s.opens))
                return false;
            screens_.push_back(s);
        }
        return true;
    }

    // Counters worst_frame_ms_NAME and opens_NAME for every screen, opens_set_up,
    // opens_in_script and screens_missing_goal; and the table, one line a screen, "MISSES" and
    // what it misses at the end of the line of each that misses a goal.
    void report(benchmark::State& state, const std::string& run) const {
        long long scriptOpens = 0;
        for (const Screen& s : screens_) scriptOpens += s.opens;
        std::printf("%s, per screen (goals: worst frame <= %.1f ms; 1 keyed open in the whole script):\n", run.c_str(),
                    kFrameGoalMs);
        std::printf("  %-34s %6s %7s %15s %6s\n", "screen", "visits", "frames", "worst_frame_ms", "opens");
        int missing = 0;
        long long allowed = 1;  // the script's first open
        for (const Screen& s : screens_) {
            const bool slow = s.worstMs > kFrameGoalMs;
            const long long allowedHere = std::min<long long>(allowed, s.opens);
            allowed -= allowedHere;
            const bool opensMore = s.opens > allowedHere;
            std::string misses;
            if (slow) misses = "frame";
            if (opensMore) misses += misses.empty() ? "opens" : ", opens";
            missing += misses.empty() ? 0 : 1;
            std::printf("  %-34s %6d %7ld %15.2f %6lld%s\n", s.name.c_str(), s.visits, s.frames, s.worstMs, s.opens,
                        misses.empty() ? "" : ("   MISSES " + misses).c_str());
            state.counters["worst_frame_ms_" + s.name] = s.worstMs;
            state.counters["opens_" + s.name] = double(s.opens);
        }
        std::printf("  opens while the profile was made (before the script): %lld; in the script: %lld\n", setUpOpens_,
                    scriptOpens);
        std::printf("  %d of %zu screens miss a goal\n", missing, screens_.size());
        const LiveStart live = liveStart();
        std::printf("  the live's start (goal: each frame <= %.1f ms of main-thread CPU): %d lives, %ld frames, the "
                    "worst %.2f ms (frame %ld of its live), %.1fx the home's mean frame (%.3f ms)%s\n",
                    kLiveStartGoalCpuMs, live.lives, live.frames, live.worstCpuMs, live.worstAt, live.worstOverHome(),
                    live.homeCpuMs, live.worstCpuMs > kLiveStartGoalCpuMs ? "   MISSES cpu" : "");
        if (live.lives > 0) {
            state.counters["live_start_worst_cpu_ms"] = live.worstCpuMs;
            state.counters["live_start_worst_cpu_over_home"] = live.worstOverHome();
            state.counters["live_start_worst_at_frame"] = double(live.worstAt);
            state.counters["live_start_frames"] = double(live.frames);
            state.counters["home_mean_cpu_ms"] = live.homeCpuMs;
        }
        state.counters["opens_set_up"] = double(setUpOpens_);
        state.counters["opens_in_script"] = double(scriptOpens);
        state.counters["screens_missing_goal"] = missing;
    }

private:
    // A frame with the live (null when another screen runs); entered on its first frame.
    void liveFrame(GameLiveScene* live, bool entered, double cpuMs) {
        if (!live) {
            liveStarting_ = false;
            return;
        }
        if (entered) {
            liveStarting_ = true;
            liveFrames_ = 0;
            ++liveStart_.lives;
        }
        if (!liveStarting_) return;
        if (cpuMs > liveStart_.worstCpuMs) {
            liveStart_.worstCpuMs = cpuMs;
            liveStart_.worstAt = liveFrames_;
        }
        ++liveFrames_;
        ++liveStart_.frames;
        // The frame in which the play begins is the start's last.
        if (live->liveState != LiveState::Latency && live->liveState != LiveState::Prepare) liveStarting_ = false;
    }

    Screen& screen(const std::string& name) {
        for (Screen& s : screens_)
            if (s.name == name) return s;
        screens_.push_back(Screen{name});
        return screens_.back();
    }

    std::vector<Screen> screens_;
    std::string current_;
    long long setUpOpens_ = 0;
    long long lastOpens_ = 0;
    double frameStartCpuMs_ = 0;
    LiveStart liveStart_;
    bool liveStarting_ = false;
    long liveFrames_ = 0;
    double homeCpuMs_ = 0;
    long homeFrames_ = 0;
};

inline const std::string kBinary = SEVENLANE_BINARY_DIR;

// The development key the generated content was made with.
inline std::string developmentKey() {
    std::ifstream key(kBinary + "/devkeys/private.pem");
    return std::string(std::istreambuf_iterator<char>(key), std::istreambuf_iterator<char>());
}

// Plays script with options (its home, assets and key filled in here) in a fresh folder named
// after name, or on the profile at options.home when options.keepProfile, removed afterwards;
// options.afterFrame and costs are told the script's frames only, not the set-up's nor those that
// let the last requests end. Returns the script's wall seconds,
// or nothing when the road could not start or the script failed (the state then skipped with
// why, which also goes to *why when given).
inline std::optional<double> timedRun(benchmark::State& state, const std::string& name, const std::string& script,
                                      devserver::MainRoad::Options options, ScreenCosts& costs,
                                      std::string* why = nullptr) {
    // A profile made beforehand is played where it is; else one is made in a fresh folder.
    const std::string home =
        options.keepProfile && !options.home.empty() ? options.home : benchplayer::freshFolder(name);
    engine::Clock::setZone("JST-9");
    bool running = false;
    options.home = home;
    options.assets = kBinary + "/devcontent/";
    options.privateKeyPem = developmentKey();
    options.afterFrame = [&running, &costs, told = std::move(options.afterFrame)](double seconds) {
        if (!running) return;
        costs.frame(seconds);
        if (told) told(seconds);
    };
    options.beforeFrame = [&running, &costs] {
        if (running) costs.frameStarts();
    };
    std::optional<double> wallSeconds;
    {
        devserver::MainRoad road(options);
        const auto skip = [&state, why](const std::string& text) {
            if (why) *why = text;
            state.SkipWithError(text.c_str());
        };
        if (!road.ok()) {
            skip("the " + name + " could not start: " + road.error());
        } else {
            std::istringstream lines(script);
            costs.start();
            running = true;
            const auto start = std::chrono::steady_clock::now();
            const bool passed = road.run(lines);
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            running = false;
            if (passed)
                wallSeconds = wall;
            else
                skip("the " + name + " failed:\n" + road.output());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return wallSeconds;
}

}  // namespace benchroad
