/*
 * Takes a typed code, looks for it among the player's own presents, and otherwise has the server
 * look it up and stores what comes back. The steps are joined by event names, not direct calls:
 * onSend starts the request, the completion event reaches onPanelEvent, and storePresent writes
 * the row. Every outcome reported here goes through showMessage, whose selector names the event
 * that the pop-up's OK sends, and so decides what happens next. keptPresent carries the row from
 * one write attempt to the next.
 */
#include "widgets/NodeCommonCodeInput.h"

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace {

constexpr const char* kTitle = "合言葉入力";
// Used in two roles: onPanelEvent waits for this name, and the pop-up of a failed write sends it
// again to start another attempt. Both must stay the same string.
constexpr const char* kCompleteEvent = "onSearchServerPresentCodeComplete";
constexpr const char* kReceivedEvent = "onPresentCodeReceived";

// The present-box row of an accepted code: the server's texts as they came.
Record presentRow(const Record& searched, int now) {
    Record row;
    // onSend searches by "CODE" and the code itself, so these two fields are what lets a stored
    // present be found when its code is typed again.
    row["EVENT"] = std::string("CODE");
    row["EVENT_ID"] = records::textOf(searched, "CODE");
    row["TITLE"] = records::textOf(searched, "TITLE");
    row["MESSAGE"] = records::textOf(searched, "MESSAGE");
    row["ITEM_TYPE"] = records::textOf(searched, "ITEM_TYPE");
    row["ITEM_ID"] = records::textOf(searched, "ITEM_ID");
    row["ITEM_NUM"] = records::textOf(searched, "ITEM_NUM");
    row["STATUS"] = 0;
    row["SYSTEM_FIRST_TIME"] = now;
    row["SYSTEM_ACCESS_TIME"] = now;
    return row;
}

}  // namespace

NodeCommonCodeInput* NodeCommonCodeInput::createWithParent(Base* owner) {
    NodeCommonCodeInput* panel = create();
    // The owner is set only once create() has returned, so init and setUpUi cannot rely on
    // ownerBase. A panel made by create() alone has none until someone sets it.
    if (panel) panel->ownerBase = owner;
    return panel;
}

NodeCommonCodeInput* NodeCommonCodeInput::create() { return createWithInit<NodeCommonCodeInput>(); }

NodeCommonCodeInput::~NodeCommonCodeInput() {
    // The edit box was given this panel as its delegate in setUpUi; clearing it keeps a late
    // callback from reaching a destroyed panel.
    if (editBox) editBox->setDelegate(nullptr);
}

bool NodeCommonCodeInput::init() {
    if (!BaseNode::init()) return false;
    setName("NodeCommonCodeInput");
    // Set before setUpUi, which adds the close button.
    closeEvent = "onCloseCodeInput";
    getSize();
    setUpUi();
    scheduleUpdate();
    return true;
}

void NodeCommonCodeInput::initValues() {}

void NodeCommonCodeInput::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    LayerColor* base = addBaseLayer();
    frame = widgetpictures::pictureOrEmpty("image/another/popup_code3.png");
    frame->setPosition(w / 2, h / 2);
    base->addChild(frame, 0);
    // The input field, OK and the close button are children of the frame, so their positions count
    // from its lower left corner: y -50 puts OK below the frame, (width, height) the close button
    // on its upper right corner.
    const Size fs = frame->getContentSize();

    editBox = ui::EditBox::create(Size(336, 50), ui::Scale9Sprite::create("image/btn_dmy.png"));
    editBox->setPosition(Vec2(fs.width / 2, 84));
    editBox->setFont("A-OTF-ShinMGoPro-Medium.otf", 24);
    editBox->setPlaceholderFont("A-OTF-ShinMGoPro-Medium.otf", 24);
    editBox->setFontColor(Color4B(255, 255, 255, 255));
    editBox->setPlaceholderFontColor(Color4B(255, 255, 255, 255));
    editBox->setPlaceHolder("ここに入力してください");
    editBox->setMaxLength(kMaxLength);
    editBox->setInputMode(ui::EditBox::InputMode::EMAIL_ADDRESS);
    editBox->setReturnType(ui::EditBox::KeyboardReturnType::DONE);
    editBox->setDelegate(this);
    frame->addChild(editBox, 3);
    // One complete touch opens the keyboard at once.
    editBox->touchDownAction(editBox, ui::Widget::TouchEventType::ENDED);

    const char* ok = "image/another/btn_ok1.png";
    Menu* okMenu = Menu::create(MenuItemImage::create(ok, ok, [this](Ref* sender) { onSend(sender); }), nullptr);
    okMenu->setPosition(fs.width / 2, -50);
    frame->addChild(okMenu, 3);
    addCloseButton(frame, Vec2(fs.width, fs.height));
}

void NodeCommonCodeInput::onSend(Ref* sender) {
    // The trimmed text serves both the local lookup and the request, so " ABC " and "ABC" are the
    // same code. A missing edit box counts as blank input, which ends here without sound or
    // message.
    const std::string code = Manager::trim(editBox ? editBox->getText() : std::string());
    if (code.empty()) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // An empty result means that no present with this code is held, and only then is the server
    // asked. The answer does not come back here but later, through onPanelEvent.
    if (DataUser::getInstance()->userPresent_get("CODE", code).empty()) {
        DataServer::getInstance()->searchServerPresentCode(code);
    } else {
        // OK sends the same event as after a successful delivery, so the host handles both endings
        // alike.
        showMessage("合言葉が正しくありません", kReceivedEvent);
    }
}

void NodeCommonCodeInput::onPanelEvent(const std::string& event) {
    if (event == kCompleteEvent) storePresent();
}

void NodeCommonCodeInput::storePresent() {
    // Built only when nothing is waiting. After a failed write the second call finds the row still
    // here and skips this step, so the retry writes the same texts and the times of the first
    // attempt.
    if (keptPresent.empty())
        keptPresent = presentRow(DataServer::getInstance()->getSearchedPresentInfo(),
                                 static_cast<int>(engine::Clock::now()));
    if (!DataUser::getInstance()->userPresent_insert(keptPresent)) {
        // The OK sends the completion again, and the kept row is written again.
        showMessage("プレゼントの保存に失敗しました。", kCompleteEvent);
        return;
    }
    // Cleared only after the insert succeeded. A row left here would be written again in place of
    // the next accepted present.
    keptPresent.clear();
    showMessage("プレゼントBOXにプレゼントをお届けしました。", kReceivedEvent);
}

void NodeCommonCodeInput::showMessage(const std::string& message, const std::string& selector) {
    // Without an owner there is nobody to show the pop-up, so the message is dropped and its
    // selector is never sent.
    if (!ownerBase) return;
    Record popup;
    popup["type"] = 0;
    popup["title"] = std::string(kTitle);
    popup["message"] = message;
    popup["positiveSelector"] = selector;
    ownerBase->showPopup(popup);
}

void NodeCommonCodeInput::editBoxEditingDidBegin(ui::EditBox* box) {
    if (box) box->setFontColor(Color4B(255, 255, 255, 255));
}

void NodeCommonCodeInput::editBoxEditingDidEnd(ui::EditBox*) {}

// Puts the text back to the white chosen in setUpUi, as the start of editing does. The new text is
// not needed here because onSend reads it from the box.
void NodeCommonCodeInput::editBoxTextChanged(ui::EditBox* box, const std::string&) {
    if (box) box->setFontColor(Color4B(255, 255, 255, 255));
}

// The return key does not send the code; only the OK button does.
void NodeCommonCodeInput::editBoxReturn(ui::EditBox*) {}
