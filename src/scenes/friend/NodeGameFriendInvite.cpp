/*
 * Shows the stamps earned in the invitation campaign and hands the closing over to the scene. On
 * first entry the device's invitation records are read, and one picture is drawn for each, up to
 * the limit. The close button goes through onBack and this node's own eventFromView to the scene,
 * which then removes the node.
 */
#include "scenes/friend/NodeGameFriendInvite.h"

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "widgets/WidgetPictures.h"

using engine::Vec2;

NodeGameFriendInvite* NodeGameFriendInvite::createWithParent(Base* scene) {
    return createFor<NodeGameFriendInvite>(scene);
}

bool NodeGameFriendInvite::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameFriendInvite");
    return true;
}

void NodeGameFriendInvite::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
}

void NodeGameFriendInvite::initValues() {
    inviteEventId = 1;
    inviteList = DataUser::getInstance()->userFriendInvite_get(inviteEventId);
    // The home panel tests the same key before it offers the invitation button, so the text and
    // the id at its end must stay equal in both places.
    if (static_cast<int>(inviteList.size()) >= kMaxStamps)
        AppData::setBool("IS_SHOW_FRIEND_INVITE_CLEAR_" + std::to_string(inviteEventId), true);
}

Vec2 NodeGameFriendInvite::stampPosition(int index, float height) {
    // Columns are 130 apart, four to a row. Index 0 gives (587, height - 344); index 5 gives
    // column 1 of the second row, (717, height - 467). An index of 8 or more would land on the
    // second row again, so the caller caps it.
    return Vec2(587.0f + 130.0f * (index % 4), height - (index < 4 ? 344.0f : 467.0f));
}

void NodeGameFriendInvite::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    baseLayer = engine::LayerColor::create(engine::Color4B(30, 30, 30, 170), w, h);
    Base::addTouchBlocker(baseLayer);
    addChild(baseLayer, 0);
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(visibleSize);
    // Only the inner layer grows from nothing; the dim layer has full size at once and so blocks
    // touches during the animation.
    layer->setScale(0.0f);
    baseLayer->addChild(layer);
    layer->runAction(engine::ScaleTo::create(0.1f, 1.0f));

    const std::string folder = "image/friend/" + std::to_string(inviteEventId) + "/";
    widgetpictures::addPicture(layer, folder + "bg_reward.png", Vec2(w / 2, h / 2), 0);
    engine::MenuItemImage* close = widgetpictures::addImageButton(layer, "image/friend/btn_close.png",
                                                              Vec2(w - 60, h / 2 + 220), 3, 0,
                                                              [this](engine::Ref* s) { onBack(s); });
    close->setName("onBack");
    const int stamps = std::min(static_cast<int>(inviteList.size()), kMaxStamps);
    for (int i = 0; i < stamps; ++i) widgetpictures::addPicture(layer, folder + "icon_get.png", stampPosition(i, h), 3);
}

void NodeGameFriendInvite::onBack(engine::Ref* sender) {
    if (isAnimating) return;
    isAnimating = true;  // stays set: the pop-up goes away
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    eventFromView("backToTop", nullptr);
}

void NodeGameFriendInvite::eventFromView(const std::string& event, engine::Ref*) {
    if (event != "backToTop" || !ownerBase) return;
    // The scene answers by removing this node, which may drop its last reference while this call
    // is still running.
    engine::RefPtr<NodeGameFriendInvite> keep(this);
    ownerBase->eventFromView("closeInviteNode", nullptr);
}
