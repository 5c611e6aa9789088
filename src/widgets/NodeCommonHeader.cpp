/*
 * Builds the two headers that show the user's balances and keeps them current by reading DataUser
 * again at every update. The main header adds rank, experience, stamina and the time to the next
 * recovery; the compact one shows the currencies alone. Each is set up in init and then scheduled,
 * and each update puts negative balances back to 0 before it writes the labels. Font sizes and the
 * places of wide numbers are chosen once at set-up, while texts and bars follow the data. What the
 * two headers share lies in the helpers of the anonymous namespace.
 */
#include "widgets/NodeCommonHeader.h"

#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using widgetpictures::pictureOrEmpty;

namespace {

// Length of one recovery step; refreshStamina shows what is left of the current one.
constexpr int kStaminaStepSeconds = 360;
// Balances above this, from eight digits on, get the wide place and tighter letters.
constexpr int kWideNumber = 9999999;

const char* const kPink = "ff338d";
// Colour of the stamina number while it is above the maximum; otherwise it is pink.
const char* const kBlue = "3334ff";

template <class T>
T* createHeader(Base* scene, const char* name) {
    // The scene is stored only after createWithInit returns, so set-up code in init cannot use
    // ownerBase; the button handlers read it when they are pressed.
    auto* node = engine::createWithInit<T>();
    if (!node) return nullptr;
    node->ownerBase = scene;
    node->setName(name);
    return node;
}

Sprite* addPicture(Node* parent, const char* name, const Vec2& anchor, const Vec2& position) {
    Sprite* picture = pictureOrEmpty(name);
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    parent->addChild(picture, 0);
    return picture;
}

// A currency label of the headers: regular font 16, box 300 x 30, right aligned, black text with
// a white outline of 3, at its place (the wide place, with tighter letters, for large numbers).
Label* addCurrencyLabel(Node* parent, const Vec2& place, const Vec2& widePlace, bool wide) {
    Label* label = Manager::getCommonLbl(16);
    label->setDimensions(300, 30);
    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    label->setTextColor(Color4B::BLACK);
    label->enableOutline(Color4B::WHITE, 3);
    if (wide) label->setAdditionalKerning(-1.2f);
    label->setPosition(wide ? widePlace : place);
    parent->addChild(label, 2);
    return label;
}

void addCurrencyLabels(Node* parent, Label** coin, Label** friendPoint, Label** diamond) {
    // The layout is chosen from the balances at this moment: a coin balance of 10000000 puts its
    // label at x 617 instead of 610. One that grows past the limit later keeps the normal place
    // until the header is built again. The diamond label has a single place, so it passes the same
    // one twice.
    DataUser* user = DataUser::getInstance();
    *coin = addCurrencyLabel(parent, Vec2(610, 31), Vec2(617, 31), user->userCoin > kWideNumber);
    *friendPoint = addCurrencyLabel(parent, Vec2(470, 31), Vec2(477, 31), user->userFriendPoint > kWideNumber);
    *diamond = addCurrencyLabel(parent, Vec2(280, 31), Vec2(280, 31), false);
}

void refreshCurrencyLabels(Label* coin, Label* friendPoint, Label* diamond) {
    DataUser* user = DataUser::getInstance();
    coin->setString(Manager::getCommaFormat(user->userCoin));
    friendPoint->setString(Manager::getCommaFormat(user->userFriendPoint));
    // The cast comes before the addition, so the sum is made in double and not in the balances'
    // own type.
    diamond->setString(Manager::getCommaFormat(static_cast<double>(user->userCandy) + user->userFreeCandy));
}

void addPurchaseButton(Node* parent, const Vec2& position, const std::function<void(Ref*)>& handler) {
    auto* item = MenuItemImage::create("image/system/btn_purchase.png", "image/system/btn_purchase.png", handler);
    // If the item could not be made, an empty menu takes its place, so the lines below still have
    // an object to place and add. The nullptr ends the variable argument list.
    Menu* menu = item ? Menu::create(item, nullptr) : Menu::create();
    menu->setPosition(position);
    parent->addChild(menu, 2);
}

// The balances below 0 that both headers put back (friend and story points); true when one was.
bool clampPoints(DataUser* user) {
    // The candy balances are left to each header's minusCheck, because the main header also logs
    // them and the compact one does not.
    bool changed = false;
    if (user->userFriendPoint < 0) {
        user->userFriendPoint = 0;
        changed = true;
    }
    if (user->userStoryPoint < 0) {
        user->userStoryPoint = 0;
        changed = true;
    }
    return changed;
}

void openShop(Base* scene, BaseNode* header, Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    header->btnEffect(dynamic_cast<Node*>(sender));
    // Without a scene the sound and the button effect still play, but no popup opens.
    if (scene) scene->showPurchasePopup();
}

std::string format(const char* fmt, int a) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, a);
    return buffer;
}

std::string format(const char* fmt, int a, int b) {
    // Two ints of up to 11 characters each and a slash need 23 characters at most; snprintf would
    // cut a longer text rather than write past the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, a, b);
    return buffer;
}

// A bar's texture rectangle: width in points, the picture's full height.
void setBarWidth(Sprite* bar, float width) { bar->setTextureRect(Rect(0, 0, std::max(width, 0.0f), 14)); }

}  // namespace

// ===================================================================================== main header

NodeCommonHeader* NodeCommonHeader::createWithParent(Base* scene) {
    return createHeader<NodeCommonHeader>(scene, "NodeCommonHeader");
}

bool NodeCommonHeader::init() {
    if (!BaseNode::init()) return false;
    getSize();
    setUpUi();
    // Scheduled after setUpUi, because update uses the labels and bars without testing them for
    // null.
    scheduleUpdate();
    return true;
}

void NodeCommonHeader::eventFromView(const std::string&, Ref*) {}

void NodeCommonHeader::setUpUi() {
    DataUser* user = DataUser::getInstance();
    // Decided once, while the header is built. From a need of 10000 on, the text after the slash
    // has five digits, so the experience and stamina labels get smaller fonts and other positions.
    const bool large = user->userRankExpNeed >= 10000;

    // The pictures share z 0 and so draw in the order they are added: the bars lie between the
    // background and header_main.png, with the overflow bar over the normal one. The labels at z 2
    // stay above them all.
    addPicture(this, "image/system/header_main_bg.png", Vec2::ZERO, Vec2(433, -100));
    // The anchor at the left middle keeps a bar's left end in place while setBarWidth changes its
    // width.
    expBar = addPicture(this, "image/system/bar_exp.png", Vec2(0, 0.5f), Vec2(961, 12));
    staminaBar = addPicture(this, "image/system/bar_stumina.png", Vec2(0, 0.5f), Vec2(973, -22));
    staminaOverBar = addPicture(this, "image/system/bar_stumina2.png", Vec2(0, 0.5f), Vec2(973, -22));
    staminaOverBar->setVisible(false);
    addPicture(this, "image/system/header_main.png", Vec2::ZERO, Vec2(433, -100));

    rankLabel = Manager::getCommonLbl3(42);
    rankLabel->setHorizontalAlignment(TextHAlignment::LEFT);
    rankLabel->setDimensions(300, 60);
    rankLabel->setPosition(1023, 23);
    rankLabel->setTextColor(Manager::hexToColor(kPink, 255));
    rankLabel->enableOutline(Manager::hexToColor("ffffff", 255), 5);
    rankLabel->setAdditionalKerning(1);
    addChild(rankLabel, 2);

    expLabel = Manager::getCommonLbl2(large ? 14 : 16);
    expLabel->setPosition(large ? Vec2(860, 4) : Vec2(862, 6));
    expLabel->setHorizontalAlignment(TextHAlignment::RIGHT);
    expLabel->setDimensions(200, 30);
    expLabel->setTextColor(Manager::hexToColor(kPink, 255));
    expLabel->enableOutline(Manager::hexToColor("ffffff", 255), 2);
    expLabel->setAdditionalKerning(-1);
    addChild(expLabel, 2);

    // The right end of the "/maximum" text; refreshStamina lays out both stamina texts leftwards
    // from this point.
    staminaMaxRight = large ? Vec2(1066, -28) : Vec2(1032, -26);
    for (Label** slot : {&staminaLabel, &staminaMaxLabel}) {
        Label* label = Manager::getCommonLbl2(large ? 16 : 18);
        label->setHorizontalAlignment(TextHAlignment::RIGHT);
        label->setDimensions(staminaLabelSize.width, staminaLabelSize.height);
        label->setTextColor(Manager::hexToColor(kPink, 255));
        label->enableOutline(Manager::hexToColor("ffffff", 255), 2);
        label->setAdditionalKerning(-1);
        addChild(label, 2);
        *slot = label;
    }
    // A first placement by the fixed box width. The update at the end of this method replaces it
    // with one measured from the texts.
    staminaMaxLabel->setPosition(staminaMaxRight.x - staminaLabelSize.width, staminaMaxRight.y);
    staminaLabel->setPosition(staminaMaxLabel->getPositionX() + 1 - staminaLabelSize.width, staminaMaxRight.y);

    recoveryLabel = Manager::getCommonLbl(12);
    recoveryLabel->setPosition(998, -73);
    recoveryLabel->setDimensions(110, 20);
    recoveryLabel->setHorizontalAlignment(TextHAlignment::RIGHT);
    recoveryLabel->setTextColor(Manager::hexToColor("ffffff", 255));
    recoveryLabel->setAdditionalKerning(-1);
    addChild(recoveryLabel, 2);

    addCurrencyLabels(this, &coinLabel, &friendPointLabel, &diamondLabel);
    addPurchaseButton(this, Vec2(605, 51), [this](Ref* sender) { onAddDiamond(sender); });
    // Fills the texts and bars before the header is first drawn, so it has to stay behind the
    // creation of every label. It also runs minusCheck, so building the header can already correct
    // balances and call updateUserStatus.
    update(0);
}

void NodeCommonHeader::update(float) {
    DataUser* user = DataUser::getInstance();
    // Called before the values are read for display, so the stamina shown below is the one this
    // call leaves behind.
    Manager::updateUserStamina();
    // Has to come before the currency labels, or they would show a negative balance for one frame.
    minusCheck();

    refreshCurrencyLabels(coinLabel, friendPointLabel, diamondLabel);
    rankLabel->setString(format("%03d", user->userRank));
    expLabel->setString(format("%i/%i", user->userRankExp, user->userRankExpNeed));
    // A need of 0 has no bar to fill.
    float expRatio = user->userRankExpNeed > 0
                         ? static_cast<float>(user->userRankExp) / static_cast<float>(user->userRankExpNeed)
                         : 0.0f;
    // 250 of 1000 fills a quarter of kExpBarWidth.
    setBarWidth(expBar, kExpBarWidth * expRatio);
    refreshStamina();
}

void NodeCommonHeader::refreshStamina() {
    DataUser* user = DataUser::getInstance();
    const int stamina = user->userStamina;
    const int maximum = user->userStaminaMax;

    staminaMaxLabel->setString("/" + Manager::getCommaFormat(maximum));
    // A width of 0 makes the label fit its text, so the content size read next is the text's
    // width. The string must be set before that, or the place would follow the old text.
    staminaMaxLabel->setDimensions(0, 30);
    staminaMaxLabel->setPosition(staminaMaxRight.x - staminaMaxLabel->getContentSize().width, staminaMaxRight.y);
    staminaLabel->setString(Manager::getCommaFormat(stamina));
    staminaLabel->setDimensions(0, 30);
    // The number ends one point inside the maximum's label. With the right end at 1032, a "/120"
    // 40 wide starts at 992, and an "85" 22 wide at 992 + 1 - 22 = 971.
    staminaLabel->setPosition(staminaMaxLabel->getPositionX() + 1 - staminaLabel->getContentSize().width,
                              staminaMaxRight.y);

    if (maximum <= 0) {
        // No maximum to measure against: an empty bar and no overflow.
        staminaLabel->setTextColor(Manager::hexToColor(kPink, 255));
        setBarWidth(staminaBar, 0);
        staminaOverBar->setVisible(false);
    } else if (stamina > maximum) {
        staminaLabel->setTextColor(Manager::hexToColor(kBlue, 255));
        setBarWidth(staminaBar, kStaminaBarWidth);
        // The excess is measured against the maximum as well: 150 of 100 covers half of the full
        // bar, and from 200 on the cap of 1 keeps the overflow bar at full width.
        float over = std::min(static_cast<float>(stamina - maximum) / static_cast<float>(maximum), 1.0f);
        setBarWidth(staminaOverBar, kStaminaBarWidth * over);
        staminaOverBar->setVisible(true);
    } else {
        staminaLabel->setTextColor(Manager::hexToColor(kPink, 255));
        // 30 of 120 fills a quarter. The product is made in float, so no integer division drops
        // the fraction.
        setBarWidth(staminaBar, kStaminaBarWidth * static_cast<float>(stamina) / static_cast<float>(maximum));
        staminaOverBar->setVisible(false);
    }

    if (stamina < maximum) {
        long long elapsed = static_cast<long long>(Clock::now()) - static_cast<long long>(user->userStaminaUpTime);
        // k is the number of whole steps since userStaminaUpTime and r the seconds into the
        // current one. After 800 seconds k is 2 and r is 80, so 280 seconds are shown; on an exact
        // multiple r is 0 and the full 360 appear.
        long long k = elapsed / kStaminaStepSeconds;
        long long r = elapsed - kStaminaStepSeconds * k;
        recoveryLabel->setString("あと" + Manager::getShortTimeFormat(static_cast<double>(kStaminaStepSeconds - r), 0));
    } else {
        // Also reached when the stamina is above the maximum, or when both are 0.
        recoveryLabel->setString("MAX");
    }
}

void NodeCommonHeader::minusCheck() {
    DataUser* user = DataUser::getInstance();
    bool changed = false;
    if (user->userCandy < 0) {
        // Logged before the balance is reset, so the entry still carries the amount: -5 is logged
        // as 5. Candy goes into the third argument, free candy into the fourth.
        user->userCandyLog_push("systemcheck", "3", -user->userCandy, 0);
        user->userCandy = 0;
        changed = true;
    }
    if (user->userFreeCandy < 0) {
        user->userCandyLog_push("systemcheck", "2", 0, -user->userFreeCandy);
        user->userFreeCandy = 0;
        changed = true;
    }
    // A call of its own, not the right side of an "or" with changed, which would skip the points
    // whenever a candy balance had been corrected.
    if (clampPoints(user)) changed = true;
    // update runs this check every frame, so the status is updated only after a correction, and
    // once for all four balances.
    if (changed) user->updateUserStatus();
}

void NodeCommonHeader::onAddDiamond(Ref* sender) { openShop(ownerBase, this, sender); }

// ===================================================================================== compact header

NodeCommonHeader2* NodeCommonHeader2::createWithParent(Base* scene) {
    return createHeader<NodeCommonHeader2>(scene, "NodeCommonHeader2");
}

bool NodeCommonHeader2::init() {
    if (!BaseNode::init()) return false;
    getSize();
    setUpUi();
    scheduleUpdate();
    return true;
}

void NodeCommonHeader2::eventFromView(const std::string&, Ref*) {}

void NodeCommonHeader2::setUpUi() {
    addPicture(this, "image/system/header_sub1.png", Vec2::ZERO, Vec2(433, 28));
    addCurrencyLabels(this, &coinLabel, &friendPointLabel, &diamondLabel);
    addPurchaseButton(this, Vec2(605, 48), [this](Ref* sender) { onAddDiamond(sender); });
    // Gives the labels their texts before the first update; the check for negative balances waits
    // for that update.
    refreshCurrencyLabels(coinLabel, friendPointLabel, diamondLabel);
}

void NodeCommonHeader2::update(float) {
    // Comes before the labels as in the main header. This header does not call
    // Manager::updateUserStamina, since it shows no stamina.
    minusCheck();
    refreshCurrencyLabels(coinLabel, friendPointLabel, diamondLabel);
}

// Corrects the same four balances as the main header but adds no log entries. If both headers run,
// the one that updates first makes the correction, and the other then finds nothing below 0.
void NodeCommonHeader2::minusCheck() {
    DataUser* user = DataUser::getInstance();
    bool changed = false;
    if (user->userCandy < 0) {
        user->userCandy = 0;
        changed = true;
    }
    if (user->userFreeCandy < 0) {
        user->userFreeCandy = 0;
        changed = true;
    }
    if (clampPoints(user)) changed = true;
    if (changed) user->updateUserStatus();
}

void NodeCommonHeader2::onAddDiamond(Ref* sender) { openShop(ownerBase, this, sender); }
