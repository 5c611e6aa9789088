// The count-up label: the frame timing of the delay and the steps, the digit-by-digit roll, the
// zero-filled and two-colour displays, pause, resume and the jump to the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "app/Manager.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonCustomLabel.h"

namespace {

using namespace widgettest;
using Texts = std::vector<std::string>;

// Drives the count one frame at a time with step() and compares the value, the counting and end
// states and the strings of the child labels, which are found by tag. All timing here is in
// frames, not seconds.
class CountLabelTest : public WidgetTest {
protected:
    // The layer holds the label, so the returned pointer is good until removeFromParent().
    NodeCommonCustomLabel* make(Record params) {
        auto* label = NodeCommonCustomLabel::createWithParams(std::move(params));
        layer->addChild(label);
        return label;
    }
    // Gives null when no child has the tag or the child is not a Label. shown() uses this to tell
    // the looks with a zeros label from those without.
    static engine::Label* part(NodeCommonCustomLabel* label, int tag) {
        return dynamic_cast<engine::Label*>(label->getChildByTag(tag));
    }
    // What the player reads: the zeros label (where there is one) followed by the number label,
    // the number covering the last zero.
    static std::string shown(NodeCommonCustomLabel* label) {
        engine::Label* number = part(label, NodeCommonCustomLabel::kNumberTag);
        engine::Label* zeros = part(label, NodeCommonCustomLabel::kZerosTag);
        if (!zeros) return number ? number->getString() : std::string();
        // For example, zeros "00" and number "120" read as "00120".
        return zeros->getString() + number->getString();
    }
    // Runs updates until the count ends (at most `limit`), noting the value after each step.
    static std::vector<int> steps(NodeCommonCustomLabel* label, int limit = 2000) {
        std::vector<int> values;
        int last = label->currentValue;
        // The limit ends the loop for a count that never finishes; the caller's isEnd() check then
        // fails instead of the test hanging.
        for (int i = 0; i < limit && !label->isEnd(); ++i) {
            testsupport::step(1);
            // The end is noted even if the value did not change in that frame. A target of 0
            // starts at 0, and without the second condition its list would be empty.
            if (label->currentValue != last || label->isEnd()) values.push_back(label->currentValue);
            last = label->currentValue;
        }
        return values;
    }
    // The visible letters of a label (opacity above 0).
    static std::string visibleLetters(engine::Label* label) {
        std::string out;
        const std::string& text = label->getString();
        // Letters are indexed by byte, which fits because these labels hold only digits.
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            engine::Sprite* letter = label->getLetter(i);
            if (letter && letter->getOpacity() > 0) out += text[i];
        }
        return out;
    }
};

TEST_F(CountLabelTest, DelayThenAStepEverySecondFrame) {
    NodeCommonCustomLabel* label = make({{"TYPE", 0}, {"VALUE", 7}, {"DELAY", 42}});
    EXPECT_EQ(shown(label), "0000");
    std::vector<int> stepFrames;
    int value = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        step(1);
        if (label->currentValue != value) stepFrames.push_back(frame);
        value = label->currentValue;
        // With a delay of 42 the count starts in frame 43 and takes its first step two frames
        // later, in 45. The seventh step falls in 45 + 6 * 2 = 57, and the label has ended in that
        // same frame.
        EXPECT_EQ(label->isEnd(), frame >= 57) << "frame " << frame;
        EXPECT_EQ(label->isCounting(), frame >= 43 && frame < 57) << "frame " << frame;
    }
    EXPECT_EQ(stepFrames, (std::vector<int>{45, 47, 49, 51, 53, 55, 57}));
    EXPECT_EQ(shown(label), "0007");
}

// Steps add 1 until the ones digit equals the target's, then 10 until the tens match, and so on
// upwards. From 95 to 123 that is eight steps of 1 to 103, then two of 10. A digit that already
// matches is skipped: 120 begins with steps of 10.
TEST_F(CountLabelTest, DigitsRollFromTheOnesUpwards) {
    struct Case {
        const char* name;
        Record params;
        std::vector<int> values;
    } cases[] = {
        {"plain form from 95", {{"TYPE", 4}, {"START", 95}, {"VALUE", 123}}, {96, 97, 98, 99, 100, 101, 102, 103, 113, 123}},
        {"five-digit form", {{"TYPE", 8}, {"VALUE", 120}}, {10, 20, 120}},
        {"four-digit form", {{"TYPE", 1}, {"VALUE", 57}}, {1, 2, 3, 4, 5, 6, 7, 17, 27, 37, 47, 57}},
        {"start above the target", {{"TYPE", 4}, {"START", 500}, {"VALUE", 300}}, {300}},
        {"target 0", {{"TYPE", 0}}, {0}},
        {"wider than its zero-filled form",
         {{"TYPE", 0}, {"VALUE", 12345}},
         {1, 2, 3, 4, 5, 15, 25, 35, 45, 145, 245, 345, 1345, 2345, 12345}},
    };
    for (Case& c : cases) {
        // Names the case in any failure message, as all cases share the same checks.
        SCOPED_TRACE(c.name);
        NodeCommonCustomLabel* label = make(c.params);
        EXPECT_EQ(steps(label), c.values);
        EXPECT_TRUE(label->isEnd());
        // The finished label leaves the scene so that each case runs alone.
        label->removeFromParent();
    }
}

TEST_F(CountLabelTest, ZeroFilledDisplayKeepsTheRightEdge) {
    NodeCommonCustomLabel* label = make({{"TYPE", 8}, {"VALUE", 120}});
    Texts seen;
    for (int i = 0; i < 20 && !label->isEnd(); ++i) {
        const std::string before = shown(label);
        step(1);
        // Most frames change nothing on screen, so only new displays are noted: one for each of
        // the steps to 10, 20 and 120.
        if (shown(label) != before) seen.push_back(shown(label));
    }
    EXPECT_EQ(seen, (Texts{"00010", "00020", "00120"}));
    engine::Label* zeros = part(label, NodeCommonCustomLabel::kZerosTag);
    engine::Label* number = part(label, NodeCommonCustomLabel::kNumberTag);
    // The zeros give way as the number grows: three digits leave two of the five places to fill.
    EXPECT_EQ(zeros->getString(), "00");
    EXPECT_EQ(number->getString(), "120");
    // Both labels end where the five zeros ended.
    EXPECT_FLOAT_EQ(number->getPositionX() + number->getContentSize().width, zeros->getContentSize().width);
}

TEST_F(CountLabelTest, StartValueShowsAtOnceAndEndsOnTheFirstStep) {
    NodeCommonCustomLabel* label = make({{"TYPE", 4}, {"START", 500}, {"VALUE", 300}});
    // A start above the target is not counted down. The target is displayed from the beginning,
    // yet the label only ends at its first step, in the third frame.
    EXPECT_EQ(shown(label), "300");
    step(2);
    EXPECT_FALSE(label->isEnd());
    step(1);
    EXPECT_TRUE(label->isEnd());
    EXPECT_EQ(shown(label), "300");
}

TEST_F(CountLabelTest, TwoColourScoreByLetterOpacity) {
    NodeCommonCustomLabel* label = make({{"TYPE", 2}, {"VALUE", 4321}});
    // The second label exists from the start but stays hidden until there is a value to colour.
    EXPECT_FALSE(part(label, NodeCommonCustomLabel::kSecondNumberTag)->isVisible());
    label->toEnd();
    engine::Label* grey = part(label, NodeCommonCustomLabel::kNumberTag);
    engine::Label* pink = part(label, NodeCommonCustomLabel::kSecondNumberTag);
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(pink, nullptr);
    EXPECT_EQ(grey->getString(), "0004321");
    // The grey label holds all seven characters, and its last four are hidden by opacity. The pink
    // label shows the digits in those places.
    EXPECT_EQ(visibleLetters(grey), "000");
    EXPECT_EQ(visibleLetters(pink), "4321");
    EXPECT_EQ(pink->getTextColor(), Manager::hexToColor("ff629d", 255));
    EXPECT_EQ(grey->getPosition(), engine::Vec2(0, 3));
    EXPECT_TRUE(label->isEnd());

    // At the first step (value 1) the labels are made again.
    NodeCommonCustomLabel* counting = make({{"TYPE", 2}, {"VALUE", 5}});
    // With no delay the first step comes in frame 3. The labels are fetched after it, since
    // pointers taken earlier would belong to the replaced ones.
    step(3);
    EXPECT_EQ(visibleLetters(part(counting, NodeCommonCustomLabel::kNumberTag)), "000000");
    EXPECT_EQ(visibleLetters(part(counting, NodeCommonCustomLabel::kSecondNumberTag)), "1");
}

TEST_F(CountLabelTest, JumpToTheEnd) {
    NodeCommonCustomLabel* combo = make({{"TYPE", 1}, {"VALUE", 57}});
    step(10);
    // The jump must reach 57 from whatever value the count has at that moment.
    combo->setValue(12, 57);
    combo->toEnd();
    EXPECT_EQ(shown(combo), "0057");
    EXPECT_TRUE(combo->isEnd());
    // Further frames must not move the value once the label has jumped to its end.
    step(10);
    EXPECT_EQ(combo->currentValue, 57);

    // The look without labels only ends its count.
    NodeCommonCustomLabel* none = make({{"TYPE", 3}, {"VALUE", 9}});
    // This look has no child labels, so toEnd() has to manage without them.
    EXPECT_EQ(none->getChildrenCount(), 0);
    none->toEnd();
    EXPECT_TRUE(none->isEnd());
    EXPECT_EQ(none->getChildrenCount(), 0);
}

TEST_F(CountLabelTest, SlowerLooksStepEveryNinthAndFifthFrame) {
    // Pairs of look and frames between steps. The first frame only starts the count, so an
    // interval of 9 steps in frames 10, 19 and 28, and one of 5 in frames 6, 11 and 16.
    for (auto [type, interval] : {std::pair{6, 9}, std::pair{9, 5}}) {
        SCOPED_TRACE(type);
        NodeCommonCustomLabel* label = make({{"TYPE", type}, {"VALUE", 3}});
        std::vector<int> frames;
        int value = 0;
        // Forty frames run well past the last expected step, so a surplus step would be noticed.
        for (int frame = 1; frame <= 40; ++frame) {
            step(1);
            if (label->currentValue != value) frames.push_back(frame);
            value = label->currentValue;
        }
        EXPECT_EQ(frames, (std::vector<int>{1 + interval, 1 + 2 * interval, 1 + 3 * interval}));
        label->removeFromParent();
    }
}

TEST_F(CountLabelTest, PauseHoldsTheDelayWhereItStopped) {
    NodeCommonCustomLabel* label = make({{"TYPE", 0}, {"VALUE", 1}, {"DELAY", 10}});
    step(5);
    label->pauseCountUp();
    label->pauseCountUp();  // a second pause changes nothing
    step(50);
    // The counter stays at 5 through the 50 paused frames, so half of the delay of 10 is still to
    // come.
    EXPECT_EQ(label->frameCounter, 5);
    EXPECT_FALSE(label->isCounting());
    // One resume is enough after two pauses, as pauses do not add up.
    label->resumeCountUp();
    step(5);
    EXPECT_FALSE(label->isCounting());
    // The fifth frame after the resume completes the delay, and the sixth starts the count. Two
    // more bring the only step, which is also the end.
    step(1);
    EXPECT_TRUE(label->isCounting());
    step(2);
    EXPECT_TRUE(label->isEnd());
    EXPECT_EQ(shown(label), "0001");
}

}  // namespace
