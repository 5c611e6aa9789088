// The tour (tools/devserver/tour.script) played and timed in this process through
// benchroad::timedRun, with the resting home's frames counted beside the per-screen costs: the
// figures of bench_tour and bench_yearold.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>

#include "BenchRoad.h"
#include "DevProfile.h"
#include "MainRoad.h"
#include "WorkDone.h"
#include "app/SceneRegistry.h"
#include "framework/Base.h"
#include "platform/MainThread.h"

namespace benchtour {

struct TourFigures {
    benchroad::ScreenCosts costs;  // per screen, the entry and worst frames among them
    double restingTotal = 0;
    long restingFrames = 0;
    long frames = 0;
    double wallSeconds = 0;
    double restingMean() const { return restingFrames ? restingTotal / double(restingFrames) : 0.0; }
};

// The profile the tour plays on: the options' player, who always took part in the ended cheer
// ranking event (the tour closes its result at the home).
inline devserver::ProfileOptions tourProfile(devserver::ProfileOptions profile) {
    profile.endedCheerEvents = true;
    return profile;
}

// One tour on a fresh profile of tourProfile(profile), or on the one made before at madeHome (so
// that the process's memory is the game's alone). False, the state skipped with why (also in *why
// when given), when it failed, visited no screen or its home never rested.
inline bool runTour(benchmark::State& state, TourFigures& figures, devserver::ProfileOptions profile = {},
                    std::string* why = nullptr, const std::string& madeHome = {}) {
    std::string current;
    devserver::MainRoad::Options options;
    options.profile = tourProfile(profile);
    options.home = madeHome;
    options.keepProfile = !madeHome.empty();
    options.afterFrame = [&](double seconds) {
        ++figures.frames;
        Base* layer = SceneRegistry::runningMainLayer();
        const std::string name = layer ? layer->getName() : "";
        if (name.empty()) return;
        // The frame that made a screen run is its entry, never a resting frame.
        if (name != current) {
            current = name;
        } else if (name == "Top" && engine::MainThread::workInFlight() == 0 &&
                   engine::MainThread::pendingCount() == 0) {
            figures.restingTotal += seconds;
            ++figures.restingFrames;
        }
    };
    const std::optional<double> wall =
        benchroad::timedRun(state, "tour", devserver::tourScript(), std::move(options), figures.costs, why);
    if (!wall) return false;
    figures.wallSeconds = *wall;
    const auto& screens = figures.costs.screens();
    const auto named = std::count_if(screens.begin(), screens.end(), [](const auto& s) { return s.name != "(none)"; });
    const bool passed = workdone::expect(state, double(named), "screens visited") &&
                        workdone::expect(state, double(figures.restingFrames), "resting home frames");
    if (!passed && why && why->empty()) *why = named ? "the home never rested" : "no screen visited";
    return passed;
}

}  // namespace benchtour
