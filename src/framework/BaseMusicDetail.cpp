// Base: the song detail pop-up of the song select: the song's disc, attribute, title and credits.
#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// Draws a panel about one song, whose number arrives as MUSIC_ID in the description and whose
// texts are read from DataMaster. Disc, icon and title hang on the frame, while the credits sit in
// a scroll view on the inner layer above it. Text sizes are measured after the text is set and
// then drive the title's scale and the scroll height. The OK button closes the panel without
// sending an event.
constexpr float kDiscWidth = 220.0f;
constexpr float kTitleMaxWidth = 580.0f;
constexpr float kCreditWidth = 250.0f;
const Size kCreditView(280, 230);

// Type 0, which a song without a TYPE reads as, gets the icon_all picture like the other unlisted
// values.
const char* attributeIcon(int type) {
    switch (type) {
        case 1: return "image/live/icon_cute.png";
        case 2: return "image/live/icon_cool.png";
        case 3: return "image/live/icon_fine.png";
        default: return "image/live/icon_all.png";
    }
}

}  // namespace

void Base::showMusicDetailPopup(Record description) {
    if (isPopupOpen) return;
    isPopupOpen = true;
    popupDescription = std::move(description);
    Layer* inner = addInnerLayer(addDimmedLayer(OverlayTag::kMusicDetail, 170));
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    const int musicId = intOf(popupDescription, "MUSIC_ID");
    Record song = DataMaster::getInstance()->getMusic(musicId);

    Sprite* frame = Sprite::create("image/live/frame_musicinfo.png");
    if (!frame) frame = Sprite::create();
    frame->setPosition(w / 2, h / 2);
    inner->addChild(frame);
    const Size fs = frame->getContentSize();

    // The disc of a song whose pack has not come yet is left out.
    const std::string discPath = Manager::getPathServerImage("image/music/img_disc" + std::to_string(musicId) + ".png");
    if (Sprite* disc = Sprite::create(discPath)) {
        const float discWidth = disc->getContentSize().width;
        // Scales the disc to 220 wide: a picture of 440 gets 0.5. The test keeps a picture of no
        // width from dividing by zero.
        if (discWidth > 0) disc->setScale(kDiscWidth / discWidth);
        disc->setPosition(fs.width / 4, fs.height / 2);
        frame->addChild(disc);
    }

    // Without an icon the title starts at 40. With one 48 wide it starts at 40 + 24 + 8 = 72,
    // clear of the icon.
    float titleX = 40;
    if (Sprite* icon = Sprite::create(attributeIcon(intOf(song, "TYPE")))) {
        icon->setPosition(40, fs.height - 40);
        frame->addChild(icon);
        titleX = 40 + icon->getContentSize().width / 2 + 8;
    }

    Label* title = Manager::getCommonLbl2(26);
    title->enableBold();
    title->setHorizontalAlignment(TextHAlignment::LEFT);
    title->setTextColor(Manager::hexToColor("333333", 255));
    title->enableOutline(Color4B::WHITE, 3);
    title->setAdditionalKerning(0);
    title->setString(textOf(song, "TITLE"));
    title->setIgnoreAnchorPointForPosition(false);
    // The anchor at the left middle keeps the title's start in place when it is scaled down.
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(titleX, fs.height - 40);
    frame->addChild(title);
    // Released to the width of its text, and never wider than 580 on the screen.
    title->setDimensions(0, title->getDimensions().height);
    const float titleWidth = title->getContentSize().width;
    if (titleWidth >= kTitleMaxWidth) title->setScale(kTitleMaxWidth / titleWidth);

    Label* credit = Manager::getCommonLbl(20);
    credit->setHorizontalAlignment(TextHAlignment::LEFT);
    credit->setLineHeight(29);
    // The width is fixed and the height left open, so the wrapped text sets the height measured
    // below.
    credit->setDimensions(kCreditWidth, 0);
    credit->setString(textOf(song, "CREDIT"));
    const float creditHeight = credit->getContentSize().height;
    const float containerHeight = std::max(creditHeight, kCreditView.height);
    ui::Layout* container = ui::Layout::create();
    container->setContentSize(Size(kCreditWidth, containerHeight));
    credit->setAnchorPoint(Vec2::ZERO);
    // Puts the text at the top of the container: credits 100 high in a container of 230 start at
    // 130, and credits of 400 fill their container from 0.
    credit->setPosition(0, containerHeight - creditHeight);
    container->addChild(credit);

    ui::ScrollView* view = ui::ScrollView::create();
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setBounceEnabled(false);
    view->setContentSize(kCreditView);
    view->setInnerContainerSize(container->getContentSize());
    view->addChild(container);
    view->setPosition(Vec2(w / 2 - 24, h / 2 - kCreditView.height / 2));
    inner->addChild(view, 6);
    view->jumpToTop();

    addPopupButton(inner, "image/system/btn_ok.png", Vec2(w / 2, 60), [this](Ref*) {
        RefPtr<Base> keep(this);
        Manager::playSE("se_btn_positive", true);
        closeMusicDetailPopup();
    });
    popIn(inner);
}

// Leaves isPopupOpen alone when this panel is not up, since the flag may then belong to another
// pop-up.
void Base::closeMusicDetailPopup() {
    if (!getChildByTag(OverlayTag::kMusicDetail)) return;
    removeChildByTag(OverlayTag::kMusicDetail);
    isPopupOpen = false;
}
