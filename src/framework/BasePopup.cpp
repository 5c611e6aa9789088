// Base: the data-driven pop-up. A screen fills a description (a Record with "type", the texts and
// the event names of the buttons) and the pop-up draws a dimmed, touch-blocking layer, the frame
// of its type with the texts, and picture buttons. A tapped button plays its sound, closes the
// pop-up and sends the event name found in the description to this layer's eventFromView.
#include <cstdio>
#include <vector>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "framework/PopupTypes.h"
#include "platform/Action.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace engine;

namespace {

// Shows one pop-up at a time and answers its buttons, working from a single record kept in
// popupDescription. showPopup stores it, and buildPopupContent finds the layout of its type and
// adds the frame, the texts and the buttons. A tap brings an action code to onPopupButton, which
// looks up the event name in the same record, so the record must outlive the overlay. Some events
// are handled by Base itself and do not reach eventFromView. The check box keeps its state in
// popupCheckState.
Label* orPlain(Label* label) { return label ? label : Label::create(); }

// The format must take exactly one int. Results longer than 127 bytes are cut off by snprintf; the
// formats used below stay well under that.
std::string formatInt(const char* fmt, int value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

// Letters are counted from 0, so this marks 8 letters from 18 and 5 from 30. The ranges fit one
// wording of the message of types 17 and 18: a text that gains or loses a letter before them gets
// its pink in the wrong place.
bool isPinkLetter(int i) { return (i >= 18 && i <= 25) || (i >= 30 && i <= 34); }

struct ButtonSpec {
    const char* picture;
    PopupButtonAction action;
    float dx;  // from the horizontal centre
    float y;
};

}  // namespace

// The description's value under a key that the pop-up needs. A missing key is logged and read as
// nothing (0 or the empty text).
static RecordValue popupValue(const Record& description, const std::string& key) {
    auto it = description.find(key);
    if (it == description.end()) {
        engine::log("showPopup: the description has no \"%s\"", key.c_str());
        return RecordValue();
    }
    return it->second;
}

// A call made while another pop-up is open is dropped without a word, and its description with it.
// A caller that wants a second pop-up must close the first one beforehand.
void Base::showPopup(Record description) {
    if (isPopupOpen) return;
    isPopupOpen = true;
    // Kept before the building starts, because the texts, the pictures and later the button events
    // are read from the member, not from the argument.
    popupDescription = description;

    LayerColor* dim = addDimmedLayer(OverlayTag::kPopup, 170);
    // A name of its own, where the description gives one, tells scripts which question this is
    // (`memberCap/positive`); the tag is the same for every such pop-up.
    if (auto name = popupDescription.find("name"); name != popupDescription.end()) dim->setName(name->second.asString());

    Layer* content = Layer::create();
    content->setContentSize(visibleSize);
    dim->addChild(content);

    buildPopupContent(popupValue(popupDescription, "type").asInt(), content);

    // The content grows from nothing in 0.1 s, while the dimming layer is not scaled and covers
    // the screen at once.
    content->setScale(0.0f);
    content->runAction(ScaleTo::create(0.1f, 1.0f));
}

// Can be called with no pop-up up; the flag is cleared in either case. popupDescription and
// popupCheckState are left as they are, since onPopupButton still reads them after the close.
void Base::closePopup() {
    if (getChildByTag(OverlayTag::kPopup)) removeChildByTag(OverlayTag::kPopup);
    isPopupOpen = false;
}

// The type decides three things: the frame picture, the texts, and the buttons from its layout.
// Texts hang on the frame and are placed from its bottom left corner; the buttons hang on content
// and are placed on the screen, so moving the frame does not move them.
void Base::buildPopupContent(int type, Node* content) {
    const PopupTypeLayout* layout = popupTypeLayout(type);
    if (!layout) return;  // a type without content: only the dimming layer

    const float w = visibleSize.width;
    const float h = visibleSize.height;
    auto text = [this](const char* key) { return popupValue(popupDescription, key).asString(); };
    auto number = [this](const char* key) { return popupValue(popupDescription, key).asInt(); };
    DataUser* user = DataUser::getInstance();

    // ---- frame ----
    std::string framePicture = layout->frame ? layout->frame : "";
    if (type == 4) framePicture = text("bg");
    if (type == 23) framePicture = Manager::getPathServerImage("image/story/profile/popup_open.png");
    Sprite* frame = Sprite::create(framePicture);
    if (!frame) frame = Sprite::create();
    frame->setPosition(w / 2, h / 2 + layout->frameRaise);
    content->addChild(frame);
    // Read once the final frame is in place, since the titles, messages and notices below take
    // their widths from it.
    const Size fs = frame->getContentSize();

    // ---- common elements ----
    auto addTitle = [&](const std::string& title, const char* outline) {
        Label* label = orPlain(Manager::getCommonLbl2(20));
        label->setHorizontalAlignment(TextHAlignment::LEFT);
        label->setDimensions(fs.width - 64, 30);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(57, fs.height - 54);
        label->setTextColor(Manager::hexToColor("ffffff", 255));
        label->enableOutline(Manager::hexToColor(outline, 255), 2);
        label->setString(title);
        frame->addChild(label);
    };
    // Styles the label but sets no text, so that types 17 and 18 can pass it to addTwoColourBody,
    // which is given the text on its own.
    auto messageLabel = [&](Label* label, const char* colour) {
        label = orPlain(label);
        label->setTextColor(Manager::hexToColor(colour, 255));
        label->setLineHeight(28);
        label->setDimensions(fs.width - 64, 170);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(54, 0);
        label->setAdditionalKerning(-0.5f);
        return label;
    };
    auto addMessage = [&]() {
        Label* label = messageLabel(Manager::getCommonLbl(18), "333333");
        label->setString(text("message"));
        frame->addChild(label);
    };
    auto addNotice = [&](Label* label, float height, const Vec2& position) {
        label = orPlain(label);
        label->setTextColor(Manager::hexToColor("ff338d", 255));
        label->setLineHeight(28);
        label->setDimensions(fs.width - 64, height);
        label->setAdditionalKerning(-0.5f);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(position);
        label->setString(text("notice"));
        frame->addChild(label);
    };
    // The box starts at 0 and the text is right-aligned, so boxWidth is the x where the number
    // ends. Types 6 and 7 call it twice, with 280 for diamonds and 474 for tickets, to put two
    // amounts on one line.
    auto addHeld = [&](int value, const char* fmt, float boxWidth) {
        Label* label = orPlain(Manager::getCommonLbl(20));
        label->setTextColor(Color4B(54, 54, 54, 255));
        label->setHorizontalAlignment(TextHAlignment::RIGHT);
        label->setDimensions(boxWidth, 64);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(0, 0);
        label->setString(formatInt(fmt, value));
        frame->addChild(label);
    };
    // Centres icon and amount as a pair around centreX. With a centre of 188 and an amount 50
    // wide, the text runs from 178 to 228 and the icon's middle is at 148. An icon that cannot be
    // loaded is left out and the amount stays where it is.
    auto addReward = [&](float centreX, float amountY, float iconY) {
        Label* amount = orPlain(Manager::getCommonLbl(19));
        amount->setHorizontalAlignment(TextHAlignment::CENTER);
        amount->setTextColor(Manager::hexToColor("333333", 255));
        amount->setString(Manager::getCommaFormat(number("rewardNum")));
        amount->setDimensions(0, 30);
        amount->setAnchorPoint(Vec2::ZERO);
        float aw = amount->getContentSize().width;
        amount->setPosition(centreX - aw / 2 + 15, amountY);
        frame->addChild(amount);
        if (Sprite* icon = Sprite::create(DataMaster::getRewadIconFile(number("rewardId")))) {
            icon->setPosition(centreX - aw / 2 - 15, iconY);
            frame->addChild(icon);
        }
    };
    // The sum of both candy counts. Type 8 shows userCandy alone, so it does not use this value.
    int allDiamonds = user->userCandy + user->userFreeCandy;

    // ---- type content ----
    switch (type) {
        case 0: case 3: case 12: case 13: case 14: case 15: case 16: case 29: case 30: case 38: case 40:
        case kSaveFailedWithWayHome:
            addTitle(text("title"), "5598f7");
            addMessage();
            break;
        case 1:
        case 2:
            addTitle(text("title"), "5598f7");
            addMessage();
            addNotice(Manager::getCommonLbl(18), 40, Vec2(54, 24));
            break;
        case 4:
            // Starts unticked, to match the check_off picture that the button gets below. Without
            // this a tick would carry over from an earlier pop-up closed by a button that does not
            // reset the state.
            popupCheckState = 0;
            break;
        case 5:
            addTitle(text("title"), "5598f7");
            addMessage();
            addHeld(allDiamonds, "%d個", 316);
            break;
        case 6:
            addTitle(text("title"), "5598f7");
            addMessage();
            addNotice(Manager::getCommonLbl2(16), 40, Vec2(54, 65));
            addHeld(allDiamonds, "%d個", 280);
            addHeld(user->userTicket, "%d枚", 474);
            break;
        case 7:
            addTitle(text("title"), "5598f7");
            addMessage();
            addHeld(allDiamonds, "%d個", 280);
            addHeld(user->userTicket, "%d枚", 474);
            break;
        case 8:
            addTitle(text("title"), "5598f7");
            addMessage();
            addHeld(user->userCandy, "%d個", 316);
            break;
        case 9:
        case 10:
            addTitle(text("title"), "5598f7");
            addMessage();
            addHeld(user->userFriendPoint, "%d", 316);
            break;
        case 11: {
            addTitle(text("title"), "5598f7");
            Label* count = orPlain(Manager::getCommonLbl(12));
            count->setAlignment(TextHAlignment::RIGHT, TextVAlignment::TOP);
            count->setTextColor(Color4B(255, 255, 255, 255));
            count->setDimensions(514, 234);
            count->setAnchorPoint(Vec2::ZERO);
            count->setPosition(0, 0);
            count->setString(formatInt("%d", number("count")));
            frame->addChild(count);
            addMessage();
            break;
        }
        case 17:
        case 18: {
            addTitle(text("title"), "5598f7");
            addTwoColourBody(
                frame, [&] { return messageLabel(Manager::getCommonLbl(18), "333333"); }, text("message"), "ff338d",
                isPinkLetter, Vec2(54, 0));
            addHeld(allDiamonds, "%d個", 316);
            break;
        }
        case 19:
            addTitle(text("title"), "5598f7");
            addMessage();
            addHeld(allDiamonds, "%d個", 316);
            break;
        case 20:
            addTitle(text("title"), "5598f7");
            addMessage();
            addNotice(Manager::getCommonLbl(18), 100, Vec2(54, 0));
            break;
        case 21: {
            std::string title = text("misstionTitle");
            int goal = number("clearDetail");
            std::string suffix = text("missionSuffix");
            auto part = [](const std::string& s, const char* colour) {
                Label* label = orPlain(Manager::getCommonLbl(22));
                label->setTextColor(Manager::hexToColor(colour, 255));
                label->setAnchorPoint(Vec2::ZERO);
                label->setString(s);
                label->setDimensions(0, label->getContentSize().height);
                return label;
            };
            // Builds one line from three labels. The second and third are children of the first,
            // so their places count from its left edge and they move with it. With widths 100, 20
            // and 60 the first is put at 188 - 90 = 98, and the others appear at 198 and 218.
            Label* first = part(title, "333333");
            Label* second = part(formatInt("%d", goal), "ff338d");
            Label* third = part(suffix, "333333");
            frame->addChild(first);
            float w1 = first->getContentSize().width;
            float w2 = second->getContentSize().width;
            float w3 = third->getContentSize().width;
            second->setPosition(w1, 0);
            third->setPosition(w1 + w2, 0);
            first->addChild(second);
            first->addChild(third);
            first->setPosition(188 - (w1 + w2 + w3) / 2, 116);
            addReward(188, 40, 60);
            break;
        }
        case 22: addReward(fs.width / 2, 54, 74); break;
        case 23: addReward(fs.width / 2, 42, 62); break;
        case 24: {
            std::string disc = Manager::getPathServerImage(formatInt("image/music/img_disc%d_mini.png", number("id")));
            if (Sprite* picture = Sprite::create(disc)) {
                float pw = picture->getContentSize().width;
                if (pw > 0) picture->setScale(120.0f / pw);
                picture->setPosition(96, 88);
                frame->addChild(picture);
            }
            addMessage();
            break;
        }
        case 27: case 36: case 43:
            addMessage();
            break;
        case 28: {
            Label* label = orPlain(Manager::getCommonLbl(18));
            label->setTextColor(Manager::hexToColor("363636", 255));
            label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
            label->setLineHeight(28);
            label->setDimensions(580, 130);
            label->setAnchorPoint(Vec2::ZERO);
            label->setPosition(0, 0);
            label->setString(text("message"));
            frame->addChild(label);
            break;
        }
        case 39: {
            addTitle(text("title"), "333333");
            std::string path = Manager::getPathServerImage(
                formatInt("image/chara/icon/info_pic/img_long_idol%d.png", number("girlid")));
            if (FileUtils::getInstance()->isFileExist(path)) {
                if (Sprite* idol = Sprite::create(path)) {
                    // Cuts a square of 148 from 70 below the top of the picture. The width is read
                    // after the cut, so the scale is 150 / 148 and not worked out from the full
                    // picture.
                    idol->setTextureRect(Rect(0, 70, 148, 148));
                    idol->setPosition(114, 101);
                    float iw = idol->getContentSize().width;
                    if (iw > 0) idol->setScale(150.0f / iw);
                    frame->addChild(idol, 6);
                }
            }
            Label* label = orPlain(Manager::getCommonLbl4(20));
            label->setTextColor(Manager::hexToColor("333333", 255));
            label->setLineHeight(28);
            label->setDimensions(fs.width - 100 - 170, 170);
            label->setAnchorPoint(Vec2::ZERO);
            label->setPosition(214, 2);
            label->setAdditionalKerning(-0.5f);
            label->setString(text("message"));
            frame->addChild(label);
            break;
        }
        case 42: {
            Label* label = orPlain(Manager::getCommonLbl2(26));
            label->setTextColor(Manager::hexToColor("333333", 255));
            label->setLineHeight(30);
            label->setDimensions(0, 80);
            label->setAnchorPoint(Vec2::ZERO);
            label->setPosition(40, 106);
            label->setAdditionalKerning(-0.5f);
            label->setString(text("charainfo"));
            label->setDimensions(0, label->getContentSize().height);
            float lw = label->getContentSize().width;
            // A text 400 wide is scaled to 0.75 to fit 300, and one of 299 keeps its size. The
            // anchor at the bottom left keeps its start at 40.
            label->setScale(lw >= 300 ? 300.0f / lw : 1.0f);
            frame->addChild(label);
            if (Sprite* chara = Sprite::create(Manager::getPathServerCharaImage(number("charaid"), 1, 11))) {
                chara->setPosition(454, 132);
                frame->addChild(chara);
            }
            break;
        }
        case 44:
            addTitle("アイテムの付与に失敗しました", "5598f7");
            break;
        case 45: {
            addTitle(text("title"), "5598f7");
            Label* message = orPlain(Manager::getCommonLbl2(20));
            message->setTextColor(Manager::hexToColor("2f2f2f", 255));
            message->setLineHeight(28);
            message->setDimensions(fs.width - 100, 170);
            message->setAnchorPoint(Vec2::ZERO);
            message->setPosition(54, 20);
            message->setAdditionalKerning(-0.5f);
            message->setString(text("message"));
            frame->addChild(message);
            Label* notice = orPlain(Manager::getCommonLbl2(16));
            notice->setTextColor(Manager::hexToColor("ff338d", 255));
            notice->setLineHeight(28);
            notice->setDimensions(fs.width - 64, 40);
            notice->setAnchorPoint(Vec2::ZERO);
            notice->setPosition(54, 85);
            notice->setString(text("notice"));
            frame->addChild(notice);
            auto held = [&](const std::string& s, float y) {
                Label* label = orPlain(Manager::getCommonLbl(20));
                label->setTextColor(Color4B(54, 54, 54, 255));
                label->setHorizontalAlignment(TextHAlignment::LEFT);
                label->setDimensions(280, 64);
                label->setAnchorPoint(Vec2::ZERO);
                label->setPosition(54, y);
                label->setString(s);
                frame->addChild(label);
            };
            held(formatInt("所持ダイヤ：%d", allDiamonds), 30);
            held(formatInt("所持コイン：%d", user->userCoin), 0);
            break;
        }
        default:
            break;  // 33, 34, 35, 37, 41: the frame alone
    }

    // ---- buttons ----
    std::vector<PopupButtonLayout> buttons = layout->buttons;
    // Until the tutorial is over type 39 offers a single yes button in the centre, so the player
    // can go on by the positive event but not decline.
    if (type == 39 && !user->isTutorialEnd) buttons = {{"image/system/btn_yes.png", PopupButtonAction::Positive, 0, 130}};
    for (const PopupButtonLayout& b : buttons) {
        std::string picture = b.picture ? b.picture : "";
        if (b.action == PopupButtonAction::CheckToggle) picture = text("check_off");
        int action = static_cast<int>(b.action);
        MenuItemImage* item = addPopupButton(content, picture, Vec2(w / 2 + b.dx, b.y),
                                             [this, action](Ref* sender) { onPopupButton(action, sender); });
        // Gives scripts the part after the slash in a path such as memberCap/positive.
        item->setName(popupButtonName(b.action));
        // The price is a child of the button, so it is placed from the button's corner and moves
        // with it. The action picks the key: useCandy for the candy button, useCoin for the coin
        // button.
        if (type == 45 && (b.action == PopupButtonAction::CandyPositive || b.action == PopupButtonAction::CoinPositive)) {
            Label* cost = orPlain(Manager::getCommonLbl(14));
            cost->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
            cost->setTextColor(Color4B(54, 54, 54, 255));
            cost->setDimensions(100, 22);
            cost->setAnchorPoint(Vec2::ZERO);
            cost->setPosition(70, 11);
            cost->setString(formatInt(
                "x %d", number(b.action == PopupButtonAction::CandyPositive ? "useCandy" : "useCoin")));
            item->addChild(cost);
        }
    }
}

// Taps on the buttons of showPopup and showPopupMaker end here. Apart from CheckToggle, the
// actions follow one order: the sound unless the action is a silent one, the close, then the event
// or a step of their own.
void Base::onPopupButton(int actionCode, Ref* sender) {
    // The close and the event can take this layer off its scene; the reference keeps the members
    // readable until the method returns.
    RefPtr<Base> keep(this);
    auto action = static_cast<PopupButtonAction>(actionCode);
    // A kept call belongs to the notice it was shown with; it runs at most once.
    std::function<void()> retry = std::move(saveNoticeRetry);
    // A moved-from std::function may still hold something, so it is emptied outright.
    saveNoticeRetry = nullptr;
    auto send = [this, &retry](const char* key) {
        // A missing key is logged and no event is sent; the pop-up has been closed by then.
        auto it = popupDescription.find(key);
        if (it == popupDescription.end()) {
            engine::log("showPopup: the description has no \"%s\"", key);
            return;
        }
        // Copied out because the handler may open another pop-up, which replaces popupDescription
        // and would take the text with it.
        const std::string event = it->second.asString();
        // The kept call runs in place of the event. With no kept call the same name goes on to the
        // tests below like any other.
        if (retry && event == kStoreReplyAgain) return retry();
        if (event == kTakeWayHome) return takeWayHome();
        if (event == kRetryServerCheck) {
            checkServerInfo();
            return;
        }
        eventFromView(event, nullptr);
    };
    // The close must come before send: showPopup returns at once while isPopupOpen is set, so a
    // handler that answers with a new pop-up would show nothing.
    switch (action) {
        case PopupButtonAction::Positive:
            Manager::playSE("se_btn_positive", true);
            closePopup();
            send("positiveSelector");
            break;
        case PopupButtonAction::Negative:
            Manager::playSE("se_btn_negative", true);
            closePopup();
            send("negativeSelector");
            break;
        case PopupButtonAction::SilentPositive:
            closePopup();
            send("positiveSelector");
            break;
        case PopupButtonAction::SilentNegative:
            closePopup();
            send("negativeSelector");
            break;
        case PopupButtonAction::TicketPositive:
            Manager::playSE("se_btn_positive", true);
            closePopup();
            send("positiveTicketSelector");
            break;
        case PopupButtonAction::CandyPositive:
            Manager::playSE("se_btn_positive", true);
            closePopup();
            send("positiveCandySelector");
            break;
        case PopupButtonAction::CoinPositive:
            Manager::playSE("se_btn_positive", true);
            closePopup();
            send("positiveCoinSelector");
            break;
        case PopupButtonAction::SilentReward:
            closePopup();
            send("positiveRewardSelector");
            break;
        // The one action that leaves the pop-up open and sends no event. It flips the state
        // between 0 and 1 and changes the picture to suit.
        case PopupButtonAction::CheckToggle: {
            auto* button = dynamic_cast<MenuItemSprite*>(sender);
            std::string picture;
            if (popupCheckState != 0) {
                Manager::playSE("se_btn_negative", true);
                popupCheckState = 0;
                picture = popupValue(popupDescription, "check_off").asString();
            } else {
                Manager::playSE("se_btn_positive", true);
                popupCheckState = 1;
                picture = popupValue(popupDescription, "check_on").asString();
            }
            if (button) {
                button->setNormalImage(Sprite::create(picture));
                button->setSelectedImage(Sprite::create(picture));
            }
            break;
        }
        case PopupButtonAction::KeyedPositive:
            Manager::playSE("se_btn_positive", true);
            closePopup();
            // Only a ticked box writes: the setting named by key becomes 0, and a missing or empty
            // key writes nothing. An unticked box leaves the stored value as it was.
            if (popupCheckState == 1) {
                std::string key = popupValue(popupDescription, "key").asString();
                if (!key.empty()) AppData::setInt(key, 0);
            }
            // Reset before the event goes out, so a pop-up opened by the handler does not begin
            // with this tick.
            popupCheckState = 0;
            send("positiveSelector");
            break;
        case PopupButtonAction::BackToTitle:
            Manager::playSE("se_btn_positive", true);
            closePopup();
            Manager::gotoScene(1);
            break;
        case PopupButtonAction::OpenStorePage:
            Manager::playSE("se_btn_positive", true);
            closePopup();
            openPopupUrl(Manager::getEnvStaticUrl("/store.html"));
            break;
        case PopupButtonAction::ShowTerms:
            Manager::playSE("se_btn_positive", true);
            closePopup();
            // Comes after the close, with isPopupOpen already false, and no event is sent.
            showAgreementPopup();
            break;
    }
}
