// NodeGameCoopEventMessage: the lists. List 0 holds the notice of the event's period for a player
// who is not entered; lists 1 to 3 the rows of the players' messages, the automatic ones and all.
// A list's content is 70 per row plus one row and 5 high; while that is lower than the list it
// sits at the top of the list's area. The newest row is always the lowest: the rows of a list are
// placed once in the frame that brought new ones (its scheduler step), so a burst of messages (the
// board's history) costs the same per message whatever the list holds. When a row arrives, a
// reader who scrolled the shown list up keeps his place once the first load is done; any other
// list jumps to its bottom.
//
// Board texts ("h", "m", "u", "ut") come from other players: they are only shown or compared, and
// the name in front of an age is joined as text, never used as a format. Tabs are named for
// scripts: "btn_tab1", "btn_tab2".
#include <algorithm>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/coop/GameCoopEventTopScene.h"
#include "scenes/coop/NodeGameCoopEventMessage.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr float kListX = 655.0f;
constexpr float kListTop = 555.0f;
constexpr float kShortListHeight = 394.0f;
constexpr float kFullListHeight = 430.0f;
constexpr float kIconSize = 54.0f;
constexpr const char* kModeSetting = "COOP_EVENT_MESSAGE_SHOW";
constexpr const char* kPlaceRowsKey = "placeRows";

std::string picture(const std::string& name) { return Manager::getPathServerImage(name); }

// The tab pictures of modes 3, 1 and 2 (tab 1, tab 2).
const char* tabPicture(int mode, int tab) {
    static const char* const kOn[2] = {"image/event/coop/btn_tab_teamvs3_on.png", "image/event/coop/btn_tab_teamvs4_on.png"};
    static const char* const kOff[2] = {"image/event/coop/btn_tab_teamvs3_off.png",
                                        "image/event/coop/btn_tab_teamvs4_off.png"};
    const bool on = mode == 3 || (mode == 1 && tab == 1) || (mode == 2 && tab == 2);
    return on ? kOn[tab - 1] : kOff[tab - 1];
}

Label* rowLabel(Node* parent, int size, const std::string& colour, TextHAlignment h, TextVAlignment v,
                const Size& box, const Vec2& at, const std::string& text) {
    Label* label = Manager::getCommonLbl(size);
    label->setAlignment(h, v);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setDimensions(box.width, box.height);
    label->setPosition(at);
    label->setString(text);
    parent->addChild(label, 2);
    return label;
}

// The label shows prefix + the age, renewed every minute for as long as it lives.
void keepAgeFresh(Label* label, const std::string& prefix, int sent) {
    label->setString(prefix + NodeGameCoopEventMessage::ageText(sent));
    label->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(NodeGameCoopEventMessage::kAgeRefresh), CallFunc::create([label, prefix, sent] {
                             label->setString(prefix + NodeGameCoopEventMessage::ageText(sent));
                         }))));
}

// A balloon centred at `at` with the text inside, 10 in from its left.
void addBalloon(Node* row, const std::string& path, const Vec2& at, const std::string& colour, const std::string& text) {
    Sprite* balloon = widgetpictures::pictureOrEmpty(picture(path));
    balloon->setPosition(at);
    row->addChild(balloon, 1);
    rowLabel(balloon, 16, colour, TextHAlignment::LEFT, TextVAlignment::CENTER, balloon->getContentSize(), Vec2(10, 0),
             text);
}

}  // namespace

int NodeGameCoopEventMessage::listOfMode(int mode) { return mode >= 0 && mode <= 3 ? mode : 3; }

std::string NodeGameCoopEventMessage::ageText(int sent) {
    std::string text(" ");
    text += Manager::getShortTimeFormat(static_cast<double>(Clock::now()) - sent, 1);
    text += "前";
    return text;
}

void NodeGameCoopEventMessage::addTabs() {
    for (int tab = 1; tab <= 2; ++tab) {
        const std::string path = picture(tabPicture(3, tab));
        MenuItemImage* item = MenuItemImage::create(path, path, [this](Ref* sender) { onModifyList(sender); });
        if (!item) continue;
        item->setTag(tab);
        item->setName("btn_tab" + std::to_string(tab));
        Menu* menu = Menu::create(item, nullptr);
        menu->setPosition(tab == 1 ? 715 : 830, 578);
        container->addChild(menu, 2);
        tabButtons[tab - 1] = item;
    }
}

void NodeGameCoopEventMessage::setUpList() {
    auto* scene = dynamic_cast<GameCoopEventTopScene*>(ownerBase);
    listHeight = (scene && scene->isShowResultStatus()) || intOf(status, "ENTRY") == 2 ? kShortListHeight : kFullListHeight;
    contentHeight = listHeight;
    for (size_t l = 0; l < lists.size(); ++l) {
        Node* content = Node::create();
        content->setContentSize(Size(kListWidth, listHeight));
        ui::ScrollView* list = ui::ScrollView::create();
        list->setDirection(ui::ScrollView::Direction::VERTICAL);
        list->setContentSize(Size(kListWidth, listHeight));
        list->setBounceEnabled(false);
        list->setScrollBarAutoHideEnabled(true);
        list->setScrollBarColor(Color3B(255, 255, 255));
        list->setScrollBarOpacity(200);
        list->setAnchorPoint(Vec2::ZERO);
        list->setPosition(Vec2(kListX, kListTop - listHeight));
        list->setName("list" + std::to_string(l));
        container->addChild(list, 0);
        lists[l] = list;
        listContents[l] = content;
        rowCounts[l] = 0;
        if (l == 0) continue;
        list->addChild(content);
        list->setInnerContainerSize(content->getContentSize());
        list->jumpToBottom();
        list->setVisible(false);
    }
    addNotice();
}

void NodeGameCoopEventMessage::addNotice() {
    const int entry = intOf(status, "ENTRY");
    int subId = 0;
    if (phase == 9) subId = 1;
    else if (entry == 0 && phase == 0) subId = 2;
    else if (entry == 0 && phase == 1) subId = 3;
    Node* content = listContents[0];
    if (subId != 0) {
        DataMaster* master = DataMaster::getInstance();
        std::string text = master->getCoopSystemMessage(DataUser::getInstance()->liveEventDetailId, subId);
        if (text.empty()) text = master->getCoopSystemMessage(1, subId);
        Label* notice = rowLabel(content, 14, "ffffff", TextHAlignment::LEFT, TextVAlignment::TOP,
                                 Size(kRowWidth, content->getContentSize().height), Vec2(10, 0), "\n" + text);
        notice->setName("notice");
    }
    lists[0]->addChild(content);
    lists[0]->setInnerContainerSize(content->getContentSize());
    lists[0]->jumpToBottom();
}

void NodeGameCoopEventMessage::onModifyListFromMode(int mode) {
    if (mode >= 1 && mode <= 3) {
        for (int tab = 1; tab <= 2; ++tab) widgetpictures::setButtonPicture(tabButtons[tab - 1], picture(tabPicture(mode, tab)));
    }
    for (ui::ScrollView* list : lists)
        if (list) list->setVisible(false);
    if (ui::ScrollView* shown = lists[static_cast<size_t>(listOfMode(mode))]) {
        shown->jumpToBottom();
        shown->setVisible(true);
    }
}

void NodeGameCoopEventMessage::onModifyList(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    const int tag = node ? node->getTag() : 0;
    int mode = listMode;
    if (mode == 1) {
        if (tag == 1) return;
        mode = 3;
    } else if (mode == 2) {
        if (tag == 2) return;
        mode = 3;
    } else if (mode == 3) {
        mode = tag == 1 ? 2 : tag == 2 ? 1 : 3;
    }
    listMode = mode;
    if (intOf(status, "ENTRY") == 1 && intOf(status, "started") == 1 && intOf(status, "finished") == 0)
        AppData::setInt(kModeSetting, mode);
    Manager::playSE("se_btn_positive", true);
    onModifyListFromMode(mode);
}

void NodeGameCoopEventMessage::setListDataDo(const Record& message) {
    if (boardState != 2) return;
    receivedMessages.push_back(message);
    const bool player = intOf(message, "t") == static_cast<int>(BoardMessageKind::Player);
    for (int view = 1; view <= 3; ++view) {
        if ((view == 1 && !player) || (view == 2 && player)) continue;
        addRow(view, message);
    }
    if (ownerBase) ownerBase->eventParamFromView("onSetMessageList", message);
}

void NodeGameCoopEventMessage::placeRows() {
    unschedule(kPlaceRowsKey);
    for (size_t view = 0; view < listContents.size(); ++view) {
        if (!rowsToPlace_[view] || !listContents[view]) continue;
        rowsToPlace_[view] = false;
        // The newest row (the last child) lowest, each older one a row higher.
        const std::vector<Node*>& rows = listContents[view]->getChildren();
        float y = kRowHeight / 2 + kRowHeight * static_cast<float>(rows.size());
        for (Node* row : rows) row->setPositionY(y -= kRowHeight);
    }
}

void NodeGameCoopEventMessage::addRow(int view, const Record& message) {
    ui::ScrollView* list = lists[static_cast<size_t>(view)];
    Node* content = listContents[static_cast<size_t>(view)];
    if (!list || !content) return;
    const int n = ++rowCounts[static_cast<size_t>(view)];
    contentHeight = kRowHeight * static_cast<float>(n + 1) + 5;
    content->setContentSize(Size(kListWidth, contentHeight));
    if (contentHeight < listHeight) content->setPositionY(listHeight - contentHeight);
    // The older rows move up once in this frame, however many rows it brings (placeRows).
    rowsToPlace_[static_cast<size_t>(view)] = true;
    if (!isScheduled(kPlaceRowsKey)) scheduleOnce([this](float) { placeRows(); }, 0.0f, kPlaceRowsKey);

    const int kind = intOf(message, "t");
    const std::string sender = textOf(message, "u");
    std::string text = textOf(message, "m");
    if (kind == static_cast<int>(BoardMessageKind::Entry) && sender == ownUserId) text = "参加しました";

    Node* row = Node::create();
    row->setContentSize(Size(kRowWidth, kRowHeight));
    row->setPosition(10, kRowHeight / 2);
    content->addChild(row);

    if (!sender.empty()) {
        const Record leaderCard{{"lcharaid", intOf(message, "lc")}, {"lcharastatus", intOf(message, "ls")}};
        if (kind == static_cast<int>(BoardMessageKind::Entry) &&
            std::none_of(roomMembers.begin(), roomMembers.end(),
                         [&sender](const Record& member) { return textOf(member, "userid") == sender; }))
            membersById[sender] = leaderCard.toValueMap();
        const RecordValue* known = membersById.get(sender);
        const Record member = known && known->getType() == Value::Type::MAP ? Record(known->asValueMap()) : leaderCard;
        const int sent = intOf(message, "s");
        const std::string name = textOf(message, "h");
        auto addIcon = [&] {
            if (auto* icon = NodeCommonFriendButton::createWithParentNode(ownerBase, this, member, kIconSize)) {
                icon->setPosition(27, kRowHeight / 2);
                row->addChild(icon, 3);
            }
        };
        const Size nameBox(kRowWidth, kRowHeight * 0.333f);
        if (kind == static_cast<int>(BoardMessageKind::Player) && sender == ownUserId) {
            addBalloon(row, "image/event/coop/fukidashi_teamvs_1.png", Vec2(270, kRowHeight * 0.55f), "ffffff", text);
            keepAgeFresh(rowLabel(row, 12, "ffffff", TextHAlignment::RIGHT, TextVAlignment::BOTTOM,
                                  Size(100, kRowHeight * 0.666f), Vec2(0, kRowHeight * 0.6f), ""),
                         "", sent);
        } else if (kind == static_cast<int>(BoardMessageKind::Player)) {
            addBalloon(row, "image/event/coop/fukidashi_teamvs_2.png", Vec2(216, kRowHeight / 2), "565656", text);
            rowLabel(row, 12, "ffffff", TextHAlignment::LEFT, TextVAlignment::CENTER, nameBox, Vec2(63, kRowHeight * 0.8f),
                     name);
            keepAgeFresh(rowLabel(row, 12, "ffffff", TextHAlignment::LEFT, TextVAlignment::CENTER, nameBox,
                                  Vec2(380, kRowHeight / 2), ""),
                         "", sent);
            addIcon();
        } else {
            keepAgeFresh(rowLabel(row, 12, "ffffff", TextHAlignment::LEFT, TextVAlignment::CENTER, nameBox,
                                  Vec2(63, kRowHeight * 0.6f), ""),
                         name, sent);
            addIcon();
            rowLabel(row, 12, "ffffff", TextHAlignment::LEFT, TextVAlignment::TOP, Size(377, kRowHeight * 0.7f),
                     Vec2(63, -3), text);
        }
    }

    // A reader who scrolled the shown list up keeps his place; otherwise the newest row shows.
    const Vec2 noted = list->getInnerContainerPosition();
    list->setInnerContainerSize(content->getContentSize());
    const bool shown = listOfMode(listMode) == view;
    if (list->getInnerContainerPosition().y < 0 && shown && firstLoadDone)
        list->setInnerContainerPosition(noted);
    else
        list->jumpToBottom();
}
