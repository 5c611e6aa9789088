// Scroll view position math, events, dragging and automatic scrolls; page view turns.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "support/Harness.h"
#include "visuals_helpers.h"

using namespace engine;
using testsupport::touchBegin;
using testsupport::touchEnd;
using testsupport::touchMove;
using SV = ui::ScrollView;

namespace {

// Collects the events of the views built by makeView() in one list, in order of arrival. A test
// clears the list just before the action it checks, so that earlier moves are not counted.
class ScrollTest : public visualstest::VisualsTest {
protected:
    // A view of w x h at (100, 100) with an inner container of iw x ih.
    SV* makeView(SV::Direction dir, float w, float h, float iw, float ih) {
        auto* v = SV::create();
        v->setDirection(dir);
        v->setContentSize(Size(w, h));
        v->setInnerContainerSize(Size(iw, ih));
        v->setPosition(100, 100);
        // Attached after the sizes are set, so moves made by that setup do not reach the list.
        v->addEventListener([this](Ref*, SV::EventType t) { events.push_back(t); });
        scene()->addChild(v);
        return v;
    }
    int count(SV::EventType t) const { return int(std::count(events.begin(), events.end(), t)); }

    std::vector<SV::EventType> events;
};

}  // namespace

// The vertical range is the view height less the content height, 100 - 500 = -400, up to 0.
// Percent counts from the top, so y = -400 + 400 * percent / 100, and 25 gives -300.
TEST_F(ScrollTest, PercentJumpsPlaceTheContainer) {
    SV* v = makeView(SV::Direction::VERTICAL, 200, 100, 200, 500);  // y from -400 (top) to 0 (bottom)
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -400)) << "a new list shows its top";
    struct VCase {
        float percent, y;
    } vcases[] = {{0, -400}, {25, -300}, {50, -200}, {100, 0}, {150, 0}, {-10, -400}};
    // The last two cases lie outside 0 to 100 and must stop at the nearer end of the range.
    for (const auto& c : vcases) {
        v->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, c.y) << c.percent;
    }
    v->jumpToPercentVertical(25);
    EXPECT_FLOAT_EQ(v->getScrolledPercentVertical(), 25);
    v->jumpToTop();
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -400);
    v->jumpToBottom();
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0);

    SV* h = makeView(SV::Direction::HORIZONTAL, 100, 50, 400, 50);  // x from 0 (left) to -300 (right)
    struct HCase {
        float percent, x;
    } hcases[] = {{0, 0}, {25, -75}, {100, -300}, {200, -300}};
    // Horizontally the percent runs the other way along the axis: 0 is x = 0 and 25 gives -300 *
    // 0.25 = -75.
    for (const auto& c : hcases) {
        h->jumpToPercentHorizontal(c.percent);
        EXPECT_FLOAT_EQ(h->getInnerContainerPosition().x, c.x) << c.percent;
    }
    h->jumpToLeft();
    EXPECT_FLOAT_EQ(h->getScrolledPercentHorizontal(), 0);
    // Content no larger than the view: the container takes the view's size and never moves.
    SV* small = makeView(SV::Direction::VERTICAL, 100, 100, 50, 30);
    // The requested 50 x 30 is raised to the view's 100 x 100. That leaves a scroll range of zero,
    // so reading the percent has to answer 0 without dividing by the range.
    EXPECT_EQ(small->getInnerContainerSize(), Size(100, 100));
    small->jumpToPercentVertical(50);
    EXPECT_EQ(small->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(small->getScrolledPercentVertical(), 0) << "no division by zero";
}

TEST_F(ScrollTest, ResizingTheContentKeepsItsTopAndChildrenLiveInside) {
    SV* v = makeView(SV::Direction::VERTICAL, 200, 100, 200, 500);
    v->jumpToPercentVertical(50);  // y = -200: 200 points of content above the view's top
    // The content's top edge is at -200 + 500 = 300. Keeping it there with a height of 300 gives y
    // = 0, the upper end of the new range of -200 to 0.
    v->setInnerContainerSize(Size(200, 300));
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0) << "top kept, then clamped into the new range";
    v->jumpToTop();
    // From the top, the edge is at 100 and stays there while the content grows: 100 - 900 = -800.
    v->setInnerContainerSize(Size(200, 900));
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -800) << "still showing the top";

    auto* layout = ui::Layout::create();
    layout->setContentSize(Size(200, 900));
    // Children added to the view are handed to its inner container so that they move with it, yet
    // lookup, count and removal still go through the view.
    v->addChild(layout, 1, 0);
    EXPECT_EQ(layout->getParent(), v->getInnerContainer());
    EXPECT_EQ(v->getChildByTag(0), layout);
    EXPECT_EQ(v->getChildrenCount(), 1);
    v->removeAllChildren();
    EXPECT_EQ(v->getChildByTag(0), nullptr);
}

TEST_F(ScrollTest, AutomaticScrollRunsOnTheFrameClock) {
    SV* v = makeView(SV::Direction::VERTICAL, 200, 100, 200, 500);
    events.clear();
    v->scrollToPercentVertical(100, 0.5f, false);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -400) << "nothing moves inside the call";
    // 15 frames at 60 per second are 0.25 s, half of the scroll. Without attenuation that is half
    // of the way, from -400 to -200.
    step(15);
    EXPECT_NEAR(v->getInnerContainerPosition().y, -200, 0.5);
    EXPECT_TRUE(v->isAutoScrolling());
    step(15);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0);
    EXPECT_FALSE(v->isAutoScrolling());
    EXPECT_EQ(count(SV::EventType::SCROLL_TO_BOTTOM), 1);
    EXPECT_EQ(count(SV::EventType::AUTOSCROLL_ENDED), 1);
    EXPECT_EQ(count(SV::EventType::SCROLLING_ENDED), 1);
    // Each step of a scroll reports both events, so their counts must match whatever the number of
    // frames.
    EXPECT_EQ(count(SV::EventType::SCROLLING), count(SV::EventType::CONTAINER_MOVED));
    EXPECT_EQ(events.back(), SV::EventType::SCROLLING_ENDED);

    // Attenuated: eased out, so more than half the way at half the time; zero time: next frame.
    v->scrollToPercentVertical(0, 0.5f, true);
    // Half of the way back would be -200. Easing out has already passed -300 by now, but still
    // arrives on time.
    step(15);
    EXPECT_LT(v->getInnerContainerPosition().y, -300);
    step(15);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -400);
    v->scrollToPercentVertical(50, 0, true);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -400);
    step();
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -200);

    events.clear();
    v->jumpToPercentVertical(0);
    EXPECT_EQ(events, std::vector<SV::EventType>{SV::EventType::CONTAINER_MOVED}) << "a jump is no scroll";
}

TEST_F(ScrollTest, DraggingMovesTheContainerAlongItsDirection) {
    SV* v = makeView(SV::Direction::VERTICAL, 200, 100, 200, 500);  // view at x 100..300, y 100..200
    events.clear();
    touchBegin(150, 150);
    // Only the vertical part of the drag counts: -400 + 40 = -360, while x stays 0.
    touchMove(170, 190);  // 40 up, 20 sideways
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -360));
    EXPECT_EQ(events.front(), SV::EventType::SCROLLING_BEGAN);
    touchMove(170, 900);  // far past the bottom edge: stops there without bounce
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0);
    touchEnd(170, 900);
    EXPECT_EQ(events.back(), SV::EventType::SCROLLING_ENDED);

    v->setBounceEnabled(true);
    touchBegin(150, 150);
    // With bounce on, the container follows the finger past the edge by the full distance.
    touchMove(150, 180);  // 30 past the edge
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 30);
    events.clear();
    // The list was cleared while the finger was still down, so the bounce event counted next comes
    // from the release.
    touchEnd(150, 180);
    EXPECT_EQ(count(SV::EventType::BOUNCE_BOTTOM), 1);
    step(18);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0) << "springs back in 0.3 s";

    // Outside the view, or with touch disabled, nothing moves.
    touchBegin(50, 50);
    // This drag and the one with touch disabled both go down, where the container has room to
    // move. An unchanged y therefore means the touch was ignored, not stopped by an edge.
    touchMove(50, 10);
    touchEnd(50, 10);
    v->setTouchEnabled(false);
    touchBegin(150, 150);
    touchMove(150, 100);
    touchEnd(150, 100);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0);
}

TEST_F(ScrollTest, ListenerMayRemoveTheView) {
    SV* v = makeView(SV::Direction::VERTICAL, 200, 100, 200, 500);
    int calls = 0;
    v->addEventListener([&](Ref* sender, SV::EventType t) {
        ++calls;
        // The view leaves its parent in the middle of its own callback, and the scroll code must
        // survive that. The scene's hold on the view ends here, so the test does not use v after
        // stepping.
        static_cast<Node*>(sender)->removeFromParent();
    });
    v->scrollToPercentVertical(100, 0.1f, false);
    // 10 frames outlast the 0.1 s scroll, which takes 6.
    step(10);
    EXPECT_GE(calls, 1);
}

TEST_F(ScrollTest, PageViewTurnsPages) {
    auto* pv = ui::PageView::create();
    pv->setContentSize(Size(300, 200));
    pv->setPosition(0, 0);
    for (int i = 0; i < 3; ++i) {
        auto* page = ui::Layout::create();
        page->setContentSize(Size(300, 200));
        page->setTag(i);
        pv->addPage(page);
    }
    std::vector<ssize_t> turns;
    // Stores the index as seen from inside the callback, so the index must already be updated when
    // the event is raised.
    pv->addEventListener([&](Ref*, ui::PageView::EventType) { turns.push_back(pv->getCurrentPageIndex()); });
    scene()->addChild(pv);
    EXPECT_EQ(pv->getInnerContainerSize(), Size(900, 200));
    EXPECT_EQ(pv->getItem(2)->getPosition(), Vec2(600, 0));

    // The index changes at once, but the turn is reported only when the scroll has arrived. Page 2
    // lies at x = 600, so the container ends at -600.
    pv->scrollToPage(2);
    EXPECT_EQ(pv->getCurrentPageIndex(), 2);
    EXPECT_TRUE(turns.empty());
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, -600);
    EXPECT_EQ(turns, std::vector<ssize_t>{2});

    // A drag of more than a quarter page turns back one page; a shorter one springs back.
    touchBegin(100, 100);
    // 100 of 300 points is a third of a page, over the quarter of 75, so page 2 gives way to page
    // 1. The next drag of 50 stays under it and adds no turn.
    touchMove(200, 100);
    touchEnd(200, 100);
    stepSeconds(0.35);
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, -300);
    touchBegin(100, 100);
    touchMove(50, 100);
    touchEnd(50, 100);
    stepSeconds(0.35);
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, -300);
    EXPECT_EQ(turns, (std::vector<ssize_t>{2, 1}));

    // Rebuilding the current page in place, as the team screen does.
    ui::Widget* old = pv->getItem(1);
    // The page is removed before its replacement takes the same index. Setting the index
    // afterwards shows the new page at once, with no frames stepped.
    pv->removePage(old);
    auto* rebuilt = ui::Layout::create();
    rebuilt->setContentSize(Size(300, 200));
    pv->insertPage(rebuilt, 1);
    pv->setCurrentPageIndex(1);
    EXPECT_EQ(pv->getItem(1), rebuilt);
    EXPECT_EQ(pv->getPageCount(), 3);
    EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, -300);
    // Removing a page before the shown one shifts the index from 1 to 0, while the page itself
    // stays the same.
    pv->removePageAtIndex(0);
    EXPECT_EQ(pv->getCurrentPageIndex(), 0) << "the shown page keeps being shown";
    EXPECT_EQ(pv->getItem(0), rebuilt);
}
