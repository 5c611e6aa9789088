// The dense chart: a 120-s song at 150 BPM (75 bars, 3,600 ticks) with 1,500 taps and multi-tap
// lanes, 300 three-cell holds and 100 written swipe-chain starts, and the seven lane rows it is
// played on. The same chart at another number of taps keeps its density: the song, the holds and
// the chain starts grow with the taps. The development content's songs are made of it (song 1 the
// chart itself, songs 2 and 3 shorter ones of other draws) and the live benchmarks play it
// (bench/DenseChartRecords.h gives it as records).
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace densechart {

constexpr int kTaps = 1500;
constexpr int kTicks = 75 * 48;

constexpr unsigned kSeed = 150;

// tick -> the seven lane cells; the seed draws the taps' lanes.
inline std::map<int, std::array<std::string, 7>> cells(int taps = kTaps, unsigned seed = kSeed) {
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
    std::mt19937 gen(seed);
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
inline std::string json(int taps = kTaps, unsigned seed = kSeed) {
    std::string out = "[{\"V\":1}";
    char head[64];
    for (const auto& [tick, row] : cells(taps, seed)) {
        std::snprintf(head, sizeof head, ",{\"BAR\":%d,\"BEAT\":%d", tick / 48, tick % 48);
        out += head;
        for (int lane = 0; lane < 7; ++lane)
            out += ",\"BUTTON" + std::to_string(lane + 1) + "\":\"" + row[size_t(lane)] + "\"";
        out += "}";
    }
    return out + "]";
}

// The development content's songs 1 to 3, each with a chart of its own: song 1 the dense chart
// (two minutes), song 2 at 900 taps (72 s) and song 3 at 600 taps (48 s), their lanes drawn
// apart. Every difficulty of a song plays its chart.
constexpr int kContentSongs = 3;
struct SongChart {
    int taps;
    unsigned seed;
};
inline SongChart contentSong(int song) {
    switch (song) {
        case 2: return {900, 2};
        case 3: return {600, 3};
        default: return {kTaps, kSeed};
    }
}
inline std::string songJson(int song) { return json(contentSong(song).taps, contentSong(song).seed); }

// The lane rows of the button table: where each lane's notes start and are judged.
struct Lane {
    int startX, startY, perfectX, perfectY;
};
inline std::array<Lane, 7> lanes() {
    std::array<Lane, 7> out{};
    for (int lane = 0; lane < 7; ++lane) out[size_t(lane)] = {568, 520, 120 + 150 * lane, 540};
    return out;
}

// The lane rows as the button table's JSON text (with the skipped first element).
inline std::string lanesJson() {
    std::string out = "[{\"V\":1}";
    char row[200];
    for (const Lane& l : lanes()) {
        std::snprintf(row, sizeof row,
                      ",{\"START_X\":%d,\"START_Y\":%d,\"PERFECT_X\":%d,\"PERFECT_Y\":%d,"
                      "\"BUTTON_CENTER_X\":%d,\"BUTTON_CENTER_Y\":%d}",
                      l.startX, l.startY, l.perfectX, l.perfectY, l.perfectX, l.perfectY);
        out += row;
    }
    return out + "]";
}

}  // namespace densechart
