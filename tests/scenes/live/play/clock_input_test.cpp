// The playing frame's start and clock, note motion and the seven-lane touch tables.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Clock.h"
#include "scenes/live/play/LivePlayRig.h"

using namespace liveplay;

TEST(LiveClockStart, ChargesOnceInTheFirstPlayingFrameAndReadsEverySixtieth) {
    Rig rig;
    rig.build({cell(240, 3, "1")});
    rig.play.liveState = LiveState::Playing;
    rig.screen.audioStatus = 1;  // preparing
    rig.frames(5);
    EXPECT_EQ(rig.screen.count("consumeStamina"), 0);
    EXPECT_EQ(rig.play.clock.musicWaitFrames, 5);

    rig.screen.audioStatus = 2;
    rig.screen.audioMs = 0;
    rig.screen.audioRuns = false;  // the player's time only moves when the test moves it
    std::vector<float> times;
    for (int f = 0; f <= 120; ++f) {
        if (f == 30) rig.screen.audioMs = 1500;  // a stall of 1.5 s corrected at the next read
        rig.frame();
        times.push_back(rig.play.clock.musicTime);
    }
    // The start's writes (the boost item's use among them) are the one call; then the song line.
    EXPECT_EQ(rig.screen.log[0], "consumeStamina");
    EXPECT_EQ(rig.screen.log[1], "songLabels");
    EXPECT_EQ(rig.screen.count("consumeStamina"), 1);
    EXPECT_EQ(times[0], 0.0f);
    EXPECT_NEAR(times[59], 59.0f / 60.0f, 1e-4);  // ran on dt before the jump was read
    EXPECT_EQ(times[60], 1.5f);                   // read at frame 60
    EXPECT_NEAR(times[61], 1.5f + kDt, 1e-5);
    EXPECT_EQ(times[120], 1.5f);  // read again at frame 120 (the player stood still)
}

TEST(LiveClockStart, ALiveWhoseCostWasNotStoredGoesNoFurther) {
    Rig rig;
    rig.build({cell(240, 3, "1")});
    rig.play.liveState = LiveState::Playing;
    rig.screen.costStored = false;
    rig.screen.audioStatus = 2;
    rig.frames(60);
    EXPECT_EQ(rig.screen.log, std::vector<std::string>{"consumeStamina"});
    EXPECT_EQ(rig.play.liveState, LiveState::Waiting);
    EXPECT_EQ(rig.play.clock.musicTime, 0.0f);
}

TEST(LiveClockStart, LoadErrorOnceAfterThreeHundredWaitingFrames) {
    struct Case {
        int playingAtFrame;  // 1-based frame the song first reports playing; 0 never
        bool error;
    } cases[] = {{0, true}, {301, false}, {300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playingAtFrame);
        Rig rig;
        rig.build({cell(240, 3, "1")});
        rig.play.liveState = LiveState::Playing;
        for (int f = 1; f <= 301; ++f) {
            rig.screen.audioStatus = (c.playingAtFrame && f >= c.playingAtFrame) ? 2 : 1;
            rig.frame();
        }
        EXPECT_EQ(rig.screen.count("popup 0"), c.error ? 1 : 0);
        EXPECT_EQ(rig.screen.count("consumeStamina"), c.error ? 0 : 1);
        if (c.error) {
            EXPECT_EQ(rig.play.liveState, LiveState::Waiting);
            EXPECT_EQ(rig.screen.popups[0].at("title").asString(), "読み込みエラー");
            EXPECT_EQ(rig.screen.popups[0].at("message").asString(), "楽曲を再読込します");
            EXPECT_EQ(rig.screen.popups[0].at("positiveSelector").asString(), "onMusicLoadError");
            // Back in the playing state, it is not shown again.
            rig.play.liveState = LiveState::Playing;
            rig.frames(3);
            EXPECT_EQ(rig.screen.count("popup 0"), 1);
        }
    }
}

TEST(LiveClockStart, EndMarkerRoutesTheSongsEndInTheNextFrame) {
    struct Case {
        bool tutorialEnd, checkPlay;
        int step;
        const char* expect;
    } cases[] = {{true, false, 0, "endGame"}, {true, true, 0, "popup 15"}, {false, false, 3, "endGame"},
                 {false, false, 2, "popup 15"}};
    for (const Case& c : cases) {
        Rig rig;
        // The end marker's row is at 1.0 s: it is passed at 4.0 s.
        rig.build({cell(24, 0, "-1")});
        rig.play.config.isTutorialEnd = c.tutorialEnd;
        rig.play.config.isCheckPlay = c.checkPlay;
        rig.play.config.tutorialStep = c.step;
        rig.startPlaying();
        int framesToEnd = 0;
        while (!rig.play.clock.musicEnded && framesToEnd < 400) {
            rig.frame();
            ++framesToEnd;
        }
        ASSERT_TRUE(rig.play.clock.musicEnded);
        EXPECT_GE(rig.play.clock.musicTime, 4.0f);
        EXPECT_EQ(rig.screen.count(c.expect), 0);
        rig.frame();  // the playback still runs
        EXPECT_EQ(rig.screen.count(c.expect), 1) << c.expect;
        EXPECT_NE(rig.play.liveState, LiveState::Playing);
    }
}

TEST(LiveMotion, AppearsAtTravelBeforeHitAndGrowsToFullSize) {
    Rig rig;
    rig.build({cell(24, 3, "1"), cell(48, 4, "40")});  // a tap at 1.0 s, a fast tap at 2.0 s
    Panel* tap = rig.chart.noteList[0];
    Panel* fast = rig.chart.noteList[1];
    rig.startPlaying();
    rig.screen.audioRuns = false;
    // Frames land exactly on the clock by reading the playback time every frame.
    auto at = [&](int64_t ms) {
        rig.screen.audioMs = ms;
        rig.play.clock.clockSyncFrame = 0;
        rig.frame();
    };
    at(499);
    EXPECT_EQ(tap->state, 0);
    at(500);
    EXPECT_EQ(tap->state, 1);
    EXPECT_EQ(rig.screen.lastPlaced, tap->noteId);
    EXPECT_EQ(rig.screen.lastScale, 0.0f);
    at(1000);
    EXPECT_EQ(rig.screen.lastScale, 1.0f);
    EXPECT_NEAR(rig.screen.lastX, laneX(3), 1e-3);
    EXPECT_NEAR(rig.screen.lastY, kLaneY, 1e-3);
    // The fast note at half its travel time stands at a quarter of its path.
    EXPECT_EQ(LiveClock::progress(1.75f, 1.5f, 0.5f, true), 0.25f);
    EXPECT_EQ(LiveClock::progress(2.0f, 1.5f, 0.5f, true), 1.0f);
    EXPECT_EQ(LiveClock::progress(1.75f, 1.5f, 0.5f, false), 0.5f);
    at(1750);
    ASSERT_EQ(rig.screen.lastPlaced, fast->noteId);
    float x, y;
    LiveClock::position(fast->startX, fast->startY, fast->distance, fast->angle, 0.25f, x, y);
    EXPECT_EQ(rig.screen.lastX, x);
    EXPECT_EQ(rig.screen.lastY, y);
    // Positions are not clamped past the hit point; the scale is.
    EXPECT_EQ(LiveClock::scale(1.3f), 1.0f);
    LiveClock::position(0.0f, 0.0f, 100.0f, 0.0f, 1.3f, x, y);
    EXPECT_FLOAT_EQ(x, 130.0f);
}

TEST(LiveMotion, JudgedCountRisesPerNoteAndMultiTapLane) {
    Rig rig;
    // A single, a hold (with its end), a two-lane multi-tap and a head with one piece, all on
    // screen by 1.4 s.
    rig.build({row(24, {"1", "2", "", "", "", "", ""}), cell(27, 1, "2"), row(30, {"", "", "3", "3", "", "", ""}),
               cell(33, 5, "4"), cell(40, 6, "5")});
    rig.startPlaying();
    rig.screen.audioRuns = false;
    rig.screen.audioMs = 1400;
    rig.frame();
    EXPECT_EQ(rig.play.judgedCount, 6);
}

// ---------------------------------------------------------------------------- touch tables

TEST(LiveInputTables, CirclesFlicksAndSlides) {
    Rig rig;
    LiveInput& in = rig.play.input;
    EXPECT_FALSE(in.isInBtnRect(3, laneX(3), kLaneY + 100.0f));
    EXPECT_TRUE(in.isInBtnRect(0, laneX(0), kLaneY + 100.0f));
    EXPECT_TRUE(in.isInBtnRect(3, laneX(3), kLaneY + 94.0f));

    // 21 px to the left before the next frame: a left flick for that frame; 20 px: none.
    for (float dx : {21.0f, 20.0f}) {
        in.reset();
        rig.down(1, laneX(3), kLaneY + 60.0f);
        rig.moveTo(1, laneX(3) - dx, kLaneY + 60.0f);
        EXPECT_EQ(in.flickState[3], dx > 20.0f ? 4 : 0);
        EXPECT_EQ(in.anyFlick[3], dx > 20.0f ? 11 : 0);
        EXPECT_EQ(in.fastMove[3], dx > 20.0f ? 11 : 0);
        in.endOfFrame();
        EXPECT_EQ(in.flickState[3], dx > 20.0f ? 4 : 0);  // the finger is still down
        rig.up(1, laneX(3) - dx, kLaneY + 60.0f);
        EXPECT_EQ(in.flickState[3], dx > 20.0f ? 4 : 3);
        EXPECT_EQ(in.tapState[3], 3);
        in.endOfFrame();
        EXPECT_EQ(in.flickState[3], 3);
    }

    // A slide from lane 2 into lane 3, ending outside lane 2's and 4's circles.
    in.reset();
    rig.down(2, laneX(2), kLaneY + 60.0f);
    in.endOfFrame();
    EXPECT_EQ(in.tapState[2], 2);
    rig.moveTo(2, laneX(3), kLaneY + 60.0f);
    EXPECT_EQ(in.tapState[2], 3);
    EXPECT_EQ(in.tapState[3], 8);
    EXPECT_EQ(in.holdFinger[3], 2);
    EXPECT_EQ(in.flickFinger[2], 2);  // the flick stays with lane 2
    EXPECT_EQ(in.flickFinger[3], -1);
    EXPECT_EQ(in.flickState[2], 5);
    in.endOfFrame();
    EXPECT_EQ(in.tapState[3], 2);
    rig.up(2, laneX(3), kLaneY + 60.0f);
    EXPECT_EQ(in.tapState[3], 3);
}

TEST(LiveInputTables, OverlapHandsTheFingerUpAndStraightBack) {
    Rig rig;
    LiveInput& in = rig.play.input;
    const float overlapX = (laneX(2) + laneX(3)) * 0.5f;  // 75 px from both centres
    ASSERT_TRUE(in.isInBtnRect(2, overlapX, kLaneY));
    ASSERT_TRUE(in.isInBtnRect(3, overlapX, kLaneY));
    rig.down(4, laneX(2) - 10.0f, kLaneY);
    in.endOfFrame();
    for (int move = 0; move < 3; ++move) {
        rig.moveTo(4, overlapX + float(move), kLaneY);
        // Lower lane to higher and straight back within the one move event.
        EXPECT_EQ(in.tapState[2], 8);
        EXPECT_EQ(in.tapState[3], 3);
        EXPECT_EQ(in.holdFinger[2], 4);
        EXPECT_EQ(in.holdFinger[3], -1);
        in.endOfFrame();
        EXPECT_EQ(in.tapState[2], 2);
    }
}

TEST(LiveInputTables, StickSoundBeforePlayAndLaneTablesAge) {
    Rig rig;
    rig.play.stickSoundVariant = 2;
    rig.play.liveState = LiveState::StartAnimation;
    rig.down(0, 10.0f, 600.0f);
    EXPECT_EQ(rig.screen.count("se stick3 5"), 1);
    rig.play.liveState = LiveState::Playing;
    rig.down(1, 10.0f, 600.0f);
    EXPECT_EQ(rig.screen.count("se stick"), 1);
    // Two fingers in two lanes; lifting one releases only its own lane.
    rig.press(1, 5);
    rig.press(5, 6);
    rig.play.input.endOfFrame();
    rig.lift(1, 5);
    EXPECT_EQ(rig.play.input.tapState[1], 3);
    EXPECT_EQ(rig.play.input.tapState[5], 2);
    EXPECT_EQ(rig.screen.count("long- "), 1);
}
