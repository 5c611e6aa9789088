/*
 * Checks the story side of the master data: stage order, chapter lists, the player's progress,
 * idol and group lists, and campaigns that open stories for some days. The fixture writes a small
 * stage table before each test, and the tests add the other tables they need. Some results also
 * depend on state outside the tables, namely the player database, the player's rank and the pinned
 * clock, which are set before the query that reads them.
 */
#include "RulesFixture.h"

namespace rulestest {
namespace {

class StoryRules : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        json stages = json::array();
        const std::pair<int, int> order[] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2}};
        for (const auto& [story, stage] : order) {
            // The script name joins story and stage, so story 1, stage 2 has "script_12". That
            // name leads to the table master_script_12.json.
            stages.push_back({{"STORY", story}, {"STAGE", stage}, {"STORY_CSV", "script_" + std::to_string(story * 10 + stage)},
                              {"TITLE", "t"}, {"REWARD_ITEMID", 1}, {"REWARD_ITEMNUM", 100}});
        }
        table("master_main_story.json", stages);
    }
    // Reduces rows to story and stage pairs in their given order, so a comparison covers order as
    // well as content.
    static std::vector<std::pair<int, int>> stages(const RecordList& rows) {
        std::vector<std::pair<int, int>> out;
        for (const Record& r : rows) out.emplace_back(intAt(r, "STORY"), intAt(r, "STAGE"));
        return out;
    }
};

TEST_F(StoryRules, NextStageFollowsFileOrder) {
    struct Case {
        int story, stage;
        std::pair<int, int> next;
    } cases[] = {{1, 1, {1, 2}}, {1, 4, {2, 1}}, {2, 2, {2, 2}} /* last row: itself */};
    for (const Case& c : cases) {
        EXPECT_EQ(stages({master->getNextMainStory(c.story, c.stage)}), (std::vector<std::pair<int, int>>{c.next}));
    }
    // An unknown stage gives an empty record, unlike the last stage, which gives itself.
    EXPECT_TRUE(master->getNextMainStory(3, 1).empty());

    table("master_script_12.json", json::array({{{"LINE", 1}}, {{"LINE", 2}}}));
    // The lines are found in two steps: the stage row supplies STORY_CSV, and that names the table
    // to load. Stage 9/9 already fails at the first step.
    EXPECT_EQ(master->getMainStoryDetail(1, 2).size(), 2u);
    EXPECT_TRUE(master->getMainStoryDetail(9, 9).empty());
}

TEST_F(StoryRules, ChaptersReachedAndTheNextDisabled) {
    table("master_main_chapter.json", json::array({{{"STORY", 1}}, {{"STORY", 2}}, {{"STORY", 3}}, {{"STORY", 4}}}));
    // A chapter is enabled when its STORY is at most the given story, and the first one above it
    // is added as disabled. Story 2 therefore lists 1, 2 and 3, story 0 lists chapter 1 alone, and
    // story 4 has no further chapter to add.
    struct Case {
        int story;
        std::vector<int> chapters;
        std::vector<bool> enabled;
    } cases[] = {
        {2, {1, 2, 3}, {true, true, false}},
        {0, {1}, {false}},
        {4, {1, 2, 3, 4}, {true, true, true, true}},
    };
    auto expectChapters = [&](const Case& c) {
        const RecordList rows = master->getChapterTitle(c.story);
        EXPECT_EQ(column(rows, "STORY"), c.chapters) << c.story;
        std::vector<bool> enabled;
        for (const Record& r : rows) {
            EXPECT_EQ(r.at("IS_ENABLE").getType(), RecordValue::Type::BOOLEAN);
            enabled.push_back(r.at("IS_ENABLE").asBool());
        }
        EXPECT_EQ(enabled, c.enabled) << c.story;
    };
    for (const Case& c : cases) expectChapters(c);

    // The chapter table has been read by the cases above, so the cached rows must go before the
    // new ones can take effect.
    master->clearCache();
    // Rows out of order: the walk goes on past the first chapter above the story, and a
    // reached chapter after it still counts.
    table("master_main_chapter.json",
          json::array({{{"STORY", 1}}, {{"STORY", 3}}, {{"STORY", 2}}, {{"STORY", 4}}}));
    // Chapter 3 is the first above story 2 and is listed as disabled, chapter 2 follows as
    // reached, and chapter 4 is left out because one disabled chapter is already there.
    expectChapters({2, {1, 3, 2}, {true, false, true}});
}

TEST_F(StoryRules, StageListCarriesThePlayersStatus) {
    // Without a player database every stage reads as having no status row.
    EXPECT_TRUE(master->getMainStoryList(1, 4).empty());

    DataUser* user = DataUser::getInstance();
    ASSERT_TRUE(user->sqliteCreateTable(static_cast<int>(testsupport::kPinnedTime)));
    // With the database in place, a missing row reads as STATUS -1. That keeps it apart from 0,
    // which is a stored status.
    EXPECT_EQ(user->userMainStoryStatus_get(1, 1), (Record{{"STATUS", -1}}));
    const std::vector<std::vector<const char*>> statusRows = {
        {"1", "1", "1", "3"}, {"2", "1", "2", "1"}, {"4", "1", "4", "0"}, {"5", "2", "1", "1"}};
    for (const auto& s : statusRows) {
        user->userMainStoryStatus_insert(
            {{"ID", s[0]}, {"STORY_ID", s[1]}, {"STAGE_ID", s[2]}, {"STATUS", s[3]}, {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
    }
    EXPECT_EQ(textAt(user->userMainStoryStatus_get(1, 2), "STATUS"), "1");

    // The second argument is the last stage to include.
    const RecordList list = master->getMainStoryList(1, 3);  // stage 3 has no row, stage 4 is past the last
    EXPECT_EQ(stages(list), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
    EXPECT_EQ(column(list, "STATUS"), (std::vector<int>{3, 1}));
    // The database hands the status out as text, as the "1" above shows; the list turns it into an
    // integer.
    EXPECT_EQ(list[0].at("STATUS").getType(), RecordValue::Type::INTEGER);
    EXPECT_EQ(textAt(list[0], "STORY_CSV"), "script_11");
    // Stage 4 has status 0 and stays in the list, while stage 3, without a row, is still left out.
    EXPECT_EQ(column(master->getMainStoryList(1, 4), "STATUS"), (std::vector<int>{3, 1, 0}));
}

TEST_F(StoryRules, IdolsAndGroupsOrderedByReading) {
    table("master_girl.json", json::array({
                                  {{"ID", 1}, {"NAME", "B"}, {"GROUP_ID", 1}, {"PHONETIC", "b"}},
                                  {{"ID", 2}, {"NAME", "A"}, {"GROUP_ID", 2}, {"PHONETIC", "a"}},
                                  {{"ID", 3}, {"NAME", "C"}, {"GROUP_ID", 1}, {"PHONETIC", "c"}},
                                  {{"ID", 4}, {"NAME", "AB"}, {"GROUP_ID", 2}, {"PHONETIC", "ab"}},
                              }));
    // Byte order: "い" (E3 81 84) after "あ" (E3 81 82), both after ASCII; rows sharing a reading
    // keep their file order, each listed once (no group repeated, none dropped).
    table("master_group.json", json::array({
                                   {{"ID", 7}, {"NAME", "x"}, {"PHONETIC", "い"}},
                                   {{"ID", 8}, {"NAME", "y"}, {"PHONETIC", "あ"}},
                                   {{"ID", 9}, {"NAME", "z"}, {"PHONETIC", "Z"}},
                                   {{"ID", 10}, {"NAME", "w"}, {"PHONETIC", "あ"}},
                               }));
    // Readings are compared as whole strings, and a prefix sorts first: "a", "ab", "b", "c" gives
    // the IDs 2, 4, 1, 3.
    EXPECT_EQ(column(master->getGirlListOrdebyInitial(), "ID"), (std::vector<int>{2, 4, 1, 3}));
    EXPECT_EQ(column(master->getGroupListOrdebyInitial(), "ID"), (std::vector<int>{9, 8, 10, 7}));
    // The argument is a group ID, and the idols of that group keep their file order.
    EXPECT_EQ(column(master->getGirlList(1), "ID"), (std::vector<int>{1, 3}));
    EXPECT_EQ(master->getGirlName(4), "AB");
    EXPECT_EQ(master->getGirlName(5), "");
    EXPECT_EQ(textAt(master->getGroupInfo(9), "NAME"), "z");
    EXPECT_EQ(master->getPersonalChapterTitle().size(), 4u);
    EXPECT_TRUE(master->getL2dSettings("any").empty());
}

TEST_F(StoryRules, EventStoriesAndDayOpenCampaigns) {
    table("master_event_story.json", json::array({{{"ID", 1}, {"EVENT_ID", 5}, {"STAGE", 1}},
                                                  {{"ID", 2}, {"EVENT_ID", 3}, {"STAGE", 1}},
                                                  {{"ID", 3}, {"EVENT_ID", 5}, {"STAGE", 2}}}));
    const RecordList events = master->getEventStoryMain();
    // One row per event, in the order the events first appear, so 5 stands before 3. STAGE_COUNT
    // is the number of rows with that EVENT_ID, here two for event 5.
    EXPECT_EQ(column(events, "EVENT_ID"), (std::vector<int>{5, 3}));
    EXPECT_EQ(column(events, "STAGE_COUNT"), (std::vector<int>{2, 1}));
    EXPECT_EQ(intAt(master->getEventStory(5, 2), "ID"), 3);

    // Today is 2024-04-01.
    auto personal = [](int id, std::vector<int> start, std::vector<int> fin, int rank) {
        return json{{"ID", id},         {"START_YEAR", start[0]}, {"START_MONTH", start[1]}, {"START_DAY", start[2]},
                    {"FIN_YEAR", fin[0]}, {"FIN_MONTH", fin[1]},    {"FIN_DAY", fin[2]},       {"RANK", rank}};
    };
    // Periods go by whole days: the start day counts from midnight, the end day no longer belongs
    // to the period. Campaign 2 ends on April 1, so it is open at 23:59:59 on March 31 and gone
    // one second later. A zero month and day mean that there is no end.
    table("master_personal_story_dayopen.json", json::array({
                                                    personal(1, {2024, 3, 1}, {2024, 0, 0}, 1),   // no end
                                                    personal(2, {2024, 3, 1}, {2024, 4, 1}, 1),   // ends today
                                                    personal(3, {2024, 4, 1}, {2024, 4, 9}, 1),   // starts today
                                                    personal(4, {2024, 4, 2}, {2024, 4, 9}, 1),   // tomorrow
                                                    personal(5, {2024, 3, 1}, {2024, 4, 9}, 5),   // rank 5
                                                }));
    // Event campaigns go by the minute, here from 11:30 to 12:30. The end is exclusive, so at
    // 12:30:00 the campaign is already closed.
    table("master_event_story_dayopen.json",
          json::array({{{"ID", 1}, {"START_YEAR", 2024}, {"START_MONTH", 4}, {"START_DAY", 1}, {"START_HOUR", 11},
                        {"START_MINUTE", 30}, {"FIN_YEAR", 2024}, {"FIN_MONTH", 4}, {"FIN_DAY", 1}, {"FIN_HOUR", 12},
                        {"FIN_MINUTE", 30}, {"RANK", 1}}}));
    table("master_dayopen_detail.json", json::array({{{"ID", 1}, {"DAY", 2}, {"OPEN_ID", 44}}}));

    // The case at noon appears with rank 4 and rank 5, which isolates the effect of RANK: campaign
    // 5 joins as soon as the player's rank reaches it.
    struct Case {
        time_t now;
        int rank;
        std::vector<int> personal, event;
    } cases[] = {
        {jst(2024, 3, 31, 23, 59, 59), 4, {1, 2}, {}},  // rank 4 does not see the rank-5 campaign
        {jst(2024, 4, 1, 0, 0, 0), 4, {1, 3}, {}},
        {jst(2024, 4, 1, 12, 0, 0), 4, {1, 3}, {1}},
        {jst(2024, 4, 1, 12, 0, 0), 5, {1, 3, 5}, {1}},
        {jst(2024, 4, 1, 12, 30, 0), 5, {1, 3, 5}, {}},
    };
    for (const Case& c : cases) {
        // Clock and rank have to be set before the queries, which take no arguments and read both
        // from shared state.
        engine::Clock::pin(c.now);
        DataUser::getInstance()->userRank = c.rank;
        EXPECT_EQ(column(master->getPersonalStoryDayOpen(), "ID"), c.personal) << c.now << " rank " << c.rank;
        EXPECT_EQ(column(master->getEventStoryDayOpen(), "ID"), c.event) << c.now;
    }
    EXPECT_EQ(master->getDayOpenDetailOpenId(1, 2), 44);
    // 0 stands for no matching day, so it cannot be told apart from an OPEN_ID of 0.
    EXPECT_EQ(master->getDayOpenDetailOpenId(1, 3), 0);
    EXPECT_EQ(master->getEventDayOpenDetailOpenId(1, 1), 0);
}

}  // namespace
}  // namespace rulestest
