/*
 * Builds the pages on which a player hands data over to another device: a menu page, the notes
 * with the upload, and two pages that show the code. They share one frame: init calls the page's
 * own setUpUi, which runs addFrame first, adds pictures and buttons through the helpers and ends
 * with slideIn. A page is left through hideNodes with an event name; that name arrives in the
 * page's eventFromView, which passes the ones it knows to the owner. The pages do not open one
 * another, so the order of the flow rests on these names.
 */
#include "scenes/menu/NodeGameMenuMigration.h"

#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace {

// Fills the three fields that the pop-ups here have in common. The caller adds the selectors, the
// event names for the answers, where an empty one names no event.
Record popup(int type, const std::string& title, const std::string& message) {
    Record description;
    description["type"] = type;
    description["title"] = title;
    description["message"] = message;
    return description;
}

}  // namespace

// ===================================================================================== shared frame

bool NodeGameMenuMigrationPage::init() {
    if (!BaseNode::init()) return false;
    getSize();
    // Runs the setUpUi of the concrete page, after getSize because the layout is computed from
    // visibleSize.
    setUpUi();
    return true;
}

void NodeGameMenuMigrationPage::onEnter() { BaseNode::onEnter(); }

void NodeGameMenuMigrationPage::addFrame(bool withBackButton) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(layer, 0);
    // addPicture and addButton add to contentLayer, so addFrame has to be the first layout call of
    // a page.
    contentLayer = layer;
    Base::addTouchBlocker(layer);

    std::string background = Manager::getPathServerImage("image/bg/bg5.png");
    // The picture comes from a server path and may not be on the device; the page is then built
    // without a backdrop. The backdrop is in neither slide list and stays still.
    if (FileUtils::getInstance()->isFileExist(background)) {
        if (Sprite* bg = Sprite::create(background)) {
            bg->setAnchorPoint(Vec2::ZERO);
            bg->setPosition(0, 0);
            layer->addChild(bg, 0);
        }
    }
    if (Sprite* header = Sprite::create("image/another/header_migration.png")) {
        header->setPosition(240, 598);
        layer->addChild(header, 3);
        leftNodes.push_back(header);
    }
    // Without this button a page can be left only by the buttons it adds itself, as the two code
    // pages do.
    if (withBackButton) {
        auto* back = MenuItemImage::create("image/system/btn_back.png", "image/system/btn_back.png",
                                           [this](Ref* sender) { onBack(sender); });
        back->setName("btn_back");
        Menu* menu = Menu::createWithItem(back);
        menu->setPosition(50, h - 43);
        layer->addChild(menu, 3);
        leftNodes.push_back(menu);
    }
}

Sprite* NodeGameMenuMigrationPage::addPicture(const std::string& picture, const Vec2& position, float scale) {
    Sprite* sprite = Sprite::create(picture);
    // An empty sprite stands in for a picture that cannot be loaded, so callers can add children
    // to the result and read its size without a null check. That size is then zero.
    if (!sprite) sprite = Sprite::create();
    sprite->setPosition(position);
    sprite->setScale(scale);
    contentLayer->addChild(sprite, 0);
    rightNodes.push_back(sprite);
    return sprite;
}

void NodeGameMenuMigrationPage::addButton(const std::string& picture, const Vec2& position,
                                          std::function<void(Ref*)> onTap) {
    auto* item = MenuItemImage::create(picture, picture, std::move(onTap));
    item->setName(widgetpictures::nameAfterPicture(picture));  // "btn_hakkou": scripts tap it by name
    Menu* menu = Menu::createWithItem(item);
    // The menu is positioned, not the item, and the menu is what goes into rightNodes, so the
    // button slides as one piece. Its order of 3 keeps it above the pictures at 0.
    menu->setPosition(position);
    contentLayer->addChild(menu, 3);
    rightNodes.push_back(menu);
}

// Has to be the last call of setUpUi: a node added to the lists afterwards would miss being moved
// out before the slide.
void NodeGameMenuMigrationPage::slideIn() {
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameMenuMigrationPage::passToOwner(const std::string& event) {
    // The sender is dropped, as the owner gets only the name. Without an owner the event ends
    // here.
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

void NodeGameMenuMigrationPage::onBack(Ref* sender) {
    // Guards against a second tap while the page slides; the flag is set before hideNodes for that
    // reason.
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("backToTopFromMigration");
}

void NodeGameMenuMigrationPage::addCodeContent(const std::string& picture) {
    Sprite* frame = addPicture(picture, Vec2(visibleSize.width / 2, visibleSize.height / 2), 1.0f);
    // Code and copy button are children of the frame and use its coordinates, so they slide along
    // without being in rightNodes. In a frame 800 wide the label is 800 wide and the button sits
    // at x 400.
    const Size size = frame->getContentSize();

    Label* code = Manager::getCommonLbl4(22);
    code->setTextColor(Color4B(255, 255, 255, 255));
    code->setHorizontalAlignment(TextHAlignment::CENTER);
    code->setDimensions(size.width, 50);
    code->setPosition(0, 70);
    code->setString(AppData::getString("continueCode"));
    frame->addChild(code);

    auto* copy = MenuItemImage::create("image/migration/btn_copy.png", "image/migration/btn_copy.png",
                                       [this](Ref* sender) { onCopy(sender); });
    copy->setName("btn_copy");
    Menu* copyMenu = Menu::createWithItem(copy);
    copyMenu->setPosition(size.width / 2, 53);
    frame->addChild(copyMenu);
}

void NodeGameMenuMigrationPage::onCopy(Ref*) {
    Manager::playSE("se_btn_positive", true);
    // Read from the stored data again, not from the label. The string is kept in a local variable
    // so that the pointer from c_str stays valid during the call.
    std::string code = AppData::getString("continueCode");
    NativeLauncher::nativeLaunch("onClipBoard", code.c_str(), "", "", 0, 0, 0);
    Record notice = popup(0, "コピー", "コピーしました。");
    notice["positiveSelector"] = "";
    if (ownerBase) ownerBase->showPopup(notice);
}

// ===================================================================================== menu page

void NodeGameMenuMigration::setUpUi() {
    setName("NodeGameMenuMigration");
    isPopupOpen = false;
    addFrame(true);
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    // Left half: the data guarantee.
    if (AppData::getBool("isServerDataSavingStarted")) {
        addPicture("image/another/security_popup2.png", Vec2(w / 4, h / 2), 0.9f);
        addButton("image/another/btn_passcode.png", Vec2(w / 4, 80), [this](Ref* s) { onPinCode(s); });
    } else {
        addPicture("image/another/security_popup1.png", Vec2(w / 4, h / 2), 0.9f);
        addButton("image/another/btn_security.png", Vec2(w / 4, 80), [this](Ref* s) { onDataSaving(s); });
    }

    // Right half: the first state that holds.
    DataUser* user = DataUser::getInstance();
    const time_t now = Clock::now();
    const Vec2 right(3 * w / 4, h / 2);
    // The lock is tested first and so wins over an unfinished tutorial. Its end is exclusive: with
    // a lock of 604800 seconds and a code done at 1000000, the last locked second is 1604799 and
    // 1604800 is free. The cast comes before the addition, so the sum is computed as time_t.
    if (user->continueCodeTargetDevice == 1 && now < static_cast<time_t>(user->continueCodeDone) + kLockSeconds) {
        Sprite* picture = addPicture("image/migration/popup_send7.png", right, 0.9f);
        Label* label = Manager::getCommonLbl(22);
        label->setString(lockMessage(static_cast<time_t>(user->continueCodeDone) + kLockSeconds));
        label->setTextColor(Color4B(0, 0, 0, 255));
        label->setLineHeight(28);
        // Measured in the picture's own units, and the picture is scaled by 0.9: the 460 by 280
        // box appears as 414 by 252.
        label->setDimensions(460, 280);
        label->setPosition(60, -32);
        label->setAdditionalKerning(-0.5f);
        picture->addChild(label);
    } else if (!AppData::getBool("isTutorialEnd")) {
        addPicture("image/migration/popup_send8.png", right, 0.9f);
        // The button only leads back, with the same event as the back button.
        addButton("image/another/btn_ok.png", Vec2(3 * w / 4, 50), [this](Ref* s) { onCancel(s); });
    } else if (user->serverContinueCode == 0) {
        // A code of 0 shows a picture with no button, so issuing cannot be started from this
        // state.
        addPicture("image/migration/popup_send6.png", right, 0.9f);
    } else {
        addPicture("image/migration/popup_send1.png", right, 0.9f);
        addButton("image/migration/btn_hakkou.png", Vec2(3 * w / 4, 80), [this](Ref* s) { onOK(s); });
    }
    slideIn();
}

std::string NodeGameMenuMigration::lockMessage(time_t until) {
    std::tm local = Clock::localTime(until);
    char text[512];
    // snprintf cuts the text at the buffer's size and still terminates it. tm_mon counts from 0,
    // hence the + 1: month 11 and day 3 print as 12月3日. The seven days are fixed text, while the
    // date follows from the argument, so a change to kLockSeconds needs a change here too.
    std::snprintf(text, sizeof text,
                  "データの引き継ぎは7日以上期間をあけてから\n利用が可能です。\n\n%i月%i日%i時%i分以降にご利用下さい。",
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

void NodeGameMenuMigration::eventFromView(const std::string& event, Ref*) {
    if (event == "backToTopFromMigration" || event == "nextFromMigration")
        passToOwner(event);
    else if (event == "onDataSavingCancel")
        isPopupOpen = false;
}

void NodeGameMenuMigration::onCancel(Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("backToTopFromMigration");
}

void NodeGameMenuMigration::onDataSaving(Ref* sender) {
    // isPopupOpen is shared with onOK: while this question is open, the issue button does nothing
    // either.
    if (isAnimating || isPopupOpen) return;
    isPopupOpen = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    Record question = popup(3, "データ保証", "データ保証を開始しますか？");
    question["negativeSelector"] = "onDataSavingCancel";
    question["positiveSelector"] = "onDataSavingStart";
    if (ownerBase) ownerBase->showPopup(question);
}

void NodeGameMenuMigration::onPinCode(Ref*) {
    Manager::playSE("se_btn_positive", true);
    if (ownerBase) ownerBase->getUserPinCode();
}

void NodeGameMenuMigration::onOK(Ref*) {
    if (isAnimating || isPopupOpen) return;
    // The flag is set although no pop-up opens; it blocks further taps on this button and on the
    // data guarantee while the page leaves.
    isPopupOpen = true;
    Manager::playSE("se_btn_positive", true);
    hideNodes("nextFromMigration");
}

// ===================================================================================== notes and upload

void NodeGameMenuMigrationConfirm::setUpUi() {
    setName("NodeGameMenuMigrationConfirm");
    addFrame(true);
    const float w = visibleSize.width;
    addPicture("image/migration/popup_send2.png", Vec2(w / 2, visibleSize.height / 2), 1.0f);
    addButton("image/migration/btn_ok2_new.png", Vec2(w / 2, 80), [this](Ref* s) { onOK(s); });
    slideIn();
}

void NodeGameMenuMigrationConfirm::eventFromView(const std::string& event, Ref*) {
    if (event == "backToTopFromMigration" || event == "completeMigration") passToOwner(event);
}

// Only asks for consent. The upload belongs to onConfirm, so a tap on this button alone sends
// nothing.
void NodeGameMenuMigrationConfirm::onOK(Ref*) {
    if (isAnimating) return;
    Manager::playSE("se_btn_positive", true);
    Record question = popup(3, "確認", "注意事項に同意して、\nデータの引き継ぎを行いますか？");
    question["positiveSelector"] = "onCofirmYes";
    question["negativeSelector"] = "";
    if (ownerBase) ownerBase->showPopup(question);
}

void NodeGameMenuMigrationConfirm::onConfirm() {
    // The upload is requested before the page starts to leave, so it precedes the
    // "completeMigration" event.
    DataServer::getInstance()->postUserData();
    Manager::playSE("se_btn_positive", true);
    hideNodes("completeMigration");
}

// ===================================================================================== code pages

void NodeGameMenuMigrationComplete::setUpUi() {
    setName("NodeGameMenuMigrationComplete");
    // No back button here: the upload has already been requested, and the way on is the OK button.
    // eventFromView accordingly knows a single event.
    addFrame(false);
    addCodeContent("image/migration/popup_send3.png");
    addButton("image/migration/btn_ok2_new.png", Vec2(visibleSize.width / 2, 70), [this](Ref* s) { onOK(s); });
    slideIn();
}

void NodeGameMenuMigrationComplete::eventFromView(const std::string& event, Ref*) {
    if (event == "finishMigration") passToOwner(event);
}

void NodeGameMenuMigrationComplete::onOK(Ref*) {
    Manager::playSE("se_btn_positive", true);
    hideNodes("finishMigration");
}

// Laid out like the page before it, with another picture and another closing event, which names
// the splash as the destination instead of a next step.
void NodeGameMenuMigrationFinish::setUpUi() {
    setName("NodeGameMenuMigrationFinish");
    addFrame(false);
    addCodeContent("image/migration/popup_send4.png");
    addButton("image/migration/btn_ok2_new.png", Vec2(visibleSize.width / 2, 70), [this](Ref* s) { onOK(s); });
    slideIn();
}

void NodeGameMenuMigrationFinish::eventFromView(const std::string& event, Ref*) {
    if (event == "backToSplashFromMigration") passToOwner(event);
}

void NodeGameMenuMigrationFinish::onOK(Ref*) {
    Manager::playSE("se_btn_positive", true);
    hideNodes("backToSplashFromMigration");
}
