#include "scenes/live/LiveFixture.h"

#include <fstream>

#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"
#include "platform/audio/SoundMiddleware.h"
#include "support/PlayerDbFixture.h"

using nlohmann::json;

namespace livetest {

namespace {
void writeFile(const std::string& path, const std::string& text) {
    engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
    std::ofstream(path) << text;
}
}  // namespace

void LiveTest::SetUp() {
    FrameTest::SetUp();
    content = std::make_unique<testsupport::ContentFixture>(testsupport::ContentFixture::Dirs::Current);
    ASSERT_TRUE(testsupport::writeNewPlayerMasterTables(*content));
    DataUser* user = DataUser::getInstance();
    ASSERT_TRUE(user->sqliteCreateNewPlayerTables(int(testsupport::kPinnedTime)));
    user->setUserStatus();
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
    AppData::setBool("SAVED_MIGRATE_USER_MUSIC_IS_END", true);

    writeTitle("master_title.json", json::array({titleRow()}));
    ASSERT_TRUE(content->writeTable("master_mission.json",
                                    json::array({{{"ID", 11},
                                                  {"MISSION_SCORE_C", 1000},
                                                  {"MISSION_SCORE_B", 2000},
                                                  {"MISSION_SCORE_A", 3000},
                                                  {"MISSION_SCORE_S", 4000}}})));
    json judge = json::array();
    int spans[5] = {30, 60, 90, 120, 150};
    float rates[5] = {1.0f, 0.8f, 0.5f, 0.2f, 0.0f};
    for (int j = 0; j < 5; ++j) judge.push_back({{"SPAN", spans[j]}, {"RATE", rates[j]}});
    ASSERT_TRUE(content->writeTable("master_judge.json", judge));
    ASSERT_TRUE(content->writeTable("master_judge_swipe.json", json::array({{{"SPAN", 50}}, {{"SPAN", 100}},
                                                                            {{"SPAN", 150}}, {{"SPAN", 200}}})));
    json buttons = json::array();
    for (int lane = 0; lane < 7; ++lane)
        buttons.push_back({{"START_X", 568}, {"START_Y", 500}, {"PERFECT_X", 100 + 156 * lane}, {"PERFECT_Y", 540},
                           {"BUTTON_CENTER_X", 100 + 156 * lane}, {"BUTTON_CENTER_Y", 540}});
    ASSERT_TRUE(content->writeTable("master_buttons.json", buttons));
    writeChart(chartRows({{48, 3, "1"}, {96, 2, "1"}, {144, 4, "1"}, {192, 0, "-1"}}));
    ASSERT_TRUE(content->writeTable("master_music.json", json::array({{{"ID", kSong}, {"GROUP_ID", 1}, {"SHORT_CREDIT", "作詞"}}})));
    ASSERT_TRUE(content->writeTable("master_group.json", json::array({{{"ID", 1}, {"NAME", "グループ"}}})));
    json ratio = json::array();
    for (int rare = 1; rare <= 4; ++rare)
        for (int status = 0; status <= 1; ++status)
            ratio.push_back({{"RARITY", rare}, {"STATUS", status}, {"PERFECT", 80}, {"GREAT", 10}, {"GOOD", 5},
                             {"BAD", 3}, {"MISS", 2}});
    ASSERT_TRUE(content->writeTable("master_auto_ratio.json", ratio));

    // Cue sheets: open sheets (no side file) answer every cue.
    writeFile(assetsDir() + "sound/DiscProject.acf", "acf");
    writeFile(assetsDir() + "sound/music/effect.acb", "acb");
    writeFile(assetsDir() + "sound/music/live_voice.acb", "acb");
    writeFile(writableDir() + "resource/music/song01.acb", "acb");
    DataMaster::getInstance()->clearCache();
}

void LiveTest::TearDown() {
    kept = nullptr;
    testsupport::resetEngine();
    content.reset();
    DataMaster::getInstance()->clearCache();
    FrameTest::TearDown();
}

json LiveTest::titleRow(const json& changes) const {
    json row = {{"ID", kSong}, {"LEVEL", kDifficulty}, {"BPM", 120}, {"TYPE", 1}, {"UP", 5}, {"MISSION", 11},
                {"TITLE", "曲名"}, {"BG", "bg01.png"}, {"MUSIC", "song01"}, {"STAMINA", 8}, {"EVENT_ID", 5},
                {"USE_ITEM_ID", 77}, {"USE_ITEM_NUM", 3}};
    for (auto it = changes.begin(); it != changes.end(); ++it) row[it.key()] = it.value();
    return row;
}

void LiveTest::writeTitle(const std::string& table, const json& rows) {
    ASSERT_TRUE(content->writeTable(table, rows));
    DataMaster::getInstance()->clearCache();
}

void LiveTest::writeLocalTitle(const json& rows) {
    writeFile(assetsDir() + "json/master_tutorial_title.json", testsupport::ContentFixture::tableText(rows));
}

json LiveTest::chartRows(const std::vector<std::tuple<int, int, std::string>>& cells) {
    json rows = json::array();
    for (const auto& [tick, lane, code] : cells) {
        json row = {{"BAR", tick / 48}, {"BEAT", tick % 48}};
        for (int l = 0; l < 7; ++l) row["BUTTON" + std::to_string(l + 1)] = l == lane ? code : "";
        rows.push_back(row);
    }
    return rows;
}

void LiveTest::writeChart(const json& rows) {
    ASSERT_TRUE(content->writeChart(kSong, kDifficulty, rows));
    DataMaster::getInstance()->clearCache();
}

void LiveTest::setCardStats(int cardId, int life, int vocal, int perform, int visual) {
    DataUser* user = DataUser::getInstance();
    Record card = user->userChara_get(cardId);
    card["LIFE"] = life;
    card["VOCAL"] = vocal;
    card["PERFORM"] = perform;
    card["VISUAL"] = visual;
    user->userChara_update(card);
}

GameLiveScene* LiveTest::makeLive() {
    kept = GameLiveScene::create();
    return kept.get();
}

GameLiveScene* LiveTest::startLive() {
    engine::Scene* scene = runScene(GameLiveScene::createScene());
    return dynamic_cast<GameLiveScene*>(SceneRegistry::mainLayerOf(scene));
}

std::vector<std::string> LiveTest::audioCalls() { return engine::SoundMiddleware::log().names(); }

}  // namespace livetest
