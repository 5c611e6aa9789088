/*
 * Builds a small, self-consistent set of master tables, a chart and stand-by sound files, then
 * sets the player's working state to match. The tables refer to one another by ID: the title row
 * names mission 11, the song row names group 1, and the chart is stored under the same song and
 * difficulty that setUpPlayer selects. Changing one of these values means changing its partners
 * too.
 */
#include "support/LiveContent.h"

#include <fstream>

#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"

using nlohmann::json;

namespace testsupport::live {

namespace {
bool writeFile(const std::string& path, const std::string& text) {
    // Creates the parent folder first, because ofstream does not make directories. The path must
    // contain a slash for the cut to find that folder.
    engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
    std::ofstream out(path);
    out << text;
    return bool(out);
}
}  // namespace

json titleRow(const json& changes) {
    json row = {{"ID", kSong}, {"LEVEL", kDifficulty}, {"BPM", 120}, {"TYPE", 1}, {"UP", 5}, {"MISSION", 11},
                {"TITLE", "曲名"}, {"BG", "bg01.png"}, {"MUSIC", "song01"}, {"STAMINA", 8}, {"EVENT_ID", 5},
                {"USE_ITEM_ID", 77}, {"USE_ITEM_NUM", 3}};
    // Replaces columns that exist and adds those that do not, so a test can also supply a column
    // missing from the defaults.
    for (auto it = changes.begin(); it != changes.end(); ++it) row[it.key()] = it.value();
    return row;
}

json chartRows(const std::vector<std::tuple<int, int, std::string>>& cells) {
    json rows = json::array();
    for (const auto& [tick, lane, code] : cells) {
        // A bar is 48 ticks: tick 144 becomes BAR 3, BEAT 0, and tick 100 becomes BAR 2, BEAT 4.
        // Every cell gets its own row, even when two share a tick.
        json row = {{"BAR", tick / 48}, {"BEAT", tick % 48}};
        // Lanes count from 0 but columns from 1, so lane 3 fills BUTTON4 and the other six stay
        // empty. A lane outside 0 to 6 leaves the whole row empty.
        for (int l = 0; l < 7; ++l) row["BUTTON" + std::to_string(l + 1)] = l == lane ? code : "";
        rows.push_back(row);
    }
    return rows;
}

bool writeContent(ContentFixture& content, const std::string& assetsDir, const std::string& writableDir) {
    // From here ok short-circuits: after the first failure no later file is written, and the
    // answer is false.
    bool ok = content.writeTable("master_title.json", json::array({titleRow()}));
    ok = ok && content.writeTable("master_mission.json", json::array({{{"ID", 11},
                                                                      {"MISSION_SCORE_C", 1000},
                                                                      {"MISSION_SCORE_B", 2000},
                                                                      {"MISSION_SCORE_A", 3000},
                                                                      {"MISSION_SCORE_S", 4000}}}));
    json judge = json::array();
    const int spans[5] = {30, 60, 90, 120, 150};
    const float rates[5] = {1.0f, 0.8f, 0.5f, 0.2f, 0.0f};
    for (int j = 0; j < 5; ++j) judge.push_back({{"SPAN", spans[j]}, {"RATE", rates[j]}});
    ok = ok && content.writeTable("master_judge.json", judge);
    ok = ok && content.writeTable("master_judge_swipe.json",
                                  json::array({{{"SPAN", 50}}, {{"SPAN", 100}}, {{"SPAN", 150}}, {{"SPAN", 200}}}));
    json buttons = json::array();
    // Lane targets are 156 apart, from x 100 for lane 0 to 1036 for lane 6. The shared start x of
    // 568 is the midpoint of those two.
    for (int lane = 0; lane < 7; ++lane)
        buttons.push_back({{"START_X", 568}, {"START_Y", 500}, {"PERFECT_X", 100 + 156 * lane}, {"PERFECT_Y", 540},
                           {"BUTTON_CENTER_X", 100 + 156 * lane}, {"BUTTON_CENTER_Y", 540}});
    ok = ok && content.writeTable("master_buttons.json", buttons);
    ok = ok && content.writeChart(kSong, kDifficulty, chartRows({{48, 3, "1"}, {96, 2, "1"}, {144, 4, "1"}, {192, 0, "-1"}}));
    ok = ok && content.writeTable("master_music.json",
                                  json::array({{{"ID", kSong}, {"GROUP_ID", 1}, {"SHORT_CREDIT", "作詞"}}}));
    ok = ok && content.writeTable("master_group.json", json::array({{{"ID", 1}, {"NAME", "グループ"}}}));
    // One row for each of the 4 rarities with status 0 and 1, eight in all. The five rates in a
    // row add up to 100.
    json ratio = json::array();
    for (int rare = 1; rare <= 4; ++rare)
        for (int status = 0; status <= 1; ++status)
            ratio.push_back({{"RARITY", rare}, {"STATUS", status}, {"PERFECT", 80}, {"GREAT", 10}, {"GOOD", 5},
                             {"BAD", 3}, {"MISS", 2}});
    ok = ok && content.writeTable("master_auto_ratio.json", ratio);

    // Cue sheets: open sheets (no side file) answer every cue.
    ok = ok && writeFile(assetsDir + "sound/DiscProject.acf", "acf");
    ok = ok && writeFile(assetsDir + "sound/music/effect.acb", "acb");
    ok = ok && writeFile(assetsDir + "sound/music/live_voice.acb", "acb");
    // The file name matches the MUSIC column of the title row, and unlike the shared sheets it
    // goes under the writable directory.
    ok = ok && writeFile(writableDir + "resource/music/song01.acb", "acb");
    // Drops rows DataMaster may have read earlier in the test, so that later lookups see the new
    // tables. This happens even when a write failed.
    DataMaster::getInstance()->clearCache();
    return ok;
}

// Changes the shared DataUser object in memory and makes no save call itself. The fixture's reset
// undoes it, so call this in each test after set-up.
void setUpPlayer() {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = true;
    user->tutorialStep = -1;
    user->selectedMusicId = kSong;
    user->selectedDifficulty = kDifficulty;
    user->selectedPartyId = 1;
    user->liveType = 0;
    user->userLiveNodeSpeedExpert = 0.8f;
    user->userVolumeGameBgm = 0.5f;
    user->userVolumeGameSe = 0.6f;
    user->userVolumeGameVoice = 0.7f;
    // This flag is set through AppData and not on the DataUser object, so replacing the player
    // alone does not restore it.
    AppData::setBool("SAVED_MIGRATE_USER_MUSIC_IS_END", true);
}

}  // namespace testsupport::live
