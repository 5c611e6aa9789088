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
#include "support/RowHelpers.h"
#include "support/TimeHelpers.h"

namespace rulestest {

using nlohmann::json;
using testsupport::column;
using testsupport::intAt;
using testsupport::textAt;

// The content member is built before SetUp and destroyed after TearDown, so its directories are
// there in both.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing the stores makes the next access open them anew, from this test's directories
        // instead of those used earlier.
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
        // DataMaster is one shared instance, so a table kept in its cache would otherwise leak
        // into the next test.
        master->clearCache();
    }

    // A failed write ends this helper alone; the test goes on and then fails on its lookups.
    void table(const std::string& name, const json& rows) { ASSERT_TRUE(content.writeTable(name, rows)) << name; }

    static time_t jst(int year, int month, int day, int hour, int minute, int second = 0) {
        return testsupport::localAt(year, month, day, hour, minute, second);
    }

    testsupport::ContentFixture content{testsupport::ContentFixture::Dirs::Fresh};
    DataMaster* master = DataMaster::getInstance();
};

}  // namespace rulestest
