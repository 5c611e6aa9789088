/*
 * Drives both request panels with one set of code, taking what differs between them from a
 * constant variant table. Entering a panel sends the variant's list request, and the completion
 * event fetches the stored list and shows it. A tap on a row button only remembers the row and
 * opens a question; the confirmed event that comes back through eventFromView sends the action.
 * The row therefore has to stay selected between those two steps.
 */
#include "scenes/friend/NodeGameRequestLists.h"

#include "app/Manager.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Menu.h"
#include "widgets/WidgetPictures.h"

using engine::Vec2;
using records::textOf;

namespace {

// Each panel keeps a reference to its table, not a copy, so the table has to outlive the panel;
// namespace scope ensures that.
const NodeGameRequestList::Variant kReceived = {
    "NodeGameRequestedFriendList",
    "image/friend/header_shonin.png",
    &DataServer::getServerRequestedFriendList,
    "onGetServerRequestedFriendListComplete",
    &DataServer::getRequestedFriendList,
    {{"onAccept", "image/friend/btn_friend_ok.png", Vec2(324, -21), "se_btn_positive", "承認",
      "フレンドの申請を承認しますか？", "onFriendAccept", &DataServer::postFriendAccept},
     {"onRemove", "image/friend/btn_friend_ng.png", Vec2(426, -21), "se_btn_negative", "拒否",
      "フレンドの申請を拒否しますか？", "onFriendRefuse", &DataServer::postFriendRefuse}},
    90.0f,
    "backToTopFromRequestedFriendList",
};

const NodeGameRequestList::Variant kSent = {
    "NodeGameRequestingFriendList",
    "image/friend/header_shinseityu.png",
    &DataServer::getServerRequestingFriendList,
    "onGetServerRequestingFriendListComplete",
    &DataServer::getRequestingFriendList,
    {{"onCancel", "image/friend/brn_offer_quit.png", Vec2(390, -21), "se_btn_positive", "申請解除",
      "フレンドの申請を解除しますか？", "onFriendCancel", &DataServer::postFriendCancel}},
    98.0f,
    "backToTopFromRequestingFriendList",
};

}  // namespace

NodeGameRequestedFriendList::NodeGameRequestedFriendList() : NodeGameRequestList(kReceived) {}
NodeGameRequestedFriendList* NodeGameRequestedFriendList::createWithParent(Base* scene) {
    return createFor<NodeGameRequestedFriendList>(scene);
}

NodeGameRequestingFriendList::NodeGameRequestingFriendList() : NodeGameRequestList(kSent) {}
NodeGameRequestingFriendList* NodeGameRequestingFriendList::createWithParent(Base* scene) {
    return createFor<NodeGameRequestingFriendList>(scene);
}

bool NodeGameRequestList::init() {
    if (!BaseNode::init()) return false;
    setName(variant_.panelName);
    return true;
}

// The request goes last, so the sort values and the base layer are in place before a completion
// event can arrive.
void NodeGameRequestList::onFirstEnter() {
    getSize();
    initValues();
    addBaseLayer();
    (DataServer::getInstance()->*variant_.request)();
}

void NodeGameRequestList::initValues() {
    sortType = 5;
    statsFirst = true;
}

void NodeGameRequestList::eventFromView(const std::string& event, engine::Ref*) {
    // Holds a reference to the panel until the function returns, in case a handler called below
    // makes the owner release it.
    engine::RefPtr<NodeGameRequestList> keep(this);
    if (relayBack(event, variant_.backEvent)) return;
    if (event == variant_.completionEvent) return showArrivedList((DataServer::getInstance()->*variant_.listOf)());
    for (const RowAction& action : variant_.actions) {
        if (event != action.confirmedEvent) continue;
        // The list cannot change while the question is open; an index out of range sends nothing.
        if (const Record* entry = selectedEntry()) (DataServer::getInstance()->*action.send)(textOf(*entry, "USER_ID"));
        return;
    }
    // Reached only when the event is neither back, nor the completion, nor the confirmed event of
    // one of this variant's actions.
    handleSortEvent(event);
}

void NodeGameRequestList::setUpUiLater() {
    addHeaderAndBack(variant_.header);
    setUpUiList();
    addSortButton(2, 20);
}

void NodeGameRequestList::addRowButtons(engine::Node* row, const Record&, int index) {
    for (const RowAction& action : variant_.actions) {
        // The row index given here comes back as the button's tag in onRowAction. The lambda may
        // capture the action by reference because it lives in the constant variant table, not in
        // this loop.
        engine::MenuItemImage* button = widgetpictures::addImageButton(
            row, action.picture, action.at, 3, index, [this, &action](engine::Ref* s) { onRowAction(action, s); });
        button->setName(action.name);
    }
}

void NodeGameRequestList::onRowAction(const RowAction& action, engine::Ref* sender) {
    // Ignores taps during an animation and senders without a list entry, so the cast below is used
    // only for a button that belongs to a row.
    if (isAnimating || !entryOf(sender)) return;
    Manager::playSE(action.sound, true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    // Stored before the question opens, since the confirmed event carries no row of its own.
    selectIndex = dynamic_cast<engine::Node*>(sender)->getTag();
    if (ownerBase) ownerBase->showPopup(friendrows::question(action.title, action.message, action.confirmedEvent));
}
