// Master-rule tests: fresh directories with encrypted tables, the clock pinned in JST, a scripted
// random source and a fresh player-data object.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <string>
#include <vector>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/UserDefault.h"
#include "support/ContentFixture.h"
#include "support/Harness.h"

namespace rulestest {

using nlohmann::json;

// The stores, clock, random source and player data outlive a test, so both SetUp and TearDown
// reset them and no test depends on the one before.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::UserDefault::closeForRestart();
        engine::CredentialStore::closeForRestart();
        engine::Clock::setZone("JST-9");
        engine::Clock::pin(testsupport::kPinnedTime);
        engine::Random::reset();
        DataUser::resetForTesting();
    }
    void TearDown() override {
        engine::Random::reset();
        engine::Clock::unpin();
        DataUser::resetForTesting();
        engine::UserDefault::closeForRestart();
        engine::CredentialStore::closeForRestart();
        // master is shared between tests, and rows cached from this test's tables must not reach
        // the next one. table() doesn't call this itself.
        master->clearCache();
    }

    void table(const std::string& name, const json& rows) { ASSERT_TRUE(content.writeTable(name, rows)) << name; }

    // Takes calendar numbers: 2024, 5 becomes tm_year 124 and tm_mon 4. The result is Japanese
    // time because SetUp chose the zone, so call it after that.
    static time_t jst(int year, int month, int day, int hour, int minute, int second = 0) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        tm.tm_isdst = 0;
        return engine::Clock::makeTime(tm);
    }

    // A row without the column gives -999, which keeps the positions aligned and tells a missing
    // value from a stored 0.
    static std::vector<int> column(const RecordList& rows, const std::string& key) {
        std::vector<int> out;
        for (const Record& r : rows) out.push_back(r.count(key) ? r.at(key).asInt() : -999);
        return out;
    }
    static int intAt(const Record& r, const std::string& key) { return r.count(key) ? r.at(key).asInt() : -999; }
    static std::string textAt(const Record& r, const std::string& key) {
        return r.count(key) ? r.at(key).asString() : "<missing>";
    }

    // Built with the fixture, before SetUp, and destroyed after TearDown, so it exists for the
    // whole test.
    testsupport::ContentFixture content{testsupport::ContentFixture::Dirs::Fresh};
    DataMaster* master = DataMaster::getInstance();
};

}  // namespace rulestest
