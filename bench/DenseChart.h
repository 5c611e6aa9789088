// The dense chart both live benchmarks play: a 120-s song at 150 BPM (75 bars, 3,600 ticks) with
// 1,500 taps and multi-tap lanes, 300 three-cell holds and 100 written swipe-chain starts, and the
// seven lane rows they use. The same chart at another number of taps keeps its density: the song,
// the holds and the chain starts grow with the taps.
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "data/Record.h"

namespace densechart {

constexpr int kTaps = 1500;
constexpr int kTicks = 75 * 48;

// tick -> the seven lane cells
inline std::map<int, std::array<std::string, 7>> cells(int taps = kTaps) {
    const int ticks = (kTicks * taps / kTaps + 47) / 48 * 48;
    const int holds = 300 * taps / kTaps;
    const int chains = 100 * taps / kTaps;
    std::map<int, std::array<std::string, 7>> cells;
    auto put = [&](int tick, int lane, const char* code) { cells[tick][size_t(lane)] = code; };
    // Holds of three cells in the outer lanes.
    for (int k = 0; k < holds; ++k)
        for (int i = 0; i < 3; ++i) put(12 * k + i, k % 2 ? 6 : 0, "2");
    // Swipe-chain starts on ticks 3, 4, 5 mod 6.
    for (int k = 0; k < chains; ++k) {
        put(36 * k + 3, 2, "4");
        put(36 * k + 4, 3, "5");
        put(36 * k + 5, 4, "15");
    }
    // Taps and multi-tap lanes on the ticks divisible by 6, in the lanes 1 to 5.
    std::mt19937 gen(150);
    for (int tick = 0, placed = 0; placed < taps; tick = (tick + 6) % ticks) {
        const int lane = 1 + int(gen() % 5);
        if (!cells[tick][size_t(lane)].empty()) continue;
        put(tick, lane, (tick / 6) % 10 == 0 ? "3" : "1");
        ++placed;
    }
    put(ticks - 1, 3, "-1");
    return cells;
}

// The chart as the table's JSON text (with the skipped first element).
inline std::string json(int taps = kTaps) {
    std::string out = "[{\"V\":1}";
    char head[64];
    for (const auto& [tick, row] : cells(taps)) {
        std::snprintf(head, sizeof head, ",{\"BAR\":%d,\"BEAT\":%d", tick / 48, tick % 48);
        out += head;
        for (int lane = 0; lane < 7; ++lane)
            out += ",\"BUTTON" + std::to_string(lane + 1) + "\":\"" + row[size_t(lane)] + "\"";
        out += "}";
    }
    return out + "]";
}

// The chart as records.
inline RecordList rows(int taps = kTaps) {
    RecordList rows;
    for (const auto& [tick, row] : cells(taps)) {
        Record r{{"BAR", tick / 48}, {"BEAT", tick % 48}};
        for (int lane = 0; lane < 7; ++lane) r["BUTTON" + std::to_string(lane + 1)] = row[size_t(lane)];
        rows.push_back(std::move(r));
    }
    return rows;
}

inline RecordList lanes() {
    RecordList out;
    for (int lane = 0; lane < 7; ++lane)
        out.push_back({{"START_X", 568}, {"START_Y", 520}, {"PERFECT_X", 120 + 150 * lane}, {"PERFECT_Y", 540},
                       {"BUTTON_CENTER_X", 120 + 150 * lane}, {"BUTTON_CENTER_Y", 540}});
    return out;
}

}  // namespace densechart
