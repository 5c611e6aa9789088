// The live scene: set-up start values, the states with the headless audio, the audio call orders
// and the refusals of lives the data cannot carry.
#include <gtest/gtest.h>

#include "scenes/live/LiveFixture.h"
#include "app/AppData.h"
#include "app/CRIUtil.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/ActivityBridge.h"
#include "platform/Clock.h"
#include "scenes/live/LiveChartLoad.h"
#include "platform/Director.h"
#include "platform/audio/SoundMiddleware.h"

using nlohmann::json;
using namespace livetest;
using engine::SoundMiddleware;


// Runs initValues without any frame, so the values checked are those of set-up alone and the state
// is still Latency.
TEST_F(LiveTest, InitValuesTable) {
    DataUser* user = DataUser::getInstance();
    struct Case {
        int timing;
        float speed;
        int autoplaySwitch;  // -1: not stored
        bool migrateEnd;
        float offset, travel;
        bool autoplay;
    } cases[] = {
        {0, 0.8f, 1, true, 0.0f, 0.79999995f, true},
        {5, 0.0f, 2, false, -0.2f, 2.0f, false},
        {-5, 1.2f, -1, true, 0.2f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timing);
        user->userLiveTiming = c.timing;
        // A different value for another difficulty: if set-up read this one, the travel time would
        // not match the table.
        user->userLiveNodeSpeedEasy = 0.3f;  // not the live's difficulty
        user->userLiveNodeSpeedExpert = c.speed;
        if (c.autoplaySwitch >= 0) AppData::setInt("AUTOPLAY_SWITCH", c.autoplaySwitch);
        AppData::setBool("SAVED_MIGRATE_USER_MUSIC_IS_END", c.migrateEnd);
        engine::ActivityBridge::clearCalls();
        // This request is used up by set-up, which clears it in every case, also when the live
        // does not play by itself.
        user->isAutoPlay = true;
        GameLiveScene* live = makeLive();
        live->initValues();
        EXPECT_FALSE(live->isRefused);
        EXPECT_FLOAT_EQ(live->timingOffset, c.offset);
        EXPECT_EQ(live->travelTime, c.travel);
        // At the song's 120 BPM a beat is 0.5 s, and a twelfth of it is one tick.
        EXPECT_FLOAT_EQ(live->tickSeconds, 60.0f / 120.0f / 12.0f);
        EXPECT_EQ(live->isAutoplay, c.autoplay);
        EXPECT_EQ(live->migrateUserMusicPending, !c.migrateEnd);
        EXPECT_FALSE(user->isAutoPlay);
        EXPECT_EQ(live->liveState, LiveState::Latency);
        // The id held before any playback exists; startMusic replaces it with one that is not
        // negative.
        EXPECT_EQ(live->musicPlaybackId, -999);
        // The start time is kept in whole seconds, so the fraction of the clock is cut off.
        EXPECT_EQ(live->liveStartTime, int(engine::Clock::now()));
        EXPECT_EQ(live->missionScoreA, 3000.0f);
        EXPECT_EQ(live->judgeWindow[3], 0.12f);
        EXPECT_EQ(live->swipeJudgeWindow[1], 0.1f);
        auto calls = engine::ActivityBridge::calls();
        // Set-up makes exactly one call to the platform. Its arguments are the method name, three
        // strings and three integers, so all seven places are checked.
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].args.size(), 7u);
        EXPECT_EQ(calls[0].args[0].asString(), "onGetBatteryLevel");
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(calls[0].args[size_t(i)].asString(), "");
        for (int i = 4; i <= 6; ++i) EXPECT_EQ(calls[0].args[size_t(i)].asInt(), 0);
    }
}

TEST_F(LiveTest, SongRowComesFromTheLiveTypesList) {
    // Each list gives the same song a BPM of its own, so the BPM the live ends up with tells which
    // list was read.
    writeTitle("master_title.json", json::array({titleRow({{"BPM", 100}})}));
    writeTitle("master_title_daily.json", json::array({titleRow({{"BPM", 101}})}));
    writeTitle("master_title_score_event.json", json::array({titleRow({{"BPM", 102}, {"EVENT_ID", 5}})}));
    writeTitle("master_title_team_score_event.json", json::array({titleRow({{"BPM", 103}, {"EVENT_ID", 5}})}));
    DataUser* user = DataUser::getInstance();
    // The event rows above carry EVENT_ID 5 to agree with this value.
    user->liveEventDetailId = 5;
    struct Case {
        int liveType, eventType;
        float bpm;  // 0: refused
    } cases[] = {{1, 0, 101}, {2, 1, 102}, {2, 3, 103}, {0, 0, 100}, {3, 1, 100}, {9, 0, 100}, {7, 3, 100}, {2, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.liveType << "/" << c.eventType);
        user->liveType = c.liveType;
        user->liveEventType = c.eventType;
        GameLiveScene* live = makeLive();
        live->initValues();
        // Only live type 2 with event type 2 has no list to read, and it is refused. Pair 7/3
        // shows that the event type is ignored outside live type 2.
        EXPECT_EQ(live->isRefused, c.bpm == 0);
        if (c.bpm > 0) {
            EXPECT_EQ(live->bpm, c.bpm);
        }
    }
}

TEST_F(LiveTest, LatencyWaitIsBounded) {
    // An estimate that stays in progress keeps the live in its first state until the frame limit
    // ends the wait.
    SoundMiddleware::setLatencyEstimate(engine::LatencyEstimatorStatus::Processing, 0.0f);
    GameLiveScene* live = startLive();
    ASSERT_TRUE(live);
    step(178);  // with the first frame of startLive: 179 frames without an estimate
    EXPECT_EQ(live->liveState, LiveState::Latency);
    // The 180th frame still sees a count of 179 and waits; only the next one sees 180 and gives
    // up.
    step(1);
    EXPECT_EQ(live->liveState, LiveState::Latency);
    // Capturing starts right before the frame that gives up, so the message must come from that
    // frame.
    testing::internal::CaptureStderr();
    step(1);
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(live->liveState, LiveState::Prepare);
    EXPECT_NE(logged.find("no audio latency estimate after 180 frames"), std::string::npos);
}

TEST_F(LiveTest, ReadyEstimateLoadsTheCueSheetsInOrder) {
    // Holding the estimate back lets the test choose the frame in which the cue sheets are loaded.
    SoundMiddleware::setLatencyEstimate(engine::LatencyEstimatorStatus::Processing, 0.0f);
    GameLiveScene* live = startLive();
    step(3);
    // Drops what set-up logged, leaving only the calls made by the frame that becomes ready.
    SoundMiddleware::log().clear();
    SoundMiddleware::setLatencyEstimate(engine::LatencyEstimatorStatus::Done, 40.0f);
    step(1);
    EXPECT_EQ(live->liveState, LiveState::Prepare);
    auto calls = SoundMiddleware::log().all();
    std::vector<std::string> seen;
    for (const auto& c : calls) {
        if (c.name == "player.stop") seen.push_back("stop");
        if (c.name == "registerProject") seen.push_back("acf " + c.args[0].asString());
        // Keeps only the file name after the last slash, since the directory is not what is
        // tested.
        if (c.name == "loadCueSheet") seen.push_back("acb " + c.args[0].asString().substr(c.args[0].asString().rfind('/') + 1));
        if (c.name == "setCategoryVolume")
            seen.push_back(c.args[0].asString() + " " + std::to_string(int(c.args[1].asFloat() * 10 + 0.5f)));
    }
    // The player is stopped before anything is loaded, the project is registered again ahead of
    // each cue sheet, and the category volumes come last. Volumes are in tenths, rounded, so 0.5
    // reads as 5.
    std::vector<std::string> expected = {"stop",
                                         "acf sound/DiscProject.acf", "acb effect.acb",
                                         "acf sound/DiscProject.acf", "acb live_voice.acb",
                                         "acf sound/DiscProject.acf", "acb song01.acb",
                                         "BGM 5", "SE 6", "VOICE 7"};
    EXPECT_EQ(seen, expected);
}

TEST_F(LiveTest, PrepareFadesTheCoverBuildsTheChartAndWaitsThreeSeconds) {
    GameLiveScene* live = startLive();  // frame 1: Latency (ready) -> Prepare
    ASSERT_EQ(live->liveState, LiveState::Prepare);
    engine::Node* cover = live->getChildByTag(GameLiveScene::kCoverTag);
    ASSERT_TRUE(cover);
    // The cover starts fully transparent and hides the scene only as the fade-in proceeds.
    EXPECT_EQ(cover->getOpacity(), 0);
    step(1);  // the fade-in starts
    step(30);
    // After about half a second the cover is nearly opaque, but the chart has not been checked for
    // yet: the build belongs after the fade.
    EXPECT_GT(cover->getOpacity(), 200);
    step(2);  // fade-in done, then the chart build
    EXPECT_TRUE(live->isChartReady);
    EXPECT_EQ(live->noteCount, 3);
    EXPECT_EQ(live->activeNotes.size(), 3u);
    // The end marker is kept in a list of its own and is not part of the three notes.
    EXPECT_EQ(live->endMarkerList.size(), 1u);
    // At set-up + 2 s nothing more has happened.
    while (engine::Clock::now() - live->liveStartTime < 2) step(1);
    step(30);
    // State frame 2 is the wait between the finished chart and the fade-out; the cover stays fully
    // opaque for all of it.
    EXPECT_EQ(live->stateFrame, 2);
    EXPECT_EQ(cover->getOpacity(), 255);
    // At + 3 s the fade-out starts; 0.5 s and 0.1 s later the cover goes, and only then the start.
    while (engine::Clock::now() - live->liveStartTime < 3) step(1);
    EXPECT_EQ(live->stateFrame, 3);
    int frames = 0;
    // The frame limit turns a live that never starts into a failed check instead of an endless
    // loop.
    while (live->liveState == LiveState::Prepare && frames < 100) {
        step(1);
        ++frames;
    }
    EXPECT_EQ(live->liveState, LiveState::StartAnimation);
    // 0.5 s of fade and 0.1 s of delay are 0.6 s, or 36 frames at 60 a second. Two frames either
    // way are allowed for the changes between steps.
    EXPECT_NEAR(frames, 36, 2);
    EXPECT_EQ(live->getChildByTag(GameLiveScene::kCoverTag), nullptr);
}

// The three seconds go by the frames, whatever pace the clock keeps beside them: frames run fast
// under a clock that stands still, or the clock leaps ahead of them.
TEST_F(LiveTest, PrepareWaitsThreeSecondsOfFramesWhateverTheClockDoes) {
    // 0 leaves the clock where it is, and 60 puts it far past the three seconds before they have
    // been waited out.
    for (double leap : {0.0, 60.0}) {
        SCOPED_TRACE(leap);
        GameLiveScene* live = startLive();
        ASSERT_EQ(live->liveState, LiveState::Prepare);
        engine::Clock::advance(leap);
        // Drives the director directly with 1/60 s a frame instead of using step, so that the test
        // does not move the clock along with the frames.
        auto frameOnly = [](int frames) {
            for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        };
        frameOnly(150);  // 2.5 s of frames
        EXPECT_TRUE(live->isChartReady);
        // Still waiting at 2.5 s of frames. With the leap of 60 s, a wait measured by the clock
        // would already be over here.
        EXPECT_EQ(live->stateFrame, 2);
        // 150 + 40 = 190 frames, about 3.17 s. With the leap of 0, a wait measured by the clock
        // would never end.
        frameOnly(40);  // past 3 s
        EXPECT_EQ(live->stateFrame, 3);
        int frames = 0;
        while (live->liveState == LiveState::Prepare && frames < 100) {
            frameOnly(1);
            ++frames;
        }
        EXPECT_EQ(live->liveState, LiveState::StartAnimation);
    }
}

TEST_F(LiveTest, PrepareNeverEndsWithoutCanStart) {
    GameLiveScene* live = startLive();
    // Stops Prepare after the fade-in: neither the chart is taken nor the cover removed, however
    // long the frames go on. Five seconds is well past the usual three.
    live->canStart = false;
    stepSeconds(5.0);
    EXPECT_FALSE(live->isChartReady);
    EXPECT_TRUE(live->noteList.empty());
    EXPECT_EQ(live->liveState, LiveState::Prepare);
    EXPECT_TRUE(live->getChildByTag(GameLiveScene::kCoverTag));
}

// The chart is read and built a piece a frame while the cover fades in; the frame that needs it
// takes it and draws its autoplay windows from the random source, nothing drawn before it.
TEST_F(LiveTest, TheChartIsMadeOverTheFadeInAndDrawnFromWhenTaken) {
    GameLiveScene* live = startLive();
    // The load already exists after the first frame, so reading begins before the cover has
    // started to fade in.
    ASSERT_TRUE(live->chartLoad);
    // The scripted values serve as a counter: how many are left tells how many draws were made.
    // Their common value 7 does not matter to the test.
    engine::Random::scriptArc4(std::vector<uint32_t>(50, 7u));
    int frames = 0;
    // Runs only until the pieces are finished. The chart must then be complete but still held by
    // the load, with the scene's note list untouched.
    while (!live->chartLoad->done() && frames < 40) {
        step(1);
        ++frames;
    }
    EXPECT_LT(frames, 20) << "made long before the cover is up";
    EXPECT_TRUE(live->noteList.empty()) << "not taken yet";
    EXPECT_EQ(engine::Random::scriptedArc4Left(), 50u) << "no window drawn yet";
    while (!live->isChartReady && frames < 40) {
        // Checked before every frame up to the taking, so a single draw made early would be
        // noticed.
        EXPECT_EQ(engine::Random::scriptedArc4Left(), 50u);
        step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 31) << "taken where the whole build used to run";
    // The load is released once its chart has been handed over to the scene.
    EXPECT_FALSE(live->chartLoad);
    EXPECT_EQ(live->noteCount, 3);
    EXPECT_EQ(engine::Random::scriptedArc4Left(), 50u - live->noteList.size()) << "one draw a note";
    // Each draw is counted under exactly one judge and lane, so the sum over the whole table has
    // to equal the number of notes.
    int drawn = 0;
    for (int lane = 0; lane < 7; ++lane)
        for (int judge = 0; judge < 5; ++judge) drawn += live->autoJudgeCount[judge][lane];
    EXPECT_EQ(drawn, int(live->noteList.size()));
    // Drops the scripted values that were not used, which would otherwise feed later tests.
    engine::Random::reset();
}

// A chart of more pieces than the fade-in has frames: the build waits at the cover for the rest,
// then goes on as always.
TEST_F(LiveTest, AChartLargerThanTheFadeInIsWaitedFor) {
    std::vector<std::tuple<int, int, std::string>> cells;
    // One note every 6 ticks from tick 48, going round the seven lanes. The last stands at 48 + 6
    // * 5999 = 36042.
    for (int i = 0; i < 6000; ++i) cells.emplace_back(48 + 6 * i, i % 7, "1");
    writeChart(chartRows(cells));
    GameLiveScene* live = startLive();
    // 33 frames are enough for the small chart of the tests above. Here the fade-in has ended as
    // well, but the state frame stays at 1 until the build is finished.
    step(33);
    EXPECT_FALSE(live->isChartReady);
    EXPECT_TRUE(live->isFadeInDone);
    EXPECT_EQ(live->stateFrame, 1);
    int frames = 0;
    // The remaining pieces must be done within 100 further frames, or the check below fails.
    while (!live->isChartReady && frames < 100) {
        step(1);
        ++frames;
    }
    EXPECT_TRUE(live->isChartReady);
    EXPECT_EQ(live->noteCount, 6000);
    while (engine::Clock::now() - live->liveStartTime < 3) step(1);
    EXPECT_EQ(live->stateFrame, 3) << "the cover leaves at + 3 s as always";
}

// The chart-check tool's BPM, chosen while the live waits for it, is the one the chart is built
// with, though its pieces were made before with the song's.
TEST_F(LiveTest, ABpmChosenWhileTheLiveWaitsIsTheChartsBpm) {
    // One note at tick 48 and an end marker at tick 96, so a single hit time shows which BPM was
    // used.
    writeChart(chartRows({{48, 3, "1"}, {96, 0, "-1"}}));
    GameLiveScene* live = startLive();
    // Holds the live at the cover, so that the pieces are finished while the chart is not taken
    // yet.
    live->canStart = false;
    step(40);
    ASSERT_TRUE(live->chartLoad && live->chartLoad->done());
    EXPECT_FALSE(live->isChartReady);
    // 60 / 240 / 12 = 0.0208 s a tick puts the note at 48 ticks = 1 s. With the song's 120 BPM it
    // would be 2 s, so a time fixed while the pieces were made would fail the check.
    live->tickSeconds = LiveSetupRules::tickSecondsFor(240.0f);  // as the tool's start button sets it
    live->canStart = true;
    ASSERT_TRUE(runUntil([&] { return live->isChartReady; }));
    ASSERT_EQ(live->noteList.size(), 1u);
    EXPECT_FLOAT_EQ(live->noteList[0]->hitTime, 48.0f * live->tickSeconds);
}

TEST_F(LiveTest, PauseOnlyWhilePlaying) {
    GameLiveScene* live = startLive();
    // Outside Playing a pause must change nothing: no new state and no popup.
    live->liveState = LiveState::Prepare;
    live->onPause();
    EXPECT_EQ(live->liveState, LiveState::Prepare);
    EXPECT_EQ(live->getChildByTag(OverlayTag::kPopup), nullptr);

    // Starts a real playback first, so that musicPlaybackId is a valid id for the pause call to
    // name.
    live->startMusic();
    live->liveState = LiveState::Playing;
    SoundMiddleware::log().clear();
    live->onPause();
    // The live is parked in Waiting, and resumeState remembers where to go once the audio runs
    // again.
    EXPECT_EQ(live->liveState, LiveState::Waiting);
    EXPECT_EQ(live->resumeState, LiveState::Playing);
    EXPECT_EQ(live->clockSyncFrame, 0);
    auto pauses = SoundMiddleware::log().named("pausePlayback");
    // Exactly one playback is paused, the music's own.
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].args[0].asInt(), live->musicPlaybackId);
    EXPECT_TRUE(live->getChildByTag(OverlayTag::kPopup));
    EXPECT_EQ(live->popupDescription["type"].asInt(), 12);
    // The message is the song's title and the difficulty name on separate lines.
    EXPECT_EQ(live->popupDescription["message"].asString(), "曲名\nEXPERT");
}

TEST_F(LiveTest, StartMusicAndResumeCallOrders) {
    GameLiveScene* live = startLive();
    SoundMiddleware::log().clear();
    live->startMusic();
    auto calls = SoundMiddleware::log().all();
    std::vector<std::string> seen;
    for (const auto& c : calls) {
        // For setCueName the cue's name is the second argument, so args[1] is read here, while the
        // other calls are told apart by args[0].
        if (c.name == "player.setCueName") seen.push_back("cue " + c.args[1].asString());
        if (c.name == "player.setVoicePriority") seen.push_back("priority " + c.args[0].asString());
        if (c.name == "player.start") seen.push_back("start");
        if (c.name == "startSoundOutput") seen.push_back("resume");
        if (c.name == "player.setStartTime") seen.push_back("time " + std::to_string(c.args[0].asInt()));
    }
    // The priority is set before the start, because it has to hold for the playback being started.
    // The start time goes back to 0 afterwards, so that a later start does not inherit an offset.
    EXPECT_EQ(seen, (std::vector<std::string>{"priority 255", "cue song01", "start", "resume", "time 0"}));
    EXPECT_GE(live->musicPlaybackId, 0);
    EXPECT_EQ(live->musicTime, 0.0f);

    // Resume after a pause at 83.4567 s.
    live->musicTime = 83.4567f;
    SoundMiddleware::log().clear();
    live->onResume();
    seen.clear();
    for (const auto& c : SoundMiddleware::log().all()) {
        if (c.name == "player.stop") seen.push_back("stop");
        if (c.name == "loadCueSheet") seen.push_back("load");
        if (c.name == "setCategoryVolume") seen.push_back("volume");
        if (c.name == "player.setStartTime") seen.push_back("time " + std::to_string(c.args[0].asInt()));
        if (c.name == "player.setCueName") seen.push_back("cue " + c.args[1].asString());
        if (c.name == "player.start") seen.push_back("start");
    }
    // Resuming rebuilds the audio before it restarts: stop, three cue sheets, three volumes. The
    // start time must be set before the start and is cleared after it. 83.4567 s is cut, not
    // rounded, to 83456 ms.
    EXPECT_EQ(seen, (std::vector<std::string>{"stop", "load", "load", "load", "volume", "volume", "volume",
                                              "time 83456", "cue song01", "start", "time 0"}));
    EXPECT_FLOAT_EQ(live->musicTime, 83.456f);  // read back from the restarted playback
    // The live does not return to play directly; it first waits in AudioResync until the playback
    // really runs.
    EXPECT_EQ(live->liveState, LiveState::AudioResync);
}

TEST_F(LiveTest, AudioResyncFollowsThePlaybackUntilItPlays) {
    GameLiveScene* live = startLive();
    // The headless audio now needs three frames before a playback sounds, which makes the waiting
    // state last long enough to watch.
    SoundMiddleware::setPrepareFrames(3);
    live->musicTime = 10.0f;
    // Set by hand because no pause came before; this is the state that AudioResync hands over to.
    live->resumeState = LiveState::Playing;
    live->onResume();
    EXPECT_EQ(CRIUtil::getInstance()->getAudioState(), 1);
    int frames = 0;
    while (live->liveState == LiveState::AudioResync && frames < 20) {
        step(1);
        ++frames;
        // The playback reports milliseconds and the scene keeps seconds. The two must agree in
        // every frame, the one that leaves the state included.
        EXPECT_EQ(live->musicTime, float(CRIUtil::getInstance()->getAudioTime(live->musicPlaybackId)) / 1000.0f);
    }
    EXPECT_EQ(live->liveState, LiveState::Playing);
    // Fewer frames would mean the live went on before the playback was ready.
    EXPECT_GE(frames, 3);
}

TEST_F(LiveTest, ExitGameLeavesForLiveSelectAndTheChartLeavesTheCache) {
    GameLiveScene* live = startLive();
    // The chart enters the cache when it is read, so the live has to get that far before its
    // removal can be tested.
    ASSERT_TRUE(runUntil([&] { return live->isChartReady; }));
    DataMaster* master = DataMaster::getInstance();
    EXPECT_EQ(master->memJsons.count("master_music1_4.json"), 1u);
    // Puts an entry for the chart into the second cache by hand, so that the clean-up of both is
    // checked.
    master->nonJsons["master_music1_4.json"] = {};
    GameLiveScene::exitGame();
    // The scene number changes at once, while the old scene goes only in the frames after it.
    EXPECT_EQ(DataUser::getInstance()->currentSceneId, 10);
    step(2);  // the live scene is replaced and destroyed
    EXPECT_EQ(master->memJsons.count("master_music1_4.json"), 0u);
    EXPECT_EQ(master->nonJsons.count("master_music1_4.json"), 0u);
    // Only this song's chart is dropped; tables shared by other scenes stay loaded.
    EXPECT_EQ(master->memJsons.count("master_buttons.json"), 1u);
}

// ---- refusals -------------------------------------------------------------------------------

class LiveRefusalTest : public LiveTest {
public:
    void writeTitlePublic(const std::string& t, const json& rows) { writeTitle(t, rows); }
    void writeChartPublic(const json& rows) { writeChart(rows); }
    json titlePublic(const json& c) const { return titleRow(c); }
    testsupport::ContentFixture& contentRef() { return *content; }

    // Runs the live until it refuses (or 4 s pass); answers whether it did.
    bool runUntilRefused(GameLiveScene* live) {
        // Ends at the first refusal, which may come at set-up or only when the chart is built
        // after the fade-in.
        for (int i = 0; i < 240 && !live->isRefused; ++i) step(1);
        return live->isRefused;
    }
};

TEST_F(LiveRefusalTest, EachCaseShowsThePopupChargesNothingAndLeavesToLiveSelect) {
    // Each entry holds a name for the failure output, a part of the expected refusal text and a
    // step that spoils one thing in otherwise playable data.
    std::vector<std::tuple<const char*, const char*, std::function<void()>>> cases = {
        {"no song row", "no song row", [&] { writeTitlePublic("master_title.json", json::array()); }},
        {"event kind 2", "no song row", [&] {
             // Live type 2 with event type 2 has no song list, so it ends with the same reason as
             // an empty list.
             DataUser::getInstance()->liveType = 2;
             DataUser::getInstance()->liveEventType = 2;
         }},
        {"no mission row", "mission", [&] { writeTitlePublic("master_title.json", json::array({titlePublic({{"MISSION", 99}})})); }},
        {"BPM 0", "BPM", [&] { writeTitlePublic("master_title.json", json::array({titlePublic({{"BPM", 0}})})); }},
        {"four judge rows", "judge table has fewer than 5", [&] {
             // One row short of the five the tap table needs; the swipe case below is one short of
             // its four.
             ASSERT_TRUE(contentRef().writeTable("master_judge.json", json::array({{{"SPAN", 1}}, {{"SPAN", 1}}, {{"SPAN", 1}}, {{"SPAN", 1}}})));
         }},
        {"three swipe rows", "swipe judge table", [&] {
             ASSERT_TRUE(contentRef().writeTable("master_judge_swipe.json", json::array({{{"SPAN", 1}}, {{"SPAN", 1}}, {{"SPAN", 1}}})));
         }},
        {"six lanes", "fewer than 7 rows", [&] {
             // The six rows are complete in themselves, so only their number can cause the
             // refusal.
             json b = json::array();
             for (int i = 0; i < 6; ++i) b.push_back({{"START_X", 1}, {"START_Y", 1}, {"PERFECT_X", 1}, {"PERFECT_Y", 1}, {"BUTTON_CENTER_X", 1}, {"BUTTON_CENTER_Y", 1}});
             ASSERT_TRUE(contentRef().writeTable("master_buttons.json", b));
         }},
        {"chart row without BUTTON7", "has no BUTTON7", [&] {
             json rows = chartRows({{48, 3, "1"}});
             // Removes a single lane column from one row; a row has to name all seven lanes even
             // when they hold no note.
             rows[0].erase("BUTTON7");
             writeChartPublic(rows);
         }},
        {"no counted note", "no counted note", [&] { writeChartPublic(chartRows({{48, 3, "5"}, {96, 0, "-1"}})); }},
        {"empty slot", "empty slot 4", [&] {
             // Empties one slot of party 1. This is refused in an ordinary live, while a check
             // play accepts it.
             Record party = DataUser::getInstance()->userParty_get(1);
             party["CHARA_ID_4"] = 0;
             DataUser::getInstance()->userParty_update(party);
         }},
    };
    for (auto& [name, reason, arrange] : cases) {
        SCOPED_TRACE(name);
        // Rebuilds the fixture by hand, so that no case sees the data spoiled by the one before.
        // The calls stay paired: the framework has run SetUp before the first case and runs
        // TearDown after the last.
        TearDown();
        SetUp();
        arrange();
        // Comes after arrange, so that the rewritten tables are read again and not taken from the
        // cache.
        DataMaster::getInstance()->clearCache();
        DataUser* user = DataUser::getInstance();
        // Read before the live starts, so that a charge made at any point up to the refusal shows
        // as a difference.
        const int stamina = user->userStamina;
        GameLiveScene* live = startLive();
        ASSERT_TRUE(runUntilRefused(live));
        EXPECT_NE(live->refusalReason.find(reason), std::string::npos) << live->refusalReason;
        EXPECT_EQ(live->liveState, LiveState::Waiting);
        ASSERT_TRUE(live->getChildByTag(OverlayTag::kPopup));
        EXPECT_EQ(live->popupDescription["type"].asInt(), 0);
        // The popup's button is bound to the refusal event, the one the test sends itself a few
        // lines below.
        EXPECT_EQ(live->popupDescription["positiveSelector"].asString(), GameLiveScene::kRefusedEvent);
        EXPECT_FALSE(live->isChartReady);
        user->setUserStatus();
        EXPECT_EQ(user->userStamina, stamina);
        // Stands for the press of the popup's button; until then the live stays in Waiting.
        live->eventFromView(GameLiveScene::kRefusedEvent, nullptr);
        EXPECT_EQ(user->currentSceneId, 10);
        // Lets the scene change finish before the next round tears the fixture down.
        step(2);
    }
}

TEST_F(LiveRefusalTest, ExitsByTheLivesKind) {
    // Both lists are emptied because the lives below read different ones: the tutorial the regular
    // list, the check play the local one.
    writeTitlePublic("master_title.json", json::array());
    writeLocalTitle(json::array());
    DataUser* user = DataUser::getInstance();

    // A tutorial live (step 3 reads the regular list) goes back to the tutorial.
    user->isTutorialEnd = false;
    user->tutorialStep = 3;
    GameLiveScene* live = startLive();
    ASSERT_TRUE(live->isRefused);
    live->eventFromView(GameLiveScene::kRefusedEvent, nullptr);
    EXPECT_EQ(user->currentSceneId, 3);
    step(2);

    // A check play restores the song and difficulty it came from and goes to the settings.
    user->isTutorialEnd = true;
    user->isCheckPlay = true;
    // Distinct values, so that the selection found after leaving can only have come from these two
    // fields.
    user->checkPlayReturnMusicId = 42;
    user->checkPlayReturnDifficulty = 2;
    // The same pointer is used again for a new live; the tutorial's scene was left behind by the
    // two frames above.
    live = startLive();
    ASSERT_TRUE(live->isRefused);
    live->eventFromView(GameLiveScene::kRefusedEvent, nullptr);
    EXPECT_EQ(user->currentSceneId, 234);
    EXPECT_EQ(user->selectedMusicId, 42);
    EXPECT_EQ(user->selectedDifficulty, 2);
}

TEST_F(LiveRefusalTest, ACheckPlayWithAnEmptySlotPlays) {
    DataUser* user = DataUser::getInstance();
    user->isCheckPlay = true;
    // Gives the check play a song to find, so that the empty slot is the only unusual thing about
    // this live.
    writeLocalTitle(json::array({titlePublic({})}));
    Record party = user->userParty_get(1);
    party["CHARA_ID_2"] = 0;
    user->userParty_update(party);
    GameLiveScene* live = startLive();
    // Enough frames for the fade-in and the chart build, the point by which an ordinary live with
    // such a unit is refused.
    step(40);
    EXPECT_FALSE(live->isRefused);
    EXPECT_TRUE(live->isChartReady);
    // Skills are made only for filled slots: seven less the empty one.
    EXPECT_EQ(live->charaSkills.size(), 6u);
}
