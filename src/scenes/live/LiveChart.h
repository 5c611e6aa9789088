// LiveChart: the notes of one live, built once from the song's note chart and the lane table.
//
// Every Panel made here (notes, trail pieces, end markers) is owned once, by `store`, and freed
// when the chart is cleared or destroyed (with the live scene). The lists hold plain pointers into
// the store: noteList and trailList in build order (looked up by index through parentIndex),
// activeNotes and activeTrail sorted for the frame loop, which takes finished panels out of the
// active lists without freeing them, so a trail piece can always read its parent note.
//
// The build runs whole (build) or in pieces of bounded work (begin, then step until it answers
// true), so a live can spread it over the frames before it needs the chart; either way the autoplay
// windows are drawn after the panels are made, in the order the panels were made (drawWindows).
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

    // Chart rows a piece of the stepwise build reads or looks through at most, and the panels after
    // which a piece of the swipe chains ends (within a chain's walk too).
    static constexpr size_t kStepRows = 500;
    static constexpr size_t kStepPanels = 2000;

    LiveChart();
    ~LiveChart();
    LiveChart(const LiveChart&) = delete;
    LiveChart& operator=(const LiveChart&) = delete;
    // The panels and lists move with the chart (the panels themselves stay where they are).
    LiveChart(LiveChart&&) noexcept;
    LiveChart& operator=(LiveChart&&) noexcept;

    // Why the chart or the lane table cannot be built from ("" when they can): a lane table of
    // fewer than seven rows or a lane row without a column the build reads, a chart row without
    // "BAR", "BEAT" or a "BUTTON1".."BUTTON7" column. (A chart without a counted note shows
    // itself as noteCount 0 after the build.)
    static std::string validate(const RecordList& chart, const RecordList& lanes);

    // The three passes (long notes, singles and end markers; swipe chains; multi-taps), then the
    // sorted active lists, then the autoplay windows drawn (drawWindows). Call on a chart that
    // validate() accepted. Anything built before is freed first.
    void build(const RecordList& chart, const RecordList& lanes, const LiveChartTiming& timing,
               const Lottery& lottery);
    // The same build in pieces: begin() frees anything built before and takes the chart, which the
    // caller keeps unchanged until the build is over; each step() does the next piece (at most
    // kStepRows rows read, one lane's long notes and singles, the swipe chains of at most
    // kStepRows rows or kStepPanels panels, the multi-taps, the sorts) and answers whether the
    // panels are all made.
    // The windows are left to drawWindows.
    void begin(const RecordList& chart, const RecordList& lanes, const LiveChartTiming& timing);
    bool step();
    // Draws the autoplay window of every note that takes one, in the order the build made them
    // (a single, a long note's head, a swipe piece, a multi-tap with the lane of its first cell),
    // once: a second call draws nothing. Without a lottery every window stays 0.
    void drawWindows(const Lottery& lottery);
    // Told after each stage of the build: "read", "long notes and singles", "swipes",
    // "multi-taps", "sort", and "draws" after drawWindows (the benchmark times the stages with it).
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

    // The stages of the stepwise build, in order.
    enum class Stage { Idle, Read, LongAndSingles, Swipes, MultiTaps, Sort, Built };
    // A note whose window is still to be drawn, and the lane it is drawn for.
    struct Draw {
        Panel* panel;
        int lane;
    };
    class SwipeCells;

    Panel* make();
    void placeOnLane(Panel* p, int lane) const;
    // A note of the lane hit at `hit`: its times, its path, its id, its draw to come.
    void placeNote(Panel* p, int lane, float hit);
    void stageDone(const char* name, Stage next);
    void readRows(size_t from, size_t to);

    void passLongAndSingles(int lane);
    // One piece of the swipe chains: the walk left unfinished, then the chains of the heads found in
    // the next kStepRows rows, until kStepPanels panels are made (a walk then stops where it is);
    // answers whether the pass is over.
    bool passSwipes();
    void startChain(size_t row, int lane);
    void walkChain(const std::function<bool()>& full);
    Panel* swipePiece(size_t row, int lane);
    static bool rowHasMulti(const Row& row);
    void passMultiTaps();

    LiveChartTiming timing_;
    LanePoint lanes_[kLanes];
    // The walk of a swipe chain: its head (null when no walk is under way), the lane it is on, the
    // last piece's times and tick, the next piece's index, and the cell its next piece lies at or
    // after.
    struct SwipeWalk {
        Panel* head = nullptr;
        int current = 0;
        float lastAppear = 0.0f, lastHit = 0.0f;
        int lastTick = 0;
        int chainIndex = 0;
        size_t fromRow = 0;
        int fromLane = 0;
    };
    // The stepwise build's place: the stage, the chart it reads, its rows so far, the next row or
    // lane of the stage (in the swipe pass, the next row and lane to look at for a head, and the
    // walk under way), the swipe cells left.
    Stage stage_ = Stage::Idle;
    const RecordList* chart_ = nullptr;
    std::vector<Row> rows_;
    size_t next_ = 0;
    int swipeLane_ = 0;
    SwipeWalk walk_;
    std::unique_ptr<SwipeCells> swipeCells_;
    std::vector<Draw> draws_;
};
