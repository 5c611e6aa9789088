// Base: the stamina recovery pop-ups: the shortage and recovery questions, both ending in a refill
// for diamonds, and the use of one recovery item.
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace engine;
using records::intOf;

namespace {

// The price of both diamond refills. It has to stay at two digits for the pink letters of the
// shortage question to match.
constexpr int kRefillPrice = 20;

// A number of the item pop-up: common label, centred in its box, placed by its lower-left corner.
void addNumber(Node* parent, int size, const char* colour, const std::string& text, const Size& box, const Vec2& at,
               int z = 0) {
    // The box, not the text, is what gets placed: the number is centred inside it, so a longer
    // number grows evenly to both sides and its middle stays put.
    Label* label = Manager::getCommonLbl(size);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setHorizontalAlignment(TextHAlignment::CENTER);
    label->setDimensions(box.width, box.height);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(at);
    label->setString(text);
    // A higher z draws the number over children of the same parent that were added with the
    // default 0.
    parent->addChild(label, z);
}

}  // namespace

// ===================================================================================== diamond refills

void Base::showStaminaRecoverWayPopup() {
    // Shares the flag with the other modal pop-ups, so a shortage reported while one of them is
    // open shows nothing.
    if (isPopupOpen) return;
    isPopupOpen = true;
    Layer* inner = addInnerLayer(addDimmedLayer(OverlayTag::kStaminaShortage, 178));
    Sprite* frame = addConfirmFrame(inner, "image/system/popup_1.png", "スタミナ不足");

    char text[256];
    // The four letters before the number have the indexes 0 to 3, so the digits of 20 fall on 4
    // and 5. Rewording the start of the sentence means moving the coloured range too.
    std::snprintf(text, sizeof text, "ダイヤを%d個使用して\nスタミナを回復しますか？", kRefillPrice);
    const float boxWidth = frame->getContentSize().width - 64;
    // The price's two digits (letters 4 and 5) in pink.
    addTwoColourBody(
        frame,
        [boxWidth] {
            Label* label = Manager::getCommonLbl(18);
            label->setDimensions(boxWidth, 170);
            return label;
        },
        text, "ff338d", [](int i) { return i == 4 || i == 5; }, Vec2(54, 0));
    addDiamondBalance(frame, Manager::getCommonLbl2(17), 356);

    addPopupButton(inner, "image/system/btn_no.png", Vec2(visibleSize.width / 2 - 120, 130), [this](Ref*) {
        RefPtr<Base> keep(this);
        Manager::playSE("se_btn_negative", true);
        closeStaminaRecoverWayPopup();
        eventFromView("", nullptr);
    })->setName("no");  // scripts tap them by name
    addPopupButton(inner, "image/system/btn_use_juel.png", Vec2(visibleSize.width / 2 + 120, 130), [this](Ref*) {
        RefPtr<Base> keep(this);
        Manager::playSE("se_btn_positive", true);
        // The flag must be down before the refill starts, because a short balance leads on to
        // showToBuyPopup, which refuses to open while it is set.
        closeStaminaRecoverWayPopup();
        recoverStaminaByDiamonds();
    })->setName("diamonds");
    popIn(inner);
}

// Takes the overlay away and frees the flag together; leaving the flag set would block every later
// pop-up that tests it.
void Base::closeStaminaRecoverWayPopup() {
    removeOverlay(OverlayTag::kStaminaShortage);
    isPopupOpen = false;
}

// Offers the same refill as showStaminaRecoverWayPopup with a plainer question that names no
// price. Refusing here just closes it, without an event.
void Base::showStaminaRecoverPopup() {
    if (isPopupOpen) return;
    isPopupOpen = true;
    Layer* inner = addInnerLayer(addDimmedLayer(OverlayTag::kStaminaRecover, 178));
    Sprite* frame = addConfirmFrame(inner, "image/system/popup_1.png", "スタミナ回復");

    Label* body = Manager::getCommonLbl(18);
    body->setDimensions(frame->getContentSize().width - 64, 170);
    body->setString("スタミナが不足しています。\n回復しますか？");
    addConfirmBody(frame, body);
    addDiamondBalance(frame, Manager::getCommonLbl(20), 316);

    addPopupButton(inner, "image/system/btn_no.png", Vec2(visibleSize.width / 2 - 120, 130), [this](Ref*) {
        RefPtr<Base> keep(this);
        Manager::playSE("se_btn_negative", true);
        closeStaminaRecoverPopup();
    });
    addPopupButton(inner, "image/system/btn_yes.png", Vec2(visibleSize.width / 2 + 120, 130), [this](Ref*) {
        RefPtr<Base> keep(this);
        // No sound is played here because recoverStaminaByDiamonds plays one on either of its
        // branches. The close still has to come first, for the flag's sake.
        closeStaminaRecoverPopup();
        recoverStaminaByDiamonds();
    });
    popIn(inner);
}

void Base::closeStaminaRecoverPopup() {
    removeOverlay(OverlayTag::kStaminaRecover);
    isPopupOpen = false;
}

// The common end of both questions. It tests the balance, refills, pays, commits and reports, and
// expects the calling pop-up to be closed already.
void Base::recoverStaminaByDiamonds() {
    DataUser* user = DataUser::getInstance();
    // Paid and free diamonds are added up, and exactly 20 is enough. On a shortage the method
    // leaves before anything is changed and offers the shop instead.
    if (user->userCandy + user->userFreeCandy < kRefillPrice) {
        Manager::playSE("se_btn_positive", true);
        showToBuyPopup();
        return;
    }
    Manager::playSE("se_shop_buy", true);
    // Opened before the payment, so that the spending and the status update reach
    // commitPlayerWrites in one batch.
    userdb::Batch batch;
    // One full bar on top of what is left: the stamina may pass its maximum.
    user->userStamina += user->userStaminaMax;
    user->consumeCandy(kRefillPrice, "stamina");
    // Called once the stamina field has its new value, so the status is updated from the refilled
    // number: 30 left with a maximum of 100 makes 130.
    user->updateUserStatus();
    // The success notice, and with it "onStaminaRecovered", depends on the commit; a false result
    // ends the method silently at this point.
    if (!commitPlayerWrites(batch, "stamina refill")) return;
    showPopup({{"type", 0},
               {"name", "staminaRecovered"},
               {"title", "スタミナ回復"},
               {"message", "スタミナを回復しました。"},
               {"positiveSelector", "onStaminaRecovered"}});
}

// ===================================================================================== recovery item

void Base::showUseStaminaRecoverItemPopup(int subItemId) {
    if (isPopupOpen) return;
    DataMaster* master = DataMaster::getInstance();
    DataUser* user = DataUser::getInstance();
    // The lookup takes two steps: the item's own record gives its SYSTEM, and that together with
    // the item number finds the detail record holding VALUE.
    const int system = intOf(master->getSubItemData(subItemId), "SYSTEM");
    const int value = intOf(master->getSubItemDetail(system, subItemId), "VALUE");
    Record held = user->userItem_get(subItemId);
    // With none of the item held there is nothing to ask, so no pop-up appears and no event is
    // sent.
    if (held.empty() || intOf(held, "ITEM_NUM") < 1) return;

    // Set only after the last early return. Set any sooner, a player without the item would leave
    // the flag up with no pop-up to clear it.
    isPopupOpen = true;
    Layer* inner = addInnerLayer(addDimmedLayer(OverlayTag::kStaminaItem, 178));
    Sprite* frame = Sprite::create("image/another/popup_energy_recovery1.png");
    if (!frame) frame = Sprite::create();
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(frame);
    const Size fs = frame->getContentSize();

    char text[256];
    std::snprintf(text, sizeof text, "「スタミナ回復」を%iつ使用して、スタミナを満タンにしますか？", value);
    Label* body = Manager::getCommonLbl(18);
    body->setDimensions(fs.width - 64, 170);
    body->setString(text);
    addConfirmBody(frame, body);
    // Placed after addConfirmBody on purpose: this position is the one that stands, whatever the
    // helper chose.
    body->setPosition(0, 0);

    Label* count = Manager::getCommonLbl(12);
    // Right and top alignment in a 514 by 234 box at the frame's corner pins the number's upper
    // right end to that point, so more digits extend to the left.
    count->setAlignment(TextHAlignment::RIGHT, TextVAlignment::TOP);
    count->setTextColor(Color4B::WHITE);
    count->setDimensions(514, 234);
    count->setAnchorPoint(Vec2::ZERO);
    count->setPosition(0, 0);
    count->setString(std::to_string(intOf(held, "ITEM_NUM")));
    frame->addChild(count);

    // Present stamina on the left, maximum on the right. Both boxes are 100 wide, so offsets of
    // -130 and +30 put their middles 80 left and 80 right of the frame's centre.
    addNumber(frame, 18, "333333", std::to_string(user->userStamina), Size(100, 30), Vec2(fs.width / 2 - 130, 10), 4);
    addNumber(frame, 18, "ff338d", std::to_string(user->userStaminaMax), Size(100, 30), Vec2(fs.width / 2 + 30, 10), 4);

    addPopupButton(inner, "image/system/btn_no.png", Vec2(visibleSize.width / 2 - 150, 100), [this](Ref*) {
        RefPtr<Base> keep(this);
        Manager::playSE("se_btn_negative", true);
        closeUseStaminaRecoverItemPopup();
        eventFromView("onCancelUseStaminaRecoverItem", nullptr);
    });
    // The handler captures only the screen and the item number and reads the user data again when
    // tapped, so it does not work from the record fetched at opening.
    addPopupButton(inner, "image/system/btn_yes.png", Vec2(visibleSize.width / 2 + 150, 100), [this, subItemId](Ref*) {
        RefPtr<Base> keep(this);
        closeUseStaminaRecoverItemPopup();
        Manager::playSE("se_energy_recovery", true);
        DataUser* user = DataUser::getInstance();
        userdb::Batch batch;
        user->consumeSubItem(subItemId, 1);
        // The item fills the bar to its maximum instead of adding to it: 30 of 100 becomes 100,
        // where the diamond refill would give 130.
        user->userStamina = user->userStaminaMax;
        user->updateUserStatus();
        if (!commitPlayerWrites(batch, "stamina item")) return;
        // Read after the item was consumed and the commit succeeded, so it is the number left:
        // from 3 held, the notice gets 2.
        const int left = intOf(user->userItem_get(subItemId), "ITEM_NUM");
        showPopup(
            {{"type", 11},
             {"title", ""},
             {"message", "スタミナが満タンになりました！\n楽曲をプレイして楽曲をプレイしてスターPt.を振り分けよう♪"},
             {"count", left},
             {"positiveSelector", "onStaminaRecoveredByItem"}});
    });
    popIn(inner);
}

// Both buttons come through here before doing anything else that could open a pop-up, since the
// flag must be free by then.
void Base::closeUseStaminaRecoverItemPopup() {
    removeOverlay(OverlayTag::kStaminaItem);
    isPopupOpen = false;
}
