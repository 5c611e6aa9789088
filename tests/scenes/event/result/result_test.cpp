// The score event result animation over the real screen: the opening pause counted in updates,
// the phases moved on by their actions, taps that count only in phases 10 and 99, the stars'
// spin times from the random source, the texts, and the closing fade that reports once and takes
// the panel away.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/event/EventFixture.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Menu.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "scenes/event/GameScoreEventTopScene.h"
#include "scenes/event/NodeGameScoreEventResultAnimation.h"
#include "support/PlayerFrameFixture.h"

namespace {

using namespace eventtest;
using Animation = NodeGameScoreEventResultAnimation;

class ResultTest : public ScoreEventTest {
protected:
    // The summary takes the points first and the rank second, the reverse of this method's order.
    // It is set before the screen opens, because the animation takes its numbers from there. The
    // result is null if no such node was added.
    Animation* show(int rank, int points) {
        replySummary(points, rank);
        GameScoreEventTopScene* opened = openScene();
        opened->eventFromView("toShowResult", nullptr);
        return dynamic_cast<Animation*>(named(opened, "NodeGameScoreEventResultAnimation"));
    }
    // Frames until the phase is reached (at most the limit); answers the frames run.
    int until(Animation* animation, int phase, int limit = 600) {
        // Reaching the limit is not reported as a failure, so callers check the phase afterwards.
        // The phase is read only between frames: one that begins and ends within a single update,
        // as phase 1 does after the opening pause, is not seen here.
        int frames = 0;
        while (animation->phase != phase && frames < limit) {
            step(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(ResultTest, OpeningPauseTitleAndTapsOnlyInTheirPhases) {
    Animation* animation = show(12345, 12345);
    ASSERT_NE(animation, nullptr);
    // Rank and points have the same value, so the two texts show the formats: the rank with a
    // thousands separator, the points without.
    EXPECT_FALSE(labelsWithText(animation, "12,345r").empty());
    EXPECT_FALSE(labelsWithText(animation, "12345").empty());
    step(29);
    EXPECT_EQ(animation->phase, 0);
    EXPECT_EQ(animation->titleLayer->getOpacity(), 0) << "only the dimmed background";
    tap(568, 320);
    EXPECT_EQ(animation->phase, 0);
    // The thirtieth update ends the pause and goes straight on to phase 2.
    step(1);
    EXPECT_EQ(animation->phase, 2);
    tap(568, 320);
    EXPECT_EQ(animation->phase, 2) << "the title's phases take no tap";
    EXPECT_EQ(animation->tapMenu, nullptr);
    until(animation, 10);
    ASSERT_EQ(animation->phase, 10);
    ASSERT_NE(animation->tapMenu, nullptr) << "the tap button has appeared";
    tap(568, 320);  // during its fade-in
    // The tap sets phase 20 and removes the button at once; phase 21 follows in the next update.
    EXPECT_EQ(animation->phase, 20);
    EXPECT_EQ(animation->tapMenu, nullptr);
    step(1);
    EXPECT_EQ(animation->phase, 21);
    tap(568, 320);
    EXPECT_EQ(animation->phase, 21);
    until(animation, 31);
    tap(568, 320);
    EXPECT_EQ(animation->phase, 31);
    EXPECT_TRUE(animation->rankingLayer->isVisible());
    // No tap is needed from phase 21 on: the actions lead to 99 by themselves, where the next tap
    // closes the panel.
    until(animation, 99);
    EXPECT_EQ(animation->phase, 99);
}

TEST_F(ResultTest, TheTapButtonLeadsOnAsATapDoes) {
    Animation* animation = show(3, 10);
    until(animation, 10);
    // Calls the button's handler directly. It keeps to the phase as a tap does, so the second
    // call, made in phase 20, changes nothing.
    animation->tapToStart(nullptr);
    EXPECT_EQ(animation->phase, 20);
    animation->tapToStart(nullptr);
    EXPECT_EQ(animation->phase, 20) << "once";
}

TEST_F(ResultTest, ClosingTapFadesReportsOnceAndTheAnimationIsGone) {
    // On the recording scene, which counts what reaches it.
    engine::RefPtr<Animation> animation(Animation::createWithParent(layer, {{"EVENT_ID", kEventId},
                                                                            {"POINT_RANKING", 3},
                                                                            {"POINT", 10}}));
    layer->addChild(animation.get(), 10);
    until(animation.get(), 10);
    tap(568, 320);
    until(animation.get(), 99);
    ASSERT_EQ(animation->phase, 99);
    tap(568, 320);
    EXPECT_EQ(animation->phase, 999);
    EXPECT_EQ(playedEffects().back(), "se_btn_negative");
    tap(568, 320);  // ignored while fading
    EXPECT_EQ(animation->phase, 999);
    step(6);
    EXPECT_EQ(animation->getParent(), layer) << "still fading";
    // The list may still be empty here, and back() on an empty vector is undefined, hence the
    // check first.
    EXPECT_TRUE(layer->events.empty() || layer->events.back() != "onEndResultAnimation");
    step(12);
    EXPECT_EQ(animation->getParent(), nullptr);
    // Runs well past the end of the fade, so that a second report would show in the count.
    step(30);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "onEndResultAnimation"), 1);
}

TEST_F(ResultTest, EachStarSpinsAtItsOwnRandomSpeed) {
    // Must come before show(), since the stars draw their times while the animation is built. A
    // value n gives 1 + (n % 20) / 10 seconds a turn: 7 gives 1.7, 19 gives 2.9, and 27 wraps
    // round to 7 and gives 1.7 again.
    engine::Random::scriptArc4({7, 0, 19, 27});
    Animation* animation = show(3, 10);
    for (const auto& [star, seconds] : std::vector<std::pair<std::string, float>>{
             {"star1", 1.7f}, {"star2", 1.0f}, {"star3", 2.9f}, {"star4", 1.7f}}) {
        engine::Node* node = named(animation, star);
        ASSERT_NE(node, nullptr) << star;
        // Earlier passes of the loop have already turned this star, so the angle is measured from
        // where it stands now. Half the time must give half a turn; the tolerance covers about one
        // frame, which is 6 degrees for the fastest star.
        const float before = node->getRotation();
        stepSeconds(seconds / 2);
        const float half = node->getRotation() - before;
        EXPECT_NEAR(half, 180, 8) << star;
    }
}

}  // namespace
