// The login check at the start of play and the daily checks, on the real database with the clock
// pinned in JST: streaks and day counts, same-day calls, the new-day clearing, the bonuses in the
// present box, the tutorial's end, the weekly roll-over and the score-event day count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GachaLoginFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "support/FaultSweep.h"

namespace {

using nlohmann::json;

// Each test starts from one stored state: tutorial over, 10 May 2024 already counted, and counts
// at zero. The first check on 11 May is therefore day 1 of streak 1.
class LoginCheckTest : public Player2Test {
protected:
    void SetUp() override {
        Player2Test::SetUp();
        // The ordinary player's state, the same pair of values loginCheck leaves once the tutorial
        // ends. The tutorial tests overwrite both before their own check.
        du()->isTutorialEnd = true;
        du()->tutorialStep = -1;
        json daily = json::array(), cycle = json::array();
        // Daily rows exist for days 1 to 3 only, so a fourth counted day finds no daily bonus. Day
        // 2 has ID 12 and 200 of the item, figures the first test looks for in the present box.
        for (int d = 1; d <= 3; ++d) {
            daily.push_back({{"ID", 10 + d}, {"DAY", d}, {"TITLE", "ログインボーナス"}, {"MESSAGE", "ありがとう"},
                             {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 100 * d}});
        }
        // Streak rows cover days 1 to 7 with IDs 21 to 27. Streaks in these tests stay at 3 or
        // less, so each new day finds its row here.
        for (int d = 1; d <= 7; ++d) {
            cycle.push_back({{"ID", 20 + d}, {"DAY", d}, {"TITLE", "連続ログイン"}, {"MESSAGE", "連続"},
                             {"ITEM_TYPE", 0}, {"ITEM_ID", 2}, {"ITEM_NUM", d}});
        }
        master("master_login.json", daily);
        master("master_continue_login.json", cycle);
        // Last counted day: 2024-05-10 (a Friday), streak 0.
        saveStatus("LAST_LOGIN_TIME='" + std::to_string(jst(2024, 5, 10, 0, 0)) +
                   "', LAST_LOGIN_DAY='0', LOGIN_CONTINUE_COUNT='0', LOGIN_CONTINUE_COUNT_MAX='0'");
    }

    // Rebuilds the time from its calendar fields with hour and minute zero: 12 May 23:59 becomes
    // 12 May 00:00. tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    static time_t midnightOf(time_t t) {
        const std::tm tm = engine::Clock::localTime(t);
        return jst(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 0, 0);
    }
    // The order is total days, current streak, longest streak, last counted time. The expected
    // vector in the streak test must keep the same order.
    std::vector<int> loginColumns() {
        const Record row = du()->userInfo_get();
        return {row.at("LAST_LOGIN_DAY").asInt(), row.at("LOGIN_CONTINUE_COUNT").asInt(),
                row.at("LOGIN_CONTINUE_COUNT_MAX").asInt(), row.at("LAST_LOGIN_TIME").asInt()};
    }
};

// The steps share one database and run in order, each building on what the one before stored. The
// times are picked so that counting elapsed hours would go wrong: 12 May 23:59 to 13 May 00:01 is
// two minutes but a new day, 13 May 00:01 to 15 May 00:00 is under 48 hours but skips a day, and
// 15 May 00:00 to 16 May 23:59 is almost 48 hours yet keeps the streak.
TEST_F(LoginCheckTest, CountsDaysAndStreaksByCalendarDay) {
    struct Step {
        time_t when;
        bool isNew;
        int day, streak, longest;
        bool dailyBonus;
    } steps[] = {
        {jst(2024, 5, 11, 8, 0), true, 1, 1, 1, true},
        {jst(2024, 5, 11, 23, 0), false, 1, 1, 1, false},    // same day: nothing
        {jst(2024, 5, 12, 23, 59), true, 2, 2, 2, true},
        {jst(2024, 5, 13, 0, 1), true, 3, 3, 3, true},
        {jst(2024, 5, 15, 0, 0), true, 4, 1, 3, false},      // the 14th skipped; no day-4 bonus row
        {jst(2024, 5, 16, 23, 59), true, 5, 2, 3, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.day);
        at(s.when);
        // Taken before the check, because the assertions below compare how many presents this one
        // step added.
        const size_t presentsBefore = static_cast<size_t>(rowCount("userPresent"));
        const Record before = du()->userInfo_get();
        const Record result = du()->loginCheck();
        EXPECT_EQ(result.at("is_new").asBool(), s.isNew);
        EXPECT_EQ(result.at("DAY").asInt(), s.day);
        // is_login follows whether a daily row exists for the day, while is_continue_login follows
        // the new day itself. On days 4 and 5 they differ: false and true.
        EXPECT_EQ(result.at("is_login").asBool(), s.dailyBonus);
        EXPECT_EQ(result.at("is_continue_login").asBool(), s.isNew);
        // A new day stores its midnight, not the moment of the check; a repeat on the same day
        // must leave the earlier value alone.
        const int storedMidnight = s.isNew ? static_cast<int>(midnightOf(s.when)) : before.at("LAST_LOGIN_TIME").asInt();
        EXPECT_EQ(loginColumns(), (std::vector<int>{s.day, s.streak, s.longest, storedMidnight}));
        if (!s.isNew) {
            // Comparing the whole row also catches a change in a column that loginColumns() does
            // not read.
            EXPECT_EQ(du()->userInfo_get(), before);
            EXPECT_EQ(static_cast<size_t>(rowCount("userPresent")), presentsBefore);
        } else {
            // A new day adds the streak present, plus the daily one when its row exists: two on
            // days 1 to 3, one on days 4 and 5.
            EXPECT_EQ(static_cast<size_t>(rowCount("userPresent")), presentsBefore + (s.dailyBonus ? 2 : 1));
            EXPECT_EQ(result.at("CONTINUE_DAY").asInt(), s.streak);
        }
    }
    const RecordList login = presents("LOGIN");
    ASSERT_EQ(login.size(), 3u);
    // Index 1 is the present of day 2. Its EVENT_ID carries the ID of the master row (10 + 2), and
    // the amount is 100 * 2.
    EXPECT_EQ(login[1].at("EVENT_ID").asInt(), 12);
    EXPECT_EQ(login[1].at("TITLE").asString(), "ログインボーナス");
    EXPECT_EQ(login[1].at("ITEM_NUM").asInt(), 200);
    EXPECT_EQ(login[1].at("STATUS").asInt(), 0);
    // Five of the six steps are new days, so there are five streak presents and five login
    // reports; the same-day step adds neither.
    EXPECT_EQ(presents("CONTINUE").size(), 5u);
    EXPECT_EQ(commands("onAppsFlyer").size(), 5u);
}

// A new day's work (clearing, checks, bonuses, the day counted) is one connection and one
// transaction; a second check the same day writes nothing.
TEST_F(LoginCheckTest, NewDayIsOneConnectionAndOneTransaction) {
    at(jst(2024, 5, 11, 9, 0));
    // SetUp writes to the database too, so the counters are cleared here to measure the check
    // alone.
    userdb::UserDb::resetCounters();
    ASSERT_TRUE(du()->loginCheck().at("is_new").asBool());
    EXPECT_EQ(userdb::UserDb::counters().opens, 0) << "no open: the kept connection";
    EXPECT_EQ(userdb::UserDb::counters().writeTransactions, 1);
    EXPECT_EQ(presents("LOGIN").size(), 1u);

    // Cleared again so that the transaction of the first check does not count against the second.
    userdb::UserDb::resetCounters();
    ASSERT_FALSE(du()->loginCheck().at("is_new").asBool());
    EXPECT_EQ(userdb::UserDb::counters().writeTransactions, 0);
}

// The three cases fall on Saturday 11, Sunday 12 and Monday 13 May. Daily records go on the first
// of them, weekly ones only when Monday starts a new week.
TEST_F(LoginCheckTest, NewDayClearsTheDailyRecordsAndRefillsContinueItems) {
    ASSERT_TRUE(exec("INSERT INTO userDailyMusic (MUSIC_ID) VALUES ('5')"));
    ASSERT_TRUE(exec("INSERT INTO userWeeklyMusic (MUSIC_ID) VALUES ('6')"));
    // Type 0 is daily, 1 weekly and 2 neither. Of these four rows, the two daily ones go on the
    // 11th and the weekly one on the 13th, leaving only type 2.
    for (int type : {0, 0, 1, 2}) {
        du()->userMissionHistory_insert({{"TYPE", type}, {"EVENT_ID", 0}, {"MISSION_ID", type + 1}, {"STATUS", 1},
                                         {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    }
    du()->userGuestHistory_insert({{"FRIEND_ID", "u1"}, {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    // Slot 3 stands for the daily songs and slot 1002 for the weekly ones, so the two are cleared
    // on different days.
    for (int slot : {3, 1002}) {
        du()->userDailySpecialData_insert({{"SPECIAL_ID", slot}, {"MUSIC_ID", 7}, {"PLAY", 1}, {"STATUS", 0},
                                           {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    }
    // Weekly check of the day before (Friday): Saturday is the same week.
    ASSERT_TRUE(exec("UPDATE userMissionSubInfo SET WEEKLAY_LOGIN_COUNT = '1', WEEKLY_ACCESS_TIME = '" +
                     std::to_string(jst(2024, 5, 10, 9, 0)) + "'"));

    struct Case {
        // Item 1001 is set to 3, not added to or merely topped up: 5 comes down to 3, 1 goes up to
        // 3, and a player without the row gets one holding 3.
        int owned;  // -1: never owned
    } cases[] = {{5}, {-1}, {1}};
    // Declared outside the loop so each case moves on to the next date; on a repeated date the
    // check would not be new and nothing would be refilled.
    int day = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        // Removes the 3 left by the case before, so that the -1 case really starts with no row.
        ASSERT_TRUE(exec("DELETE FROM userItem WHERE ITEM_ID = '1001'"));
        if (c.owned >= 0) du()->userItem_update({{"ITEM_ID", 1001}, {"ITEM_NUM", c.owned}, {"UPDATE_DATE", 1}});
        at(jst(2024, 5, day++, 9, 0));
        ASSERT_TRUE(du()->loginCheck().at("is_new").asBool());
        EXPECT_EQ(du()->userItem_get(1001).at("ITEM_NUM").asInt(), 3);
    }
    EXPECT_EQ(rowCount("userDailyMusic"), 0);
    EXPECT_EQ(rowCount("userGuestHistory"), 0);
    const RecordList missions = du()->userMissionHistory_get();
    ASSERT_EQ(missions.size(), 1u) << "daily missions cleared, and the weekly one on Monday the 13th";
    EXPECT_EQ(missions[0].at("TYPE").asInt(), 2);
    EXPECT_EQ(rowCount("userWeeklyMusic"), 0);
    EXPECT_TRUE(du()->userDailySpecialData_get().empty()) << "daily slot each day, weekly slot on Monday";
}

// On a new day PLAY is set back to the number held in STATUS, here from 1 to 999, and the row
// itself stays.
TEST_F(LoginCheckTest, SpecialSongPlaysReturnToTheirStatusOnANewDay) {
    du()->userDailySpecialData_insert({{"SPECIAL_ID", 1002}, {"MUSIC_ID", 7}, {"PLAY", 1}, {"STATUS", 999},
                                       {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    // Puts the last weekly check on Friday 10 May. Saturday is then in the same week, and the
    // weekly slot 1002 survives to have its plays reset.
    ASSERT_TRUE(exec("UPDATE userMissionSubInfo SET WEEKLY_ACCESS_TIME = '" + std::to_string(jst(2024, 5, 10, 9, 0)) +
                     "'"));
    at(jst(2024, 5, 11, 9, 0));
    du()->loginCheck();
    const RecordList picks = du()->userDailySpecialData_get();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].at("PLAY").asString(), "999");
    // This column takes the moment of the check, 09:00, unlike LAST_LOGIN_TIME, which holds
    // midnight.
    EXPECT_EQ(picks[0].at("SYSTEM_ACCESS_TIME").asInt(), static_cast<int>(jst(2024, 5, 11, 9, 0)));
}

TEST_F(LoginCheckTest, TutorialEndAtStepNineCountsTodayAndReportsOnce) {
    at(jst(2024, 5, 10, 18, 0));  // the day already counted
    EXPECT_FALSE(du()->loginCheck().at("is_new").asBool());
    // With the tutorial not ended and the step at 9, the next check counts the day as new although
    // the calendar day has not changed.
    du()->isTutorialEnd = false;
    du()->tutorialStep = 9;
    const Record result = du()->loginCheck();
    EXPECT_TRUE(result.at("is_new").asBool());
    // SetUp left the day count at 0 and the first check added nothing, so this is day 1.
    EXPECT_EQ(result.at("DAY").asInt(), 1);
    EXPECT_TRUE(du()->isTutorialEnd);
    EXPECT_EQ(du()->tutorialStep, -1);
    EXPECT_EQ(du()->tutorialSubStep, -1);
    // The end is kept in AppData as well as in the object's own fields, and both must agree.
    EXPECT_TRUE(AppData::getBool("isTutorialEnd"));
    EXPECT_TRUE(AppData::getBool("isTutorialTrackSend"));
    // The full list is compared, so a report sent by the earlier check, or sent twice, fails here.
    // In the next list the tutorial's end must come before the login.
    EXPECT_EQ(commands("onTrackEvent"), (std::vector<std::vector<std::string>>{{"tutorial", "finish", ""}}));
    EXPECT_EQ(commands("onAppsFlyer"),
              (std::vector<std::vector<std::string>>{{"onTutorialEnd", "", ""}, {"onLogin", "", ""}}));
    EXPECT_EQ(commands("onSimplePartytrack").size(), 1u);
    EXPECT_FALSE(du()->loginCheck().at("is_new").asBool()) << "and the rest of the day is the same day";
}

// Every statement of a new day's work refused in turn (an ordinary day, and the tutorial's end):
// the check answers the day new, with its bonus in the box, only when all of it was stored; a
// day not stored gives nothing, ends no tutorial, tells nothing and runs again.
TEST_F(LoginCheckTest, EveryFaultPointOfANewDayGivesTheBonusOnlyWhenStored) {
    int day = 11;
    // The ordinary case runs on 11 May and the tutorial case on 12 May, so each has a date of its
    // own.
    for (const bool tutorialEnds : {false, true}) {
        SCOPED_TRACE(tutorialEnds ? "the tutorial's end" : "an ordinary new day");
        at(jst(2024, 5, day++, 9, 0));
        int refused = 0;
        size_t bonuses = 0;
        const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints(
            [&] {
                // A stored run changes these fields in memory, so the starting state is set again
                // here: ended and -1 for an ordinary day, not ended and 9 for the tutorial.
                du()->isTutorialEnd = !tutorialEnds;
                du()->tutorialStep = tutorialEnds ? 9 : -1;
                bonuses = presents("LOGIN").size();
            },
            [&] {
                // Read before the check, since commands pile up across runs and only the growth
                // tells whether this run reported.
                const size_t told = commands("onAppsFlyer").size();
                const Record result = du()->loginCheck();
                userdb::UserDb::setStatementHookForTesting(nullptr);  // the test's own reads
                const bool stored = result.at("is_stored").asBool();
                refused += stored ? 0 : 1;
                EXPECT_EQ(result.at("is_new").asBool(), stored);
                EXPECT_EQ(result.at("is_login").asBool(), stored);
                EXPECT_EQ(presents("LOGIN").size(), bonuses + (stored ? 1 : 0));
                // On an ordinary day this stays true whatever happens. In the tutorial case it
                // turns true only if the day was stored, and the step below likewise stays 9 after
                // a refusal.
                EXPECT_EQ(du()->isTutorialEnd, stored || !tutorialEnds);
                EXPECT_EQ(du()->tutorialStep, tutorialEnds && !stored ? 9 : -1);
                // Tested as growth and not as an exact number, because a tutorial's end sends two
                // of these commands and an ordinary day one.
                EXPECT_EQ(commands("onAppsFlyer").size() > told, stored) << "told only of a stored day";
            });
        EXPECT_EQ(refused, sweep.endedBefore);
        EXPECT_EQ(sweep.endedAfter, 0) << "every statement of the day is one it needs";
        // The last refused run left the day to come again.
        du()->isTutorialEnd = true;
        du()->tutorialStep = -1;
    }
}

// The bonuses' presents keep the item's figures as whole numbers, whatever the master's numbers
// look like ("1000.0000000" in a table of decimals).
TEST_F(LoginCheckTest, BonusPresentsStoreWholeNumbers) {
    master("master_login.json", json::array({{{"ID", 11}, {"DAY", 1}, {"TITLE", "ログインボーナス"},
                                              {"MESSAGE", "m"}, {"ITEM_TYPE", 0.0}, {"ITEM_ID", 1.0},
                                              {"ITEM_NUM", 1000.0}}}));
    master("master_continue_login.json", json::array({{{"ID", 21}, {"DAY", 1}, {"TITLE", "連続ログイン"},
                                                       {"MESSAGE", "m"}, {"ITEM_TYPE", 3.0}, {"ITEM_ID", 2.0},
                                                       {"ITEM_NUM", 30.0}}}));
    at(jst(2024, 5, 11, 9, 0));
    ASSERT_TRUE(du()->loginCheck().at("is_new").asBool());
    // Figures are type, ID and amount, as text. The two bonuses use different figures throughout,
    // so a mix-up between them would show.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {{"LOGIN", {"0", "1", "1000"}},
                                                                                    {"CONTINUE", {"3", "2", "30"}}};
    for (const auto& [event, figures] : expected) {
        const RecordList rows = presents(event);
        // 11 May is both day 1 and streak 1, the only day each replaced table holds, so each kind
        // gives exactly one present.
        ASSERT_EQ(rows.size(), 1u) << event;
        EXPECT_EQ((std::vector<std::string>{rows[0].at("ITEM_TYPE").asString(), rows[0].at("ITEM_ID").asString(),
                                            rows[0].at("ITEM_NUM").asString()}),
                  figures)
            << event;
    }
}

// These tests call the weekly, score-event, stamp and story checks directly, without going through
// loginCheck.
class DailyCheckTest : public Player2Test {};

// The week turns at Monday 00:00 JST, not after seven days: Sunday 23:00 to Monday 00:30 is 90
// minutes and a new week, while Monday 00:30 to Sunday 23:00 is almost seven days and still the
// same one.
TEST_F(DailyCheckTest, WeekRollsOverAtMondayMidnight) {
    struct Case {
        const char* name;
        time_t last;  // 0: first check ever
        time_t now;
        bool newWeek;
    } cases[] = {
        {"Sunday 23:00 -> Monday 00:30", jst(2024, 5, 12, 23, 0), jst(2024, 5, 13, 0, 30), true},
        {"Monday 00:30 -> Sunday 23:00", jst(2024, 5, 13, 0, 30), jst(2024, 5, 19, 23, 0), false},
        {"first check ever", 0, jst(2024, 5, 13, 0, 30), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, and rows that survived the case before would spoil the
        // counts below.
        ASSERT_TRUE(exec("DELETE FROM userWeeklyMusic"));
        ASSERT_TRUE(exec("DELETE FROM userMissionHistory"));
        ASSERT_TRUE(exec("DELETE FROM userDailySpecialData"));
        ASSERT_TRUE(exec("INSERT INTO userWeeklyMusic (MUSIC_ID) VALUES ('6')"));
        for (int type : {1, 2}) {
            du()->userMissionHistory_insert({{"TYPE", type}, {"EVENT_ID", 0}, {"MISSION_ID", 1}, {"STATUS", 1},
                                             {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
        }
        du()->userDailySpecialData_insert({{"SPECIAL_ID", 1002}, {"MUSIC_ID", 7}, {"PLAY", 0}, {"STATUS", 0},
                                           {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
        // Starting from 4 tells the outcomes apart: the same week gives 5, a restart gives 1.
        ASSERT_TRUE(exec("UPDATE userMissionSubInfo SET WEEKLAY_LOGIN_COUNT = '4', WEEKLY_ACCESS_TIME = '" +
                         std::to_string(c.last) + "'"));
        at(c.now);
        du()->weeklyMissonLoginCheck();
        // A first check ever starts the count at 1 but clears nothing, so its rows stay as they do
        // within one week.
        const int left = c.newWeek ? 0 : 1;
        EXPECT_EQ(rowCount("userWeeklyMusic"), left);
        EXPECT_EQ(rowCount("userDailySpecialData"), left);
        // The type 2 mission is the constant 1; the weekly one adds to it only when the week has
        // not turned.
        EXPECT_EQ(rowCount("userMissionHistory"), 1 + left) << "normal missions stay";
        const Record info = du()->userMissionSubInfo_get();
        EXPECT_EQ(info.at("WEEKLAY_LOGIN_COUNT").asInt(), c.newWeek || c.last == 0 ? 1 : 5);
        EXPECT_EQ(info.at("WEEKLY_ACCESS_TIME").asInt(), static_cast<int>(c.now));
    }
}

// The event keeps its own day count and streak. 10 May 23:00 to 11 May 00:00 is one hour and a new
// day; missing the 12th puts the streak back to 1 while the day count goes on to 3.
TEST_F(DailyCheckTest, ScoreEventCountsItsOwnDaysAndGrantsTheJoinReward) {
    master("master_event_score.json", json::array({{{"EVENT_ID", 12}, {"JOIN_ITEM_TITLE", "参加ボーナス"},
                                                     {"JOIN_ITEM_TYPE", 0}, {"JOIN_ITEM_ID", 1}, {"JOIN_ITEM_NUM", 500}}}));
    du()->liveEventDetailId = 12;
    // The reward is measured against this starting balance: item type 0 with ID 1 shows up in
    // userCoin, 500 for each new day, 1500 by the end.
    const int coins = du()->userCoin;
    struct Step {
        time_t when;
        bool isNew;
        int day, streak;
    } steps[] = {
        {jst(2024, 5, 10, 12, 0), true, 1, 1},
        {jst(2024, 5, 10, 23, 0), false, 1, 1},
        {jst(2024, 5, 11, 0, 0), true, 2, 2},
        {jst(2024, 5, 13, 9, 0), true, 3, 1},
    };
    int grants = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.day);
        at(s.when);
        const Record result = du()->scoreEventLoginCheck(12);
        EXPECT_EQ(result.at("is_new").asBool(), s.isNew);
        EXPECT_EQ(result.at("DAY").asInt(), s.day);
        if (s.isNew) {
            ++grants;
            EXPECT_EQ(result.at("JOIN_ITEM_TITLE").asString(), "参加ボーナス");
            EXPECT_EQ(result.at("JOIN_ITEM_NUM").asInt(), 500);
        }
        // Checked on same-day steps too, where grants has not moved, so a second grant on one day
        // would fail here.
        EXPECT_EQ(du()->userCoin, coins + 500 * grants);
        EXPECT_EQ(du()->userScoreEventHistory_get(12).at("LOGIN_CONTINUE_COUNT").asInt(), s.streak);
    }
    EXPECT_EQ(rowCount("userTeamScoreEventHistory"), 0) << "the team table is apart";
}

// Every statement of the point event's and the login stamp's day refused in turn: each answers
// its day given (new, a day counted) only when the day and its reward were stored.
TEST_F(DailyCheckTest, EveryFaultPointOfAnEventsDayGivesItOnlyWhenStored) {
    master("master_event_score.json", json::array({{{"EVENT_ID", 12}, {"JOIN_ITEM_TITLE", "参加ボーナス"},
                                                     {"JOIN_ITEM_TYPE", 0}, {"JOIN_ITEM_ID", 1}, {"JOIN_ITEM_NUM", 500}}}));
    master("master_login_event.json", json::array({{{"ID", 3}, {"NAME", "スタンプ"}, {"LIMIT_DAY", 30}}}));
    // The 3 in the table's name is the ID of the stamp event above. It holds day 1 only, the day
    // the check below expects.
    master("master_login_event_detail_3.json",
           json::array({{{"DAY", 1}, {"PAGE", 1}, {"TITLE", "t"}, {"MESSAGE", "m"}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1},
                         {"ITEM_NUM", 10}}}));
    du()->liveEventDetailId = 12;
    at(jst(2024, 5, 11, 9, 0));
    // The two checks report success in different fields, is_new and DAY. Wrapping each as a bool
    // lets one sweep body serve both.
    struct Case {
        const char* what;
        std::function<bool()> check;  // true: answered given
    } cases[] = {
        {"the point event's day", [this] { return du()->scoreEventLoginCheck(12).at("is_new").asBool(); }},
        {"the login stamp's day", [this] { return du()->loginEventCheck(0).at("DAY").asInt() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int answeredGiven = 0, answeredNot = 0;
        // The first function is empty because neither check needs its starting state set again in
        // the test, unlike the tutorial fields in the loginCheck sweep.
        const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints([] {}, [&] {
            (c.check() ? answeredGiven : answeredNot) += 1;
        });
        // The counting run and every run that ended after the step answered given; none other.
        EXPECT_EQ(answeredNot, sweep.endedBefore);
        EXPECT_EQ(answeredGiven, 1 + sweep.endedAfter);
        // Without this, a sweep that refused nothing would still satisfy the two equalities above.
        EXPECT_GT(sweep.endedBefore, 0);
    }
}

// A chapter is found in three steps: the campaign's ID and day count pick a detail row, its
// OPEN_ID picks a story, and that gives GIRL and STAGE. Campaign 1 on day 2 leads to 501, which is
// girl 3, stage 4.
TEST_F(DailyCheckTest, PersonalStoryOpensTheDaysChapterOnce) {
    master("master_personal_story_dayopen.json",
           json::array({{{"ID", 1}, {"RANK", 0}, {"START_YEAR", 2024}, {"START_MONTH", 1}, {"START_DAY", 1}},
                        {{"ID", 2}, {"RANK", 0}, {"START_YEAR", 2024}, {"START_MONTH", 1}, {"START_DAY", 1}}}));
    master("master_dayopen_detail.json", json::array({{{"ID", 1}, {"DAY", 2}, {"OPEN_ID", 501}},
                                                      {{"ID", 2}, {"DAY", 2}, {"OPEN_ID", 502}}}));
    master("master_personal_story.json", json::array({{{"ID", 501}, {"GIRL", 3}, {"STAGE", 4}},
                                                      {{"ID", 502}, {"GIRL", 5}, {"STAGE", 1}}}));
    du()->personalStoryLoginCheck();  // day 1: no detail row, nothing opens
    EXPECT_EQ(rowCount("userPersonalStoryStatus"), 0);
    EXPECT_TRUE(du()->openedPersonalStory.empty());
    // The test does not move the clock between the two calls; the second call alone brings both
    // campaigns to day 2.
    du()->personalStoryLoginCheck();  // day 2: both campaigns open a chapter
    // STATUS 0 marks a chapter just opened, and the lookup is by GIRL and then STAGE.
    EXPECT_EQ(du()->userPersonalStoryStatus_get(3, 4).at("STATUS").asInt(), 0);
    EXPECT_EQ(du()->userPersonalStoryStatus_get(5, 1).at("STATUS").asInt(), 0);
    EXPECT_EQ(du()->openedPersonalStory.at("ID").asInt(), 501) << "only the first is announced";
    // The second campaign's day is counted as well, even though its chapter is not the one
    // announced.
    EXPECT_EQ(du()->userPersonalStoryLogin_get(2).at("LAST_LOGIN_DAY").asInt(), 2);
}

}  // namespace
