// Base: the chart-check tool's pop-up.
#include "app/Manager.h"
#include "framework/Base.h"
#include "framework/PopupTypes.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace engine;

namespace {
// Shows a message with a no and a yes button over a dimming layer, for a description whose type is
// 1; a description of another type gets the dimming layer alone. The texts and event names stay in
// popupDescription, and both buttons hand their action code to onPopupButton, which closes the
// pop-up and reports the event.
Label* plain(Label* label) { return label ? label : Label::create(); }
}  // namespace

// Shares the kPopup tag, isPopupOpen and popupDescription with showPopup, so the two cannot be
// open together and closePopup ends either of them.
void Base::showPopupMaker(Record description) {
    if (isPopupOpen) return;
    isPopupOpen = true;
    popupDescription = description;

    Layer* content = addInnerLayer(addDimmedLayer(OverlayTag::kPopup, 170));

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
        // Looked up with find, so a record without a message gives an empty label.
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
