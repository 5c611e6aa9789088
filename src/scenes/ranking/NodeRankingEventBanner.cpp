/*
 * Builds the event ranking panel and turns its taps into events for the owning scene. Choosing a
 * period writes the wanted event id to DataUser and notifies the scene; once the totals are in,
 * showDetail redraws the strip and cards from the DataServer reply. The events list and the
 * selected index are references into the period menu, so menu and panel share one state. Two ids
 * in DataUser must be kept apart: rankingEventRewardGirlId is the event asked for,
 * rankingEventRewardGirlId2 the one now drawn. The scroll position is stored under the drawn one.
 */
#include "scenes/ranking/NodeRankingEventBanner.h"

#include <algorithm>
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/CheerEvents.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace engine;
using records::intOf;
using records::textOf;
using rankingparts::pictureButton;
using rankingparts::pictureOrEmpty;

namespace {

// The detail page: the idol list right of the period menu, the strip under it.
constexpr float kListX = 220.0f;
constexpr float kListY = 60.0f;
constexpr float kListWidth = 890.0f;
constexpr float kListHeight = 480.0f;
// Distance between card centres. Five cards need 5 * 160 + 10 = 810 and fit the 890 wide list; the
// sixth makes it 970, and the list begins to scroll.
constexpr float kCardPitch = 160.0f;
// Equals the width of the bar picture cut out in drawCard, so a full bar is shown unstretched.
constexpr float kBarWidth = 112.0f;

// Event 12 gives "EVENT_12_X". The key is built here for saving, restoring and resetting alike, so
// the three cannot drift apart.
std::string eventScrollKey(int eventId) {
    char key[32];
    std::snprintf(key, sizeof key, "EVENT_%i_X", eventId);
    return key;
}

// The format must hold exactly one int conversion. A result longer than 159 characters is cut, not
// overrun.
std::string formatInt(const char* format, int value) {
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// White text with an outline, shrunk to the width when wider.
Label* outlined(Label* label, const std::string& text, const std::string& outline, int width, float maxWidth) {
    label->setTextColor(Manager::hexToColor("ffffff", 255));
    label->enableOutline(Manager::hexToColor(outline, 255), width);
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    // The text has to be set before the width is measured. A label 170 wide with a limit of 136
    // gets scale 0.8; a limit of 0 means no shrinking.
    label->setString(text);
    const float shown = label->getContentSize().width;
    if (maxWidth > 0.0f && shown > maxWidth) label->setScale(maxWidth / shown);
    return label;
}

// The result points into the caller's list, so that list must outlive it and not be changed
// meanwhile. With duplicate values the first row wins; null means no row.
const Record* rowWithInt(const RecordList& rows, const char* key, int value) {
    for (const Record& row : rows)
        if (intOf(row, key) == value) return &row;
    return nullptr;
}

}  // namespace

// Only stores the arguments; the data is read and the nodes are built in onFirstEnter. A null
// owner is allowed: tellScene then drops its events.
NodeRankingEventBanner* NodeRankingEventBanner::createWithParent(Base* owner, BaseNode* parent, int initialIndex) {
    auto* panel = createWithInit<NodeRankingEventBanner>();
    if (!panel) return nullptr;
    panel->ownerBase = owner;
    panel->parentNode = parent;
    panel->initialIndex = initialIndex;
    panel->setName("NodeRankingEventBanner");
    return panel;
}

NodeRankingEventBanner::~NodeRankingEventBanner() = default;

void NodeRankingEventBanner::onFirstEnter() {
    getSize();
    // Must run before setUpUi, which copies and counts the events loaded here.
    initValues();
    setUpUi();
    setListener();
}

void NodeRankingEventBanner::initValues() {
    DataMaster* master = DataMaster::getInstance();
    selectedIndex = 0;
    // A placeholder until setUpUi puts the real number of events in its place.
    eventCount = 8;
    showMode = DataUser::getInstance()->rankingSceneMode;
    groupMode = false;
    groupList = master->getGroupList();
    girlList = master->getGirlList();
    // Since events is a reference to the menu's list, this assignment fills the menu as well.
    events = master->getRankingEventInfoByDate();
}

void NodeRankingEventBanner::setUpUi() {
    LayerColor* holder = LayerColor::create(Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(holder, 1);
    contentLayer = Layer::create();
    contentLayer->setContentSize(visibleSize);
    holder->addChild(contentLayer, 1);

    Sprite* header = pictureOrEmpty("image/event/header_ranking.png");
    header->setAnchorPoint(Vec2(0.0f, 1.0f));
    header->setPosition(0.0f, visibleSize.height);
    contentLayer->addChild(header, 3);
    auto* back = pictureButton("image/system/btn_back.png", [this](Ref*) {
        // Stored before the scene changes, while the idol list still exists to be asked for its
        // position.
        saveIdolListPosition();
        eventFromView("onHomeBtn", nullptr);
        Manager::playSE("se_btn_positive", true);
        Manager::gotoScene(0);
    });
    contentLayer->addChild(rankingparts::buttonMenu(back, Vec2(50.0f, visibleSize.height - 43.0f)), 3);

    // initialIndex refers to this copy when eventFromView looks up the bonus popup, while the
    // count below is the bound updateList sets for a stored position.
    eventsCopy = events;
    eventCount = int(events.size());

    Sprite* frame = pictureOrEmpty("image/ranking/frame_ranking_idollist.png");
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(kListX - 10.0f, 0.0f);
    contentLayer->addChild(frame, 0);
    rightNodes.push_back(frame);

    // The idol list has to exist before setUpList: that selects an event and notifies the scene,
    // and showDetail returns without drawing while there is no list.
    setUpDetailUi();
    setUpList(true);

    auto* favourites = pictureButton("image/ranking/btn_favorite_off.png", [this](Ref* s) { onListMode(s); });
    // Both this button and the search button call onListMode, so the tag is what tells them apart.
    favourites->setTag(4);
    contentLayer->addChild(rankingparts::buttonMenu(favourites, Vec2(visibleSize.width - 90.0f, visibleSize.height - 43.0f)), 3);
    auto* search = pictureButton("image/ranking/btn_search.png", [this](Ref* s) { onListMode(s); });
    search->setTag(3);
    contentLayer->addChild(rankingparts::buttonMenu(search, Vec2(visibleSize.width - 250.0f, visibleSize.height - 43.0f)), 3);

    // Follows the building of the frame and the idol list, which are in rightNodes by now and so
    // take part in the entrance.
    setOutPosition();
    showNodes("onEndShowNodes");

    if (AppData::getBool("flgRankingShowSearch")) {
        // Asked by the home's button: the picker opens. A flag left raised would open it again at
        // a plain visit, so a lowering that was not stored shows the save notice over it.
        const bool lowered = AppData::setBool("flgRankingShowSearch", false);
        eventFromView("showRankingSearchFromTop", nullptr);
        if (ownerBase) ownerBase->settingsStoredOrShowSaveFailed(lowered, "the ranking's picker flag");
    }
}

void NodeRankingEventBanner::setListener() { rankingparts::addPassiveTouchListener(this); }

// ============================================================================ the period menu

void NodeRankingEventBanner::setUpList(bool fromStart) {
    // The hooks are set before the menu is built and before updateList makes the first selection
    // through it. The scroll hook gives the panel the chance to keep the old event's position when
    // the menu moves on.
    menu.hooks.saveScroll = [this] { saveIdolListPosition(); };
    menu.hooks.choose = [this] { chooseSelected(); };
    menu.hooks.moved = nullptr;
    // The list passed is the menu's own member, seen through the reference, so build must cope
    // with receiving its own list.
    menu.build(this, contentLayer, events, visibleSize.height);
    updateList(fromStart);
}

void NodeRankingEventBanner::updateList(bool fromStart) {
    // With no events nothing is selected and the scene is not asked for totals.
    if (eventCount < 1) return;
    int saved = AppData::getInt("EVENT_SELECT_POS");
    // Positions run from 0 to eventCount - 1, so with 8 events a stored 8 is already too large.
    // The scroll positions are dropped with it, and saved becomes -1 so that the search below
    // looks for a running event.
    if (saved >= eventCount) {
        AppData::setInt("EVENT_SELECT_POS", -1);
        for (const Record& row : events) AppData::setFloat(eventScrollKey(intOf(row, "ID")), 0.0f);
        saved = -1;
    }
    // The saved position, or with none (-1) the first running row.
    int chosen = -1;
    // Runs only at the start. A stored 3 picks row 3; with -1 the first row whose state is 0 is
    // picked. If neither exists chosen stays -1 and the index keeps the 0 from initValues.
    for (int i = 0; fromStart && chosen < 0 && i < int(events.size()); ++i)
        if (i == saved || (saved == -1 && cheerevents::openState(events[size_t(i)]) == 0)) chosen = i;
    // Also needed on later refreshes: the result tells whether the selected row was redrawn, and
    // only then are its totals fetched again.
    const bool selectedRedrawn = menu.refreshStatuses(fromStart);
    if (fromStart) {
        // Set before startAt, which is given the id of the event last drawn and may replace this
        // choice with that event's row.
        if (chosen >= 0) selectedIndex = chosen;
        menu.startAt(DataUser::getInstance()->rankingEventRewardGirlId2);
        chooseSelected();
    } else if (selectedRedrawn) {
        chooseSelected();
    }
}

// A refresh that keeps the selection: it redraws the statuses and asks for new totals only if the
// selected row was affected. The time argument is ignored.
void NodeRankingEventBanner::updateNumberList(float) { updateList(false); }

void NodeRankingEventBanner::setMainMenu() { menu.setMainMenu(); }

void NodeRankingEventBanner::saveIdolListPosition() {
    if (!idolList) return;
    // Takes the id of the event drawn, not of the one asked for. When the player goes from event
    // 12 to 13 the list still holds the cards of 12, so its position belongs under "EVENT_12_X"
    // until showDetail moves the id on.
    AppData::setFloat(eventScrollKey(DataUser::getInstance()->rankingEventRewardGirlId2),
                      idolList->getInnerContainerPosition().x);
}

void NodeRankingEventBanner::chooseSelected() {
    const Record* row = menu.selectedRow();
    if (!row) return;
    // Only the id asked for changes here. The id of the drawn event follows in showDetail, so a
    // scroll position saved before that still goes to the old event.
    DataUser::getInstance()->rankingEventRewardGirlId = intOf(*row, "ID");
    tellScene("onGetCheersEventTotalInfo");
}

void NodeRankingEventBanner::tellScene(const std::string& event) {
    // The scene gets just the event's name and a null sender, so whatever else it needs must be in
    // DataUser before this call.
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

// ============================================================================ handlers

void NodeRankingEventBanner::onListMode(Ref* sender) {
    if (rankingparts::listMode(this, sender) == 4) eventFromView("showRankingSearchToFavorite", nullptr);
}

void NodeRankingEventBanner::onFavoriteList(Ref*) {
    Manager::playSE("se_btn_positive", true);
    rankingparts::openFavourites(this, groupMode);
}

void NodeRankingEventBanner::onGroup(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    const int index = node ? node->getTag() : -1;
    if (index < 0 || index >= int(groupRows.size())) return;
    DataUser* user = DataUser::getInstance();
    user->rankingGroupViewMode = 1;
    user->rankingGroupId = intOf(groupRows[size_t(index)], "groupid");
    Manager::playSE("se_btn_positive", true);
    hideNodes("gotoRankingGroup");
}

void NodeRankingEventBanner::onShowRanking(Ref* sender) {
    const Record* row = menu.selectedRow();
    if (!row) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // Written before the event goes out, because the scene reads the target from DataUser. Unlike
    // the reward and history buttons, this one notifies the scene directly, without hideNodes.
    DataUser::getInstance()->rankingEventRewardGirlId = intOf(*row, "ID");
    eventFromView("gotoRankingGroupDo", nullptr);
}

void NodeRankingEventBanner::onShowReward(Ref* sender) {
    const Record* row = menu.selectedRow();
    if (!row) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    DataUser::getInstance()->rankingEventRewardGirlId = intOf(*row, "ID");
    hideNodes("onRewardList");
}

void NodeRankingEventBanner::onRankingVote(Ref*) {
    Manager::playSE("se_btn_positive", true);
    hideNodes("onHistoryList");
}

void NodeRankingEventBanner::onChara(Ref* sender) {
    const Record* row = menu.selectedRow();
    auto* node = dynamic_cast<Node*>(sender);
    if (!row || !node) return;
    // Asks for the pickup rows again instead of keeping those of the last redraw. The card's tag
    // is an index into them, so the master data must give the same order both times.
    const RecordList pickups = DataMaster::getInstance()->getRankingEventPickup(intOf(*row, "PICKUP_TYPE"));
    const int index = node->getTag();
    if (index < 0 || index >= int(pickups.size())) return;
    DataUser* user = DataUser::getInstance();
    // Mode 0 makes the idol's page show its search button and go back to this panel; view mode 1
    // leaves out its favourites pager, which needs 2.
    user->rankingEventCharaMode = 0;
    user->rankingCharaViewMode = 1;
    user->rankingGirlId = intOf(pickups[size_t(index)], "GIRL_ID");
    user->rankingEventRewardGirlId = intOf(*row, "ID");
    Manager::playSE("se_btn_positive", true);
    hideNodes("gotoRankingChara");
}

void NodeRankingEventBanner::setInfoVisible(bool visible) { rankingparts::setDimmed(this, dimLayer, visible); }

void NodeRankingEventBanner::eventFromView(const std::string& event, Ref*) {
    // The scene may remove this panel while it handles an event, yet the checks below still run on
    // it. The reference keeps the panel alive until the method returns.
    RefPtr<NodeRankingEventBanner> keep(this);
    DataUser* user = DataUser::getInstance();
    // These five go to the scene under the same name. A name matched by none of the tests here has
    // no effect, as the base class is not called.
    if (event == "onHistoryList" || event == "onRewardList" || event == "gotoRankingGroupDo" ||
        event == "gotoRankingChara" || event == "gotoRankingGroup")
        tellScene(event);
    if (event == "showRankingSearchFromTop" || event == "showRankingSearch") {
        // Any mode other than 0 makes the idol's page hide its search button, and its back button
        // then sends "gotoRankingBannerFromOther".
        user->rankingEventCharaMode = 1;
        tellScene("showRankingSearch");
    }
    if (event == "showRankingSearchToFavorite") {
        user->rankingEventCharaMode = 1;
        tellScene("showRankingSearchToFavorite");
    }
    if (event == "onChangeShowMode") {
        // Switches between 0 and 1; any other value goes to 0.
        user->rankingSceneMode = user->rankingSceneMode == 0 ? 1 : 0;
        tellScene("gotoRankingBanner");
    }
    if (event == "onBonusInfoBtn" && ownerBase && initialIndex >= 0 && initialIndex < int(eventsCopy.size())) {
        const int id = intOf(eventsCopy[size_t(initialIndex)], "ID");
        // A kind of 0 means the event has no bonus popup, and nothing opens.
        if (const int kind = rankingparts::bonusKind(id)) ownerBase->showBonusPopup(kind);
    }
}

// ============================================================================ the detail page

void NodeRankingEventBanner::setUpDetailUi() {
    // Built once. A second call would add another list and two more blockers on top of the first.
    if (idolList) return;
    idolList = ui::ScrollView::create();
    idolList->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    idolList->setBounceEnabled(false);
    idolList->setAnchorPoint(Vec2::ZERO);
    idolList->setPosition(Vec2(kListX, kListY));
    idolList->setContentSize(Size(kListWidth, kListHeight));
    idolList->setScrollBarEnabled(true);
    idolList->setScrollBarAutoHideEnabled(false);
    idolList->setName("idolList");
    idolList->addEventListener([](Ref*, ui::ScrollView::EventType) {});
    contentLayer->addChild(idolList, 1);
    rightNodes.push_back(idolList);

    // Taps beside the list never reach the cards scrolled out of view. Each blocker stands in a
    // menu of its own: a menu follows one finger, so a second finger on the other side is taken too.
    for (float centreX : {kListX - 400.0f, kListX + kListWidth + 400.0f}) {
        // Each blocker is 800 wide about its centre and ends at the list's edge. The left one
        // stands at 220 - 400 = -180 and reaches x = 220; the right one at 1510 starts at 1110,
        // which is 220 + 890.
        Label* dot = Manager::getCommonLbl();
        dot->setDimensions(800.0f, 800.0f);
        dot->setString(".");
        // Invisible but still touchable: hiding the label's text this way leaves the menu item
        // enabled, so it goes on taking the taps.
        dot->setOpacity(0);
        auto* blocker = MenuItemLabel::create(dot, [](Ref*) {});
        blocker->setContentSize(Size(800.0f, 800.0f));
        blocker->setPosition(centreX, visibleSize.height / 2.0f);
        Menu* blockMenu = Menu::createWithItem(blocker);
        blockMenu->setPosition(Vec2::ZERO);
        blockMenu->setName("detailBlockers");
        contentLayer->addChild(blockMenu, 1);
    }
}

void NodeRankingEventBanner::showDetailFromEventId() {
    // The first row stands unless an id of 1 or more matches. The loop does not stop at a match,
    // so of rows with the same id the last is selected.
    selectedIndex = 0;
    const int shown = DataUser::getInstance()->rankingEventRewardGirlId2;
    if (shown >= 1)
        for (int i = 0; i < int(events.size()); ++i)
            if (intOf(events[size_t(i)], "ID") == shown) selectedIndex = i;
    showDetail();
}

// Worked example: five pickups with keys 30, 50, 50, 0 and the last missing from the reply. The
// sorted indexes grow as 0; 1 0; 2 1 0; 2 1 0 3. Inverted, that gives slots 2, 1, 0, 3, and the
// missing pickup takes the next free slot, 4.
std::vector<int> NodeRankingEventBanner::cardSlots(RecordList& pickups, const RecordList& serverRows,
                                                   const RecordList& ownRows) {
    std::vector<int> sorted;  // pickup indexes, highest key first
    for (size_t i = 0; i < pickups.size(); ++i) {
        Record& pickup = pickups[i];
        const int girl = intOf(pickup, "GIRL_ID");
        // Written into the caller's rows, even for pickups the reply lacks, since the search below
        // compares rows through this field.
        pickup["TOTAL_POINT"] = 0;
        const Record* server = rowWithInt(serverRows, "girlid", girl);
        if (!server) continue;
        const int userPoint = intOf(*server, "userpoint");
        const Record* own = rowWithInt(ownRows, "GIRL_ID", girl);
        // The key grows by the locally recorded points but never falls below the reply's figure:
        // 100 with 20 own points gives 120, and 100 without an own row stays 100.
        const int key = std::max(userPoint, userPoint + (own ? intOf(*own, "POINT") : 0));
        pickup["TOTAL_POINT"] = key;
        // Finds the first entry not above the key. Because equal entries count too, a later pickup
        // is put in front of an earlier one with the same key.
        auto at = std::find_if(sorted.begin(), sorted.end(),
                               [&](int other) { return intOf(pickups[size_t(other)], "TOTAL_POINT") <= key; });
        // A key of 0 must not be inserted here: it would go in front of the earlier zeros and
        // reverse their order.
        if (key > 0 && at != sorted.end())
            sorted.insert(at, int(i));
        else
            sorted.push_back(int(i));
    }
    std::vector<int> slots(pickups.size(), -1);
    // Turns the order round: sorted tells which pickup stands at a place, slots tells the place of
    // a pickup.
    for (size_t s = 0; s < sorted.size(); ++s) slots[size_t(sorted[s])] = int(s);
    int next = int(sorted.size());
    for (int& slot : slots)
        if (slot < 0) slot = next++;
    return slots;
}

void NodeRankingEventBanner::showDetail() {
    // Can be called before the list is built or with an index outside the events; nothing is then
    // drawn or stored.
    if (selectedIndex < 0 || selectedIndex >= int(events.size()) || !idolList) return;
    const Record& event = events[size_t(selectedIndex)];
    const int eventId = intOf(event, "ID");
    const int open = intOf(event, "OPEN");

    // The content node belongs to the list, so the pointer must be cleared with its removal.
    // Otherwise the next redraw would use a released node.
    if (idolListContent) idolListContent->removeFromParent();
    idolListContent = nullptr;
    idolList->removeAllChildren();
    // The strip is made once and then only emptied. It is registered in rightNodes, so making it
    // anew each time would add another entry there on every redraw.
    if (!detailStrip) {
        detailStrip = Node::create();
        detailStrip->setAnchorPoint(Vec2::ZERO);
        detailStrip->setPosition(kListX, 0.0f);
        detailStrip->setContentSize(Size(906.0f, 100.0f));
        detailStrip->setName("detailStrip");
        contentLayer->addChild(detailStrip, 1);
        rightNodes.push_back(detailStrip);
    } else {
        detailStrip->removeAllChildren();
    }

    AppData::setInt("EVENT_SELECT_POS", selectedIndex);
    // From here on the scroll position is saved under the new event's key, which fits because the
    // old cards are already gone.
    DataUser::getInstance()->rankingEventRewardGirlId2 = eventId;

    // The strip: the period frame by state, its period, the buttons.
    Sprite* periodFrame = pictureOrEmpty(cheerevents::periodFramePicture(open));
    periodFrame->setAnchorPoint(Vec2(0.0f, 0.5f));
    periodFrame->setPosition(0.0f, 50.0f);
    periodFrame->setName("periodFrame");
    detailStrip->addChild(periodFrame, 1);
    Label* period = Manager::getCommonLbl(13);
    period->setTextColor(Manager::hexToColor("333333", 255));
    period->setAlignment(TextHAlignment::CENTER, TextVAlignment::BOTTOM);
    period->setDimensions(235.0f, 26.0f);
    period->setAnchorPoint(Vec2::ZERO);
    period->setPosition(10.0f, 10.0f);
    period->setString(cheerevents::periodText(event));
    periodFrame->addChild(period, 1);

    float buttonX = 330.0f;
    // State 1 is an event that has not begun: it has no ranking or reward button.
    if (open != 1) {
        auto* total = pictureButton("image/ranking/btn_total_userrank.png", [this](Ref* s) { onShowRanking(s); });
        detailStrip->addChild(rankingparts::buttonMenu(total, Vec2(buttonX, 50.0f)), 2);
        buttonX += 190.0f;
        auto* reward = pictureButton("image/ranking/btn_reward.png", [this](Ref* s) { onShowReward(s); });
        detailStrip->addChild(rankingparts::buttonMenu(reward, Vec2(buttonX, 50.0f)), 2);
        buttonX += 190.0f;
    }
    auto* history = pictureButton("image/another/btn_votehistory.png", [this](Ref* s) { onRankingVote(s); });
    // The history button stays at one place in either case: 330 + 190 + 190 = 710 with both other
    // buttons, and the maximum lifts 330 to 710 without them.
    detailStrip->addChild(rankingparts::buttonMenu(history, Vec2(std::max(buttonX, 710.0f), 50.0f)), 2);

    // The cards.
    DataMaster* master = DataMaster::getInstance();
    RecordList pickups = master->getRankingEventPickup(intOf(event, "PICKUP_TYPE"));
    // Three cards need 490 and are widened to the list's 890; seven need 1130, which leaves 240 to
    // scroll.
    const float width = std::max(kCardPitch * float(pickups.size()) + 10.0f, kListWidth);
    idolListContent = Node::create();
    idolListContent->setContentSize(Size(width, kListHeight));
    idolListContent->setName("idolListContent");
    idolList->addChild(idolListContent, 1);

    const RecordList serverRows = DataServer::getInstance()->getCheersEventRankingGroupMonthlyUserListData();
    const RecordList own = DataUser::getInstance()->userCheerPoint_get(eventId);
    // Also fills "TOTAL_POINT" in pickups. The slots are indexed like pickups, so pickups must not
    // be reordered before the loop below.
    const std::vector<int> slots = cardSlots(pickups, serverRows, own);
    for (size_t i = 0; i < pickups.size(); ++i) drawCard(pickups[i], int(i), slots[i], event);

    // Set before the position, because how far the list can be moved depends on this size.
    idolList->setInnerContainerSize(idolListContent->getContentSize());
    const float savedX = AppData::getFloat(eventScrollKey(eventId));
    // 0.0 is both the value after a reset and the left end itself, so both cases lead to the same
    // place.
    if (savedX == 0.0f)
        idolList->jumpToLeft();
    else
        idolList->setInnerContainerPosition(Vec2(savedX, idolList->getInnerContainerPosition().y));
}

void NodeRankingEventBanner::drawCard(const Record& pickup, int index, int slot, const Record& event) {
    const int girl = intOf(pickup, "GIRL_ID");
    const Record* girlRow = rowWithInt(girlList, "ID", girl);
    // An idol without a master row, or without a group row below, gets no card. Her slot is
    // already given out, so a gap stays in the list.
    if (!girlRow) return;
    const Record* groupRow = rowWithInt(groupList, "ID", intOf(*girlRow, "GROUP_ID"));
    if (!groupRow) return;
    const int open = intOf(event, "OPEN");
    const bool running = open == 0;
    const bool coming = open == 1;
    const std::string outline = running ? "5598f7" : "333333";

    // The server's figures for the idol; points given here and not yet counted are added.
    DataServer* server = DataServer::getInstance();
    const RecordList serverRows = server->getCheersEventRankingGroupMonthlyUserListData();
    const Record* row = rowWithInt(serverRows, "girlid", girl);
    // Without a reply row the card shows 0 points, stage 1 as the fallback and no bonus.
    int total = row ? intOf(*row, "totalpoint") : 0;
    const int mine = row ? intOf(*row, "userpoint") : 0;
    const int serverStage = row ? intOf(*row, "stage") : 1;
    const int bonus = row ? intOf(*row, "bonus") : 0;
    const Record own = DataUser::getInstance()->userCheerPoint_get(intOf(event, "ID"), girl);
    // The total already contains the player's counted points, so these are taken out before the
    // local figure is put in: 5000 with 100 counted and 130 local gives 5030. If the local figure
    // is lower, say 80, the maximum keeps 5000.
    if (!own.empty()) total = std::max(total, total - mine + intOf(own, "POINT"));

    DataMaster* master = DataMaster::getInstance();
    const RecordList stages = master->getRankingEventStageType(intOf(event, "STAGE_TYPE"));
    const cheerevents::StarStage stage = cheerevents::starStage(stages, total);
    // The stage computed from the adjusted total comes first; the server's stage is used only when
    // the stage table gives no match.
    const int stageNumber = stage.found ? stage.stage : serverStage;
    const Record reward = master->getRankingEventIdolReward(intOf(event, "IDOL_REWARD"));
    const int rewardStage = intOf(reward, "STAGE");
    // Clear is shown ahead of the server's bonus mark only if all conditions hold. With a reward
    // stage of 5, server and computed stage 6, bonus 0 and a limit of 3, a group count of 2
    // qualifies and a count of 3 does not. A server stage of 5 is not enough either.
    const bool provisional = stage.found && bonus == 0 && rewardStage < serverStage && rewardStage <= stageNumber &&
                             intOf(server->getCheersEventRankingGroupData(), "bonus") < intOf(reward, "NUMBER");

    Sprite* base = pictureOrEmpty("image/ranking/frame_idol_base.png");
    // Cards stand half a pitch in from the left: slot 0 at x = 80, slot 2 at x = 400.
    base->setPosition(kCardPitch * float(slot) + 80.0f, 255.0f);
    base->setName(formatInt("card%d", girl));
    idolListContent->addChild(base, 1);
    const Size size = base->getContentSize();
    const Vec2 centre(size.width / 2.0f, size.height / 2.0f);

    auto* picture = NodeCommonScrollButton::createWithParams(
        Manager::getPathServerImage(formatInt("image/chara/icon/info_pic/img_long_idol%d.png", girl)),
        [this](Ref* s) { onChara(s); });
    picture->setEffectEnable(false);
    // The tag is the pickup index, not the slot, because onChara uses it to index the unsorted
    // pickup rows.
    picture->setTag(index);
    picture->setName(formatInt("idol%d", index));
    picture->setPosition(centre);
    base->addChild(picture, 1);

    Sprite* cover = pictureOrEmpty(running ? "image/ranking/frame_idol_cover_on.png"
                                           : "image/ranking/frame_idol_cover_off.png");
    cover->setPosition(centre);
    cover->setName("cover");
    base->addChild(cover, 2);

    Label* groupName = outlined(Manager::getCommonLbl2(14), textOf(*groupRow, "NAME"), outline, 2, 136.0f);
    groupName->setPosition(centre.x, centre.y + 190.0f);
    base->addChild(groupName, 3);
    Label* name = outlined(Manager::getCommonLbl2(28), textOf(*girlRow, "NAME"), outline, 2, 136.0f);
    name->setPosition(centre.x, centre.y + 160.0f);
    base->addChild(name, 3);

    if (!coming) {
        Label* number = outlined(Manager::getCommonLbl2(40), formatInt("%i", stageNumber), outline, 3, 0.0f);
        number->setPosition(centre.x, centre.y - 120.0f);
        number->setName("stage");
        base->addChild(number, 3);
    }

    // With 25 of 100 points missing the bar is 112 * 0.75 = 84 wide. Nothing missing gives width
    // 0, and the size test prevents a division by zero.
    const float barWidth = stage.missing >= 1 && stage.size >= 1
                               ? kBarWidth * (1.0f - float(stage.missing) / float(stage.size))
                               : 0.0f;
    ui::Scale9Sprite* bar = ui::Scale9Sprite::create("image/ranking/bar_stage_short.png", Rect(0, 0, 112, 14),
                                             Rect(2, 2, 108, 10));
    // An empty sprite stands in when the picture cannot be loaded, so the calls below have an
    // object to work on.
    if (!bar) bar = ui::Scale9Sprite::create();
    bar->setAnchorPoint(Vec2(0.0f, 0.5f));
    bar->setContentSize(Size(barWidth, 14.0f));
    bar->setPosition(centre.x - kBarWidth / 2.0f, centre.y - 170.0f);
    bar->setName("bar");
    base->addChild(bar, 3);

    Label* missing = Manager::getCommonLbl(12);
    missing->setTextColor(Manager::hexToColor("333333", 255));
    missing->enableOutline(Manager::hexToColor("ffffff", 255), 2);
    missing->setAlignment(TextHAlignment::RIGHT, TextVAlignment::CENTER);
    missing->setAnchorPoint(Vec2(1.0f, 0.5f));
    missing->setString(coming ? "-" : Manager::getCommaFormat(stage.missing));
    missing->setPosition(centre.x + kBarWidth / 2.0f, centre.y - 190.0f);
    missing->setName("missing");
    base->addChild(missing, 3);

    // The icon is optional: when the picture cannot be loaded create returns null and the card
    // goes without it.
    if (Sprite* icon = Sprite::create(Manager::getPathServerImage("image/event/ranking/" + textOf(event, "ICON")))) {
        icon->setScale(0.6f);
        icon->setPosition(centre.x + 50.0f, centre.y + 120.0f);
        base->addChild(icon, 3);
    }

    if (bonus == 1 || provisional) {
        Label* clear = outlined(Manager::getCommonLbl2(34), "CLEAR", outline, 3, 0.0f);
        clear->setPosition(centre.x, centre.y - 60.0f);
        clear->setName("clear");
        base->addChild(clear, 4);
        // The extra mark needs a running event. After its end a provisional clear shows the word
        // alone.
        if (running && provisional) {
            Label* mark = outlined(Manager::getCommonLbl2(24), "暫定", "4444ff", 3, 0.0f);
            mark->setRotation(20.0f);
            mark->setPosition(centre.x + 50.0f, centre.y - 30.0f);
            mark->setName("provisional");
            base->addChild(mark, 4);
        }
    }
}
