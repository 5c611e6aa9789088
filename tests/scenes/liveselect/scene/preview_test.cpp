// The song preview of the live select scene, read in the audio middleware's own record: the
// 15-frame delay, the same cue kept playing, the screen music stopped, a missing cue sheet, the
// stops before scene changes and the background notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "scenes/liveselect/LiveSelectFixture.h"
#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "platform/audio/SoundMiddleware.h"

namespace {

using namespace liveselecttest;

class PreviewTest : public LiveSelectTest {
protected:
    // A settled scene over ten songs of which none has its cue sheet yet: nothing has reached the
    // middleware.
    GameLiveSelectScene* openQuietScene() {
        writeSongs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        DataUser::getInstance()->selectedMusicId = 1;
        GameLiveSelectScene* scene = openScene();
        step(40);
        EXPECT_EQ(scene->previewSongName, "");
        return scene;
    }
    static void request(GameLiveSelectScene* scene, int song, int difficulty = 1) {
        DataUser::getInstance()->selectedMusicId = song;
        DataUser::getInstance()->selectedDifficulty = difficulty;
        scene->eventFromView("onPlaySampleMusic", nullptr);
    }
    static size_t calls(const std::string& name) { return engine::SoundMiddleware::log().count(name); }
    // The cue started last.
    static std::string lastCue() {
        auto starts = engine::SoundMiddleware::log().named("player.setCueName");
        return starts.empty() ? std::string() : starts.back().args.at(1).asString();
    }
};

TEST_F(PreviewTest, FirstRequestPlaysAfterFifteenFramesInOrder) {
    GameLiveSelectScene* scene = openQuietScene();
    markDownloaded(4);
    AppData::setString("SAVED_KEY_CURRENT_BGM", "bgm_home");
    engine::SoundMiddleware::log().clear();
    request(scene, 4);
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "") << "the screen music stops";
    EXPECT_TRUE(audioCalls().empty()) << "stop and unload reach nothing before the first start";
    step(14);
    EXPECT_TRUE(audioCalls().empty());
    step(1);
    std::vector<std::string> wanted = {"initialize",   "registerProject",        "loadCueSheet",
                                       "setCategoryVolume", "player.setVoicePriority", "player.setCueName",
                                       "player.start", "startSoundOutput",       "player.setStartTime"};
    std::vector<std::string> seen;
    for (const std::string& name : audioCalls())
        if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) seen.push_back(name);
    EXPECT_EQ(seen, wanted);
    auto& log = engine::SoundMiddleware::log();
    EXPECT_EQ(log.named("registerProject").at(0).args.at(0).asString(), "sound/DiscProject.acf");
    EXPECT_EQ(log.named("loadCueSheet").at(0).args.at(0).asString(), writableDir() + "resource/music/music4.acb");
    EXPECT_EQ(log.named("setCategoryVolume").at(0).args.at(0).asString(), "BGM");
    EXPECT_FLOAT_EQ(log.named("setCategoryVolume").at(0).args.at(1).asFloat(), 0.5f);
    EXPECT_EQ(lastCue(), "music4");
    EXPECT_EQ(log.named("player.setVoicePriority").at(0).args.at(0).asInt(), 255);
    EXPECT_EQ(log.named("player.setStartTime").back().args.at(0).asInt(), 0);
    EXPECT_EQ(scene->previewSongName, "music4");
    EXPECT_NE(scene->previewPlaybackId, -1);

    // Another difficulty of the same song: neither stopped nor started again.
    log.clear();
    request(scene, 4, 3);
    step(30);
    EXPECT_EQ(calls("player.stop"), 0u);
    EXPECT_EQ(calls("player.start"), 0u);

    // Background and foreground pause and resume the playback.
    scene->eventFromView("applicationDidEnterBackground", nullptr);
    scene->eventFromView("applicationWillEnterForeground", nullptr);
    auto pauses = log.named("pausePlayback");
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0].args.at(0).asInt(), scene->previewPlaybackId);
    EXPECT_TRUE(pauses[0].args.at(1).asBool());
    EXPECT_FALSE(pauses[1].args.at(1).asBool());

    // A request for another song stops and unloads at once and starts it 15 frames later.
    markDownloaded(5);
    log.clear();
    request(scene, 5);
    EXPECT_EQ(calls("player.stop"), 1u);
    EXPECT_EQ(calls("releaseCueSheet"), 1u);
    EXPECT_EQ(scene->previewPlaybackId, -1);
    step(15);
    EXPECT_EQ(lastCue(), "music5");
}

TEST_F(PreviewTest, TenQuickRequestsStartOnlyTheLast) {
    GameLiveSelectScene* scene = openQuietScene();
    for (int id = 1; id <= 10; ++id) markDownloaded(id);
    engine::SoundMiddleware::log().clear();
    for (int id = 1; id <= 10; ++id) {
        request(scene, id);
        step(1);
    }
    step(13);
    EXPECT_EQ(calls("player.start"), 0u);
    step(1);
    EXPECT_EQ(calls("player.start"), 1u);
    EXPECT_EQ(lastCue(), "music10");
}

TEST_F(PreviewTest, MissingCueSheetPlaysOnceTheDownloadHasEnded) {
    GameLiveSelectScene* scene = openQuietScene();
    request(scene, 7);
    step(20);
    EXPECT_EQ(scene->previewSongName, "");
    EXPECT_EQ(calls("player.start"), 0u);

    // Going to the background before the start pauses nothing; the start follows all the same.
    markDownloaded(7);
    scene->eventFromView("onRequestResourceComplete", nullptr);
    scene->eventFromView("applicationDidEnterBackground", nullptr);
    EXPECT_EQ(calls("pausePlayback"), 0u);
    step(15);
    EXPECT_EQ(lastCue(), "music7");
    EXPECT_EQ(scene->previewSongName, "music7");
}

TEST_F(PreviewTest, StopsBeforeTheScenesOwnChanges) {
    for (const char* event : {"onHomeBtn", "onStopSampleMusic", "onCampaignPurchaseFinish", "onGotoSale"}) {
        SCOPED_TRACE(event);
        GameLiveSelectScene* scene = openQuietScene();
        markDownloaded(2);
        request(scene, 2);
        step(15);
        ASSERT_EQ(lastCue(), "music2");
        engine::SoundMiddleware::log().clear();
        scene->eventFromView(event, nullptr);
        EXPECT_EQ(calls("player.stop"), 1u);
        EXPECT_EQ(calls("releaseCueSheet"), 1u);
        EXPECT_EQ(scene->previewPlaybackId, -1);
        step(20);
        EXPECT_EQ(calls("player.start"), 0u) << "nothing plays until the next request";
        testsupport::resetEngine();
        std::remove((writableDir() + "resource/music/music2.acb").c_str());
    }
}

}  // namespace
