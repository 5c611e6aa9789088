/*
 * Keeps three things in step: the knob's place, the value as a fraction of the track, and the
 * visible part of the meter. The track starts at the node's origin and runs to the right over
 * width. A drag and setValue both move the knob first, then derive the value from it, then crop
 * the meter. Only a drag tells the owner, with "onSlide".
 */
#include "widgets/NodeCommonSlider.h"

#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::floatOf;
using records::intOf;
using records::textOf;

// Both public forms end here with one owner and a null for the other; onTouchMoved skips the null
// one.
NodeCommonSlider* NodeCommonSlider::make(Base* scene, BaseNode* owner, Record params) {
    auto* slider = engine::createWithInit<NodeCommonSlider>();
    if (!slider) return nullptr;
    slider->ownerBase = scene;
    slider->ownerNode = owner;
    slider->params = std::move(params);
    return slider;
}

NodeCommonSlider* NodeCommonSlider::createWithParentNode(BaseNode* owner, Record params) {
    return make(nullptr, owner, std::move(params));
}

NodeCommonSlider* NodeCommonSlider::createWithParent(Base* scene, Record params) {
    return make(scene, nullptr, std::move(params));
}

NodeCommonSlider::~NodeCommonSlider() { ownerNode = nullptr; }

bool NodeCommonSlider::init() { return BaseNode::init(); }

void NodeCommonSlider::onEnter() {
    BaseNode::onEnter();
    getSize();
    if (!knob) {  // entering again after a removal keeps what was built
        setUpUi();
        setListener();
    }
    scheduleUpdate();
}

void NodeCommonSlider::eventFromView(const std::string&, Ref*) {}

void NodeCommonSlider::setUpUi() {
    type = intOf(params, "TYPE");
    width = static_cast<float>(intOf(params, "WIDTH"));
    height = static_cast<float>(intOf(params, "HEIGHT"));
    if (type == 1) {
        meter = widgetpictures::pictureOrEmpty(textOf(params, "METER_NAME"));
        // Anchored at its left edge, the meter keeps its left end in place and shrinks from the
        // right when it is cropped.
        meter->setAnchorPoint(Vec2(0.0f, 0.5f));
        meter->setPosition(Vec2::ZERO);
        // The full size is kept because cropping changes the sprite's own size; setMeter needs the
        // uncropped width each time.
        meterRect = Rect(Vec2::ZERO, meter->getContentSize());
        addChild(meter);
    } else {
        LayerColor* area = LayerColor::create(Color4B(128, 128, 128, 0), width, height);
        area->setIgnoreAnchorPointForPosition(false);
        area->setAnchorPoint(Vec2::ZERO);
        area->setPosition(Vec2::ZERO);
        addChild(area);
    }
    knob = widgetpictures::pictureOrEmpty(textOf(params, "IMAGE_NAME"));
    addChild(knob);
    // Has to come last: it needs the width, the knob and, for type 1, the meter.
    setValue(floatOf(params, "DEFAULT"));
}

void NodeCommonSlider::setListener() {
    listener = EventListenerTouchOneByOne::create();
    // Touches also go on to the widgets below, since this listener accepts presses anywhere on the
    // screen.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool NodeCommonSlider::onTouchBegan(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    // The knob's corner on the screen with its bounding-box size, in which the knob's own scale
    // counts.
    const Rect onScreen(knob->convertToWorldSpace(Vec2::ZERO), knob->getBoundingBox().size);
    // Decided afresh at each press, so the end and cancel handlers have nothing to reset.
    dragging = onScreen.containsPoint(at);
    lastTouchX = at.x;
    lastTouchY = at.y;
    return true;
}

// Moves the knob by the finger's step, not to the finger, so it does not jump when gripped off
// centre. With width 200 and the knob at 190, a step of 30 stops at 200 and gives value 1; a step
// of 10 back then brings it to 190 at once.
void NodeCommonSlider::onTouchMoved(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    const float dx = at.x - lastTouchX;
    lastTouchX = at.x;
    lastTouchY = at.y;
    if (!dragging) return;
    float x = knob->getPositionX() + dx;
    if (x < 0) x = 0;
    if (x > width) x = width;
    knob->setPositionX(x);
    valueFromKnob();
    setMeter();
    // Holds the slider through the owner's handler, which may remove it.
    RefPtr<NodeCommonSlider> keep(this);
    if (ownerBase) ownerBase->eventFromView("onSlide", this);
    if (ownerNode) ownerNode->eventFromView("onSlide", this);
}

void NodeCommonSlider::onTouchEnded(Touch*, Event*) {}

void NodeCommonSlider::onTouchCancelled(Touch*, Event*) {}

// Expects a fraction from 0 to 1, as the limits are applied only in a drag. Before the slider is
// built the call does nothing, and the starting place comes from "DEFAULT".
void NodeCommonSlider::setValue(float fraction) {
    if (!knob) return;
    knob->setPositionX(width * fraction);
    valueFromKnob();
    setMeter();
}

void NodeCommonSlider::valueFromKnob() {
    // A track of no width has no places; its knob stands at the left end.
    value = width > 0 ? knob->getPositionX() / width : 0.0f;
}

void NodeCommonSlider::setMeter() {
    if (type != 1 || !meter) return;
    // A meter 300 wide at value 0.25 shows its left 75.
    meter->setTextureRect(Rect(0, 0, meterRect.size.width * value, meterRect.size.height));
}
