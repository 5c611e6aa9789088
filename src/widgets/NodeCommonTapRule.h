// The tap rule of the picture buttons that sit in scrolling lists (card, scroll, player and item
// buttons). Each button claims every touch without swallowing it, so the list below still scrolls:
//   - began inside the picture: the press starts (longTapTimer := 0, isTouching := true); every
//     touch, inside or not, remembers where it went down;
//   - moved more than 10 points from there: longTapTimer := 19 and the press ends, even if the
//     finger comes back;
//   - each frame while pressing (buttons that count time): longTapTimer += 1;
//   - lifted or cancelled inside the picture while longTapTimer is below 18: a tap.
// Only a press that begins inside resets the timer, so a touch that begins elsewhere and is lifted
// inside within 10 points is a tap before any press or after a short one.
//
// The hit area is the picture's own box (its content size times its own scale) with its lower-left
// corner at the screen position of the picture's origin; the ancestors' scale is not applied. A
// picture of no area (not loaded, or missing) is never hit.
#pragma once

#include <functional>

#include "platform/Geometry.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
}  // namespace engine

class NodeCommonTapRule {
public:
    static constexpr int kLongPressFrames = 18;
    static constexpr int kMovedAway = 19;
    static constexpr float kMoveSlop = 10.0f;

    // Whether the screen point lies in the picture's hit area (false for a null picture).
    static bool hits(const engine::Node* picture, const engine::Vec2& point);

    // Touch began; answers whether the press started (the point is inside).
    bool began(const engine::Vec2& point, bool inside);
    void moved(const engine::Vec2& point);
    // One frame of a press; answers true on the frame the timer reaches the long-press count.
    bool advance();
    // Touch ended or cancelled; answers whether it is a tap (inside and below the long-press count).
    bool ended(bool inside);

    int longTapTimer = 0;
    bool isTouching = false;
    engine::Vec2 touchStart;

    // The buttons' listener: one by one, at scene-graph priority on the node, claiming every touch,
    // not swallowing, the cancel handled as the end. The callbacks get the touch position.
    struct Handlers {
        std::function<void(const engine::Vec2&)> began;
        std::function<void(const engine::Vec2&)> moved;
        std::function<void(const engine::Vec2&)> ended;
    };
    static engine::EventListenerTouchOneByOne* listen(engine::Node* node, Handlers handlers);
};
