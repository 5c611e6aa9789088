/*
 * Prepares the content, player database and engine state a live scene runs on, and clears them
 * again after the test. Master tables come first, then the player's tables, then the song content;
 * a test may then rewrite titles, charts or card stats before it asks for a scene. DataMaster
 * caches what it reads, so the table and chart writers clear that cache. ServedLiveTest adds a
 * local server around the same steps.
 */
#include "scenes/live/LiveFixture.h"

#include <fstream>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/MainThread.h"
#include "platform/FileUtils.h"
#include "platform/audio/SoundMiddleware.h"
#include "support/LiveContent.h"
#include "support/PlayerDbFixture.h"

using nlohmann::json;

namespace livetest {

namespace {
// The path needs a '/', since the part before the last one is created as the directory.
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
    testsupport::live::setUpPlayer();
    ASSERT_TRUE(testsupport::live::writeContent(*content, assetsDir(), writableDir()));
}

// The kept scene is released while the engine still stands, and the cache is cleared so the next
// test cannot read this test's tables.
void LiveTest::TearDown() {
    kept = nullptr;
    testsupport::resetEngine();
    content.reset();
    DataMaster::getInstance()->clearCache();
    FrameTest::TearDown();
}

json LiveTest::titleRow(const json& changes) const { return testsupport::live::titleRow(changes); }

void LiveTest::writeTitle(const std::string& table, const json& rows) {
    ASSERT_TRUE(content->writeTable(table, rows));
    DataMaster::getInstance()->clearCache();
}

void LiveTest::writeLocalTitle(const json& rows) {
    writeFile(assetsDir() + "json/master_tutorial_title.json", testsupport::ContentFixture::tableText(rows));
}

json LiveTest::chartRows(const std::vector<std::tuple<int, int, std::string>>& cells) {
    return testsupport::live::chartRows(cells);
}

void LiveTest::writeChart(const json& rows) {
    ASSERT_TRUE(content->writeChart(kSong, kDifficulty, rows));
    DataMaster::getInstance()->clearCache();
}

// Reads the stored card and changes four columns, so the others keep their values.
void LiveTest::setCardStats(int cardId, int life, int vocal, int perform, int visual) {
    DataUser* user = DataUser::getInstance();
    Record card = user->userChara_get(cardId);
    card["LIFE"] = life;
    card["VOCAL"] = vocal;
    card["PERFORM"] = perform;
    card["VISUAL"] = visual;
    user->userChara_update(card);
}

void ServedLiveTest::SetUp() {
    LiveTest::SetUp();
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    DataServer::getInstance()->resetForTesting();
    for (const char* path : {"/api/v1/user/update2/", "/api/v1/music/send/", "/api/v1/user/profupdate/",
                             "/api/v1/music/migrate/", "/api/v1/user/party/"})
        server.replyJson(path, R"({"status":"OK"})");
    writePicture("image/system/btn_ok.png", 80, 40);
}

void ServedLiveTest::TearDown() {
    // Waits up to two seconds for background work, which could otherwise finish against an engine
    // already reset.
    runUntil([] { return engine::MainThread::workInFlight() == 0; }, 2.0);
    Manager::clearEnvHostsOverride();
    DataServer::getInstance()->resetForTesting();
    LiveTest::TearDown();
}

// The reference in kept holds the scene until TearDown or the next makeLive call; the caller does
// not own the pointer.
GameLiveScene* LiveTest::makeLive() {
    kept = GameLiveScene::create();
    return kept.get();
}

// The running scene wraps the live layer. The result is null if its main layer is of another type.
GameLiveScene* LiveTest::startLive() {
    engine::Scene* scene = runScene(GameLiveScene::createScene());
    return dynamic_cast<GameLiveScene*>(SceneRegistry::mainLayerOf(scene));
}

std::vector<std::string> LiveTest::audioCalls() { return engine::SoundMiddleware::log().names(); }

}  // namespace livetest
