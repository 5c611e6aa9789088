/*
 * Gives the live select tests a world of their own: a new player database, master tables written
 * to disk, a game server on the machine itself and panels that record what they are told. SetUp
 * builds this state in a fixed order and TearDown waits for background work before taking it
 * apart. Between the two, a test writes its songs and records first and then opens either a single
 * panel on a recording scene or the real scene, since both read what is stored by then. The
 * recorded events, panels and audio calls are what it checks afterwards.
 */
#include <algorithm>
#include <fstream>

#include "scenes/liveselect/LiveSelectFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/FileUtils.h"
#include "platform/MainThread.h"
#include "platform/audio/SoundMiddleware.h"
#include "support/PlayerDbFixture.h"
#include "support/ServerInfo.h"
#include "support/TinyPng.h"

namespace liveselecttest {

namespace {

// The path needs a slash: "a/b.acb" creates "a" first, while a bare name would itself be made a
// directory. An existing file is overwritten.
void writeFile(const std::string& path, const std::string& text) {
    engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
    std::ofstream(path) << text;
}

}  // namespace

// ===================================================================================== recorders

RecordingMusicSelect* RecordingMusicSelect::createWithParent(Base* scene) {
    auto* panel = engine::createWithInit<RecordingMusicSelect>();
    if (panel) panel->ownerBase = scene;
    return panel;
}

// Records before forwarding, so an event raised while the base class handles this one lands behind
// it in the list.
void RecordingMusicSelect::eventFromView(const std::string& event, engine::Ref* sender) {
    events.push_back(event);
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A null sender or one that is not a node gives -1, which keeps senderTags[i] paired with
    // events[i].
    senderTags.push_back(node ? node->getTag() : -1);
    NodeGameLiveMusicSelect::eventFromView(event, sender);
}

int RecordingMusicSelect::count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

RecordingPanel* RecordingPanel::create(const std::string& name) {
    auto* panel = engine::createWithInit<RecordingPanel>();
    if (panel) panel->setName(name);
    return panel;
}

// Nothing is forwarded: the event ends here, so a recording panel never moves the scene on by
// itself.
void RecordingPanel::eventFromView(const std::string& event, engine::Ref*) { events.push_back(event); }

// ===================================================================================== fixture

void LiveSelectTest::SetUp() {
    FrameTest::SetUp();
    content = std::make_unique<testsupport::ContentFixture>(testsupport::ContentFixture::Dirs::Current);
    // A fatal assertion in SetUp skips the test body, but TearDown still runs.
    ASSERT_TRUE(testsupport::writeNewPlayerMasterTables(*content));
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    DataServer::getInstance()->resetForTesting();
    DataUser* user = DataUser::getInstance();
    ASSERT_TRUE(user->sqliteCreateNewPlayerTables(static_cast<int>(testsupport::kPinnedTime)));
    user->setUserStatus();
    user->isTutorialEnd = true;
    user->tutorialStep = -1;
    user->liveType = 0;
    user->selectedMusicId = 1;
    user->selectedDifficulty = 1;
    user->userVolumeGameBgm = 0.5f;
    user->musicSelectVisited = true;
    // The group that writeSongs refers to with GROUP_ID 1.
    writeTable("master_group.json", json::array({{{"ID", 1}, {"NAME", "グループ"}}}));

    testsupport::answerUpToDateServerInfo(server, writableDir());
    writeFile(assetsDir() + "sound/DiscProject.acf", "acf");
    // Cleared last, so a test sees just the audio calls made after the set-up.
    engine::SoundMiddleware::log().clear();
}

void LiveSelectTest::TearDown() {
    // Work still running or queued could call back into objects that the next steps destroy.
    testsupport::runUntil(
        [] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
    madePanels.clear();
    testsupport::resetEngine();
    Manager::clearEnvHostsOverride();
    DataServer::getInstance()->resetForTesting();
    content.reset();
    // Cleared once the content is gone, or the next test could be served rows cached from this
    // one.
    DataMaster::getInstance()->clearCache();
    FrameTest::TearDown();
}

// Derives a row from id and level: id 12 at level 3 gives TYPE 1, STAMINA 13, DISC_LV 9 and MUSIC
// "music12". The entries of changes go in last, so they replace defaults or add keys.
json LiveSelectTest::titleRow(int id, int level, const json& changes) {
    json row = {{"ID", id},
                {"LEVEL", level},
                {"TITLE", "曲" + std::to_string(id)},
                {"TYPE", 1 + id % 3},
                {"STAMINA", 10 + level},
                {"DISC_LV", 3 * level},
                {"MUSIC", "music" + std::to_string(id)},
                {"MISSION", id},
                {"OPEN_RANK", 0},
                {"OPEN_STORY", 0},
                {"OPEN_MUSIC_ID", 0},
                {"OPEN_MUSIC_LEVEL", 0}};
    for (auto it = changes.begin(); it != changes.end(); ++it) row[it.key()] = it.value();
    return row;
}

// Writes one title per song and level but one music row per song: two ids with three levels give
// six titles and two music rows. Title 9999 comes on top and has no music row.
void LiveSelectTest::writeSongs(const std::vector<int>& ids, const std::vector<int>& levels) {
    json titles = json::array();
    json music = json::array();
    for (int id : ids) {
        for (int level : levels) titles.push_back(titleRow(id, level));
        music.push_back({{"ID", id}, {"GROUP_ID", 1}, {"STORE_ANDROID", ""}});
    }
    titles.push_back(titleRow(9999, 1, {{"TITLE", "タイミング"}}));
    writeTitles(titles);
    writeTable("master_music.json", music);
}

void LiveSelectTest::writeTitles(const json& rows) { writeTable("master_title.json", rows); }

void LiveSelectTest::writeTable(const std::string& name, const json& rows) {
    ASSERT_TRUE(content->writeTable(name, rows));
    // Without this, rows read before the write could still be served from the cache.
    DataMaster::getInstance()->clearCache();
}

// The file name has to match the MUSIC value of titleRow, "music12" for song 12.
void LiveSelectTest::markDownloaded(int id) {
    writeFile(writableDir() + "resource/music/music" + std::to_string(id) + ".acb", "acb");
}

void LiveSelectTest::writeJacket(int id) {
    ASSERT_TRUE(testsupport::writeTinyPng(
        writableDir() + "resource/image/music/img_disc" + std::to_string(id) + ".png", 136, 136));
}

void LiveSelectTest::addRecord(int id, int level, int playCount, int highScore, int maxCombo, int clears) {
    userdb::UserDb::write(
        "INSERT INTO userMusic (MUSIC_ID,DIFFICULTY,PLAY_COUNT,HIGH_SCORE,MAX_COMBO,FULL_COMBO_COUNT,CELAR_COUNT,"
        "MISSION_CLEAR,OTHER) VALUES (?,?,?,?,?,?,?,?,?)",
        {id, level, playCount, highScore, maxCombo, 0, clears, 0, 0});
}

void LiveSelectTest::addSpecialPick(int specialId, int musicId, int play, int status) {
    Record pick;
    pick["SPECIAL_ID"] = specialId;
    pick["MUSIC_ID"] = musicId;
    pick["PLAY"] = play;
    pick["STATUS"] = status;
    pick["SYSTEM_FIRST_TIME"] = static_cast<int>(testsupport::kPinnedTime);
    pick["SYSTEM_ACCESS_TIME"] = static_cast<int>(testsupport::kPinnedTime);
    DataUser::getInstance()->userDailySpecialData_insert(pick);
}

// The recording scene is made once and reused, so a second call puts another panel beside the
// first.
RecordingMusicSelect* LiveSelectTest::openPanel() {
    if (!layer) layer = runRecordingScene();
    RecordingMusicSelect* panel = RecordingMusicSelect::createWithParent(layer);
    layer->addChild(panel, 1);
    return panel;
}

// The song select arrives some frames after the scene. The check is not fatal, so the result can
// be null and callers test it.
GameLiveSelectScene* LiveSelectTest::openScene() {
    engine::Scene* scene = runScene(GameLiveSelectScene::createScene());
    auto* live = dynamic_cast<GameLiveSelectScene*>(SceneRegistry::mainLayerOf(scene));
    EXPECT_TRUE(live && runUntil([&] { return live->songSelectPanel.get() != nullptr; }));
    return live;
}

void LiveSelectTest::recordPanels(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        SceneRegistry::setPanel(name, [this, name](Base* owner, const Record&) -> engine::Node* {
            RecordingPanel* panel = RecordingPanel::create(name);
            panel->ownerBase = owner;
            // The counted reference keeps the panel readable after its scene has dropped it.
            madePanels.emplace_back(name, engine::RefPtr<RecordingPanel>(panel));
            return panel;
        });
    }
}

// Searches from the back, so a panel opened twice gives the newer one; null if none was made.
RecordingPanel* LiveSelectTest::made(const std::string& name) const {
    for (auto it = madePanels.rbegin(); it != madePanels.rend(); ++it) {
        if (it->first == name) return it->second.get();
    }
    return nullptr;
}

std::vector<std::string> LiveSelectTest::audioCalls() { return engine::SoundMiddleware::log().names(); }

}  // namespace liveselecttest
