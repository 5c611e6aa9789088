// The whole chart build output on a chart full of swipe chains (long zig-zag chains, chains crossing
// each other, rows that extend a chain twice, chains that meet their next piece after a gap, pieces
// no chain reaches) and a random tail of every note code, compared line by line with the output
// kept in tests/fixtures/live/chain_chart_build.txt. Every note and marker is written in build
// order with every field the build sets; trail pieces are written in runs of one parent.
//
// SEVENLANE_WRITE_FIXTURES=1 rewrites the kept output from the current build instead.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>

#include "scenes/live/LiveChart.h"
#include "scenes/live/LiveRules.h"

namespace {

const std::string kFixture = std::string(SEVENLANE_TEST_FIXTURES) + "/live/chain_chart_build.txt";

using Cells = std::array<std::string, 7>;

// tick -> cells; later puts on the same cell replace earlier ones.
class ChartSketch {
public:
    void put(int tick, int lane, const char* code) { rows_[tick][size_t(lane)] = code; }
    // One row with several cells: lane/code pairs.
    void row(int tick, std::initializer_list<std::pair<int, const char*>> cells) {
        for (const auto& [lane, code] : cells) put(tick, lane, code);
    }
    RecordList records() const {
        RecordList out;
        for (const auto& [tick, cells] : rows_) {
            Record r{{"BAR", tick / 48}, {"BEAT", tick % 48}};
            for (int lane = 0; lane < 7; ++lane) r["BUTTON" + std::to_string(lane + 1)] = cells[size_t(lane)];
            out.push_back(std::move(r));
        }
        return out;
    }

private:
    std::map<int, Cells> rows_;
};

// One chart per case, so that no chain of one case runs into the next (a chain walks to the end of
// its chart).
std::vector<std::pair<std::string, RecordList>> chainCharts() {
    std::vector<std::pair<std::string, RecordList>> charts;
    const char* cont[] = {"5", "7", "14", "15"};
    {
        // A long chain zig-zagging over every lane with every continuation code.
        ChartSketch s;
        int t = 0;
        s.put(t, 0, "4");
        const int path[] = {1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 2, 1};
        for (int i = 0; i < 17; ++i) s.put(t += 3, path[i], cont[i % 4]);
        charts.emplace_back("zig-zag", s.records());
    }
    {
        // Two chains crossing: heads on lanes 1 and 5 in one row, pieces walking towards each other.
        ChartSketch s;
        int t = 0;
        s.row(t, {{1, "4"}, {5, "6"}});
        s.row(t += 3, {{2, "5"}, {4, "7"}});
        s.row(t += 3, {{3, "14"}});
        s.row(t += 3, {{2, "15"}, {4, "5"}});
        s.row(t += 3, {{3, "7"}, {5, "14"}});
        s.row(t += 3, {{2, "5"}, {4, "15"}, {6, "7"}});
        charts.emplace_back("crossing", s.records());
    }
    {
        // One row extending a chain twice, and a start piece ending its row early.
        ChartSketch s;
        int t = 0;
        s.put(t, 2, "4");
        s.row(t += 3, {{3, "5"}, {4, "7"}, {5, "15"}});
        s.row(t += 3, {{4, "6"}, {5, "5"}, {6, "5"}});
        s.row(t += 3, {{3, "5"}, {6, "14"}});
        s.row(t += 3, {{2, "7"}, {4, "4"}});
        charts.emplace_back("one row twice", s.records());
    }
    {
        // A chain whose next piece comes after a long gap, and pieces no chain can reach.
        ChartSketch s;
        int t = 0;
        s.put(t, 3, "6");
        s.put(t += 3, 4, "5");
        for (int i = 0; i < 6; ++i) s.row(t += 6, {{0, "1"}, {6, "1"}});
        s.put(t += 96, 5, "15");
        s.put(t += 3, 0, "7");
        s.put(t += 3, 2, "14");
        s.put(t += 200, 4, "7");
        charts.emplace_back("gap", s.records());
    }
    {
        // Holds and swipes joined: a hold ending into a head, a head above a hold, a head beside a
        // multi-tap.
        ChartSketch s;
        int t = 0;
        s.row(t, {{1, "2"}});
        s.row(t += 3, {{1, "2"}});
        s.row(t += 3, {{1, "4"}, {4, "3"}, {5, "30"}});
        s.row(t += 3, {{2, "5"}, {6, "2"}});
        s.row(t += 3, {{6, "2"}});
        s.row(t += 3, {{5, "6"}, {6, "49"}});
        s.row(t += 3, {{4, "15"}, {6, "49"}});
        s.row(t += 3, {{3, "4"}, {1, "41"}, {2, "41"}});
        charts.emplace_back("holds and multi-taps", s.records());
    }
    {
        // Random rows over every code, with gaps.
        const char* codes[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
                               "14", "15", "20", "21", "30", "40", "41", "44", "49"};
        ChartSketch s;
        int t = 0;
        std::mt19937 gen(23);
        for (int i = 0; i < 50; ++i) {
            t += 1 + int(gen() % 4);
            if (gen() % 9 == 0) t += 30;
            for (int lane = 0; lane < 7; ++lane)
                if (gen() % 3 == 0) s.put(t, lane, codes[gen() % (sizeof codes / sizeof *codes)]);
        }
        s.put(t += 6, 3, "-1");
        charts.emplace_back("random", s.records());
    }
    return charts;
}

RecordList laneTable() {
    RecordList lanes;
    for (int lane = 0; lane < 7; ++lane)
        lanes.push_back({{"START_X", 568 - 20 * lane}, {"START_Y", 520}, {"PERFECT_X", 120 + 150 * lane},
                         {"PERFECT_Y", 540 - 7 * lane}, {"BUTTON_CENTER_X", 120 + 150 * lane},
                         {"BUTTON_CENTER_Y", 540}});
    return lanes;
}

// Floats in hexadecimal, exact. Fields at zero (a new Panel's value) are left out of a line.
std::string hexFloat(float v) {
    char text[48];
    std::snprintf(text, sizeof text, "%a", double(v));
    return text;
}

class Writer {
public:
    Writer& operator()(const char* name, int v) {
        if (v != 0) out_ << ' ' << name << '=' << v;
        return *this;
    }
    Writer& operator()(const char* name, float v) {
        if (v != 0.0f || std::signbit(v)) out_ << ' ' << name << '=' << hexFloat(v);
        return *this;
    }
    std::ostringstream& raw() { return out_; }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

void panelFields(Writer& w, const Panel& p) {
    w("kind", p.kind)("subtype", p.subtype)("lane", p.lane)("noteId", p.noteId)("hit", p.hitTime)(
        "appear", p.appearTime)("endHit", p.endHitTime)("endAppear", p.endAppearTime)("state", p.state)(
        "tailState", p.tailState)("sx", p.startX)("sy", p.startY)("hx", p.hitX)("hy", p.hitY)("dist", p.distance)(
        "angle", p.angle)("holdJoin", p.holdJoin)("swipeJoin", p.swipeJoin)("multiInRow", p.multiInRow)(
        "parent", p.parentIndex)("fast", int(p.fast))("multiDone", int(p.multiDone))(
        "nextChain", p.nextChainIndex)("counted", int(p.counted))("chainIndex", p.chainIndex)(
        "opacity", p.opacity)("diagonal", p.diagonal)("arrow", p.arrow)("headKind", p.headKind)(
        "tailKind", p.tailKind)("auto", p.autoWindow)("autoSwipe", p.autoSwipeWindow);
}

// 64-bit FNV-1a over text.
uint64_t fnv(const std::string& text, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::vector<std::string> describe(const LiveChart& chart) {
    std::unordered_map<const Panel*, size_t> index;
    for (size_t i = 0; i < chart.noteList.size(); ++i) index[chart.noteList[i]] = i;
    auto at = [&](const Panel* p) { return p ? int(index.at(p)) : -1; };

    std::vector<std::string> lines;
    lines.push_back("notes " + std::to_string(chart.noteList.size()) + " noteCount " +
                    std::to_string(chart.noteCount) + " trail " + std::to_string(chart.trailList.size()) +
                    " markers " + std::to_string(chart.endMarkerList.size()));
    Writer sizes;
    sizes("trailW", chart.trailPieceSize.width)("trailH", chart.trailPieceSize.height)(
        "diagW", chart.diagonalPieceSize.width)("diagH", chart.diagonalPieceSize.height);
    lines.push_back("sizes" + sizes.str());
    for (size_t i = 0; i < chart.noteList.size(); ++i) {
        const Panel& p = *chart.noteList[i];
        Writer w;
        w.raw() << "N" << i;
        panelFields(w, p);
        w("head", at(p.chainHead) + 1);  // the head's index + 1, so no head is left out
        if (!p.chain.empty()) w.raw() << " chain=";
        for (const Panel* c : p.chain) w.raw() << at(c) << ',';
        for (const Panel::PanelInfo& s : p.subNotes)
            w.raw() << " sub=" << s.lane << '/' << s.state << '/' << hexFloat(s.startX) << '/' << hexFloat(s.startY)
                    << '/' << hexFloat(s.hitX) << '/' << hexFloat(s.hitY) << '/' << s.noteId << '/'
                    << hexFloat(s.distance) << '/' << hexFloat(s.angle) << '/' << s.judge;
        lines.push_back(w.str());
    }
    // Trail pieces: one line per run of consecutive pieces of one parent and one kind, with the
    // first piece in full and a hash of every piece's fields.
    for (size_t i = 0; i < chart.trailList.size();) {
        size_t end = i;
        uint64_t h = fnv("");
        while (end < chart.trailList.size() && chart.trailList[end]->parentIndex == chart.trailList[i]->parentIndex &&
               chart.trailList[end]->diagonal == chart.trailList[i]->diagonal) {
            Writer piece;
            panelFields(piece, *chart.trailList[end]);
            h = fnv(piece.str(), h);
            ++end;
        }
        Writer w;
        w.raw() << "T" << i << " count=" << (end - i);
        panelFields(w, *chart.trailList[i]);
        w.raw() << " hash=" << std::hex << h;
        lines.push_back(w.str());
        i = end;
    }
    for (size_t i = 0; i < chart.endMarkerList.size(); ++i) {
        Writer w;
        w.raw() << "M" << i;
        panelFields(w, *chart.endMarkerList[i]);
        lines.push_back(w.str());
    }
    auto order = [&](const char* name, const std::vector<Panel*>& list) {
        std::ostringstream o;
        o << name;
        for (const Panel* p : list) o << ' ' << p->noteId << '/' << p->kind;
        lines.push_back(o.str());
    };
    order("activeNotes", chart.activeNotes);
    std::ostringstream trailOrder;
    uint64_t h = fnv("");
    for (const Panel* p : chart.activeTrail) h = fnv(std::to_string(p->noteId) + ",", h);
    trailOrder << "activeTrail " << chart.activeTrail.size() << " hash=" << std::hex << h;
    lines.push_back(trailOrder.str());
    return lines;
}

std::vector<std::string> buildLines() {
    LiveChartTiming t;
    t.tickSeconds = LiveSetupRules::tickSecondsFor(163.0f);
    t.timingOffset = LiveSetupRules::timingOffsetFor(3);
    t.travelTime = 0.6f;
    t.visibleHeight = 640.0f;
    t.autoSwipeWindow = 0.07f;
    const RecordList lanes = laneTable();
    std::vector<std::string> lines;
    for (const auto& [name, rows] : chainCharts()) {
        EXPECT_EQ(LiveChart::validate(rows, lanes), "") << name;
        int calls = 0;
        LiveChart chart;
        // Every draw answers its own number, so the lines show the order the notes were made in.
        chart.build(rows, lanes, t, [&calls](int lane, bool) { return float(++calls) * 0.001f + float(lane); });
        lines.push_back("chart " + name);
        for (std::string& line : describe(chart)) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

TEST(LiveChartOutput, ChainChartBuildsAsKept) {
    const std::vector<std::string> lines = buildLines();
    if (std::getenv("SEVENLANE_WRITE_FIXTURES")) {
        std::ofstream out(kFixture);
        for (const std::string& line : lines) out << line << '\n';
        ASSERT_TRUE(out.good()) << kFixture;
        GTEST_SKIP() << "kept output rewritten: " << kFixture;
    }
    std::ifstream in(kFixture);
    ASSERT_TRUE(in.good()) << kFixture;
    std::vector<std::string> kept;
    for (std::string line; std::getline(in, line);) kept.push_back(line);
    ASSERT_GT(kept.size(), 50u);
    for (size_t i = 0; i < std::max(kept.size(), lines.size()); ++i) {
        const std::string want = i < kept.size() ? kept[i] : "<none>";
        const std::string got = i < lines.size() ? lines[i] : "<none>";
        ASSERT_EQ(got, want) << "line " << i + 1;
    }
}

namespace {

// The chain rule walked literally: every later row, lanes 0 to 6, to the end of the chart. Gives
// the swipe pieces in the order they are made: (row, lane, index of the chain's head piece or -1).
struct Piece {
    size_t row;
    int lane;
    int head;
    bool operator==(const Piece& o) const { return row == o.row && lane == o.lane && head == o.head; }
};
std::vector<Piece> literalChains(std::vector<std::array<int, 7>> codes) {
    auto start = [](int c) { return c == 4 || c == 6; };
    auto continuation = [](int c) { return c == 5 || c == 7 || c == 14 || c == 15; };
    std::vector<Piece> out;
    for (size_t r = 0; r < codes.size(); ++r)
        for (int lane = 0; lane < 7; ++lane) {
            if (!start(codes[r][size_t(lane)])) continue;
            codes[r][size_t(lane)] = 0;
            const int head = int(out.size());
            out.push_back({r, lane, -1});
            int current = lane;
            for (size_t r2 = r + 1; r2 < codes.size(); ++r2)
                for (int l2 = 0; l2 < 7; ++l2) {
                    const int c = codes[r2][size_t(l2)];
                    if (std::abs(l2 - current) != 1 || !(start(c) || continuation(c))) continue;
                    codes[r2][size_t(l2)] = 0;
                    out.push_back({r2, l2, head});
                    current = l2;
                    if (!continuation(c)) break;
                }
        }
    return out;
}

}  // namespace

TEST(LiveChartOutput, SwipeChainsFollowTheLiteralWalkOnRandomCharts) {
    const char* codes[] = {"", "", "", "1", "2", "3", "4", "5", "6", "7", "14", "15"};
    std::mt19937 gen(230);
    for (int chart = 0; chart < 300; ++chart) {
        SCOPED_TRACE(chart);
        ChartSketch s;
        std::vector<std::array<int, 7>> cells;
        const int rowsWanted = 1 + int(gen() % 60);
        const size_t kinds = 3 + gen() % 10;  // some charts swipe-heavy, some sparse
        for (int r = 0; r < rowsWanted; ++r) {
            std::array<int, 7> row{};
            for (int lane = 0; lane < 7; ++lane) {
                const char* code = codes[gen() % std::min(kinds, sizeof codes / sizeof *codes)];
                s.put(r * 3, lane, code);
                row[size_t(lane)] = *code ? std::atoi(code) : 0;
            }
            cells.push_back(row);
        }
        LiveChart built;
        built.build(s.records(), laneTable(), LiveChartTiming{0.01f, 0.0f, 0.5f, 640.0f, 0.0f}, nullptr);
        std::vector<Piece> got;
        std::unordered_map<const Panel*, int> order;
        for (const Panel* p : built.noteList) {
            if (p->kind != PanelKind::kSwipe) continue;
            order[p] = int(got.size());
            const size_t row = size_t(std::lround(p->hitTime / 0.03f));
            got.push_back({row, p->lane, p->chainHead ? order.at(p->chainHead) : -1});
        }
        ASSERT_EQ(got, literalChains(cells));
    }
}
