// The dense chart of the development content (tools/content/DenseChart.h) as the records the
// live benchmarks play.
#pragma once

#include "DenseChart.h"
#include "data/Record.h"

namespace densechart {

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

// The lane rows as records of the button table.
inline RecordList laneRows() {
    RecordList out;
    for (const Lane& l : lanes())
        out.push_back({{"START_X", l.startX}, {"START_Y", l.startY}, {"PERFECT_X", l.perfectX},
                       {"PERFECT_Y", l.perfectY}, {"BUTTON_CENTER_X", l.perfectX}, {"BUTTON_CENTER_Y", l.perfectY}});
    return out;
}

}  // namespace densechart
