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

namespace rules2test {

using nlohmann::json;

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

    // The ten period fields of a row.
    static json period(json row, int sy, int smo, int sd, int sh, int smi, int ey, int emo, int ed, int eh, int emi) {
        const char* keys[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE"};
        const int start[] = {sy, smo, sd, sh, smi};
        const int end[] = {ey, emo, ed, eh, emi};
        for (int i = 0; i < 5; ++i) {
            row[std::string("START_") + keys[i]] = start[i];
            row[std::string("END_") + keys[i]] = end[i];
        }
        return row;
    }
    // A row with all seven OPEN_ weekday columns 0 but the named one.
    static json openOn(json row, const std::string& day) {
        for (const char* d : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}) row[std::string("OPEN_") + d] = 0;
        if (!day.empty()) row["OPEN_" + day] = 1;
        return row;
    }

    static std::vector<int> column(const RecordList& rows, const std::string& key) {
        std::vector<int> out;
        for (const Record& r : rows) out.push_back(r.count(key) ? r.at(key).asInt() : -999);
        return out;
    }
    static int intAt(const Record& r, const std::string& key) { return r.count(key) ? r.at(key).asInt() : -999; }
    static std::string textAt(const Record& r, const std::string& key) {
        return r.count(key) ? r.at(key).asString() : "<missing>";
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

}  // namespace rules2test
