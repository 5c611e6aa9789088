// The end of a live as one batch: the same rows as the statement-by-statement settlement, one
// write transaction on the kept connection, and a process killed part way keeps all of one
// settlement or none of it.
#include "SettlementFixture.h"

#include <algorithm>
#include <map>

#include "platform/FileUtils.h"
#include "support/DatabaseFile.h"
#include "support/KillTrial.h"

using namespace livesettle;

namespace {

class BatchedSettlementTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        // Coins, experience, affection, three item drops, two card drops and a play mission reward.
        table("master_coin.json", sameRanks(150, false));
        table("master_gain_level_itemdrop.json", sameRanks(100, true));
        table("master_gain_level_itemnum.json", sameRanks(3, true));
        table("master_gain_level_itemtable.json", sameRanks(5, true));
        table("master_item_table.json", json::array({{{"ID", 5}, {"PER", 10}, {"ITEM_ID", 301}},
                                                     {{"ID", 5}, {"PER", 30}, {"ITEM_ID", 302}}}));
        table("master_sub_item.json", json::array({{{"ID", 301}, {"MAX", 999}}, {{"ID", 302}, {"MAX", 999}}}));
        table("master_gain_level_charanum.json", sameRanks(2, true));
        table("master_gain_level_per.json", sameRanks(30, true));
        table("master_shinmitsu.json", json::array({{{"COMBO", 10}, {"POINT", 13}}}));
        table("master_mission.json", json::array({{{"ID", 11}, {"MISSION_PLAY_C", 1}, {"MISSION_PLAY_B", 3}}}));
        table("master_reward.json", json::array({{{"ID", 21},
                                                  {"REWARD_PLAY_C_ITEMID", 1},
                                                  {"REWARD_PLAY_C_ITEMNUM", 500},
                                                  {"REWARD_PLAY_B_ITEMID", 6},
                                                  {"REWARD_PLAY_B_ITEMNUM", 10}}}));
        song["EXP"] = 40;
        templateDb_ = engine::FileUtils::getInstance()->getWritablePath() + "template.db";
        testsupport::copyPlayerDatabase(userdb::UserDb::databasePath(), templateDb_);
    }
    void TearDown() override {
        userdb::Batch::setDisabledForTesting(false);
        SettlementTest::TearDown();
    }

    // The database and the working state back at the start, the random source seeded.
    void startOver() {
        testsupport::copyPlayerDatabase(templateDb_, userdb::UserDb::databasePath());
        du()->setUserStatus();
        du()->setUserRankData();
        du()->liveResult = Record();
        engine::Random::reset();
        engine::Random::seed(2024);
    }
    LiveSettlementInput input() { return live(612345.0f, 3, 40); }
    void settleOnce(const LiveSettlementInput& in) {
        LiveSettlement s;
        LiveReportFlags f;
        s.settle(in, f);
    }
    void settleOnce() { settleOnce(input()); }
    // The rows a settlement writes that must move together: the status row, the song records of
    // the four period tables, the cards.
    std::string settledState() {
        std::string out;
        for (const char* sql : {"SELECT * FROM userInfo", "SELECT * FROM userMusic", "SELECT * FROM userDailyMusic",
                                "SELECT * FROM userWeeklyMusic", "SELECT * FROM userEventMusic",
                                "SELECT * FROM userChara ORDER BY ID"}) {
            for (const Record& row : rows(sql)) {
                std::map<std::string, std::string> sorted;
                for (const auto& [k, v] : row) sorted[k] = v.asString();
                for (const auto& [k, v] : sorted) out += k + "=" + v + ";";
                out += "\n";
            }
            out += "|\n";
        }
        return out;
    }

    std::string templateDb_;
};

// Without a batch and inside one, the same lives leave the same database, table by table; with a
// statement refused, the batch keeps nothing of the settlement while statement by statement the
// rest of it is written.
TEST_F(BatchedSettlementTest, SameRowsAsWithoutABatchAndNothingWhenAStatementIsRefused) {
    struct Case {
        const char* name;
        const char* refused;  // statements starting so fail
    } cases[] = {{"every write", nullptr},
                 {"song record refused", "UPDATE userMusic "},
                 {"card refused", "REPLACE INTO userChara"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dumps[2];
        std::string start;
        for (int batched = 0; batched < 2; ++batched) {
            userdb::Batch::setDisabledForTesting(batched == 0);
            startOver();
            start = du()->sqliteGetAllData();
            if (c.refused) {
                userdb::UserDb::setStatementHookForTesting(
                    [refused = std::string(c.refused)](const std::string& sql) { return sql.rfind(refused, 0) != 0; });
            }
            const LiveSettlementInput in = input();
            userdb::UserDb::resetCounters();
            settleOnce(in);
            const userdb::UserDb::Counters n = userdb::UserDb::counters();
            settleOnce();
            userdb::UserDb::setStatementHookForTesting(nullptr);
            dumps[batched] = du()->sqliteGetAllData();
            EXPECT_EQ(n.opens, 0) << "both on the kept connection";
            if (batched) {
                EXPECT_EQ(n.writeTransactions, c.refused ? 0 : 1);
            } else {
                EXPECT_GT(n.writeTransactions, 10);
            }
        }
        EXPECT_NE(dumps[0], start);
        if (c.refused) {
            EXPECT_EQ(dumps[1], start);
        } else {
            EXPECT_EQ(dumps[1], dumps[0]);
        }
        EXPECT_NE(dumps[0].find("\"userChara\""), std::string::npos);
    }
}

// A child settles three lives in a row and is killed at a random moment, 100 times: the database
// is whole and its status row, song records and cards are those after 0, 1, 2 or 3 settlements,
// never a mix of two.
TEST_F(BatchedSettlementTest, KilledPartWayKeepsAllOfOneSettlementOrNone) {
    constexpr int kLives = 3;
    startOver();
    std::vector<std::string> after = {settledState()};
    std::chrono::microseconds span{0};
    for (int k = 0; k < kLives; ++k) {
        span += testsupport::timeOf([&] { settleOnce(); });
        after.push_back(settledState());
    }
    for (size_t k = 1; k < after.size(); ++k) ASSERT_NE(after[k], after[k - 1]) << k;

    testsupport::KillMoments moments(span);
    std::vector<int> seen(kLives + 1, 0);
    for (int trial = 0; trial < 100; ++trial) {
        SCOPED_TRACE(trial);
        startOver();
        ASSERT_TRUE(testsupport::killPartWay(
            [&] {
                for (int k = 0; k < kLives; ++k) settleOnce();
            },
            moments.next()));
        EXPECT_EQ(rows("PRAGMA integrity_check")[0]["integrity_check"].asString(), "ok");
        const auto found = std::find(after.begin(), after.end(), settledState());
        ASSERT_NE(found, after.end()) << "a mix of two settlements";
        ++seen[size_t(found - after.begin())];
    }
    // The kills fell at more than one point of the run.
    EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }), 2);
}

}  // namespace
