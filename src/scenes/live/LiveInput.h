// LiveInput: the seven-lane touch tables of the live. The touch handlers write them as the
// engine delivers touches (between frames), the note checks read them during the frame, and the
// end of every playing frame ages them (endOfFrame).
//
// A point is in lane l when its distance from the lane centre is at most 114 px (lanes 0 and 6)
// or 94 px (lanes 1 to 5); circles of neighbouring lanes overlap.
#pragma once

#include <array>
#include <functional>

class LiveInput {
public:
    static constexpr int kLanes = 7;

    // Tap state.
    static constexpr int kTapNone = 0, kTapPressed = 1, kTapHeld = 2, kTapReleased = 3, kTapSlidIn = 8;
    // Flick state.
    static constexpr int kFlickReleased = 3, kFlickLeft = 4, kFlickRight = 5, kFlickDown = 9, kFlickUp = 10;
    // Any-way flick and fast move.
    static constexpr int kFlicked = 11;
    static constexpr float kFlickDistance = 20.0f;

    // Back to the start values (no finger, nothing pressed).
    void reset();
    void setLaneCentre(int lane, float x, float y);

    bool isInBtnRect(int lane, float x, float y) const;

    // stopLongTap(lane) is called for every lane a lifted finger held.
    void began(int touchId, float x, float y);
    void moved(int touchId, float x, float y);
    void ended(int touchId, float x, float y, const std::function<void(int lane)>& stopLongTap);
    // Judged flags cleared, pressed and slid-in become held, the flicks of lanes without a flick
    // finger become released, fast moves cleared.
    void endOfFrame();

    std::array<int, kLanes> tapState = {};
    std::array<int, kLanes> flickState = {};
    std::array<int, kLanes> anyFlick = {};
    std::array<int, kLanes> fastMove = {};
    std::array<int, kLanes> judged = {};
    std::array<int, kLanes> holdFinger = {-1, -1, -1, -1, -1, -1, -1};
    std::array<int, kLanes> flickFinger = {-1, -1, -1, -1, -1, -1, -1};
    std::array<float, kLanes> flickStartX = {-1, -1, -1, -1, -1, -1, -1};
    std::array<float, kLanes> flickStartY = {-1, -1, -1, -1, -1, -1, -1};
    float lastTouchX = 0.0f;
    float lastTouchY = 0.0f;

private:
    // The flick rule; answers whether a direction passed 20 px.
    bool applyFlick(int lane, float x, float y);

    std::array<float, kLanes> centreX_ = {};
    std::array<float, kLanes> centreY_ = {};
};
