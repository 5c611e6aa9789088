/*
 * Shows the guests a player can take into a live and hands the chosen one on. The guest answer
 * arrives as an event, is merged and sorted into sortedGuestList, and the scroll view's rows are
 * then made from that list a portion at a time. A row's tag is its index in sortedGuestList, so a
 * new order must be followed by setUpList before rows are tapped again. The sort index is read
 * from AppData at the start, changed by the sort list and written back on each sort. Leaving goes
 * through hideNodes, whose event comes back to eventFromView and is passed to the scene.
 */
#include "scenes/liveselect/NodeGameLiveGuestSelect.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/LiveSelectUi.h"
#include "widgets/WidgetPictures.h"
#include "widgets/NodeCommonACList.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/NodeCommonScrollButton.h"

using engine::Size;
using engine::TextHAlignment;
using engine::Vec2;
using records::intOf;
using records::textOf;
using namespace liveselect;
using namespace widgetpictures;

namespace {

// The keys of the sort types 0 to 5 and 998; any other type is the recommended order.
const char* sortKey(int index) {
    switch (index) {
        case 0: return "LEADER_CHARA_VISUAL";
        case 1: return "LEADER_CHARA_VOCAL";
        case 2: return "LEADER_CHARA_PERFORM";
        case 3: return "LEADER_CHARA_LIFE";
        case 4: return "LEADER_CHARA_TOTAL";
        case 5: return "LEADER_CHARA_LV";
        case 998: return "USER_INFO_UPDATE_TIME_STAMP";
        // No key tells setSortData to use customSortData instead of a sort by one column.
        default: return nullptr;
    }
}

// The rows the test server's lists are cut to.
constexpr int kTestServerRows = 3;
constexpr int kSortChoices = 6;

// Reads the "GUEST_STATUS" that mergeGuestList wrote, so it suits merged rows only. A friend with
// status 1 gets the friend30 picture, a friend with status 2 the friend10 picture, and anyone else
// friend5.
const char* friendBadge(const Record& guest) {
    if (intOf(guest, "IS_FRIEND") != 1) return "image/live/txt_friend5.png";
    return intOf(guest, "GUEST_STATUS") == 1 ? "image/live/txt_friend30.png" : "image/live/txt_friend10.png";
}

}  // namespace

NodeGameLiveGuestSelect* NodeGameLiveGuestSelect::createWithParent(Base* scene) {
    NodeGameLiveGuestSelect* panel = create();
    // The scene is set after create() has returned, so init and what it calls must not count on
    // ownerBase.
    if (panel) panel->ownerBase = scene;
    return panel;
}

NodeGameLiveGuestSelect* NodeGameLiveGuestSelect::create() { return engine::createWithInit<NodeGameLiveGuestSelect>(); }

bool NodeGameLiveGuestSelect::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLiveGuestSelect");
    getSize();
    initValues();
    setUpUi();
    return true;
}

void NodeGameLiveGuestSelect::onEnter() {
    BaseNode::onEnter();
    // Holds a reference until the request call returns, so the panel outlives anything the call
    // sets off that drops it from the scene.
    engine::RefPtr<NodeGameLiveGuestSelect> keep(this);
    DataServer::getInstance()->getServerGuestList();
}

// The index has to be known before the guest list arrives, because setSortData sorts by it and
// then stores it again.
void NodeGameLiveGuestSelect::initValues() { guestSortIndex = AppData::getInt("GUEST_SORT_TYPE_INDEX"); }

void NodeGameLiveGuestSelect::setUpUi() {
    // Fully transparent; it carries the scroll view, the sort list and the dimming, while the
    // header and the back button go straight onto the panel.
    listLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(listLayer, 0);
}

// ===================================================================================== events

void NodeGameLiveGuestSelect::eventFromView(const std::string& event, engine::Ref*) {
    // "backToMusicSelect" makes the scene remove this panel, so a reference is held until the
    // handler has finished.
    engine::RefPtr<NodeGameLiveGuestSelect> keep(this);
    if (event == "backToMusicSelect" || event == "gotoUnitSelect") {
        if (ownerBase) ownerBase->eventFromView(event, nullptr);
    } else if (event == "onACListSelect") {
        // The touched index must be taken over before onSort, which sorts by guestSortIndex; the
        // other way round the list would keep its previous order.
        if (guestSortList) guestSortIndex = guestSortList->touchIndex;
        onSort();
    } else if (event == "onACListOpen") {
        openDimming();
    } else if (event == "onACListClose") {
        if (listLayer) listLayer->removeChildByTag(kDimmingTag);
    } else if (event == "onGetGuestListComplete") {
        onGuestListArrived();
    }
}

void NodeGameLiveGuestSelect::onGuestListArrived() {
    // Merging comes before sorting because setSortData fills sortedGuestList from guestList. Rows
    // sorted before the merge would lack the "GUEST_STATUS" and "TYPE" that makeRow reads.
    mergeGuestList();
    setSortData();
    if (isListBuilt) {
        // A later answer only refreshes the rows.
        setUpList();
        return;
    }
    isListBuilt = true;
    // Fills leftNodes and rightNodes, so it has to run before the panel is put in its out position
    // and slid in.
    setUpUiLater();
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameLiveGuestSelect::openDimming() {
    // A dimming that is already there is kept, so repeated open events do not stack layers and one
    // removal by tag on closing is enough.
    if (!listLayer || listLayer->getChildByTag(kDimmingTag)) return;
    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B(30, 30, 30, 170), visibleSize.width, visibleSize.height);
    // Height 3 lies above the scroll view at 1 and below the sort list at 5, so the rows darken
    // while the sort choices stay bright.
    listLayer->addChild(dim, 3, kDimmingTag);
    Base::addTouchBlocker(dim);
}

// ===================================================================================== the list

void NodeGameLiveGuestSelect::mergeGuestList() {
    DataServer* server = DataServer::getInstance();
    guestList = server->getGuestList();
    // A found player already in the list is only marked, which gives the row its favourite frame.
    // A new one goes to the front, so several new ones end up reversed: list [X] with results [A,
    // B] becomes [B, A, X].
    for (const Record& found : server->getMultiSearchedfriendInfo()) {
        const std::string id = textOf(found, "USER_ID");
        auto listed = std::find_if(guestList.begin(), guestList.end(),
                                   [&](const Record& guest) { return textOf(guest, "USER_ID") == id; });
        if (listed != guestList.end()) {
            (*listed)["FRIEND_TYPE"] = 1;
        } else {
            guestList.insert(guestList.begin(), found);
        }
    }
    // The used ids are gathered into a set first, so the loop over the guests needs one lookup per
    // friend instead of a walk through the history.
    std::unordered_set<std::string> usedToday;
    for (const Record& row : DataUser::getInstance()->userGuestHistory_get())
        usedToday.insert(textOf(row, "FRIEND_ID"));
    DataMaster* master = DataMaster::getInstance();
    for (Record& guest : guestList) {
        int status = 0;
        // A guest who is not a friend keeps status 0 even when the history names them.
        if (intOf(guest, "IS_FRIEND") == 1) status = usedToday.count(textOf(guest, "USER_ID")) ? 2 : 1;
        guest["GUEST_STATUS"] = status;
        const int leader = intOf(guest, "LEADER_CHARA_ID");
        // Without a leader card the master lookup is skipped and the type is 0; makeRow colours
        // the level text by this value.
        guest["TYPE"] = leader < 1 ? 0 : intOf(master->getCharaData(leader), "TYPE");
    }
}

// Rebuilds sortedGuestList from guestList and leaves guestList as it was, so changing the order
// needs no new request. The row tags are stale until setUpList has run, which is why both callers
// go on to it.
void NodeGameLiveGuestSelect::setSortData() {
    sortedGuestList.clear();
    DataUser* user = DataUser::getInstance();
    if (const char* key = sortKey(guestSortIndex)) {
        sortedGuestList = user->sortData(guestList, key, false);
    } else {
        // This order also depends on the attribute of the selected song, not on the guests alone.
        sortedGuestList = user->customSortData(guestList, user->selectedMusicType);
    }
    AppData::setInt("GUEST_SORT_TYPE_INDEX", guestSortIndex);
}

void NodeGameLiveGuestSelect::onSort() {
    setSortData();
    setUpList();
}

void NodeGameLiveGuestSelect::setUpUiLater() {
    DataUser* user = DataUser::getInstance();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // During the tutorial there is no header and no way back; gotoMusicSelect refuses in that case
    // as well.
    if (user->isTutorialEnd) {
        leftNodes.push_back(addPicture(this, "image/live/header_live2.png", Vec2(240, 598), 2));
        engine::MenuItemImage* back = addImageButton(this, "image/system/btn_back.png", Vec2(50, h - 43), 2, 0,
                                                     [this](engine::Ref* sender) { gotoMusicSelect(sender); });
        // The button's parent goes into the slide list, not the button itself.
        leftNodes.push_back(back->getParent());
    }
    setUpList();

    Record params;
    params["type"] = 0;
    // Starts the sort list on the stored order, the one the rows already have.
    params["default"] = guestSortIndex;
    params["listCount"] = kSortChoices;
    params["rowHeight"] = 60;
    params["margin"] = 23;
    guestSortList = NodeCommonACList::createWithParams(this, params);
    if (guestSortList) {
        guestSortList->setPosition(w - 300, 570);
        listLayer->addChild(guestSortList, 5);
        rightNodes.push_back(guestSortList);
    }

    if (user->isTutorialEnd && user->selectedSpecialMusicKind >= 1) {
        rightNodes.push_back(addPicture(listLayer, specialMusicPicture(user->selectedSpecialMusicKind),
                                        Vec2(w / 2 + 50, h - 40), 3));
    }

    if (!user->isTutorialEnd) {
        // Moved far out of sight instead of being left out, so the tutorial player cannot change
        // the order while guestSortList still exists for the check in gotoUnitSelect.
        if (guestSortList) guestSortList->setPosition(-99999, -99999);
        const Vec2 centre(visibleOrigin.x + w / 2, visibleOrigin.y + h / 2);
        rightNodes.push_back(addPicture(this, "image/tutorial/popup_tutorial4.png", centre, 3));
        engine::Sprite* touch = addPicture(this, "image/tutorial/txt_touch.png", centre + Vec2(0, 160), 3);
        touch->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f))));
        rightNodes.push_back(touch);
    }
}

void NodeGameLiveGuestSelect::setUpList() {
    const int n = static_cast<int>(sortedGuestList.size());
    // The container is never lower than the view, and rows are placed down from its top, so a
    // short list starts at the upper edge. Three rows need 330 and get 500; ten rows get 1100.
    const float height = std::max(kRowHeight * n, kListHeight);
    engine::Node* container = engine::Node::create();
    container->setContentSize(Size(kListWidth, height));

    // With "systemMode" 0 and ten guests, three rows are built; with two guests, two.
    const int built = AppData::getInt("systemMode") == 0 ? std::min(n, kTestServerRows) : n;
    // The rows are made as they come near the view and the others a frame's share at a time, so
    // a long list never builds in one frame.
    rowContainer_ = container;
    // Starts the row bookkeeping anew for the new container; this has to come before startRows
    // asks for rows.
    rows_.reset(built);

    // On a rebuild only the container is exchanged. Returning here keeps the scroll view from
    // entering rightNodes twice and the touch blockers from being added again.
    if (scrollView) {
        scrollView->removeChildByTag(kContainerTag);
        scrollView->addChild(container, 1, kContainerTag);
        scrollView->setInnerContainerSize(container->getContentSize());
        startRows();
        return;
    }
    scrollView = engine::ui::ScrollView::create();
    scrollView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    scrollView->setBounceEnabled(false);
    scrollView->setClippingEnabled(true);
    scrollView->setScrollBarAutoHideEnabled(false);
    scrollView->setScrollBarColor(engine::Color3B(255, 255, 255));
    scrollView->setScrollBarOpacity(153);
    scrollView->setContentSize(Size(kListWidth, kListHeight));
    scrollView->setPosition(Vec2((visibleSize.width - kListWidth) / 2, kListBottom));
    scrollView->addChild(container, 1, kContainerTag);
    scrollView->setInnerContainerSize(container->getContentSize());
    listLayer->addChild(scrollView, 1, kScrollViewTag);
    // The first rows are chosen by the scroll position, so the jump must follow the setting of the
    // inner size and come before startRows.
    scrollView->jumpToTop();
    rightNodes.push_back(scrollView);
    addTouchBlockers();
    startRows();
}

void NodeGameLiveGuestSelect::startRows() {
    makeRowsNearView();
    // A new sort can arrive while the previous fill is still running. The running timer is then
    // kept, and it carries on with the new container and the reset bookkeeping.
    if (!isScheduled("guestRowFill")) schedule([this](float) { fillRows(); }, "guestRowFill");
}

void NodeGameLiveGuestSelect::makeRowsNearView() {
    if (!scrollView || !rowContainer_) return;
    // The inner position is negative while content lies below the view, so its negation is the
    // height of the view's lower edge within the container. Ten rows make 1100; at the top the
    // position is 500 - 1100 = -600, so the view spans 600 to 1100, where rows 0 to 4 lie.
    rows_.makeInView(rowContainer_->getContentSize().height, -scrollView->getInnerContainerPosition().y,
                     scrollView->getContentSize().height, kRowHeight, [this](int i) { makeRow(i); });
}

void NodeGameLiveGuestSelect::fillRows() {
    makeRowsNearView();  // the player may have scrolled
    // A true answer ends the timer; startRows sets it again for the next list.
    if (rows_.makeNext(kRowsPerFrame, [this](int i) { makeRow(i); })) unschedule("guestRowFill");
}

void NodeGameLiveGuestSelect::makeRow(int i) {
    // take(i) is asked last, so an index is claimed only once the container exists and the guest
    // is in range.
    if (!rowContainer_ || i >= static_cast<int>(sortedGuestList.size()) || !rows_.take(i)) return;
    engine::Node* container = rowContainer_.get();
    const float height = container->getContentSize().height;
    const Record& guest = sortedGuestList[i];
    NodeCommonScrollButton* row = NodeCommonScrollButton::createWithParams(
        "image/live/frame_info_friend_0.png", [this](engine::Ref* sender) { gotoUnitSelect(sender); });
    if (!row) return;
    row->setEffectEnable(false);
    // gotoUnitSelect reads this tag as the index into sortedGuestList.
    row->setTag(i);
    // Counts down from the top: in a container 1100 high, row 0 is centred at 1045 and row 1 at
    // 935.
    row->setPosition(kListWidth / 2, height - kRowHeight * i - kRowHeight / 2);
    container->addChild(row);

    // Row contents, from the middle of its 1070 x 110 frame.
    if (intOf(guest, "FRIEND_TYPE") == 1) addPicture(row, "image/live/frame_info_friend_fav.png", Vec2(0, 0), 2);
    if (NodeCommonFriendButton* leader = NodeCommonFriendButton::createWithParentNode(ownerBase, this, guest, 90)) {
        leader->setPosition(-470, 8);
        row->addChild(leader, 1);
    }
    engine::Label* level =
        addLabel(row, Manager::getCommonLbl2(16), levelText(intOf(guest, "LEADER_CHARA_LV")),
                 levelColour(intOf(guest, "TYPE")), TextHAlignment::CENTER, Size(100, 24), Vec2(-520, -54), 3);
    level->enableOutline(engine::Color4B(255, 255, 255, 255), 3);
    addLabel(row, Manager::getCommonLbl(13), levelText(intOf(guest, "USER_RANK")), "333333", TextHAlignment::LEFT,
             Size(100, 24), Vec2(-400, 14), 1);
    addLabel(row, Manager::getCommonLbl2(24), textOf(guest, "USER_NAME"), "333333", TextHAlignment::LEFT,
             Size(330, 30), Vec2(-400, -24), 1);
    struct Stat {
        const char* key;
        Vec2 at;
    };
    for (const Stat& stat :
         {Stat{"LEADER_CHARA_TOTAL", Vec2(-40, 12)}, Stat{"LEADER_CHARA_LIFE", Vec2(-40, -26)},
          Stat{"LEADER_CHARA_VOCAL", Vec2(100, 12)}, Stat{"LEADER_CHARA_PERFORM", Vec2(100, -26)},
          Stat{"LEADER_CHARA_VISUAL", Vec2(240, 12)}}) {
        addLabel(row, Manager::getCommonLbl(16), std::to_string(intOf(guest, stat.key)), "333333",
                 TextHAlignment::RIGHT, Size(120, 24), stat.at, 1);
    }
    addPicture(row, friendBadge(guest), Vec2(450, 0), 1);
}

void NodeGameLiveGuestSelect::addTouchBlockers() {
    const float w = visibleSize.width;
    const float blockerHeight = 800.0f;
    // The centres come to 940 and -360, so the blockers cover 540 to 1340 and -760 to 40. That
    // leaves free exactly the strip from 40 to 540 where the list stands; taps outside it end in
    // onDmy instead of reaching a row scrolled out of view.
    for (float centreY : {kListBottom + kListHeight + blockerHeight / 2, kListBottom - blockerHeight / 2}) {
        engine::Label* dot = engine::Label::create();
        dot->setString(".");
        dot->setDimensions(2 * w, blockerHeight);
        engine::MenuItemLabel* blocker =
            engine::MenuItemLabel::create(dot, [this](engine::Ref* sender) { onDmy(sender); });
        blocker->setPosition(w / 2, centreY);
        engine::Menu* menu = engine::Menu::createWithItem(blocker);
        menu->setPosition(0, 0);
        listLayer->addChild(menu, 1);
    }
}

// ===================================================================================== buttons

void NodeGameLiveGuestSelect::gotoUnitSelect(engine::Ref* sender) {
    // Once a choice has started the slide-out, further taps are ignored, so neither a second guest
    // nor the back button can interfere.
    if (isAnimating) return;
    if (guestSortList && !guestSortList->canAction()) return;
    auto* row = dynamic_cast<engine::Node*>(sender);
    if (!row || row->getTag() < 0 || row->getTag() >= static_cast<int>(sortedGuestList.size())) return;
    isAnimating = true;
    Manager::playSE("se_btn_positive", true);
    btnEffect(row);
    // The guest is stored before hideNodes, because the event it sends at the end takes the scene
    // to the next step.
    DataUser::getInstance()->selectedGuestData = sortedGuestList[row->getTag()];
    hideNodes("gotoUnitSelect");
}

void NodeGameLiveGuestSelect::gotoMusicSelect(engine::Ref* sender) {
    if (!DataUser::getInstance()->isTutorialEnd || isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    hideNodes("backToMusicSelect");
}

// Empty on purpose of its callers: the touch blockers need a callback that does nothing with the
// tap.
void NodeGameLiveGuestSelect::onDmy(engine::Ref*) {}
