// Premium currency: spending with its reports and log entries, the log as an outbox, and the
// repair against the purchase records.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "platform/ActivityBridge.h"
#include "platform/Clock.h"

using nlohmann::json;

class CandyTest : public PlayerTest {};

// Spending 50 from 30 paid and 100 free takes 30 paid, then 20 free, and sends a separate report
// for each balance it touched. A balance left alone gets no report, as the second and third cases
// show. One log row covers the whole spend, even when it draws on both balances.
TEST_F(CandyTest, ConsumeCandySpendsPaidFirstReportsAndLogsOnce) {
    struct Case {
        int paid, free, amount;
        const char* reason;
        int wantPaid, wantFree;
        std::vector<Spend> wantSpends;
        int wantChange, wantChangeF;
    } cases[] = {
        {30, 100, 50, "gacha", 0, 80, {{"gacha", "diamond", 30}, {"gacha", "diamond_free", 20}}, -30, -20},
        {0, 100, 50, "stamina", 0, 50, {{"stamina", "diamond_free", 50}}, 0, -50},
        {80, 5, 50, "continue", 30, 5, {{"continue", "diamond", 50}}, -50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Rows and calls from the previous case must go first, since the checks below expect one
        // log row and compare the whole list of reports.
        ASSERT_TRUE(exec("DELETE FROM userCandyLog"));
        engine::ActivityBridge::clearCalls();
        saveBalances(c.paid, c.free);

        du()->consumeCandy(c.amount, c.reason);

        EXPECT_EQ(du()->userCandy, c.wantPaid);
        EXPECT_EQ(du()->userFreeCandy, c.wantFree);
        EXPECT_EQ(savedBalances(), std::make_pair(c.wantPaid, c.wantFree));
        EXPECT_EQ(spends(), c.wantSpends);

        RecordList log = du()->userCandyLog_getRange(0, 10);
        ASSERT_EQ(log.size(), 1u);
        Record& e = log[0];
        EXPECT_EQ(e["EVENT"].asString(), c.reason);
        EXPECT_EQ(e["EVENT_ID"].asString(), "0");
        EXPECT_EQ(e["CHANGE_CANDY"].asInt(), c.wantChange);
        EXPECT_EQ(e["CHANGE_CANDY_F"].asInt(), c.wantChangeF);
        EXPECT_EQ(e["CANDY"].asInt(), c.wantPaid);
        EXPECT_EQ(e["CANDY_F"].asInt(), c.wantFree);
        // The entry describes the state the save then wrote.
        std::vector<int> t = totals();
        // saveBalances zeroed the totals, so they now hold this spend alone: the first case gives
        // 0, 30, 0, 20, the log's negative changes with the sign turned.
        EXPECT_EQ(t, (std::vector<int>{0, -c.wantChange, 0, -c.wantChangeF}));
        EXPECT_EQ((std::vector<int>{e["TOTAL_CANDY"].asInt(), e["USED_CANDY"].asInt(), e["TOTAL_CANDY_F"].asInt(),
                                    e["USED_CANDY_F"].asInt()}),
                  t);
        EXPECT_EQ(e["SYSTEM_FIRST_TIME"].asInt(), static_cast<int>(now_));
    }
}

TEST_F(CandyTest, ConsumePurchasedCandyTakesThePaidBalanceOnly) {
    saveBalances(0, 40);
    // Changed in the cache alone, so finding 777 in the row shows that the save runs even when the
    // paid balance of 0 cannot cover the 10.
    du()->userCoin = 777;
    du()->consumePurchasedCandy(10);
    EXPECT_EQ(savedBalances(), std::make_pair(0, 40));
    EXPECT_TRUE(du()->userCandyLog_getRange(0, 10).empty());
    EXPECT_EQ(du()->userInfo_get()["USER_COIN"].asInt(), 777);  // still saved

    saveBalances(50, 40);
    du()->consumePurchasedCandy(10);
    EXPECT_EQ(savedBalances(), std::make_pair(40, 40));
    RecordList log = du()->userCandyLog_getRange(0, 10);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["EVENT"].asString(), "gacha");
    EXPECT_EQ(log[0]["EVENT_ID"].asString(), "PURCHASED_CANDY");
    EXPECT_EQ(log[0]["CHANGE_CANDY"].asInt(), -10);
    // Unlike consumeCandy, this path sends no spend report.
    EXPECT_TRUE(spends().empty());
}

TEST_F(CandyTest, LogPagesOldestFirstByNumericTimeAndDeletesByIds) {
    // Inserted out of order; 999999999 has one digit fewer than the others and still comes first.
    const int times[] = {1715000005, 1715000001, 999999999, 1715000006, 1715000003, 1715000002, 1715000004};
    for (int t : times) {
        // The log takes its time from the clock, so pinning it gives each row a chosen time while
        // the ids follow the insert order 1 to 7.
        engine::Clock::pin(t);
        du()->userCandyLog_push("test", std::to_string(t), 1, 0);
    }
    auto timesOf = [](const RecordList& rows) {
        std::vector<int> out;
        for (const Record& r : rows) out.push_back(r.at("SYSTEM_FIRST_TIME").asInt());
        return out;
    };
    EXPECT_EQ(timesOf(du()->userCandyLog_getRange(0, 5)),
              (std::vector<int>{999999999, 1715000001, 1715000002, 1715000003, 1715000004}));
    // The arguments are offset and limit: 5 rows are skipped, and the 2 left make a short page.
    EXPECT_EQ(timesOf(du()->userCandyLog_getRange(5, 5)), (std::vector<int>{1715000005, 1715000006}));

    // Ids 3 and 6 are the rows for 999999999 and 1715000002, so the ids are not positions in the
    // sorted page. The empty list after it must delete nothing.
    du()->userCandyLog_delete({3, 6});
    du()->userCandyLog_delete({});
    std::vector<int> ids;
    for (const Record& r : rows("SELECT ID FROM userCandyLog ORDER BY ID")) ids.push_back(r.at("ID").asInt());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5, 7}));
}

// Two known products make 60 + 40 = 100 bought; the purchase without a master row adds nothing.
// With 120 paid and 10 free, the surplus 20 becomes free. With 20 and 100, 80 moves the other way
// to reach 100 paid. The sum stays the same in each case and no log row is written.
TEST_F(CandyTest, CandyToFreeCandyForPurchaseCapsPaidAtWhatWasBought) {
    master("master_jewel.json", json::array({{{"PRODUCT_ID", "jewel_60"}, {"NUM", 60}, {"PRICE", 120}},
                                             {{"PRODUCT_ID", "jewel_40"}, {"NUM", 40}, {"PRICE", 80}}}));
    for (const char* product : {"jewel_60", "jewel_40", "unknown"}) {
        Record p{{"CAMPAIGN_ID", 0}, {"SUB_ID", 0}, {"PRODUCT_ID", product},
                 {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}};
        du()->userPurchase_insert(p);
    }
    struct Case {
        int paid, free, wantPaid, wantFree;
    } cases[] = {{120, 10, 100, 30}, {20, 100, 100, 20}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paid << "/" << c.free);
        saveBalances(c.paid, c.free);
        du()->candyToFreeCandyForPurchase();
        EXPECT_EQ(savedBalances(), std::make_pair(c.wantPaid, c.wantFree));
        EXPECT_TRUE(du()->userCandyLog_getRange(0, 10).empty());
    }
}

// The oldest-first page is read through the index of step 113 and answers what the full sort
// answered before it: mixed times (ties, numbers written differently, text that is no number,
// empty and missing values) in a log inserted out of order, on a database of the earlier form
// (the log filled before the step ran).
TEST_F(CandyTest, LogPagesThroughTheTimeIndexInTheFullSortsOrder) {
    // Back to the state before step 113, so that the first round of pages is read without the
    // index.
    ASSERT_TRUE(exec("DROP INDEX userCandyLog_firstTime"));
    const char* const times[] = {"1715000003", "1715000001", "999999999", "1715000001", "", "abc",
                                 "1715000001.0", "12abc", "-3", " 7", "1e3", "0x10", "1.5", "7",
                                 "9223372036854775807", "9223372036854775808", "-0", "0", "1715000003",
                                 "1715000002", "abc", "1715000001", "1.50", "NULL"};
    int n = 0;
    // Repeating the 24 values three times makes 72 rows and gives every value ties, whose order
    // then decides what falls on which page.
    for (int round = 0; round < 3; ++round) {
        for (const char* t : times) {
            const std::string value = std::string(t) == "NULL" ? "NULL" : "'" + std::string(t) + "'";
            ASSERT_TRUE(exec("INSERT INTO userCandyLog (EVENT, EVENT_ID, CANDY, SYSTEM_FIRST_TIME) VALUES ('e','" +
                             std::to_string(++n) + "','0'," + value + ")"));
        }
    }
    // NOT INDEXED makes SQLite sort the whole table as the reference. The cast's type name has
    // numeric affinity there, so '12abc' counts as 12, 'abc' and the empty text as 0, and NULL
    // sorts first.
    const std::string fullSort =
        "SELECT ID ,EVENT ,EVENT_ID ,CANDY ,CHANGE_CANDY ,TOTAL_CANDY ,USED_CANDY ,CANDY_F ,CHANGE_CANDY_F "
        ",TOTAL_CANDY_F ,USED_CANDY_F ,SYSTEM_FIRST_TIME  FROM userCandyLog NOT INDEXED ORDER BY "
        "cast(SYSTEM_FIRST_TIME as SYSTEM_FIRST_TIME) ASC ";
    // The last three pages run past the end, cover the whole log, and start beyond row 72.
    const std::pair<int, int> pages[] = {{0, 5}, {0, 1}, {3, 7}, {5, 5}, {20, 30}, {70, 5}, {0, 200}, {80, 5}};
    std::vector<RecordList> before;
    for (const auto& [offset, limit] : pages) {
        before.push_back(du()->userCandyLog_getRange(offset, limit));
        EXPECT_EQ(before.back(), rows(fullSort + "LIMIT " + std::to_string(limit) + " OFFSET " + std::to_string(offset)))
            << offset << "," << limit;
    }
    ASSERT_EQ(before[6].size(), size_t(n));

    EXPECT_TRUE(du()->sqliteCreateTable113(0));
    EXPECT_TRUE(du()->sqliteCreateTable113(0)) << "run again, the index is there";
    std::string plan;
    // SQLite uses an index on an expression only when the query has the same expression, so the
    // cast here must match the index. A TEMP B-TREE in the plan would mean that it still sorts.
    for (const Record& r : rows("EXPLAIN QUERY PLAN SELECT ID FROM userCandyLog ORDER BY "
                                "cast(SYSTEM_FIRST_TIME as SYSTEM_FIRST_TIME) ASC LIMIT 5 OFFSET 0"))
        plan += r.at("detail").asString() + ";";
    EXPECT_NE(plan.find("userCandyLog_firstTime"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
    for (size_t i = 0; i < std::size(pages); ++i)
        EXPECT_EQ(du()->userCandyLog_getRange(pages[i].first, pages[i].second), before[i])
            << pages[i].first << "," << pages[i].second;
}
