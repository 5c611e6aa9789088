// NodeCommonSlider: a horizontal slider. A knob picture is dragged along a track of "WIDTH";
// type 1 also shows a meter picture that fills from the left up to the knob. value is the knob's
// place as a fraction (0.0 left end, 1.0 right end).
//
// Parameters (creation record, upper snake case; a missing key reads as 0 or ""):
//   "TYPE"        1 knob with meter; any other value knob only (over an invisible WIDTH x HEIGHT area)
//   "WIDTH"       the track: the knob's centre runs from x = 0 to x = WIDTH (must be above 0)
//   "HEIGHT"      height of the invisible area of the knob-only type
//   "IMAGE_NAME"  the knob picture;  "METER_NAME" the meter picture (type 1)
//   "DEFAULT"     the first value
//
// Touches: the slider claims every touch without swallowing it, so the screen's other controls
// still receive it. A touch that begins on the knob drags it: the knob follows the finger's
// movement (not its place), clamped to 0 .. WIDTH, and every move of the drag sends "onSlide"
// with the slider as sender, to the owning scene (createWithParent) or the owner node
// (createWithParentNode), also while the knob is held at an end. A touch that begins beside the
// knob moves nothing, even when it slides over the knob. setValue moves the knob from outside and
// sends nothing.
#pragma once

#include "framework/BaseNode.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
class Event;
}  // namespace engine

class NodeCommonSlider : public BaseNode {
public:
    // The form every screen uses: "onSlide" to the owner node.
    static NodeCommonSlider* createWithParentNode(BaseNode* owner, Record params);
    // "onSlide" to the scene's eventFromView.
    static NodeCommonSlider* createWithParent(Base* scene, Record params);
    ~NodeCommonSlider() override;

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setUpUi();
    void setListener();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Puts the knob's centre at WIDTH x fraction (not limited to 0 .. 1) and redraws the meter.
    void setValue(float fraction);
    // Type 1: the meter shows its left value x its width.
    void setMeter();

    // ---- members ----
    float value = 0.0f;
    Record params;
    BaseNode* ownerNode = nullptr;  // not owned; null in the scene form
    bool dragging = false;
    engine::Sprite* meter = nullptr;
    engine::Rect meterRect;  // the meter's full size
    engine::Sprite* knob = nullptr;
    float lastTouchX = 0.0f;
    float lastTouchY = 0.0f;
    int type = 0;
    float width = 0.0f;
    float height = 0.0f;

private:
    static NodeCommonSlider* make(Base* scene, BaseNode* owner, Record params);
    engine::EventListenerTouchOneByOne* listener = nullptr;
    // The knob's centre x gives value.
    void valueFromKnob();
};
