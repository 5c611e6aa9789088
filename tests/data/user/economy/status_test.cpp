// Status cache, rank and experience, and the booking of currency changes into the running totals.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "data/user/UserDb.h"
#include "support/StatementLog.h"

using nlohmann::json;
using userdb::UserDb;

namespace {

// Ranks 1 to 13; rank 10 needs 100, 11 needs 120 (stamina 42), 12 needs 140 (stamina 44), 13 is
// the top rank.
json rankTable() {
    json ranks = json::array();
    for (int r = 1; r <= 13; ++r) {
        int exp = r == 10 ? 100 : r == 11 ? 120 : r == 12 ? 140 : 10 * r;
        int stamina = r == 11 ? 42 : r == 12 ? 44 : 20 + r;
        ranks.push_back({{"RANK", r}, {"EXP", exp}, {"STAMINA", stamina}});
    }
    return ranks;
}

}  // namespace

class StatusTest : public PlayerTest {};

TEST_F(StatusTest, AddUserExpRanksUpRefillsAndHoldsAtTheTop) {
    master("master_user_rank.json", rankTable());
    struct Case {
        int rank, exp, stamina, gain;
        int wantRank, wantExp, wantStamina;
        bool wantResult;
    } cases[] = {
        // 90 + 250: rank 11 (240 left, stamina 30 + 42), rank 12 (120 left; 72 is above 44).
        {10, 90, 30, 250, 12, 120, 72, true},
        {10, 90, 30, -5, 10, 90, 30, false},
        {10, 90, 30, 5, 10, 95, 30, false},
        // Reaching the top rank fills the bar.
        {12, 130, 10, 20, 13, 130, 10 + 33, true},
        {13, 50, 10, 1000, 13, 130, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank << " gain " << c.gain);
        du()->userRank = c.rank;
        du()->setUserRankData();
        du()->userRankExp = c.exp;
        du()->userStamina = c.stamina;
        EXPECT_EQ(du()->addUserExp(c.gain), c.wantResult);
        EXPECT_EQ(du()->userRank, c.wantRank);
        EXPECT_EQ(du()->userRankExp, c.wantExp);
        EXPECT_EQ(du()->userStamina, c.wantStamina);
    }
}

TEST_F(StatusTest, SaveBooksTheNetChangeOfEachBalance) {
    struct Case {
        const char* name;
        int savedPaid, savedFree;
        std::vector<int> changesPaid;  // applied one after another between the two saves
        int changeFree;
        std::vector<int> wantTotals;
    } cases[] = {
        {"paid down", 100, 0, {-40}, 0, {0, 40, 0, 0}},
        {"paid +50 then -20", 100, 0, {+50, -20}, 0, {30, 0, 0, 0}},
        {"free only", 10, 50, {}, -15, {0, 0, 0, 15}},
        {"both up", 10, 50, {+5}, +7, {5, 0, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveBalances(c.savedPaid, c.savedFree);
        for (int d : c.changesPaid) du()->userCandy += d;
        du()->userFreeCandy += c.changeFree;
        du()->updateUserStatus();
        EXPECT_EQ(totals(), c.wantTotals);
        EXPECT_EQ(savedBalances(), std::make_pair(du()->userCandy, du()->userFreeCandy));
        // A second save without a change books nothing more.
        du()->updateUserStatus();
        EXPECT_EQ(totals(), c.wantTotals);
    }
}

TEST_F(StatusTest, CoinOnlySaveLeavesTheTotalsUnreadAndUnwritten) {
    saveBalances(100, 20);
    du()->userCoin += 500;
    {
        testsupport::StatementLog log;
        du()->updateUserStatus();
        EXPECT_EQ(log.touching("userCandyStatus"), 0) << log.listing();
    }
    EXPECT_EQ(du()->userInfo_get()["USER_COIN"].asString(), "10500");
    EXPECT_EQ(totals(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(StatusTest, SaveWritesTheElevenMembersAndKeepsTheOtherColumns) {
    Record before = du()->userInfo_get();
    du()->userRank = 3;
    du()->userRankExp = 7;
    du()->userStamina = 12;
    du()->userCoin = 1;
    du()->userStaminaUpTime = 1715275800.5;
    du()->userFriendPoint = 2;
    du()->userStoryPoint = 3;
    du()->userCheer = 4;
    du()->userTicket = 5;
    du()->updateUserStatus();

    Record after = du()->userInfo_get();
    EXPECT_EQ(after["USER_RANK"].asString(), "3");
    EXPECT_EQ(after["USER_TICKET"].asString(), "5");
    EXPECT_EQ(after["SYSTEM_STAMINA_UP_TIME"].asString(), "1715275800.5000000000000000");
    for (const char* key : {"USER_NAME", "USER_COIN_MAX", "USER_CARD_MAX", "COMMENT", "LAST_LOGIN_TIME"}) {
        EXPECT_EQ(after[key].asString(), before[key].asString()) << key;
    }
    DataUser::resetForTesting();
    du()->setUserStatus();
    EXPECT_EQ(du()->userCheer, 4);
    EXPECT_DOUBLE_EQ(du()->userStaminaUpTime, 1715275800.5);
}

// The booking and the status row are written together: when either write fails, neither stays,
// and the next save books the change exactly once.
TEST_F(StatusTest, FailedWriteNeverBooksTheSameChangeTwice) {
    for (const char* failing : {"UPDATE userInfo", "UPDATE userCandyStatus"}) {
        SCOPED_TRACE(failing);
        saveBalances(100, 0);
        du()->userCandy = 60;
        UserDb::setStatementHookForTesting(
            [failing](const std::string& sql) { return sql.rfind(failing, 0) != 0; });
        du()->updateUserStatus();
        UserDb::setStatementHookForTesting(nullptr);
        EXPECT_EQ(totals(), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(savedBalances().first, 100);

        du()->updateUserStatus();
        EXPECT_EQ(totals(), (std::vector<int>{0, 40, 0, 0}));
        EXPECT_EQ(savedBalances().first, 60);
    }
}

// The same with the database itself refusing the status write (a trigger aborts it).
TEST_F(StatusTest, StatusWriteRefusedByTheDatabaseRollsTheBookingBack) {
    saveBalances(100, 0);
    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE UPDATE ON userInfo BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    du()->userCandy = 60;
    du()->updateUserStatus();
    EXPECT_EQ(totals(), (std::vector<int>{0, 0, 0, 0}));

    ASSERT_TRUE(exec("DROP TRIGGER refuse"));
    du()->updateUserStatus();
    du()->updateUserStatus();
    EXPECT_EQ(totals(), (std::vector<int>{0, 40, 0, 0}));
}

// Inside a batch the save's own transaction is a savepoint, yet a refused status write (by the
// hook or by the database) leaves the batch nothing to commit: the writes around it go too.
TEST_F(StatusTest, FailedSaveInsideABatchUndoesTheWholeBatch) {
    for (bool byTrigger : {false, true}) {
        SCOPED_TRACE(byTrigger ? "trigger" : "hook");
        saveBalances(100, 0);
        ASSERT_TRUE(exec("DELETE FROM userItem"));
        if (byTrigger) {
            ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE UPDATE ON userInfo BEGIN SELECT RAISE(ABORT, 'no'); END"));
        }
        {
            userdb::Batch batch;
            du()->addSubItem(301, 2);
            du()->userCandy = 60;
            if (!byTrigger) {
                UserDb::setStatementHookForTesting([](const std::string& sql) { return sql.rfind("UPDATE userInfo", 0) != 0; });
            }
            du()->updateUserStatus();
            UserDb::setStatementHookForTesting(nullptr);
            du()->addSubItem(302, 3);
            EXPECT_FALSE(batch.commit());
        }
        if (byTrigger) {
            ASSERT_TRUE(exec("DROP TRIGGER refuse"));
        }
        EXPECT_EQ(totals(), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(savedBalances().first, 100);
        EXPECT_EQ(rowCount("userItem"), 0);
        du()->updateUserStatus();
        EXPECT_EQ(totals(), (std::vector<int>{0, 40, 0, 0}));
    }
}
