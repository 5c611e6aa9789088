/*
 * Decides from touch points and a per-frame count whether a press on a picture is a tap or a long
 * press. hits yields the inside answer that began and ended take as a parameter, and listen
 * delivers the touch positions. isTouching gates advance, while ended goes by longTapTimer, which
 * keeps its value after a press.
 */
#include "widgets/NodeCommonTapRule.h"

#include <limits>
#include <memory>

#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Node.h"

using namespace engine;

bool NodeCommonTapRule::hits(const Node* picture, const Vec2& point) {
    if (!picture) return false;
    const Size& size = picture->getContentSize();
    float w = size.width * picture->getScaleX();
    float h = size.height * picture->getScaleY();
    // The negated tests also reject a NaN size, and a picture mirrored by a negative scale is not
    // hit.
    if (!(w > 0.0f) || !(h > 0.0f)) return false;
    Vec2 origin = picture->convertToWorldSpace(Vec2::ZERO);
    return point.x >= origin.x && point.x <= origin.x + w && point.y >= origin.y && point.y <= origin.y + h;
}

bool NodeCommonTapRule::began(const Vec2& point, bool inside) {
    if (inside) {
        longTapTimer = 0;
        isTouching = true;
    }
    // Stored for outside touches too, because moved measures from it.
    touchStart = point;
    return inside;
}

void NodeCommonTapRule::moved(const Vec2& point) {
    if (point.distance(touchStart) > kMoveSlop) {
        // 19 is past the limit of 18, so ended answers false until an inside touch resets the
        // timer.
        longTapTimer = kMovedAway;
        isTouching = false;
    }
}

bool NodeCommonTapRule::advance() {
    if (!isTouching) return false;
    if (longTapTimer < std::numeric_limits<int>::max()) ++longTapTimer;
    // Equality makes this true once per press: 17 becomes 18 and answers true, the next frame's 19
    // answers false.
    return longTapTimer == kLongPressFrames;
}

bool NodeCommonTapRule::ended(bool inside) {
    isTouching = false;
    return inside && longTapTimer < kLongPressFrames;
}

EventListenerTouchOneByOne* NodeCommonTapRule::listen(Node* node, Handlers handlers) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    auto shared = std::make_shared<Handlers>(std::move(handlers));
    listener->onTouchBegan = [shared](Touch* touch, Event*) {
        if (shared->began) shared->began(touch->getLocation());
        return true;
    };
    listener->onTouchMoved = [shared](Touch* touch, Event*) {
        if (shared->moved) shared->moved(touch->getLocation());
    };
    listener->onTouchEnded = [shared](Touch* touch, Event*) {
        if (shared->ended) shared->ended(touch->getLocation());
    };
    // This is a copy, so onTouchEnded has to be assigned first.
    listener->onTouchCancelled = listener->onTouchEnded;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}
