/*
 * Builds a fresh player for the economy tests and offers shortcuts to set and read balances and
 * spend reports. SetUp creates the rows before it fills the DataUser cache from them, and TearDown
 * takes away the statement hook and resets the bridge before the base fixture's own TearDown runs.
 */
#include "PlayerFixture.h"

#include <gtest/gtest.h>

#include "data/master/DataMaster.h"
#include "data/user/UserDb.h"
#include "platform/ActivityBridge.h"

using userdb::UserDb;

void PlayerTest::SetUp() {
    PlayerDbTest::SetUp();
    engine::ActivityBridge::reset();
    buildNewPlayer(now_);
    du()->setUserStatus();
    du()->setUserRankData();
}

void PlayerTest::TearDown() {
    UserDb::setStatementHookForTesting(nullptr);
    engine::ActivityBridge::reset();
    PlayerDbTest::TearDown();
}

void PlayerTest::master(const std::string& name, const nlohmann::json& rows) {
    ASSERT_TRUE(content_->writeTable(name, rows)) << name;
    DataMaster::getInstance()->clearCache();
}

void PlayerTest::saveBalances(int paid, int free) {
    ASSERT_TRUE(exec("UPDATE userCandyStatus SET TOTAL_CANDY='0',USED_CANDY='0',TOTAL_CANDY_F='0',USED_CANDY_F='0'"));
    ASSERT_TRUE(UserDb::write("UPDATE userInfo SET USER_CANDY = ?, USER_FREE_CANDY = ?", {paid, free}));
    // The two writes above go past updateUserStatus, so nothing is booked in the totals; reloading
    // makes the next difference count from these balances.
    du()->setUserStatus();
}

std::vector<int> PlayerTest::totals() {
    Record t = du()->userCandyStatus_get();
    return {t["TOTAL_CANDY"].asInt(), t["USED_CANDY"].asInt(), t["TOTAL_CANDY_F"].asInt(), t["USED_CANDY_F"].asInt()};
}

std::pair<int, int> PlayerTest::savedBalances() {
    Record row = du()->userInfo_get();
    return {row["USER_CANDY"].asInt(), row["USER_FREE_CANDY"].asInt()};
}

std::vector<PlayerTest::Spend> PlayerTest::spends() {
    std::vector<Spend> out;
    for (const auto& call : engine::ActivityBridge::calls()) {
        // Other launches are skipped; a spend has 7 arguments, with the reason at 1, the kind at 2
        // and the amount at 4.
        if (call.method != "nativeLaunch" || call.args.size() != 7) continue;
        if (call.args[0].asString() != "onTrackSpend") continue;
        out.push_back({call.args[1].asString(), call.args[2].asString(), call.args[4].asInt()});
    }
    return out;
}
