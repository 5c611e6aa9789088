#include <gtest/gtest.h>

#include "SdkTestDirs.h"
#include "platform/MainThread.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundMiddleware.h"

using namespace engine;

namespace {

void frames(int n) {
    for (int i = 0; i < n; ++i) FrameHooks::run(1.0f / 60.0f);
}

class SoundMiddlewareTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundMiddleware::resetForTests();
        ASSERT_TRUE(SoundMiddleware::initialize());
        acf = dirs.asset("sound/DiscProject.acf");
        acb = dirs.asset("sound/music/song.acb");
        ASSERT_TRUE(SoundMiddleware::registerProject(acf));
        player = SoundMiddleware::createPlayer();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override { SoundMiddleware::resetForTests(); }

    sdktest::TempDirs dirs;
    std::string acf, acb;
    SoundPlayer* player = nullptr;
};

TEST_F(SoundMiddlewareTest, PlaybackTimeFollowsFramesAndHoldsWhilePaused) {
    SoundMiddleware::defineCue(acb, "song", 0, 10000);
    ASSERT_NE(SoundMiddleware::loadCueSheet(acb), 0);
    player->setCueName(0, "song");
    int pb = player->start();
    ASSERT_GT(pb, 0);
    EXPECT_EQ(player->status(), SoundPlayerStatus::Playing);
    EXPECT_EQ(SoundMiddleware::playbackTime(pb), 0);

    frames(60);
    EXPECT_EQ(SoundMiddleware::playbackTime(pb), 1000);

    SoundMiddleware::pausePlayback(pb, true);
    frames(30);
    EXPECT_EQ(SoundMiddleware::playbackTime(pb), 1000);
    SoundMiddleware::pausePlayback(pb, false);
    frames(30);
    EXPECT_EQ(SoundMiddleware::playbackTime(pb), 1500);

    // Pausing the player and stopping the output hold the time the same way.
    player->pause(true);
    frames(30);
    player->pause(false);
    SoundMiddleware::stopSoundOutput();
    frames(30);
    SoundMiddleware::startSoundOutput();
    EXPECT_EQ(SoundMiddleware::playbackTime(pb), 1500);
    EXPECT_EQ(player->status(), SoundPlayerStatus::Playing);
}

TEST_F(SoundMiddlewareTest, CueOfTwoSecondsEndsAfter120Frames) {
    SoundMiddleware::defineCue(acb, "song", 0, 2000);
    ASSERT_NE(SoundMiddleware::loadCueSheet(acb), 0);
    player->setCueName(0, "song");
    int pb = player->start();

    frames(119);
    EXPECT_EQ(player->status(), SoundPlayerStatus::Playing);
    EXPECT_EQ(SoundMiddleware::playbackTime(pb), 1983);
    frames(1);
    EXPECT_EQ(player->status(), SoundPlayerStatus::PlayEnd);
    EXPECT_EQ(SoundMiddleware::playbackStatus(pb), PlaybackStatus::Removed);
    EXPECT_EQ(SoundMiddleware::playbackTime(pb), -1);
}

TEST_F(SoundMiddlewareTest, SideFileGivesCuesAndStartTimeCountsTowardsTheEnd) {
    dirs.asset("sound/music/song.acb.cues.json",
               R"({"cues":[{"name":"intro","length":500},{"name":"song","id":7,"length":90000}]})");
    int sheet = SoundMiddleware::loadCueSheet(acb);
    ASSERT_NE(sheet, 0);
    auto intro = SoundMiddleware::findCue(sheet, "intro");
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->id, 0);
    EXPECT_EQ(intro->lengthMs, 500);
    auto byId = SoundMiddleware::findCue(0, 7);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->name, "song");
    EXPECT_FALSE(SoundMiddleware::findCue(0, "missing"));

    // A restart at 89 s ends one second later.
    player->setCueId(0, 7);
    player->setStartTime(89000);
    int pb = player->start();
    EXPECT_EQ(SoundMiddleware::playbackTime(pb), 89000);
    frames(60);
    EXPECT_EQ(player->status(), SoundPlayerStatus::PlayEnd);

    // A cue that no sheet holds starts nothing.
    player->setCueName(0, "missing");
    EXPECT_EQ(player->start(), SoundPlayer::INVALID_PLAYBACK);
    EXPECT_EQ(player->status(), SoundPlayerStatus::Error);
}

TEST_F(SoundMiddlewareTest, MissingFilesAndOpenSheets) {
    EXPECT_EQ(SoundMiddleware::loadCueSheet("sound/music/nothing.acb"), 0);
    EXPECT_FALSE(SoundMiddleware::registerProject("sound/none.acf"));
    // A sheet without cue information answers every cue, with an unknown length.
    ASSERT_NE(SoundMiddleware::loadCueSheet(acb), 0);
    player->setCueName(0, "anything");
    int pb = player->start();
    ASSERT_GT(pb, 0);
    frames(600);
    EXPECT_EQ(SoundMiddleware::playbackTime(pb), 10000);
    player->stop();
    EXPECT_EQ(player->status(), SoundPlayerStatus::Stop);
    EXPECT_EQ(SoundMiddleware::playbackTime(pb), -1);
    auto loads = SoundMiddleware::log().named("loadCueSheet");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].result.asInt(), 0);
}

TEST_F(SoundMiddlewareTest, PreparationDelaysPlayingAndStopLeavesOtherPlayers) {
    SoundMiddleware::setPrepareFrames(3);
    SoundMiddleware::defineCue(acb, "song", 0, 60000);
    SoundMiddleware::defineCue(acb, "se", 1, 60000);
    ASSERT_NE(SoundMiddleware::loadCueSheet(acb), 0);
    SoundPlayer* effects = SoundMiddleware::createPlayer();
    player->setCueName(0, "song");
    int song = player->start();
    effects->setCueName(0, "se");
    int se = effects->start();
    EXPECT_EQ(player->status(), SoundPlayerStatus::Prep);
    frames(2);
    EXPECT_EQ(player->status(), SoundPlayerStatus::Prep);
    frames(1);
    EXPECT_EQ(player->status(), SoundPlayerStatus::Playing);
    EXPECT_EQ(SoundMiddleware::playbackTime(song), 0);
    player->stop();
    EXPECT_EQ(SoundMiddleware::playbackStatus(se), PlaybackStatus::Playing);
}

TEST_F(SoundMiddlewareTest, CategoriesMeterAndLatency) {
    EXPECT_FLOAT_EQ(SoundMiddleware::categoryVolume("BGM"), 1.0f);
    SoundMiddleware::setCategoryVolume("BGM", 0.25f);
    EXPECT_FLOAT_EQ(SoundMiddleware::categoryVolume("BGM"), 0.25f);

    SoundMiddleware::setLevels({0.5f, 0.25f});
    EXPECT_FLOAT_EQ(SoundMiddleware::levels()[0], 0.0f);  // not attached yet
    SoundMiddleware::attachLevelMeter();
    EXPECT_FLOAT_EQ(SoundMiddleware::levels()[0] + SoundMiddleware::levels()[1], 0.75f);

    EXPECT_EQ(SoundMiddleware::latencyEstimate().status, LatencyEstimatorStatus::Stop);
    SoundMiddleware::initLatencyEstimator();
    EXPECT_EQ(SoundMiddleware::latencyEstimate().status, LatencyEstimatorStatus::Done);
    SoundMiddleware::setLatencyEstimate(LatencyEstimatorStatus::Processing, 120.0f);
    EXPECT_EQ(SoundMiddleware::latencyEstimate().status, LatencyEstimatorStatus::Processing);
    EXPECT_FLOAT_EQ(SoundMiddleware::latencyEstimate().estimatedMs, 120.0f);
}

TEST_F(SoundMiddlewareTest, FinalizeEndsEverythingAndStopsTheClock) {
    SoundMiddleware::defineCue(acb, "song", 0, 60000);
    ASSERT_NE(SoundMiddleware::loadCueSheet(acb), 0);
    player->setCueName(0, "song");
    int pb = player->start();
    SoundMiddleware::finalize();
    EXPECT_EQ(SoundMiddleware::playbackTime(pb), -1);
    EXPECT_TRUE(SoundMiddleware::loadedCueSheets().empty());
    EXPECT_EQ(SoundMiddleware::loadCueSheet(acb), 0);  // not initialised
    frames(10);                                         // no hook left to run
    auto ctx = SoundLibraryContext::create(SoundLibraryConfig(16, 32000000, 8, 8000000, 8));
    EXPECT_EQ(SoundLibraryContext::liveCount(), 1);
    ctx.reset();
    EXPECT_EQ(SoundLibraryContext::liveCount(), 0);
}

// ----- simple audio player ---------------------------------------------------------------------

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override { AudioEngine::resetForTests(); }
    void TearDown() override { AudioEngine::resetForTests(); }
    sdktest::TempDirs dirs;
};

TEST_F(AudioEngineTest, MissingFileIsARecordedFailedPlay) {
    EXPECT_EQ(AudioEngine::play2d("sound/se/none.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(SimpleAudioEngine::getInstance()->playEffect("sound/se/none.mp3"), 0u);
    auto calls = AudioEngine::log().all();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "play2d");
    EXPECT_EQ(calls[0].args[0].asString(), "sound/se/none.mp3");
    EXPECT_EQ(calls[0].result.asInt(), -1);
    EXPECT_EQ(calls[1].name, "playEffect");
    EXPECT_EQ(calls[1].result.asInt(), 0);
    // Stopping an invalid id does nothing.
    AudioEngine::stop(-1);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(AudioEngineTest, PlaybacksPauseResumeAndFinishOnTheFrameClock) {
    std::string bgm = dirs.asset("sound/bgm/bgm_title.mp3");
    std::string se = dirs.asset("sound/se/se_btn.mp3");
    AudioEngine::setDuration(se, 0.5f);
    int music = AudioEngine::play2d(bgm, true, 0.8f);
    int effect = AudioEngine::play2d(se);
    ASSERT_GT(music, 0);
    ASSERT_GT(effect, 0);
    EXPECT_NE(music, effect);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music), 0.8f);

    std::vector<int> finished;
    AudioEngine::setFinishCallback(effect, [&](int id, const std::string&) { finished.push_back(id); });
    AudioEngine::pause(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioEngine::AudioState::PAUSED);
    frames(29);
    EXPECT_TRUE(finished.empty());
    frames(1);
    EXPECT_EQ(finished, std::vector<int>{effect});
    EXPECT_EQ(AudioEngine::getState(effect), AudioEngine::AudioState::ERROR);
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(music), 0.0f);
    AudioEngine::resume(music);
    frames(60);
    EXPECT_NEAR(AudioEngine::getCurrentTime(music), 1.0f, 1e-3);
    AudioEngine::stop(music);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(AudioEngineTest, SimplePlayerKeepsOneMusic) {
    auto* sae = SimpleAudioEngine::getInstance();
    std::string a = dirs.asset("Sounds/bgm_top.mp3");
    std::string b = dirs.asset("Sounds/bgm_menu.mp3");
    EXPECT_FALSE(sae->isBackgroundMusicPlaying());
    sae->playBackgroundMusic(a, true);
    int first = sae->backgroundMusicId();
    EXPECT_TRUE(sae->isBackgroundMusicPlaying());
    sae->playBackgroundMusic(b, true);
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AudioEngine::pathOf(sae->backgroundMusicId()), b);
    sae->pauseBackgroundMusic();
    EXPECT_FALSE(sae->isBackgroundMusicPlaying());
    sae->resumeBackgroundMusic();
    EXPECT_TRUE(sae->isBackgroundMusicPlaying());
    unsigned int fx = sae->playEffect(a);
    EXPECT_GT(fx, 0u);
    sae->stopAllEffects();
    EXPECT_EQ(AudioEngine::getState(static_cast<int>(fx)), AudioEngine::AudioState::ERROR);
    EXPECT_TRUE(sae->isBackgroundMusicPlaying());
}

}  // namespace
