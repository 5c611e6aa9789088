// A new player's real encrypted database with the status cache loaded, plus master tables for the
// economy, the native bridge's call log and a look at the currency totals.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "support/PlayerDbFixture.h"

class PlayerTest : public PlayerDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes one master table (rows as readable JSON) and empties the master cache.
    void master(const std::string& name, const nlohmann::json& rows);

    // Sets the saved balances (status row and cache) and zeroes the totals.
    void saveBalances(int paid, int free);
    // The four running totals as integers: TOTAL_CANDY, USED_CANDY, TOTAL_CANDY_F, USED_CANDY_F.
    std::vector<int> totals();
    // The saved paid and free balances.
    std::pair<int, int> savedBalances();

    // "onTrackSpend" reports sent through the native bridge: (reason, kind, amount).
    struct Spend {
        std::string reason, kind;
        int amount;
        bool operator==(const Spend&) const = default;
    };
    std::vector<Spend> spends();
};
