/*
 * Feeds the touches on a picture into a tap rule and calls the callback when the rule reports a
 * tap. The press starts the rule, moves and the per-frame update keep it informed, and the release
 * asks for its verdict. The picture doubles as hit area and as the sign that the button is already
 * built.
 */
#include "widgets/NodeCommonScrollButton.h"

#include "platform/EventDispatcher.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

NodeCommonScrollButton* NodeCommonScrollButton::createWithParams(const std::string& pictureFile, Callback callback) {
    return createWithParams(false, pictureFile, std::move(callback));
}

NodeCommonScrollButton* NodeCommonScrollButton::createWithParams(bool isSpriteFrameName, const std::string& name,
                                                                 Callback callback) {
    auto* button = engine::createWithInit<NodeCommonScrollButton>();
    if (!button) return nullptr;
    button->isSpriteFrameName = isSpriteFrameName;
    button->pictureName = name;
    button->callback = std::move(callback);
    return button;
}

NodeCommonScrollButton::~NodeCommonScrollButton() = default;

void NodeCommonScrollButton::eventFromView(const std::string&, Ref*) {}

void NodeCommonScrollButton::onEnter() {
    BaseNode::onEnter();
    getSize();
    if (picture) {  // entering again after a removal: everything is there
        scheduleUpdate();
        return;
    }
    tapRule = NodeCommonTapRule();
    // Lets a fade of the button reach the picture, which is its child.
    setCascadeOpacityEnabled(true);
    Sprite* sprite = isSpriteFrameName ? Sprite::createWithSpriteFrameName(pictureName)
                                       : Sprite::create(pictureName);
    // An empty sprite stands in when loading fails, so picture is never null once built.
    picture = sprite ? sprite : Sprite::create();
    picture->setOpacity(255);
    addChild(picture, 0);
    listener = NodeCommonTapRule::listen(this, {[this](const Vec2& p) { onTouchBegan(p); },
                                                [this](const Vec2& p) { tapRule.moved(p); },
                                                [this](const Vec2& p) { onTouchEnded(p); }});
    scheduleUpdate();
}

void NodeCommonScrollButton::update(float) { tapRule.advance(); }

void NodeCommonScrollButton::onTouchBegan(const Vec2& point) {
    // A press beside the picture ends here, without effect and without swallowing, so it still
    // reaches what lies below.
    if (!tapRule.began(point, NodeCommonTapRule::hits(picture, point))) return;
    if (effectEnable) btnEffect(this);
    if (!underEnable && listener) listener->setSwallowTouches(true);
}

void NodeCommonScrollButton::onTouchEnded(const Vec2& point) {
    // The rule is told of each release, even with no callback set, so that a press does not stay
    // open.
    bool tapped = tapRule.ended(NodeCommonTapRule::hits(picture, point));
    if (!underEnable && listener) listener->setSwallowTouches(false);
    if (!tapped || !callback) return;
    // The callback may remove this button or set another callback; the reference and the copy keep
    // both alive during the call.
    RefPtr<NodeCommonScrollButton> keep(this);
    Callback call = callback;
    call(this);
}
