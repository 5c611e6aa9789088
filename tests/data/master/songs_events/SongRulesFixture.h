// Master-rule tests over a new player's real encrypted database: a fresh writable directory, the
// new player's tables, generated master tables, the clock pinned in JST and a reset random source.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "support/PlayerDbFixture.h"
#include "support/RowHelpers.h"

namespace songrulestest {

using nlohmann::json;
using testsupport::column;
using testsupport::intAt;
using testsupport::period;
using testsupport::textAt;

class Rules2Test : public PlayerDbTest {
protected:
    void SetUp() override {
        PlayerDbTest::SetUp();
        engine::Random::reset();
        buildNewPlayer(now_);
        master->friendSummary.clear();
        du()->isTutorialEnd = true;
    }
    void TearDown() override {
        master->friendSummary.clear();
        engine::Random::reset();
        PlayerDbTest::TearDown();
    }

    void table(const std::string& name, const json& rows) {
        ASSERT_TRUE(content_->writeTable(name, rows)) << name;
        master->clearCache();
    }
    void at(time_t t) { engine::Clock::pin(t); }

    // A row with all seven OPEN_ weekday columns 0 but the named one.
    static json openOn(json row, const std::string& day) {
        for (const char* d : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}) row[std::string("OPEN_") + d] = 0;
        if (!day.empty()) row["OPEN_" + day] = 1;
        return row;
    }

    // A song record of the player's song table.
    void played(int musicId, int difficulty, int playCount, int clearCount = 0) {
        Record r;
        r["MUSIC_ID"] = musicId;
        r["DIFFICULTY"] = difficulty;
        r["PLAY_COUNT"] = playCount;
        r["HIGH_SCORE"] = 0;
        r["MAX_COMBO"] = 0;
        r["FULL_COMBO_COUNT"] = 0;
        r["CELAR_COUNT"] = clearCount;
        r["MISSION_CLEAR"] = 0;
        r["OTHER"] = 0;
        du()->userMusic_insert(r);
    }

    DataMaster* master = DataMaster::getInstance();
};

}  // namespace songrulestest
