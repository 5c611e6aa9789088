// LivePlay: the start, failure, full-combo and clear sequences. Each acts on the first frame of
// its state (stateFrame 0), hands its caption to the screen and moves the state machine on in
// the caption's end call.
#include <cstdio>

#include "platform/Clock.h"
#include "scenes/live/LiveAutoplay.h"
#include "scenes/live/LivePlay.h"

void LivePlay::startAnimationUpdate() {
    if (stateFrame != 0) return;
    // Set before the caption runs, so that later frames of this state do not start it again.
    stateFrame = 1;
    screen().runStartCaption(isFirstStart, [this]() { startStep(); });
}

void LivePlay::startStep() {
    if (isFirstStart) {
        isFirstStart = false;
        screen().startMusic();
        liveState = LiveState::Playing;
        screen().showFirstStartNodes();
    } else {
        screen().onResume();
    }
    // The state entered next does its work on frame 0, so the counter goes back once the caption
    // is over.
    stateFrame = 0;
    // The lanes' autoplay labels; a lane table is read for at most its seven lanes.
    const int rows = laneTableRows < int(laneOrder.size()) ? laneTableRows : int(laneOrder.size());
    // The loop counts unit slots; laneOrder turns each into its lane, so slot 1 sets the label of
    // lane 3.
    for (int i = 0; i < rows; ++i) {
        const int lane = laneOrder[size_t(i)];
        if (!isAutoplay) {
            screen().setAutoLabel(lane, false, {});
            continue;
        }
        // A copy of the lane's weights as they are now.
        Record weights = laneAutoRatios ? (*laneAutoRatios)[size_t(lane)] : Record();
        screen().setAutoLabel(lane, true, LiveAutoplay::labelTexts(weights));
    }
}

void LivePlay::failedAnimationUpdate() {
    if (stateFrame != 0) return;
    char voice[48];
    // The remainder 0..4 plus 1 picks one of five voices, for example livemiss_girl1_3.
    std::snprintf(voice, sizeof voice, "livemiss_girl%d_%d", 1, int(engine::Random::arc4random() % 5u) + 1);
    screen().playSe(voice, 5);
    clock.clockSyncFrame = 0;
    // Must come before the next line, which overwrites the state being saved.
    resumeState = liveState;
    liveState = LiveState::Waiting;
    screen().pauseSong();
    stateFrame = 1;
    screen().runFailedCaption([this]() {
        // The early tutorial steps take precedence over a check play, and the continue popup is
        // left for the remaining lives.
        if (!config.isTutorialEnd && config.tutorialStep <= 2)
            showTutorialEndConfirmPop();
        else if (config.isCheckPlay)
            showCheckPlayEndConfirmPop();
        else
            showContinuePopup();
    });
}

// Shared by the full-combo and clear sequences. It parks the live in Waiting with the song paused
// until the caption's end call picks the next state.
void LivePlay::enterEndSequence() {
    clock.clockSyncFrame = 0;
    resumeState = liveState;
    liveState = LiveState::Waiting;
    screen().pauseSong();
    stateFrame = 1;
}

std::array<float, 3> LivePlay::drawStarPeriods() {
    std::array<float, 3> periods = {};
    // Periods run from 1.0 to 2.9 in steps of 0.1: a remainder of 13 gives 2.3.
    for (float& p : periods) p = 1.0f + float(engine::Random::arc4random() % 20u) / 10.0f;
    return periods;
}

void LivePlay::fullComboAnimationUpdate() {
    if (stateFrame != 0) return;
    screen().playSimpleSe("se_full_combo");
    enterEndSequence();
    showClearPartcle();
    screen().runFullComboCaption(drawStarPeriods(), [this]() {
        // enterEndSequence left this at 1, and clearAnimationUpdate would return at once without
        // the reset.
        stateFrame = 0;
        liveState = LiveState::ClearAnimation;
    });
}

void LivePlay::clearAnimationUpdate() {
    if (stateFrame != 0) return;
    enterEndSequence();
    showClearPartcle();
    screen().runClearCaption(drawStarPeriods(), [this]() {
        stateFrame = 0;
        // Early tutorial steps and check plays stop at a popup in Waiting; other lives go on to
        // Reporting.
        if (!config.isTutorialEnd && config.tutorialStep <= 2) {
            liveState = LiveState::Waiting;
            showTutorialEndConfirmPop();
        } else if (config.isCheckPlay) {
            liveState = LiveState::Waiting;
            showCheckPlayEndConfirmPop();
        } else {
            liveState = LiveState::Reporting;
        }
    });
}

void LivePlay::showClearPartcle() {
    // A full combo is followed by the clear sequence, which calls this again; the step keeps the
    // particles from starting twice.
    if (clearParticleStep != 0) return;
    clearParticleStep = 1;
    screen().showClearParticles();
}
