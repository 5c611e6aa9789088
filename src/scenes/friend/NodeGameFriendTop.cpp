/*
 * Runs the home panel: three menus that lead to lists, a fourth that opens the id search, and the
 * invitation button while rewards are on offer. A list menu first slides the panel out; the event
 * given to hideNodes then returns to eventFromView, which passes it to the scene to open the list.
 * The search pop-up belongs to this node and sends its request itself, while the answer goes to
 * the scene. The scene also writes the counts, and a count above the one stored on the device
 * brings a new mark and, for two menus, a voice.
 */
#include "scenes/friend/NodeGameFriendTop.h"

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/friend/FriendRows.h"
#include "widgets/WidgetPictures.h"

using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::Vec2;
using records::intOf;
using records::textOf;

namespace {

// Used for the reward lookup, the picture folder and the key of the completion flag. The
// invitation pop-up sets that flag under its own event id, also 1, so the two numbers must stay
// equal.
constexpr int kInviteCampaign = 1;
// The position is the menu's tag: menu 1 sends "onRequesting". The same names are given to
// hideNodes and recognised again in eventFromView.
const char* const kMenuEvents[] = {"onList", "onRequesting", "onRequested"};

std::string pastCountKey(int menu) { return "PAST_FRIEND_COUNT" + std::to_string(menu); }

// A label of the size-14 bold font, as wide as its text and 30 high, left-aligned.
Label* countLabel(engine::Node* parent, const std::string& text, const char* colour, float x, int tag) {
    Label* label = Manager::getCommonLbl2(14);
    label->setString(text);
    // Measured after the text is set and before addLabel gives the label a fixed box, so the box
    // fits the text and the caller can place the next label directly behind it.
    const float width = label->getContentSize().width;
    widgetpictures::addLabel(parent, label, text, colour, TextHAlignment::LEFT, Size(width, 30), Vec2(x, 8), 1);
    label->setTag(tag);
    return label;
}

}  // namespace

NodeGameFriendTop* NodeGameFriendTop::createWithParent(Base* scene) { return createFor<NodeGameFriendTop>(scene); }

bool NodeGameFriendTop::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameFriendTop");
    getSize();
    // Built in init and not on first entry, so the menu buttons exist as soon as the scene has
    // created the panel and can take their counts.
    setUpUi();
    return true;
}

int NodeGameFriendTop::openInviteRewards() {
    DataUser* user = DataUser::getInstance();
    const RecordList& rewards = DataMaster::getInstance()->getFriendInviteRewardData(kInviteCampaign);
    // Each of these cases hides the button: no positive serverFriendInvite, no reward data, or a
    // campaign already marked complete.
    if (user->serverFriendInvite <= 0 || rewards.empty() ||
        AppData::getBool("IS_SHOW_FRIEND_INVITE_CLEAR_" + std::to_string(kInviteCampaign))) {
        return -1;
    }
    // Rewards still open: 8 rewards and 3 bookings give 5. A result of 0 still shows the button,
    // with "0" on it. More bookings than rewards give a negative number, which hides it just as -1
    // does.
    return static_cast<int>(rewards.size()) - static_cast<int>(user->userFriendInvite_get(kInviteCampaign).size());
}

void NodeGameFriendTop::setUpUi() {
    const float h = visibleSize.height;
    baseLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, h);
    addChild(baseLayer, 0);

    leftNodes.push_back(widgetpictures::addPicture(baseLayer, "image/friend/header_friendhome.png", Vec2(240, 598), 1));
    engine::MenuItemImage* back = widgetpictures::addImageButton(baseLayer, "image/system/btn_back.png", Vec2(50, h - 43), 2,
                                                             0, [this](engine::Ref* s) { onBackHome(s); });
    back->setName("onBack");
    // The slide lists hold the button's parent, the menu around it, and not the button itself.
    leftNodes.push_back(back->getParent());

    for (int i = 0; i < 4; ++i) {
        engine::MenuItemImage* button =
            widgetpictures::addImageButton(baseLayer, "image/friend/btn_menu" + std::to_string(i + 1) + ".png",
                                       Vec2(700, h - 166 - 128 * i), 2, i, [this](engine::Ref* s) { onMenu(s); });
        // The surrounding menu gets the same tag as its button, because menuButton searches both
        // levels with one number. With a height of 640, menus 0 to 3 stand at y 474, 346, 218 and
        // 90.
        button->getParent()->setTag(i);
        button->setName("menu" + std::to_string(i));
        rightNodes.push_back(button->getParent());
    }

    const int open = openInviteRewards();
    if (open >= 0) {
        engine::MenuItemImage* invite = widgetpictures::addImageButton(
            baseLayer, "image/friend/" + std::to_string(kInviteCampaign) + "/btn_friend_reward.png", Vec2(1012, 90), 2,
            0, [this](engine::Ref* s) { onFriendInvite(s); });
        invite->getParent()->setTag(kInviteMenuTag);
        invite->setName("onFriendInvite");
        Label* count = Manager::getCommonLbl2(14);
        count->setHorizontalAlignment(TextHAlignment::LEFT);
        count->setTextColor(Manager::hexToColor("ff5a98", 255));
        count->enableOutline(engine::Color4B(255, 255, 255, 255), 2);
        count->setString(std::to_string(open));
        count->setPosition(47, 69);
        invite->addChild(count, 1, 1);
        leftNodes.push_back(invite->getParent());
    }

    // Comes after every part has been added to leftNodes or rightNodes; a part added later would
    // miss this placing.
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameFriendTop::eventFromView(const std::string& event, engine::Ref*) {
    for (const char* relayed : kMenuEvents) {
        // Only the three menu events go on to the scene; others, such as "onEndShowNodes", end
        // here.
        if (event == relayed && ownerBase) {
            engine::RefPtr<NodeGameFriendTop> keep(this);
            ownerBase->eventFromView(event, nullptr);
        }
    }
}

// ===================================================================================== buttons

void NodeGameFriendTop::onBackHome(engine::Ref*) {
    Manager::playSE("se_btn_positive", true);
    Manager::gotoScene(0);
}

void NodeGameFriendTop::onMenu(engine::Ref* sender) {
    if (isAnimating) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // Blocks further presses while the panel slides out. The search menu clears it again below,
    // since there the panel stays where it is.
    isAnimating = true;
    Manager::playSE("se_btn_positive", true);
    btnEffect(button);
    const int menu = button->getTag();
    if (menu >= 0 && menu <= 2) {
        // Sent at once, so the leader card leaves together with the panel; the menu's own event
        // follows only after the slide.
        if (ownerBase) ownerBase->eventFromView("hideLeaderCharaImg", nullptr);
        hideNodes(kMenuEvents[menu]);
        return;
    }
    isAnimating = false;
    if (!isSearchPopupOpen) openSearchPopup();
}

void NodeGameFriendTop::onFriendInvite(engine::Ref* sender) {
    if (isAnimating) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    if (ownerBase) ownerBase->eventFromView("showInviteNode", nullptr);
}

// ===================================================================================== id search

void NodeGameFriendTop::openSearchPopup() {
    // Set first, so another press on the search menu does not build a second pop-up over this one.
    isSearchPopupOpen = true;
    const std::string ownId = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");

    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B(30, 30, 30, 170), visibleSize.width, visibleSize.height);
    Base::addTouchBlocker(dim);
    // The very high z order puts the pop-up above the panel's other children, and the tag lets
    // closeSearchPopup find it without a stored pointer.
    addChild(dim, 999999999, kSearchPopupTag);
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(visibleSize);
    dim->addChild(layer);
    engine::Sprite* frame = widgetpictures::addPicture(
        layer, "image/friend/frame_kensaku.png", Vec2(visibleSize.width / 2, visibleSize.height / 2), 0);
    const Size fs = frame->getContentSize();

    // Made without a parent, because the menu item created next takes the label as its content.
    Label* idLabel = widgetpictures::addLabel(nullptr, Manager::getCommonLbl2(16), ownId, "333333", TextHAlignment::CENTER,
                                          Size(416, 30), Vec2::ZERO, 0);
    auto* copy = engine::MenuItemLabel::create(idLabel, [this](engine::Ref* s) { onCopyId(s); });
    copy->setName("onCopyId");
    engine::Menu* copyMenu = engine::Menu::createWithItem(copy);
    copyMenu->setPosition(268, 123);
    frame->addChild(copyMenu);

    idEditBox = engine::ui::EditBox::create(Size(420, 50), "image/btn_dmy.png");
    // If the edit box cannot be created, the pop-up still opens; onSearch then treats the text as
    // empty.
    if (idEditBox) {
        idEditBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
        idEditBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
        idEditBox->setName("idEditBox");
        idEditBox->setDelegate(this);
        idEditBox->setPosition(fs.width / 2 + 136, 43);
        idEditBox->setMaxLength(10);
        idEditBox->setFont("A-OTF-ShinMGoPro-DeBold.otf", 16);
        idEditBox->setPlaceholderFont("A-OTF-ShinMGoPro-DeBold.otf", 16);
        idEditBox->setFontColor(engine::Color3B(255, 255, 255));
        idEditBox->setPlaceholderFontColor(engine::Color3B(255, 255, 255));
        idEditBox->setPlaceHolder("入力してください");
        frame->addChild(idEditBox, 2);
    }
    engine::MenuItemImage* search = widgetpictures::addImageButton(frame, "image/friend/btn_kensaku.png",
                                                               Vec2(fs.width / 2, -56), 3, 0,
                                                               [this](engine::Ref* s) { onSearch(s); });
    search->setName("onSearch");
    engine::MenuItemImage* close = widgetpictures::addImageButton(frame, "image/friend/btn_close.png",
                                                              Vec2(fs.width, fs.height), 3, 0, [this](engine::Ref*) {
                                                                  Manager::playSE("se_btn_negative", true);
                                                                  closeSearchPopup();
                                                              });
    close->setName("onClose");
}

void NodeGameFriendTop::closeSearchPopup() {
    // The edit box lives inside the pop-up, so the pointer is cleared before the removal can
    // destroy it.
    idEditBox = nullptr;
    removeChildByTag(kSearchPopupTag);
    isSearchPopupOpen = false;
}

void NodeGameFriendTop::onCopyId(engine::Ref*) {
    Manager::playSE("se_btn_positive", true);
    const std::string ownId = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    NativeLauncher::nativeLaunch("onClipBoard", ownId.c_str(), "", "", 0, 0, 0);
    if (ownerBase) ownerBase->showPopup(friendrows::notice("あなたのID", "コピーしました"));
}

void NodeGameFriendTop::onSearch(engine::Ref* sender) {
    isSearchPopupOpen = false;
    // Copied into a string of its own, because closing the pop-up removes the edit box before the
    // search is sent.
    const std::string text = idEditBox ? idEditBox->getText() : std::string();
    if (text.empty()) {
        // The pop-up stays open; a second menu 3 must not open another one.
        isSearchPopupOpen = getChildByTag(kSearchPopupTag) != nullptr;
        return;
    }
    Manager::playSE("se_btn_positive", true);
    // Has to run before the pop-up is closed, as the pressed button is part of it.
    btnEffect(dynamic_cast<engine::Node*>(sender));
    closeSearchPopup();
    // The answer reaches the scene as "onSearchServerFriendInfoComplete", and the scene opens the
    // result panel.
    DataServer::getInstance()->searchServerFriendInfo(text);
}

void NodeGameFriendTop::editBoxReturn(engine::ui::EditBox* editBox) {
    // The search starts only from the search button.
    (void)editBox->getText();
}

// ===================================================================================== counts and voices

engine::MenuItem* NodeGameFriendTop::menuButton(int menu) const {
    engine::Node* holder = baseLayer ? baseLayer->getChildByTag(menu) : nullptr;
    // The inner search uses the same tag as the outer one. A missing layer, menu or button gives
    // null, which the callers test.
    return holder ? dynamic_cast<engine::MenuItem*>(holder->getChildByTag(menu)) : nullptr;
}

void NodeGameFriendTop::setMenuLabel(int menu, int count) {
    engine::MenuItem* button = menuButton(menu);
    if (!button || menu < 0 || menu > 2) return;
    // Takes away the caption, number and unit of the last call, which carry tags 3, 2 and 1;
    // otherwise old and new text would lie over each other.
    for (int tag = 1; tag <= 4; ++tag) widgetpictures::removeChildWithTag(button, tag);

    const char* caption = menu == 1 ? "申請中" : menu == 2 ? "承認待ち" : "フレンド";
    float x = 24;
    // x moves on by the width of each label. A caption 56 wide puts the number at 24 + 56 = 80,
    // and a number 10 wide puts the unit at 90.
    x += countLabel(button, caption, "333333", x, 3)->getContentSize().width;
    x += countLabel(button, std::to_string(count), "ff5a98", x, 2)->getContentSize().width;
    countLabel(button, "人", "333333", x, 1);

    const int past = AppData::getInt(pastCountKey(menu));
    // A fall is stored too: after 5 then 4, a return to 5 counts as a rise and is marked again. An
    // unchanged count writes nothing.
    if (past != count) AppData::setInt(pastCountKey(menu), count);
    if (past < count) {
        // From 3 to 5 the mark is added under its own tag, by which clearNewLabel removes it when
        // the list is opened. Menu 1, the player's own requests, gets the mark but no voice.
        widgetpictures::addPicture(button, "image/friend/icon_new.png", Vec2(270, 97), 1)->setTag(kNewMarkTag);
        if (menu == 0) isFriendNewVoice = true;
        if (menu == 2) isFriendOfferVoice = true;
    }
}

void NodeGameFriendTop::clearNewLabel(int menu) {
    if (engine::MenuItem* button = menuButton(menu)) widgetpictures::removeChildWithTag(button, kNewMarkTag);
}

void NodeGameFriendTop::playSound() {
    if (!isFriendNewVoice && !isFriendOfferVoice) return;
    DataUser* user = DataUser::getInstance();
    const int cardId = intOf(user->userParty_get(user->selectedPartyId), "CHARA_ID_1");
    // The voice belongs to the first card of the selected team: its GIRL_NO becomes part of the
    // file name.
    const int girl = intOf(user->userChara_get(cardId), "GIRL_NO");
    // One voice for each call, with new friends first. If both flags are set, the offer flag stays
    // set and its voice waits for the next call.
    if (isFriendNewVoice) {
        // Cleared before playing, so one rise is announced once, however often the summary
        // arrives.
        isFriendNewVoice = false;
        Manager::stopVOICE();
        Manager::playVOICE("friend/friendnew" + std::to_string(girl) + "_1", true);
    } else {
        isFriendOfferVoice = false;
        Manager::playVOICE("friend/friendoffer" + std::to_string(girl) + "_1", true);
    }
}
