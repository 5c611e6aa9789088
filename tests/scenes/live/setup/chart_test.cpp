// The chart build: the note-code cases, times, trails, the sort and the end marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "scenes/live/LiveChart.h"
#include "scenes/live/LiveRules.h"

namespace {

// A lane table whose lanes start at (100 + 100 x lane, 500) and hit at (100 + 100 x lane, 640 - 100),
// so every lane's path is 360 long.
RecordList laneTable() {
    RecordList lanes;
    for (int lane = 0; lane < 7; ++lane)
        lanes.push_back({{"START_X", 100 + 100 * lane}, {"START_Y", 500}, {"PERFECT_X", 100 + 100 * lane},
                         {"PERFECT_Y", 500}, {"BUTTON_CENTER_X", 100 + 100 * lane}, {"BUTTON_CENTER_Y", 520}});
    return lanes;
}

// One chart row: cells by lane ("" for empty).
Record row(int bar, int beat, std::array<const char*, 7> cells) {
    Record r{{"BAR", bar}, {"BEAT", beat}};
    for (int lane = 0; lane < 7; ++lane) r["BUTTON" + std::to_string(lane + 1)] = std::string(cells[size_t(lane)]);
    return r;
}
Record rowAt(int tick, int lane, const char* code) {
    std::array<const char*, 7> cells = {"", "", "", "", "", "", ""};
    cells[size_t(lane)] = code;
    return row(tick / 48, tick % 48, cells);
}

LiveChartTiming timing(float bpm = 120.0f, int timingSetting = 0) {
    LiveChartTiming t;
    t.tickSeconds = LiveSetupRules::tickSecondsFor(bpm);
    t.timingOffset = LiveSetupRules::timingOffsetFor(timingSetting);
    t.travelTime = 0.25f;  // 6 ticks: 60 px per tick, 6 pieces
    t.visibleHeight = 640.0f;
    t.autoSwipeWindow = 0.08f;
    return t;
}

struct Built {
    LiveChart chart;
    int lotteryCalls = 0;
};

void build(Built& b, const RecordList& rows, LiveChartTiming t = timing()) {
    ASSERT_EQ(LiveChart::validate(rows, laneTable()), "");
    b.chart.build(rows, laneTable(), t, [&b](int, bool swipe) {
        EXPECT_FALSE(swipe);
        ++b.lotteryCalls;
        return 0.05f;
    });
}

}  // namespace

TEST(LiveChartCases, LongRunsSwipeChainsAndMultiTaps) {
    struct Case {
        const char* name;
        RecordList rows;
        int notes, noteCount, trailPieces;
    };
    const int T = 12;  // one beat of ticks
        std::vector<Case> cases = {
        {"2,2,2 then empty", {rowAt(0, 2, "2"), rowAt(T, 2, "2"), rowAt(2 * T, 2, "2"), rowAt(3 * T, 5, "1")}, 2, 3, 12},
        {"run ends on the last row", {rowAt(0, 1, "2"), rowAt(T, 1, "2")}, 1, 1, 6},
        {"single long cell", {rowAt(0, 1, "2"), rowAt(T, 0, "1")}, 2, 2, 0},
        {"swipe 4, 5, 15", {rowAt(0, 3, "4"), rowAt(T, 4, "5"), rowAt(2 * T, 5, "15")}, 3, 1, 60},
        {"later separate 4 joins", {rowAt(0, 3, "4"), rowAt(T, 4, "5"), rowAt(5 * T, 5, "4")}, 3, 2, 60},
        {"multi-tap 3, 30, 3", {row(0, 0, {"", "3", "30", "3", "", "", ""})}, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b;
        build(b, c.rows);
        EXPECT_EQ(int(b.chart.noteList.size()), c.notes);
        EXPECT_EQ(b.chart.noteCount, c.noteCount);
        EXPECT_EQ(int(b.chart.trailList.size()), c.trailPieces);
        EXPECT_EQ(b.lotteryCalls, c.notes);
        EXPECT_EQ(b.chart.activeNotes.size(), b.chart.noteList.size());
    }
}

TEST(LiveChartCases, HoldFieldsAndTrailOpacity) {
    const int T = 12;
    Built b;
    build(b, {rowAt(0, 2, "2"), rowAt(T, 2, "2"), rowAt(2 * T, 2, "10"), rowAt(3 * T, 5, "1")});
    Panel* head = b.chart.noteList[0];
    EXPECT_EQ(head->kind, PanelKind::kLong);
    EXPECT_EQ(head->tailState, 0);
    EXPECT_EQ(head->tailKind, 4);  // the last cell's code 10
    EXPECT_FLOAT_EQ(head->endHitTime, float(2 * T) * (60.0f / 120.0f / 12.0f));
    EXPECT_FLOAT_EQ(head->endAppearTime, head->endHitTime - 0.25f);
    // The first tick rises from 0 by 26 to 130 over its six pieces; the last tick falls from 156.
    std::vector<float> opacities;
    for (Panel* p : b.chart.trailList) opacities.push_back(p->opacity);
    std::vector<float> expected = {0, 26, 52, 78, 104, 130, 156, 130, 104, 78, 52, 26};
    EXPECT_EQ(opacities, expected);
    for (Panel* p : b.chart.trailList) EXPECT_EQ(p->parentIndex, 0);
    EXPECT_FLOAT_EQ(b.chart.trailPieceSize.width, 134.0f);
    EXPECT_FLOAT_EQ(b.chart.trailPieceSize.height, 10.0f);
    // The second tick starts at the first joint's point.
    EXPECT_FLOAT_EQ(b.chart.trailList[6]->hitTime, float(T) * (60.0f / 120.0f / 12.0f));

    Built last;
    build(last, {rowAt(0, 1, "2"), rowAt(T, 1, "2")});
    EXPECT_EQ(last.chart.noteList[0]->tailState, 0);

    Built single;
    build(single, {rowAt(0, 1, "49"), rowAt(T, 5, "1")});
    EXPECT_EQ(single.chart.noteList[0]->tailState, 2);
    EXPECT_TRUE(single.chart.noteList[0]->fast);
    EXPECT_EQ(single.chart.noteList[0]->headKind, 2);
}

TEST(LiveChartCases, OpacityRisesTo178AndNeverBelowZero) {
    const int T = 12;
    Built b;
    RecordList rows;
    for (int i = 0; i < 5; ++i) rows.push_back(rowAt(i * T, 0, "2"));
    rows.push_back(rowAt(5 * T, 0, "1"));
    build(b, rows);  // four ticks of 6 pieces; the run ends on a non-empty row: no fade-out
    float maxSeen = 0;
    for (Panel* p : b.chart.trailList) maxSeen = std::max(maxSeen, p->opacity);
    EXPECT_FLOAT_EQ(maxSeen, 178.0f);
    EXPECT_FLOAT_EQ(b.chart.trailList.back()->opacity, 178.0f);
    EXPECT_EQ(b.chart.noteCount, 2);  // head + the single; the run has no counted release
}

TEST(LiveChartCases, SwipeChainPieces) {
    const int T = 12;
    Built b;
    build(b, {rowAt(0, 3, "4"), rowAt(T, 4, "5"), rowAt(2 * T, 5, "15")});
    Panel* head = b.chart.noteList[0];
    ASSERT_EQ(head->chain.size(), 2u);
    EXPECT_EQ(head->nextChainIndex, -1);
    EXPECT_TRUE(head->counted);
    EXPECT_FALSE(head->chain[0]->counted);  // 5
    EXPECT_TRUE(head->chain[1]->counted);   // 15
    EXPECT_EQ(head->chain[0]->chainIndex, 0);
    EXPECT_EQ(head->chain[1]->chainIndex, 1);
    EXPECT_EQ(head->chain[1]->chainHead, head);
    EXPECT_EQ(head->chain[1]->arrow, 0);
    // addLocus2: 30 pieces at 178 per step, diagonal, lane of the step's first lane.
    ASSERT_EQ(b.chart.trailList.size(), 60u);
    for (Panel* p : b.chart.trailList) {
        EXPECT_EQ(p->diagonal, 1);
        EXPECT_FLOAT_EQ(p->opacity, 178.0f);
    }
    EXPECT_EQ(b.chart.trailList[0]->lane, 3);
    EXPECT_EQ(b.chart.trailList[30]->lane, 4);
    EXPECT_EQ(b.chart.trailList[0]->parentIndex, 1);
    EXPECT_FLOAT_EQ(b.chart.diagonalPieceSize.width, 100.0f / 30.0f);
    EXPECT_FLOAT_EQ(b.chart.diagonalPieceSize.height, 67.0f);
    EXPECT_FLOAT_EQ(b.chart.trailList[29]->hitX, 500.0f);  // the last piece reaches the next lane
}

TEST(LiveChartCases, MultiTapAndEndMarker) {
    Built b;
    LiveChartTiming t = timing(120.0f, 5);
    build(b, {row(1, 0, {"", "3", "30", "3", "", "", ""}), rowAt(96, 6, "-1")}, t);
    ASSERT_EQ(b.chart.noteList.size(), 1u);
    Panel* multi = b.chart.noteList[0];
    EXPECT_EQ(multi->kind, 3);
    EXPECT_EQ(multi->subtype, 0);
    ASSERT_EQ(multi->subNotes.size(), 3u);
    EXPECT_EQ(multi->subNotes[0].lane, 1);
    EXPECT_EQ(multi->subNotes[2].noteId, 200002);
    EXPECT_EQ(multi->subNotes[1].judge, -1);
    ASSERT_EQ(b.chart.endMarkerList.size(), 1u);
    EXPECT_FLOAT_EQ(b.chart.endMarkerList[0]->hitTime, 96.0f * t.tickSeconds + t.timingOffset + 3.0f);
}

TEST(LiveChartTimes, HitAndAppearInSinglePrecision) {
    Built plain, early;
    RecordList rows = {row(3, 7, {"1", "", "", "", "", "", ""})};
    build(plain, rows, timing(150.0f, 0));
    build(early, rows, timing(150.0f, 5));
    float tick = 60.0f / 150.0f / 12.0f;
    EXPECT_EQ(plain.chart.noteList[0]->hitTime, float(3 * 48 + 7) * tick + 0.0f);
    EXPECT_EQ(plain.chart.noteList[0]->appearTime, plain.chart.noteList[0]->hitTime - 0.25f);
    EXPECT_NEAR(plain.chart.noteList[0]->hitTime - early.chart.noteList[0]->hitTime, 0.2f, 1e-6);
}

TEST(LiveChartRefusal, ValidateNamesTheMissingPiece) {
    RecordList lanes = laneTable();
    RecordList chart = {rowAt(0, 0, "1")};
    EXPECT_EQ(LiveChart::validate(chart, lanes), "");
    RecordList six(lanes.begin(), lanes.begin() + 6);
    EXPECT_NE(LiveChart::validate(chart, six), "");
    RecordList noX = lanes;
    noX[4].erase("PERFECT_X");
    EXPECT_NE(LiveChart::validate(chart, noX), "");
    RecordList noButton = chart;
    noButton[0].erase("BUTTON7");
    EXPECT_NE(LiveChart::validate(noButton, lanes), "");
    // No counted note: the build answers noteCount 0 (the scene refuses it).
    Built b;
    build(b, {rowAt(0, 0, "-1"), rowAt(12, 2, "5")});
    EXPECT_EQ(b.chart.noteCount, 0);
}

namespace {
// The selection sort the frame loop's order is defined by.
std::vector<Panel*> selectionSort(std::vector<Panel*> in) {
    std::vector<Panel*> out;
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
}  // namespace

TEST(LiveChartSort, EqualsTheSelectionSortOnManyTies) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> times(0, 400);  // 10,000 items on 401 times: many ties
    std::vector<std::unique_ptr<Panel>> owner;
    std::vector<Panel*> items;
    for (int i = 0; i < 10000; ++i) {
        owner.push_back(std::make_unique<Panel>());
        owner.back()->appearTime = float(times(gen)) * 0.25f - 10.0f;
        owner.back()->noteId = i;
        items.push_back(owner.back().get());
    }
    EXPECT_EQ(LiveChart::sortNodes(items), selectionSort(items));
}

// The build in pieces: each piece within its bound (kStepRows rows read or walked, one lane, about
// kStepPanels panels of swipe chains), no window drawn until drawWindows, which draws them once, in
// the order and for the lanes of the whole build.
TEST(LiveChartSteps, PiecesAreBoundedAndTheWindowsAreDrawnAfterInBuildOrder) {
    const int T = 12;
    const size_t rowsPerPiece = LiveChart::kStepRows;
    // Singles over every lane, a multi-tap every tenth row and a hold every 25th.
    RecordList mixed;
    for (int i = 0; int(mixed.size()) < int(rowsPerPiece * 2 + 10); ++i) {
        if (i % 10 == 0)
            mixed.push_back(row(i, 0, {"", "3", "", "3", "", "", ""}));
        else if (i % 25 == 1)
            mixed.push_back(rowAt(i * 4 * T, 6, "2")), mixed.push_back(rowAt(i * 4 * T + T, 6, "2"));
        else
            mixed.push_back(rowAt(i * 4 * T, i % 6, "1"));
    }
    // Two chains of 100 cells on lanes 0/1 and 3/4 (too far apart to join), their heads in rows 0
    // and 1: 3,070 panels each, whose walks stop where a piece is full and go on in the next: four
    // pieces of at most kStepPanels panels and a link.
    RecordList chains;
    for (int i = 0; i < 100; ++i) {
        chains.push_back(rowAt(i * 2 * T, i % 2, i == 0 ? "4" : "5"));
        chains.push_back(rowAt(i * 2 * T + T, 3 + i % 2, i == 0 ? "4" : "5"));
    }
    struct Case {
        const char* what;
        const RecordList& rows;
        int steps;
    } cases[] = {
        {"three pieces of rows", mixed, 3 + 7 + 3 + 1 + 1},
        {"chains of more panels than a piece", chains, 1 + 7 + 4 + 1 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> wholeLanes, stepLanes;
        Built whole;
        whole.chart.build(c.rows, laneTable(), timing(), [&](int lane, bool) {
            wholeLanes.push_back(lane);
            return 0.01f * float(wholeLanes.size());
        });
        LiveChart stepped;
        std::vector<std::string> stages;
        stepped.onBuildStage = [&](const char* stage) { stages.push_back(stage); };
        stepped.begin(c.rows, laneTable(), timing());
        int steps = 0;
        size_t made = 0;
        for (bool over = false; !over; ++steps) {
            over = stepped.step();
            EXPECT_LE(stepped.store.size() - made, LiveChart::kStepPanels + 30) << "a link's panels over at most";
            made = stepped.store.size();
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(stages, (std::vector<std::string>{"read", "long notes and singles", "swipes", "multi-taps", "sort"}));
        ASSERT_EQ(stepped.noteList.size(), whole.chart.noteList.size());
        EXPECT_EQ(stepped.trailList.size(), whole.chart.trailList.size());
        for (Panel* p : stepped.noteList) EXPECT_EQ(p->autoWindow, 0.0f);
        const auto lottery = [&](int lane, bool swipe) {
            EXPECT_FALSE(swipe);
            stepLanes.push_back(lane);
            return 0.01f * float(stepLanes.size());
        };
        stepped.drawWindows(lottery);
        EXPECT_EQ(stepLanes, wholeLanes);
        for (size_t i = 0; i < stepped.noteList.size(); ++i) {
            EXPECT_EQ(stepped.noteList[i]->autoWindow, whole.chart.noteList[i]->autoWindow) << i;
            EXPECT_EQ(stepped.noteList[i]->hitTime, whole.chart.noteList[i]->hitTime) << i;
        }
        stepped.drawWindows(lottery);
        EXPECT_EQ(stepLanes.size(), wholeLanes.size()) << "the windows are drawn once";
        // The built chart moves whole: its panels stay where they are.
        Panel* first = stepped.noteList.front();
        LiveChart taken;
        taken = std::move(stepped);
        EXPECT_EQ(taken.noteList.front(), first);
        EXPECT_EQ(taken.noteCount, whole.chart.noteCount);
    }
}

TEST(LiveChartOwnership, EveryPanelIsOwnedOnceAndOutlivesTheActiveLists) {
    const int T = 12;
    Built b;
    build(b, {rowAt(0, 2, "2"), rowAt(T, 2, "2"), rowAt(2 * T, 2, "2"), rowAt(3 * T, 5, "1"), rowAt(4 * T, 3, "4"),
              rowAt(5 * T, 4, "5"), rowAt(6 * T, 0, "-1")});
    LiveChart& c = b.chart;
    EXPECT_EQ(c.store.size(), c.noteList.size() + c.trailList.size() + c.endMarkerList.size());
    // The frame loop takes a finished hold out of the active list; its trail still reads it.
    Panel* hold = c.noteList[0];
    c.activeNotes.erase(std::find(c.activeNotes.begin(), c.activeNotes.end(), hold));
    hold->state = 3;
    for (Panel* piece : c.trailList)
        if (piece->diagonal == 0) {
            EXPECT_EQ(c.noteList[size_t(piece->parentIndex)]->state, 3);
        }
    c.clear();
    EXPECT_TRUE(c.store.empty());
    EXPECT_TRUE(c.noteList.empty());
    EXPECT_EQ(c.noteCount, 0);
}
