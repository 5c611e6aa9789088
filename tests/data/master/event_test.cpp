/*
 * Pins the clock to chosen local times and checks which event and banner rows DataMaster then
 * counts as open. Before each test the fixture writes both tables, whose rows hold start and end
 * as separate date fields. The queries differ in when a period closes: at its end minute, 59
 * seconds later, or not at all. Some also answer only under certain time zone settings. Clock and
 * time zone outlive a test, so TearDown resets both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "platform/Clock.h"
#include "support/ContentFixture.h"
#include "support/RowHelpers.h"
#include "support/TimeHelpers.h"

namespace {

using testsupport::ContentFixture;
using nlohmann::json;
using engine::Clock;
using testsupport::localAt;
using testsupport::period;

std::vector<int> ids(const RecordList& rows) {
    // Rows keep their order, so comparing the result with a list also checks the order in which a
    // query answers.
    std::vector<int> out;
    for (const Record& r : rows) out.push_back(r.at("ID").asInt());
    return out;
}

class MasterEvents : public ::testing::Test {
protected:
    ContentFixture content{ContentFixture::Dirs::Fresh};
    DataMaster* master = DataMaster::getInstance();

    void SetUp() override {
        // With an empty setting the gated queries answer, so tests that do not care about the zone
        // get full results.
        AppData::setString("timeZone", "");
        content.writeTable("master_events.json",
                           json::array({
                               // ID 1.9 reads as 1, ID "7" as 7.
                               period({{"ID", 1.9}, {"TYPE", 1}, {"EVENT_ID", 7}, {"TITLE", "a"}}, 2024, 5, 1, 10, 0, 2024, 5, 1, 18, 0),
                               period({{"ID", 2}, {"TYPE", 2}, {"EVENT_ID", 1}, {"TITLE", "b"}}, 2024, 5, 1, 10, 0, 2024, 5, 1, 18, 0),
                               period({{"ID", "7"}, {"TYPE", 1}, {"EVENT_ID", 7}, {"TITLE", "c"}}, 2024, 5, 1, 12, 0, 2024, 5, 1, 23, 0),
                               // Minute 60 of 17:00 is 18:00.
                               period({{"ID", 4}, {"TYPE", 3}, {"EVENT_ID", 1}, {"TITLE", "d"}}, 2024, 5, 1, 17, 60, 2024, 5, 3, 0, 0),
                           }));
        content.writeTable("master_top_banner.json",
                           json::array({
                               period({{"ID", 10}, {"TEXT", "x"}, {"URL", "10"}, {"URL_VALUE", ""}}, 2024, 5, 1, 10, 0, 2024, 5, 1, 18, 0),
                               period({{"ID", 11}, {"TEXT", "y"}, {"URL", "http://e.invalid"}, {"URL_VALUE", ""}}, 2024, 5, 2, 0, 0, 2024, 5, 9, 0, 0),
                           }));
    }
    void TearDown() override {
        Clock::unpin();
        AppData::setString("timeZone", "");
    }
};

TEST_F(MasterEvents, PeriodVariantsOpenAndCloseOnTheirSeconds) {
    // The row goes through table text and parser instead of being put together by hand, so its
    // fields have the types a table read from a file would give.
    const Record row = DataMaster::parseJsonString(
        ContentFixture::tableText(json::array({period(json::object(), 2024, 5, 1, 10, 0, 2024, 5, 1, 18, 0)})), true)[0];
    // The first two flags belong to isInPeriod with 0 and with 59 extra seconds, the third to
    // isPeriodStarted, which ignores the end. The start second counts as inside and the closing
    // second as outside: with 59 the row is still open at 18:00:58 and closed at 18:00:59.
    struct Case {
        time_t now;
        bool a, b, c;
    } cases[] = {
        {localAt(2024, 5, 1, 9, 59, 59), false, false, false},
        {localAt(2024, 5, 1, 10, 0, 0), true, true, true},  // now equal to the start
        {localAt(2024, 5, 1, 17, 59, 59), true, true, true},
        {localAt(2024, 5, 1, 18, 0, 0), false, true, true},
        {localAt(2024, 5, 1, 18, 0, 58), false, true, true},
        {localAt(2024, 5, 1, 18, 0, 59), false, false, true},
        {localAt(2025, 1, 1, 0, 0, 0), false, false, true},
    };
    for (const auto& c : cases) {
        Clock::pin(c.now);
        EXPECT_EQ(DataMaster::isInPeriod(row, 0), c.a) << c.now;
        EXPECT_EQ(DataMaster::isInPeriod(row, 59), c.b) << c.now;
        EXPECT_EQ(DataMaster::isPeriodStarted(row), c.c) << c.now;
    }
    // The last argument supplies the seconds, which the row's fields do not hold: an end of 18:00
    // with 59 becomes 18:00:59.
    EXPECT_EQ(DataMaster::getPeriodTime(row, "END_", 59), localAt(2024, 5, 1, 18, 0, 59));
}

TEST_F(MasterEvents, OutOfRangeFieldsAreNormalised) {
    const Record row = DataMaster::parseJsonString(
        ContentFixture::tableText(json::array({period(json::object(), 2024, 1, 32, 23, 60, 2024, 13, 1, 0, 0)})), true)[0];
    // January 32 is February 1, and minute 60 of hour 23 carries on to the next midnight, which
    // gives February 2. Likewise month 13 of 2024 is January 2025.
    EXPECT_EQ(DataMaster::getPeriodTime(row, "START_", 0), localAt(2024, 2, 2, 0, 0, 0));
    EXPECT_EQ(DataMaster::getPeriodTime(row, "END_", 0), localAt(2025, 1, 1, 0, 0, 0));
}

TEST_F(MasterEvents, OpenEventQueriesFollowTheirVariants) {
    // At 18:00 rows 1 and 2 end and row 4 starts. The open list drops the two at once,
    // completeFinish keeps them through 18:00:58, and all keeps whatever has started, even in
    // June. The kind1 list holds rows of TYPE 1. Answers follow file order, hence 7 before 4.
    struct Case {
        time_t now;
        std::vector<int> open, kind1, completeFinish, all;
    } cases[] = {
        {localAt(2024, 5, 1, 10, 0, 0), {1, 2}, {1}, {1, 2}, {1, 2}},
        {localAt(2024, 5, 1, 17, 59, 59), {1, 2, 7}, {1, 7}, {1, 2, 7}, {1, 2, 7}},
        {localAt(2024, 5, 1, 18, 0, 0), {7, 4}, {7}, {1, 2, 7, 4}, {1, 2, 7, 4}},
        {localAt(2024, 5, 1, 18, 0, 58), {7, 4}, {7}, {1, 2, 7, 4}, {1, 2, 7, 4}},
        {localAt(2024, 5, 1, 18, 0, 59), {7, 4}, {7}, {7, 4}, {1, 2, 7, 4}},
        {localAt(2024, 6, 1, 0, 0, 0), {}, {}, {}, {1, 2, 7, 4}},
    };
    for (const auto& c : cases) {
        Clock::pin(c.now);
        EXPECT_EQ(ids(master->getOpenEvents()), c.open) << c.now;
        EXPECT_EQ(ids(master->getOpenEvents(1)), c.kind1) << c.now;
        EXPECT_EQ(ids(master->getOpenEventsCompleteFinish()), c.completeFinish) << c.now;
        EXPECT_EQ(ids(master->getOpenEventsAll()), c.all) << c.now;
    }
}

TEST_F(MasterEvents, GatedQueriesAnswerOnlyInTheGameTimeZone) {
    // At this second both gated queries have rows to give, so an empty answer below can come only
    // from the time zone.
    Clock::pin(localAt(2024, 5, 1, 18, 0, 0));
    struct Case {
        const char* zone;
        // "+09:00" means the same offset as "+0900" and is still refused, so the spelling of the
        // setting counts.
        bool answers;
    } cases[] = {{"", true}, {"+0900", true}, {"+0100", false}, {"-0900", false}, {"+09:00", false}, {"+0930", false}};
    for (const auto& c : cases) {
        AppData::setString("timeZone", c.zone);
        EXPECT_EQ(master->getOpenEventsCompleteFinish().empty(), !c.answers) << c.zone;
        EXPECT_EQ(master->getOpenEventsAll().empty(), !c.answers) << c.zone;
        // This query is not gated: row 7 is the one open row of TYPE 1 at this time, whatever the
        // zone.
        EXPECT_EQ(ids(master->getOpenEvents(1)), std::vector<int>{7}) << c.zone;
        EXPECT_EQ(DataMaster::isEventTimeZone(), c.answers) << c.zone;
    }
}

TEST_F(MasterEvents, LookupsTakeTheFirstRowByTheIntegerReadingOfItsKeys) {
    EXPECT_EQ(master->getEvents().size(), 4u);
    EXPECT_EQ(master->getEvent(1).at("TITLE").asString(), "a") << "ID 1.9 matches 1";
    EXPECT_EQ(master->getEvent(7).at("TITLE").asString(), "c") << "ID \"7\" matches 7";
    EXPECT_TRUE(master->getEvent(3).empty());
    // The two arguments are matched with TYPE and EVENT_ID. Rows 1 and 7 both hold 1 and 7, and
    // the search stops at the earlier one.
    EXPECT_EQ(master->getEvent(1, 7).at("TITLE").asString(), "a") << "first of two rows with the pair";
    EXPECT_EQ(master->getEvent(3, 1).at("TITLE").asString(), "d");
    // TYPE 2 and EVENT_ID 7 both occur, but in different rows; a match needs them in the same row.
    EXPECT_TRUE(master->getEvent(2, 7).empty());
}

TEST_F(MasterEvents, BannersByDate) {
    EXPECT_EQ(master->getTopBannerInfo().size(), 2u);
    Clock::pin(localAt(2024, 5, 1, 17, 0, 0));
    EXPECT_EQ(ids(master->getTopBannerInfoByDate()), std::vector<int>{10});
    // Banner 10 closes on its end second, without the extra 59, and banner 11 starts at the next
    // midnight, so nothing is shown in between.
    Clock::pin(localAt(2024, 5, 1, 18, 0, 0));
    EXPECT_TRUE(master->getTopBannerInfoByDate().empty());
    Clock::pin(localAt(2024, 5, 3, 0, 0, 0));
    EXPECT_EQ(ids(master->getTopBannerInfoByDate()), std::vector<int>{11});
}

TEST_F(MasterEvents, WithoutTablesTheQueriesAnswerNothing) {
    content.removeTable("master_events.json");
    content.removeTable("master_top_banner.json");
    // A table that was read earlier would still be answered from the cache; emptying it makes the
    // queries meet the missing files.
    master->clearCache();
    Clock::pin(localAt(2024, 5, 1, 17, 0, 0));
    EXPECT_TRUE(master->getOpenEvents().empty());
    EXPECT_TRUE(master->getOpenEventsAll().empty());
    EXPECT_TRUE(master->getEvent(1).empty());
    EXPECT_TRUE(master->getTopBannerInfoByDate().empty());
}

}  // namespace
