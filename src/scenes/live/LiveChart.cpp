/*
 * Turns chart rows into the note and trail panels of a live. After begin, step works through fixed
 * stages: reading rows, long notes and singles, swipe chains, multi-taps, then sorting by
 * appearance; build runs them in one go and draws the autoplay windows last. The passes share
 * rows_, noteList and trailList. store owns every panel and the lists hold plain pointers into it.
 * Trails name their note by its index in noteList, so that list must keep its order; the sorted
 * copies go to activeNotes and activeTrail.
 */
#include "scenes/live/LiveChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Columns each lane row must have. begin uses the first four for the note paths; the button
// centres are read by the unit set-up.
const char* const kLaneColumns[] = {"START_X", "START_Y", "PERFECT_X", "PERFECT_Y", "BUTTON_CENTER_X",
                                    "BUTTON_CENTER_Y"};

bool has(const Record& row, const std::string& key) { return row.find(key) != row.end(); }

// Kept as ready strings so that a cell lookup builds no temporary key. Lane 0 is BUTTON1.
const std::string kButtonColumns[] = {"BUTTON1", "BUTTON2", "BUTTON3", "BUTTON4", "BUTTON5", "BUTTON6", "BUTTON7"};
const std::string& buttonColumn(int lane) { return kButtonColumns[lane]; }

// The same codes open a long note, carry it on and end it; which of these a cell does depends on
// whether a run is open in passLongAndSingles.
bool isLongCode(int c) {
    return c == 2 || c == 8 || c == 9 || c == 10 || c == 11 || c == 21 || c == 44 || c == 49;
}
bool isSingleCode(int c) { return c == 1 || c == 12 || c == 13 || c == 20 || c == 40; }
// A start code opens a chain only if no earlier chain reaches it first; otherwise walkChain takes
// it as a piece.
bool isSwipeStart(int c) { return c == 4 || c == 6; }
bool isSwipeContinuation(int c) { return c == 5 || c == 7 || c == 14 || c == 15; }
bool isMultiCode(int c) { return c == 3 || c == 30 || c == 41; }

int singleSubtype(int c) {
    switch (c) {
        case 13: return 1;
        case 12: return 2;
        case 20: return 3;
        case 40: return 4;
        default: return 0;
    }
}

// Codes 2, 44 and 49 share the default.
int tailKindOf(int c) {
    switch (c) {
        case 8:
        case 9: return 2;
        case 10: return 4;
        case 11: return 3;
        case 21: return 5;
        default: return 1;
    }
}

}  // namespace

// Answers the first problem found, or an empty text. Only the presence of columns is tested, not
// their values, and lane rows beyond the seventh are ignored. begin and readRows look columns up
// with at(), so both tables should pass here first.
std::string LiveChart::validate(const RecordList& chart, const RecordList& lanes) {
    if (lanes.size() < size_t(kLanes)) return "lane table has fewer than 7 rows";
    for (int lane = 0; lane < kLanes; ++lane)
        for (const char* column : kLaneColumns)
            if (!has(lanes[size_t(lane)], column))
                return "lane row " + std::to_string(lane) + " has no " + column;
    for (size_t r = 0; r < chart.size(); ++r) {
        const Record& row = chart[r];
        if (!has(row, "BAR") || !has(row, "BEAT")) return "chart row " + std::to_string(r) + " has no BAR or BEAT";
        for (int lane = 0; lane < kLanes; ++lane)
            if (!has(row, buttonColumn(lane)))
                return "chart row " + std::to_string(r) + " has no " + buttonColumn(lane);
    }
    return {};
}

// Takes the half-open range from..to and appends in chart order, so rows_[r] is chart row r even
// when the reading is spread over several steps.
void LiveChart::readRows(size_t from, size_t to) {
    static const std::string kBar = "BAR", kBeat = "BEAT";
    for (size_t r = from; r < to; ++r) {
        const Record& rec = (*chart_)[r];
        Row row;
        // A bar has 48 ticks: BAR 2 with BEAT 12 is tick 108, which at 0.04 s a tick is hit at
        // 4.32 s plus the timing offset.
        row.tick = rec.at(kBar).asInt() * 48 + rec.at(kBeat).asInt();
        row.hit = float(row.tick) * timing_.tickSeconds + timing_.timingOffset;
        for (int lane = 0; lane < kLanes; ++lane) {
            const RecordValue& cell = rec.at(buttonColumn(lane));
            // Null and the empty text both mean no note; this is settled before asInt is asked for
            // a number.
            bool empty = cell.isNull() ||
                         (cell.getType() == RecordValue::Type::STRING && cell.asString().empty());
            row.code[lane] = empty ? kEmpty : cell.asInt();
        }
        rows_.push_back(row);
    }
}

// The panel lives on the heap under a unique_ptr, so the returned pointer stays valid while store
// grows. It ends with clear.
Panel* LiveChart::make() {
    store.push_back(std::make_unique<Panel>());
    Panel* p = store.back().get();
    p->init();
    return p;
}

void LiveChart::placeOnLane(Panel* p, int lane) const {
    const LanePoint& lp = lanes_[lane];
    p->startX = lp.startX;
    p->startY = lp.startY;
    p->hitX = lp.hitX;
    p->hitY = lp.hitY;
    float dx = lp.hitX - lp.startX, dy = lp.hitY - lp.startY;
    p->distance = std::sqrt(dx * dx + dy * dy);
    // In radians, from the start point towards the hit point.
    p->angle = std::atan2(dy, dx);
}

// Call this before the panel goes into noteList: the id is the base plus the index the panel is
// about to get. The note appears one travel time ahead, so a hit at 10 s with 1.5 s of travel
// appears at 8.5 s.
void LiveChart::placeNote(Panel* p, int lane, float hit) {
    p->lane = lane;
    p->hitTime = hit;
    p->appearTime = hit - timing_.travelTime;
    placeOnLane(p, lane);
    p->noteId = kNoteIdBase + int(noteList.size());
    // Remembers the panel and lane for drawWindows; the order of these entries is the order in
    // which the lottery is asked.
    draws_.push_back({p, lane});
    p->autoSwipeWindow = timing_.autoSwipeWindow;
}

void LiveChart::clear() {
    noteList.clear();
    trailList.clear();
    activeNotes.clear();
    activeTrail.clear();
    endMarkerList.clear();
    // Frees the panels. The lists above hold only pointers to them and are emptied with it, so
    // pointers kept elsewhere end here too.
    store.clear();
    noteCount = 0;
    trailPieceSize = {};
    diagonalPieceSize = {};
    stage_ = Stage::Idle;
    chart_ = nullptr;
    rows_.clear();
    next_ = 0;
    swipeCells_.reset();
    swipeLane_ = 0;
    walk_ = {};
    draws_.clear();
}

void LiveChart::build(const RecordList& chart, const RecordList& lanes, const LiveChartTiming& timing,
                      const Lottery& lottery) {
    begin(chart, lanes, timing);
    while (!step()) {
    }
    drawWindows(lottery);
}

// The lane points are copied, but of the chart only the address is kept: it must stay alive and
// unchanged until the read stage is over, and chart_ lets go of it in the sort stage.
void LiveChart::begin(const RecordList& chart, const RecordList& lanes, const LiveChartTiming& timing) {
    clear();
    timing_ = timing;
    for (int lane = 0; lane < kLanes; ++lane) {
        const Record& row = lanes[size_t(lane)];
        lanes_[lane].startX = float(row.at("START_X").asInt());
        lanes_[lane].startY = float(row.at("START_Y").asInt());
        lanes_[lane].hitX = float(row.at("PERFECT_X").asInt());
        // Only the hit point's Y is turned over: a visible height of 960 and PERFECT_Y 800 give
        // 160. START_Y is used as it stands.
        lanes_[lane].hitY = timing.visibleHeight - float(row.at("PERFECT_Y").asInt());
    }
    chart_ = &chart;
    rows_.reserve(chart.size());
    stage_ = Stage::Read;
}

// next_ counts rows in one stage and lanes in another, hence the reset. The callback runs before
// step has created swipeCells_ for the swipe stage, so it must not call step itself.
void LiveChart::stageDone(const char* name, Stage next) {
    stage_ = next;
    next_ = 0;
    if (onBuildStage) onBuildStage(name);
}

// Does one piece of work and answers true once nothing is left. Idle answers true as well, so a
// loop over a chart that was never begun ends at once.
bool LiveChart::step() {
    switch (stage_) {
        case Stage::Idle:
        case Stage::Built: break;
        case Stage::Read: {
            const size_t to = std::min(chart_->size(), next_ + kStepRows);
            readRows(next_, to);
            next_ = to;
            // Also met in the first step by a chart without rows.
            if (next_ == chart_->size()) stageDone("read", Stage::LongAndSingles);
            break;
        }
        case Stage::LongAndSingles:
            passLongAndSingles(int(next_++));
            if (next_ == size_t(kLanes)) {
                stageDone("long notes and singles", Stage::Swipes);
                // Needs all rows read: it stores row numbers and codes as they are now, and rows_
                // does not grow after this.
                swipeCells_ = std::make_unique<SwipeCells>(rows_);
                swipeLane_ = 0;
            }
            break;
        case Stage::Swipes:
            if (passSwipes()) {
                swipeCells_.reset();
                stageDone("swipes", Stage::MultiTaps);
            }
            break;
        case Stage::MultiTaps:
            passMultiTaps();
            stageDone("multi-taps", Stage::Sort);
            break;
        case Stage::Sort:
            activeNotes = sortNodes(noteList);
            activeTrail = sortNodes(trailList);
            // The codes are no longer needed after the multi-taps, so their memory is given back
            // before the live plays.
            rows_.clear();
            rows_.shrink_to_fit();
            chart_ = nullptr;
            stageDone("sort", Stage::Built);
            break;
    }
    return stage_ == Stage::Built || stage_ == Stage::Idle;
}

// Call it after the last step, when every note has its entry. Without a lottery the windows keep
// the value the panels were made with. The entries are used up, so a second call changes no panel.
void LiveChart::drawWindows(const Lottery& lottery) {
    if (lottery)
        for (const Draw& d : draws_) d.panel->autoWindow = lottery(d.lane, false);
    draws_.clear();
    draws_.shrink_to_fit();
    if (onBuildStage) onBuildStage("draws");
}

// Walks one lane from top to bottom, carrying an open long note from row to row. Codes 2, 2, 2 and
// an empty cell give one head: the first row creates it, the second and third each move its end
// and add trail, and the third also counts the end, so noteCount rises by 2. Swipe and multi-tap
// codes match no branch and leave the run open.
void LiveChart::passLongAndSingles(int lane) {
    const float travel = timing_.travelTime;
    std::vector<Row>& rows = rows_;
    bool runOpen = false;
    float opacity = 0.0f;
    int headIndex = -1;
    float lastAppear = 0.0f, lastHit = 0.0f;
    for (size_t r = 0; r < rows.size(); ++r) {
        const int code = rows[r].code[lane];
        const float hit = rows[r].hit;
        if (code == kEmpty) {
            // The next long note then fades in from nothing.
            opacity = 0.0f;
            runOpen = false;
        } else if (code == -1) {
            Panel* marker = make();
            marker->kind = PanelKind::kEndMarker;
            // The marker lies 3 s behind its row and is neither a note nor counted.
            marker->hitTime = hit + 3.0f;
            endMarkerList.push_back(marker);
        } else if (isSingleCode(code)) {
            Panel* p = make();
            p->kind = PanelKind::kSingle;
            p->subtype = singleSubtype(code);
            placeNote(p, lane, hit);
            noteList.push_back(p);
            ++noteCount;
            runOpen = false;
        } else if (isLongCode(code) && !runOpen) {
            Panel* p = make();
            p->kind = PanelKind::kLong;
            p->fast = code == 44 || code == 49;
            // 44 and 49 behave as 2 and 9, with fast set.
            int mapped = code == 44 ? 2 : code == 49 ? 9 : code;
            p->headKind = (mapped == 8 || mapped == 9) ? 2 : 0;
            // Stays 2 for a head with no further long cell; the first following cell sets it to 0.
            p->tailState = 2;
            p->holdJoin = 0;
            // Looks at the row above for a swipe start. The swipe pass blanks those cells as it
            // takes them, so this pass must come first; the look at the next row below depends on
            // the same order.
            p->swipeJoin = (r > 0 && isSwipeStart(rows[r - 1].code[lane])) ? 1 : 0;
            placeNote(p, lane, hit);
            headIndex = int(noteList.size());
            noteList.push_back(p);
            ++noteCount;
            runOpen = true;
            lastAppear = p->appearTime;
            lastHit = p->hitTime;
        } else if (isLongCode(code)) {
            // Each further cell overwrites the end, so the last one of the run stands. The index
            // stays right because noteList only grows.
            Panel* head = noteList[size_t(headIndex)];
            head->endHitTime = hit;
            head->endAppearTime = hit - travel;
            head->tailState = 0;
            head->tailKind = tailKindOf(code);
            bool last;
            if (r + 1 < rows.size()) {
                int next = rows[r + 1].code[lane];
                last = next == kEmpty;
                if (last)
                    ++noteCount;
                else if (isSwipeStart(next))
                    head->holdJoin = 1;
            } else {
                last = true;
            }
            // The trail starts at the previous cell's times, which is why they are moved on only
            // afterwards. opacity goes in by reference and carries the fade from one call to the
            // next.
            addLocus(lane, lastAppear, lastHit, opacity, last, headIndex, head->fast);
            lastAppear = head->endAppearTime;
            lastHit = head->endHitTime;
        }
    }
}

// The swipe cells (4, 5, 6, 7, 14 and 15) still in the chart, lane by lane in row order. A chain
// can only ever take one of these, and only in a lane next to its current one, so instead of
// walking every later row it asks the two neighbouring lanes for their first cell at or after the
// place its walk has reached: the earlier of the two (the lower lane in one row, as the walk goes
// through a row from lane 0) is exactly the cell the walk would meet first. A cell taken as a head
// or a piece leaves its lane; a chain ends where neither lane has a cell left.
class LiveChart::SwipeCells {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    explicit SwipeCells(const std::vector<Row>& rows) : lanes_(size_t(kLanes)) {
        for (size_t r = 0; r < rows.size(); ++r)
            for (int lane = 0; lane < kLanes; ++lane)
                if (isSwipeStart(rows[r].code[lane]) || isSwipeContinuation(rows[r].code[lane]))
                    lanes_[size_t(lane)].rows.push_back(r);
        for (Lane& l : lanes_) {
            // One entry more than there are cells: the last always points to itself and stops the
            // search when every cell is gone.
            l.next.resize(l.rows.size() + 1);
            for (size_t i = 0; i < l.next.size(); ++i) l.next[i] = i;
        }
    }

    // The row of the lane's first cell in a row >= fromRow; kNone when there is none.
    size_t first(int lane, size_t fromRow) {
        // The binary search also finds taken cells; alive then skips them. With cells in rows 3, 5
        // and 9 and row 5 taken, a search from row 4 lands on index 1 and answers row 9.
        Lane& l = lanes_[size_t(lane)];
        const size_t at = alive(l, size_t(std::lower_bound(l.rows.begin(), l.rows.end(), fromRow) - l.rows.begin()));
        return at < l.rows.size() ? l.rows[at] : kNone;
    }
    // The cell of (row, lane) leaves the lane.
    void take(size_t row, int lane) {
        Lane& l = lanes_[size_t(lane)];
        const size_t at = size_t(std::lower_bound(l.rows.begin(), l.rows.end(), row) - l.rows.begin());
        if (at < l.rows.size() && l.rows[at] == row) l.next[at] = at + 1;
    }

private:
    struct Lane {
        std::vector<size_t> rows;  // rows holding a swipe cell in this lane, ascending
        std::vector<size_t> next;  // i itself while cell i is there, else a later index to look at
    };
    // The first cell at or after index i still in the lane (rows.size() when none), shortening the
    // paths over taken cells on the way.
    static size_t alive(Lane& l, size_t i) {
        // The first loop follows the links to a cell that is still there, the second points every
        // entry passed straight at it. Without the shortening, a long stretch of taken cells would
        // be walked again in each search.
        size_t root = i;
        while (l.next[root] != root) root = l.next[root];
        while (l.next[i] != root) {
            const size_t up = l.next[i];
            l.next[i] = root;
            i = up;
        }
        return root;
    }

    std::vector<Lane> lanes_;
};

// Defaulted here, after SwipeCells is complete, because the unique_ptr must know the whole type to
// delete it.
LiveChart::LiveChart() = default;
LiveChart::~LiveChart() = default;
LiveChart::LiveChart(LiveChart&&) noexcept = default;
LiveChart& LiveChart::operator=(LiveChart&&) noexcept = default;

bool LiveChart::rowHasMulti(const Row& row) {
    for (int l = 0; l < kLanes; ++l)
        if (isMultiCode(row.code[l])) return true;
    return false;
}

// The caller has to push the piece into noteList before making another, or two pieces would get
// the same id.
Panel* LiveChart::swipePiece(size_t r, int lane) {
    Panel* p = make();
    p->kind = PanelKind::kSwipe;
    placeNote(p, lane, rows_[r].hit);
    return p;
}

// Answers true when all rows have been searched for heads. Otherwise the next call resumes from
// walk_ if a chain is open, or from the cell at next_ and swipeLane_.
bool LiveChart::passSwipes() {
    const size_t made = store.size();
    const size_t rowEnd = std::min(rows_.size(), next_ + kStepRows);
    // Counts the panels made in this call, ribbons included.
    const auto full = [&] { return store.size() - made >= kStepPanels; };
    for (;;) {
        if (walk_.head) walkChain(full);
        // A head left in walk_ means that the chain was interrupted by the panel limit.
        if (walk_.head || full()) return false;
        // The next head, cell by cell from the one after the last head.
        while (next_ < rowEnd && !isSwipeStart(rows_[next_].code[swipeLane_]))
            if (++swipeLane_ == kLanes) {
                swipeLane_ = 0;
                ++next_;
            }
        // Has to be tested before rowEnd: in the last piece both are equal, and answering false
        // there would keep the stage from ever ending.
        if (next_ == rows_.size()) return true;
        if (next_ == rowEnd) return false;
        startChain(next_, swipeLane_);
        if (++swipeLane_ == kLanes) {
            swipeLane_ = 0;
            ++next_;
        }
    }
}

void LiveChart::startChain(size_t r, int lane) {
    const int code = rows_[r].code[lane];
    // The cell leaves both places, since the search for heads reads rows_ and the walk asks
    // swipeCells_. Taken from one alone, it could be used twice.
    rows_[r].code[lane] = kEmpty;
    swipeCells_->take(r, lane);
    Panel* head = swipePiece(r, lane);
    head->counted = true;
    head->nextChainIndex = -1;
    head->chainHead = nullptr;
    head->arrow = code == 4 ? 0 : 1;
    head->holdJoin = (r > 0 && rows_[r - 1].code[lane] == 2) ? 1 : 0;
    // Multi-tap codes are still in the rows because their own pass comes later.
    head->multiInRow = rowHasMulti(rows_[r]) ? 1 : 0;
    noteList.push_back(head);
    ++noteCount;

    walk_.head = head;
    walk_.current = lane;
    walk_.lastAppear = head->appearTime;
    walk_.lastHit = head->hitTime;
    walk_.lastTick = rows_[r].tick;
    walk_.chainIndex = 0;
    // The walk begins in the row below, so a chain never takes a second cell from its head's row.
    walk_.fromRow = r + 1;
    walk_.fromLane = 0;
}

// Extends the open chain cell by cell, each time into a neighbouring lane. All its progress is in
// walk_, so it can stop between two pieces and go on in a later step.
void LiveChart::walkChain(const std::function<bool()>& full) {
    std::vector<Row>& rows = rows_;
    SwipeCells& cells = *swipeCells_;
    SwipeWalk& w = walk_;
    while (w.fromRow < rows.size()) {
        if (full()) return;  // the walk goes on in the next piece
        size_t r2 = SwipeCells::kNone;
        int l2 = -1;
        for (int side : {w.current - 1, w.current + 1}) {
            if (side < 0 || side >= kLanes) continue;
            // A lane already passed in the current row is searched from the next one. After a
            // continuation in row 10, lane 3, lane 4 is searched from row 10 but lane 2 from row
            // 11.
            const size_t at = cells.first(side, side >= w.fromLane ? w.fromRow : w.fromRow + 1);
            // The strict comparison keeps the lower lane when both cells share a row. kNone is the
            // largest size_t, so a lane without a cell never wins.
            if (at < r2) {
                r2 = at;
                l2 = side;
            }
        }
        if (r2 == SwipeCells::kNone) break;  // no cell left that the chain could reach
        // Read before the cell is blanked below.
        const int c2 = rows[r2].code[l2];
        const bool continuation = isSwipeContinuation(c2);
        rows[r2].code[l2] = kEmpty;
        cells.take(r2, l2);
        Panel* p = swipePiece(r2, l2);
        if (continuation) {
            p->counted = c2 == 14 || c2 == 15;
            p->arrow = (c2 == 5 || c2 == 15) ? 0 : 1;
            p->multiInRow = 0;
        } else {
            p->counted = true;
            p->arrow = c2 == 4 ? 0 : 1;
            p->multiInRow = rowHasMulti(rows[r2]) ? 1 : 0;
        }
        // Equals the piece's position in the head's chain list; the first piece after the head is
        // 0.
        p->chainIndex = w.chainIndex;
        p->chainHead = w.head;
        w.head->chain.push_back(p);
        // Taken before the push, so the ribbon belongs to the piece it leads to and not to the one
        // it leaves.
        int index = int(noteList.size());
        noteList.push_back(p);
        if (!continuation) ++noteCount;
        float unused = 0.0f;
        addLocus2(w.current, l2, rows[r2].tick - w.lastTick, w.lastAppear, w.lastHit, unused, false, index);
        ++w.chainIndex;
        w.current = l2;
        w.lastAppear = p->appearTime;
        w.lastHit = p->hitTime;
        w.lastTick = rows[r2].tick;
        // A continuation lets the walk go on in its row after it; a start ends the row.
        w.fromRow = continuation ? r2 : r2 + 1;
        w.fromLane = continuation ? l2 + 1 : 0;
    }
    // Tells passSwipes that the chain is finished. The return for a full step skips this line on
    // purpose, so that the head stays open.
    w.head = nullptr;
}

// Makes one panel for each row with multi-tap codes and one sub-note for each such lane: code 3 in
// lanes 1 and 5 gives one entry in noteList, two sub-notes and 2 more in noteCount.
void LiveChart::passMultiTaps() {
    const float travel = timing_.travelTime;
    std::vector<Row>& rows = rows_;
    // Goes up once per sub-note and starts behind the ids of the notes made so far, so it runs
    // apart from the list's size.
    int counter = int(noteList.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        Panel* multi = nullptr;
        for (int lane = 0; lane < kLanes; ++lane) {
            const int code = rows[r].code[lane];
            if (!isMultiCode(code)) continue;
            if (!multi) {
                multi = make();
                // The first lane with a code decides kind, subtype and start point for the whole
                // row; later lanes only add sub-notes.
                multi->kind = code;
                multi->subtype = code == 41 ? 4 : code == 30 ? 3 : 0;
                multi->multiDone = false;
                multi->hitTime = rows[r].hit;
                multi->appearTime = rows[r].hit - travel;
                multi->startX = lanes_[lane].startX;
                multi->startY = lanes_[lane].startY;
                // One draw for the whole group, made with its first lane.
                draws_.push_back({multi, lane});
                multi->autoSwipeWindow = timing_.autoSwipeWindow;
                noteList.push_back(multi);
            }
            Panel::PanelInfo info;
            const LanePoint& lp = lanes_[lane];
            info.lane = lane;
            info.state = 0;
            info.startX = lp.startX;
            info.startY = lp.startY;
            info.hitX = lp.hitX;
            info.hitY = lp.hitY;
            info.noteId = kNoteIdBase + counter++;
            float dx = lp.hitX - lp.startX, dy = lp.hitY - lp.startY;
            info.distance = std::sqrt(dx * dx + dy * dy);
            info.angle = std::atan2(dy, dx);
            info.judge = -1;
            multi->subNotes.push_back(info);
            ++noteCount;
        }
    }
}

// Covers one tick of a long note with pieces at most about 10 px long. A path of 480 px, 1.5 s of
// travel and ticks of 0.05 s give 16 px a tick, so two pieces of 8 px, 0.025 s apart.
void LiveChart::addLocus(int lane, float appear, float hit, float& opacity, bool last, int parentIndex,
                         bool fast) {
    const LanePoint& lp = lanes_[lane];
    float dx = lp.hitX - lp.startX, dy = lp.hitY - lp.startY;
    float length = std::sqrt(dx * dx + dy * dy);
    float angle = std::atan2(dy, dx);
    float pxPerTick = length / (timing_.travelTime / timing_.tickSeconds);
    int n = int(std::ceil(pxPerTick / 10.0f));
    // A lane whose start and hit points coincide gives n = 0: no pieces, and no division by it.
    trailPieceSize = {134.0f, n > 0 ? pxPerTick / float(n) : 0.0f};
    for (int i = 0; i < n; ++i) {
        Panel* p = make();
        p->kind = PanelKind::kTrail;
        p->lane = lane;
        p->fast = fast;
        p->diagonal = 0;
        p->state = 0;
        float step = float(i) * (timing_.tickSeconds / float(n));
        p->appearTime = appear + step;
        p->hitTime = hit + step;
        p->startX = lp.startX;
        p->startY = lp.startY;
        p->hitX = lp.hitX;
        p->hitY = lp.hitY;
        p->distance = length;
        p->angle = angle;
        // Counted by trailList, so trail ids run over the same numbers as note ids and are unique
        // only among trails.
        p->noteId = kNoteIdBase + int(trailList.size());
        p->parentIndex = parentIndex;
        p->opacity = opacity;
        trailList.push_back(p);
        // Changed after the piece has taken its value: a run opens with 0, 26, 52 and so on up to
        // 178, and its last stretch steps down by 26 as far as 0.
        opacity = last ? std::max(0.0f, opacity - 26.0f) : std::min(178.0f, opacity + 26.0f);
    }
}

// Lays the ribbon between two swipe pieces as 30 trail pieces. Hit points and start points are
// stepped along their own lines, so distance and angle must be worked out anew for each piece. The
// opacity is fixed, hence the two unused parameters.
void LiveChart::addLocus2(int fromLane, int toLane, int ticks, float appear, float hit, float& /*opacity*/,
                          bool /*last*/, int parentIndex) {
    const LanePoint& a = lanes_[fromLane];
    const LanePoint& b = lanes_[toLane];
    float hx = b.hitX - a.hitX, hy = b.hitY - a.hitY;
    float sx = b.startX - a.startX, sy = b.startY - a.startY;
    float d1 = std::sqrt(hx * hx + hy * hy), a1 = std::atan2(hy, hx);
    float d2 = std::sqrt(sx * sx + sy * sy), a2 = std::atan2(sy, sx);
    diagonalPieceSize = {d1 / 30.0f, 67.0f};
    for (int i = 0; i < 30; ++i) {
        Panel* p = make();
        p->lane = fromLane;
        p->kind = PanelKind::kTrail;
        p->diagonal = 1;
        p->state = 0;
        // Spreads the pieces over the ticks between the two notes: 6 ticks of 0.05 s are 0.3 s, so
        // they follow 0.01 s apart, the first at the earlier note's time.
        float step = float(i) * float(ticks) * (timing_.tickSeconds / 30.0f);
        p->appearTime = appear + step;
        p->hitTime = hit + step;
        // Counts from i + 1, so the first piece lies one step away from the old lane and the last
        // exactly on the new one.
        float k1 = float(i + 1) * (d1 / 30.0f), k2 = float(i + 1) * (d2 / 30.0f);
        p->hitX = a.hitX + k1 * std::cos(a1);
        p->hitY = a.hitY + k1 * std::sin(a1);
        p->startX = a.startX + k2 * std::cos(a2);
        p->startY = a.startY + k2 * std::sin(a2);
        float dx = p->hitX - p->startX, dy = p->hitY - p->startY;
        p->distance = std::sqrt(dx * dx + dy * dy);
        p->angle = std::atan2(dy, dx);
        p->noteId = kNoteIdBase + int(trailList.size());
        p->parentIndex = parentIndex;
        p->opacity = 178.0f;
        trailList.push_back(p);
    }
}

// Sorts a copy with the latest appearance first, which puts the next panel to appear at the back.
// Stable, so panels appearing together keep the order in which they were made.
std::vector<Panel*> LiveChart::sortNodes(std::vector<Panel*> nodes) {
    std::vector<Panel*> sorted;
    sorted.swap(nodes);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Panel* a, const Panel* b) { return a->appearTime > b->appearTime; });
    return sorted;
}
