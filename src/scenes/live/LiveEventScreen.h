// LiveEventScreen: what the live's event handling (LiveReports, LiveBpmInput) asks of the scene
// around it, and LiveFlow, the scene's state values those events move. The scene implements the
// screen with its nodes, the audio wrapper and the server client; tests with a recorder.
#pragma once

#include <functional>
#include <string>

#include "data/Record.h"

struct LiveFlow {
    int* liveState = nullptr;
    int* resumeState = nullptr;
    int* stateFrame = nullptr;
    int* life = nullptr;
    int* lifeMax = nullptr;
};

class LiveEventScreen {
public:
    virtual ~LiveEventScreen() = default;
    // An effect cue on the audio library's effect player.
    virtual void playSe(const std::string& cue, int priority) = 0;
    // A simple sound effect (Manager::playSE with the packaged file), for moments when the audio
    // library is shut down right after.
    virtual void playSimpleSe(const std::string& name) = 0;
    // stopAll, unloadAudio, then setCriManaLock(false).
    virtual void stopAudio() = 0;
    virtual void gotoScene(int id) = 0;
    // Pause and continue (the pop-ups and the pause of the play).
    virtual void onPause() = 0;
    virtual void exitToLiveSelect() = 0;
    virtual void showPausePopup() = 0;
    virtual void showConfirmPopup(int fromContinue) = 0;
    virtual void showContinuePopup() = 0;
    virtual void openToBuyPopup() = 0;
    // Removes the failure overlay (tag 602) and redraws the life and score displays.
    virtual void removeFailureOverlay() = 0;
    virtual void updateLabels() = 0;
    virtual void openLoadingOverlay() = 0;
    virtual void closeLoadingOverlay() = 0;
    // Posts one board message; done runs on the main thread once the write has finished.
    virtual void postBoardMessage(const std::string& root, const std::string& key, const RecordList& fields,
                                  std::function<void(bool)> done) = 0;
    // Runs fn after the delay as an action of the scene (it never runs once the scene has gone).
    virtual void runAfter(float seconds, std::function<void()> fn) = 0;
    // ---- chart-check tool ----
    virtual void showMakerBpmInputPopup() = 0;
    virtual void closeBmpInputPopup() = 0;
    // The tool's BPM label and its touch layer (shown again, taking touches).
    virtual void showMakerBpm(int bpm) = 0;
    // The song introduction panel (tag 601): opacity 0 and hidden.
    virtual void hideSongCover() = 0;
    virtual void pauseSong() = 0;
    virtual void openPopupMaker(const Record& description) = 0;
};
