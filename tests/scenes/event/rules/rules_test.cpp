// The rules the point-event screens share: the page cursor moves, the page numbers of a ranking
// list and the phase of an event from its schedule.
#include <gtest/gtest.h>

#include "scenes/event/EventRules.h"
#include "support/TimeHelpers.h"

namespace {

using eventrules::pagedOffset;

// A ranking reply cut down to the three numbers the paging rules need. By default a page holds 20
// rows and the player has no ranking, given as 0.
Record meta(int totalCount, int count = 20, int ownRank = 0) {
    return {{"totalcount", totalCount}, {"count", count}, {"pointranking", ownRank}};
}

TEST(EventPaging, EachRuleMovesTheOffsetWithinTheTotal) {
    struct Case {
        const char* rule;
        int offset;
        Record meta;
        int expected;
    };
    // The double moves go five pages, 100 rows. Rightward moves stop at the last multiple of 20
    // within the total: from 40 of 130, 140 is too far, so the cursor lands on 120. A total of
    // exactly 40 still admits offset 40. MyPage turns a ranking into its page start, 20 into 0 and
    // 21 into 20; ranking 0 or a page size below one gives 0, and an unknown rule leaves the
    // offset alone.
    const Case cases[] = {
        {"Left", 0, meta(45), 0},        {"Left", 40, meta(45), 20},      {"Left2", 60, meta(500), 0},
        {"Left2", 160, meta(500), 60},   {"Right", 0, meta(45), 20},      {"Right", 20, meta(45), 40},
        {"Right", 40, meta(45), 40},     {"Right", 20, meta(40), 40},     {"Right2", 0, meta(250), 100},
        {"Right2", 120, meta(130), 120}, {"Right2", 40, meta(130), 120},  {"Right2", 0, meta(0), 0},
        {"MyPage", 80, meta(500, 20, 1), 0},  {"MyPage", 80, meta(500, 20, 20), 0},
        {"MyPage", 0, meta(500, 20, 21), 20}, {"MyPage", 60, meta(500, 20, 0), 0},
        {"MyPage", 60, meta(500, 0, 45), 0},  {"MyPage", 0, meta(500, -3, 45), 0},
        {"Top", 140, meta(500), 0},      {"Sideways", 40, meta(500), 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pagedOffset(c.rule, c.offset, c.meta, "pointranking"), c.expected)
            << c.rule << " from " << c.offset << " of " << records::intOf(c.meta, "totalcount");
}

TEST(EventPaging, RightStepsThroughATotalOfFortyFiveAndStays) {
    int offset = 0;
    std::vector<int> seen;
    // Each result is the start of the next press, so the third begins at 40, where 60 would pass
    // 45.
    for (int press = 0; press < 3; ++press) seen.push_back(offset = pagedOffset("Right", offset, meta(45), "pointranking"));
    EXPECT_EQ(seen, (std::vector<int>{20, 40, 40}));
}

TEST(EventPaging, PageLabelsRoundUpAndAPageSizeBelowOneDividesNothing) {
    struct Case {
        int offset, count, ownRank, current, own;
    };
    // The own page is the ranking divided by the page size and rounded up: 41 and 45 over 20 both
    // give 3. Page sizes 0 and -1 must give the fixed labels 1 and 0.
    const Case cases[] = {{0, 20, 0, 1, 0},  {20, 20, 45, 2, 3}, {40, 20, 45, 3, 3},
                          {40, 20, 41, 3, 3}, {0, 0, 45, 1, 0},  {60, -1, 5, 1, 0}};
    for (const Case& c : cases) {
        const eventrules::PageLabels labels = eventrules::pageLabels(c.offset, c.count, c.ownRank);
        EXPECT_EQ(labels.current, c.current) << c.offset << "/" << c.count;
        EXPECT_EQ(labels.own, c.own) << c.ownRank << "/" << c.count;
    }
}

TEST(EventPhase, InstantsAreHalfOpenInLocalTime) {
    const Record row = {{"START_YEAR", 2024},    {"START_MONTH", 4},  {"START_DAY", 1},    {"START_HOUR", 10},
                        {"START_MINUTE", 0},     {"END_YEAR", 2024},  {"END_MONTH", 4},    {"END_DAY", 3},
                        {"END_HOUR", 20},        {"END_MINUTE", 0},   {"DELIVERY_YEAR", 2024},
                        {"DELIVERY_MONTH", 4},   {"DELIVERY_DAY", 4}, {"DELIVERY_HOUR", 12}, {"DELIVERY_MINUTE", 0},
                        {"COMPLETE_YEAR", 2024}, {"COMPLETE_MONTH", 4}, {"COMPLETE_DAY", 6}, {"COMPLETE_HOUR", 12},
                        {"COMPLETE_MINUTE", 0}};
    struct Case {
        int day, hour, minute, second, phase;
    };
    // Each pair sits one second before an instant and exactly on it. The instant belongs to what
    // it opens: 20:00:00 on day 3 is already phase 1. Before the start and from completion on, the
    // answer is 999.
    const Case cases[] = {{1, 9, 59, 59, 999}, {1, 10, 0, 0, 0},  {3, 19, 59, 59, 0}, {3, 20, 0, 0, 1},
                          {4, 11, 59, 59, 1},  {4, 12, 0, 0, 2},  {6, 11, 59, 59, 2}, {6, 12, 0, 0, 999}};
    for (const Case& c : cases)
        EXPECT_EQ(eventrules::phaseOf(row, testsupport::localAt(2024, 4, c.day, c.hour, c.minute, c.second)), c.phase)
            << "day " << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
}

}  // namespace
