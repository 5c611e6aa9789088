/*
 * Gives panels their shared behaviour: building on first entry, sliding parts in and out, and
 * reporting by event name. A slide moves the nodes in leftNodes and rightNodes by one visible
 * width, with isAnimating on until the event has been delivered to the panel's own eventFromView.
 * The event handlers here are empty, so a subclass overrides those it needs. Nodes put in the two
 * lists must stay alive while they are listed, as the lists hold plain pointers.
 */
#include "framework/BaseNode.h"

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/Menu.h"
#include "framework/EntryScope.h"

using namespace engine;

namespace {
const char* badgePicture(bool disabled) {
    return disabled ? "image/lesson/btn_badge_off.png" : "image/lesson/btn_badge_on.png";
}
}  // namespace

BaseNode* BaseNode::create() { return engine::createWithInit<BaseNode>(); }

BaseNode::BaseNode() = default;

BaseNode::~BaseNode() {
    ownerBase = nullptr;
    if (contentLayer) {
        // Only when the layer hangs elsewhere; a child of this panel goes with it anyway.
        if (contentLayer->getParent() && contentLayer->getParent() != this) contentLayer->removeFromParent();
        contentLayer = nullptr;
    }
    leftNodes.clear();
    rightNodes.clear();
}

bool BaseNode::init() {
    if (!Node::init()) return false;
    isAnimating = false;
    isPopupOpen = false;
    leftNodes.clear();
    rightNodes.clear();
    getSize();
    setName("BaseNode");
    return true;
}

void BaseNode::onEnter() {
    Node::onEnter();
    if (entered_) return;
    // Set before onFirstEnter, so that an entry caused while the panel is being built does not
    // build it twice.
    entered_ = true;
    EntryScope entry;  // the panel's first entry: reads on one connection, pictures looked up once
    onFirstEnter();
}

void BaseNode::addChild(Node* child) { Node::addChild(child); }
void BaseNode::addChild(Node* child, int localZOrder) { Node::addChild(child, localZOrder); }
void BaseNode::addChild(Node* child, int localZOrder, int tag) { Node::addChild(child, localZOrder, tag); }
void BaseNode::addChild(Node* child, int localZOrder, const std::string& name) {
    Node::addChild(child, localZOrder, name);
}

void BaseNode::eventFromView(const std::string&, Ref*) {}
void BaseNode::eventParamFromView(const std::string&, Record) {}
void BaseNode::onCharaFavorite(bool, int) {}

void BaseNode::getSize() {
    Director* director = Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
}

// The anchor goes to the middle so that the node grows about its centre. The effect ends at scale
// 1, whatever scale the node had before.
void BaseNode::btnEffect(Node* node) {
    if (!node) return;
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->runAction(Sequence::create(EaseIn::create(ScaleTo::create(0.08f, 1.2f), 2.0f),
                                     EaseOut::create(ScaleTo::create(0.08f, 1.0f), 2.0f)));
}

void BaseNode::moveInLeft(Node* node) {
    if (node) node->runAction(MoveBy::create(0.2f, Vec2(visibleSize.width, 0)));
}

void BaseNode::moveInRight(Node* node) {
    if (node) node->runAction(MoveBy::create(0.2f, Vec2(-visibleSize.width, 0)));
}

void BaseNode::moveOutLeft(Node* node) {
    if (node) node->runAction(MoveBy::create(0.2f, Vec2(-visibleSize.width, 0)));
}

void BaseNode::moveOutRight(Node* node) {
    if (node) node->runAction(MoveBy::create(0.2f, Vec2(visibleSize.width, 0)));
}

// Prepares showNodes, whose moves bring the nodes back. With a width of 960 a left node at 100
// goes to -860 and slides in to 100. A second call before the slide would put it a further width
// away.
void BaseNode::setOutPosition() {
    for (Node* node : leftNodes)
        if (node) node->setPosition(node->getPositionX() - visibleSize.width, node->getPositionY());
    for (Node* node : rightNodes)
        if (node) node->setPosition(node->getPositionX() + visibleSize.width, node->getPositionY());
}

void BaseNode::showNodes(const std::string& event) { slide(event, true); }

void BaseNode::hideNodes(const std::string& event) { slide(event, false); }

// Does not test isAnimating itself: a slide begun during another adds its moves to the running
// ones, so the test is left to the callers.
void BaseNode::slide(const std::string& event, bool in) {
    isAnimating = true;
    for (Node* node : leftNodes) in ? moveInLeft(node) : moveOutLeft(node);
    for (Node* node : rightNodes) in ? moveInRight(node) : moveOutRight(node);
    // The action runs after this call has returned, so it carries its own copy of the event name.
    std::string name = event;
    auto* deliver = CallFunc::create([this, name]() {
        // The panel may remove itself in its handler; it stays alive until the flag is cleared.
        RefPtr<BaseNode> keep(this);
        eventFromView(name, nullptr);
        isAnimating = false;
    });
    // The delay equals the 0.2 s of the moves, so the two times must be changed together.
    runAction(Sequence::create(DelayTime::create(0.2f), deliver));
}

void BaseNode::showHomeBtnOnNode() {
    auto* item = MenuItemImage::create("image/system/btn_home.png", "image/system/btn_home.png",
                                       [this](Ref* sender) { onHomeBtnOnNode(sender); });
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2(visibleSize.width - 100, visibleSize.height - 44));
    addChild(menu, 3, kHomeButtonTag);
}

void BaseNode::onHomeBtnOnNode(Ref*) {
    Manager::playSE("se_btn_positive", true);
    Manager::gotoScene(0);
}

void BaseNode::showCharaBadgeChangeBtn() {
    if (!contentLayer) return;
    const char* picture = badgePicture(DataUser::getInstance()->isBadgeChangeDisable);
    auto* item = MenuItemImage::create(picture, picture, [this](Ref* sender) { onCharaBadge(sender); });
    item->setTag(1);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2(470, visibleSize.height - 48));
    contentLayer->addChild(menu, 3, kBadgeMenuTag);
    // Joins leftNodes so that the switch slides with the other left parts; added after
    // setOutPosition it would not start outside the screen.
    leftNodes.push_back(menu);
}

void BaseNode::onCharaBadge(Ref*) {
    Manager::playSE("se_btn_positive", true);
    DataUser* user = DataUser::getInstance();
    user->isBadgeChangeDisable = !user->isBadgeChangeDisable;
    Node* menu = contentLayer ? contentLayer->getChildByTag(kBadgeMenuTag) : nullptr;
    if (auto* button = menu ? dynamic_cast<MenuItemSprite*>(menu->getChildByTag(1)) : nullptr) {
        const char* picture = badgePicture(user->isBadgeChangeDisable);
        // Two sprites are made because a node can have one parent at a time.
        button->setNormalImage(Sprite::create(picture));
        button->setSelectedImage(Sprite::create(picture));
    }
    AppData::setBool("isBadgeChangeDisable", user->isBadgeChangeDisable);
    // The event comes last, when the flag, the pictures and the stored setting agree.
    eventFromView("onCharaBadge", nullptr);
}
