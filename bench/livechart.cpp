// The live's chart build on a generated dense chart: a 120-s song at 150 BPM (75 bars, 3,600 ticks)
// with 1,500 taps and multi-tap lanes, 300 three-cell holds and 100 written swipe-chain starts
// (4, 5, 15 over three lanes; a later start next to a chain's lane joins it, as the build rule says).
// Timed apart: the chart read (JSON text to records), the whole build with the stable sort (what the
// live runs), and the two sorts alone on the built lists: the stable sort and the quadratic
// selection sort the order is defined by. Counters: notes, trail pieces, end markers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "data/master/DataMaster.h"
#include "scenes/live/LiveChart.h"
#include "scenes/live/LiveRules.h"

namespace {

constexpr int kTicks = 75 * 48;

std::string chartJson() {
    std::map<int, std::array<std::string, 7>> cells;  // tick -> lane cells
    auto put = [&](int tick, int lane, const char* code) { cells[tick][size_t(lane)] = code; };
    // 300 holds of three cells in the outer lanes.
    for (int k = 0; k < 300; ++k)
        for (int i = 0; i < 3; ++i) put(12 * k + i, k % 2 ? 6 : 0, "2");
    // 100 swipe-chain starts on ticks 3, 4, 5 mod 6.
    for (int k = 0; k < 100; ++k) {
        put(36 * k + 3, 2, "4");
        put(36 * k + 4, 3, "5");
        put(36 * k + 5, 4, "15");
    }
    // 1,500 taps and multi-tap lanes on the ticks divisible by 6, in the lanes 1 to 5.
    std::mt19937 gen(150);
    int placed = 0;
    for (int tick = 0; placed < 1500; tick = (tick + 6) % kTicks) {
        int lane = 1 + int(gen() % 5);
        if (!cells[tick][size_t(lane)].empty()) continue;
        put(tick, lane, (tick / 6) % 10 == 0 ? "3" : "1");
        ++placed;
    }
    put(kTicks - 1, 3, "-1");
    std::string out = "[{\"V\":1}";
    char head[64];
    for (const auto& [tick, row] : cells) {
        std::snprintf(head, sizeof head, ",{\"BAR\":%d,\"BEAT\":%d", tick / 48, tick % 48);
        out += head;
        for (int lane = 0; lane < 7; ++lane) out += ",\"BUTTON" + std::to_string(lane + 1) + "\":\"" + row[size_t(lane)] + "\"";
        out += "}";
    }
    return out + "]";
}

const std::string& chartText() {
    static const std::string text = chartJson();
    return text;
}

const RecordList& chartRows() {
    static const RecordList rows = DataMaster::parseJsonString(chartText(), true);
    return rows;
}

RecordList lanes() {
    RecordList out;
    for (int lane = 0; lane < 7; ++lane)
        out.push_back({{"START_X", 568}, {"START_Y", 520}, {"PERFECT_X", 120 + 150 * lane}, {"PERFECT_Y", 540},
                       {"BUTTON_CENTER_X", 120 + 150 * lane}, {"BUTTON_CENTER_Y", 540}});
    return out;
}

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

void counters(benchmark::State& state, const LiveChart& chart) {
    state.counters["notes"] = double(chart.noteList.size());
    state.counters["noteCount"] = double(chart.noteCount);
    state.counters["trailPieces"] = double(chart.trailList.size());
    state.counters["endMarkers"] = double(chart.endMarkerList.size());
}

void BM_ChartRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DataMaster::parseJsonString(chartText(), true));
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

}  // namespace
