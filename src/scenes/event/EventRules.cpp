/*
 * Turns an event's schedule into a phase and a paging rule into a new row offset, for screens that
 * keep the cursor themselves. Offsets count rows from 0 while ranks and page numbers count from 1,
 * which explains the +1 and -1 in the page sums.
 */
#include "scenes/event/EventRules.h"

#include <algorithm>
#include <cmath>

#include "data/master/DataMaster.h"

using records::intOf;

namespace eventrules {

int phaseOf(const Record& eventRow, time_t now) {
    const time_t start = DataMaster::getPeriodTime(eventRow, "START_", 0);
    const time_t end = DataMaster::getPeriodTime(eventRow, "END_", 0);
    const time_t delivery = DataMaster::getPeriodTime(eventRow, "DELIVERY_", 0);
    const time_t complete = DataMaster::getPeriodTime(eventRow, "COMPLETE_", 0);
    // The outer bounds go first, so the tests below need just an upper limit. They rely on START,
    // END, DELIVERY and COMPLETE being in rising order.
    if (now < start || now >= complete) return kOutsidePeriod;
    if (now < end) return kPlayPeriod;
    if (now < delivery) return kTallyPeriod;
    return kResultPeriod;
}

int pagedOffset(const std::string& rule, int offset, const Record& meta, const char* ownRankKey) {
    const int total = intOf(meta, "totalcount");
    if (rule == "Left") return std::max(0, offset - kPageRows);
    if (rule == "Left2") return std::max(0, offset - 5 * kPageRows);
    if (rule == "Top") return 0;
    if (rule == "Right") return offset + kPageRows > total ? offset : offset + kPageRows;
    if (rule == "Right2") {
        // Takes the longest jump that stays within the total: from offset 0 with 70 rows, 100 and
        // 80 are too far, so the result is 60.
        for (int pages = 5; pages >= 1; --pages)
            if (offset + pages * kPageRows <= total) return offset + pages * kPageRows;
        return offset;
    }
    if (rule == "MyPage") {
        const int count = intOf(meta, "count");
        if (count <= 0) return 0;  // a reply without a page size has no page to divide by
        const float page = std::ceil(static_cast<float>(intOf(meta, ownRankKey)) / static_cast<float>(count));
        // Own rank 45 with a count of 20 is on page 3 and gives offset 40. Rank 0 gives page 0 and
        // would lead to -20, which max lifts to 0.
        return std::max(0, (static_cast<int>(page) - 1) * kPageRows);
    }
    return offset;
}

PageLabels pageLabels(int offset, int count, int ownRank) {
    PageLabels labels;
    if (count < 1) return labels;
    // Offset 40 is the 41st row, and 41 / 20 rounds up to page 3.
    labels.current = static_cast<int>(std::ceil(static_cast<float>(offset + 1) / static_cast<float>(count)));
    labels.own = static_cast<int>(std::ceil(static_cast<float>(ownRank) / static_cast<float>(count)));
    return labels;
}

}  // namespace eventrules
