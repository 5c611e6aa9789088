/*
 * Shows a player's leader card as an icon and turns touches on it into a message to the owner
 * panel or a profile popup. Creation only stores the scene, owner, record and size; the first
 * onEnter builds the pictures and the touch listener from them. Touches pass through tapRule,
 * which update advances every frame and whose answer in onTouchEnded decides whether the owner
 * hears of the tap. The direct-profile menu is a second path that uses neither tapRule nor the
 * owner, only the scene.
 */
#include "widgets/NodeCommonFriendButton.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using widgetpictures::fitWidth;
using widgetpictures::pictureOrEmpty;

namespace {

using records::intOf;

using records::textOf;

// A key that holds a number counts as having no text, whatever the number.
bool hasText(const Record& r, const char* key) {
    auto it = r.find(key);
    return it != r.end() && it->second.getType() == Value::Type::STRING && !it->second.asString().empty();
}

}  // namespace

NodeCommonFriendButton* NodeCommonFriendButton::createWithParentNode(Base* scene, BaseNode* owner, Record player,
                                                                     float size) {
    auto* button = engine::createWithInit<NodeCommonFriendButton>();
    if (!button) return nullptr;
    button->ownerBase = scene;
    button->parentNode = owner;
    button->playerRecord = std::move(player);
    button->iconSize = size;
    return button;
}

NodeCommonFriendButton::~NodeCommonFriendButton() = default;

void NodeCommonFriendButton::eventFromView(const std::string&, Ref*) {}

int NodeCommonFriendButton::leaderCharaId(const Record& player) {
    int id = intOf(player, "LEADER_CHARA_ID");
    return id != 0 ? id : intOf(player, "lcharaid");
}

int NodeCommonFriendButton::leaderCharaStatus(const Record& player) {
    // The test is on the id, not on the status, so both values come from the same pair of keys as
    // in leaderCharaId; a status of 0 beside a valid id is kept.
    return intOf(player, "LEADER_CHARA_ID") != 0 ? intOf(player, "LEADER_CHARA_STATUS")
                                                  : intOf(player, "lcharastatus");
}

Record NodeCommonFriendButton::profileRecord(const Record& player) {
    // One test picks the spelling for all five fields, so the two sets are never mixed. With
    // "USER_ID" empty and "userid" "77", the rank, name and card are read from the lower-case keys
    // too.
    bool upper = hasText(player, "USER_ID");
    Record profile;
    profile["userid"] = textOf(player, upper ? "USER_ID" : "userid");
    profile["userrank"] = intOf(player, upper ? "USER_RANK" : "userrank");
    profile["username"] = textOf(player, upper ? "USER_NAME" : "username");
    profile["lcharaid"] = intOf(player, upper ? "LEADER_CHARA_ID" : "lcharaid");
    profile["lcharastatus"] = intOf(player, upper ? "LEADER_CHARA_STATUS" : "lcharastatus");
    return profile;
}

void NodeCommonFriendButton::onEnter() {
    BaseNode::onEnter();
    getSize();
    // A button that enters again keeps its pictures and listener; a second setUp would add another
    // set of both. Changing playerRecord or iconSize after the first entry therefore leaves the
    // pictures as they are.
    if (!iconHolder) setUp();
    scheduleUpdate();
}

void NodeCommonFriendButton::setUp() {
    tapRule = NodeCommonTapRule();
    int id = leaderCharaId(playerRecord);
    int status = leaderCharaStatus(playerRecord);
    Record master = DataMaster::getInstance()->getCharaData(id);
    int type = intOf(master, "TYPE");
    int rarity = intOf(master, "RARE");

    iconHolder = Node::create();
    iconHolder->setContentSize(Size(iconSize, iconSize));
    frameBackground = pictureOrEmpty(Manager::getPathServerCharaFrame(type, rarity, 1));
    std::string iconPath = Manager::getPathServerCharaImage(id, status, 0);
    if (!widgetpictures::exists(iconPath)) iconPath = "image/another/icon_noget.png";
    charaIcon = pictureOrEmpty(iconPath);
    frameFront = pictureOrEmpty(Manager::getPathServerCharaFrame(type, rarity, 2));
    // The list order is the drawing order: back of the frame, icon, front of the frame.
    for (Sprite* picture : {frameBackground, charaIcon, frameFront}) {
        fitWidth(picture, iconSize);
        picture->setPosition(0, 0);
        iconHolder->addChild(picture);
    }
    addChild(iconHolder, 0);

    // The callbacks read charaIcon, so the listener is added only once the icon exists.
    NodeCommonTapRule::listen(this, {[this](const Vec2& p) {
                                         if (tapRule.began(p, NodeCommonTapRule::hits(charaIcon, p))) btnEffect(this);
                                     },
                                     [this](const Vec2& p) { tapRule.moved(p); },
                                     [this](const Vec2& p) { onTouchEnded(p); }});
}

void NodeCommonFriendButton::update(float) { tapRule.advance(); }

void NodeCommonFriendButton::onTouchEnded(const Vec2& point) {
    // ended is asked first, even without an owner, so that the rule learns of the end of the touch
    // in either case.
    if (!tapRule.ended(NodeCommonTapRule::hits(charaIcon, point)) || !parentNode) return;
    // The owner may remove this button while handling the tap; the reference keeps it alive until
    // the call returns.
    RefPtr<NodeCommonFriendButton> keep(this);
    parentNode->eventFromView("onFriendTap", this);
}

void NodeCommonFriendButton::setTouchDirectProfile() {
    // Calling this twice must not stack a second menu on the icon.
    if (getChildByTag(kTagDirectProfile)) return;
    // Both states are fully transparent, since the item only has to have a size that can be hit.
    LayerColor* normal = LayerColor::create(Color4B(0, 0, 0, 0), iconSize, iconSize);
    LayerColor* pressed = LayerColor::create(Color4B(0, 0, 0, 0), iconSize, iconSize);
    auto* item = MenuItemSprite::create(normal, pressed, [this](Ref*) { showProfile(); });
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(0, 0);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(0, 0);
    addChild(menu, 5, kTagDirectProfile);
}

void NodeCommonFriendButton::showProfile() {
    if (!DataUser::getInstance()->isTutorialEnd || !ownerBase) return;
    Record profile = profileRecord(playerRecord);
    if (ownerBase->isProfileOpen) return;
    // Played after all the checks, so a refused request stays silent.
    Manager::playSE("se_btn_positive", true);
    ownerBase->showProfilePopup(profile);
}
