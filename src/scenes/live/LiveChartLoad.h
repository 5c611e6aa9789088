// LiveChartLoad: a live's chart made over the frames before the live needs it. Each step does one
// piece of bounded work: the chart table read (DataMaster::TableRead), then checked against the
// lane table (LiveChart::validate), then built (LiveChart::begin, step) into a chart of its own.
// The live takes the chart once it is whole (finish) and draws its autoplay windows then, so the
// draws come from the random source where the whole build drew them.
#pragma once

#include <string>

#include "data/Record.h"
#include "data/master/DataMaster.h"
#include "scenes/live/LiveChart.h"

class LiveChartLoad {
public:
    // The chart table's file name, a copy of the lane table (seven rows or more, as
    // LiveChart::validate asks) and the build's timing.
    LiveChartLoad(std::string chartFile, RecordList lanes, const LiveChartTiming& timing);

    // The build's timing changed (the chart-check tool's BPM, chosen while the live waits): a chart
    // built or begun with another timing is built again from the start with this one.
    void retime(const LiveChartTiming& timing);
    // Does the next piece; answers whether everything is done (then it does nothing more).
    bool step();
    bool done() const { return stage_ == Stage::Done; }
    // Once done: why the chart cannot be built ("" when it can: validate's answer).
    const std::string& refusal() const { return refusal_; }
    // Once done: the chart table goes to the master cache (as the live's read of it always has),
    // and the built chart, its windows not drawn yet, moves into `into` (nothing moves for a
    // refused chart).
    void finish(LiveChart& into);

private:
    enum class Stage { Read, Build, Done };
    Stage stage_ = Stage::Read;
    DataMaster::TableRead table_;
    RecordList lanes_;
    LiveChartTiming timing_;
    std::string refusal_;
    LiveChart chart_;
};
