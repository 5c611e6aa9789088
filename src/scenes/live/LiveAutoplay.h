// LiveAutoplay: how the note checks take a note with autoplay on, the texts of the lanes'
// autoplay labels, and where a touch on the blocking layer goes.
//
// Each note carries the window drawn for it by the chart build's lottery (autoWindow, 0 for a
// MISS draw) and the GREAT swipe window (autoSwipeWindow). Autoplay takes a note in the first
// frame in which the distance to its hit time falls inside the window of its kind; the
// judgement is then made with the ordinary windows.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"

class LiveAutoplay {
public:
    // Singles, long heads and ends, multi-tap lanes: autoWindow > 0 and d <= autoWindow.
    static bool takes(float autoWindow, float d) { return autoWindow > 0.0f && d <= autoWindow; }
    // Swipe pieces: autoWindow > 0 and d <= autoSwipeWindow (this also keeps the chain order).
    static bool takesSwipe(float autoWindow, float autoSwipeWindow, float d) {
        return autoWindow > 0.0f && d <= autoSwipeWindow;
    }

    // The seven label texts of a lane, from a copy of its weights: "PERFECT %d%%" .. "MISS %d%%",
    // "コンボ継続 %d%%" (PERFECT + GREAT), "エナジー減少 %d%%" (BAD + MISS).
    static std::vector<std::string> labelTexts(Record weights);
    // One label step: fade in 0.25 s, stay 2.6 s, fade out 0.15 s.
    static constexpr float kLabelFadeIn = 0.25f;
    static constexpr float kLabelStay = 2.6f;
    static constexpr float kLabelFadeOut = 0.15f;

    static constexpr int kBlockLayerTag = 402002;
    static constexpr int kBlockLayerZ = 10;
    static constexpr int kButtonTag = 402003;
    static constexpr const char* kOnPicture = "image/live/btn_auto_on.png";
    static constexpr const char* kOffPicture = "image/live/btn_auto_off.png";
};
