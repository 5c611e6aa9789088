/*
 * Checks the rules that pick daily boosts, ranking events, prices, rewards, login bonuses and
 * patches out of master tables. Each test writes its tables with table(), which also clears
 * DataMaster's cache, and then asks the getter for rows; at() moves the pinned clock between calls
 * where the answer depends on time. BoostRules adds a fixed user ID and builders for event rows,
 * while the other groups use the base fixture as it is. Expected rows are mostly compared by ID
 * and in order, so sorting is part of what is tested.
 */
#include "app/Manager.h"
#include "SongRulesFixture.h"

namespace songrulestest {
namespace {

// Its rows are built so that one condition at a time decides whether an event is active: the
// weekday when TIME_TABLE is 0, a time window otherwise.
class BoostRules : public Rules2Test {
protected:
    void SetUp() override {
        // Must come first: the new player's row has to exist before its USER_ID is changed, and
        // the day count belongs to the pinned date.
        Rules2Test::SetUp();
        Record info = du()->userInfo_get();
        info["USER_ID"] = "a13457";
        du()->userInfo_update(info);
        dayCount = Manager::getPastDayCountFrom1970();  // 2024-05-10, a Friday
    }
    // A daily event of the player's group (3457: USER_DIV 10 / USER_REST 7).
    static json event(int id, int type, int priority, int timeTable, json extra = json::object()) {
        // With a time table no weekday is open, and the period below ended in 2020, so such an
        // event can run through its window alone.
        json row = openOn({{"ID", id}, {"TITLE", "e"}, {"TYPE", type}, {"VALUE", 2}, {"PRIORITY", priority},
                           {"TIME_TABLE", timeTable}, {"MUSIC_ID", 0}, {"MUSIC_TYPE", -1}, {"USER_DIV", 10}, {"USER_REST", 7}},
                          timeTable >= 1 ? "" : "FRI");
        row = period(row, 2020, 1, 1, 0, 0, 2020, 2, 1, 0, 0);
        // Applied last, so extra can replace any column set above, such as OPEN_FRI or USER_REST.
        for (auto& [k, v] : extra.items()) row[k] = v;
        return row;
    }
    static json window(int baseId, int sub, int sh, int sm, int eh, int em) {
        return {{"ID", baseId}, {"SUB_ID", sub}, {"START_HOUR", sh}, {"START_MINUTE", sm}, {"END_HOUR", eh}, {"END_MINUTE", em}};
    }
    // The place in a five-day rotation, from 1 to 5. With a day count of 19853, TIME_TABLE 3 gives
    // 19856 % 5 + 1 = 2, and one day later 3.
    int base(int timeTable, int dayOffset = 0) const { return (dayCount + timeTable + dayOffset) % 5 + 1; }
    int dayCount = 0;
};

TEST_F(BoostRules, PlayerGroupByTheLastFourDigitsOfTheUserId) {
    table("master_event_daily.json",
          json::array({event(1, 1, 1, 0), event(2, 1, 1, 0, {{"USER_DIV", 4}, {"USER_REST", 1}}),
                       event(3, 1, 1, 0, {{"USER_REST", 3}}), event(4, 1, 1, 0, {{"USER_DIV", 0}, {"USER_REST", 0}}),
                       event(5, 1, 1, 0, {{"USER_DIV", 10000}, {"USER_REST", 3457}})}));
    // The number 3457 leaves 7 when divided by 10, 1 by 4 and 3457 by 10000, which admits events
    // 1, 2 and 5. Event 3 wants a remainder of 3, and event 4 has a divisor of 0, which matches
    // nobody.
    EXPECT_EQ(column(master->getAllDailyEventDataByUserId(), "ID"), (std::vector<int>{1, 2, 5}));
}

// A lower PRIORITY number wins within a group and also orders the result: events 4, 2, 6 and 8
// have 1, 2, 4 and 6. Event 5 would beat event 6 with its 3, but inactive events drop out before
// the choice.
TEST_F(BoostRules, OneEventPerGroupInPriorityOrder) {
    table("master_event_daily.json",
          json::array({
              event(1, 2, 5, 0), event(2, 2, 2, 0),              // two coin-ups: PRIORITY 2 wins
              event(3, 3, 2, 0), event(4, 4, 1, 0),              // item-ups share a group: TYPE 4 wins
              event(5, 1, 3, 0, {{"OPEN_FRI", 0}}),              // not today, period over: inactive
              event(6, 1, 4, 0), event(7, 9, 0, 0),              // experience; an unknown TYPE
              event(8, 6, 6, 0, {{"MUSIC_ID", 7}}), event(9, 6, 7, 0, {{"MUSIC_TYPE", 2}}),
          }));
    EXPECT_EQ(column(master->getEnableDailyEventDataByUserId(), "ID"), (std::vector<int>{4, 2, 6, 8}));
    EXPECT_EQ(column(master->getEnableDailyEventDataByUserIdAndMusicId(7, 1), "ID"), (std::vector<int>{4, 2, 6, 8}));
    // Events are matched to the song before the group's winner is chosen: song 3 of type 2 rules
    // out event 8, so event 9 takes its place despite the higher number. MUSIC_ID 0 with
    // MUSIC_TYPE -1 fits any song here, which keeps 4, 2 and 6 in each result.
    EXPECT_EQ(column(master->getEnableDailyEventDataByUserIdAndMusicId(3, 2), "ID"), (std::vector<int>{4, 2, 6, 9}));
    EXPECT_EQ(column(master->getEnableDailyEventDataByUserIdAndMusicId(3, 1), "ID"), (std::vector<int>{4, 2, 6}));
}

TEST_F(BoostRules, TimeTableWindowsAndTheNextWindow) {
    table("master_event_daily.json", json::array({event(1, 1, 1, 3), event(2, 2, 1, 4)}));
    // Only the rotation place of TIME_TABLE 3 has windows today; TIME_TABLE 4 lands on tomorrow's.
    table("master_time_table.json",
          json::array({window(base(3), 1, 12, 0, 13, 0), window(base(3), 2, 15, 0, 16, 0), window(base(3), 3, 22, 0, 24, 0),
                       window(base(3, 1), 1, 1, 30, 2, 0)}));
    // TIME_TABLE 4 today and TIME_TABLE 3 tomorrow share one place, so the 1:30 window serves
    // twice: as event 2's window today and as event 1's first window tomorrow.
    ASSERT_EQ(base(4), base(3, 1));
    // The start second belongs to the window and the end second doesn't: 12:00:00 is active,
    // 13:00:00 is not.
    struct Case {
        int h, m, s;
        std::vector<int> active;
    } cases[] = {
        {11, 59, 59, {}}, {12, 0, 0, {1}}, {12, 59, 59, {1}}, {13, 0, 0, {}},
        {23, 59, 59, {1}},  // 22:00 to 24:00 runs until midnight
        {1, 45, 0, {2}},    // event 2's window, on its own place of the rotation
    };
    for (const Case& c : cases) {
        at(jst(2024, 5, 10, c.h, c.m, c.s));
        EXPECT_EQ(column(master->getEnableDailyEventDataByUserId(), "ID"), c.active) << c.h << ":" << c.m << ":" << c.s;
    }
    at(jst(2024, 5, 10, 12, 30));
    const Record running = master->getEnableDailyEventDataByUserId().at(0);
    // The returned row carries the window's times instead of the event's period, which began on
    // day 1 at hour 0. START_DAY is then an offset from today.
    EXPECT_EQ(intAt(running, "START_DAY"), 0);
    EXPECT_EQ(intAt(running, "START_HOUR"), 12);
    EXPECT_EQ(intAt(running, "END_HOUR"), 13);

    // The next window: the running one does not count; after the last, tomorrow's first.
    const Record next = master->getNextDailyTimeTableEventDataByUserId();
    // At 12:30 event 1's own 12:00 window is running, so the answer is its 15:00 one.
    EXPECT_EQ(intAt(next, "ID"), 1);
    EXPECT_EQ(intAt(next, "START_DAY"), 0);
    EXPECT_EQ(intAt(next, "START_HOUR"), 15);
    at(jst(2024, 5, 10, 23, 30));
    const Record tomorrow = master->getNextDailyTimeTableEventDataByUserId();
    // At 23:30 no later window starts today, so the search moves on a day: START_DAY 1 means
    // tomorrow.
    EXPECT_EQ(intAt(tomorrow, "START_DAY"), 1);
    EXPECT_EQ(intAt(tomorrow, "START_HOUR"), 1);
    EXPECT_EQ(intAt(tomorrow, "START_MINUTE"), 30);
}

using CheerRules = Rules2Test;

TEST_F(CheerRules, EventsByDatePastFirstThenCurrentAndFutureInFileOrder) {
    table("master_ranking_event.json",
          json::array({
              period({{"ID", 1}, {"CLOSE", 0}}, 2024, 4, 1, 0, 0, 2024, 4, 10, 20, 0),   // A past
              period({{"ID", 2}, {"CLOSE", 0}}, 2024, 6, 1, 0, 0, 2024, 6, 10, 20, 0),   // B future
              period({{"ID", 3}}, 2024, 5, 1, 0, 0, 2024, 5, 10, 20, 0),                 // C current, no CLOSE
              period({{"ID", 4}, {"CLOSE", 0}}, 2024, 3, 1, 0, 0, 2024, 3, 10, 20, 0),   // D past
              period({{"ID", 5}, {"CLOSE", 1}}, 2024, 5, 1, 0, 0, 2024, 5, 20, 20, 0),   // closed
          }));
    // Event 3 ends at 20:00 and still counts as current at 20:00:59; its end minute is included in
    // full.
    at(jst(2024, 5, 10, 20, 0, 59));
    RecordList rows = master->getRankingEventInfoByDate();
    // Past events come first, then the rest, each part in file order, so future event 2 stands
    // before current event 3. Event 5 is left out by CLOSE 1, while a missing CLOSE counts as
    // open.
    EXPECT_EQ(column(rows, "ID"), (std::vector<int>{1, 4, 2, 3}));
    // OPEN is -1 for past, 0 for current and 1 for future.
    EXPECT_EQ(column(rows, "OPEN"), (std::vector<int>{-1, -1, 1, 0}));
    // The totals are written on the last row only, so a caller must read them from the back of the
    // list.
    EXPECT_EQ(intAt(rows.back(), "PAST_NUM"), 2);
    EXPECT_EQ(intAt(rows.back(), "FEAT_NUM"), 1);
    EXPECT_EQ(intAt(rows.back(), "CUR_NUM"), 1);
    EXPECT_FALSE(rows.front().count("PAST_NUM"));

    at(jst(2024, 5, 10, 20, 1, 0));
    rows = master->getRankingEventInfoByDate();
    // One second later event 3 has become past and moves between 1 and 4, its place in the file.
    EXPECT_EQ(column(rows, "ID"), (std::vector<int>{1, 3, 4, 2}));
    EXPECT_EQ(column(rows, "OPEN"), (std::vector<int>{-1, -1, -1, 1}));
    EXPECT_EQ(intAt(rows.back(), "CUR_NUM"), 0);

    table("master_pickup_type.json", json::array({{{"ID", 1}, {"GIRL_ID", 4}}, {{"ID", 2}, {"GIRL_ID", 5}}, {{"ID", 3}, {"GIRL_ID", 4}}}));
    EXPECT_EQ(master->getRankingEventPickup4Girl(4), (std::vector<int>{1, 3}));
    EXPECT_TRUE(master->getRankingEventPickup4Girl(9).empty());
}

using TableRules = Rules2Test;

TEST_F(TableRules, CoopCoinPricePointRankSearchAndLoginCycle) {
    table("master_coop_stamina_coin.json",
          json::array({{{"COUNT", 1}, {"COIN", 100}}, {{"COUNT", 2}, {"COIN", 200}}, {{"COUNT", 3}, {"COIN", 300}}}));
    // A count without a row of its own, above the table or 0, takes the last row's price.
    const std::pair<int, int> coins[] = {{1, 100}, {2, 200}, {3, 300}, {7, 300}, {0, 300}};
    for (const auto& [count, coin] : coins) EXPECT_EQ(master->getCoopStaminaCoin(count), coin) << count;
    table("master_coop_stamina_coin.json", json::array());
    EXPECT_EQ(master->getCoopStaminaCoin(1), 0);
    table("master_coop_fixed_message.json", json::array({{{"TYPE", 3}, {"SUB_ID", 1}, {"MESSAGE", "こんにちは"}}}));
    EXPECT_EQ(master->getCoopFixedMessage(3, 1), "こんにちは");
    EXPECT_EQ(master->getCoopFixedMessage(3, 2), "");

    table("master_team_score_event_reward_point_r.json",
          json::array({{{"ID", 7}, {"RANK_NUM", 1}, {"TEAM_RANK_NUM", 1}}, {{"ID", 7}, {"RANK_NUM", 1}, {"TEAM_RANK_NUM", 3}},
                       {{"ID", 7}, {"RANK_NUM", 2}, {"TEAM_RANK_NUM", 3}}, {{"ID", 8}, {"RANK_NUM", 1}, {"TEAM_RANK_NUM", 3}}}));
    struct Case {
        int teamRank;
        std::vector<int> rankNums;
    } ranks[] = {{1, {1}}, {2, {1, 2}}, {3, {1, 2}}, {4, {}}, {-2000000000, {1}}};
    // TEAM_RANK_NUM acts as the lower end of a bracket's numbering: the nearest value at or above
    // the team's rank is chosen, and its rows are returned. Rank 2 finds no 2 and goes to 3, rank
    // 4 is past the last bracket, and a hugely negative rank gets the first.
    for (const Case& c : ranks) {
        EXPECT_EQ(column(master->getTeamScoreEventRewardPointRankWithRank(7, c.teamRank), "RANK_NUM"), c.rankNums) << c.teamRank;
    }
    EXPECT_EQ(column(master->getTeamScoreEventRewardPointRankWithRank(7, 2), "TEAM_RANK_NUM"), (std::vector<int>{3, 3}));

    json days = json::array();
    for (int d = 1; d <= 7; ++d) days.push_back({{"DAY", d}});
    table("master_continue_login.json", days);
    // Streaks repeat after seven days: 8 and 15 are day 1 again, and 10 is (10 - 1) % 7 + 1 = 3.
    // Zero and below give an empty record, seen here as -999.
    const std::pair<int, int> streaks[] = {{7, 7}, {8, 1}, {15, 1}, {10, 3}, {0, -999}, {-1, -999}};
    for (const auto& [streak, day] : streaks) EXPECT_EQ(intAt(master->getContinueLoginBonus(streak), "DAY"), day) << streak;
    table("master_continue_login.json", json::array());
    EXPECT_TRUE(master->getContinueLoginBonus(3).empty());

    table("master_login.json", json::array({{{"DAY", 1}}, {{"DAY", 2}}, {{"DAY", 3}}, {{"DAY", 5}}}));
    // Day 4 has no row: the exact lookup comes back empty, while the next-bonus lookup crosses the
    // gap to day 5. Day 6 lies beyond the table.
    EXPECT_EQ(intAt(master->getNextLoginBonus(4), "DAY"), 5);
    EXPECT_TRUE(master->getLoginBonus(4).empty());
    EXPECT_TRUE(master->getNextLoginBonus(6).empty());

    table("master_story_settings.json", json::array({{{"NAME", "a"}, {"MODEL_NAME", "m1"}}, {{"NAME", "b"}, {"MODEL_NAME", "m2"}}}));
    // An unknown name falls back to the last row rather than to an empty record.
    EXPECT_EQ(textAt(master->getCommentSettings("zzz"), "NAME"), "b");
    EXPECT_EQ(textAt(master->getCommentSettings2("m1"), "NAME"), "a");
}

TEST_F(TableRules, PatchesAreRecordedOnceAndDetailNamesStayInTheTableFolder) {
    table("master_patch.json", json::array({{{"ID", 1}, {"TYPE", 1}, {"DETAIL", "patch_1"}}, {{"ID", 2}, {"TYPE", 1}, {"DETAIL", "patch_2"}}}));
    master->checkPatch();
    // The clock moves on so that a second recording would show, either as extra rows or as a later
    // first time.
    at(now_ + 100);
    master->checkPatch();
    EXPECT_EQ(rowCount("patchHistory"), 2);
    EXPECT_EQ(textAt(du()->patchHistory_get(1).at(0), "SYSTEM_FIRST_TIME"), std::to_string(now_));

    table("master_patch_1.json", json::array({{{"ID", 1}}}));
    // The name is completed to master_patch_1.json, so DETAIL holds only the middle part of the
    // file name.
    EXPECT_EQ(master->getPatchDetail("patch_1").size(), 1u);
    for (const char* bad : {"../json/master_patch_1", "sub/patch_1", "", ".."}) EXPECT_TRUE(master->getPatchDetail(bad).empty()) << bad;
}

}  // namespace
}  // namespace songrulestest
