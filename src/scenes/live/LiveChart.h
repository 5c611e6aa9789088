// LiveChart: the notes of one live, built once from the song's note chart and the lane table.
//
// Every Panel made here (notes, trail pieces, end markers) is owned once, by `store`, and freed
// when the chart is cleared or destroyed (with the live scene). The lists hold plain pointers into
// the store: noteList and trailList in build order (looked up by index through parentIndex),
// activeNotes and activeTrail sorted for the frame loop, which takes finished panels out of the
// active lists without freeing them, so a trail piece can always read its parent note.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "scenes/live/Panel.h"

struct LiveChartTiming {
    float tickSeconds = 0.0f;     // 60 / BPM / 12
    float timingOffset = 0.0f;    // added to every hit time
    float travelTime = 0.5f;      // seconds from a lane's start point to its hit point
    float visibleHeight = 640.0f; // the hit point's y is counted from the top in the lane table
    float autoSwipeWindow = 0.0f; // the GREAT swipe window, copied into every note
};

struct LivePieceSize {
    float width = 0.0f;
    float height = 0.0f;
};

class LiveChart {
public:
    static constexpr int kLanes = 7;
    static constexpr int kNoteIdBase = 200000;

    // Draws one note's autoplay window for a lane (swipe false from the build).
    using Lottery = std::function<float(int lane, bool swipe)>;

    LiveChart() = default;
    LiveChart(const LiveChart&) = delete;
    LiveChart& operator=(const LiveChart&) = delete;

    // Why the chart or the lane table cannot be built from ("" when they can): a lane table of
    // fewer than seven rows or a lane row without a column the build reads, a chart row without
    // "BAR", "BEAT" or a "BUTTON1".."BUTTON7" column. (A chart without a counted note shows
    // itself as noteCount 0 after the build.)
    static std::string validate(const RecordList& chart, const RecordList& lanes);

    // The three passes (long notes, singles and end markers; swipe chains; multi-taps), then the
    // sorted active lists. Call on a chart that validate() accepted. Anything built before is
    // freed first.
    void build(const RecordList& chart, const RecordList& lanes, const LiveChartTiming& timing,
               const Lottery& lottery);
    // Told after each stage of build(): "read", "long notes and singles", "swipes", "multi-taps",
    // "sort" (the benchmark times the stages with it).
    std::function<void(const char* stage)> onBuildStage;

    // Hold trail of one tick starting at (appear, hit) in the lane; moves the running opacity.
    void addLocus(int lane, float appear, float hit, float& opacity, bool last, int parentIndex, bool fast);
    // The 30 lane-to-lane pieces of a swipe chain from one lane towards the next over `ticks`.
    void addLocus2(int fromLane, int toLane, int ticks, float appear, float hit, float& opacity, bool last,
                   int parentIndex);

    // Latest appear time first, ties in input order (a stable O(n log n) sort).
    static std::vector<Panel*> sortNodes(std::vector<Panel*> nodes);

    // Frees every panel and empties every list.
    void clear();

    // Owner of every panel.
    std::vector<std::unique_ptr<Panel>> store;
    std::vector<Panel*> noteList;
    std::vector<Panel*> trailList;
    std::vector<Panel*> activeNotes;
    std::vector<Panel*> activeTrail;
    std::vector<Panel*> endMarkerList;
    int noteCount = 0;
    LivePieceSize trailPieceSize;
    LivePieceSize diagonalPieceSize;

private:
    struct LanePoint {
        float startX = 0.0f, startY = 0.0f, hitX = 0.0f, hitY = 0.0f;
    };
    struct Row {
        int tick = 0;        // BAR * 48 + BEAT
        float hit = 0.0f;    // hit time with the offset
        int code[kLanes];    // kEmpty for an empty cell
    };
    static constexpr int kEmpty = -2147483647 - 1;

    Panel* make();
    void placeOnLane(Panel* p, int lane) const;
    static std::vector<Row> readRows(const RecordList& chart, const LiveChartTiming& timing);

    void passLongAndSingles(std::vector<Row>& rows);
    void passSwipes(std::vector<Row>& rows);
    void passMultiTaps(std::vector<Row>& rows);

    LiveChartTiming timing_;
    Lottery lottery_;
    LanePoint lanes_[kLanes];
};
