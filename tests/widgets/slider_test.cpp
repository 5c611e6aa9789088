// The slider: the knob follows the finger's movement within the track, every drag move reports,
// setValue reports nothing, and touches still reach the controls beneath.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetFixture.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonSlider.h"

namespace {

using namespace widgettest;
using testsupport::touchBegin;
using testsupport::touchEnd;
using testsupport::touchMove;

// The meter picture is 600 wide, the same as the track that make() asks for. One figure, 600 x
// value, is therefore both the knob's x and the meter's visible width. The pictures are written
// before any slider is created, since the tests take sizes from them.
class SliderTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        writePackaged("image/another/bar_meter.png", 40, 40);
        writePackaged("image/another/meter_meter.png", 600, 20);
    }
    // The settings' volume slider at (200, 300): the knob's centre starts at x 200 + 600 x value.
    NodeCommonSlider* make(float value, int type = 1) {
        Record params{{"TYPE", type},
                      {"WIDTH", 600},
                      {"HEIGHT", 41},
                      {"IMAGE_NAME", "image/another/bar_meter.png"},
                      {"METER_NAME", "image/another/meter_meter.png"},
                      {"DEFAULT", value}};
        auto* slider = NodeCommonSlider::createWithParentNode(owner, params);
        slider->setPosition(200, 300);
        layer->addChild(slider, 5);
        return slider;
    }
};

TEST_F(SliderTest, DragPastTheRightEndHoldsTheKnobAndReportsEachMove) {
    NodeCommonSlider* slider = make(0.0f);
    touchBegin(205, 300);  // 5 right of the knob's centre: the offset is kept
    // 505 less the kept offset of 5 is 500 on screen, which is 300 from the slider's own x of 200.
    // 300 / 600 gives the value 0.5.
    touchMove(505, 300);
    EXPECT_FLOAT_EQ(slider->knob->getPositionX(), 300);
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    EXPECT_FLOAT_EQ(slider->meter->getTextureRect().size.width, 300);
    // 905 - 5 - 200 = 700 lies past the track's 600, so the knob stops there. The next move
    // changes neither knob nor value but is still reported, which makes three reports. The y of
    // 310 and 320 must not lift the knob off the track.
    touchMove(905, 310);
    touchMove(1000, 320);
    touchEnd(1000, 320);
    EXPECT_FLOAT_EQ(slider->knob->getPositionX(), 600);
    EXPECT_FLOAT_EQ(slider->knob->getPositionY(), 0);
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
    ASSERT_EQ(owner->count("onSlide"), 3);
    for (engine::Ref* sender : owner->senders) EXPECT_EQ(sender, slider);
    EXPECT_TRUE(layer->events.empty());

    // Back to the left end: clamped at 0.
    touchBegin(800, 300);
    touchMove(0, 300);
    touchMove(-100, 300);
    EXPECT_FLOAT_EQ(slider->value, 0.0f);
    EXPECT_EQ(owner->count("onSlide"), 5);
}

TEST_F(SliderTest, TouchBegunBesideTheKnobMovesNothing) {
    NodeCommonSlider* slider = make(0.0f);
    // The knob is 40 wide and centred on 200, so 250 misses it. Whether a drag runs is settled
    // when the touch begins: passing over the knob later does not pick it up.
    touchBegin(250, 300);
    touchMove(200, 300);  // over the knob
    touchMove(150, 300);
    touchEnd(150, 300);
    EXPECT_FLOAT_EQ(slider->knob->getPositionX(), 0);
    EXPECT_EQ(owner->count("onSlide"), 0);
    EXPECT_FALSE(slider->dragging);
}

TEST_F(SliderTest, SetValueShowsTheMeterAndReportsNothing) {
    NodeCommonSlider* slider = make(0.0f);
    slider->setValue(0.5f);
    EXPECT_FLOAT_EQ(slider->meter->getTextureRect().size.width, 300);
    EXPECT_FLOAT_EQ(slider->meter->getTextureRect().size.height, 20);
    EXPECT_FLOAT_EQ(slider->knob->getPositionX(), 300);
    EXPECT_TRUE(owner->events.empty());
    // "DEFAULT" is set the same way.
    NodeCommonSlider* other = make(0.25f);
    EXPECT_FLOAT_EQ(other->meter->getTextureRect().size.width, 150);
}

TEST_F(SliderTest, SceneFormReportsToTheScene) {
    // There is no METER_NAME here, so the slider has no meter and has to drag without one. DEFAULT
    // is left out too, and the knob is grabbed at the left end.
    Record params{{"TYPE", 0}, {"WIDTH", 800}, {"HEIGHT", 17}, {"IMAGE_NAME", "image/another/bar_meter.png"}};
    auto* slider = NodeCommonSlider::createWithParent(layer, params);
    slider->setPosition(100, 100);
    layer->addChild(slider);
    EXPECT_EQ(slider->meter, nullptr);
    touchBegin(100, 100);
    // The touch travels 400 along a track of 800, which gives 0.5.
    touchMove(500, 100);
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    ASSERT_EQ(layer->events, (std::vector<std::string>{"onSlide"}));
    EXPECT_EQ(layer->senders[0], slider);
    EXPECT_TRUE(owner->events.empty());
}

TEST_F(SliderTest, ControlsBeneathStillReceiveTheTouch) {
    writePackaged("image/test/under.png", 100, 100);
    // The callback holds its own share of the counter, so the count stays valid for as long as the
    // menu item lives.
    auto taps = std::make_shared<int>(0);
    auto* item = engine::MenuItemImage::create("image/test/under.png", "image/test/under.png",
                                               [taps](engine::Ref*) { ++*taps; });
    engine::Menu* menu = engine::Menu::create(item, nullptr);
    menu->setPosition(200, 300);
    layer->addChild(menu, 1);  // behind the slider
    make(0.0f);
    // The tap lands on the knob, which lies in front at z-order 5. The menu at z-order 1 counts it
    // only if the slider lets the touch through.
    tap(200, 300);
    EXPECT_EQ(*taps, 1);
}

}  // namespace
