// LiveBpmInput: the developer chart-check tool's part of the live: a BPM entered by hand for a
// chart sheet, the start operation that applies it and releases the live from its preparation
// (canStart), and the tool's own pause pop-ups. An ordinary live starts with canStart true and
// never uses any of it.
#pragma once

#include "data/Record.h"
#include "scenes/live/LiveEventScreen.h"

class LiveBpmInput {
public:
    // The tag of the BPM input layer (the present-code overlay's tag too: the scene's own
    // clean-up finds the layer by it).
    static constexpr int kLayerTag = 99999981;

    void bind(LiveEventScreen* screen, LiveFlow flow) {
        screen_ = screen;
        flow_ = flow;
    }

    // Only while the live is held: the BPM input panel.
    void menuMakerBpmSelectCallback(bool canStart);
    // Only while the live is held and a BPM is known: bpm, tick, the song cover hidden, the live
    // released. Answers whether it acted (the scene then hides the pressed button).
    bool menuMakerStartCallback(bool& canStart, float& bpm, float& tickSeconds);
    // The tool's pause, only while the live plays.
    void onPause2(int& clockSyncFrame);
    void showPausePopup2();
    void showPausePopup3();
    // "onCloseBpmInput": the stored BPM of the selected sheet, its label, the panel closed.
    void onCloseBpmInput();

    static Record pausePopup2();
    static Record pausePopup3();
    // The stored int "MAKER_BPM_" + the stored text "selectedExcel".
    static int storedMakerBpm();

    // The BPM entered for the chart; 0 until one is known.
    int makerBpm = 0;

private:
    LiveEventScreen* screen_ = nullptr;
    LiveFlow flow_;
};
