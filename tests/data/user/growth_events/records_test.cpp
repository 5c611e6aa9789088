// Cheer points, ranking-event and coop-event records, the friend cache, the exchange-event and
// profile lookups that create their rows, and the store-review prompt on userLogData.
#include "GrowthFixture.h"
#include "platform/Clock.h"

namespace growthtest {
namespace {

// Writes event, friend, exchange and log records through DataUser and reads them back to check
// keys, order, stored types and refused writes. A getter that creates its row returns INTEGER
// values at first, while values read from the database come as STRING, so many checks compare
// text. Where a getter could hide a row, rowCount looks at the table itself. ReviewTest adds the
// rank and server switch that the store-review prompt depends on.
class RecordsTest : public Player3Test {};

// Flattens one field of a list into texts in list order, so a single comparison covers both values
// and order.
std::vector<std::string> column(const RecordList& list, const char* key) {
    std::vector<std::string> out;
    for (const Record& r : list) out.push_back(r.at(key).asString());
    return out;
}

// --- Cheer points ---

TEST_F(RecordsTest, CheerPointsSumPerEventAndHideEventZero) {
    // The rows get their IDs in the order of these calls, and the test relies on it later: 2 is
    // event 9 with girl 10, and 4 is the row of event 0.
    auto cheer = [&](int event, int girl, int point) {
        du()->userCheerPoint_insert({{"EVENT_ID", event}, {"GIRL_ID", girl}, {"POINT", point}, {"FINAL_RANK", 0}});
    };
    cheer(9, 2, 100);
    cheer(9, 10, 250);
    cheer(10, 1, 5);
    cheer(0, 1, 7);
    cheer(11, 1, 1);

    // Event 9 sums to 100 + 250 = 350. Event 12 was asked for but has no rows, so it gives no
    // entry, and event 11 has a row but was not asked for.
    RecordList summary = du()->userCheerPoint_getSummary({10, 9, 12});
    EXPECT_EQ(column(summary, "EVENT_ID"), (std::vector<std::string>{"9", "10"}));  // descending as text
    EXPECT_EQ(column(summary, "TOTAL_POINT"), (std::vector<std::string>{"350", "5"}));
    EXPECT_TRUE(du()->userCheerPoint_getSummary({}).empty());
    // The summary does return event 0 when asked, unlike the getters checked below.
    EXPECT_EQ(du()->userCheerPoint_getSummary({0}).size(), 1u);

    EXPECT_EQ(column(du()->userCheerPoint_get(9), "GIRL_ID"), (std::vector<std::string>{"10", "2"}));
    EXPECT_EQ(du()->userCheerPoint_get(9, 10)["POINT"].asString(), "250");
    EXPECT_TRUE(du()->userCheerPoint_get(9, 3).empty());
    EXPECT_TRUE(du()->userCheerPoint_getFromId(4).empty());  // the event-0 row
    EXPECT_TRUE(du()->userCheerPoint_get(0).empty());

    Record row = du()->userCheerPoint_getFromId(2);
    row["FINAL_RANK"] = 3;
    du()->userCheerPoint_update(row);
    EXPECT_EQ(du()->userCheerPoint_get(9, 10)["FINAL_RANK"].asString(), "3");
    // The update finds its row by ID. With ID 99 nothing matches, even though event and girl still
    // name a real row, so POINT stays 250.
    row["ID"] = 99;
    row["POINT"] = 1;
    du()->userCheerPoint_update(row);
    EXPECT_EQ(du()->userCheerPoint_get(9, 10)["POINT"].asString(), "250");
}

TEST_F(RecordsTest, CheerPointRangePagesTheVisibleRowsByInsertion) {
    for (int i = 1; i <= 25; ++i) {
        du()->userCheerPoint_insert({{"EVENT_ID", 1}, {"GIRL_ID", i}, {"POINT", 1}, {"FINAL_RANK", 0}});
        // The hidden row goes between girls 5 and 6. If paging counted it, the first page of ten
        // would end at girl 9 and not at 10.
        if (i == 5) du()->userCheerPoint_insert({{"EVENT_ID", 0}, {"GIRL_ID", 0}, {"POINT", 1}, {"FINAL_RANK", 0}});
    }
    RecordList first = du()->userCheerPoint_getRange(0, 10);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first.front()["GIRL_ID"].asString(), "1");
    EXPECT_EQ(first.back()["GIRL_ID"].asString(), "10");
    // Offset 20 leaves five visible rows, so the page is simply shorter than the ten asked for.
    EXPECT_EQ(column(du()->userCheerPoint_getRange(20, 10), "GIRL_ID"),
              (std::vector<std::string>{"21", "22", "23", "24", "25"}));
}

// --- Ranking-event records ---

TEST_F(RecordsTest, RankingHistoryIsCreatedOnFirstReadAndEventZeroIsNeverWritten) {
    // This read creates the row, which is why STATUS is an INTEGER here and a STRING on the second
    // read. The row count of 1 shows that the second read added nothing.
    Record first = du()->userRankingEventHistory_get(3);
    EXPECT_EQ(first["STATUS"].getType(), RecordValue::Type::INTEGER);
    EXPECT_EQ(first["STATUS"].asInt(), 0);
    EXPECT_EQ(first["SYSTEM_FIRST_TIME"].asInt(), static_cast<int>(now_));
    Record second = du()->userRankingEventHistory_get(3);
    EXPECT_EQ(second["STATUS"].getType(), RecordValue::Type::STRING);
    EXPECT_EQ(rowCount("userRankingEventHistory"), 1);
    EXPECT_EQ(du()->userRankingEventHistory_getNoEnd().size(), 1u);

    // STATUS decides which list holds the event: 0 puts it in the unfinished one, 1 in the
    // finished one.
    second["STATUS"] = 1;
    du()->userRankingEventHistory_update(second);
    EXPECT_EQ(du()->userRankingEventHistory_getEnd().size(), 1u);
    EXPECT_TRUE(du()->userRankingEventHistory_getNoEnd().empty());

    // Event 0 gives an empty record and, unlike event 3, no new row.
    EXPECT_TRUE(du()->userRankingEventHistory_get(0).empty());
    Record zero = second;
    // Event 0 is refused in both forms: as text here and as a number in the point reward below.
    zero["EVENT_ID"] = "0";
    du()->userRankingEventHistory_insert(zero);
    du()->userRankingEventHistory_update(zero);
    du()->userRankingEventPointReward_insert({{"EVENT_ID", 0}, {"POINT", 1}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", 0}});
    EXPECT_EQ(rowCount("userRankingEventHistory"), 1);
    EXPECT_EQ(rowCount("userRankingEventPointReward"), 0);
    EXPECT_EQ(du()->userRankingEventHistory_get(3)["STATUS"].asString(), "1");
}

// Compared as text, the points would come as 1000, 10000, 500. They are inserted in yet another
// order, so the expected list can only come from a numeric sort.
TEST_F(RecordsTest, RankingPointRewardsOrderByPointAsNumbers) {
    for (int point : {10000, 500, 1000}) {
        du()->userRankingEventPointReward_insert({{"EVENT_ID", 4}, {"POINT", point}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", 1}});
        // Event 5 gets the same points, to show that the update below matches on event and point
        // together.
        du()->userRankingEventPointReward_insert({{"EVENT_ID", 5}, {"POINT", point}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", 1}});
    }
    EXPECT_EQ(column(du()->userRankingEventPointReward_get(4), "POINT"),
              (std::vector<std::string>{"500", "1000", "10000"}));
    // Changes the middle entry alone, since 1000 is second in numeric order. The record may leave
    // out columns that are not being changed.
    du()->userRankingEventPointReward_update({{"EVENT_ID", 4}, {"POINT", 1000}, {"STATUS", 9}});
    EXPECT_EQ(column(du()->userRankingEventPointReward_get(4), "STATUS"), (std::vector<std::string>{"1", "9", "1"}));
    EXPECT_EQ(column(du()->userRankingEventPointReward_get(5), "STATUS"), (std::vector<std::string>{"1", "1", "1"}));
}

// --- Coop-event records ---

Record battle(int event, int room, int status) {
    // Fills every column the battle tests need, so they vary just event, room and status. The
    // categories are floating-point, which shapes their text when read back.
    return {{"EVENT_ID", event}, {"COOPROOM_ID", room}, {"START_TIME", 0},       {"STATUS", status},
            {"STAMINA_COIN_CNT", 0}, {"CATEGORY_1_GET", 0.0}, {"CATEGORY_2_GET", 0.0}, {"CATEGORY_3_GET", 0.0},
            {"SYSTEM_FIRST_TIME", 1}};
}

// Statuses 1 and 2 count as entered, so room 7 wins over room 4, and the cancelled room 20 is
// passed over despite its higher number.
TEST_F(RecordsTest, CoopRunningBattleIsTheHighestEnteredRoom) {
    du()->userCoopEventBattleHistory_insert(battle(1, 4, 1));
    du()->userCoopEventBattleHistory_insert(battle(1, 7, 2));
    du()->userCoopEventBattleHistory_insert(battle(1, 20, 4));  // cancelled: neither running nor finished
    du()->userCoopEventBattleHistory_insert(battle(2, 30, 1));  // another event
    EXPECT_EQ(du()->userCoopEventBattleHistory_getLatestEntry(1)["COOPROOM_ID"].asString(), "7");

    // Rooms 9 and 10 prove a numeric comparison: as text, "9" would rank above "10".
    du()->userCoopEventBattleHistory_insert(battle(1, 9, 1));
    du()->userCoopEventBattleHistory_insert(battle(1, 10, 2));
    EXPECT_EQ(du()->userCoopEventBattleHistory_getLatestEntry(1)["COOPROOM_ID"].asString(), "10");
    EXPECT_TRUE(du()->userCoopEventBattleHistory_getLatestEntry(3).empty());
    // The plain list does not filter by status, so the cancelled room 20 is in it.
    EXPECT_EQ(column(du()->userCoopEventBattleHistory_get(1), "COOPROOM_ID"),
              (std::vector<std::string>{"4", "7", "9", "10", "20"}));
}

// Statuses 3 and 9 count as finished, which leaves rooms 10, 9 and 2; room 11 with status 4 and
// room 12 with status 1 drop out. A limit of 0 gives nothing, one above the number of rows gives
// them all, and -1 means no limit.
TEST_F(RecordsTest, CoopFinishedBattlesListHighestRoomFirstUpToTheLimit) {
    for (auto [room, status] : std::vector<std::pair<int, int>>{{9, 3}, {10, 9}, {2, 9}, {11, 4}, {12, 1}}) {
        du()->userCoopEventBattleHistory_insert(battle(1, room, status));
    }
    struct Case {
        int limit;
        std::vector<std::string> rooms;
    };
    for (const Case& c : std::vector<Case>{{0, {}}, {1, {"10"}}, {10, {"10", "9", "2"}}, {-1, {"10", "9", "2"}}}) {
        EXPECT_EQ(column(du()->userCoopEventBattleHistory_getFinish(1, c.limit), "COOPROOM_ID"), c.rooms) << c.limit;
    }

    // Takes the stored row, changes it and writes it back, so the update can find it by its event
    // and room.
    Record moved = du()->userCoopEventBattleHistory_get(1, 9);
    moved["STATUS"] = 9;
    moved["CATEGORY_1_GET"] = 1.5;
    du()->userCoopEventBattleHistory_update(moved);
    Record read = du()->userCoopEventBattleHistory_get(1, 9);
    EXPECT_EQ(read["STATUS"].asString(), "9");
    // A fraction comes back as text with sixteen decimals, so code comparing it as text must
    // expect that form.
    EXPECT_EQ(read["CATEGORY_1_GET"].asString(), "1.5000000000000000");
    // This getter does not create rows: an unknown room gives an empty record.
    EXPECT_TRUE(du()->userCoopEventBattleHistory_get(1, 99).empty());
}

TEST_F(RecordsTest, CoopHistoryRewardsAndWritesOfEventZero) {
    du()->userCoopEventHistory_insert({{"EVENT_ID", 1}, {"STATUS", 0}, {"SYSTEM_FIRST_TIME", 1}});
    du()->userCoopEventHistory_insert({{"EVENT_ID", 2}, {"STATUS", 0}, {"SYSTEM_FIRST_TIME", 1}});
    // Only event 2 may change; event 1 has the same starting status and shows whether the update
    // reached too far.
    du()->userCoopEventHistory_update({{"EVENT_ID", 2}, {"STATUS", 1}});
    EXPECT_EQ(du()->userCoopEventHistory_get(1)["STATUS"].asString(), "0");
    EXPECT_EQ(du()->userCoopEventHistory_get(2)["STATUS"].asString(), "1");

    // The three writes for event 0 must leave no trace. The history table already holds events 1
    // and 2, so its count stays at 2 while the battle tables stay empty.
    du()->userCoopEventHistory_insert({{"EVENT_ID", 0}, {"STATUS", 0}, {"SYSTEM_FIRST_TIME", 1}});
    du()->userCoopEventBattleHistory_insert(battle(0, 1, 1));
    du()->userCoopEventBattleReward_insert({{"EVENT_ID", "0"}, {"COOPROOM_ID", 1}, {"CATEGORY_1", 1},
                                            {"CATEGORY_2", 0}, {"CATEGORY_3", 0}, {"SYSTEM_FIRST_TIME", 1}});
    EXPECT_EQ(rowCount("userCoopEventHistory"), 2);
    EXPECT_EQ(rowCount("userCoopEventBattleHistory"), 0);
    EXPECT_EQ(rowCount("userCoopEventBattleReward"), 0);

    du()->userCoopEventBattleReward_insert({{"EVENT_ID", 1}, {"COOPROOM_ID", 3}, {"CATEGORY_1", 1},
                                            {"CATEGORY_2", 0}, {"CATEGORY_3", 1}, {"SYSTEM_FIRST_TIME", 1}});
    EXPECT_EQ(du()->userCoopEventBattleReward_get(1, 3)["CATEGORY_3"].asString(), "1");
    // Inserted with the larger point first. Text order would keep 1000 before 200, so the expected
    // order shows a numeric sort.
    for (int point : {1000, 200}) {
        du()->userCoopEventPointReward_insert(
            {{"EVENT_ID", 1}, {"COOPROOM_ID", 3}, {"POINT", point}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", 1}});
    }
    du()->userCoopEventPointReward_update({{"EVENT_ID", 1}, {"COOPROOM_ID", 3}, {"POINT", 1000}, {"STATUS", 9}});
    RecordList points = du()->userCoopEventPointReward_get(1, 3);
    EXPECT_EQ(column(points, "POINT"), (std::vector<std::string>{"200", "1000"}));
    EXPECT_EQ(column(points, "STATUS"), (std::vector<std::string>{"1", "9"}));

    du()->userCoopEventHistory_deleteAll();
    du()->userCoopEventPointReward_deleteAll();
    // Counts cannot be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(rowCount("userCoopEventHistory") + rowCount("userCoopEventPointReward"), 0);
}

// --- Friend cache, exchange-event history, profile progress ---

TEST_F(RecordsTest, FriendCacheKeepsOneRowPerFriendInLastWrittenOrder) {
    EXPECT_TRUE(du()->userFriend_get().empty());
    // Used for new and known friends alike, since the update also adds a friend who has no row
    // yet.
    auto write = [&](const char* id, const char* request) {
        du()->userFriend_update({{"FRIEND_ID", id}, {"REQUEST", request}, {"REQUESTED", "0"},
                                 {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "2"}});
    };
    write("u1", "a");
    write("u2", "a");
    // The second write for u1 replaces its row and moves it to the end, so the list becomes u2, u1
    // and an update does not keep a friend's old place.
    write("u1", "b");
    RecordList friends = du()->userFriend_get();
    EXPECT_EQ(column(friends, "FRIEND_ID"), (std::vector<std::string>{"u2", "u1"}));
    EXPECT_EQ(friends[1]["REQUEST"].asString(), "b");
}

TEST_F(RecordsTest, ExchangeHistoryAndProfileProgressCreateTheirRows) {
    Record first = du()->userExchangeEventHistory_get(5, 2);
    EXPECT_EQ(first["EXCHANGE_COUNT"].getType(), RecordValue::Type::INTEGER);
    EXPECT_EQ(du()->userExchangeEventHistory_get(5, 2)["EXCHANGE_COUNT"].asString(), "0");
    // Each pass moves the clock by 10 s, adds one to the count and stores the new access time, so
    // three passes end at count 3 and now_ + 30. The bogus first time of 1 is there to prove that
    // the update leaves that column out.
    for (int i = 0; i < 3; ++i) {
        engine::Clock::advance(10);
        Record r = du()->userExchangeEventHistory_get(5, 2);
        r["EXCHANGE_COUNT"] = r["EXCHANGE_COUNT"].asInt() + 1;
        r["SYSTEM_ACCESS_TIME"] = static_cast<int>(engine::Clock::now());
        r["SYSTEM_FIRST_TIME"] = 1;  // never written by the update
        du()->userExchangeEventHistory_update(r);
    }
    Record after = du()->userExchangeEventHistory_get(5, 2);
    EXPECT_EQ(after["EXCHANGE_COUNT"].asString(), "3");
    EXPECT_EQ(after["SYSTEM_FIRST_TIME"].asInt(), static_cast<int>(now_));
    EXPECT_EQ(after["SYSTEM_ACCESS_TIME"].asInt(), static_cast<int>(now_) + 30);
    // The row belongs to the pair of numbers: 5 with 3 starts its own count at 0 and makes the
    // second row.
    EXPECT_EQ(du()->userExchangeEventHistory_get(5, 3)["EXCHANGE_COUNT"].asInt(), 0);
    EXPECT_EQ(rowCount("userExchangeEventHistory"), 2);

    // The first read creates the row at once, so the update below has something to change and the
    // count stays at 1.
    EXPECT_EQ(du()->userPersonalProfileProgress_get(4, 1)["PROGRESS"].getType(), RecordValue::Type::INTEGER);
    du()->userPersonalProfileProgress_update({{"GIRL_ID", 4}, {"FRAME_ID", 1}, {"PROGRESS", 60}});
    EXPECT_EQ(du()->userPersonalProfileProgress_get(4, 1)["PROGRESS"].asString(), "60");
    EXPECT_EQ(rowCount("userPersonalProfileProgress"), 1);
}

// --- Counters log and the store-review prompt ---

class ReviewTest : public Player3Test {
protected:
    // Opens both the rank and the server gate, so that a test can close one at a time and know
    // which of them refused.
    void SetUp() override {
        Player3Test::SetUp();
        du()->serverStoreReviewPop = 1;
        du()->userRank = 10;
    }
};

TEST_F(ReviewTest, PromptNeedsRankTenAndTheServerSwitchOutsideTheReviewEnvironment) {
    du()->userRank = 9;
    EXPECT_FALSE(du()->toShowStoreReviewPop());
    du()->userRank = 10;
    EXPECT_TRUE(du()->toShowStoreReviewPop());

    // Neither gate creates row "1".
    exec("DELETE FROM userLogData");
    // With row 1 deleted, the answer alone is not the point: this mode must refuse before the row
    // would be made.
    AppData::setInt("systemMode", 2);
    EXPECT_FALSE(du()->toShowStoreReviewPop());
    // Goes back to mode 1 so that the next refusal comes from the server switch alone.
    AppData::setInt("systemMode", 1);
    du()->serverStoreReviewPop = 0;
    EXPECT_FALSE(du()->toShowStoreReviewPop());
    // A plain get does not create a row, so this check cannot disturb what it measures.
    EXPECT_TRUE(du()->userLogData_get(1).empty());

    // Past the gates a missing row is made afresh (and kept even when the answer is false).
    du()->serverStoreReviewPop = 1;
    // Rank is tested after the row is made: the answer is false, yet row 1 exists afterwards. That
    // is the difference from the two gates above.
    du()->userRank = 9;
    EXPECT_FALSE(du()->toShowStoreReviewPop());
    Record row = du()->userLogData_get(1);
    EXPECT_EQ(row["VALUE_1"].asString(), "0");
    EXPECT_EQ(row["SYSTEM_FIRST_TIME"].asString(), std::to_string(now_));
    EXPECT_TRUE(du()->userLogData_get(7).empty());
}

// Fourteen days are 14 * 86400 = 1209600 s. One second less still refuses, and the exact moment
// shows the prompt again.
TEST_F(ReviewTest, AskLaterWaitsFourteenDaysAndNeverIsFinal) {
    const time_t t = now_;
    du()->setReviewSuspend();
    for (auto [offset, shown] : std::vector<std::pair<int, bool>>{{0, false}, {1209599, false}, {1209600, true}}) {
        engine::Clock::pin(t + offset);
        EXPECT_EQ(du()->toShowStoreReviewPop(), shown) << offset;
    }
    du()->setReviewNeverShow();
    // More than three years later and at rank 300, neither the waiting time nor the rank can
    // explain a refusal, which leaves the never-show mark.
    engine::Clock::pin(t + 100000000);
    du()->userRank = 300;
    EXPECT_FALSE(du()->toShowStoreReviewPop());
    Record row = du()->userLogData_get(1);
    EXPECT_EQ(row["VALUE_1"].asString(), "1");
    // VALUE_2 still holds the time of the ask-later choice, so choosing never does not overwrite
    // it.
    EXPECT_EQ(row["VALUE_2"].asString(), std::to_string(t));
}

TEST_F(ReviewTest, LogDataInsertRefusesASecondRowOfAnId) {
    // Row 1 serves as a template with all columns filled; changing its ID makes it a new row.
    Record row = du()->userLogData_get(1);
    row["ID"] = "1000";
    row["VALUE_1"] = "1";
    du()->userLogData_insert(row);
    row["VALUE_1"] = "2";
    // The ID is taken, so this insert is dropped and the first VALUE_1 stays.
    du()->userLogData_insert(row);
    EXPECT_EQ(du()->userLogData_get(1000)["VALUE_1"].asString(), "1");
    row["VALUE_3"] = "5";
    du()->userLogData_update(row);
    EXPECT_EQ(du()->userLogData_get(1000)["VALUE_3"].asString(), "5");
    // The update must reach row 1000 alone, though the record was copied from row 1.
    EXPECT_EQ(du()->userLogData_get(1)["VALUE_3"].asString(), "0");
}

}  // namespace
}  // namespace growthtest
