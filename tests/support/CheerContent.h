// Generated master tables for the cheer screens: the idols and groups, the cards of the current
// team with the idols they show, the star-point rarity values and the cheer ranking events with
// their pickup and stage rows. They go on top of writeNewPlayerMasterTables (cards 1001..1012,
// owned cards 1..7 in team 1).
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

#include "support/ContentFixture.h"

namespace testsupport::cheer {

// Idols 1..9 ("IDOL%d" names, readings in id order, group 1 for 1..5, else 2) and groups 1 and 2;
// ignoredIdols get "IGNORE_ALBUM" 1.
bool writeIdols(ContentFixture& content, const std::vector<int>& ignoredIdols = {});
// Master cards 1001..1007 (those of owned cards 1..7) showing the idols with the rarities, and the
// owned cards' statuses (missing entries: idol 9, rarity 1, status 0). The player database must
// exist.
bool writeTeam(ContentFixture& content, const std::vector<int>& idols, const std::vector<int>& rarities = {},
               const std::vector<int>& statuses = {});
// "master_ranking_event.json", "master_pickup_type.json" and "master_stage_type.json" as given.
bool writeRankingEvents(ContentFixture& content, const nlohmann::json& events, const nlohmann::json& pickups,
                        const nlohmann::json& stages);
// An event row with PICKUP_TYPE and STAGE_TYPE equal to its id, running from start to end
// ({year, month, day, hour, minute}).
nlohmann::json eventRow(int id, const std::vector<int>& start, const std::vector<int>& end);

}  // namespace testsupport::cheer
