/*
 * Pins the clock to moments around the start and end of several gacha periods and checks which
 * rows are listed as open, and in what order. The same table also serves the lookups by ID and the
 * list of tutorial rows, which have ID 0.
 */
#include "RulesFixture.h"

namespace rulestest {
namespace {

// Both vectors need five numbers, in the order of the field names below, because they are indexed
// without a check.
json gacha(int id, const char* name, std::vector<int> start, std::vector<int> end) {
    json row = {{"ID", id}, {"GACHA_TYPE", 1}, {"NAME", name}, {"SHEET", "s"}, {"SHEET_DAILY", "d"}, {"ORDER", 1}};
    const char* fields[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE"};
    for (int i = 0; i < 5; ++i) {
        row[std::string("START_") + fields[i]] = start[i];
        row[std::string("END_") + fields[i]] = end[i];
    }
    return row;
}

using GachaRules = RulesTest;

TEST_F(GachaRules, OpenGachasByTimeInReverseFileOrder) {
    table("master_gacha_main.json",
          json::array({
              gacha(1, "no start", {0, 0, 0, 0, 0}, {2020, 1, 1, 0, 0}),
              gacha(0, "tutorial a", {2024, 1, 1, 0, 0}, {2030, 1, 1, 0, 0}),
              gacha(2, "ends at noon", {2024, 4, 1, 10, 0}, {2024, 4, 1, 12, 0}),
              gacha(-1, "negative", {2024, 1, 1, 0, 0}, {2030, 1, 1, 0, 0}),
              gacha(3, "tomorrow", {2024, 4, 2, 0, 0}, {2024, 4, 9, 0, 0}),
              gacha(0, "tutorial b", {2020, 1, 1, 0, 0}, {2020, 1, 2, 0, 0}),
              gacha(4, "month", {2024, 3, 1, 0, 0}, {2024, 5, 1, 0, 0}),
          }));
    // The start is inclusive to the second. The end minute still counts up to its 58th second, so
    // 12:00:58 is open and 12:00:59 is not. A start of all zeros keeps gacha 1 open although its
    // end lies in 2020.
    struct Case {
        time_t now;
        std::vector<int> open;
    } cases[] = {
        {jst(2024, 4, 1, 9, 59, 59), {4, 1}},
        {jst(2024, 4, 1, 10, 0, 0), {4, 2, 1}},
        {jst(2024, 4, 1, 12, 0, 58), {4, 2, 1}},
        {jst(2024, 4, 1, 12, 0, 59), {4, 1}},
        {jst(2024, 4, 2, 0, 0, 0), {4, 3, 1}},
        {jst(2024, 6, 1, 0, 0, 0), {1}},
    };
    for (const Case& c : cases) {
        engine::Clock::pin(c.now);
        EXPECT_EQ(column(master->getGachaData(true), "ID"), c.open) << c.now;
        // The tutorial rows whatever their period, in file order.
        const RecordList tutorial = master->getGachaData(false);
        ASSERT_EQ(tutorial.size(), 2u);
        EXPECT_EQ(textAt(tutorial[0], "NAME"), "tutorial a");
        EXPECT_EQ(textAt(tutorial[1], "NAME"), "tutorial b");
    }
    EXPECT_EQ(master->getGachaData().size(), 7u);
    // An int argument looks up an ID, while a bool chooses between the open and the tutorial rows.
    EXPECT_EQ(textAt(master->getGachaData(2), "NAME"), "ends at noon");
    EXPECT_TRUE(master->getGachaData(5).empty());
    EXPECT_TRUE(master->getGachaDetail("no_such_sheet").empty());
}

}  // namespace
}  // namespace rulestest
