// Friend invitations, login stamps, story rewards and the look-up-with-creation record families,
// on the real database with the clock pinned in JST (now: 2024-05-10 02:30:00).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GachaLoginFixture.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "support/FaultSweep.h"

namespace {

using nlohmann::json;

// Seeds master tables as JSON, calls one DataUser entry point and reads the outcome back as
// records, presents or row counts. InviteTest and LoginStampTest share their seeds through SetUp,
// while the story and record-family tests write the tables they need themselves. Expected
// timestamps are compared with the pinned now_, and at() moves the clock where a case needs
// another moment. Calls inside a test build on the rows stored by the calls before them, so their
// order matters.
class InviteTest : public Player2Test {
protected:
    void SetUp() override {
        Player2Test::SetUp();
        json rewards = json::array();
        // Row n pays the n-th booked friend, so the title shows which place in the row a friend
        // took.
        for (int n = 1; n <= 8; ++n) {
            rewards.push_back({{"ID", n}, {"REWARD", "招待報酬" + std::to_string(n)}, {"REWARD_DESC", "ありがとう"},
                               {"ITEM_TYPE", 0}, {"ITEM_ID", 2}, {"ITEM_NUM", 50}});
        }
        master("master_reward_friend_detail_1.json", rewards);
        // The 1 matches the suffix of the reward table above, the key given to
        // userFriendInvite_get and the EVENT_ID found on the presents.
        du()->serverFriendInvite = 1;
        // Rank 10 lets the check through; the case table below shows rank 9 refused.
        du()->userRank = 10;
    }
    // Stands for one play with a guest. The guest goes into selectedGuestData first, because
    // friendInviteCheck takes no argument and works from that member. An isFriend of 1 counts as a
    // friend; 0 and 2 do not.
    void playWith(const std::string& userId, const std::string& registered, int isFriend = 1) {
        du()->selectedGuestData = {{"USER_ID", userId}, {"USER_INFO_REGIST_DATE", registered}, {"IS_FRIEND", isFriend}};
        du()->friendInviteCheck();
    }
    // An empty record means that no booking row exists for this friend.
    bool booked(const std::string& userId) { return !du()->userFriendInvite_get_friend(userId).empty(); }
};

// Three days are 3 * 86400 = 259200 s, so with now at 10 May 02:30:00 the oldest accepted date is
// 7 May 02:30:00, that second included. Three of the cases book a friend, which stays below the
// limit of eight that would refuse later ones.
TEST_F(InviteTest, BooksNewFriendsWithinThreeDaysOfRegistration) {
    // Separators in the date do not matter, but a missing or non-numeric field books nothing. A
    // date in the future is accepted, since its age cannot exceed the limit.
    struct Case {
        const char* name;
        std::string date;
        int isFriend, rank;
        bool booked;
    } cases[] = {
        {"registered exactly 259200 s ago", "2024-05-07 02:30:00", 1, 10, true},
        {"registered 259201 s ago", "2024-05-07 02:29:59", 1, 10, false},
        {"registered in the future", "2024-05-11 00:00:00", 1, 10, true},
        {"not a friend (2)", "2024-05-09 00:00:00", 2, 10, false},
        {"not a friend (0)", "2024-05-09 00:00:00", 0, 10, false},
        {"player of rank 9", "2024-05-09 00:00:00", 1, 9, false},
        {"date shorter than its fields", "2024-05-09 00:0", 1, 10, false},
        {"other separators", "2024/05/09 12.00.00", 1, 10, true},
        {"no digits where a field stands", "2024-05-09 xx:00:00", 1, 10, false},
        {"empty date", "", 1, 10, false},
    };
    // A new id per case keeps a booking made by one case from answering for the next.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "friend" + std::to_string(index++);
        // Set on each pass, or the rank 9 of one case would stay in force for the cases after it.
        du()->userRank = c.rank;
        playWith(id, c.date, c.isFriend);
        EXPECT_EQ(booked(id), c.booked);
    }
}

// The first eight plays fill the limit. Playing with f1 again must add neither a booking nor a
// present, and f9 then meets a full list. The presents are counted after both extra plays, so the
// total of eight covers the two refusals together.
TEST_F(InviteTest, RewardsEachFriendOnceUpToEight) {
    for (int i = 1; i <= 8; ++i) playWith("f" + std::to_string(i), "2024-05-09 12:00:00");
    playWith("f1", "2024-05-09 12:00:00");  // taken along again
    EXPECT_EQ(du()->userFriendInvite_get(1).size(), 8u);
    playWith("f9", "2024-05-09 12:00:00");
    EXPECT_FALSE(booked("f9")) << "eight booked friends stop a ninth";
    const RecordList rewards = presents("FRIEND_INVITE");
    ASSERT_EQ(rewards.size(), 8u);
    // Index 7 is the eighth present, paid from the reward row with ID 8.
    EXPECT_EQ(rewards[7].at("TITLE").asString(), "招待報酬8");
    EXPECT_EQ(rewards[7].at("EVENT_ID").asString(), "1");
    EXPECT_EQ(rewards[7].at("ITEM_NUM").asInt(), 50);
    const Record booking = du()->userFriendInvite_get(1)[0];
    EXPECT_EQ(booking.at("FRIEND_ID").asString(), "f1");
    // The cast brings now_ to the int that asInt returns.
    EXPECT_EQ(booking.at("SYSTEM_ACCESS_TIME").asInt(), static_cast<int>(now_));
}

// The table now has a row for ID 2 alone. Friend a is the first and finds no reward, yet must be
// booked so that b counts as the second and gets row 2. If a were dropped, b would look for ID 1
// and no present would appear.
TEST_F(InviteTest, MissingRewardRowStillBooksTheFriend) {
    master("master_reward_friend_detail_1.json", json::array({{{"ID", 2}, {"REWARD", "二人目"}, {"REWARD_DESC", ""},
                                                               {"ITEM_TYPE", 0}, {"ITEM_ID", 2}, {"ITEM_NUM", 5}}}));
    playWith("a", "2024-05-09 12:00:00");
    playWith("b", "2024-05-09 12:00:00");
    EXPECT_TRUE(booked("a"));
    const RecordList rewards = presents("FRIEND_INVITE");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].at("TITLE").asString(), "二人目");
}

TEST_F(InviteTest, BestFriendsAndGuestHistory) {
    for (const char* id : {"x", "y", "x"}) {
        du()->userBestFriend_insert({{"FRIEND_ID", id}, {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
        du()->userGuestHistory_insert({{"FRIEND_ID", id}, {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    }
    // Deletes by friend id, so x must be gone although it was inserted twice.
    du()->userBestFriend_delete("x");
    const RecordList best = du()->userBestFriend_get();
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].at("FRIEND_ID").asString(), "y");
    // Guest history keeps repeated guests: x, y, x gives three rows, and deleting the best friend
    // x leaves them alone.
    EXPECT_EQ(du()->userGuestHistory_get().size(), 3u);
    du()->userGuestHistory_delete();
    EXPECT_TRUE(du()->userGuestHistory_get().empty());
}

class LoginStampTest : public Player2Test {
protected:
    // Sets up three events that differ in how they open. Event 3 has LIMIT_DAY 0 and runs by its
    // dates until 20 May 12:00. Event 7 has LIMIT_DAY 7 and follows the player's start, so it is
    // open on 10 May although its end date is 2 May. Event 9 runs by dates and ended on 5 May.
    void SetUp() override {
        Player2Test::SetUp();
        auto event = [](int id, int limitDay, int endDay, int endHour) {
            return json{{"ID", id}, {"NAME", "スタンプ" + std::to_string(id)}, {"LIMIT_DAY", limitDay},
                        {"START_YEAR", 2024}, {"START_MONTH", 5}, {"START_DAY", 1}, {"START_HOUR", 0}, {"START_MINUTE", 0},
                        {"END_YEAR", 2024}, {"END_MONTH", 5}, {"END_DAY", endDay}, {"END_HOUR", endHour},
                        {"END_MINUTE", 0}};
        };
        master("master_login_event.json",
               json::array({event(3, 0, 20, 12), event(7, 7, 2, 0), event(9, 0, 5, 0)}));
        // ITEM_NUM is 1000 times the day, so a present shows which day paid it. Day 2 has two rows
        // to prove that one day can give several presents.
        auto day = [](int d, const char* title) {
            return json{{"DAY", d}, {"TITLE", title}, {"MESSAGE", "ログインありがとう"}, {"ITEM_TYPE", 0},
                        {"ITEM_ID", 1}, {"ITEM_NUM", 1000 * d}};
        };
        master("master_login_event_detail_3.json",
               json::array({day(1, "1日目"), day(2, "2日目A"), day(2, "2日目B"), day(3, "3日目")}));
    }
    // Turns the empty record, which means no open event, into 0 so that both outcomes compare as
    // plain numbers.
    static int openId(const Record& event) { return event.empty() ? 0 : event.at("ID").asInt(); }
};

// The argument is the event to search after, so passing START_ID back walks the open events: 0
// gives 3, 3 gives 7, and 7 gives 0 as the end. The clock does not move here, yet event 3 reaches
// day 4, so the method counts calls and leaves it to the caller to call once per login day.
TEST_F(LoginStampTest, EachCallCountsADayAndGivesThatDaysRows) {
    struct Step {
        int afterId;
        int startId, day;
        // A running total: 1 after day 1, 3 after the two rows of day 2, 4 after day 3.
        size_t presents;  // in all, after the call
    } steps[] = {
        {0, 3, 1, 1}, {3, 7, 0, 1},  // event 7 has no day rows
        {7, 0, 0, 1},               // nothing else open
        {0, 3, 2, 3}, {0, 3, 3, 4}, {0, 3, 0, 4},  // day 4 has no rows: DAY 0, counter still moves
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.afterId) + " -> " + std::to_string(s.startId));
        const Record result = du()->loginEventCheck(s.afterId);
        EXPECT_EQ(result.at("START_ID").asInt(), s.startId);
        EXPECT_EQ(result.at("DAY").asInt(), s.day);
        EXPECT_EQ(presents("LOGIN_EVENT").size(), s.presents);
        if (s.day != 0) {
            EXPECT_EQ(result.at("EVENT_ID").asInt(), 3);
            EXPECT_EQ(result.at("TITLE").asString(), "スタンプ3");
        } else {
            // With DAY 0 the record carries no TITLE, so a reader must test DAY before using it.
            EXPECT_EQ(result.count("TITLE"), 0u);
        }
    }
    // Four of the six calls hit event 3, and the last one counted although it had nothing to give.
    EXPECT_EQ(du()->userLoginEvent_get(3).at("LAST_LOGIN_DAY").asInt(), 4);
    // The two rows belong to events 3 and 7.
    EXPECT_EQ(rowCount("userLoginEvent"), 2) << "a call finding no open event writes nothing";
    const RecordList given = presents("LOGIN_EVENT");
    // Presents come back in the order given: index 0 is day 1, indexes 1 and 2 are the two rows of
    // day 2, hence 1000 * 2 below.
    EXPECT_EQ(given[2].at("TITLE").asString(), "2日目B");
    EXPECT_EQ(given[2].at("EVENT_ID").asInt(), 3);
    EXPECT_EQ(given[2].at("ITEM_NUM").asInt(), 2000);
    EXPECT_EQ(given[2].at("ITEM_NUM").asString(), "2000") << "a whole number, as every present stores it";
}

// Event 3 closes at its end time exactly: 11:59:59 is open, 12:00:00 is not. Event 7 is open 6
// days after the start and closed after 8. On 20 May the player is already ten days in, so nothing
// follows event 3 there.
TEST_F(LoginStampTest, OpenWindowsByDatesOrByThePlayersStart) {
    struct Case {
        const char* name;
        time_t now;
        int firstOpen, afterThree;
    } cases[] = {
        {"6 days after the start", now_ + 6 * 86400, 3, 7},
        {"8 days after the start", now_ + 8 * 86400, 3, 0},
        {"window end 11:59:59", jst(2024, 5, 20, 11, 59, 59), 3, 0},
        {"window end 12:00:00", jst(2024, 5, 20, 12, 0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        at(c.now);
        EXPECT_EQ(openId(du()->getOpenLoginEvent(0)), c.firstOpen);
        EXPECT_EQ(openId(du()->getOpenLoginEvent(3)), c.afterThree);
    }
}

class StoryRewardTest : public Player2Test {};

// STATUS 2 is a cleared stage waiting for payment, 3 a paid one, and 1 one not cleared yet. A
// payment moves 2 to 3, and that mark is what stops the second call.
TEST_F(StoryRewardTest, ClearedStagePaysOnce) {
    master("master_main_story.json",
           json::array({{{"STORY", 1}, {"STAGE", 2}, {"TITLE", "第2話"}, {"REWARD_ITEMID", 1}, {"REWARD_ITEMNUM", 300}}}));
    // The status row below has STORY_ID 3, which matches GIRL here and not ID; the receiving call
    // takes the girl and stage in the same way.
    master("master_personal_story.json",
           json::array({{{"ID", 1}, {"GIRL", 3}, {"STAGE", 1}, {"REWARD_ITEMID", 1}, {"REWARD_ITEMNUM", 0}}}));
    du()->userMainStoryStatus_insert({{"ID", 50}, {"STORY_ID", 1}, {"STAGE_ID", 2}, {"STATUS", 2},
                                      {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    du()->userPersonalStoryStatus_insert({{"STORY_ID", 3}, {"STAGE_ID", 1}, {"STATUS", 2}, {"SYSTEM_FIRST_TIME", 1},
                                          {"SYSTEM_ACCESS_TIME", 1}});
    du()->userEventStoryStatus_insert({{"EVENT_ID", 4}, {"STAGE_ID", 1}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", 1},
                                       {"SYSTEM_ACCESS_TIME", 1}});
    const int coins = du()->userCoin;

    EXPECT_TRUE(du()->toReceiveStoryPresent(1, 2));
    EXPECT_EQ(du()->userCoin, coins + 300);
    const Record status = du()->userMainStoryStatus_get(1, 2);
    EXPECT_EQ(status.at("STATUS").asInt(), 3);
    // The payment also renews the access time, which was seeded as 1.
    EXPECT_EQ(status.at("SYSTEM_ACCESS_TIME").asString(), std::to_string(now_));
    EXPECT_FALSE(du()->toReceiveStoryPresent(1, 2)) << "the second call pays nothing";
    EXPECT_EQ(du()->userCoin, coins + 300);
    // Loads the user's values again, so the next check looks at the stored coins and not at the
    // member changed in memory.
    du()->setUserStatus();
    EXPECT_EQ(du()->userCoin, coins + 300) << "saved";

    EXPECT_TRUE(du()->toReceivePersonalStoryPresent(3, 1)) << "a reward of 0 still marks the stage";
    EXPECT_EQ(du()->userPersonalStoryStatus_get(3, 1).at("STATUS").asInt(), 3);
    EXPECT_FALSE(du()->toReceivePersonalStoryPresent(3, 2)) << "no status row";
    EXPECT_FALSE(du()->toReceiveEventStoryPresent(4, 1)) << "not cleared yet";
    EXPECT_EQ(du()->userEventStoryStatus_get(4, 1).at("STATUS").asInt(), 1);
}

// Every statement of a payment refused in turn: it answers paid only when the reward and the
// stage's mark were both stored, and otherwise the stage stays to be paid.
TEST_F(StoryRewardTest, EveryFaultPointOfAPaymentAnswersPaidOnlyWhenStored) {
    // One payable stage is enough: a refused payment has to leave it at STATUS 2, ready to be
    // tried again.
    master("master_main_story.json",
           json::array({{{"STORY", 1}, {"STAGE", 2}, {"TITLE", "第2話"}, {"REWARD_ITEMID", 1}, {"REWARD_ITEMNUM", 300}}}));
    du()->userMainStoryStatus_insert({{"ID", 50}, {"STORY_ID", 1}, {"STAGE_ID", 2}, {"STATUS", 2},
                                      {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    // Every answer adds to exactly one of these counters, so the two sums below account for all
    // calls.
    int paid = 0, unpaid = 0;
    const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints(
        [] {}, [&] { (du()->toReceiveStoryPresent(1, 2) ? paid : unpaid) += 1; });
    EXPECT_EQ(unpaid, sweep.endedBefore);
    EXPECT_EQ(paid, 1 + sweep.endedAfter);
    // Without this check, a sweep that met no fault point would pass the two equations with unpaid
    // 0 and paid 1.
    EXPECT_GT(sweep.endedBefore, 0);
}

class RecordFamilyTest : public Player2Test {};

TEST_F(RecordFamilyTest, HistoryLookupCreatesItsRow) {
    const Record fresh = du()->userScoreEventHistory_get(12);
    // INTEGER shows that this record comes from the creating call; the later reads are compared as
    // text.
    EXPECT_EQ(fresh.at("ID").getType(), RecordValue::Type::INTEGER);
    EXPECT_EQ(fresh.at("LAST_LOGIN_DAY").asInt(), 0);
    EXPECT_EQ(fresh.at("SYSTEM_FIRST_TIME").asInt(), static_cast<int>(now_));
    EXPECT_EQ(rowCount("userScoreEventHistory"), 1);
    Record stored = du()->userScoreEventHistory_get(12);
    EXPECT_EQ(stored.at("ID").asString(), "12");
    EXPECT_EQ(stored.at("PRESENT_STATUS").asString(), "0");

    stored["TEMP_TOTAL_EVENT_POINT"] = 1500;
    du()->userScoreEventHistory_update(stored);
    EXPECT_EQ(du()->userScoreEventHistory_get(12).at("TEMP_TOTAL_EVENT_POINT").asString(), "1500");
    stored["TEMP_TOTAL_EVENT_POINT"] = 9;
    // The insert meets an existing row for event 12 and must not replace 1500 with 9, so changes
    // have to go through the update.
    du()->userScoreEventHistory_insert(stored);  // a plain insert leaves the row as it is
    EXPECT_EQ(du()->userScoreEventHistory_get(12).at("TEMP_TOTAL_EVENT_POINT").asString(), "1500");

    // The team history lives in its own table: creating its row leaves the score history at one
    // row.
    EXPECT_EQ(du()->userTeamScoreEventHistory_get(3).at("TEAM_ID").asInt(), 0);
    EXPECT_EQ(rowCount("userTeamScoreEventHistory"), 1);
    EXPECT_EQ(rowCount("userScoreEventHistory"), 1);
}

// Runs one contract over three tables through member pointers: the first get creates the row, the
// second reads it, and the update changes existing rows only. The event story counter starts at 1
// because its day of creation already counts as day 1.
TEST_F(RecordFamilyTest, CampaignCountersStartAtTheirTablesDay) {
    struct Case {
        const char* table;
        Record (DataUser::*get)(int);
        void (DataUser::*update)(Record);
        int start;
    } cases[] = {
        {"userLoginEvent", &DataUser::userLoginEvent_get, &DataUser::userLoginEvent_update, 0},
        {"userPersonalStoryLogin", &DataUser::userPersonalStoryLogin_get, &DataUser::userPersonalStoryLogin_update, 0},
        {"userEventStoryLogin", &DataUser::userEventStoryLogin_get, &DataUser::userEventStoryLogin_update, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const Record fresh = (du()->*c.get)(5);
        EXPECT_EQ(fresh.at("LAST_LOGIN_DAY").getType(), RecordValue::Type::INTEGER);
        EXPECT_EQ(fresh.at("LAST_LOGIN_DAY").asInt(), c.start);
        Record stored = (du()->*c.get)(5);
        EXPECT_EQ(stored.at("LAST_LOGIN_DAY").asString(), std::to_string(c.start));
        stored["LAST_LOGIN_DAY"] = 4;
        (du()->*c.update)(stored);
        stored["ID"] = 6;  // no such row: nothing changes, nothing is added
        (du()->*c.update)(stored);
        // Reads ID 5 and never ID 6, since a get of 6 would create that row and spoil the count
        // below.
        EXPECT_EQ((du()->*c.get)(5).at("LAST_LOGIN_DAY").asInt(), 4);
        EXPECT_EQ(rowCount(c.table), 1);
    }
}

// The first call creates the counter at 1 and the second, on the same day, leaves it there. On the
// next day the third call moves it to 2 and opens that day's story, and the fourth changes
// nothing.
TEST_F(RecordFamilyTest, EventStoryCountsOncePerDay) {
    master("master_event_story_dayopen.json",
           json::array({{{"ID", 1}, {"RANK", 0}, {"START_YEAR", 2024}, {"START_MONTH", 1}, {"START_DAY", 1},
                         {"START_HOUR", 0}, {"START_MINUTE", 0}}}));
    master("master_event_dayopen_detail.json", json::array({{{"ID", 1}, {"DAY", 2}, {"OPEN_ID", 70}}}));
    // The tables are chained: day 2 gives OPEN_ID 70, and story 70 names event 8 and stage 2, the
    // key of the status row checked at the end.
    master("master_event_story.json", json::array({{{"ID", 70}, {"EVENT_ID", 8}, {"STAGE", 2}}}));
    du()->eventStoryOpenCheck();  // created today: already day 1
    du()->eventStoryOpenCheck();
    EXPECT_EQ(du()->userEventStoryLogin_get(1).at("LAST_LOGIN_DAY").asInt(), 1);
    // The detail table has no row for day 1, so nothing opens yet.
    EXPECT_TRUE(du()->openedEventStory.empty());
    at(jst(2024, 5, 11, 7, 0));
    du()->eventStoryOpenCheck();
    du()->eventStoryOpenCheck();
    EXPECT_EQ(du()->userEventStoryLogin_get(1).at("LAST_LOGIN_DAY").asInt(), 2);
    EXPECT_EQ(du()->userEventStoryStatus_get(8, 2).at("STATUS").asInt(), 0);
    // The repeated call on the same day has not cleared the opened story.
    EXPECT_EQ(du()->openedEventStory.at("ID").asInt(), 70);
}

}  // namespace
