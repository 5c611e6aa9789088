/*
 * Runs the chart-check tool's hand-entered BPM and its pause. Closing the input panel loads the
 * stored BPM into makerBpm, and the start operation turns that into bpm and tick and releases the
 * live. The pause changes the shared flow state first and then opens a pop-up whose selectors name
 * what follows.
 */
#include "scenes/live/LiveBpmInput.h"

#include "app/AppData.h"
#include "scenes/live/LiveRules.h"

void LiveBpmInput::menuMakerBpmSelectCallback(bool canStart) {
    if (canStart || !screen_) return;
    screen_->playSimpleSe("se_btn_positive");
    screen_->showMakerBpmInputPopup();
}

bool LiveBpmInput::menuMakerStartCallback(bool& canStart, float& bpm, float& tickSeconds) {
    // The test on makerBpm also keeps the division below away from zero.
    if (canStart || makerBpm <= 0 || !screen_) return false;
    screen_->playSimpleSe("se_btn_positive");
    bpm = float(makerBpm);
    // Twelve ticks to a beat: 120 BPM gives 0.5 s a beat and about 0.0417 s a tick.
    tickSeconds = 60.0f / bpm / 12.0f;
    screen_->hideSongCover();
    canStart = true;
    return true;
}

void LiveBpmInput::onPause2(int& clockSyncFrame) {
    // Leaving Playing below makes a repeated call stop here, so one pause opens one pop-up.
    if (!screen_ || !flow_.liveState || *flow_.liveState != LiveState::Playing) return;
    clockSyncFrame = 0;
    *flow_.liveState = LiveState::Waiting;
    if (flow_.resumeState) *flow_.resumeState = LiveState::Playing;
    screen_->pauseSong();
    showPausePopup2();
}

void LiveBpmInput::showPausePopup2() {
    if (screen_) screen_->openPopupMaker(pausePopup2());
}

void LiveBpmInput::showPausePopup3() {
    if (screen_) screen_->openPopupMaker(pausePopup3());
}

void LiveBpmInput::onCloseBpmInput() {
    makerBpm = storedMakerBpm();
    if (!screen_) return;
    screen_->showMakerBpm(makerBpm);
    screen_->closeBmpInputPopup();
}

Record LiveBpmInput::pausePopup2() {
    return {{"type", 1},
            {"message", std::string("最初からやり直しますか？")},
            {"negativeSelector", std::string("onResume")},
            {"positiveSelector", std::string("onReplayFromCheckPlay")}};
}

Record LiveBpmInput::pausePopup3() {
    return {{"type", 1},
            {"message", std::string("リストに戻りますか？")},
            {"negativeSelector", std::string("onResume")},
            {"positiveSelector", std::string("onBackFromCheckPlay")}};
}

int LiveBpmInput::storedMakerBpm() { return AppData::getInt("MAKER_BPM_" + AppData::getString("selectedExcel")); }
