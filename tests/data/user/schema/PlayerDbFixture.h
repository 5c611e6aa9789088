// The shared player-database fixture, and the table order of a new player's database.
#pragma once

#include <string>
#include <vector>

#include "support/PlayerDbFixture.h"

// Table names in the order a new player's database creates them (step 8 first).
const std::vector<std::string>& newPlayerTableOrder();
