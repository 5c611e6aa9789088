// A new player's real encrypted database with the status cache loaded, master tables written
// from readable JSON, and looks at the native bridge's commands and the present box.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/PlayerDbFixture.h"

class Player2Test : public PlayerDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes one master table (rows as readable JSON) and empties the master cache.
    void master(const std::string& name, const nlohmann::json& rows);
    // Moves the pinned clock.
    void at(time_t t);
    // The text arguments of every nativeLaunch of that command: {text1, text2, text3}.
    std::vector<std::vector<std::string>> commands(const std::string& command);
    // Present-box rows of one "EVENT".
    RecordList presents(const std::string& event);
    // Sets the saved balances in the status row and reloads the status cache.
    void saveStatus(const std::string& assignments);
};
