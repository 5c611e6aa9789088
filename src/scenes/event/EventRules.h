// Rules shared by the point-event screens and the song leaderboards: the phase of an event from
// its schedule, the page cursor moves of a server ranking and the page numbers its lists show.
// Pure functions of their arguments.
#pragma once

#include <ctime>
#include <string>

#include "data/Record.h"

namespace eventrules {

// The phase of a score or team score event ("master_events.json" row): each instant is the
// row's local time with second 0 and daylight saving off, every interval half-open.
inline constexpr int kPlayPeriod = 0;      // [START, END)
inline constexpr int kTallyPeriod = 1;     // [END, DELIVERY)
inline constexpr int kResultPeriod = 2;    // [DELIVERY, COMPLETE)
inline constexpr int kOutsidePeriod = 999; // before START or from COMPLETE on
int phaseOf(const Record& eventRow, time_t now);

// A ranking page holds this many rows; every page request asks for it.
inline constexpr int kPageRows = 20;

// The offset after a paging rule ("Left", "Right", "Left2", "Right2", "MyPage", "Top"; any other
// name keeps it) of a ranking whose last page came with this meta map ("totalcount", "count" and
// the player's own rank under ownRankKey). MyPage divides in single precision; a count of 0 or
// less gives 0.
int pagedOffset(const std::string& rule, int offset, const Record& meta, const char* ownRankKey);

// The page numbers a ranking list shows: the page of the offset and the page of the player's own
// rank (0 when unranked), both rounded up in single precision. A count below 1 reads page 1 and
// own page 0, without dividing.
struct PageLabels {
    int current = 1;
    int own = 0;
    bool onOwnPage() const { return current == own; }
};
PageLabels pageLabels(int offset, int count, int ownRank);

}  // namespace eventrules
