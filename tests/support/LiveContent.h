// Generated content for a live of song 1 at EXPERT ("LEVEL" 4, BPM 120, cue "song01"): the title,
// mission, judge, button, song, group and autoplay tables, a three-note chart, the cue sheets for
// the headless audio layer, and the working state of a live on team 1. They go on top of
// writeNewPlayerMasterTables and a new player's database.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

#include "support/ContentFixture.h"

namespace testsupport::live {

inline constexpr int kSong = 1;
inline constexpr int kDifficulty = 4;

// The title row of song 1 with some columns replaced.
nlohmann::json titleRow(const nlohmann::json& changes = nlohmann::json::object());
// Chart rows {BAR, BEAT, BUTTON1..7} from (tick, lane, code) triples.
nlohmann::json chartRows(const std::vector<std::tuple<int, int, std::string>>& cells);
// Every table, the chart and the cue sheets; the cue sheets go under the packaged assets and the
// downloaded resources of the two directories.
bool writeContent(ContentFixture& content, const std::string& assetsDir, const std::string& writableDir);
// The working state a live start leaves for that song on team 1, after the tutorial, with the
// player's volumes and note speed, and the song records marked as moved.
void setUpPlayer();

}  // namespace testsupport::live
