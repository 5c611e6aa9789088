// Spends and grants cut short by a process death: a child spends currency and grants coins in a
// loop and is killed at a random moment; every balance then agrees with its log rows and totals.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PlayerFixture.h"
#include "data/user/UserDb.h"
#include "platform/FileUtils.h"
#include "support/DatabaseFile.h"
#include "support/KillTrial.h"

namespace {

class InterruptedTest : public PlayerTest {
protected:
    static constexpr int kPaid = 3;  // the spends cross from the paid to the free balance
    static constexpr int kFree = 1000;
    static constexpr int kCoinGrant = 10;

    void SetUp() override {
        PlayerTest::SetUp();
        saveBalances(kPaid, kFree);
        const Record info = du()->userInfo_get();
        coin0_ = info.at("USER_COIN").asInt();
        coinTotal0_ = info.at("USER_COIN_TOTAL").asInt();
        templateDb_ = engine::FileUtils::getInstance()->getWritablePath() + "template.db";
        testsupport::copyPlayerDatabase(userdb::UserDb::databasePath(), templateDb_);
    }
    void startOver() {
        testsupport::copyPlayerDatabase(templateDb_, userdb::UserDb::databasePath());
        du()->setUserStatus();
    }
    void spendAndGrant(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            du()->consumeCandy(1, "trial");
            du()->addItem(1, kCoinGrant);
        }
    }
    // Every balance against its log and totals; the number of spends and grants that were kept.
    void expectAgreement(int& spends, int& grants) {
        const RecordList log = rows("SELECT * FROM userCandyLog ORDER BY ID");
        const auto [paid, free] = savedBalances();
        const std::vector<int> t = totals();  // TOTAL_CANDY, USED_CANDY, TOTAL_CANDY_F, USED_CANDY_F
        spends = int(log.size());
        EXPECT_EQ(paid + free, kPaid + kFree - spends);
        EXPECT_EQ(t[1] + t[3], spends);
        if (!log.empty()) {
            const Record& last = log.back();
            EXPECT_EQ(last.at("CANDY").asInt(), paid);
            EXPECT_EQ(last.at("CANDY_F").asInt(), free);
            EXPECT_EQ(last.at("USED_CANDY").asInt(), t[1]);
            EXPECT_EQ(last.at("USED_CANDY_F").asInt(), t[3]);
        }
        const Record info = du()->userInfo_get();
        const int gained = info.at("USER_COIN").asInt() - coin0_;
        EXPECT_EQ(info.at("USER_COIN_TOTAL").asInt() - coinTotal0_, gained);
        EXPECT_GE(info.at("USER_COIN_MAX").asInt(), info.at("USER_COIN").asInt());
        EXPECT_EQ(gained % kCoinGrant, 0);
        grants = gained / kCoinGrant;
        // A round spends, then grants: the kill falls before, inside or after one of the two.
        EXPECT_TRUE(grants == spends || grants == spends - 1) << spends << " spends, " << grants << " grants";
    }

    int coin0_ = 0;
    int coinTotal0_ = 0;
    std::string templateDb_;
};

TEST_F(InterruptedTest, KilledSpendsAndGrantsLeaveEveryBalanceInStepWithItsLog) {
    constexpr int kRounds = 12;
    const std::chrono::microseconds span = testsupport::timeOf([&] { spendAndGrant(kRounds); });
    int spends = 0, grants = 0;
    expectAgreement(spends, grants);
    ASSERT_EQ(spends, kRounds);
    ASSERT_EQ(grants, kRounds);

    testsupport::KillMoments moments(span);
    int partWay = 0;
    for (int trial = 0; trial < 100; ++trial) {
        SCOPED_TRACE(trial);
        startOver();
        ASSERT_TRUE(testsupport::killPartWay([&] { spendAndGrant(kRounds); }, moments.next()));
        EXPECT_EQ(rows("PRAGMA integrity_check")[0]["integrity_check"].asString(), "ok");
        expectAgreement(spends, grants);
        if (spends > 0 && spends < kRounds) ++partWay;
        if (HasFailure()) break;
    }
    EXPECT_GT(partWay, 0);
}

}  // namespace
