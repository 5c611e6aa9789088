// Base: the panels of other screens that the frame hosts as overlays (news, help, present code,
// terms of use, the cheer-event bonus explanation, the cheer history and the store-review
// request), the player's PIN and the unused controls overlay. The profile is in BaseProfile.cpp.
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonAgreement.h"
#include "widgets/NodeCommonCodeInput.h"
#include "widgets/NodeCommonHelp.h"
#include "widgets/NodeCommonInfo.h"
#include "widgets/NodeCommonReviewPop.h"

using namespace engine;

namespace {

// Lets the callers set up a label without a null check of their own.
Label* orPlain(Label* label) { return label ? label : Label::create(); }

// The standard dimmed layer with the panel (when there is one) under the hosted-panel tag.
void host(Base* layer, int tag, Node* panel) {
    // The dimmed layer goes up even when the panel could not be created, and it then stays until
    // the matching close method removes it.
    LayerColor* dim = layer->addDimmedLayer(tag, 170);
    if (panel) dim->addChild(panel, 0, OverlayTag::kHostedPanel);
}

}  // namespace

// ===================================================================================== web pop-ups

void Base::showInfoPopup() { host(this, OverlayTag::kInfo, NodeCommonInfo::createWithParent(this)); }
void Base::closeInfoPopup() { removeOverlay(OverlayTag::kInfo); }

// The tag is shared with the controls overlay of showHelp, so both close methods act on the same
// tag.
void Base::showHelpPopup() { host(this, OverlayTag::kHelp, NodeCommonHelp::createWithParent(this)); }
void Base::closeHelpPopup() { removeOverlay(OverlayTag::kHelp); }

void Base::showCodeInputPopup() { host(this, OverlayTag::kCodeInput, NodeCommonCodeInput::createWithParent(this)); }
void Base::closeCodeInputPopup() { removeOverlay(OverlayTag::kCodeInput); }

void Base::showAgreementPopup() { host(this, OverlayTag::kAgreement, NodeCommonAgreement::createWithParent(this)); }
void Base::closeAgreementPopup() { removeOverlay(OverlayTag::kAgreement); }

void Base::showBonusPopup(int kind) {
    // The bonus page belongs to the cheer-ranking screens; the scene table names its factory.
    host(this, OverlayTag::kBonus, SceneRegistry::createPanel("NodeRankingInfo", this, {{"kind", kind}}));
}
void Base::closeBonusPopup() { removeOverlay(OverlayTag::kBonus); }

// ===================================================================================== cheer history

void Base::showRankingVotePopup() {
    // An earlier history overlay is taken down first, so a repeated call does not stack two of
    // them.
    removeOverlay(OverlayTag::kRankingVote);
    setHomeBtnVisible(false);
    LayerColor* layer = addDimmedLayer(OverlayTag::kRankingVote, 170);
    if (Node* panel = SceneRegistry::createPanel("NodeRankingVote", this, {}))
        layer->addChild(panel, OverlayTag::kOverlayZOrder, OverlayTag::kRankingVotePanel);
}

void Base::closeRankingVotePopup() { removeOverlay(OverlayTag::kRankingVote); }

// Hides the history by moving it down one screen height instead of removing it, so the panel keeps
// its state. On a screen 640 high it goes to y -640, and showing it puts it back at 0. Without an
// open history nothing happens.
void Base::setVisibleRankingVotePopup(bool visible) {
    if (Node* layer = getChildByTag(OverlayTag::kRankingVote))
        layer->setPosition(0, visible ? 0.0f : -visibleSize.height);
}

// ===================================================================================== store review

void Base::showReviewPopup() {
    // The review request has a flag of its own and does not look at isPopupOpen, so it can appear
    // above another pop-up.
    if (isReviewOpen) return;
    removeOverlay(OverlayTag::kReview);
    // Invisible, yet it still takes every touch.
    LayerColor* layer = addDimmedLayer(OverlayTag::kReview, 0);
    if (Node* panel = NodeCommonReviewPop::createWithParent(this))
        layer->addChild(panel, OverlayTag::kOverlayZOrder, OverlayTag::kReview);
    isReviewOpen = true;
}

void Base::closeReviewPopup() {
    removeOverlay(OverlayTag::kReview);
    // Without this reset showReviewPopup would return early from then on.
    isReviewOpen = false;
}

// ===================================================================================== PIN

void Base::getUserPinCode() { DataServer::getInstance()->getPin(); }

void Base::showUserPinCodePop() {
    const std::string userId = records::textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    // The PIN shown is the saved one; getUserPinCode is the separate step that asks the server for
    // it.
    const std::string pin = DataServer::getInstance()->getSavedPin();
    // The same flag guards the card detail pop-up. The test stands before setBool, so a refused
    // call does not record the PIN as shown.
    if (isPopupOpen) return;
    isPopupOpen = true;
    AppData::setBool("isShowPinCodePop", true);

    Layer* inner = addInnerLayer(addDimmedLayer(OverlayTag::kUserPinCode, 229, Color3B(0, 0, 0)));
    Sprite* frame = Sprite::create("image/another/popup_user.png");
    if (!frame) frame = Sprite::create();
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(frame);
    // The two texts differ only in value and height: the user id at 94 and the PIN at 40 above the
    // frame's lower edge.
    for (auto [text, y] : {std::pair{userId, 94.0f}, std::pair{pin, 40.0f}}) {
        Label* label =
            Label::createWithSystemFont(text, "", 30, Size(340, 30), TextHAlignment::CENTER, TextVAlignment::TOP);
        label->setTextColor(Color4B::WHITE);
        label->setAnchorPoint(Vec2::ZERO);
        // The box is 340 wide and starts at x 214, so the centred text has its middle at x 384 of
        // the frame.
        label->setPosition(214, y);
        frame->addChild(label, 5);
    }

    addPopupButton(inner, "image/another/btn_ok.png", Vec2(visibleSize.width / 2, visibleSize.height / 2 - 240),
                   [this](Ref*) {
                       // The listener may release this screen, so a reference is held to the end.
                       // The pop-up is closed first, so the listener can open another one straight
                       // away.
                       RefPtr<Base> keep(this);
                       Manager::playSE("se_btn_negative", true);
                       closeUserPinCodePop();
                       eventFromView("onCloseUserPinCodePop", nullptr);
                   });
    popIn(inner);
}

void Base::closeUserPinCodePop() {
    removeOverlay(OverlayTag::kUserPinCode);
    // Cleared even when no overlay was up, so the next pop-up is not blocked.
    isPopupOpen = false;
}

// ===================================================================================== controls overlay

void Base::showHelp() {
    LayerColor* layer = addDimmedLayer(OverlayTag::kHelp, 220);
    const float h = visibleSize.height;
    // Shared by the title and the rows, which differ in outline, box and text. The anchor at the
    // lower-left corner makes the positions below those of the box's corner.
    auto outlined = [](int outline, const Size& box, const std::string& text) {
        Label* label = orPlain(Manager::getCommonLbl(24));
        label->setTextColor(Color4B::BLACK);
        label->enableOutline(Color4B::WHITE, outline);
        label->setDimensions(box.width, box.height);
        label->setAnchorPoint(Vec2::ZERO);
        label->setString(text);
        return label;
    };
    Label* title = outlined(3, Size(640, 50), "〜操作方法〜");
    title->setPosition(0, h - 80);
    layer->addChild(title);

    static const char* const kRows[][2] = {
        {"Images/btn_battle_attack.png", "タップで攻撃\n※速さは特殊スキルでアップ"},
        {"Images/btn_battle_attack_on.png", "長押しで攻撃範囲を拡大\n※武器によって攻撃範囲が変化"},
        {"Images/btn_battle_defense.png", "押している間は敵の攻撃を半減"},
        {"Images/btn_battle_skill.png", "装備したスキルを発動\n※バトル中に1度だけ使えます"},
    };
    // The pictures are centred at h - 220, h - 410, h - 600 and h - 790. Each text box is 120 high
    // and starts 70 below that centre, so it reaches 50 above it.
    float y = h - 220;
    for (const auto& row : kRows) {
        // A missing picture leaves its text in place, and because the step down lies outside this
        // block, the later rows do not shift.
        if (Sprite* picture = Sprite::create(row[0])) {
            picture->setPosition(110, y);
            picture->setScale(0.7f);
            layer->addChild(picture);
        }
        Label* label = outlined(2, Size(430, 120), row[1]);
        label->setPosition(210, y - 70);
        layer->addChild(label);
        y -= 190;
    }
    auto* close = MenuItemImage::create("Images/btn_close.png", "Images/btn_close.png", [this](Ref*) { closeHelp(); });
    // The null pointer ends the variable list of menu items and has to stay last.
    Menu* menu = Menu::create(close, nullptr);
    menu->setPosition(visibleSize.width / 2, 50);
    layer->addChild(menu);
}

void Base::closeHelp() {
    // The sound belongs to this close button; closeHelpPopup removes the same tag silently.
    Manager::playSE("se_btn_negative", true);
    removeOverlay(OverlayTag::kHelp);
}
