/*
 * Draws a number that rolls towards a target one digit position at a time. onEnter reads the look
 * from params, resets the count and builds the labels; update then counts frames and, when a step
 * is due, calls countStep, which moves currentValue, redraws and decides whether the count has
 * ended. The labels are not kept in fields but found again by tag, so a rebuilt label must take
 * over the tag of the old one. countState gates the work of update, so pausing only has to change
 * that state.
 */
#include "widgets/NodeCommonCustomLabel.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/Manager.h"
#include "platform/Label.h"
#include "platform/Sprite.h"

using namespace engine;
using records::intOf;

namespace {

std::string format(const char* fmt, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

std::string plain(int value) { return format("%d", value); }

// The width of the zero-filled form the type compares and shows (0: the plain form).
int paddedWidth(int type) {
    // Types 1 and 2 are left out although they also draw leading zeros: they count by the plain
    // digits, and countStep takes its comparison width from here.
    if (type == 0 || type == 7) return 4;
    if (type == 8) return 5;
    return 0;
}

bool isZeroFilled(int type) { return paddedWidth(type) > 0; }

// How a look's labels are made.
struct Style {
    bool bold;
    int size;
    Size box;
    Color4B colour;
    int outlineWidth;  // 0: none
    Color4B outline;
    // When false, kerning is ignored and the label keeps the spacing it came with.
    bool setKerning;
    float kerning;
    TextHAlignment align;
    TextVAlignment valign;
    std::string zeros;  // the first text of the zeros label (zero-filled looks)
    std::string first;  // the first text of the number label
};

Color4B hex(const char* rgb) { return Manager::hexToColor(rgb, 255); }

Style styleOf(int type) {
    const Color4B white(255, 255, 255, 255);
    Style s{false, 20, Size(200, 30), hex("333333"), 0, white, true, -1.0f,
            TextHAlignment::RIGHT, TextVAlignment::TOP, "", ""};
    switch (type) {
        case 0: s.zeros = "0000"; break;
        // The right side is built in full before it is assigned, so s.align and s.valign still
        // read the defaults set above.
        case 1: s = {true, 32, Size(300, 60), hex("333333"), 4, white, true, -1, s.align, s.valign, "", "0000"}; break;
        case 2: s = {true, 32, Size(300, 60), hex("333333"), 4, white, true, 0, s.align, s.valign, "", "0000000"}; break;
        case 4:
        case 5: s = {true, 16, Size(400, 60), hex("333333"), 0, white, true, -1, s.align, s.valign, "", ""}; break;
        case 6:
            s = {true, 16, Size(400, 30), Color4B(56, 56, 56, 255), 2, Color4B(255, 255, 225, 255), false, 0,
                 s.align, s.valign, "", ""};
            break;
        case 7: s = {false, 40, Size(200, 100), white, 3, Color4B(54, 54, 54, 255), true, 4, s.align, s.valign, "0000", ""}; break;
        case 8: s = {false, 22, Size(200, 30), hex("333333"), 0, white, true, -1, s.align, s.valign, "00000", ""}; break;
        case 9:
            s = {true, 48, Size(300, 60), hex("FCFF00"), 3, hex("FF0072"), true, -1, TextHAlignment::CENTER,
                 TextVAlignment::CENTER, "", ""};
            break;
        default: break;
    }
    return s;
}

Label* makeLabel(const Style& s, TextHAlignment align, const std::string& text) {
    Label* label = s.bold ? Manager::getCommonLbl2(s.size) : Manager::getCommonLbl(s.size);
    label->setAlignment(align, s.valign);
    label->setDimensions(s.box.width, s.box.height);
    label->setTextColor(s.colour);
    if (s.outlineWidth > 0) label->enableOutline(s.outline, s.outlineWidth);
    if (s.setKerning) label->setAdditionalKerning(s.kerning);
    // With the anchor at the lower left corner, a label's x is the left edge of its box; the
    // right-edge arithmetic in setUpUi depends on that.
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(0, 0);
    label->setString(text);
    return label;
}

// Letters [from, to) of the label made fully transparent.
void clearLetters(Label* label, int from, int to) {
    // An empty range does nothing, and a position without a letter sprite is skipped.
    for (int i = from; i < to; ++i)
        if (Sprite* letter = label->getLetter(i)) letter->setOpacity(0);
}

}  // namespace

NodeCommonCustomLabel* NodeCommonCustomLabel::createWithParams(Record params) {
    auto* label = engine::createWithInit<NodeCommonCustomLabel>();
    if (!label) return nullptr;
    // Stored only after createWithInit returns, so init cannot read the parameters; onEnter does.
    label->params = std::move(params);
    return label;
}

NodeCommonCustomLabel::~NodeCommonCustomLabel() = default;

bool NodeCommonCustomLabel::init() { return BaseNode::init(); }

void NodeCommonCustomLabel::onEnter() {
    BaseNode::onEnter();
    getSize();
    // The type has to be read first, since setUpUi picks the step interval, the style and the set
    // of labels from it.
    initValues();
    setUpUi();
    scheduleUpdate();
}

void NodeCommonCustomLabel::eventFromView(const std::string&, Ref*) {}

void NodeCommonCustomLabel::initValues() { type = intOf(params, "TYPE"); }

Label* NodeCommonCustomLabel::labelAt(int tag) const { return dynamic_cast<Label*>(getChildByTag(tag)); }

void NodeCommonCustomLabel::setUpUi() {
    targetValue = intOf(params, "VALUE");
    delay = intOf(params, "DELAY");
    // The whole count is reset here, so a pause, toEnd or setValue made before the node enters is
    // lost.
    countState = kWaiting;
    currentValue = 0;
    frameCounter = 0;
    stepInterval = type == 6 ? 8.0f : type == 9 ? 4.0f : 1.0f;

    // Entering again after a removal starts the count again on fresh labels.
    for (int tag : {kZerosTag, kNumberTag, kSecondNumberTag}) removeChildByTag(tag);
    if (type == 3) return;

    const Style style = styleOf(type);
    if (isZeroFilled(type)) {
        Label* zeros = makeLabel(style, TextHAlignment::LEFT, style.zeros);
        // A width of 0 lets the label take the natural width of its zeros. That width is then
        // fixed, so the box keeps its size when redraw shortens the text.
        zeros->setDimensions(0, style.box.height);
        zeros->setDimensions(zeros->getContentSize().width, style.box.height);
        addChild(zeros, 0, kZerosTag);
        Label* number = makeLabel(style, TextHAlignment::RIGHT, "");
        // With zeros 44 wide in type 0, x is 0 + 44 - 200 = -156, so the 200 wide number box also
        // ends at 44.
        number->setPosition(zeros->getPositionX() + zeros->getContentSize().width - style.box.width, 0);
        addChild(number, 1, kNumberTag);
        return;
    }
    std::string first = style.first;
    const int start = intOf(params, "START");
    if ((type == 4 || type == 5 || type == 6) && start != 0) {
        // START 50 with VALUE 30 shows 30; the first step then finds no differing digit and ends
        // the count.
        currentValue = std::min(start, targetValue);
        first = plain(currentValue);
    }
    addChild(makeLabel(style, style.align, first), 1, kNumberTag);
    // Both labels hold the same text at first, so the second stays hidden until the first redraw
    // replaces the pair.
    if (type == 2) {
        Label* second = makeLabel(style, style.align, first);
        second->setVisible(false);
        addChild(second, 1, kSecondNumberTag);
    }
}

void NodeCommonCustomLabel::update(float) {
    // Delay and speed are counted in calls, not in seconds. With "DELAY" 2 and an interval of 1,
    // calls 1 and 2 raise the counter, call 3 switches to counting, call 4 raises it again and
    // call 5 makes the first step. A paused count matches neither branch, so its counter is kept
    // and a resumed wait goes on from there.
    if (countState == kWaiting) {
        if (frameCounter < delay) {
            ++frameCounter;
        } else {
            countState = kCounting;
            // Needed because the test below is for equality: a counter left at 30 by the delay
            // would already be past an interval of 1, and no step would follow.
            frameCounter = 0;
        }
    } else if (countState == kCounting) {
        if (static_cast<float>(frameCounter) == stepInterval) {
            frameCounter = 0;
            countStep();
        } else {
            ++frameCounter;
        }
    }
}

// How a lacking digit is treated decides the path. From 5 to 105 the plain forms differ in the
// tens (nothing against '0'), so the value runs 15, 25 and on to 105 in ten steps; "0005" and
// "0105" first differ in the hundreds, so a zero-filled look gets there in one.
void NodeCommonCustomLabel::countStep() {
    const int width = paddedWidth(type);
    const std::string now = width ? format(width == 4 ? "%04d" : "%05d", currentValue) : plain(currentValue);
    const std::string goal = width ? format(width == 4 ? "%04d" : "%05d", targetValue) : plain(targetValue);
    // The zero-filled forms are compared over all their digits, so a value wider than the form
    // still reaches its target.
    const size_t positions = width ? std::max(now.size(), goal.size()) : goal.size();
    long long unit = 1;
    for (size_t p = 0; p < positions; ++p, unit *= 10) {
        const char a = p < now.size() ? now[now.size() - 1 - p] : '\0';
        const char b = p < goal.size() ? goal[goal.size() - 1 - p] : '\0';
        if (a != b) {
            // The sum is made in long long and capped before it goes back to int. At INT_MAX no
            // target is higher, so the count ends in the same step.
            currentValue = static_cast<int>(std::min<long long>(currentValue + unit, INT_MAX));
            break;
        }
    }
    redraw();
    // Tested after the value is drawn, so the step that shows the target also ends the count.
    if (currentValue >= targetValue) countState = kEnded;
}

void NodeCommonCustomLabel::redraw() {
    if (type == 2) {
        rebuildTwoColour();
        return;
    }
    Label* number = labelAt(kNumberTag);
    if (!number) return;  // type 3 has no label
    if (isZeroFilled(type)) {
        Label* zeros = labelAt(kZerosTag);
        if (zeros && currentValue >= 1) {
            // 42 in type 0 lacks 4 - 2 = 2 digits, so "00" stands before it. A value wider than
            // the form gives a negative count, which must become 0 before it is used as a string
            // length. At 0 the zeros keep their text, and the number's "0" is drawn at the same
            // right edge.
            const int missing = paddedWidth(type) - static_cast<int>(plain(currentValue).size());
            zeros->setString(std::string(std::max(missing, 0), '0'));
        }
        number->setString(plain(currentValue));
    } else {
        number->setString(type == 1 ? format("%04d", currentValue) : plain(currentValue));
    }
}

void NodeCommonCustomLabel::rebuildTwoColour() {
    // The old pair goes first, because the new labels take over its tags.
    removeChildByTag(kNumberTag);
    removeChildByTag(kSecondNumberTag);
    const std::string text = format("%07d", currentValue);
    const int length = static_cast<int>(text.size());
    // 1234 gives "0001234" with length 7 and 4 significant digits: grey hides letters 3 to 6, pink
    // letters 0 to 2. At 0 nothing is significant, so grey shows all seven zeros and pink none.
    const int significant = currentValue < 1 ? 0 : static_cast<int>(plain(currentValue).size());
    Style style = styleOf(2);
    Label* grey = makeLabel(style, TextHAlignment::RIGHT, text);
    grey->setPosition(0, 3);
    addChild(grey, 1, kNumberTag);
    clearLetters(grey, length - significant, length);
    style.colour = hex("ff629d");
    Label* pink = makeLabel(style, TextHAlignment::RIGHT, text);
    pink->setPosition(0, 3);
    addChild(pink, 1, kSecondNumberTag);
    clearLetters(pink, 0, length - significant);
}

// While paused, isCounting and isEnd both answer false, even if the count had ended before.
void NodeCommonCustomLabel::pauseCountUp() {
    if (countState == kPaused) return;  // a second pause keeps the state to go back to
    savedState = countState;
    countState = kPaused;
}

void NodeCommonCustomLabel::resumeCountUp() {
    // The test keeps a resume after toEnd from reviving the count with an old saved state.
    if (countState == kPaused) countState = savedState;
}

void NodeCommonCustomLabel::toEnd() {
    countState = kEnded;
    currentValue = targetValue;
    redraw();
}

void NodeCommonCustomLabel::setValue(int current, int target) {
    // countState is left alone: a running count goes on from the new values at its next step, an
    // ended one stays ended.
    currentValue = current;
    targetValue = target;
}
