/*
 * Lists the friends and lets the player remove one or keep some as guests on the device. The
 * server's answer comes in through the scene, stale guests are pruned, and the base class then
 * builds the rows. A row press does not act by itself: it stores the row in selectIndex and has
 * the scene show a pop-up, whose answer returns as an event and works on that stored row.
 * bestFriendListData is this panel's copy of the guest table and is read again after each change.
 */
#include "scenes/friend/NodeGameFriendList.h"

#include <unordered_set>

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using engine::Vec2;
using records::textOf;

namespace {

// The switch pictures. A new row picks one by the guest state, and registering or releasing swaps
// it on the pressed button without building the rows again.
const char* const kGuestOn = "image/friend/btn_friend_guest_on.png";
const char* const kGuestOff = "image/friend/btn_friend_guest_off.png";

}  // namespace

NodeGameFriendList* NodeGameFriendList::createWithParent(Base* scene) { return createFor<NodeGameFriendList>(scene); }

bool NodeGameFriendList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameFriendList");
    return true;
}

void NodeGameFriendList::onFirstEnter() {
    getSize();
    // The guests are loaded before the list is requested, because the arrival handler compares
    // this copy with the friends.
    initValues();
    addBaseLayer();
    DataServer::getInstance()->getServerFriendList();
}

void NodeGameFriendList::initValues() {
    bestFriendListData = DataUser::getInstance()->userBestFriend_get();
    sortType = 7;
    statsFirst = true;
}

bool NodeGameFriendList::isBestFriend(const std::string& userId) const {
    // Compares the ids as text, one guest after another; with no guests the answer is false.
    for (const Record& guest : bestFriendListData)
        if (textOf(guest, "FRIEND_ID") == userId) return true;
    return false;
}

void NodeGameFriendList::eventFromView(const std::string& event, engine::Ref*) {
    // relayBack can make the scene remove this panel, so a reference is held until the method
    // ends.
    engine::RefPtr<NodeGameFriendList> keep(this);
    if (event == "onGetFriendListComplete") onListArrived();
    if (event == "onFriendRemove") {
        // Without a selected entry selectedUserId gives an empty string; the test keeps such a
        // request from being sent.
        if (selectedEntry()) DataServer::getInstance()->postFriendRemove(selectedUserId());
    }
    if (event == "onBestFriendRemove") releaseGuest();
    if (event == "onBestFriendRegist") registerGuest();
    handleSortEvent(event);
    relayBack(event, "backToTop");
}

// ===================================================================================== arrival

void NodeGameFriendList::onListArrived() {
    DataUser* user = DataUser::getInstance();
    RecordList list = DataServer::getInstance()->getFriendList();
    std::unordered_set<std::string> friends;
    // Collects the ids once, so each guest below needs one lookup and not a walk through the whole
    // list.
    for (const Record& entry : list) friends.insert(textOf(entry, "USER_ID"));
    bool deleted = false;
    {
        userdb::Batch batch;
        // With friends A and B and guests A and C, only C is deleted. An empty friend list deletes
        // every guest. The loop walks this panel's copy, so the deletions do not disturb it; the
        // copy is read again afterwards.
        for (const Record& guest : bestFriendListData) {
            const std::string id = textOf(guest, "FRIEND_ID");
            if (friends.count(id)) continue;
            user->userBestFriend_delete(id);
            deleted = true;
        }
        // The block ends the batch here, before the guest table is read back.
        batch.commit();
    }
    if (deleted) bestFriendListData = user->userBestFriend_get();
    // The list is given away, so nothing after this line may use it; the set above holds its own
    // copies of the ids.
    showArrivedList(std::move(list));
}

void NodeGameFriendList::setUpUiLater() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    addHeaderAndBack("image/friend/header_allfriend.png");
    engine::Sprite* frame = widgetpictures::addPicture(baseLayer, "image/friend/frame_friendnum.png", Vec2(w - 150, h - 37), 0);
    // Created empty, because beforeRows writes the number whenever the rows are built.
    friendNumLabel = widgetpictures::addLabel(frame, Manager::getCommonLbl(16), "", "333333", engine::TextHAlignment::CENTER,
                                          engine::Size(123, 25), Vec2(frame->getContentSize().width / 2,
                                                                      frame->getContentSize().height / 2), 1);
    friendNumLabel->setVerticalAlignment(engine::TextVAlignment::CENTER);
    rightNodes.push_back(frame);
    setUpUiList();
    addSortButton(0, 23);
}

void NodeGameFriendList::beforeRows() {
    // The switch of the last press goes with the old rows.
    bestFriendButton = nullptr;
    if (friendNumLabel)
        friendNumLabel->setString(std::to_string(sortedListData.size()) + "/" + std::to_string(kFriendMaxShown));
}

void NodeGameFriendList::addRowButtons(engine::Node* row, const Record& entry, int index) {
    // Decided while the row is built, so bestFriendListData must be current by then; onListArrived
    // prunes it before the rows appear.
    const bool guest = isBestFriend(textOf(entry, "USER_ID"));
    // The row index becomes the button's tag. The press handlers read it back as selectIndex, so
    // it must be the entry's place in the order now shown.
    engine::MenuItemImage* toggle = widgetpictures::addImageButton(row, guest ? kGuestOn : kGuestOff, Vec2(324, -21), 3,
                                                               index, [this](engine::Ref* s) { onBestFriend(s); });
    toggle->setName("onBestFriend");
    engine::MenuItemImage* remove = widgetpictures::addImageButton(row, "image/friend/btn_friend_quit.png", Vec2(426, -21),
                                                               3, index, [this](engine::Ref* s) { onRemove(s); });
    remove->setName("onRemove");
}

// ===================================================================================== buttons

std::string NodeGameFriendList::selectedUserId() const {
    const Record* entry = selectedEntry();
    return entry ? textOf(*entry, "USER_ID") : std::string();
}

void NodeGameFriendList::onRemove(engine::Ref* sender) {
    // This test also guards the cast further down, whose result is used without a check of its
    // own.
    if (isAnimating || !entryOf(sender)) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    // Stored before the pop-up is shown: its answer brings only an event name and no sender, so
    // this is the one link to the pressed row.
    selectIndex = dynamic_cast<engine::Node*>(sender)->getTag();
    if (ownerBase)
        ownerBase->showPopup(friendrows::question("フレンド解除", "本当にフレンドを解除しますか？", "onFriendRemove"));
}

void NodeGameFriendList::onBestFriend(engine::Ref* sender) {
    if (isAnimating || !entryOf(sender)) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    selectIndex = dynamic_cast<engine::Node*>(sender)->getTag();
    // Remembered so that the answer can change this switch's picture in place.
    bestFriendButton = dynamic_cast<engine::MenuItemImage*>(sender);
    if (!ownerBase) return;
    // Tested before the limit, so a guest can be released even when the list is full. With three
    // guests, a press on a fourth friend gets the notice and no question.
    if (isBestFriend(selectedUserId())) {
        ownerBase->showPopup(friendrows::question("ゲスト解除", "ゲスト解除をしますか？", "onBestFriendRemove"));
    } else if (static_cast<int>(bestFriendListData.size()) >= kGuestLimit) {
        ownerBase->showPopup(friendrows::notice("ゲスト登録", "ゲストの設定は最大" + std::to_string(kGuestLimit) + "人までです"));
    } else {
        ownerBase->showPopup(friendrows::question(
            "ゲスト登録", "ゲスト登録しますか？\nゲスト登録をすると、\n毎回ゲストに連れて行くことが\n可能です。",
            "onBestFriendRegist"));
    }
}

void NodeGameFriendList::registerGuest() {
    if (!selectedEntry()) return;
    DataUser* user = DataUser::getInstance();
    const std::string now = std::to_string(static_cast<long long>(engine::Clock::now()));
    Record guest;
    // The id comes from the row selected at the press, not from the event. Both time fields get
    // the same text, as the guest is new.
    guest["FRIEND_ID"] = selectedUserId();
    guest["SYSTEM_FIRST_TIME"] = now;
    guest["SYSTEM_ACCESS_TIME"] = now;
    user->userBestFriend_insert(guest);
    bestFriendListData = user->userBestFriend_get();
    widgetpictures::setButtonPicture(bestFriendButton, kGuestOn);
    refreshGuests();
}

void NodeGameFriendList::releaseGuest() {
    if (!selectedEntry()) return;
    DataUser* user = DataUser::getInstance();
    user->userBestFriend_delete(selectedUserId());
    // Read back after the deletion, so the next press on this row finds no guest and offers to
    // register again.
    bestFriendListData = user->userBestFriend_get();
    widgetpictures::setButtonPicture(bestFriendButton, kGuestOff);
    refreshGuests();
}

void NodeGameFriendList::refreshGuests() {
    // Called after the guest table has changed; the use count and the held search result belong to
    // the guests as they were before.
    DataUser::getInstance()->bestFriendListUseCount = 0;
    DataServer::getInstance()->clearMultiSearchResult();
}
