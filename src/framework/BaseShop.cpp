// Base: the shop and currency pop-ups: the member-cap raise for diamonds, the diamond shortage
// question, the diamond shop, the start of a store purchase from the shop pages and the
// breakdown of the paid and free diamonds.
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "framework/PurchasePanel.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// Weighed against paid and free diamonds together, then passed to consumeCandy as the sum to
// spend. The pink range in the question relies on the price having two digits.
constexpr int kMemberUpPrice = 20;
constexpr int kMemberUpStep = 5;

// Swaps a null label for an empty plain one, so callers can set size and text without testing the
// result first.
Label* orPlain(Label* label) { return label ? label : Label::create(); }

// Paid and free diamonds count alike towards a price: 15 paid and 5 free make 20, just enough for
// one raise.
int allDiamonds() {
    DataUser* user = DataUser::getInstance();
    return user->userCandy + user->userFreeCandy;
}

}  // namespace

// ===================================================================================== purchase context

void PurchasePanel::storeContext(const std::string& productId, int screenType, int campaignId, int subId) {
    // Both callers store these four values right before onPurchase. All four are written on each
    // call, so the zeros from the shop page replace any campaign numbers left by an earlier
    // purchase.
    AppData::setString("PURCHASE_PRODUCT_ID", productId);
    AppData::setInt("PURCHASE_SCR_TYPE", screenType);
    AppData::setInt("PURCHASE_CAMPAIN_ID", campaignId);
    AppData::setInt("PURCHASE_SUB_ID", subId);
}

// ===================================================================================== member-cap raise

void Base::showMemberUpPopup() {
    // One modal pop-up at a time: while the flag is set, a further request is dropped without
    // notice. closeMemberUpPopup clears the flag again.
    if (isPopupOpen) return;
    isPopupOpen = true;
    Layer* inner = addInnerLayer(addDimmedLayer(OverlayTag::kMemberUp, 178));
    Sprite* frame = addConfirmFrame(inner, "image/system/popup_1.png", "上限開放");

    // This cap is only for the question's text; a cap of 100 reads "100→105". raiseMemberCap reads
    // the row afresh when the player agrees, so the stored result does not depend on this number.
    const int cap = intOf(DataUser::getInstance()->userInfo_get(), "USER_CARD_MAX");
    char text[256];
    std::snprintf(text, sizeof text, "ダイヤを%d個使用して\nメンバー数を%d→%dに\n開放しますか？", kMemberUpPrice, cap,
                  cap + kMemberUpStep);
    const float boxWidth = frame->getContentSize().width - 64;
    // The price ("20個", letters 4 to 6) in pink.
    addTwoColourBody(
        frame,
        [boxWidth] {
            Label* label = orPlain(Manager::getCommonLbl(18));
            label->setDimensions(boxWidth, 170);
            return label;
        },
        text, "ff338d", [](int i) { return i >= 4 && i <= 6; }, Vec2(54, 0));
    addDiamondBalance(frame, Manager::getCommonLbl2(17), 356);

    addPopupButton(inner, "image/system/btn_no.png", Vec2(visibleSize.width / 2 - 120, 130), [this](Ref*) {
        // Holds a reference to the screen until the handler returns, so the member calls below
        // still have a live object if closing the pop-up lets go of the last other one. The other
        // button handlers do the same.
        RefPtr<Base> keep(this);
        Manager::playSE("se_btn_negative", true);
        closeMemberUpPopup();
    });
    addPopupButton(inner, "image/system/btn_yes.png", Vec2(visibleSize.width / 2 + 120, 130), [this](Ref*) {
        RefPtr<Base> keep(this);
        // Closing comes first because it clears isPopupOpen; with the flag still set,
        // showToBuyPopup would return at once and the player would see nothing.
        closeMemberUpPopup();
        // Tested again at the moment of payment, since the balance seen when the question opened
        // need not be the present one. 19 diamonds lead to the shortage question, 20 go through.
        if (allDiamonds() < kMemberUpPrice) {
            showToBuyPopup();
            Manager::playSE("se_btn_positive", true);
            return;
        }
        Manager::playSE("se_shop_buy", true);
        // The payment is handed over as a function, so that raiseMemberCap decides when it runs,
        // and the last argument names the event sent by the result pop-up's OK button.
        raiseMemberCap("member-cap raise", [] { DataUser::getInstance()->consumeCandy(kMemberUpPrice, "memberup"); },
                       "onMemberUped");
    });
    popIn(inner);
}

// Raises the stored cap by one step, then runs the caller's payment, then commits both. No ceiling
// is applied here, so checkMemberLimit has to be asked beforehand, as checkMemberUp does. The text
// in "what" only labels the log line and the commit.
void Base::raiseMemberCap(const char* what, const std::function<void()>& spend, const char* event) {
    DataUser* user = DataUser::getInstance();
    // Opened ahead of the first write and passed to commitPlayerWrites after the payment, so one
    // commit covers both the new cap and its price.
    userdb::Batch batch;
    Record row = user->userInfo_get();
    const int raised = intOf(row, "USER_CARD_MAX") + kMemberUpStep;
    row["USER_CARD_MAX"] = raised;
    // The price is paid only for a cap that was really stored.
    if (!user->userInfo_update(row)) {
        engine::log("%s: the status row was not written; nothing spent", what);
        return;
    }
    spend();
    // Without a successful commit the player is not told of a raise, and the event that would
    // follow the OK button is not sent either.
    if (!commitPlayerWrites(batch, what)) return;
    char message[256];
    // The old cap is worked back from the new one: a stored 105 gives "100→105".
    std::snprintf(message, sizeof message, "メンバー数の上限を\n%d→%dに増加しました。", raised - kMemberUpStep, raised);
    showPopup({{"type", 0}, {"title", "上限開放"}, {"message", message}, {"positiveSelector", event}});
}

// Returns true when the raise must not go on, and has by then already told the player why. A cap
// of 985 still passes and becomes 990; at 990 the notice appears.
bool Base::checkMemberLimit() {
    const int cap = intOf(DataUser::getInstance()->userInfo_get(), "USER_CARD_MAX");
    if (cap < 990) return false;
    showPopup({{"type", 0},
               {"title", "上限開放"},
               {"message", "既にメンバー数の\n上限は最大です。"},
               {"positiveSelector", ""},
               {"positiveBtnTitle", "OK"}});
    return true;
}

void Base::checkMemberUp() {
    // The limit is tested before the balance, so a player at the maximum is not asked to buy
    // diamonds for a raise that cannot happen.
    if (checkMemberLimit()) return;
    if (allDiamonds() < kMemberUpPrice) {
        showNotEnoughDiamondsPopup("上限開放");
    } else {
        showMemberUpPopup();
    }
}

// Asks much the same as showToBuyPopup but goes through the data-driven pop-up. Type 5 supplies
// the no and yes buttons, and agreeing sends "onJewel" instead of opening the shop directly.
void Base::showNotEnoughDiamondsPopup(const std::string& title) {
    showPopup({{"type", 5},
               {"title", title},
               {"message", "ダイヤが足りません。\n購入しますか？"},
               {"negativeSelector", ""},
               {"negativeBtnTitle", "いいえ"},
               {"positiveSelector", "onJewel"},
               {"positiveBtnTitle", "OK"}});
}

// Clears the flag even when the overlay is already gone, so call it only for this pop-up's own
// end.
void Base::closeMemberUpPopup() {
    removeOverlay(OverlayTag::kMemberUp);
    isPopupOpen = false;
}

// ===================================================================================== diamond shortage

void Base::showToBuyPopup() {
    // Callers that come from another modal pop-up have to close that one first, or this guard
    // swallows the question.
    if (isPopupOpen) return;
    isPopupOpen = true;
    Layer* inner = addInnerLayer(addDimmedLayer(OverlayTag::kToBuy, 178));
    Sprite* frame = addConfirmFrame(inner, "image/system/popup_2.png", "ダイヤ不足");

    Label* body = orPlain(Manager::getCommonLbl(24));
    body->setDimensions(360, 160);
    body->setString("ダイヤが足りません。\n購入しますか？");
    addConfirmBody(frame, body);
    addDiamondBalance(frame, Manager::getCommonLbl(20), 316);

    addPopupButton(inner, "image/system/btn_no.png", Vec2(visibleSize.width / 2 - 120, 130), [this](Ref*) {
        RefPtr<Base> keep(this);
        // Closed before the event goes out, so whatever answers "onToBuyNo" can open a modal
        // pop-up of its own.
        closeToBuyPopup();
        eventFromView("onToBuyNo", nullptr);
    });
    addPopupButton(inner, "image/system/btn_yes.png", Vec2(visibleSize.width / 2 + 120, 130), [this](Ref*) {
        RefPtr<Base> keep(this);
        closeToBuyPopup();
        // The shop is opened before the event is sent. During the tutorial showPurchasePopup does
        // nothing, yet "onToBuyYes" still goes out.
        showPurchasePopup();
        eventFromView("onToBuyYes", nullptr);
    });
    popIn(inner);
}

void Base::closeToBuyPopup() {
    removeOverlay(OverlayTag::kToBuy);
    isPopupOpen = false;
}

// ===================================================================================== diamond shop

void Base::showPurchasePopup() {
    // The shop stays shut until the tutorial is finished. Past that point it neither tests nor
    // sets isPopupOpen, so it stands outside the one-at-a-time rule.
    if (!DataUser::getInstance()->isTutorialEnd) return;
    LayerColor* layer = addDimmedLayer(OverlayTag::kPurchase, 170);
    // The shop panel belongs to the shop screens; the scene table names its factory.
    if (Node* panel = SceneRegistry::createPanel("NodeCommonPurchase", this, {})) layer->addChild(panel);
}

void Base::closePurchasePopup() { removeOverlay(OverlayTag::kPurchase); }

void Base::showShopPurchasePopup(const std::string& productId) {
    // Stored before the panel is told to purchase, and stored even if no panel is found. Screen
    // type 1 marks the shop page, with zeros because no campaign is involved.
    PurchasePanel::storeContext(productId, 1, 0, 0);
    // The cast gives null both when no child has the tag and when that child is another kind of
    // node; in either case no purchase starts.
    if (auto* panel = dynamic_cast<PurchasePanel*>(getChildByTag(OverlayTag::kShopPurchasePanel))) panel->onPurchase();
}

void Base::closeShopPurchasePopup() { removeOverlay(OverlayTag::kShopPurchasePanel); }

// Follows the same path as the shop page, but with screen type 3, the campaign's two numbers and
// the panel under the campaign tag.
void Base::showCampaignPurchasePopup(const std::string& productId, int campaignId, int subId) {
    PurchasePanel::storeContext(productId, 3, campaignId, subId);
    if (auto* panel = dynamic_cast<PurchasePanel*>(getChildByTag(OverlayTag::kCampaignPurchasePanel)))
        panel->onPurchase();
}

void Base::closeCampaignPurchasePopup() { removeOverlay(OverlayTag::kCampaignPurchasePanel); }

// ===================================================================================== diamond breakdown

void Base::showJewelBreakDownPopup(Record description) {
    if (isPopupOpen) return;
    isPopupOpen = true;
    // Kept in a member because the OK handler needs its "positiveSelector" long after this method
    // has returned.
    popupDescription = std::move(description);
    Layer* inner = addInnerLayer(addDimmedLayer(OverlayTag::kJewelBreakDown, 153));

    Sprite* frame = Sprite::create("image/shop/frame_havejuel.png");
    // A missing picture is replaced by an empty sprite, so the three numbers still have a parent
    // to hang on.
    if (!frame) frame = Sprite::create();
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(frame);

    DataUser* user = DataUser::getInstance();
    // From top to bottom: free, paid and the sum. With 30 free and 120 paid the rows read 30, 120
    // and 150.
    const std::pair<int, float> lines[] = {
        {user->userFreeCandy, 156}, {user->userCandy, 105}, {user->userCandy + user->userFreeCandy, 56}};
    for (auto [value, y] : lines) {
        Label* label = orPlain(Manager::getCommonLbl(16));
        label->setHorizontalAlignment(TextHAlignment::RIGHT);
        label->setTextColor(Color4B::WHITE);
        // The box is 300 wide and starts at x 138, so the right-aligned digits of all three rows
        // end at x 438 whatever their length.
        label->setDimensions(300, 30);
        label->setAdditionalKerning(0);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(138, y);
        label->setString(std::to_string(value));
        frame->addChild(label);
    }

    addPopupButton(inner, "image/system/btn_ok1.png", Vec2(visibleSize.width / 2, 108), [this](Ref*) {
        RefPtr<Base> keep(this);
        Manager::playSE("se_btn_positive", true);
        // Copied out before closing and sending, since the receiver may open this pop-up again and
        // thereby replace popupDescription.
        std::string event = textOf(popupDescription, "positiveSelector");
        closeJewelBreakDownPopup();
        eventFromView(event, nullptr);
    });
    popIn(inner);
}

// The overlay is looked for first because the flag may by now stand for a different pop-up;
// clearing it then would let a second one open on top of that.
void Base::closeJewelBreakDownPopup() {
    // Already removed by something else: the flag stays as it is.
    if (!getChildByTag(OverlayTag::kJewelBreakDown)) return;
    removeChildByTag(OverlayTag::kJewelBreakDown);
    isPopupOpen = false;
}
