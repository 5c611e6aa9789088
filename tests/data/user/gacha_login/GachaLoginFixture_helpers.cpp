/*
 * Prepares a fresh player for each gacha and login test and reads back what the tests caused.
 * Setup builds the saved player before loading the in-memory status, and both setup and teardown
 * reset the recorded bridge calls and the random source, so neither carries over between tests.
 */
#include "GachaLoginFixture.h"

#include <gtest/gtest.h>

#include "data/master/DataMaster.h"
#include "data/user/UserDb.h"
#include "platform/ActivityBridge.h"
#include "platform/Clock.h"

using userdb::UserDb;

void Player2Test::SetUp() {
    PlayerDbTest::SetUp();
    engine::ActivityBridge::reset();
    engine::Random::reset();
    buildNewPlayer(now_);
    // Must follow buildNewPlayer: the cached balances and rank come from the player just built.
    du()->setUserStatus();
    du()->setUserRankData();
}

void Player2Test::TearDown() {
    engine::ActivityBridge::reset();
    engine::Random::reset();
    PlayerDbTest::TearDown();
}

void Player2Test::master(const std::string& name, const nlohmann::json& rows) {
    ASSERT_TRUE(content_->writeTable(name, rows)) << name;
    DataMaster::getInstance()->clearCache();
}

void Player2Test::at(time_t t) { engine::Clock::pin(t); }

std::vector<std::vector<std::string>> Player2Test::commands(const std::string& command) {
    std::vector<std::vector<std::string>> out;
    for (const auto& call : engine::ActivityBridge::calls()) {
        // Calls of another shape are skipped before the arguments are indexed.
        if (call.method != "nativeLaunch" || call.args.size() != 7) continue;
        if (call.args[0].asString() != command) continue;
        out.push_back({call.args[1].asString(), call.args[2].asString(), call.args[3].asString()});
    }
    return out;
}

RecordList Player2Test::presents(const std::string& event) {
    return UserDb::readRows(
        "SELECT EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS FROM userPresent WHERE EVENT = ? "
        "ORDER BY ID",
        {event});
}

void Player2Test::saveStatus(const std::string& assignments) {
    ASSERT_TRUE(exec("UPDATE userInfo SET " + assignments));
    // Without this reload the cached balances would stay at the values before the UPDATE.
    du()->setUserStatus();
}
