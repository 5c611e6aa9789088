// Scroll view and page view.
//
// A scroll view is a clipping layout of its own size (the view) over an inner container (a layout,
// anchor (0, 0)) whose lower-left corner sits at the inner container position. Children added to
// the scroll view go into the inner container (getChildren, getChildByTag and the remove forms
// look there too). The inner container is never smaller than the view. Positions are kept within
// [view - inner, 0] on each axis, so x = 0 shows the left end and y = view height - inner height
// shows the top.
//
// Percent forms: vertical p shows the top at 0 and the bottom at 100
// (y = (view height - inner height) * (1 - p / 100)); horizontal p shows the left end at 0 and the
// right end at 100 (x = (view width - inner width) * p / 100).
//
// Events (to the listener, with the view as sender): CONTAINER_MOVED whenever the inner container
// moves (jumps included); SCROLLING for moves by a drag or an automatic scroll, followed by
// SCROLL_TO_TOP / _BOTTOM / _LEFT / _RIGHT when such a move arrives at that edge; SCROLLING_BEGAN
// at the first move of a drag; SCROLLING_ENDED when a drag is released (after any bounce back) or
// an automatic scroll ends, the latter preceded by AUTOSCROLL_ENDED; BOUNCE_* when a released
// drag past an edge starts to spring back.
//
// Dragging (touch enabled by default): the container follows the finger along the view's
// direction; without bounce it stops at the edges, with bounce it may go past them by up to the
// view's size and springs back over 0.3 s on release. There is no inertia after release.
// Automatic scrolls (scrollTo...) run over the given time on the frame clock, eased out (quintic)
// when attenuated; a time of 0 or less arrives at the next frame.
#pragma once

#include <functional>
#include <vector>

#include "platform/Widget.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction dir) { direction_ = dir; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertiaEnabled_; }

    Layout* getInnerContainer() const { return inner_; }
    // At least the view's size; keeps the distance of the content's top from the view's top.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Moves the container (clamped to the edges) and reports CONTAINER_MOVED.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);

    void scrollToTop(float timeInSec, bool attenuated);
    void scrollToBottom(float timeInSec, bool attenuated);
    void scrollToLeft(float timeInSec, bool attenuated);
    void scrollToRight(float timeInSec, bool attenuated);
    void scrollToPercentVertical(float percent, float timeInSec, bool attenuated);
    void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated);
    void stopAutoScroll();
    void stopScroll() { stopAutoScroll(); }
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isScrolling() const { return dragging_; }

    // The current position as percentages (0 when the content does not exceed the view).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    Vec2 getScrolledPercentBothDirection() const;

    virtual void addEventListener(const ccScrollViewCallback& callback) { listener_ = callback; }

    // Scroll bar: kept only.
    void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    void setScrollBarAutoHideEnabled(bool enabled) { scrollBarAutoHide_ = enabled; }
    bool isScrollBarAutoHideEnabled() const { return scrollBarAutoHide_; }
    void setScrollBarAutoHideTime(float t) { scrollBarAutoHideTime_ = t; }
    float getScrollBarAutoHideTime() const { return scrollBarAutoHideTime_; }
    void setScrollBarColor(const Color3B& c) { scrollBarColor_ = c; }
    const Color3B& getScrollBarColor() const { return scrollBarColor_; }
    void setScrollBarOpacity(uint8_t o) { scrollBarOpacity_ = o; }
    uint8_t getScrollBarOpacity() const { return scrollBarOpacity_; }
    void setScrollBarWidth(float w) { scrollBarWidth_ = w; }
    float getScrollBarWidth() const { return scrollBarWidth_; }
    void setScrollBarPositionFromCorner(const Vec2& p) { scrollBarCorner_ = p; }
    void setScrollBarPositionFromCornerForVertical(const Vec2& p) { scrollBarCorner_ = p; }
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& p) { scrollBarCornerH_ = p; }
    const Vec2& getScrollBarPositionFromCorner() const { return scrollBarCorner_; }

    // Children live in the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;
    const std::vector<Node*>& getChildren() const override;
    ssize_t getChildrenCount() const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setContentSize(const Size& size) override;
    void update(float dt) override;
    std::string getDumpText() const override;

    ScrollView() = default;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    Vec2 clampPosition(const Vec2& p) const;
    float minX() const;
    float minY() const;
    // Moves the container; `scrolling` marks a move by a drag or an automatic scroll.
    void moveInner(const Vec2& p, bool scrolling);
    void startAutoScroll(const Vec2& target, float timeInSec, bool attenuated);
    void releaseDrag();
    void dispatch(EventType type);
    // Called when an automatic scroll arrives (before its events).
    virtual void onAutoScrollEnded() {}

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool bounceEnabled_ = false;
    bool inertiaEnabled_ = true;
    bool dragging_ = false;
    bool dragMoved_ = false;

    bool autoScrolling_ = false;
    Vec2 autoStart_;
    Vec2 autoTarget_;
    float autoTime_ = 0.0f;
    float autoElapsed_ = 0.0f;
    bool autoAttenuated_ = false;

    ccScrollViewCallback listener_;
    bool addingInner_ = false;

    bool scrollBarEnabled_ = true;
    bool scrollBarAutoHide_ = true;
    float scrollBarAutoHideTime_ = 0.2f;
    Color3B scrollBarColor_ = Color3B(52, 65, 87);
    uint8_t scrollBarOpacity_ = 100;
    float scrollBarWidth_ = 4.0f;
    Vec2 scrollBarCorner_ = Vec2(20.0f, 20.0f);
    Vec2 scrollBarCornerH_ = Vec2(20.0f, 20.0f);
};

// Pages side by side (horizontal, page 0 on the left) or stacked (vertical, page 0 on top), one
// view-sized page shown at a time. A drag released more than the turning threshold (by default a
// quarter of the page) away from the current page turns to the neighbour page; otherwise it
// springs back. A turn scrolls over 0.3 s (attenuated) and, when it arrives on another page than
// before, sends TURNING.
class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;

    static PageView* create();
    bool init() override;

    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    std::vector<Widget*> getItems() const;
    std::vector<Widget*> getPages() const { return getItems(); }
    Widget* getItem(ssize_t index) const;
    ssize_t getPageCount() const { return ssize_t(pages_.size()); }

    // Jumps at once (no event).
    void setCurrentPageIndex(ssize_t index);
    ssize_t getCurrentPageIndex() const { return current_; }
    void scrollToPage(ssize_t index);
    void scrollToPage(ssize_t index, float timeInSec);
    void scrollToItem(ssize_t index) { scrollToPage(index); }

    // Points of drag that turn the page (0 or less: a quarter of the page).
    void setCustomScrollThreshold(float threshold) { threshold_ = threshold; }
    float getCustomScrollThreshold() const { return threshold_; }
    void setUsingCustomScrollThreshold(bool flag) { useThreshold_ = flag; }
    bool isUsingCustomScrollThreshold() const { return useThreshold_; }

    // Indicator: kept only.
    void setIndicatorEnabled(bool enabled) { indicatorEnabled_ = enabled; }
    bool getIndicatorEnabled() const { return indicatorEnabled_; }

    using ScrollView::addEventListener;
    void addEventListener(const ccPageViewCallback& callback) { pageListener_ = callback; }

    void setDirection(Direction dir) override;
    void setContentSize(const Size& size) override;
    std::string getDumpText() const override;

    PageView() = default;

protected:
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onAutoScrollEnded() override;

private:
    Vec2 positionForPage(ssize_t index) const;
    void layoutPages();
    void settle();

    std::vector<RefPtr<Widget>> pages_;
    ssize_t current_ = 0;
    ssize_t turnFrom_ = -1;  // page before a running turn
    float threshold_ = 0.0f;
    bool useThreshold_ = false;
    bool indicatorEnabled_ = false;
    ccPageViewCallback pageListener_;
};

}  // namespace engine::ui
