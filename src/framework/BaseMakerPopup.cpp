// Base: the diamond shortage pop-up and the chart-check tool's pop-up.
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "framework/PopupTypes.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace engine;

namespace {
Label* plain(Label* label) { return label ? label : Label::create(); }
}  // namespace

void Base::showToBuyPopup() {
    if (isPopupOpen) return;
    isPopupOpen = true;
    LayerColor* layer = addDimmedLayer(OverlayTag::kToBuy, 178);
    Layer* inner = Layer::create();
    inner->setContentSize(visibleSize);
    layer->addChild(inner);
    Sprite* frame = addConfirmFrame(inner, "image/system/popup_2.png", "ダイヤ不足");

    Label* body = plain(Manager::getCommonLbl(24));
    body->setDimensions(360, 160);
    body->setString("ダイヤが足りません。\n購入しますか？");
    addConfirmBody(frame, body);

    DataUser* user = DataUser::getInstance();
    Label* balance = plain(Manager::getCommonLbl(20));
    balance->setHorizontalAlignment(TextHAlignment::RIGHT);
    balance->setTextColor(Color4B(54, 54, 54, 255));
    balance->setDimensions(316, 64);
    balance->setAnchorPoint(Vec2::ZERO);
    balance->setPosition(0, 0);
    balance->setString(std::to_string(user->userCandy + user->userFreeCandy) + "個");
    frame->addChild(balance);

    addPopupButton(inner, "image/system/btn_no.png", Vec2(visibleSize.width / 2 - 120, 130), [this](Ref*) {
        RefPtr<Base> keep(this);
        closeToBuyPopup();
        eventFromView("onToBuyNo", nullptr);
    });
    addPopupButton(inner, "image/system/btn_yes.png", Vec2(visibleSize.width / 2 + 120, 130), [this](Ref*) {
        RefPtr<Base> keep(this);
        closeToBuyPopup();
        showPurchasePopup();
        eventFromView("onToBuyYes", nullptr);
    });
    popIn(inner);
}

void Base::closeToBuyPopup() {
    if (getChildByTag(OverlayTag::kToBuy)) removeChildByTag(OverlayTag::kToBuy);
    isPopupOpen = false;
}

void Base::showPopupMaker(Record description) {
    if (isPopupOpen) return;
    isPopupOpen = true;
    popupDescription = description;

    LayerColor* dim = addDimmedLayer(OverlayTag::kPopup, 170);
    Layer* content = Layer::create();
    content->setContentSize(visibleSize);
    dim->addChild(content);

    auto it = popupDescription.find("type");
    if (it != popupDescription.end() && it->second.asInt() == 1) {
        // The frame only carries the message: it is not drawn.
        Sprite* frame = Sprite::create("image/system/popup_1.png");
        if (!frame) frame = Sprite::create();
        frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        frame->setOpacity(0);
        content->addChild(frame);
        Label* message = plain(Manager::getCommonLbl2(24));
        message->setTextColor(Manager::hexToColor("ffffff", 255));
        message->setLineHeight(28);
        message->setDimensions(frame->getContentSize().width - 64, 170);
        message->setAnchorPoint(Vec2::ZERO);
        message->setPosition(54, 0);
        message->setAdditionalKerning(-0.5f);
        auto text = popupDescription.find("message");
        message->setString(text == popupDescription.end() ? std::string() : text->second.asString());
        frame->addChild(message);
        addPopupButton(content, "image/maker/btn_no.png", Vec2(visibleSize.width / 2 - 120, 200), [this](Ref* sender) {
            onPopupButton(static_cast<int>(PopupButtonAction::Negative), sender);
        });
        addPopupButton(content, "image/maker/btn_yes.png", Vec2(visibleSize.width / 2 + 140, 200), [this](Ref* sender) {
            onPopupButton(static_cast<int>(PopupButtonAction::Positive), sender);
        });
    }
    popIn(content);
}
