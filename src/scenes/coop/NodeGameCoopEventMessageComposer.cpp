// NodeGameCoopEventMessage: the composer. Two frames at the bottom right open the choice of a
// prepared text (list type 101) and of the addressee (type 102); the send button posts the
// player's message (kind 999) to the team's board and resets the composer 0.5 s after the
// post's answer, whatever it reports. A send with a choice missing, or without room or team, is
// refused silently; a second press while one is under way does nothing. Buttons are named for
// scripts: "btn_message", "btn_to", "btn_messagesend", and the two choices "choice_message" and
// "choice_to" (their rows by tag: the top row is the highest).
#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/coop/NodeGameCoopEventMessage.h"
#include "widgets/NodeCommonACScrollList.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr float kResetDelay = 0.5f;
const Color3B kCannotSend(255, 180, 180);

std::string picture(const std::string& name) { return Manager::getPathServerImage(name); }

// The text box leaves 10 free on either side: a frame 200 wide gets a box of 180 starting at 10.
// The lower bound of 0 keeps the width from going negative for a frame narrower than 20, such as
// an empty picture.
Label* composerLabel(Node* frame, const std::string& text) {
    Label* label = Manager::getCommonLbl(14);
    label->setHorizontalAlignment(TextHAlignment::LEFT);
    label->setVerticalAlignment(TextVAlignment::CENTER);
    label->setTextColor(Manager::hexToColor("565656", 255));
    label->setDimensions(std::max(0.0f, frame->getContentSize().width - 20), frame->getContentSize().height);
    label->setPosition(10, 0);
    label->setString(text);
    frame->addChild(label, 2);
    return label;
}

}  // namespace

int NodeGameCoopEventMessage::entryOf(int position, size_t count) {
    // The count is made signed before the subtraction, so an empty list cannot wrap around. With 4
    // entries, position 3 gives entry 0 and position 0 gives entry 3; position -1 (nothing chosen)
    // gives 4, which is out of range and becomes -1.
    const int entry = static_cast<int>(count) - 1 - position;
    return entry >= 0 && entry < static_cast<int>(count) ? entry : -1;
}

void NodeGameCoopEventMessage::setUpUi() {
    getSize();
    auto* layer = LayerColor::create(Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(layer);
    container = Node::create();
    layer->addChild(container);
    rightNodes.push_back(container);
    if (entered()) addTabs();
    // An entered player keeps the tabs after the event's end but gets no composer. Its frames,
    // labels and send button then stay null, so the methods below test them before use.
    if (entered() && phase != -1) {
        const std::string framePicture = picture("image/event/coop/btn_teamvs_message.png");
        // Each frame is a visible picture with a fully transparent button of the same picture on
        // top, which takes the press. The label is handed back through the reference into its
        // member. The press callback copies the handler, since it runs long after this lambda has
        // returned.
        auto addFrame = [this, &framePicture](float y, const std::string& name, void (NodeGameCoopEventMessage::*handler)(Ref*),
                                              const std::string& text, Label*& label) {
            Sprite* frame = widgetpictures::pictureOrEmpty(framePicture);
            frame->setPosition(900, y);
            container->addChild(frame, 1);
            if (auto* item = MenuItemImage::create(framePicture, framePicture,
                                                   [this, handler](Ref* sender) { (this->*handler)(sender); })) {
                item->setName(name);
                item->setOpacity(0);
                Menu* menu = Menu::create(item, nullptr);
                menu->setPosition(frame->getPosition());
                container->addChild(menu, 2);
            }
            label = composerLabel(frame, text);
            return frame;
        };
        addresseeFrame = addFrame(95, "btn_to", &NodeGameCoopEventMessage::onShowAcList4To, "全員", addresseeLabel);
        messageFrame =
            addFrame(45, "btn_message", &NodeGameCoopEventMessage::onShowAcList4Message, "メッセージ内容", messageLabel);
        const std::string send = picture("image/event/coop/btn_messagesend.png");
        sendButton = MenuItemImage::create(send, send, [this](Ref* sender) { sendMessage(sender); });
        if (sendButton) {
            sendButton->setName("btn_messagesend");
            // No text is chosen yet, so the button starts tinted. The tint does not disable it:
            // sendMessage makes its own checks.
            sendButton->setColor(kCannotSend);
            Menu* menu = Menu::create(sendButton, nullptr);
            menu->setPosition(1070, 70);
            container->addChild(menu, 2);
        }
    }
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameCoopEventMessage::onShowAcList4Message(Ref*) { openChoice(true); }

void NodeGameCoopEventMessage::onShowAcList4To(Ref*) { openChoice(false); }

void NodeGameCoopEventMessage::openChoice(bool messages) {
    // A reference to the member, so the assignment further down records the open list and the test
    // below refuses a second one of the same kind.
    NodeCommonACScrollList*& open = messages ? messageChoice : addresseeChoice;
    if (open || phase == -1) return;
    Sprite* frame = messages ? messageFrame : addresseeFrame;
    const RecordList& entries = messages ? preparedTexts : addressees;
    Manager::playSE("se_btn_negative", true);
    ValueVector texts;
    for (const Record& entry : entries) texts.push_back(Value(textOf(entry, messages ? "MESSAGE" : "username")));
    // The list is placed half the frame's height above the frame's position: a frame at y 45 with
    // a picture 40 high gives 65.
    const Vec2 at = frame ? frame->getPosition() : Vec2::ZERO;
    const float half = frame ? frame->getContentSize().height / 2 : 0;
    open = NodeCommonACScrollList::createWithParams(
        this,
        {{"type", messages ? 101 : 102},
         {"default", messages ? chosenMessagePosition : chosenAddresseePosition},
         {"listCount", static_cast<int>(entries.size())},
         {"rowHeight", 50},
         {"margin", 0},
         {"posX", at.x},
         {"posY", at.y + half},
         {"text", texts}},
        ownerBase);
    if (!open) return;
    open->setName(messages ? "choice_message" : "choice_to");
    open->setPosition(Vec2::ZERO);
    container->addChild(open, 5);
}

void NodeGameCoopEventMessage::closeChoice(bool messages) {
    NodeCommonACScrollList*& open = messages ? messageChoice : addresseeChoice;
    Label* label = messages ? messageLabel : addresseeLabel;
    // Comes before the test for an open list, so the label hidden on opening returns even if no
    // list is held.
    if (label) label->setVisible(true);
    if (!open) return;
    int& chosen = messages ? chosenMessagePosition : chosenAddresseePosition;
    // Read before the list is removed below, as removal may destroy it. An index that designates
    // no entry is still stored: the label keeps its old text and the send button turns to the
    // refusing tint.
    chosen = open->touchIndex;
    const RecordList& entries = messages ? preparedTexts : addressees;
    const int entry = entryOf(chosen, entries.size());
    if (entry >= 0 && label) label->setString(textOf(entries[static_cast<size_t>(entry)], messages ? "MESSAGE" : "username"));
    tintSendButton();
    open->removeFromParent();
    // Cleared so that openChoice can open this kind again.
    open = nullptr;
}

void NodeGameCoopEventMessage::tintSendButton() {
    if (!sendButton) return;
    // Only the two choices count here; room and team are tested when sending.
    const bool ready = entryOf(chosenMessagePosition, preparedTexts.size()) >= 0 &&
                       entryOf(chosenAddresseePosition, addressees.size()) >= 0;
    sendButton->setColor(ready ? Color3B(255, 255, 255) : kCannotSend);
}

void NodeGameCoopEventMessage::sendMessage(Ref*) {
    if (phase == -1 || sending) return;
    // Stays set from an accepted press through the post and the delay until resetComposer clears
    // it. The refusal below has to clear it itself, or no later press would get through.
    sending = true;
    const int text = entryOf(chosenMessagePosition, preparedTexts.size());
    const int to = entryOf(chosenAddresseePosition, addressees.size());
    const int room = intOf(status, "cooproom_id");
    const int team = intOf(status, "team_id");
    if (text < 0 || to < 0 || room < 1 || team < 1) {
        sending = false;
        return;
    }
    Manager::playSE("se_message", true);
    const Record& addressee = addressees[static_cast<size_t>(to)];
    const std::string toId = textOf(addressee, "userid");
    std::string message = textOf(preparedTexts[static_cast<size_t>(text)], "MESSAGE");
    // "0" is the whole-team entry made in initValues, whose text goes out unchanged. For one
    // member the name is put in front: username "A" and text "B" become "Aさん", a line break and
    // "B".
    if (toId != "0") message = textOf(addressee, "username") + "さん\n" + message;
    char key[32];
    // Must have the same form as teamKey in initValues, or the message would go to another board
    // than the one this panel listens to.
    std::snprintf(key, sizeof key, "%d_%d", room, team);
    if (ownerBase) ownerBase->showLoading(LoadingMode::kLateDelayed);
    // The post can outlast the panel, so the answer and the delayed reset each check that it still
    // exists.
    WeakNode<NodeGameCoopEventMessage> self(this);
    FirebaseDatabaseController::getInstance()->postMessage(
        "message_board", key, FirebaseDatabaseController::messageColumns(team, BoardMessageKind::Player, toId, message),
        [self](bool) {
            NodeGameCoopEventMessage* panel = self.get();
            if (!panel) return;
            // Whatever the write reports, the composer starts afresh half a second later.
            panel->runAction(Sequence::create(DelayTime::create(kResetDelay), CallFunc::create([self] {
                                                  if (NodeGameCoopEventMessage* p = self.get()) p->resetComposer();
                                              })));
        });
}

// Ends a send: it closes the overlay that sendMessage opened and puts both choices back to their
// start, no text and the whole team. Without a text nothing can be sent, so the tint is set
// directly. Clearing the flag is what lets the next press through.
void NodeGameCoopEventMessage::resetComposer() {
    if (ownerBase) ownerBase->closeLoading();
    chosenMessagePosition = -1;
    if (messageLabel) messageLabel->setString("送信メッセージ");
    chosenAddresseePosition = static_cast<int>(addressees.size()) - 1;
    if (addresseeLabel) addresseeLabel->setString("全員");
    if (sendButton) sendButton->setColor(kCannotSend);
    sending = false;
}
