/*
 * Checks which songs the free, daily and event list getters of DataMaster offer, and what they
 * change in the rows they return. Tests write small title tables, add play records, set the clock
 * where opening times matter and then call the getter, since its answer joins all three. The daily
 * and score event getters also write to the player's records, so those tests look at the records
 * after the call as well.
 */
#include "SongRulesFixture.h"

namespace songrulestest {
namespace {

using MusicRules = Rules2Test;

// OPEN_RANK is 5 rather than 0 so that a getter which resets the column can be told from one that
// passes it through.
json title(int id, int level) { return {{"ID", id}, {"LEVEL", level}, {"TITLE", "曲" + std::to_string(id)}, {"OPEN_RANK", 5}}; }

TEST_F(MusicRules, FreeSelectableSongsFollowTutorialFavouritesAndPlayCounts) {
    table("master_title.json", json::array({title(1, 1), title(1, 3), title(2, 1), title(9999, 1), title(3, 1)}));
    played(1, 3, 7);  // HARD only
    played(2, 1, 2);

    // After the tutorial: every song but the check-play one, PLAY_COUNT by song and difficulty.
    RecordList rows = master->getMusicTitleCanSelect(false);
    EXPECT_EQ(column(rows, "ID"), (std::vector<int>{1, 1, 2, 3}));
    // The 7 belongs to song 1 at level 3 and must not show on its level 1 row; a pair without a
    // record reads 0.
    EXPECT_EQ(column(rows, "PLAY_COUNT"), (std::vector<int>{0, 7, 2, 0}));
    EXPECT_EQ(column(rows, "OPEN_RANK"), (std::vector<int>{5, 5, 5, 5}));  // unchanged in the free list
    EXPECT_FALSE(rows[0].at("IS_NEAREST").asBool());

    // Favourites only, with none: empty; with song 2 a favourite: song 2 alone.
    EXPECT_TRUE(master->getMusicTitleCanSelect(true).empty());
    du()->userMusicInfo_insert({{"MUSIC_ID", "2"}, {"FAVORITE", "1"}});
    EXPECT_EQ(column(master->getMusicTitleCanSelect(true), "ID"), (std::vector<int>{2}));

    // Before the end of the tutorial only the opened songs (a record below difficulty 5) count;
    // the new player's check-play record opens 9999.
    du()->isTutorialEnd = false;
    du()->tutorialStep = 3;
    // Song 1 keeps both difficulties though only level 3 was played, so one record opens the whole
    // song. Song 3 has no record and drops out.
    EXPECT_EQ(column(master->getMusicTitleCanSelect(false), "ID"), (std::vector<int>{1, 1, 2, 9999}));
    EXPECT_EQ(column(master->getMusicTitleCanSelect(true), "ID"), (std::vector<int>{2}));
}

TEST_F(MusicRules, DailyListOpensByWeekdayOrPeriodAndWritesZeroRecordsOnce) {
    // 2024-05-10 02:30 is a Friday.
    table("master_title_daily.json",
          json::array({
              period(openOn(title(10, 1), "FRI"), 2020, 1, 1, 0, 0, 2020, 2, 1, 0, 0),  // weekday, period over
              period(openOn(title(11, 2), "WED"), 2020, 1, 1, 0, 0, 2020, 2, 1, 0, 0),  // another weekday
              period(openOn(title(12, 1), ""), 2024, 5, 10, 0, 0, 2024, 5, 11, 0, 0),    // period only, running
              period(openOn(title(13, 1), ""), 2024, 5, 9, 0, 0, 2024, 5, 10, 2, 30),    // ended at this second
          }));
    played(12, 1, 4);
    // Counted after song 12 got its record, so the only row the getter can still add is the one
    // for song 10.
    const int before = rowCount("userMusic");
    RecordList rows = master->getMusicTitleDailyCanSelect();
    // Weekday and period are alternatives: song 10 passes by Friday alone with a period long over,
    // song 12 by its period alone. The end of a period is exclusive, which drops song 13.
    EXPECT_EQ(column(rows, "ID"), (std::vector<int>{10, 12}));
    EXPECT_EQ(column(rows, "PLAY_COUNT"), (std::vector<int>{0, 4}));
    EXPECT_EQ(column(rows, "OPEN_RANK"), (std::vector<int>{0, 0}));
    EXPECT_EQ(rowCount("userMusic"), before + 1);  // song 10 got its zero record
    const Record zero = du()->userMusic_get(10, 1);
    EXPECT_EQ(textAt(zero, "PLAY_COUNT"), "0");
    EXPECT_EQ(textAt(zero, "CELAR_COUNT"), "0");

    EXPECT_EQ(column(master->getMusicTitleDailyCanSelect(), "ID"), (std::vector<int>{10, 12}));
    EXPECT_EQ(rowCount("userMusic"), before + 1);  // the second call finds the record
}

TEST_F(MusicRules, DailyLeftTimeTexts) {
    // On its weekday the row counts down to 23:59:59, not to midnight: at 22:30 there are 1:29:59
    // left, shown as 1 hour 29 minutes.
    const json openToday = period(openOn(title(10, 1), "FRI"), 2020, 1, 1, 0, 0, 2020, 2, 1, 0, 0);
    const time_t base = jst(2024, 5, 10, 0, 0);
    const json closed = openOn(title(11, 1), "");
    // Hours appear only above 3 600 s: exactly 3 600 s reads as 60 minutes, 3 660 s as 1 hour 01.
    // An ended period gives a single 0, while zero seconds left of an open day gives 00.
    struct Case {
        json row;
        time_t now;
        const char* expected;
    } cases[] = {
        {openToday, jst(2024, 5, 10, 22, 30), "1時間 29分"},
        {openToday, jst(2024, 5, 10, 23, 10), "49分"},
        {openToday, jst(2024, 5, 10, 23, 59, 59), "00分"},
        {period(closed, 2024, 5, 1, 0, 0, 2024, 5, 11, 1, 0), base, "1日 1時間 00分"},     // 90 000 s
        {period(closed, 2024, 5, 1, 0, 0, 2024, 5, 10, 1, 0), base, "60分"},               // 3 600 s exactly
        {period(closed, 2024, 5, 1, 0, 0, 2024, 5, 10, 1, 1), base, "1時間 01分"},
        {period(closed, 2024, 5, 1, 0, 0, 2024, 5, 9, 0, 0), base, "0分"},                 // ended
    };
    for (const Case& c : cases) {
        at(c.now);
        // The row goes through the table text and the parser, so its values have the types a
        // loaded table gives.
        const Record row = DataMaster::parseJsonString(testsupport::ContentFixture::tableText(json::array({c.row})), true)[0];
        EXPECT_EQ(master->getDailyMusicLeftTime(row), c.expected) << c.expected;
    }
}

TEST_F(MusicRules, EventTitleListsBelongToTheirEvent) {
    table("master_title_score_event.json",
          json::array({{{"EVENT_ID", 1}, {"ID", 5}, {"LEVEL", 1}, {"OPEN_RANK", 9}},
                       {{"EVENT_ID", 2}, {"ID", 6}, {"LEVEL", 2}, {"OPEN_RANK", 9}}}));
    table("master_title_team_score_event.json", json::array({{{"EVENT_ID", 3}, {"ID", 7}, {"LEVEL", 1}}}));
    // Song 6 at level 2 exists, but under event 2, so asking with event 1 must find nothing.
    EXPECT_TRUE(master->getMusicTitleScoreEvent(1, 6, 2).empty());
    EXPECT_EQ(intAt(master->getMusicTitleScoreEvent(2, 6, 2), "ID"), 6);
    RecordList rows = master->getMusicTitleScoreEventCanSelect(2);
    EXPECT_EQ(column(rows, "ID"), (std::vector<int>{6}));
    EXPECT_EQ(column(rows, "OPEN_RANK"), (std::vector<int>{0}));
    EXPECT_EQ(textAt(du()->userMusic_get(6, 2), "PLAY_COUNT"), "0");  // zero record written
    EXPECT_EQ(column(master->getMusicTitleTeamScoreEventCanSelect(3), "ID"), (std::vector<int>{7}));
    EXPECT_TRUE(master->getMusicTitleTeamScoreEventCanSelect(1).empty());
}

}  // namespace
}  // namespace songrulestest
