/*
 * Builds the three popups of the code hand-over and turns each tap into a sound, sometimes a
 * request, and a slide-out that carries an event name. Creation runs init, then the panel's own
 * setUpUi, which stacks a dim layer, a frame and a button row and starts the slide-in last.
 * Outgoing events pass through eventFromView to the owner, which decides what comes next. The code
 * entry posts the typed code with "DO" 0; the confirm panel posts the code stored under
 * "inputContinueCode" with "DO" 1, after setting the stored flag "isMigrationDo" that
 * PlayerDatabaseRun reads.
 */
#include "scenes/title/NodeGameMigration.h"

#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kCodeFont = "A-OTF-ShinMGoPro-DeBold.otf";

// The continue-code request as these panels send it: always "FINISH" 0.
void sendCode(const std::string& code, int doFlag) {
    Record request;
    request["MIGRATION_CODE"] = code;
    request["FINISH"] = 0;
    // 0 from the code entry and 1 from the confirm panel; nothing else differs between the two
    // requests but the code itself.
    request["DO"] = doFlag;
    DataServer::getInstance()->postMigrationCode(request);
}

}  // namespace

// ===================================================================================== common frame

bool NodeGameMigrationPanel::init() {
    if (!BaseNode::init()) return false;
    // Must come before setUpUi, because the dim layer, the frame and the button row are all placed
    // from visibleSize.
    getSize();
    setUpUi();
    return true;
}

void NodeGameMigrationPanel::onEnter() { BaseNode::onEnter(); }

Sprite* NodeGameMigrationPanel::addFrame(const std::string& picture) {
    LayerColor* dim = LayerColor::create(Color4B(30, 30, 30, 170), visibleSize.width, visibleSize.height);
    addChild(dim);
    Base::addTouchBlocker(dim);

    Sprite* frame = Sprite::create(picture);
    // A picture that does not load is replaced by an empty sprite, so the code entry still has a
    // node to hang its edit box on.
    if (!frame) frame = Sprite::create();
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(frame, 1);
    // The dim layer is not put in this list: only the frame and the buttons are registered to
    // slide, while the dimming covers the screen.
    rightNodes.push_back(frame);
    return frame;
}

void NodeGameMigrationPanel::addButtonRow(const std::vector<Button>& buttons, float y, float padding) {
    std::vector<MenuItem*> items;
    // A button whose picture gives no item is left out, so the menu gets no null entry and the
    // remaining buttons are centred without a gap.
    for (const Button& button : buttons)
        if (auto* item = MenuItemImage::create(button.first, button.first, button.second)) items.push_back(item);
    Menu* menu = Menu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(padding);
    menu->setPosition(visibleSize.width / 2, y);
    addChild(menu, 3);
    rightNodes.push_back(menu);
}

void NodeGameMigrationPanel::slideIn() {
    // Call this after every node has been added to leftNodes or rightNodes, as each setUpUi does
    // by ending with slideIn.
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameMigrationPanel::passToOwner(const std::string& event) {
    // A panel made without an owner drops the event.
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

// ===================================================================================== code entry

void NodeGameMigrationInput::setUpUi() {
    setName("NodeGameMigrationInput");
    // This branch returns before the edit box is made, so codeEditBox stays null and onOK has to
    // allow for that.
    if (DataUser::getInstance()->serverContinueCode == 0) {
        // The hand-over is switched off on the server: a notice whose one button acts as cancel.
        addFrame("image/migration/popup_send6.png");
        addButtonRow({{"image/another/btn_ok.png", [this](Ref* s) { onCancel(s); }}}, 50, 0);
        slideIn();
        return;
    }

    Sprite* frame = addFrame("image/migration/popup_receive1.png");
    codeEditBox = ui::EditBox::create(Size(460, 50), ui::Scale9Sprite::create("image/btn_dmy.png"));
    // Measured inside the frame, not on the screen: the box is the frame's child and slides with
    // it, so it needs no entry in rightNodes.
    codeEditBox->setPosition(332, 95);
    codeEditBox->setFont(kCodeFont, 23);
    codeEditBox->setPlaceholderFont(kCodeFont, 23);
    codeEditBox->setFontColor(Color3B(255, 255, 255));
    codeEditBox->setInputMode(ui::EditBox::InputMode::EMAIL_ADDRESS);
    codeEditBox->setReturnType(ui::EditBox::KeyboardReturnType::DONE);
    codeEditBox->setMaxLength(kMaxCodeLength);
    codeEditBox->setPlaceHolder("引き継ぎコード入力");
    codeEditBox->setPlaceholderFontColor(Manager::hexToColor("a2a2a2"));
    codeEditBox->setText("");
    codeEditBox->setDelegate(this);
    frame->addChild(codeEditBox, 3);

    addButtonRow({{"image/another/btn_cancel.png", [this](Ref* s) { onCancel(s); }},
                  {"image/another/btn_ok.png", [this](Ref* s) { onOK(s); }}},
                 80, 30);

    if (AppData::getBool("isTutorialEnd")) {
        char picture[64];
        // Gives "image/another/btn_menu8.png", 27 characters and the closing zero, well within the
        // 64 bytes.
        std::snprintf(picture, sizeof picture, "image/another/btn_menu%d.png", 8);
        migrationMenuButton = MenuItemImage::create(picture, picture, [this](Ref* s) { onGotoMigration(s); });
        if (migrationMenuButton) {
            migrationMenuButton->setScale(0.6f);
            Menu* menu = Menu::createWithItem(migrationMenuButton);
            menu->setPosition(87.5f, 36);
            addChild(menu, 3);
            // This button has a menu of its own because it belongs to the left-hand list, while
            // the cancel and OK row is in the right-hand one.
            leftNodes.push_back(menu);
        }
    }
    slideIn();
}

void NodeGameMigrationInput::eventFromView(const std::string& event, Ref*) { passToOwner(event); }

void NodeGameMigrationInput::onCancel(Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("backToTitleFromMigration");
}

void NodeGameMigrationInput::onOK(Ref*) {
    // A missing edit box counts as an empty code and takes the error path below, without a
    // request.
    std::string code = codeEditBox ? codeEditBox->getText() : std::string();
    if (code.empty()) {
        // Reported exactly as a code the server refused.
        Manager::playSE("se_btn_negative", true);
        hideNodes("onPostMigrationCodeError");
        return;
    }
    // Sent as typed: no trimming, no change of case.
    sendCode(code, 0);
    Manager::playSE("se_btn_positive", true);
    // The event says only that the request was posted; the server's answer is not waited for, so
    // it does not mean that the code was accepted.
    hideNodes("nextFromMigrationDo");
}

void NodeGameMigrationInput::onGotoMigration(Ref*) {
    // A tap during a running slide is ignored. Setting the flag at once makes a quick second tap
    // return here instead of starting another slide-out.
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    hideNodes("onGoToMigraion");
}

void NodeGameMigrationInput::editBoxEditingDidBegin(ui::EditBox* editBox) {
    editBox->setFontColor(Color4B(255, 255, 255, 255));
}

void NodeGameMigrationInput::editBoxEditingDidEnd(ui::EditBox* editBox) {
    editBox->setFontColor(Color4B(255, 255, 255, 255));
}

void NodeGameMigrationInput::editBoxTextChanged(ui::EditBox*, const std::string&) {}

void NodeGameMigrationInput::editBoxReturn(ui::EditBox* editBox) {
    if (editBox->getText().empty()) editBox->setText("");
}

// ===================================================================================== confirm

void NodeGameMigrationConfirm::setUpUi() {
    setName("NodeGameMigrationConfirm");
    addFrame("image/migration/popup_receive2.png");
    addButtonRow({{"image/system/btn_no.png", [this](Ref* s) { onCancel(s); }},
                  {"image/system/btn_yes.png", [this](Ref* s) { onOK(s); }}},
                 140, 30);
    slideIn();
}

void NodeGameMigrationConfirm::eventFromView(const std::string& event, Ref*) { passToOwner(event); }

void NodeGameMigrationConfirm::onCancel(Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("backToTitleFromMigration");
}

void NodeGameMigrationConfirm::onOK(Ref*) {
    // The code the server accepted, not what the box holds now.
    std::string code = AppData::getString("inputContinueCode");
    // With no stored code the panel leaves "isMigrationDo" as it was and posts nothing.
    if (code.empty()) {
        Manager::playSE("se_btn_negative", true);
        hideNodes("onPostMigrationCodeError");
        return;
    }
    // Set before the request is posted. While it is true, PlayerDatabaseRun::startsAfresh answers
    // true even for a registered player, so a run deletes the local database file, builds a new
    // one and returns Next::HandOver. Cancelling this panel does not touch the flag.
    AppData::setBool("isMigrationDo", true);
    sendCode(code, 1);
    Manager::playSE("se_btn_positive", true);
    hideNodes("nextFromMigrationDone");
}

// ===================================================================================== error

void NodeGameMigrationError::setUpUi() {
    setName("NodeGameMigrationError");
    addFrame("image/migration/popup_receive4.png");
    addButtonRow({{"image/system/btn_ok.png", [this](Ref* s) { onOK(s); }}}, 160, 0);
    slideIn();
}

void NodeGameMigrationError::eventFromView(const std::string& event, Ref*) {
    // Unlike the other two panels, this one filters: any other name, "onEndShowNodes" for example,
    // stops here.
    if (event == "backToPopupFromMigration") passToOwner(event);
}

void NodeGameMigrationError::onOK(Ref*) {
    Manager::playSE("se_btn_positive", true);
    // The name must stay equal to the one tested in eventFromView above, or the owner would never
    // hear of the tap.
    hideNodes("backToPopupFromMigration");
}
