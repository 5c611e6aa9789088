/*
 * Builds and runs the scrolling lists of player rows. An arrived list is kept as it came, sorted
 * into a copy and turned into a new layout, whose rows are made near the view first and then a
 * share per frame. A row's index is both its place in sortedListData and its tag, so a new sort
 * has to be followed by a rebuild. The base layer must exist before a layout is placed. Leaving
 * goes from the back button through the closing slide to the events sent to the scene.
 */
#include "scenes/friend/FriendRows.h"

#include <algorithm>
#include <cmath>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"
#include "widgets/ListShields.h"
#include "widgets/NodeCommonACList.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/NodeCommonScrollButton.h"

using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::Vec2;
using records::intOf;
using records::textOf;

namespace friendrows {

namespace {

// "YYYY-MM-DD hh:mm:ss".
constexpr size_t kFullDateLength = 19;
// Slightly longer than the 3.4 s a panel needs to fade in, stay and fade out (0.2 + 3.0 + 0.2), so
// the second panel starts 0.2 s after the first has gone. It ends at 3.6 + 3.4 = 7.0 s, just as
// the first begins again.
constexpr float kCycleHalf = 3.6f;

// One information panel of a row: starts hidden and 3.6 s late unless it shows first, then turns
// forever: fade in 0.2 s, stay 3.0 s, fade out 0.2 s, wait 3.6 s.
// phase: how far into its turns the panel starts (a row made after the others of its list).
engine::Node* infoPanel(engine::Node* row, bool first, const std::string& frame, int tag, float phase) {
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(row->getContentSize());
    // The fades act on the panel alone; cascading carries its opacity to the picture and to the
    // labels added later.
    panel->setCascadeOpacityEnabled(true);
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setPosition(Vec2::ZERO);
    row->addChild(panel, 1, tag);
    if (!first) panel->setOpacity(0);
    engine::Sprite* picture = widgetpictures::addPicture(panel, frame, Vec2::ZERO, 1);
    picture->setAnchorPoint(Vec2::ZERO);
    // Returns the running action so that a late row can step it forward below.
    auto turns = [](engine::Node* node) {
        return node->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(3.0f),
                                     engine::FadeOut::create(0.2f), engine::DelayTime::create(kCycleHalf))));
    };
    auto turn = [turns](engine::Node* node) { turns(node); };
    // A repeating action cannot follow a delay inside one sequence: the delay starts it instead.
    engine::Action* started = nullptr;
    // The seconds the started action must catch up. For the second panel, a phase of 1.0 leaves
    // 2.6 s of its delay to run, while a phase of 5.0 means the delay is already over and the
    // panel is 5.0 - 3.6 = 1.4 s into its turns.
    float ahead = phase;
    if (first) {
        started = turns(panel);
    } else if (phase < kCycleHalf) {
        started = panel->runAction(
            engine::Sequence::create(engine::DelayTime::create(kCycleHalf), engine::CallFuncN::create(turn)));
    } else {
        started = turns(panel);
        ahead = phase - kCycleHalf;
    }
    if (started && ahead > 0.0f) started->step(ahead);
    return panel;
}

Label* boxLabel(engine::Node* parent, Label* label, const std::string& text, const char* colour, TextHAlignment align,
                const Size& box, const Vec2& at, int z, float kerning) {
    Label* made = widgetpictures::addLabel(parent, label, text, colour, align, box, at, z);
    made->setAdditionalKerning(kerning);
    return made;
}

// A label as wide as its text, 30 high, right-aligned, whose right end stands at x.
Label* fittedLabel(engine::Node* parent, const std::string& text, const char* colour, float rightX) {
    // The text is set before the label is placed, because its measured width gives both the box
    // and the left edge: a text 40 wide with its right end at 425 is placed at 385. The label is
    // returned so that the caller can continue from its width.
    Label* label = Manager::getCommonLbl(16);
    label->setString(text);
    const float width = label->getContentSize().width;
    widgetpictures::addLabel(parent, label, text, colour, TextHAlignment::RIGHT, Size(width, 30), Vec2(rightX - width, -1),
                         1);
    return label;
}

}  // namespace

// Both limits are exclusive: exactly 86400 s still reads as 24 hours and exactly 3600 s as 60
// minutes, while 90000 s gives 1 day. Without a full date the age stays not shown and the row
// leaves out the whole login text.
LoginAge loginAge(const Record& entry, long long now) {
    LoginAge age;
    if (textOf(entry, "USER_INFO_UPDATE_DATE").size() < kFullDateLength) return age;
    const long long s = now - static_cast<long long>(intOf(entry, "USER_INFO_UPDATE_TIME_STAMP"));
    age.shown = true;
    if (s > 86400) {
        age.number = static_cast<int>(s / 86400);
        age.unit = "日前";
    } else if (s > 3600) {
        age.number = static_cast<int>(s / 3600);
        age.unit = "時間前";
    } else {
        age.number = static_cast<int>(s / 60);
        age.unit = "分前";
    }
    return age;
}

std::string captainSkillText(const Record& card) {
    const int id = intOf(card, "CAPTAIN_SKILL_ID");
    if (id == 0) return "なし";
    const Record skill = DataMaster::getInstance()->getCaptainSkill(id, intOf(card, "CAPTAIN_SKILL_SUB_ID"));
    if (intOf(skill, "ID") == -1) return "※このバージョンでは対応していません";
    return textOf(skill, "DETAIL");
}

// A value outside 0 to 5 falls back to the last login, so an unknown sortType still yields a
// usable key.
SortChoice sortChoice(int sortType) {
    switch (sortType) {
        case 0: return {"LEADER_CHARA_VISUAL", false};
        case 1: return {"LEADER_CHARA_PERFORM", false};
        case 2: return {"LEADER_CHARA_VOCAL", false};
        case 3: return {"LEADER_CHARA_LIFE", false};
        case 4: return {"LEADER_CHARA_TOTAL", true};
        case 5: return {"USER_RANK", true};
        default: return {"USER_INFO_UPDATE_TIME_STAMP", true};
    }
}

// Never lower than the view, so a short list still starts at the top: 3 rows need 330 but get 450,
// 5 rows get 550.
float layoutHeight(int rows) { return std::max(kRowHeight * rows, kListHeight); }

// Heights grow upwards, so rows are counted down from the top edge. In a layout 550 high, row 0 is
// centred at 495 and row 4 at 55.
Vec2 rowPosition(int index, float height) { return Vec2(kListWidth / 2, height - kRowHeight * index - kRowHeight / 2); }

Record notice(const std::string& title, const std::string& message) {
    Record description;
    description["type"] = 0;
    description["title"] = title;
    description["message"] = message;
    description["positiveSelector"] = "";
    description["positiveBtnTitle"] = "OK";
    return description;
}

Record question(const std::string& title, const std::string& message, const std::string& positiveSelector) {
    Record description;
    description["type"] = 3;
    description["title"] = title;
    description["message"] = message;
    description["positiveSelector"] = positiveSelector;
    description["negativeSelector"] = "";
    description["negativeBtnTitle"] = "";
    description["positiveBtnTitle"] = "";
    return description;
}

}  // namespace friendrows

using namespace friendrows;

// ===================================================================================== sort

void FriendRowList::setSortData() {
    // Sorts a copy, so listData keeps the order of arrival and each sort starts from it. Replacing
    // sortedListData ends the life of pointers got from entryOf or selectedEntry, and the tags of
    // the rows on screen no longer match until setUpUiList has run.
    sortedListData.clear();
    const SortChoice choice = sortChoice(sortType);
    statsFirst = choice.statsFirst;
    sortedListData = DataUser::getInstance()->sortData(RecordList(listData), choice.key, false);
}

void FriendRowList::showArrivedList(RecordList list) {
    listData = std::move(list);
    setSortData();
    if (isBuilt_) {
        setUpUiList();
        return;
    }
    // The build comes before the slide because it fills leftNodes and rightNodes, the nodes that
    // slide in. A later arrival takes the branch above and leaves the frame, the buttons and the
    // scroll position alone.
    isBuilt_ = true;
    setUpUiLater();
    setOutPosition();
    showNodes("onEndShowNodes");
}

void FriendRowList::onSort(engine::Ref*) {
    setSortData();
    setUpUiList();
}

void FriendRowList::onDmy(engine::Ref*) { engine::log("dmy"); }

bool FriendRowList::handleSortEvent(const std::string& event) {
    // The button holds the new choice in touchIndex; it is copied to sortType before onSort reads
    // it. The close event is only reported as handled, since nothing here needs to change.
    if (event == "onACListSelect") {
        if (acList) sortType = acList->touchIndex;
        onSort(nullptr);
        return true;
    }
    return event == "onACListClose";
}

void FriendRowList::addSortButton(int type, int margin) {
    Record params;
    params["type"] = type;
    params["default"] = sortType;
    params["listCount"] = 6;
    params["rowHeight"] = 60;
    params["margin"] = margin;
    acList = NodeCommonACList::createWithParams(this, params);
    // Without a button acList stays null, which handleSortEvent checks, and the list keeps its
    // present sort.
    if (!acList) return;
    acList->setPosition(visibleSize.width - 200 - 123, visibleSize.height - 40);
    baseLayer->addChild(acList, 5);
    rightNodes.push_back(acList);
}

// ===================================================================================== list frame

void FriendRowList::addBaseLayer() {
    baseLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(baseLayer, 0);
}

void FriendRowList::setUpUiList() {
    // Needs baseLayer and an up-to-date sortedListData. The fill state is reset together with the
    // new layout, so rows still outstanding from the previous one are dropped. The layout must be
    // in the scroll view before makeRowsNearView, which reads the scroll position from that view.
    beforeRows();
    const int n = static_cast<int>(sortedListData.size());
    const float height = layoutHeight(n);
    engine::Node* layout = engine::Node::create();
    layout->setContentSize(Size(kListWidth, height));
    rowLayout_ = layout;
    rows_.reset(n);
    // Kept for the whole layout, so rows made in later frames open on the same panel as the first
    // ones.
    rowStats_ = statsFirst;
    rowAge_ = 0.0f;
    scrollSize = Size(kListWidth, kListHeight);
    scrollPosition = Vec2((visibleSize.width - kListWidth) * 0.5f - 20, 80);
    placeLayout(layout);
    makeRowsNearView();
    // A rebuild during filling finds the task still scheduled; it simply goes on with the new
    // layout and the reset rows_.
    if (!isScheduled("friendRowFill")) schedule([this](float dt) { fillRows(dt); }, "friendRowFill");
}

void FriendRowList::makeRow(int index) {
    // take is asked last, so an index is claimed only when its row can really be added.
    if (!rowLayout_ || index >= static_cast<int>(sortedListData.size()) || !rows_.take(index)) return;
    // The phase holds only during this addRow call. A subclass that calls addRow directly gets 0,
    // and its panels start their turns from the beginning.
    rowPhase_ = rowAge_;
    addRow(rowLayout_.get(), sortedListData[static_cast<size_t>(index)], index,
           rowPosition(index, rowLayout_->getContentSize().height), rowStats_);
    rowPhase_ = 0.0f;
}

void FriendRowList::makeRowsNearView() {
    auto* view = baseLayer ? dynamic_cast<engine::ui::ScrollView*>(baseLayer->getChildByTag(kScrollViewTag)) : nullptr;
    if (!view || !rowLayout_) return;
    // The negated container position is the lower edge of the visible part, measured in the
    // layout. With 20 rows the layout is 2200 high; at the top the container stands at 450 - 2200
    // = -1750, so the view shows 1750 to 2200, which is rows 0 to 4, the last one only in part.
    rows_.makeInView(rowLayout_->getContentSize().height, -view->getInnerContainerPosition().y,
                     view->getContentSize().height, kRowHeight, [this](int i) { makeRow(i); });
}

void FriendRowList::fillRows(float dt) {
    // The rows near the view first (the player may have scrolled), then the others from the top.
    makeRowsNearView();
    const bool allMade = rows_.makeNext(kRowsPerFrame, [this](int i) { makeRow(i); });
    // This frame's step of the actions is still to come: the rows made now start where the
    // layout's first rows stood before it.
    rowAge_ += dt;
    // With the last row made, rowAge_ is no longer needed; the next setUpUiList sets it to 0 and
    // schedules the filling again.
    if (allMade) unschedule("friendRowFill");
}

engine::Node* FriendRowList::listLayout() const {
    engine::Node* view = baseLayer ? baseLayer->getChildByTag(kScrollViewTag) : nullptr;
    return view ? view->getChildByTag(kLayoutTag) : nullptr;
}

void FriendRowList::placeLayout(engine::Node* layout) {
    auto* view = dynamic_cast<engine::ui::ScrollView*>(baseLayer->getChildByTag(kScrollViewTag));
    if (view) {
        // A re-sort: only the layout changes; the scroll position stays.
        if (view->getChildByTag(kLayoutTag)) {
            // The old layout goes first, as both carry the same tag and listLayout looks the
            // current one up by it. The rows leave with their layout.
            view->removeChildByTag(kLayoutTag);
            view->addChild(layout, 1, kLayoutTag);
            view->setContentSize(scrollSize);
            view->setInnerContainerSize(layout->getContentSize());
        }
        return;
    }
    view = engine::ui::ScrollView::create();
    view->setContentSize(scrollSize);
    view->setInnerContainerSize(layout->getContentSize());
    view->setBounceEnabled(false);
    view->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(scrollPosition);
    view->addChild(layout, 1, kLayoutTag);
    view->setClippingEnabled(true);
    baseLayer->addChild(view, 1, kScrollViewTag);
    // Only the first build jumps to the top, after the inner size is set, because the top position
    // depends on it.
    view->jumpToTop();
    rightNodes.push_back(view);

    // Shields just above and below the list take the taps there, so rows scrolled out of sight
    // cannot be pressed.
    listshields::addAround(baseLayer, visibleSize.width, scrollPosition.y, scrollPosition.y + kListHeight, 1, "",
                           [this](engine::Ref* sender) { onDmy(sender); });
}

// Stats, rank and name come from the entry, while the captain skill and the level's colour come
// from the master card of its leader. Returns null, with nothing added to the layout, when the row
// button cannot be made.
engine::Node* FriendRowList::addRow(engine::Node* layout, const Record& entry, int index, const Vec2& at, bool stats) {
    DataMaster* master = DataMaster::getInstance();
    const Record card = master->getCharaData(intOf(entry, "LEADER_CHARA_ID"));
    const LoginAge age = loginAge(entry, static_cast<long long>(engine::Clock::now()));
    const std::string skill = captainSkillText(card);

    NodeCommonScrollButton* row = NodeCommonScrollButton::createWithParams(
        "image/friend/frame_info_friend_0.png", [this](engine::Ref* sender) { onDmy(sender); });
    if (!row) return nullptr;
    row->setEffectEnable(false);
    row->setPosition(at);
    row->setTag(index);
    layout->addChild(row);

    // Exactly one of the two panels gets first as true, and both get the same phase, so they keep
    // alternating even in a row made late.
    engine::Node* statsPanel = infoPanel(row, stats, "image/friend/frame_info_friend_2.png", kStatsPanelTag, rowPhase_);
    auto number = [&](const char* key) { return std::to_string(intOf(entry, key)); };
    boxLabel(statsPanel, Manager::getCommonLbl2(16), number("LEADER_CHARA_TOTAL"), "333333", TextHAlignment::RIGHT,
             Size(200, 30), Vec2(118, -5), 2, -1);
    boxLabel(statsPanel, Manager::getCommonLbl2(16), number("LEADER_CHARA_LIFE"), "333333", TextHAlignment::RIGHT,
             Size(200, 30), Vec2(262, -5), 2, -1);
    boxLabel(statsPanel, Manager::getCommonLbl(16), number("LEADER_CHARA_VOCAL"), "333333", TextHAlignment::LEFT,
             Size(600, 30), Vec2(-168, -43), 1, 0);
    boxLabel(statsPanel, Manager::getCommonLbl(16), number("LEADER_CHARA_PERFORM"), "333333", TextHAlignment::LEFT,
             Size(600, 30), Vec2(22, -43), 1, 0);
    boxLabel(statsPanel, Manager::getCommonLbl(16), number("LEADER_CHARA_VISUAL"), "333333", TextHAlignment::LEFT,
             Size(600, 30), Vec2(212, -43), 1, 0);

    engine::Node* skillPanel = infoPanel(row, !stats, "image/friend/frame_info_friend_1.png", kSkillPanelTag, rowPhase_);
    boxLabel(skillPanel, Manager::getCommonLbl(16), skill, "333333", TextHAlignment::LEFT, Size(600, 30),
             Vec2(-125, -42), 1, 0);
    if (age.shown) {
        // Laid out from right to left, as each width is known only once its text is set. With a
        // unit 32 wide and a number 10 wide, the unit ends at 425, the number at 393 and the
        // caption at 379, which includes a gap of 4.
        float right = 425;
        right -= fittedLabel(skillPanel, age.unit, "333333", right)->getContentSize().width;
        right -= fittedLabel(skillPanel, std::to_string(age.number), "ff5a98", right)->getContentSize().width;
        fittedLabel(skillPanel, "最終ログイン", "333333", right - 4);
    }

    if (NodeCommonFriendButton* icon = NodeCommonFriendButton::createWithParentNode(ownerBase, this, entry, iconSize())) {
        icon->setPosition(-372, 0);
        row->addChild(icon, 1);
    }
    Label* level = boxLabel(row, Manager::getCommonLbl2(16), widgetpictures::levelText(intOf(entry, "LEADER_CHARA_LV")),
                            widgetpictures::levelColour(intOf(card, "TYPE")), TextHAlignment::LEFT, Size(200, 30),
                            Vec2(-416, -52), 1, 0);
    level->enableOutline(engine::Color4B(255, 255, 255, 255), 3);
    boxLabel(row, Manager::getCommonLbl2(13), widgetpictures::levelText(intOf(entry, "USER_RANK")), "333333",
             TextHAlignment::CENTER, Size(200, 30), Vec2(-322, -6), 1, -1);
    boxLabel(row, Manager::getCommonLbl2(24), textOf(entry, "USER_NAME"), "333333", TextHAlignment::LEFT, Size(200, 30),
             Vec2(-168, 1), 1, -1);
    // Called last, so a subclass finds the row complete and tagged when it adds its buttons.
    addRowButtons(row, entry, index);
    return row;
}

// ===================================================================================== header and back

void FriendRowList::addHeaderAndBack(const std::string& header) {
    leftNodes.push_back(widgetpictures::addPicture(baseLayer, header, Vec2(240, 598), 3));
    engine::MenuItemImage* back =
        widgetpictures::addImageButton(baseLayer, "image/system/btn_back.png", Vec2(50, visibleSize.height - 43), 3, 0,
                                   [this](engine::Ref* sender) { onBack(sender); });
    back->setName("onBack");
    // The item's parent goes on the slide list, so the slide moves the parent and the item keeps
    // its place inside it.
    leftNodes.push_back(back->getParent());
}

void FriendRowList::onBack(engine::Ref* sender) {
    // The flag is set before the slide starts, so a second tap during it does nothing. hideNodes
    // is given "backToTop", the event that relayBack waits for.
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    hideNodes("backToTop");
}

bool FriendRowList::relayBack(const std::string& event, const char* backEvent) {
    if (event != "backToTop") return false;
    if (ownerBase) {
        // The scene may drop this panel while handling the back event; the reference keeps it
        // alive until both calls have returned. The leader picture is asked for first, while the
        // panel is still in place.
        engine::RefPtr<FriendRowList> keep(this);
        Base* scene = ownerBase;
        scene->eventFromView("showLeaderCharaImg", nullptr);
        scene->eventFromView(backEvent, nullptr);
    }
    return true;
}

// The pressed node must carry the row index as its tag. With 3 rows, tags 0 to 2 find an entry,
// and -1 or 3 gives null. The pointer leads into sortedListData, so use it before the next sort.
const Record* FriendRowList::entryOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return nullptr;
    const int tag = node->getTag();
    if (tag < 0 || tag >= static_cast<int>(sortedListData.size())) return nullptr;
    return &sortedListData[tag];
}

// selectIndex is a position, not a player: after a new sort the same index may name someone else.
// Its starting value of -1 gives null.
const Record* FriendRowList::selectedEntry() const {
    if (selectIndex < 0 || selectIndex >= static_cast<int>(sortedListData.size())) return nullptr;
    return &sortedListData[selectIndex];
}
