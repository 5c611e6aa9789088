/*
 * Turns touches into per-lane states that the note checks can read. A finger is tracked twice:
 * holdFinger follows it from lane to lane as it slides, while flickFinger stays with the lane it
 * was pressed in and measures from the press point. began, moved and ended write the tables, and
 * endOfFrame must run after the note checks, since it wipes the short-lived states they look for.
 */
#include "scenes/live/LiveInput.h"

#include <cmath>

// The lane centres and the last touch point are kept, so setLaneCentre need not be called again.
void LiveInput::reset() {
    tapState = {};
    flickState = {};
    anyFlick = {};
    fastMove = {};
    judged = {};
    holdFinger.fill(-1);
    flickFinger.fill(-1);
    flickStartX.fill(-1.0f);
    flickStartY.fill(-1.0f);
}

void LiveInput::setLaneCentre(int lane, float x, float y) {
    if (lane < 0 || lane >= kLanes) return;
    centreX_[size_t(lane)] = x;
    centreY_[size_t(lane)] = y;
}

bool LiveInput::isInBtnRect(int lane, float x, float y) const {
    if (lane < 0 || lane >= kLanes) return false;
    const float radius = (lane == 0 || lane == 6) ? 114.0f : 94.0f;
    const float dx = x - centreX_[size_t(lane)], dy = y - centreY_[size_t(lane)];
    return std::sqrt(dx * dx + dy * dy) <= radius;
}

void LiveInput::began(int touchId, float x, float y) {
    // The loop goes on after a hit: a point where two circles overlap presses both lanes, and the
    // one finger then owns both.
    for (int lane = 0; lane < kLanes; ++lane) {
        if (!isInBtnRect(lane, x, y)) continue;
        const size_t l = size_t(lane);
        tapState[l] = kTapPressed;
        holdFinger[l] = touchId;
        flickFinger[l] = touchId;
        flickStartX[l] = x;
        flickStartY[l] = y;
    }
    lastTouchX = x;
    lastTouchY = y;
}

// Distances run from the press point and must exceed 20 px: from x 100 to 79 is a left flick, to
// 80 is none. The horizontal test comes first, so 25 px left and 40 px up counts as left.
bool LiveInput::applyFlick(int lane, float x, float y) {
    const size_t l = size_t(lane);
    const float dx = flickStartX[l] - x, dy = flickStartY[l] - y;
    int direction = 0;
    if (dx > kFlickDistance)
        direction = kFlickLeft;
    else if (dx < -kFlickDistance)
        direction = kFlickRight;
    else if (dy > kFlickDistance)
        direction = kFlickDown;
    else if (dy < -kFlickDistance)
        direction = kFlickUp;
    if (direction == 0) return false;
    flickState[l] = direction;
    anyFlick[l] = kFlicked;
    return true;
}

void LiveInput::moved(int touchId, float x, float y) {
    for (int i = 0; i < kLanes; ++i) {
        const size_t li = size_t(i);
        // Hand-over: the first other lane whose circle holds the point takes the finger, even
        // while the point is still in this lane's circle. Later lanes see the new owner.
        if (holdFinger[li] == touchId) {
            for (int j = 0; j < kLanes; ++j) {
                if (j == i || !isInBtnRect(j, x, y)) continue;
                tapState[li] = kTapReleased;
                holdFinger[li] = -1;
                tapState[size_t(j)] = kTapSlidIn;
                holdFinger[size_t(j)] = touchId;
                break;
            }
        }
        if (flickFinger[li] == touchId) {
            applyFlick(i, x, y);
            // A fast move looks at the step since the last touch event, not at the whole way: a
            // drag of 30 px in steps of 5 is a flick but no fast move.
            const float mx = x - lastTouchX, my = y - lastTouchY;
            if (mx > kFlickDistance || mx < -kFlickDistance || my > kFlickDistance || my < -kFlickDistance)
                fastMove[li] = kFlicked;
        }
    }
    lastTouchX = x;
    lastTouchY = y;
}

void LiveInput::ended(int touchId, float x, float y, const std::function<void(int lane)>& stopLongTap) {
    for (int i = 0; i < kLanes; ++i) {
        const size_t li = size_t(i);
        if (holdFinger[li] == touchId) {
            holdFinger[li] = -1;
            tapState[li] = kTapReleased;
            if (stopLongTap) stopLongTap(i);
        }
        if (flickFinger[li] == touchId) {
            // The lift point gets a last flick test, which needs the start point, so the start is
            // cleared afterwards.
            if (!applyFlick(i, x, y)) flickState[li] = kFlickReleased;
            flickStartX[li] = -1.0f;
            flickStartY[li] = -1.0f;
            flickFinger[li] = -1;
        }
    }
}

void LiveInput::endOfFrame() {
    for (int i = 0; i < kLanes; ++i) {
        const size_t l = size_t(i);
        judged[l] = 0;
        // Pressed and slid-in last one frame, so a resting finger cannot count as a new tap.
        // Released is not aged; it stays until the lane is touched again.
        if (tapState[l] == kTapPressed || tapState[l] == kTapSlidIn) tapState[l] = kTapHeld;
        // A flick stays readable while its finger is down. After the lift it lasts until this
        // point of the next frame, so the note checks still see a flick made just before lifting.
        if (flickFinger[l] == -1) {
            const int f = flickState[l];
            if (f == kFlickLeft || f == kFlickRight || f == kFlickDown || f == kFlickUp || anyFlick[l] == kFlicked) {
                flickState[l] = kFlickReleased;
                anyFlick[l] = kFlickReleased;
            }
        }
        fastMove[l] = 0;
    }
}
