/*
 * Carries a chart load forward one bounded piece per call: table read, check, then panel build.
 * chart_ builds from the rows table_ holds, so finish hands the table on only once the build is
 * over. A refused chart goes straight to Done.
 */
#include "scenes/live/LiveChartLoad.h"

#include <utility>

LiveChartLoad::LiveChartLoad(std::string chartFile, RecordList lanes, const LiveChartTiming& timing)
    : table_(std::move(chartFile)), lanes_(std::move(lanes)), timing_(timing) {}

bool LiveChartLoad::step() {
    switch (stage_) {
        case Stage::Read:
            if (!table_.step()) break;
            // The check is a light walk over the rows: it goes with the read's last piece.
            refusal_ = LiveChart::validate(table_.rows(), lanes_);
            if (!refusal_.empty()) {
                stage_ = Stage::Done;
                break;
            }
            chart_.begin(table_.rows(), lanes_, timing_);
            stage_ = Stage::Build;
            break;
        case Stage::Build:
            if (chart_.step()) stage_ = Stage::Done;
            break;
        case Stage::Done: break;
    }
    return done();
}

void LiveChartLoad::retime(const LiveChartTiming& timing) {
    const LiveChartTiming& t = timing_;
    if (t.tickSeconds == timing.tickSeconds && t.timingOffset == timing.timingOffset &&
        t.travelTime == timing.travelTime && t.visibleHeight == timing.visibleHeight &&
        t.autoSwipeWindow == timing.autoSwipeWindow)
        return;
    timing_ = timing;
    // During the read, storing the timing is enough, since step passes it to begin later. A
    // refusal doesn't depend on timing.
    if (stage_ == Stage::Read || !refusal_.empty()) return;
    // A finished chart goes back to Build, so done() answers false until step has rebuilt it.
    chart_.begin(table_.rows(), lanes_, timing_);
    stage_ = Stage::Build;
}

void LiveChartLoad::finish(LiveChart& into) {
    if (!done()) return;
    if (refusal_.empty()) into = std::move(chart_);
    table_.keep();
}
