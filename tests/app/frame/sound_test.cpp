// Music, effects and voices (Manager), the audio wrapper (CRIUtil) and the older SoundManager.
#include <fstream>

#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "app/SoundManager.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundMiddleware.h"
#include "support/FrameFixture.h"

using engine::AudioEngine;
using engine::SoundMiddleware;

namespace {

// Adds a helper for sound files to the frame fixture, and the CRIUtil tests build on it too. The
// files hold no audio, so the tests judge ids, engine states and logged paths.
class SoundTest : public testsupport::FrameTest {
protected:
    // Makes the folder first, because std::ofstream creates no missing directories. For
    // "sound/bgm/bgm_top.mp3" that is the path up to "sound/bgm". The temporary stream closes at
    // the end of its statement, so the file is complete on return.
    void writeFile(const std::string& relative) {
        std::string path = assetsDir() + relative;
        engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
        std::ofstream(path) << "mp3";
    }
};

TEST_F(SoundTest, PlayBgmKeepsOneMusicAndPauseBgmForgetsIt) {
    writeFile("sound/bgm/bgm_top.mp3");
    DataUser::getInstance()->userVolumeBgm = 0.4f;

    int first = Manager::playBGM("bgm_top", true, true);
    ASSERT_GT(first, 0);
    // Asking for the music already playing returns the running id, and the single logged path
    // shows that nothing was started again.
    EXPECT_EQ(Manager::playBGM("bgm_top", true, true), first);
    EXPECT_EQ(playedPaths(), std::vector<std::string>{"sound/bgm/bgm_top.mp3"});
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(first), 0.4f);
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "bgm_top");

    // pauseBGM2 / resumeBGM pause in place and keep the name.
    Manager::pauseBGM2();
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::AudioState::PAUSED);
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "bgm_top");
    Manager::resumeBGM();
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::AudioState::PLAYING);
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "bgm_top");

    // pauseBGM stops and forgets: the same name starts afresh.
    Manager::pauseBGM();
    // ERROR is what the engine answers for a stopped id, unlike PAUSED above, from which the same
    // id could go on.
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "");
    int second = Manager::playBGM("bgm_top", true, true);
    EXPECT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(playedPaths().size(), 2u);

    // Another name stops the music that plays.
    writeFile("sound/bgm/bgm_lesson.mp3");
    Manager::playBGM("bgm_lesson", true, true);
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::AudioState::ERROR);
}

// The second argument picks the folder: 0 bgm, 1 se, 2 system_voice, while an unlisted 7 falls
// back to bgm. With true as the third the path starts at sound/; with false the root depends on
// the user: tutorial/ at step 1, the writable resource/ folder once isTutorialEnd is set.
TEST_F(SoundTest, SoundPathsByKindAndResourceRoot) {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = false;
    user->tutorialStep = 1;
    EXPECT_EQ(Manager::soundPath("a", 0, true), "sound/bgm/a.mp3");
    EXPECT_EQ(Manager::soundPath("a", 1, true), "sound/se/a.mp3");
    EXPECT_EQ(Manager::soundPath("a", 2, true), "sound/system_voice/a.mp3");
    EXPECT_EQ(Manager::soundPath("a", 7, true), "sound/bgm/a.mp3");
    EXPECT_EQ(Manager::soundPath("a", 1, false), "tutorial/sound/se/a.mp3");
    user->isTutorialEnd = true;
    EXPECT_EQ(Manager::soundPath("a", 1, false), writableDir() + "resource/sound/se/a.mp3");
}

// Scripted rolls replace chance. In situation 0 the first roll chooses the group (2 gives
// story_top, 3 gives random) and the second the number. In the random group 13 gives 4 and 19
// gives 10, the remainder by ten plus one. Situations 1, 3 and 5 name girl 1 although 5 is passed.
TEST_F(SoundTest, RandomVoiceNamesBySituation) {
    DataUser::getInstance()->isTutorialEnd = false;
    DataUser::getInstance()->tutorialStep = 1;
    struct Case {
        int girl, situation;
        std::vector<uint32_t> rolls;
        const char* name;
    } cases[] = {
        {5, 0, {2, 1}, "/story_top/story_top_girl5_2"},
        {5, 0, {3, 13}, "/random/random_girl5_4"},
        {5, 1, {13}, "/lesson_top/lesson_top_girl1_4"},  // always girl 1
        {5, 2, {3}, "/livestart/livestart_girl5_2"},
        {5, 3, {6}, "/liveskill/liveskill_girl1_3"},
        {5, 4, {0}, "/liveclear/liveclear_girl5_1"},
        {5, 5, {9}, "/livemiss/livemiss_girl1_5"},
        {5, 6, {5}, "/shinmitsumax/shinmitsumax_girl5_3"},
        {2, 7, {0}, "/download/download_girl2_start"},
        {2, 8, {0}, "/download/download_girl2_fin"},
        {2, 9, {0}, "/lecture/lecture_girl2_1"},
        {2, 10, {19}, "/random/random_girl2_10"},
        {2, 11, {0}, ""},
    };
    for (const Case& c : cases) {
        // Without this, playedPaths would still list the voices of earlier cases.
        AudioEngine::log().clear();
        engine::Random::scriptArc4(c.rolls);
        Manager::playRandomVOICE(c.girl, c.situation);
        EXPECT_EQ(playedPaths(), std::vector<std::string>{std::string("tutorial/sound/system_voice/") + c.name + ".mp3"})
            << "situation " << c.situation;
        // No roll may be left over, so the table also fixes how many draws a situation makes.
        // Situations 7 and 8 have fixed names, yet their one roll must be drawn too.
        EXPECT_EQ(engine::Random::scriptedArc4Left(), 0u) << "situation " << c.situation;
    }
}

TEST_F(SoundTest, MeterEffectRunsOnceAndStopSeIgnoresZero) {
    writeFile("sound/se/se_meter.mp3");
    Manager::initMeterSE();
    int id = Manager::playMeterSE("se_meter");
    EXPECT_GT(id, 0);
    // While the meter effect runs, a new request answers the same id, so a single stop silences
    // it.
    EXPECT_EQ(Manager::playMeterSE("se_meter"), id);
    EXPECT_EQ(playedPaths().size(), 1u);
    Manager::stopMeterSE();
    // -1 means that no meter effect is held. Stopping the sound is not enough: the stored id has
    // to be reset too.
    EXPECT_EQ(DataUser::getInstance()->meterSoundId, -1);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);

    // Counted first, because the log may already hold stops from above. Ids 0 and -1 must add
    // none.
    size_t stops = AudioEngine::log().count("stop");
    Manager::stopSe(0);
    Manager::stopSe(-1);
    EXPECT_EQ(AudioEngine::log().count("stop"), stops);
}

// ---------------------------------------------------------------------------- CRIUtil

class CriTest : public SoundTest {
protected:
    const std::string acb = "sound/music/song.acb";
    // Called after initilaize in the tests here. Files and cue are set up before loadAudio opens
    // the sheet. The cue then answers to its name, song_001, and to its number, 3; lengthMs is its
    // playing time.
    void loadSong(int64_t lengthMs) {
        writeFile("sound/DiscProject.acf");
        writeFile(acb);
        SoundMiddleware::defineCue(acb, "song_001", 3, lengthMs);
        CRIUtil::getInstance()->loadAudio("sound/DiscProject.acf", acb);
    }
};

// Only the first initilaize starts the middleware, and only the finalize that brings the count
// back to zero shuts it down. A finalize at zero leaves the count alone, so two starts after it
// give 2 and not 1.
TEST_F(CriTest, StartsAndStopsTheMiddlewareByReferenceCount) {
    CRIUtil* cri = CRIUtil::getInstance();
    cri->finalize();  // nothing started: no effect, and no debt for later
    cri->initilaize();
    cri->initilaize();
    EXPECT_EQ(SoundMiddleware::log().count("initialize"), 1u);
    EXPECT_EQ(SoundMiddleware::voicePools().size(), 3u);
    EXPECT_EQ(cri->referenceCount(), 2);

    cri->finalize();
    EXPECT_TRUE(SoundMiddleware::isInitialized());
    cri->finalize();
    EXPECT_FALSE(SoundMiddleware::isInitialized());
    cri->initilaize();
    EXPECT_TRUE(SoundMiddleware::isInitialized());
    EXPECT_EQ(SoundMiddleware::log().count("initialize"), 2u);
}

TEST_F(CriTest, VoicePoolsAndSongPlayerConfiguration) {
    CRIUtil::getInstance()->initilaize();
    auto pools = SoundMiddleware::voicePools();
    // The pools are checked by index below, so their order counts and the size has to be asserted
    // first.
    ASSERT_EQ(pools.size(), 3u);
    EXPECT_EQ(pools[0].maxSamplingRate, 96000);
    EXPECT_EQ(pools[0].rendererType, 2);
    EXPECT_EQ(pools[1].kind, engine::VoicePoolKind::HcaMx);
    EXPECT_EQ(pools[1].maxSamplingRate, 48000);
    EXPECT_EQ(pools[2].maxSamplingRate, 44100);
    EXPECT_EQ(pools[2].rendererType, 1);
    EXPECT_TRUE(SoundMiddleware::isLevelMeterAttached());
}

// -999999 is the answer in three situations: no sheet loaded, a name the sheet lacks, and a sheet
// since unloaded. It must not be used as a length.
TEST_F(CriTest, CueLengthUnknownNameAnswersSentinel) {
    CRIUtil* cri = CRIUtil::getInstance();
    cri->initilaize();
    EXPECT_EQ(cri->getAudioLength("song_001"), -999999);  // no sheet loaded yet
    loadSong(2000);
    EXPECT_EQ(cri->getAudioLength("song_001"), 2000);
    EXPECT_EQ(cri->getAudioLength("no_such_cue"), -999999);
    cri->unloadAudio();
    EXPECT_EQ(cri->getAudioLength("song_001"), -999999);
}

// Sixty steps make one second of song time: 250 + 1000 = 1250, thirty more give 1750, and six more
// give 1850. Steps taken during a pause add nothing.
TEST_F(CriTest, PlaybackTimeFollowsTheFrameClockAndHoldsWhilePaused) {
    CRIUtil* cri = CRIUtil::getInstance();
    cri->initilaize();
    loadSong(5000);
    cri->setAudioTime(250);
    int playback = cri->playAudioByName("song_001", 0);
    ASSERT_GE(playback, 0);
    EXPECT_EQ(cri->getAudioState(), 2);
    EXPECT_EQ(cri->getAudioTime(playback), 250);

    step(60);
    EXPECT_EQ(cri->getAudioTime(playback), 1250);

    cri->pauseAudioByCueId(playback);
    step(30);
    EXPECT_EQ(cri->getAudioTime(playback), 1250);
    cri->resumeAudioByCueId(playback);
    step(30);
    EXPECT_EQ(cri->getAudioTime(playback), 1750);

    // The whole-player pause also stops the sound output; the clock holds until both return.
    cri->pauseAudio();
    EXPECT_FALSE(SoundMiddleware::isSoundOutputRunning());
    step(60);
    EXPECT_EQ(cri->getAudioTime(playback), 1750);
    cri->resumeAudio();
    EXPECT_TRUE(SoundMiddleware::isSoundOutputRunning());
    step(6);
    EXPECT_EQ(cri->getAudioTime(playback), 1850);
}

TEST_F(CriTest, SongEndsAtItsLengthAndStopAllSparesEffects) {
    CRIUtil* cri = CRIUtil::getInstance();
    cri->initilaize();
    loadSong(2000);
    int song = cri->playAudio(3);
    // Plays the same cue as the song, but as an effect, so stopAll must leave it running.
    int effect = cri->playAudioByNameSe("song_001", 0);
    ASSERT_GE(song, 0);
    // 119 steps are about 1983 ms, just short of the 2000 ms length, so the song still plays
    // (state 2). The 120 steps further down reach the end and give state 3, whereas stopAll leaves
    // 0.
    step(119);
    EXPECT_EQ(cri->getAudioState(), 2);
    cri->stopAll();
    EXPECT_EQ(cri->getAudioTime(song), -1);
    EXPECT_EQ(cri->getAudioState(), 0);
    EXPECT_GT(cri->getAudioTime(effect), 0);

    int again = cri->playAudio(3);
    step(120);
    EXPECT_EQ(cri->getAudioState(), 3);
    EXPECT_EQ(cri->getAudioTime(again), -1);
}

TEST_F(CriTest, LatencyLevelsAndCategories) {
    CRIUtil* cri = CRIUtil::getInstance();
    cri->initilaize();
    struct {
        engine::LatencyEstimatorStatus status;
        int state;
    } cases[] = {{engine::LatencyEstimatorStatus::Stop, -2},
                 {engine::LatencyEstimatorStatus::Processing, -3},
                 {engine::LatencyEstimatorStatus::Done, 0},
                 {engine::LatencyEstimatorStatus::Error, -4}};
    for (auto c : cases) {
        SoundMiddleware::setLatencyEstimate(c.status, 42.5f);
        EXPECT_EQ(cri->latencyState(), c.state);
    }
    // The loop ended on Error and the estimate is still handed out, so only latencyState tells
    // whether the measurement is done.
    EXPECT_FLOAT_EQ(cri->getLatencyEstimateMsec(), 42.5f);

    SoundMiddleware::setLevels({0.5f, 0.75f, 1.0f, 0, 0, 0, 0, 0.5f});
    EXPECT_EQ(cri->getAudioLevel(), 2);

    cri->setVolumeByCategory("BGM", 0.3f);
    EXPECT_FLOAT_EQ(SoundMiddleware::categoryVolume("BGM"), 0.3f);
    EXPECT_EQ(cri->getPerformanseInfo(), 0);
}

// Without initilaize the play calls and the state answer -1, which differs from the 0 after
// stopAll. The last three calls give no result to check; they only have to return.
TEST_F(CriTest, CallsBeforeInitialisationDoNothing) {
    CRIUtil* cri = CRIUtil::getInstance();
    EXPECT_EQ(cri->playAudio(1), -1);
    EXPECT_EQ(cri->playAudioByNameSe("x", 0), -1);
    EXPECT_EQ(cri->getAudioState(), -1);
    cri->stopAll();
    cri->pauseAudio();
    cri->resumeAudio();
}

// ---------------------------------------------------------------------------- SoundManager

TEST_F(SoundTest, LegacySoundManagerPlaysFromSoundsFolder) {
    writeFile("Sounds/bgm_top.mp3");
    {
        // The inner scope ends the manager's life, because the engine's end call is expected from
        // its destruction and is counted after the brace.
        SoundManager sounds;
        sounds.playBGM("bgm_top");
        sounds.playBGM("bgm_top");
        EXPECT_EQ(AudioEngine::log().count("playBackgroundMusic"), 1u);
        EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "bgm_top");
        sounds.playSE("se_btn_positive");
        auto effects = AudioEngine::log().named("playEffect");
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].args[0].asString(), "Sounds/se_btn_positive.mp3");
    }
    EXPECT_EQ(AudioEngine::log().count("SimpleAudioEngine::end"), 1u);
}

}  // namespace
