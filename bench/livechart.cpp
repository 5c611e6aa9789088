// The live's chart build on a generated dense chart: a 120-s song at 150 BPM (75 bars, 3,600 ticks)
// with 1,500 taps and multi-tap lanes, 300 three-cell holds and 100 written swipe-chain starts
// (4, 5, 15 over three lanes; a later start next to a chain's lane joins it, as the build rule says).
// Timed apart: the chart read (JSON text to records), the whole build with the stable sort (what the
// live runs) and its per-stage split (read, the three passes, the sort, the draws), and the two sorts alone on
// the built lists: the stable sort and the quadratic
// selection sort the order is defined by. Counters: notes, trail pieces, end markers.
// BM_BuildScaling/N: the whole build of the same chart at N taps (the song, holds and chain starts
// grown with it), with "us_per_tap" and "per_tap_over_500", its ratio to the 500-tap chart built in
// the same rounds (see Ratio.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "DenseChartRecords.h"
#include "Ratio.h"
#include "WorkDone.h"
#include "data/master/DataMaster.h"
#include "scenes/live/LiveChart.h"
#include "scenes/live/LiveRules.h"

namespace {

const std::string& chartText() {
    static const std::string text = densechart::json();
    return text;
}

const RecordList& chartRows() {
    static const RecordList rows = DataMaster::parseJsonString(chartText(), true);
    return rows;
}

RecordList lanes() { return densechart::laneRows(); }

LiveChartTiming timing() {
    LiveChartTiming t;
    t.tickSeconds = LiveSetupRules::tickSecondsFor(150.0f);
    t.travelTime = LiveSetupRules::travelTimeFor(0.5f);
    t.visibleHeight = 640.0f;
    t.autoSwipeWindow = 0.1f;
    return t;
}

float lottery(int, bool) { return 0.05f; }

std::vector<Panel*> selectionSort(std::vector<Panel*> in) {
    std::vector<Panel*> out;
    out.reserve(in.size());
    while (!in.empty()) {
        float best = -2147483648.0f;
        size_t at = 0;
        for (size_t i = 0; i < in.size(); ++i)
            if (in[i]->appearTime > best) {
                best = in[i]->appearTime;
                at = i;
            }
        out.push_back(in[at]);
        in.erase(in.begin() + long(at));
    }
    return out;
}

// The chart's counters; a chart built without notes or trail fails the run.
void counters(benchmark::State& state, const LiveChart& chart) {
    workdone::expect(state, double(chart.noteList.size()), "notes built");
    workdone::expect(state, double(chart.trailList.size()), "trail pieces built");
    state.counters["notes"] = double(chart.noteList.size());
    state.counters["noteCount"] = double(chart.noteCount);
    state.counters["trailPieces"] = double(chart.trailList.size());
    state.counters["endMarkers"] = double(chart.endMarkerList.size());
}

void BM_ChartRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DataMaster::parseJsonString(chartText(), true));
    workdone::expect(state, double(chartRows().size()), "chart rows read");
    state.SetLabel(std::to_string(chartRows().size()) + " chart rows, " + std::to_string(chartText().size()) +
                   " bytes of JSON to records");
}
BENCHMARK(BM_ChartRead)->Unit(benchmark::kMillisecond);

void BM_BuildWithStableSort(benchmark::State& state) {
    const RecordList table = lanes();
    LiveChart chart;
    for (auto _ : state) chart.build(chartRows(), table, timing(), lottery);
    counters(state, chart);
    state.SetLabel("three passes, trails and both active lists (stable sort)");
}
BENCHMARK(BM_BuildWithStableSort)->Unit(benchmark::kMillisecond);

// The same build, split by stage: milliseconds per build spent in each pass and in the sort.
void BM_BuildStages(benchmark::State& state) {
    const RecordList table = lanes();
    LiveChart chart;
    std::map<std::string, double> seconds;
    auto last = std::chrono::steady_clock::now();
    chart.onBuildStage = [&](const char* stage) {
        const auto now = std::chrono::steady_clock::now();
        seconds[stage] += std::chrono::duration<double>(now - last).count();
        last = now;
    };
    for (auto _ : state) {
        last = std::chrono::steady_clock::now();
        chart.build(chartRows(), table, timing(), lottery);
    }
    for (const auto& [stage, total] : seconds)
        state.counters[stage + " ms"] = total * 1000.0 / double(state.iterations());
    counters(state, chart);
    state.SetLabel("per-stage time of one build (stable sort)");
}
BENCHMARK(BM_BuildStages)->Unit(benchmark::kMillisecond);

void BM_SortStable(benchmark::State& state) {
    LiveChart chart;
    chart.build(chartRows(), lanes(), timing(), lottery);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LiveChart::sortNodes(chart.noteList));
        benchmark::DoNotOptimize(LiveChart::sortNodes(chart.trailList));
    }
    counters(state, chart);
    state.SetLabel("stable sort of the notes and trail pieces");
}
BENCHMARK(BM_SortStable)->Unit(benchmark::kMillisecond);

void BM_SortSelection(benchmark::State& state) {
    LiveChart chart;
    chart.build(chartRows(), lanes(), timing(), lottery);
    for (auto _ : state) {
        benchmark::DoNotOptimize(selectionSort(chart.noteList));
        benchmark::DoNotOptimize(selectionSort(chart.trailList));
    }
    counters(state, chart);
    state.SetLabel("selection sort of the notes and trail pieces (the defining quadratic form)");
}
BENCHMARK(BM_SortSelection)->Unit(benchmark::kMillisecond)->Iterations(3);

// The build at N taps against the build at 500 taps, round by round.
void BM_BuildScaling(benchmark::State& state) {
    const int taps = int(state.range(0));
    constexpr int kBaseTaps = 500;
    const RecordList rows = DataMaster::parseJsonString(densechart::json(taps), true);
    const RecordList baseRows = DataMaster::parseJsonString(densechart::json(kBaseTaps), true);
    const RecordList table = lanes();
    LiveChart chart, base;
    ratio::Rounds atN, at500;
    for (auto _ : state) {
        atN.time([&] { chart.build(rows, table, timing(), lottery); });
        state.PauseTiming();
        at500.time([&] { base.build(baseRows, table, timing(), lottery); });
        state.ResumeTiming();
    }
    const double perTap = atN.medianUs() / taps;
    const double basePerTap = at500.medianUs() / kBaseTaps;
    state.counters["us_per_tap"] = perTap;
    state.counters["per_tap_over_500"] = basePerTap > 0.0 ? perTap / basePerTap : 0.0;
    state.counters["build_ms"] = atN.medianMs();
    counters(state, chart);
    state.SetLabel(std::to_string(taps) + " taps, " + std::to_string(rows.size()) + " chart rows, whole build");
}
BENCHMARK(BM_BuildScaling)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
