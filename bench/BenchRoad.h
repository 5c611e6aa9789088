// A script of the development server's roads (the main road, the tour) played and timed in this
// process: devserver::MainRoad over the generated content, on a fresh profile in a temporary
// folder, the player's clock in Japan's zone as scripts/run starts the game (TZ=JST-9). For the
// benchmarks that link the development server (bench_road, bench_tour).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "BenchPlayer.h"
#include "MainRoad.h"
#include "platform/Clock.h"

namespace benchroad {

inline const std::string kBinary = SEVENLANE_BINARY_DIR;

// The development key the generated content was made with.
inline std::string developmentKey() {
    std::ifstream key(kBinary + "/devkeys/private.pem");
    return std::string(std::istreambuf_iterator<char>(key), std::istreambuf_iterator<char>());
}

// Plays script with options (its home, assets and key filled in here) in a fresh folder named
// after name, removed afterwards; options.afterFrame is told the script's frames only, not the
// set-up's nor those that let the last requests end. Returns the script's wall seconds, or
// nothing when the road could not start or the script failed (the state then skipped with why).
inline std::optional<double> timedRun(benchmark::State& state, const std::string& name, const std::string& script,
                                      devserver::MainRoad::Options options) {
    const std::string home = benchplayer::freshFolder(name);
    engine::Clock::setZone("JST-9");
    bool running = false;
    options.home = home;
    options.assets = kBinary + "/devcontent/";
    options.privateKeyPem = developmentKey();
    options.afterFrame = [&running, told = std::move(options.afterFrame)](double seconds) {
        if (running && told) told(seconds);
    };
    std::optional<double> wallSeconds;
    {
        devserver::MainRoad road(options);
        if (!road.ok()) {
            state.SkipWithError(("the " + name + " could not start: " + road.error()).c_str());
        } else {
            std::istringstream lines(script);
            running = true;
            const auto start = std::chrono::steady_clock::now();
            const bool passed = road.run(lines);
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            running = false;
            if (passed)
                wallSeconds = wall;
            else
                state.SkipWithError(("the " + name + " failed:\n" + road.output()).c_str());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return wallSeconds;
}

}  // namespace benchroad
