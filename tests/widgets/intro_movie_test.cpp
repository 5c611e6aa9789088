// The character introduction pages of the download overlay (start page, wrapping turns, the
// slide that drops arrow presses, the ten-second turns on wall clock) and the backdrop movie.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonCharaIntroduce.h"
#include "widgets/NodeCommonMovieAnim.h"

namespace {

using namespace widgettest;

class IntroTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The pictures count from 1 and the pages from 0, so page 0 shows img_load1 and page 7
        // shows img_load8.
        for (int i = 1; i <= 8; ++i) writePackaged("image/load/img_load" + std::to_string(i) + ".png", 1136, 640);
        writePackaged("image/load/btn_left.png", 60, 60);
        writePackaged("image/load/btn_right.png", 60, 60);
    }
    // Adding the pages to the running layer brings them on screen. A test may enter twice; the
    // overlays are then separate and keep their own page.
    NodeCommonCharaIntroduce* enter(int startPage) {
        auto* pages = NodeCommonCharaIntroduce::createWithParent(layer, startPage);
        layer->addChild(pages);
        return pages;
    }
    // The page on screen (at x 0), by its picture.
    static std::string shown(NodeCommonCharaIntroduce* pages) {
        // Looks for a page at exactly x 0, so ask only while no slide is running. An empty string
        // means that no page is in place.
        for (auto* page : pages->pages)
            if (page->getPositionX() == 0) return page->getResourceName();
        return "";
    }
    static std::string picture(int i) { return "image/load/img_load" + std::to_string(i) + ".png"; }
    // The right arrow sits near the right edge: the menu's centre plus half the row.
    void tapRight() { tap(568 + 530, 320); }
    // The row reaches 530 to either side of the centre 568, which puts the arrows at x 38 and
    // 1098.
    void tapLeft() { tap(568 - 530, 320); }
};

TEST_F(IntroTest, StartPageIsTakenModuloEightWithoutASlide) {
    EXPECT_EQ(shown(enter(0)), picture(1));
    // 9 modulo 8 is 1, the second page. The pages lie side by side, page i at (i - 1) x 1136, so
    // page 0 is one screen to the left and page 7 six screens to the right.
    NodeCommonCharaIntroduce* nine = enter(9);
    EXPECT_EQ(nine->currentPage, 1);
    EXPECT_EQ(shown(nine), picture(2));
    EXPECT_FALSE(nine->moving);
    EXPECT_EQ(nine->pages[0]->getPositionX(), -1136);
    EXPECT_EQ(nine->pages[7]->getPositionX(), 6 * 1136);
}

TEST_F(IntroTest, ArrowsWrapAndSlideInFromTheirSide) {
    NodeCommonCharaIntroduce* pages = enter(7);
    // currentPage changes at once, while the pictures need the slide to catch up. That is why the
    // index is checked here and the visible page only after 0.3 s.
    pages->onRight(nullptr);
    // The first page comes in from the right.
    EXPECT_EQ(pages->currentPage, 0);
    // In the plain row page 0 would lie far to the left. It is first moved to just right of the
    // screen so the wrap looks like any other step forward.
    EXPECT_EQ(pages->pages[0]->getPositionX(), 1136);
    EXPECT_TRUE(pages->moving);
    stepSeconds(0.3);
    EXPECT_FALSE(pages->moving);
    EXPECT_EQ(shown(pages), picture(1));

    pages->onLeft(nullptr);
    EXPECT_EQ(pages->currentPage, 7);
    EXPECT_EQ(pages->pages[7]->getPositionX(), -1136);  // the last page comes in from the left
    stepSeconds(0.3);
    EXPECT_EQ(shown(pages), picture(8));
    EXPECT_EQ(soundCount("se_swipe"), 2);
}

TEST_F(IntroTest, AnArrowDuringTheSlideDoesNothing) {
    NodeCommonCharaIntroduce* pages = enter(0);
    tapRight();
    ASSERT_EQ(pages->currentPage, 1);
    // Three frames leave the slide still running, so the next two taps fall inside it.
    step(3);
    tapRight();
    tapLeft();
    EXPECT_EQ(pages->currentPage, 1);
    // A dropped arrow is silent as well, and it isn't stored: the tap after the slide goes from
    // page 1 to 2.
    EXPECT_EQ(soundCount("se_swipe"), 1);
    stepSeconds(0.3);
    tapRight();
    EXPECT_EQ(pages->currentPage, 2);
}

TEST_F(IntroTest, PagesTurnEveryTenSecondsAndAnArrowRestartsTheCount) {
    // The turns follow whole clock seconds, so starting exactly on one keeps the checks at 9.5 s
    // and 10.1 s clear of the boundary.
    engine::Clock::pin(testsupport::kPinnedTime + 100);  // second 0, on the dot
    NodeCommonCharaIntroduce* pages = enter(0);
    stepSeconds(9.5);
    EXPECT_EQ(pages->currentPage, 0);
    stepSeconds(0.6);
    EXPECT_EQ(pages->currentPage, 1);  // second 10
    stepSeconds(7.0);
    // 17.1 s have passed. The arrow moves the next turn from second 20 to second 27, so nothing
    // happens at 26.6 s and the page turns by 27.2 s.
    pages->onRight(nullptr);  // second 17
    EXPECT_EQ(pages->currentPage, 2);
    stepSeconds(9.5);
    EXPECT_EQ(pages->currentPage, 2);  // not at second 20
    stepSeconds(0.6);
    EXPECT_EQ(pages->currentPage, 3);  // second 27
}

TEST_F(IntroTest, TouchesBeneathThePagesReachNothing) {
    int touched = 0;
    auto* below = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 1136, 640);
    layer->addChild(below, -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it, since the raised counter is above 0. A count of 0 at the end
    // shows that the touch was taken before it got down to this layer.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++touched > 0; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    enter(0);
    // Well away from both arrows, so it is the page area itself that has to take the touch.
    tap(300, 300);
    EXPECT_EQ(touched, 0);
}

TEST_F(IntroTest, TheDownloadOverlayHoldsThePagesOnFirstPage) {
    layer->showDownloading(true);
    auto* pages = dynamic_cast<NodeCommonCharaIntroduce*>(
        testsupport::findByTagPath(layer, {OverlayTag::kLoading, OverlayTag::kCharaIntroduce}));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->currentPage, 0);
    EXPECT_EQ(pages->pages.size(), 8u);
    layer->closeLoading(true);
}

// ---- the backdrop movie ----

class MovieTest : public WidgetTest {};

TEST_F(MovieTest, TypeOneEndsOnceToTheSceneInBothForms) {
    for (int i = 0; i < 44; ++i) writePackaged("image/movie/movie1/img" + std::to_string(i) + ".png", 568, 320);
    for (bool panelForm : {false, true}) {
        // Both forms report to the same layer, so the event of the first pass must be removed
        // before the second.
        layer->events.clear();
        NodeCommonMovieAnim* movie = panelForm ? NodeCommonMovieAnim::createWithParent(layer, owner, {{"MOVIE_TYPE", 1}})
                                               : NodeCommonMovieAnim::createWithParent(layer, {{"MOVIE_TYPE", 1}});
        layer->addChild(movie);
        ASSERT_EQ(movie->getChildrenCount(), 1u);
        auto* frame = dynamic_cast<engine::Sprite*>(movie->getChildren().front());
        // The frames are 568 wide and the screen is 1136, hence the factor 2.
        EXPECT_EQ(frame->getScale(), 2.0f);  // the visible width
        EXPECT_EQ(frame->getPosition(), engine::Vec2(568, 320));
        // 44 frames at 15 per second last about 2.93 s. The checks lie 0.05 s before and 0.05 s
        // after that end.
        stepSeconds(44.0 / 15.0 - 0.05);
        EXPECT_TRUE(layer->events.empty());
        stepSeconds(0.1);
        EXPECT_EQ(layer->events, std::vector<std::string>{"onEndMovieAnim"});
        // Longer than a whole run, so a movie that started over would report a second end.
        stepSeconds(3);
        EXPECT_EQ(layer->events.size(), 1u);
        // The form created with an owner still reports its end to the layer and not to that owner.
        EXPECT_TRUE(owner->events.empty());
        movie->removeFromParent();
    }
}

TEST_F(MovieTest, StillPicturesByType) {
    writePackaged("image/movie/bg/img0.png", 1136, 640);
    writePackaged("image/movie/bg/img1.png", 1136, 640);
    struct Case {
        // Types 0 and 2 share the first backdrop, and type 3 takes the second.
        int type;
        const char* picture;
    } cases[] = {{0, "image/movie/bg/img0.png"}, {2, "image/movie/bg/img0.png"}, {3, "image/movie/bg/img1.png"}};
    for (const Case& c : cases) {
        NodeCommonMovieAnim* movie = NodeCommonMovieAnim::createWithParent(layer, {{"MOVIE_TYPE", c.type}});
        layer->addChild(movie);
        auto* still = dynamic_cast<engine::Sprite*>(movie->getChildren().front());
        ASSERT_NE(still, nullptr);
        EXPECT_EQ(still->getResourceName(), c.picture) << c.type;
        // Longer than the 2.93 s of the animated type, so a still picture that reported an end
        // like the movie would be caught.
        stepSeconds(3.5);
        EXPECT_TRUE(layer->events.empty());
        movie->removeFromParent();
    }
}

}  // namespace
