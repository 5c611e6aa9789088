/*
 * Turns raw touches into began, moved, ended and canceled callbacks plus a click, and provides the
 * layout whose clipping limits the touches of widgets inside it. setTouchEnabled registers one
 * listener that forwards to the virtual onTouch methods. onTouchBegan decides whether a touch is
 * claimed; the highlighted flag then carries whether the finger is over the widget, and
 * onTouchEnded reads it to choose between a click and a cancel.
 */
#include "platform/Widget.h"

#include <sstream>

namespace engine::ui {

// ---- Widget ------------------------------------------------------------------------------------

Widget::Widget() = default;

Widget::~Widget() = default;

Widget* Widget::create() {
    return createWithInit<Widget>();
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    // Without this return, enabling twice would register a second listener and lose the pointer to
    // the first.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        touchListener_ = EventListenerTouchOneByOne::create();
        touchListener_->setSwallowTouches(swallowTouches_);
        touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    } else if (touchListener_) {
        getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_ = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    // Stored even without a listener, because setTouchEnabled applies it to the next one it
    // creates.
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // In the widget's own space the content rectangle starts at zero, whatever its position or
    // anchor.
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Starts at the parent, so a layout's own clipping is not tested against itself. Ancestors
    // that are no layout, or do not clip, are passed over.
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* layout = dynamic_cast<Layout*>(p);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    // A callback may drop the last outside reference to the widget, and the click check below
    // still reads its members.
    RefPtr<Widget> keep(this);
    if (touchCallback_) {
        ccWidgetTouchCallback cb = touchCallback_;
        cb(this, type);
    }
    if (type == TouchEventType::ENDED && clickCallback_) {
        ccWidgetClickCallback cb = clickCallback_;
        cb(this);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    highlighted_ = false;
    Vec2 p = touch->getLocation();
    if (!isVisible() || !enabled_ || !isAncestorsVisible() || !hitTest(p) || !isClippingParentContainsPoint(p))
        return false;
    touchBeganPosition_ = p;
    highlighted_ = true;
    dispatchTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    touchMovePosition_ = touch->getLocation();
    highlighted_ = hitTest(touchMovePosition_);
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    touchEndPosition_ = touch->getLocation();
    // Read before the flag is cleared, so callbacks already see the widget unhighlighted. The
    // value comes from began or the latest move; the end position is only stored.
    bool inside = highlighted_;
    highlighted_ = false;
    dispatchTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    highlighted_ = false;
    dispatchTouchEvent(TouchEventType::CANCELED);
}

// ---- Layout ------------------------------------------------------------------------------------

Layout* Layout::create() {
    return createWithInit<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    // Must follow Widget::init, which sets the anchor to the centre.
    setAnchorPoint(Vec2::ZERO);
    return true;
}

std::string Layout::getDumpText() const {
    std::ostringstream out;
    if (colorType_ == BackGroundColorType::SOLID)
        out << "bg(" << int(color_.r) << "," << int(color_.g) << "," << int(color_.b) << ","
            << int(colorOpacity_) << ")";
    // The space is added only after a background entry: "bg(255,255,255,255) clip", or just
    // "clip".
    if (clippingEnabled_) out << (out.tellp() > 0 ? " " : "") << "clip";
    return out.str();
}

}  // namespace engine::ui
