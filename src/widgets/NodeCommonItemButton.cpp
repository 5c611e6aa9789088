/*
 * Turns an item picture into a tappable button whose image is loaded late. The sprite starts out
 * empty; update checks the button's position each frame and loads the image once. Touches go
 * through tapRule, and an accepted tap is passed to parentNode while the button is enabled. The
 * selection and order frames are child nodes that are found again by tag for removal.
 */
#include "widgets/NodeCommonItemButton.h"

#include <cstdio>

#include "app/Manager.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using widgetpictures::pictureOrEmpty;

NodeCommonItemButton* NodeCommonItemButton::createWithParent(Base* scene, BaseNode* owner, int itemId, float size) {
    auto* button = engine::createWithInit<NodeCommonItemButton>();
    if (!button) return nullptr;
    button->ownerBase = scene;
    button->parentNode = owner;
    button->itemId = itemId;
    button->iconSize = size;
    button->picture = Sprite::create();
    button->addChild(button->picture, 1);
    button->needsLaterSetUp = true;
    return button;
}

NodeCommonItemButton::~NodeCommonItemButton() = default;

void NodeCommonItemButton::eventFromView(const std::string&, Ref*) {}

void NodeCommonItemButton::onEnter() {
    BaseNode::onEnter();
    if (!listening_) {
        // onEnter runs again when the button returns to a scene; the flag keeps the touch handlers
        // from being registered twice.
        listening_ = true;
        NodeCommonTapRule::listen(this, {[this](const Vec2& p) {
                                             if (tapRule.began(p, NodeCommonTapRule::hits(picture, p))) btnEffect(this);
                                         },
                                         [this](const Vec2& p) { tapRule.moved(p); },
                                         [this](const Vec2& p) { onTouchEnded(p); }});
    }
    scheduleUpdate();
}

void NodeCommonItemButton::update(float) {
    if (!needsLaterSetUp) return;
    // World space takes in the movement of the parents. With a visible width of 960, x 0 and x 960
    // still wait, while x 1 loads.
    float x = convertToWorldSpace(Vec2::ZERO).x;
    if (!(x > 0.0f && x < visibleSize.width)) return;
    needsLaterSetUp = false;
    widgetpictures::loadInto(picture, Manager::getPathServerItem(itemId), iconSize);
}

void NodeCommonItemButton::onTouchEnded(const Vec2& point) {
    // ended comes first in the condition so that tapRule sees the end of a press on a disabled
    // button too.
    if (!tapRule.ended(NodeCommonTapRule::hits(picture, point)) || !isEnabled || !parentNode) return;
    // The owner may remove this button while handling the event; the reference keeps it alive
    // until the call returns.
    RefPtr<NodeCommonItemButton> keep(this);
    parentNode->eventFromView("onCommonItemTap", this);
}

void NodeCommonItemButton::setSelected(bool selected, float scale) {
    if (selected) {
        Sprite* frame = pictureOrEmpty("image/lesson/frame_select_0.png");
        frame->setScale(scale);
        addChild(frame, 2, kTagSelected);
        isSelected = true;
    } else {
        if (Node* frame = getChildByTag(kTagSelected)) frame->removeFromParent();
        isSelected = false;
    }
}

void NodeCommonItemButton::setItemSaleSelected(bool selected) { setSelected(selected, 1.14f); }
void NodeCommonItemButton::setItemSelected(bool selected) { setSelected(selected, 1.0f); }

void NodeCommonItemButton::setItemSelectedOrder(int order) {
    selectedOrder = order;
    widgetpictures::addSelectedOrderFrame(this, order, kTagSelectedOrder);
}

void NodeCommonItemButton::unsetItemSelectedOrder() {
    selectedOrder = -1;
    widgetpictures::removeChildWithTag(this, kTagSelectedOrder);
}

void NodeCommonItemButton::setEnable() {
    isEnabled = true;
    if (picture) picture->setColor(Color3B::WHITE);
}

// Holds back the tap event and dims the picture to 153 of 255, which is 60 percent.
void NodeCommonItemButton::setDisable(int) {
    isEnabled = false;
    if (picture) picture->setColor(Color3B(153, 153, 153));
}
