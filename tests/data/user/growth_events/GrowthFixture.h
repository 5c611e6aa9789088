// A new player's database on the real encrypted file, with the generated master tables of the
// shared fixture plus the level, leader-skill, song and event-reward tables these tests need.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "support/PlayerDbFixture.h"

namespace growthtest {

using nlohmann::json;

class Player3Test : public PlayerDbTest {
protected:
    void SetUp() override {
        PlayerDbTest::SetUp();
        buildNewPlayer(now_);
    }

    // A master table written (and the master cache emptied so the next query reads it).
    void table(const std::string& name, const json& rows) {
        ASSERT_TRUE(content_->writeTable(name, rows));
        DataMaster::getInstance()->clearCache();
    }

    // Level table of the given number of rows: level L needs 10 L (N), 20 L (R), 30 L (SR), 40 L (UR).
    void levelTable(int rows) {
        json levels = json::array();
        for (int l = 1; l <= rows; ++l) {
            levels.push_back({{"LEVEL", l}, {"EXP_N", 10 * l}, {"EXP_R", 20 * l}, {"EXP_SR", 30 * l}, {"EXP_UR", 40 * l}});
        }
        table("master_level.json", levels);
    }

    // An owned card of a master card with the given stats (text values, as stored).
    Record ownedCard(int id, int charaId, int vocal = 0, int life = 0) {
        Record c = card(id, charaId);
        c["VOCAL"] = std::to_string(vocal);
        c["PERFORM"] = "0";
        c["VISUAL"] = "0";
        c["LIFE"] = std::to_string(life);
        c["LUCK"] = "0";
        return c;
    }

    // Team id with the given slots 1 to 8 (missing slots 0).
    void setTeam(int id, std::vector<int> slots) {
        Record team = du()->userParty_get(id);
        slots.resize(8, 0);
        for (int s = 0; s < 8; ++s) team["CHARA_ID_" + std::to_string(s + 1)] = slots[s];
        du()->userParty_update(team);
    }

    std::vector<int> teamSlots(const Record& team) {
        std::vector<int> slots;
        for (int s = 1; s <= 8; ++s) slots.push_back(team.at("CHARA_ID_" + std::to_string(s)).asInt());
        return slots;
    }
};

}  // namespace growthtest
