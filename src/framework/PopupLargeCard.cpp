// Base: the large card picture and the profile member change confirmation, the two small pop-ups
// that belong to the card detail pop-up. Neither takes part in the modal rule (isPopupOpen), so
// both can open over the card detail pop-up.
#include <cstdio>

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace engine;

namespace {

// Picture kind of the large card illustration.
constexpr int kLargeCardPicture = 12;

// Lets the title and body below be styled without a null test, at the cost of a plain look when
// the common label cannot be had.
Label* orPlain(Label* label) { return label ? label : Label::create(); }

using records::textOf;

using records::intOf;

}  // namespace

// Shows one card picture over the whole screen. The overlay gets a z order but no tag, so it is
// the captured layer pointer, not a tag lookup, that removes it on a tap.
void Base::showCharaLargePopup(int masterCharaId, int status) {
    auto* layer = LayerColor::create(Color4B(30, 30, 30, 170), visibleSize.width, visibleSize.height);
    addChild(layer, OverlayTag::kOverlayZOrder);
    // Reset before the listener exists. The member may still be true from the last card shown, and
    // a tap during the fade would then close this one at once.
    largeCardReady = false;

    // Every touch stops here; once the picture is in, a tap closes it.
    auto* listener = EventListenerTouchOneByOne::create();
    // Swallowing works together with the handler returning true: the touch is claimed even while
    // the fade runs, so nothing beneath reacts to it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, layer](Touch*, Event*) {
        if (largeCardReady) {
            Manager::playSE("se_btn_negative", true);
            layer->removeFromParent();
        }
        return true;
    };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, layer);
    dispatcher->setPriority(listener, -1);

    Layer* inner = Layer::create();
    inner->setContentSize(visibleSize);
    // The fade below runs on this container, not on the picture. Without cascading, the child
    // would keep its full opacity and pop in at once.
    inner->setCascadeOpacityEnabled(true);
    layer->addChild(inner);

    // A missing picture leaves the overlay empty; a tap still closes it.
    std::string path = Manager::getPathServerCharaImage(masterCharaId, status, kLargeCardPicture);
    if (FileUtils::getInstance()->isFileExist(path)) {
        if (Sprite* picture = Sprite::create(path)) {
            picture->setPosition(visibleSize.width / 2, visibleSize.height / 2);
            picture->setRotation(-90);
            inner->addChild(picture);
        }
    }

    // Starts fully transparent, so no full-strength frame shows before the fade. After 0.3 seconds
    // the callback allows closing; it belongs to the container's action, not the picture, so it
    // also runs when there is no picture.
    inner->setOpacity(0);
    inner->runAction(Sequence::create(FadeIn::create(0.3f), CallFunc::create([this] { largeCardReady = true; })));
}

void Base::showProfileMemberChangePopup(Record description) {
    LayerColor* layer = addDimmedLayer(OverlayTag::kProfileMemberChange, 170);
    Layer* inner = Layer::create();
    inner->setContentSize(visibleSize);
    layer->addChild(inner);
    popIn(inner);

    // A status of 0 or below is worded as the form before evolution, 1 and above as the form after
    // it.
    std::string form = intOf(description, "status") <= 0 ? "進化前" : "進化後";
    std::string name = textOf(description, "name");
    // Larger than the buffers of the fixed questions because the member's name comes from the
    // description. snprintf cuts off anything beyond the buffer and still ends the text properly.
    char message[1024];
    std::snprintf(message, sizeof message, "プロフィールページに\n表示されるメンバーを\n%s(%s)\nに変更しますか？",
                  name.c_str(), form.c_str());

    Sprite* frame = Sprite::create("image/system/popup_4.png");
    if (!frame) frame = Sprite::create();
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(frame);
    const Size& fs = frame->getContentSize();

    Label* title = orPlain(Manager::getCommonLbl2(20));
    title->enableBold();
    title->setHorizontalAlignment(TextHAlignment::CENTER);
    title->setTextColor(Color4B::WHITE);
    title->enableOutline(Manager::hexToColor("333333", 255), 2);
    title->enableShadow(Manager::hexToColor("333333", 255), Size(1, -1), 2);
    // The width is 64 less than the frame and the label starts at x 32, which leaves an equal
    // margin on both sides: in a 500 wide frame it runs from 32 to 468.
    title->setDimensions(fs.width - 64, 30);
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(32, fs.height - 54);
    title->setString("プロフィール変更");
    frame->addChild(title);

    Label* body = orPlain(Manager::getCommonLbl(24));
    body->setTextColor(Manager::hexToColor("333333", 255));
    body->setLineHeight(28);
    body->setAdditionalKerning(-0.5f);
    body->setDimensions(360, 150);
    body->setAnchorPoint(Vec2::ZERO);
    body->setPosition(54, 0);
    body->setString(message);
    frame->addChild(body);

    // Shared by both buttons, which differ only in the sound they pass. Each handler captures its
    // own copy, because this local is gone by the time a button is tapped.
    auto close = [this](const char* sound) {
        RefPtr<Base> keep(this);
        Manager::playSE(sound, true);
        // Looking for the overlay first makes a repeated tap harmless: the sound plays again, but
        // there is nothing left to remove.
        if (getChildByTag(OverlayTag::kProfileMemberChange)) removeChildByTag(OverlayTag::kProfileMemberChange);
    };
    addPopupButton(inner, "image/system/btn_no.png", Vec2(visibleSize.width / 2 - 120, 130),
                   [close](Ref*) { close("se_btn_negative"); });
    addPopupButton(inner, "image/system/btn_yes.png", Vec2(visibleSize.width / 2 + 120, 130),
                   [close](Ref*) { close("se_btn_positive"); });
}
