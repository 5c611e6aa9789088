/*
 * Moves a clipped inner container behind a fixed view, by drag, by jump or over time, and builds
 * paging on top of that. Jumps, drags and timed scrolls end in moveInner, which sets the position
 * and tells the listener. A timed scroll first records its start, target and duration; update then
 * advances it frame by frame until it arrives or a touch stops it. On release a scroll view
 * springs back to its limits, while a page view heads for a page through the same timed scroll.
 * The page view keeps its own page list beside the container's children, and layoutPages brings
 * the two into line.
 */
#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine::ui {

namespace {
constexpr float kBounceBackTime = 0.3f;
constexpr float kPageTurnTime = 0.3f;
// Tolerance for edge tests, so that float rounding in a position does not hide an arrival at an
// edge.
constexpr float kEdge = 1e-3f;

bool movesX(ScrollView::Direction d) {
    return d == ScrollView::Direction::HORIZONTAL || d == ScrollView::Direction::BOTH;
}
bool movesY(ScrollView::Direction d) {
    return d == ScrollView::Direction::VERTICAL || d == ScrollView::Direction::BOTH;
}
}  // namespace

// ---- ScrollView --------------------------------------------------------------------------------

ScrollView* ScrollView::create() {
    return createWithInit<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    inner_ = Layout::create();
    inner_->setAnchorPoint(Vec2::ZERO);
    inner_->setContentSize(getContentSize());
    // inner_ is already set here, so the null test in addChild no longer sends the call to Layout.
    // Without the flag, a base overload that forwards to another virtual addChild would add the
    // container to itself.
    addingInner_ = true;
    Layout::addChild(inner_, 1, 0);
    addingInner_ = false;
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

// Children go to the inner container; the flag lets the inner container itself be added.
void ScrollView::addChild(Node* child) {
    if (addingInner_ || !inner_) return Layout::addChild(child);
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int z) {
    if (addingInner_ || !inner_) return Layout::addChild(child, z);
    inner_->addChild(child, z);
}
void ScrollView::addChild(Node* child, int z, int tag) {
    if (addingInner_ || !inner_) return Layout::addChild(child, z, tag);
    inner_->addChild(child, z, tag);
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
    if (addingInner_ || !inner_) return Layout::addChild(child, z, name);
    inner_->addChild(child, z, name);
}

Node* ScrollView::getChildByTag(int tag) const {
    return inner_ ? inner_->getChildByTag(tag) : Layout::getChildByTag(tag);
}
Node* ScrollView::getChildByName(const std::string& name) const {
    return inner_ ? inner_->getChildByName(name) : Layout::getChildByName(name);
}
const std::vector<Node*>& ScrollView::getChildren() const {
    return inner_ ? inner_->getChildren() : Layout::getChildren();
}
ssize_t ScrollView::getChildrenCount() const {
    return inner_ ? inner_->getChildrenCount() : Layout::getChildrenCount();
}
// The inner container itself is never removed through this call, because the other methods rely on
// inner_ staying valid.
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (inner_ && child && child->getParent() == inner_) inner_->removeChild(child, cleanup);
    else if (child != inner_) Layout::removeChild(child, cleanup);
}
// Empties the inner container but keeps the container, so later children still have a place to go.
void ScrollView::removeAllChildren() {
    if (inner_) inner_->removeAllChildren();
}
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (inner_) inner_->removeAllChildrenWithCleanup(cleanup);
}

// Lowest x the container may take, with 0 as the highest. A view 100 wide over content 300 wide
// gives -200. The min with 0 keeps the range in order when the content is no wider than the view.
float ScrollView::minX() const {
    return inner_ ? std::min(0.0f, getContentSize().width - inner_->getContentSize().width) : 0.0f;
}
float ScrollView::minY() const {
    return inner_ ? std::min(0.0f, getContentSize().height - inner_->getContentSize().height) : 0.0f;
}

Vec2 ScrollView::clampPosition(const Vec2& p) const {
    return Vec2(clampf(p.x, minX(), 0.0f), clampf(p.y, minY(), 0.0f));
}

// A larger view can outgrow the container and changes the limits, so the current container size is
// passed through setInnerContainerSize again to enlarge and clamp it. inner_ is null until init
// has created it.
void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    if (!inner_) return;
    const Size view = getContentSize();
    Size s(std::max(size.width, view.width), std::max(size.height, view.height));
    Vec2 p = inner_->getPosition();
    // Positions refer to the lower-left corner, so a taller container has to move down by the
    // height it gains. With a view of 100 and height going from 300 to 400, y goes from -200 to
    // -300, which still shows the top. The old height must be read before setContentSize replaces
    // it.
    p.y += inner_->getContentSize().height - s.height;  // keep the top where it was
    inner_->setContentSize(s);
    inner_->setPosition(clampPosition(p));
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { moveInner(clampPosition(position), false); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::dispatch(EventType type) {
    if (!listener_) return;
    // The callback may drop the last outside reference to this view or replace listener_. The
    // extra reference and the copied callback keep both alive until the call returns.
    RefPtr<ScrollView> keep(this);
    ccScrollViewCallback cb = listener_;
    cb(this, type);
}

// Sends nothing if the position is unchanged. It does not clamp: callers pass the range they
// allow, since a bouncing drag may go past the limits.
void ScrollView::moveInner(const Vec2& p, bool scrolling) {
    if (!inner_) return;
    // A copy, because the edge tests below need the position from before the move.
    const Vec2 old = inner_->getPosition();
    if (old == p) return;
    RefPtr<ScrollView> keep(this);
    inner_->setPosition(p);
    dispatch(EventType::CONTAINER_MOVED);
    if (!scrolling) return;
    dispatch(EventType::SCROLLING);
    const float lo_x = minX(), lo_y = minY();
    if (movesY(direction_) || p.y != old.y) {
        // An edge event needs the old position to be off the edge and the new one on it, so
        // resting there does not repeat it. With a lower limit of -200, moving from -150 to -200
        // reports the top once; going further to -220 reports nothing.
        if (p.y <= lo_y + kEdge && old.y > lo_y + kEdge) dispatch(EventType::SCROLL_TO_TOP);
        if (p.y >= -kEdge && old.y < -kEdge) dispatch(EventType::SCROLL_TO_BOTTOM);
    }
    if (movesX(direction_) || p.x != old.x) {
        if (p.x >= -kEdge && old.x < -kEdge) dispatch(EventType::SCROLL_TO_LEFT);
        if (p.x <= lo_x + kEdge && old.x > lo_x + kEdge) dispatch(EventType::SCROLL_TO_RIGHT);
    }
}

void ScrollView::jumpToTop() { setInnerContainerPosition(Vec2(getInnerContainerPosition().x, minY())); }
void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(getInnerContainerPosition().x, 0.0f)); }
void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(0.0f, getInnerContainerPosition().y)); }
void ScrollView::jumpToRight() { setInnerContainerPosition(Vec2(minX(), getInnerContainerPosition().y)); }
void ScrollView::jumpToTopLeft() { setInnerContainerPosition(Vec2(0.0f, minY())); }
void ScrollView::jumpToTopRight() { setInnerContainerPosition(Vec2(minX(), minY())); }
void ScrollView::jumpToBottomLeft() { setInnerContainerPosition(Vec2(0.0f, 0.0f)); }
void ScrollView::jumpToBottomRight() { setInnerContainerPosition(Vec2(minX(), 0.0f)); }

// The vertical percentage counts down from the top, where y is at its minimum. With minY() at
// -200, 25 percent gives -200 * 0.75 = -150. Values outside 0 to 100 end at the nearest edge
// through the clamp.
void ScrollView::jumpToPercentVertical(float percent) {
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, minY() * (1.0f - percent / 100.0f)));
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    setInnerContainerPosition(Vec2(minX() * percent / 100.0f, getInnerContainerPosition().y));
}
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    setInnerContainerPosition(Vec2(minX() * percent.x / 100.0f, minY() * (1.0f - percent.y / 100.0f)));
}

void ScrollView::scrollToTop(float t, bool att) { startAutoScroll(Vec2(getInnerContainerPosition().x, minY()), t, att); }
void ScrollView::scrollToBottom(float t, bool att) { startAutoScroll(Vec2(getInnerContainerPosition().x, 0.0f), t, att); }
void ScrollView::scrollToLeft(float t, bool att) { startAutoScroll(Vec2(0.0f, getInnerContainerPosition().y), t, att); }
void ScrollView::scrollToRight(float t, bool att) { startAutoScroll(Vec2(minX(), getInnerContainerPosition().y), t, att); }

void ScrollView::scrollToPercentVertical(float percent, float t, bool att) {
    startAutoScroll(Vec2(getInnerContainerPosition().x, minY() * (1.0f - percent / 100.0f)), t, att);
}
void ScrollView::scrollToPercentHorizontal(float percent, float t, bool att) {
    startAutoScroll(Vec2(minX() * percent / 100.0f, getInnerContainerPosition().y), t, att);
}
void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float t, bool att) {
    startAutoScroll(Vec2(minX() * percent.x / 100.0f, minY() * (1.0f - percent.y / 100.0f)), t, att);
}

// Only records the scroll; the first move comes with the next update. A scroll already running is
// replaced and starts anew from the current position. The target is clamped, so a scroll that
// begins past an edge still ends within the limits.
void ScrollView::startAutoScroll(const Vec2& target, float timeInSec, bool attenuated) {
    autoScrolling_ = true;
    autoStart_ = getInnerContainerPosition();
    autoTarget_ = clampPosition(target);
    autoTime_ = std::max(0.0f, timeInSec);
    autoElapsed_ = 0.0f;
    autoAttenuated_ = attenuated;
}

void ScrollView::stopAutoScroll() { autoScrolling_ = false; }

// Inverse of jumpToPercentVertical: with a lower limit of -200, y = -150 gives 50 / 200 * 100 =
// 25. The early return also avoids dividing by zero when there is nothing to scroll. During a
// bounce the result can fall below 0 or exceed 100.
float ScrollView::getScrolledPercentVertical() const {
    float lo = minY();
    if (lo >= 0.0f) return 0.0f;
    return (getInnerContainerPosition().y - lo) / -lo * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float lo = minX();
    if (lo >= 0.0f) return 0.0f;
    return getInnerContainerPosition().x / lo * 100.0f;
}

Vec2 ScrollView::getScrolledPercentBothDirection() const {
    return Vec2(getScrolledPercentHorizontal(), getScrolledPercentVertical());
}

void ScrollView::update(float dt) {
    if (!autoScrolling_) return;
    RefPtr<ScrollView> keep(this);
    autoElapsed_ += dt;
    // A duration of 0 counts as done before the division below is reached. The small margin saves
    // an extra frame when the summed frame times fall just short of the duration.
    bool done = autoTime_ <= 0.0f || autoElapsed_ >= autoTime_ - 1e-6f;
    float t = done ? 1.0f : autoElapsed_ / autoTime_;
    // Fast start, slow finish: at half the time, 1 - 0.5^5 puts the container at about 97 percent
    // of the way.
    if (autoAttenuated_ && !done) t = 1.0f - std::pow(1.0f - t, 5.0f);
    // The last step takes the stored target itself, so rounding in the interpolation cannot leave
    // the container slightly off.
    Vec2 p = done ? autoTarget_ : autoStart_ + (autoTarget_ - autoStart_) * t;
    moveInner(p, true);
    // Listeners called by moveInner may have stopped the scroll, in which case no end events are
    // sent.
    if (done && autoScrolling_) {
        // Cleared before the callbacks, so that a scroll started from one of them stays active.
        autoScrolling_ = false;
        onAutoScrollEnded();
        dispatch(EventType::AUTOSCROLL_ENDED);
        dispatch(EventType::SCROLLING_ENDED);
    }
}

// If the base class declines the touch, a running scroll goes on undisturbed. Otherwise it halts
// where it is, without end events, and the drag takes over from that position.
bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    stopAutoScroll();
    dragging_ = true;
    dragMoved_ = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Widget::onTouchMoved(touch, event);
    if (!dragging_ || direction_ == Direction::NONE) return;
    Vec2 d = touch->getDelta();
    if (!movesX(direction_)) d.x = 0.0f;
    if (!movesY(direction_)) d.y = 0.0f;
    if (d.isZero()) return;
    // SCROLLING_BEGAN waits for the first movement along an allowed axis, so a tap or a purely
    // sideways drag on a vertical view does not send it.
    if (!dragMoved_) {
        dragMoved_ = true;
        dispatch(EventType::SCROLLING_BEGAN);
    }
    Vec2 p = getInnerContainerPosition() + d;
    if (bounceEnabled_) {
        const Size view = getContentSize();
        // With bounce the limits widen by one view size on both sides: a view 100 wide with minX()
        // at -200 allows -300 to 100.
        p.x = clampf(p.x, minX() - view.width, view.width);
        p.y = clampf(p.y, minY() - view.height, view.height);
    } else {
        p = clampPosition(p);
    }
    moveInner(p, true);
}

// Ends a drag, and also covers a touch that caught a bounce halfway and lifted without moving: the
// position is still past the limit, so the spring back starts again. In the bounce case
// SCROLLING_ENDED comes later, from update.
void ScrollView::releaseDrag() {
    bool moved = dragMoved_;
    dragging_ = false;
    dragMoved_ = false;
    const Vec2 p = getInnerContainerPosition();
    const Vec2 c = clampPosition(p);
    if (c != p) {
        // A y below the minimum means the content was pulled down and left a gap at the top, hence
        // BOUNCE_TOP. At a corner, one vertical and one horizontal event can both be sent.
        if (p.y < c.y) dispatch(EventType::BOUNCE_TOP);
        if (p.y > c.y) dispatch(EventType::BOUNCE_BOTTOM);
        if (p.x > c.x) dispatch(EventType::BOUNCE_LEFT);
        if (p.x < c.x) dispatch(EventType::BOUNCE_RIGHT);
        startAutoScroll(c, kBounceBackTime, true);
    } else if (moved) {
        dispatch(EventType::SCROLLING_ENDED);
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    // Code run from the base handler may release this view, yet releaseDrag still needs its fields
    // afterwards.
    RefPtr<ScrollView> keep(this);
    Widget::onTouchEnded(touch, event);
    releaseDrag();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Widget::onTouchCancelled(touch, event);
    releaseDrag();
}

std::string ScrollView::getDumpText() const {
    std::ostringstream out;
    const Size& s = getInnerContainerSize();
    const Vec2& p = getInnerContainerPosition();
    out << "inner(" << s.width << "x" << s.height << " at " << p.x << "," << p.y << ")";
    return out.str();
}

// ---- PageView ----------------------------------------------------------------------------------

PageView* PageView::create() {
    return createWithInit<PageView>();
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    direction_ = Direction::HORIZONTAL;
    // Without bounce, a drag stops at the first and last page instead of showing empty space
    // beyond them.
    bounceEnabled_ = false;
    inertiaEnabled_ = false;
    return true;
}

// Paging needs exactly one axis, so NONE and BOTH become HORIZONTAL.
void PageView::setDirection(Direction dir) {
    direction_ = dir == Direction::VERTICAL ? Direction::VERTICAL : Direction::HORIZONTAL;
    layoutPages();
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    layoutPages();
}

// Container position that shows the given page. The vertical form depends on minY(), so the
// container must already have its full size. With three pages of height 100, minY() is -200: page
// 0 maps to -200 and page 2 to 0.
Vec2 PageView::positionForPage(ssize_t index) const {
    const Size view = getContentSize();
    if (direction_ == Direction::VERTICAL) return Vec2(0.0f, minY() + float(index) * view.height);
    return Vec2(-float(index) * view.width, 0.0f);
}

// Places the pages, sizes the container to fit them and returns to the current page. It writes to
// inner_ directly, so no CONTAINER_MOVED is sent.
void PageView::layoutPages() {
    if (!inner_) return;
    const Size view = getContentSize();
    const ssize_t n = ssize_t(pages_.size());
    for (ssize_t i = 0; i < n; ++i) {
        Widget* page = pages_[size_t(i)].get();
        const Size ps = page->getContentSize();
        const Vec2 a = page->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : page->getAnchorPoint();
        // Vertical pages fill from the top while y grows upwards, so page 0 of three gets the
        // highest slot, 2 * view.height.
        Vec2 corner = direction_ == Direction::VERTICAL ? Vec2(0.0f, float(n - 1 - i) * view.height)
                                                        : Vec2(float(i) * view.width, 0.0f);
        // A node's position is where its anchor lies. Adding the anchor's share of the page size
        // puts the lower-left corner on the slot: a page 100 wide anchored at 0.5 moves right by
        // 50.
        page->setPosition(corner + Vec2(a.x * ps.width, a.y * ps.height));
    }
    Size inner = direction_ == Direction::VERTICAL ? Size(view.width, view.height * float(std::max<ssize_t>(n, 1)))
                                                   : Size(view.width * float(std::max<ssize_t>(n, 1)), view.height);
    inner_->setContentSize(Size(std::max(inner.width, view.width), std::max(inner.height, view.height)));
    // std::clamp needs a lower bound no greater than the upper one, so an empty list is handled
    // apart.
    current_ = n == 0 ? 0 : std::clamp<ssize_t>(current_, 0, n - 1);
    inner_->setPosition(clampPosition(positionForPage(current_)));
}

void PageView::addPage(Widget* page) {
    if (!page) return;
    pages_.emplace_back(page);
    addChild(page);
    layoutPages();
}

void PageView::insertPage(Widget* page, int index) {
    if (!page) return;
    // A negative index inserts at the front, and one past the end appends.
    size_t at = size_t(std::clamp<int>(index, 0, int(pages_.size())));
    pages_.insert(pages_.begin() + ssize_t(at), RefPtr<Widget>(page));
    addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page) {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].get() == page) {
            removePageAtIndex(ssize_t(i));
            return;
        }
    }
}

void PageView::removePageAtIndex(ssize_t index) {
    if (index < 0 || size_t(index) >= pages_.size()) return;
    // Holds the page through the erase, which drops the list's own reference, until it has left
    // the container.
    RefPtr<Widget> page = pages_[size_t(index)];
    pages_.erase(pages_.begin() + index);
    // A page may have been taken out of the container by other means, so its parent is checked
    // first.
    if (page->getParent() == inner_) inner_->removeChild(page.get(), true);
    // Keeps the same page in view when an earlier one goes: with current_ at 2, removing page 0
    // makes it 1. If the current page itself is removed, the next one takes its index, or
    // layoutPages falls back to the new last page.
    if (index < current_) --current_;
    layoutPages();
}

void PageView::removeAllPages() {
    // Takes the list away first, so pages_ is already empty while the nodes are being removed.
    auto pages = std::move(pages_);
    pages_.clear();
    for (auto& p : pages)
        if (p->getParent() == inner_) inner_->removeChild(p.get(), true);
    current_ = 0;
    layoutPages();
}

std::vector<Widget*> PageView::getItems() const {
    std::vector<Widget*> out;
    for (const auto& p : pages_) out.push_back(p.get());
    return out;
}

Widget* PageView::getItem(ssize_t index) const {
    if (index < 0 || size_t(index) >= pages_.size()) return nullptr;
    return pages_[size_t(index)].get();
}

void PageView::setCurrentPageIndex(ssize_t index) {
    if (pages_.empty()) return;
    stopAutoScroll();
    // Forgets an unfinished turn, so no TURNING is sent for it later.
    turnFrom_ = -1;
    current_ = std::clamp<ssize_t>(index, 0, ssize_t(pages_.size()) - 1);
    setInnerContainerPosition(positionForPage(current_));
}

void PageView::scrollToPage(ssize_t index) { scrollToPage(index, kPageTurnTime); }

void PageView::scrollToPage(ssize_t index, float timeInSec) {
    if (pages_.empty()) return;
    ssize_t target = std::clamp<ssize_t>(index, 0, ssize_t(pages_.size()) - 1);
    // Only the first call of a turn records the starting page. If a turn from 0 to 1 is sent back
    // to 0 before it arrives, start and end match and no TURNING follows.
    if (turnFrom_ < 0) turnFrom_ = current_;
    // Changes at once, so the current index already names the target while the scroll is still
    // running.
    current_ = target;
    startAutoScroll(positionForPage(target), timeInSec, true);
}

// Runs before AUTOSCROLL_ENDED. turnFrom_ is reset before the callback, so a listener can start
// another turn with a fresh starting page. Scrolls not begun by scrollToPage leave it at -1 and
// send no TURNING.
void PageView::onAutoScrollEnded() {
    ssize_t from = turnFrom_;
    turnFrom_ = -1;
    if (from >= 0 && from != current_ && pageListener_) {
        RefPtr<PageView> keep(this);
        ccPageViewCallback cb = pageListener_;
        cb(this, EventType::TURNING);
    }
}

// Picks the page to rest on after a touch, moving by one page at most. With pages 400 wide and the
// default threshold of 100, page 1 rests at -400; a release at -280 gives an offset of 120 and
// turns to page 0, while -320 springs back. A touch that caught a running turn is measured from
// the page that turn was heading for.
void PageView::settle() {
    dragging_ = false;
    dragMoved_ = false;
    if (pages_.empty()) return;
    const Size view = getContentSize();
    const Vec2 here = getInnerContainerPosition();
    const Vec2 home = positionForPage(current_);
    float pageSize = direction_ == Direction::VERTICAL ? view.height : view.width;
    float threshold = (useThreshold_ || threshold_ > 0.0f) && threshold_ > 0.0f ? threshold_ : pageSize / 4.0f;
    // Positive offset: the content moved towards the previous page.
    float offset = direction_ == Direction::VERTICAL ? home.y - here.y : here.x - home.x;
    ssize_t target = current_;
    if (offset > threshold && current_ > 0) target = current_ - 1;
    else if (offset < -threshold && current_ + 1 < ssize_t(pages_.size())) target = current_ + 1;
    scrollToPage(target);
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<PageView> keep(this);
    // Calls Widget directly and skips the ScrollView handler, whose releaseDrag would otherwise
    // start its own bounce or send SCROLLING_ENDED before the page scroll.
    Widget::onTouchEnded(touch, event);
    settle();
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<PageView> keep(this);
    Widget::onTouchCancelled(touch, event);
    settle();
}

std::string PageView::getDumpText() const {
    std::ostringstream out;
    out << "page " << current_ << "/" << pages_.size();
    return out.str();
}

}  // namespace engine::ui
