// NodeGameCoopEventMessage: the lists. List 0 holds the notice of the event's period for a player
// who is not entered; lists 1 to 3 the rows of the players' messages, the automatic ones and all.
// A list's content is 70 per row plus one row and 5 high; while that is lower than the list it
// sits at the top of the list's area. The newest row is always the lowest: the rows of a list are
// placed once in the frame that brought new ones (its scheduler step), so a burst of messages (the
// board's history) costs the same per message whatever the list holds. Only the rows within a
// list's height of the part in sight are made (and those a little farther kept); the others are
// let go, so memory and the frame's work do not grow by a row of nodes per message. When a row
// arrives, a reader who scrolled the shown list up keeps his place once the first load is done;
// any other list jumps to its bottom.
//
// Board texts ("h", "m", "u", "ut") come from other players: they are only shown or compared, and
// the name in front of an age is joined as text, never used as a format. Tabs are named for
// scripts: "btn_tab1", "btn_tab2".
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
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
constexpr const char* kRowsStepKey = "boardRows";
constexpr time_t kNoAgeDue = std::numeric_limits<time_t>::max();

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

time_t NodeGameCoopEventMessage::nextAgeChange(int sent, time_t now) {
    // An age reads in hours and minutes: it changes only as it reaches a whole minute or a second
    // past one, so the first such second ahead whose text differs is the one.
    const long long age = static_cast<long long>(now) - sent;
    const std::string shown = Manager::getShortTimeFormat(static_cast<double>(age), 1);
    const long long minute = age >= 0 ? age / 60 : -((-age + 59) / 60);
    for (long long at = 60 * minute; at <= age + 61; ++at) {
        const long long inMinute = at - 60 * (at >= 0 ? at / 60 : -((-at + 59) / 60));
        if (at <= age || inMinute > 1) continue;
        if (Manager::getShortTimeFormat(static_cast<double>(at), 1) != shown) return static_cast<time_t>(sent + at);
    }
    return static_cast<time_t>(sent + age + 60);  // none within the minute: looked at again then
}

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
    ageDue_ = kNoAgeDue;
    schedule([this](float) { stepRows(); }, kRowsStepKey);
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
        layoutRows(listOfMode(mode));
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
    const size_t at = receivedMessages.size() - 1;
    const int kind = intOf(message, "t");
    const std::string sender = textOf(message, "u");
    // The icon shows the sender as known when the message came: a room member, or a late joiner
    // by the leader card of his entry; a sender known neither way shows the message's own card.
    std::shared_ptr<const Record> member;
    if (!sender.empty()) {
        if (kind == static_cast<int>(BoardMessageKind::Entry) &&
            std::none_of(roomMembers.begin(), roomMembers.end(),
                         [&sender](const Record& m) { return textOf(m, "userid") == sender; })) {
            const Record leaderCard{{"lcharaid", intOf(message, "lc")}, {"lcharastatus", intOf(message, "ls")}};
            membersById[sender] = leaderCard.toValueMap();
            memberRecords_.erase(sender);
        }
        auto known = memberRecords_.find(sender);
        if (known == memberRecords_.end()) {
            const RecordValue* value = membersById.get(sender);
            std::shared_ptr<const Record> record;
            if (value && value->getType() == Value::Type::MAP) record = std::make_shared<const Record>(value->asValueMap());
            known = memberRecords_.emplace(sender, std::move(record)).first;
        }
        member = known->second;
    }
    messageMembers_.resize(at);
    messageMembers_.push_back(std::move(member));
    const bool player = kind == static_cast<int>(BoardMessageKind::Player);
    for (int view = 1; view <= 3; ++view) {
        if ((view == 1 && !player) || (view == 2 && player)) continue;
        addRow(view, at);
    }
    if (ownerBase) ownerBase->eventParamFromView("onSetMessageList", message);
}

void NodeGameCoopEventMessage::addRow(int view, size_t message) {
    ui::ScrollView* list = lists[static_cast<size_t>(view)];
    Node* content = listContents[static_cast<size_t>(view)];
    if (!list || !content) return;
    viewMessages_[static_cast<size_t>(view)].push_back(message);
    const int n = ++rowCounts[static_cast<size_t>(view)];
    contentHeight = kRowHeight * static_cast<float>(n + 1) + 5;
    content->setContentSize(Size(kListWidth, contentHeight));
    if (contentHeight < listHeight) content->setPositionY(listHeight - contentHeight);
    // The row itself is made (or not) and every made row placed once in this frame, however many
    // rows it brings (stepRows).

    // A reader who scrolled the shown list up keeps his place; otherwise the newest row shows.
    const Vec2 noted = list->getInnerContainerPosition();
    list->setInnerContainerSize(content->getContentSize());
    const bool shown = listOfMode(listMode) == view;
    if (list->getInnerContainerPosition().y < 0 && shown && firstLoadDone)
        list->setInnerContainerPosition(noted);
    else
        list->jumpToBottom();
}

void NodeGameCoopEventMessage::stepRows() {
    for (int view = 1; view <= 3; ++view) layoutRows(view);
    if (Clock::now() >= ageDue_) renewAges();
}

void NodeGameCoopEventMessage::renewAges() {
    const time_t now = Clock::now();
    ageDue_ = kNoAgeDue;
    for (const auto& made : madeRows_) {
        for (const auto& [index, row] : made) {
            if (!row.age) continue;
            row.age->setString(row.prefix + ageText(row.sent));
            ageDue_ = std::min(ageDue_, nextAgeChange(row.sent, now));
        }
    }
}

Node* NodeGameCoopEventMessage::rowAt(int view, int index) const {
    if (view < 0 || view > 3) return nullptr;
    const auto& made = madeRows_[static_cast<size_t>(view)];
    auto it = made.find(index);
    return it == made.end() ? nullptr : it->second.row;
}

size_t NodeGameCoopEventMessage::madeRows(int view) const {
    return view < 0 || view > 3 ? 0 : madeRows_[static_cast<size_t>(view)].size();
}

void NodeGameCoopEventMessage::layoutRows(int view) {
    if (view < 1 || view > 3) return;  // list 0 holds the notice
    const auto v = static_cast<size_t>(view);
    ui::ScrollView* list = lists[v];
    Node* content = listContents[v];
    if (!list || !content) return;
    const size_t n = viewMessages_[v].size();
    const float innerY = list->getInnerContainerPosition().y;
    const float contentY = content->getPositionY();
    const bool shown = list->isVisible();
    Laid& laid = laid_[v];
    if (laid.valid && laid.count == n && laid.innerY == innerY && laid.contentY == contentY && laid.shown == shown)
        return;
    laid = {innerY, contentY, n, true, shown};
    std::map<int, MadeRow>& made = madeRows_[v];
    // Row i (0 the oldest) stands at kRowHeight / 2 + kRowHeight * (n - 1 - i); with what it holds
    // it reaches from a row below that to two above. In sight: the rows that meet the part shown
    // (content coordinates). The shown list also has the rows within a list's height of it made,
    // a few a frame, so a scroll finds them; every list keeps a list's height of rows more either
    // way and lets the farther ones go.
    const float low = -innerY - contentY;
    const float high = low + listHeight;
    const long count = static_cast<long>(n);
    auto firstAbove = [&](float y) {
        return std::max(0L, static_cast<long>(std::floor(static_cast<double>(count - 1) - (y - kRowHeight / 2) / kRowHeight)));
    };
    auto lastBelow = [&](float y) {
        return std::min(count - 1,
                        static_cast<long>(std::ceil(static_cast<double>(count - 1) - (y - kRowHeight / 2 - 2 * kRowHeight) / kRowHeight)));
    };
    const long sightFirst = firstAbove(high + kRowHeight), sightLast = lastBelow(low);
    const float margin = shown ? listHeight : 0.0f;
    const long nearFirst = firstAbove(high + kRowHeight + margin), nearLast = lastBelow(low - margin);
    const long keep = static_cast<long>(std::ceil(listHeight / kRowHeight)) + (shown ? 0 : 2);
    for (auto it = made.begin(); it != made.end();) {
        if (it->first < nearFirst - keep || it->first > nearLast + keep) {
            it->second.row->removeFromParent();
            it = made.erase(it);
        } else {
            ++it;
        }
    }
    // Pictures a row misses are asked on disk once in a pass (an icon's frame, for every row).
    FileUtils::MissesKept misses;
    const time_t now = Clock::now();
    auto make = [&](long i) {
        if (i < 0 || i >= count || made.count(static_cast<int>(i))) return false;
        MadeRow row = makeRow(view, static_cast<int>(i));
        if (row.age) ageDue_ = std::min(ageDue_, nextAgeChange(row.sent, now));
        made.emplace(static_cast<int>(i), std::move(row));
        return true;
    };
    for (long i = sightFirst; i <= sightLast; ++i) make(i);
    // The rows near sight, nearest first, a few a frame; the pass runs again while some are missing.
    constexpr int kNearRowsPerPass = 4;
    int madeNear = 0;
    for (long d = 1; madeNear < kNearRowsPerPass && (sightFirst - d >= nearFirst || sightLast + d <= nearLast); ++d) {
        if (sightFirst - d >= nearFirst && make(sightFirst - d)) ++madeNear;
        if (madeNear < kNearRowsPerPass && sightLast + d <= nearLast && make(sightLast + d)) ++madeNear;
    }
    if (madeNear == kNearRowsPerPass) laid.valid = false;
    for (auto& [index, row] : made)
        row.row->setPositionY(kRowHeight / 2 + kRowHeight * static_cast<float>(count - 1 - index));
}

NodeGameCoopEventMessage::MadeRow NodeGameCoopEventMessage::makeRow(int view, int index) {
    MadeRow made;
    Node* content = listContents[static_cast<size_t>(view)];
    Node* row = Node::create();
    row->setContentSize(Size(kRowWidth, kRowHeight));
    row->setPosition(10, kRowHeight / 2);
    content->addChild(row, index);  // the children in order of arrival
    made.row = row;
    const size_t at = viewMessages_[static_cast<size_t>(view)][static_cast<size_t>(index)];
    if (at >= receivedMessages.size()) return made;
    const Record message = receivedMessages[at];

    const int kind = intOf(message, "t");
    const std::string sender = textOf(message, "u");
    std::string text = textOf(message, "m");
    if (kind == static_cast<int>(BoardMessageKind::Entry) && sender == ownUserId) text = "参加しました";
    if (sender.empty()) return made;

    const std::shared_ptr<const Record>& known = at < messageMembers_.size() ? messageMembers_[at] : nullptr;
    const Record member =
        known ? *known : Record{{"lcharaid", intOf(message, "lc")}, {"lcharastatus", intOf(message, "ls")}};
    const int sent = intOf(message, "s");
    const std::string name = textOf(message, "h");
    auto addIcon = [&] {
        if (auto* icon = NodeCommonFriendButton::createWithParentNode(ownerBase, this, member, kIconSize)) {
            icon->setPosition(27, kRowHeight / 2);
            row->addChild(icon, 3);
        }
    };
    auto ageLabel = [&](Label* label, const std::string& prefix) {
        label->setString(prefix + ageText(sent));
        made.age = label;
        made.prefix = prefix;
        made.sent = sent;
    };
    const Size nameBox(kRowWidth, kRowHeight * 0.333f);
    if (kind == static_cast<int>(BoardMessageKind::Player) && sender == ownUserId) {
        addBalloon(row, "image/event/coop/fukidashi_teamvs_1.png", Vec2(270, kRowHeight * 0.55f), "ffffff", text);
        ageLabel(rowLabel(row, 12, "ffffff", TextHAlignment::RIGHT, TextVAlignment::BOTTOM, Size(100, kRowHeight * 0.666f),
                          Vec2(0, kRowHeight * 0.6f), ""),
                 "");
    } else if (kind == static_cast<int>(BoardMessageKind::Player)) {
        addBalloon(row, "image/event/coop/fukidashi_teamvs_2.png", Vec2(216, kRowHeight / 2), "565656", text);
        rowLabel(row, 12, "ffffff", TextHAlignment::LEFT, TextVAlignment::CENTER, nameBox, Vec2(63, kRowHeight * 0.8f), name);
        ageLabel(rowLabel(row, 12, "ffffff", TextHAlignment::LEFT, TextVAlignment::CENTER, nameBox, Vec2(380, kRowHeight / 2), ""),
                 "");
        addIcon();
    } else {
        ageLabel(rowLabel(row, 12, "ffffff", TextHAlignment::LEFT, TextVAlignment::CENTER, nameBox, Vec2(63, kRowHeight * 0.6f), ""),
                 name);
        addIcon();
        rowLabel(row, 12, "ffffff", TextHAlignment::LEFT, TextVAlignment::TOP, Size(377, kRowHeight * 0.7f), Vec2(63, -3), text);
    }
    return made;
}
