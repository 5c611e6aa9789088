/*
 * Builds the panel that lists the player's cheer records event by event, beside a menu of the
 * events. Entering the panel asks the server for the player's ranks in the events already begun,
 * and the reply, coming back through eventFromView, builds the screen. Building the menu selects
 * an event, and that selection loads the cheer points and lays out the blocks and idol cells once.
 * Whether an event is settled decides its reward icons, its buttons and what their tags mean.
 * Buttons leave their choice in DataUser before the scene is told which step comes next.
 */
#include "scenes/ranking/NodeRankingEventHistoryList.h"

#include <algorithm>
#include <set>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "framework/EntryScope.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/CheerEvents.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// Width shared by the scroll view, its layout and the event blocks; it holds three idol cells of
// 308 each.
constexpr float kDetailWidth = 924.0f;

// Text form of an event ID, under which the period, icon, title and point total of an event are
// stored and later looked up.
std::string key(int eventId) { return std::to_string(eventId); }

// The first row whose fields hold those values, or null.
const Record* firstRow(const RecordList& rows, const char* field, int value, const char* field2 = nullptr,
                       int value2 = 0) {
    // The second field is compared only when its name is given. The result points into the
    // caller's list, so it stays valid only while that list is left unchanged.
    for (const Record& row : rows)
        if (intOf(row, field) == value && (!field2 || intOf(row, field2) == value2)) return &row;
    return nullptr;
}

// Applies the colour, box and alignment to an existing label and hands the same label back, so
// that creation and styling fit in one expression.
Label* boxLabel(Label* label, const char* colour, float width, float height, TextHAlignment h, TextVAlignment v) {
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setDimensions(width, height);
    label->setAlignment(h, v);
    return label;
}

// A rank below 1 means no rank is known yet and gives the "being counted" text. Callers pass 0
// when the server's summary has no row for the event or idol, so 0 gives that text and 12 gives
// "12".
std::string rankText(int rank) { return rank < 1 ? "(集計中)" : std::to_string(rank); }

// A band's icons left to right in table order, 33 apart, the last one at `lastX`.
void addBandIcons(Node* parent, const RecordList& band, float size, float lastX, float y) {
    // Positions are counted back from the last icon: three icons with lastX 720 stand at 654, 687
    // and 720. The row therefore stays right-aligned whatever its length, and an empty band draws
    // nothing.
    const int n = int(band.size());
    for (int j = 0; j < n; ++j) {
        const Record& row = band[size_t(j)];
        Sprite* icon = DataMaster::getInstance()->getIconSprite(intOf(row, "ITEM_TYPE"), intOf(row, "ITEM_ID"), size,
                                                                textOf(row, "IMG"));
        // A reward without a picture is skipped but keeps its slot, because the position comes
        // from the row index and not from the number of icons drawn.
        if (!icon) continue;
        icon->setPosition(lastX - 33.0f * float(n - 1 - j), y);
        icon->setName("bandIcon");
        parent->addChild(icon, 3);
    }
}

}  // namespace

NodeRankingEventHistoryList* NodeRankingEventHistoryList::createWithParent(Base* owner) {
    return createFor<NodeRankingEventHistoryList>(owner);
}

bool NodeRankingEventHistoryList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeRankingEventHistoryList");
    return true;
}

// The values come first because the request walks the event list that initValues reads. Nothing is
// drawn here; the screen waits for the summary event.
void NodeRankingEventHistoryList::onFirstEnter() {
    getSize();
    initValues();
    requestSummary();
}

// Reads the events once and keeps their display texts by ID, so that drawing a block needs no
// further formatting of periods. Events that have not begun are included here; requestSummary
// filters them for itself.
void NodeRankingEventHistoryList::initValues() {
    DataMaster* master = DataMaster::getInstance();
    selectedIndex = AppData::getInt("EVENT_SELECT_POS");
    events = master->getRankingEventInfoByDate();
    detailSize = Size(kDetailWidth, 513.0f);
    cheerDataLoaded = false;
    for (const Record& row : master->getRankingEventInfoByDate()) {
        const int id = intOf(row, "ID");
        periodTexts[key(id)] = rankingparts::periodText(row, "～");
        eventIcons[key(id)] = textOf(row, "ICON");
        eventTitles[key(id)] = textOf(row, "TEXT");
        // Starts at zero so that an event without cheer points still has a total to show.
        eventTotalPoints[key(id)] = 0;
        eventIds.push_back(id);
    }
}

// Builds two lists for one request: an entry for each begun event, and an entry for each idol
// featured in it.
void NodeRankingEventHistoryList::requestSummary() {
    DataMaster* master = DataMaster::getInstance();
    const time_t now = Clock::now();
    std::string eventList;
    std::string idolList;
    for (const Record& listed : events) {
        const int id = intOf(listed, "ID");
        const Record info = master->getRankingEventInfo(id);
        // A start time equal to the present counts as begun, since only later starts are skipped.
        if (DataMaster::getPeriodTime(info, "START_", 0) > now) continue;  // not begun
        cheerevents::appendEntry(eventList, cheerevents::summaryEventEntry(id, 0));
        for (const Record& pickup : master->getRankingEventPickup(intOf(info, "PICKUP_TYPE")))
            cheerevents::appendEntry(idolList, cheerevents::summaryIdolEntry(id, intOf(pickup, "GIRL_ID"), 0));
    }
    // With no event begun there is nothing to ask, so the completion event is raised directly and
    // the screen is still built.
    if (eventList.empty()) return eventFromView("onGetCheersEventSummaryComplete4History", nullptr);
    // A failing request keeps the client's alert with its retry and its way home.
    DataServer::getInstance()->getCheersEventSummary({{"LOADING", 1},
                                                      {"EVENT_ID", 0},
                                                      {"GIRLS", idolList},
                                                      {"EVENTS", eventList},
                                                      {"CALLBACK", "onGetCheersEventSummaryComplete4History"}});
}

// Builds the fixed parts, then the record list, then the event menu. The order matters: filling
// the menu triggers the loading of the cheer points, which draws into the record list and so needs
// it to exist.
void NodeRankingEventHistoryList::setUpUi() {
    auto* layer = LayerColor::create(Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(layer, 1);
    // Once set, this layer also marks the screen as built; the router ignores further summary
    // replies from then on.
    contentLayer = Layer::create();
    contentLayer->setContentSize(visibleSize);
    layer->addChild(contentLayer, 1);

    Sprite* header = rankingparts::pictureOrEmpty("image/event/header_blank.png");
    header->setAnchorPoint(Vec2(0, 1));
    header->setPosition(0, visibleSize.height);
    contentLayer->addChild(header, 3);
    Label* title = boxLabel(Manager::getCommonLbl2(20), "333333", 330, 30, TextHAlignment::LEFT, TextVAlignment::TOP);
    title->setLineHeight(30);
    title->setString("履歴を確認");
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(110, visibleSize.height - 40);
    contentLayer->addChild(title, 3);
    auto* back = rankingparts::pictureButton("image/system/btn_back.png", [this](Ref* s) { onBack(s); });
    Menu* backMenu = rankingparts::buttonMenu(back, Vec2(50, visibleSize.height - 43));
    backMenu->setName("backMenu");
    contentLayer->addChild(backMenu, 3);

    // Must be set before setUpList, because updateList stops at once when the count is below 1.
    eventCount = int(events.size());
    Sprite* frame = rankingparts::pictureOrEmpty("image/ranking/popup_starstage_history.png");
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setName("historyFrame");
    contentLayer->addChild(frame, 0);
    rightNodes.push_back(frame);
    setUpDetailUi();
    setUpList(true);
    // These two calls come last, when the frame and the record list are both in rightNodes.
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeRankingEventHistoryList::setListener() { rankingparts::addPassiveTouchListener(this); }

// Creates the empty scroll view that showDetail fills later. A second call does nothing, so the
// list is neither doubled nor entered twice in rightNodes.
void NodeRankingEventHistoryList::setUpDetailUi() {
    if (detailList) return;
    detailList = ui::ScrollView::create();
    detailList->setDirection(ui::ScrollView::Direction::VERTICAL);
    detailList->setBounceEnabled(false);
    detailList->setScrollBarEnabled(true);
    detailList->setScrollBarAutoHideEnabled(true);
    detailList->setAnchorPoint(Vec2::ZERO);
    detailList->setPosition(Vec2(200, 37));
    detailList->setContentSize(detailSize);
    detailList->setName("detailList");
    contentLayer->addChild(detailList, 1);
    rightNodes.push_back(detailList);
}

// ============================================================================ the period menu

void NodeRankingEventHistoryList::setUpList(bool fromStart) {
    // The hooks are put in place before the menu is built. This panel needs no scroll saving or
    // move notice, so both are cleared; choosing an event is passed on to the owner.
    menu.hooks.saveScroll = nullptr;
    menu.hooks.moved = nullptr;
    menu.hooks.choose = [this] { tellOwner("onGetCheersEventHistoryInfo"); };
    menu.build(this, contentLayer, events, visibleSize.height);
    updateList(fromStart);
}

// Starts the menu on the remembered event and then loads the records. With no events it returns
// early and the record list stays empty.
void NodeRankingEventHistoryList::updateList(bool fromStart) {
    if (eventCount < 1) return;
    menu.refreshStatuses(fromStart);
    // The selection stays as the event list left it; the shown event wins when a row has it.
    menu.startAt(DataUser::getInstance()->rankingEventRewardGirlId2);
    // Despite its name, rankingEventRewardGirlId holds an event ID here. The following event goes
    // to this object's own router, which runs loadCheerPoints before this method returns.
    if (const Record* row = selectedEvent()) {
        DataUser::getInstance()->rankingEventRewardGirlId = intOf(*row, "ID");
        eventFromView("onGetCheersEventUserCheerComplete", nullptr);
    }
}

const Record* NodeRankingEventHistoryList::selectedEvent() const { return menu.selectedRow(); }

// Leaves the selected event in DataUser for the screen shown next, then slides the panel out.
// Presses during a slide are ignored, so the closing cannot be started twice.
void NodeRankingEventHistoryList::onBack(Ref*) {
    if (isAnimating) return;
    Manager::playSE("se_btn_positive", true);
    if (const Record* row = selectedEvent()) DataUser::getInstance()->rankingEventRewardGirlId = intOf(*row, "ID");
    hideNodes("onCloseHistoryList");
}

// ============================================================================ cheer points

void NodeRankingEventHistoryList::loadCheerPoints() {
    EntryScope entry;  // the cheer points and the build's reads on one connection, pictures looked up once
    DataUser* user = DataUser::getInstance();
    // Asks for the events gathered in initValues. The rows made from the answer are kept in
    // cheerRows, whose order sets the order of the blocks and cells.
    const RecordList summary = user->userCheerPoint_getSummary(eventIds);
    for (Record& cheer : rankingparts::cheerRowsOf(summary, summary.size(), eventTotalPoints))
        cheerRows.push_back(std::move(cheer));
    // Without records the loaded flag stays false, so showDetail would refuse to build and the
    // scroll view remains empty.
    if (summary.empty()) return;
    cheerDataLoaded = true;
    showDetail();
}

// ============================================================================ the record list

float NodeRankingEventHistoryList::contentHeight(const RecordList& rows) {
    // The lower limit of 513 equals the height of the visible list. Positions are measured down
    // from this height, so a short list still begins at the top edge and not part-way down.
    return std::max(rankingparts::groupedHeight(rows, kBlockExtra, kLinePitch) + kLinePitch, 513.0f);
}

void NodeRankingEventHistoryList::showDetail() {
    // Three conditions hold the build back: the points are not loaded, the layout already exists,
    // or there is no scroll view to put it in. The layout is thus made at most once.
    if (!cheerDataLoaded || detailLayout || !detailList) return;
    EntryScope entry;  // joins the loading's when it builds from there
    std::set<int> settled;  // the settled events, read once for every block and cell
    for (const Record& row : DataUser::getInstance()->userRankingEventHistory_getEnd())
        settled.insert(intOf(row, "EVENT_ID"));
    const float height = contentHeight(cheerRows);
    detailLayout = Node::create();
    detailLayout->setContentSize(Size(kDetailWidth, height));
    detailLayout->setName("detailLayout");

    // line and column name the next free place, counted from the top. A block takes a whole line
    // and its idols follow in rows of three.
    int line = 0;
    int column = 0;
    bool first = true;
    int previous = 0;
    for (size_t k = 0; k < cheerRows.size(); ++k) {
        const Record& row = cheerRows[k];
        const int eventId = intOf(row, "EVENT_ID");
        // A new block starts whenever the event ID changes, so the rows of one event must be
        // adjacent or it would get a second block. The first flag opens a block for the first row
        // even if its ID equals the initial 0.
        if (first || eventId != previous) {
            const int blockLine = (column != 0 && line != 0) ? line + 1 : line;
            drawEventBlock(eventId, settled.count(eventId) > 0, height - kLinePitch * float(blockLine) - 65.0f);
            line = blockLine + 1;
            column = 0;
        }
        first = false;
        previous = eventId;
        // Cell centres fall at x 154, 462 and 770. The row index is passed along because an
        // unsettled cell needs it to find its row again when pressed.
        drawIdolCell(int(k), row, settled.count(eventId) > 0, 154.0f + 308.0f * float(column),
                     height - kLinePitch * float(line) - 55.0f);
        if (column == 2) {
            column = 0;
            ++line;
        } else {
            ++column;
        }
    }
    detailList->addChild(detailLayout, 1);
    // The scrolling range has to match the layout, or the lower rows could not be reached.
    detailList->setInnerContainerSize(detailLayout->getContentSize());
}

namespace {

// The rows of the rank's band in table order: only for a settled event, a table with rows and a
// rank of 1 or more (an unranked player reaches no band).
RecordList bandOf(const RecordList& table, int rank, bool settled) {
    // An empty result has two readings for the callers: no icons are drawn, and a settled idol
    // cell shows its "no" picture.
    if (!settled || table.empty() || rank < 1) return {};
    RecordList band = cheerevents::rewardTier(table, rank);
    std::reverse(band.begin(), band.end());
    return band;
}

}  // namespace

// Draws the heading of one event: icon, title, period, the player's points and overall rank,
// reward icons and one button. The height y is the centre of the block within the layout.
void NodeRankingEventHistoryList::drawEventBlock(int eventId, bool settled, float y) {
    DataMaster* master = DataMaster::getInstance();
    const Record* event = firstRow(events, "ID", eventId);
    // Stands in when the event is not in the list. It is a named local because info is a reference
    // and must not outlive the record it refers to.
    const Record none;
    const Record& info = event ? *event : none;
    const int open = intOf(info, "OPEN");
    // The overall rank comes from the server's summary, matched by event alone; the idol cells
    // match by event and idol.
    const Record* total = firstRow(totalUserRanks, "eventid", eventId);
    const int rank = total ? intOf(*total, "userrank") : 0;

    Sprite* block = rankingparts::pictureOrEmpty("image/ranking/title_starstage_history.png");
    block->setPosition(kDetailWidth / 2.0f, y);
    block->setName("block_" + key(eventId));
    detailLayout->addChild(block, 3);
    const Size size = block->getContentSize();

    // Sprite::create gives null when the picture cannot be loaded, and the block is then drawn
    // without an icon.
    if (Sprite* icon = Sprite::create(Manager::getPathServerImage("image/event/ranking/" + eventIcons[key(eventId)]))) {
        // Scales the icon to a width of 50, so a picture 100 wide gets 0.5. The test avoids
        // dividing by a zero width.
        if (icon->getContentSize().width > 0) icon->setScale(50.0f / icon->getContentSize().width);
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setPosition(0, size.height / 2.0f);
        icon->setName("icon");
        block->addChild(icon, 3);
    }
    Label* title = boxLabel(Manager::getCommonLbl2(32), "ff338d", 400, 50, TextHAlignment::LEFT, TextVAlignment::CENTER);
    title->enableOutline(Manager::hexToColor("ffffff", 255), 3);
    title->setAdditionalKerning(-1);
    title->setLineHeight(28);
    title->setLineBreakWithoutSpace(true);
    title->setString(eventTitles[key(eventId)] + "ステージ");
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(56, size.height * 0.75f);
    title->setName("title");
    block->addChild(title, 3);

    Sprite* periodFrame = rankingparts::pictureOrEmpty(cheerevents::periodFramePicture(open));
    periodFrame->setAnchorPoint(Vec2::ZERO);
    periodFrame->setName("periodFrame");
    block->addChild(periodFrame, 1);
    Label* period = boxLabel(Manager::getCommonLbl(13), "333333", 235, 26, TextHAlignment::CENTER, TextVAlignment::BOTTOM);
    period->setString(periodTexts[key(eventId)]);
    period->setAnchorPoint(Vec2::ZERO);
    period->setName("period");
    periodFrame->addChild(period, 3);

    Label* points = boxLabel(Manager::getCommonLbl(12), "333333", 400, 50, TextHAlignment::RIGHT, TextVAlignment::CENTER);
    points->setAdditionalKerning(-1);
    points->setLineHeight(28);
    points->setString(Manager::getCommaFormat(eventTotalPoints[key(eventId)]));
    points->setPosition(size.width / 2.0f - 100.0f, size.height / 2.0f);
    points->setName("points");
    block->addChild(points, 3);
    Label* rankLabel = boxLabel(Manager::getCommonLbl(14), "ffffff", 400, 50, TextHAlignment::CENTER, TextVAlignment::CENTER);
    rankLabel->setAdditionalKerning(-1);
    rankLabel->setLineHeight(28);
    rankLabel->setString(rankText(rank));
    rankLabel->setPosition(size.width / 2.0f + 150.0f, size.height / 2.0f);
    rankLabel->setName("rank");
    block->addChild(rankLabel, 3);

    addBandIcons(block, bandOf(master->getRankingEventTotaluserReward(intOf(info, "TOTALUSER_REWARD")), rank, settled),
                 30.0f, 720.0f, 27.0f);

    const std::string picture = settled ? "image/ranking/btn_starstage_result.png" : "image/ranking/btn_reward.png";
    // The settled state is captured when the button is made and picks both its picture and its
    // action, so the two always agree.
    auto* button = NodeCommonScrollButton::createWithParams(picture, [this, settled](Ref* sender) {
        settled ? onResultDetail(sender) : onRewardDetail(sender);
    });
    button->setEffectEnable(false);
    // Both handlers read the event ID back from this tag.
    button->setTag(eventId);
    button->setPosition(836, 25);
    button->setName(std::string(settled ? "btn_starstage_result_" : "btn_reward_") + key(eventId));
    block->addChild(button, 2);
}

// Draws one idol's record as a pressable cell with a state picture, a frame, her face and name,
// and the player's rank and points for her.
void NodeRankingEventHistoryList::drawIdolCell(int index, const Record& row, bool settled, float x, float y) {
    DataMaster* master = DataMaster::getInstance();
    const int eventId = intOf(row, "EVENT_ID");
    const int girlId = intOf(row, "GIRL_ID");
    const Record* event = firstRow(events, "ID", eventId);
    const int open = event ? intOf(*event, "OPEN") : 0;
    // Both IDs must match, since one idol can be featured in several events. With no match the
    // rank is 0 and the cell shows the "being counted" text.
    const Record* ranked = firstRow(idolUserRanks, "eventid", eventId, "girlid", girlId);
    const int rank = ranked ? intOf(*ranked, "userrank") : 0;
    const RecordList band =
        bandOf(master->getRankingEventIdoluserReward(event ? intOf(*event, "IDOLUSER_REWARD") : 0), rank, settled);
    const std::string suffix = std::to_string(index);

    auto* cell = NodeCommonScrollButton::createWithParams(
        "image/ranking/frame_idol_member_2_alpha.png",
        [this, settled](Ref* sender) { settled ? onResultGirlDetail(sender) : onChara(sender); });
    cell->setEffectEnable(false);
    // The tag has two meanings: the cheer record's ID for a settled event, the index into
    // cheerRows otherwise. It must follow the same flag as the handler above, because
    // onResultGirlDetail looks up an ID and onChara an index.
    cell->setTag(settled ? intOf(row, "ID") : index);
    cell->setPosition(x, y);
    cell->setName("cell_" + suffix);
    detailLayout->addChild(cell, 2);

    // The tests run in order and the first that fits wins. OPEN other than -1 gives the info
    // picture, settled or not. With OPEN -1, an unsettled event gives "yet", a settled one with
    // rank 0 has an empty band and gives "no", and a rank that reaches a band gives "get". An
    // event missing from the list counts as OPEN 0.
    const char* state = open != -1 ? "image/ranking/frame_idol_member_2_info.png"
                        : !settled ? "image/ranking/frame_idol_member_2_yet.png"
                        : band.empty() ? "image/ranking/frame_idol_member_2_no.png"
                                       : "image/ranking/frame_idol_member_2_get.png";
    Sprite* overlay = rankingparts::pictureOrEmpty(state);
    overlay->setPosition(x, y - 17.0f);
    overlay->setName("state_" + suffix);
    detailLayout->addChild(overlay, 2);

    // Cell, state picture and frame share the same z-order, so they are drawn in the order they
    // were added; the frame comes last and lies on top where they overlap.
    Sprite* frame = rankingparts::pictureOrEmpty("image/ranking/frame_idol_member_2.png");
    frame->setPosition(x, y + 17.0f);
    frame->setName("frame_" + suffix);
    detailLayout->addChild(frame, 2);
    const Vec2 centre(frame->getContentSize().width / 2.0f, frame->getContentSize().height / 2.0f);

    if (Sprite* face = rankingparts::longIdolFace(girlId)) {
        face->setPosition(centre + Vec2(-119, 1));
        frame->addChild(face, 3);
    }
    Label* rankLabel = boxLabel(Manager::getCommonLbl(14), "ffffff", 200, 40, TextHAlignment::CENTER, TextVAlignment::CENTER);
    rankLabel->setString(rankText(rank));
    rankLabel->setAnchorPoint(Vec2::ZERO);
    rankLabel->setPosition(centre + Vec2(-8, -5));
    rankLabel->setName("rank");
    frame->addChild(rankLabel, 1);
    Label* name = rankingparts::idolNameLabel(textOf(master->getGirlInfo(girlId), "NAME"));
    const bool small = name->getDimensions().width > 0.0f;  // the 14-point form in its 100 x 50 box
    name->setAnchorPoint(Vec2(0, 0.5f));
    // The smaller form of the name sits 19 lower than the normal one.
    name->setPosition(centre + (small ? Vec2(-79, -24) : Vec2(-79, -5)));
    name->setName("name");
    frame->addChild(name, 3);
    Label* points = boxLabel(Manager::getCommonLbl(12), "333333", 200, 40, TextHAlignment::RIGHT, TextVAlignment::CENTER);
    points->setString(Manager::getCommaFormat(intOf(row, "POINT")));
    points->setAnchorPoint(Vec2::ZERO);
    points->setPosition(centre + Vec2(-80, -34));
    points->setName("points");
    frame->addChild(points, 1);
    addBandIcons(frame, band, 28.0f, 274.0f, -15.0f);
}

// ============================================================================ the buttons

void NodeRankingEventHistoryList::onResultDetail(Ref* sender) {
    // Opens the result of a whole event. The idol ID is set to 0, which sets this request apart
    // from the one for a single idol and clears any idol left from an earlier press.
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    DataUser* user = DataUser::getInstance();
    user->rankingEventResultFlag = 1;
    user->rankingEventResultEventId = node->getTag();
    user->rankingEventResultGirlId = 0;
    user->rankingEventResultParam = 0;
    user->rankingEventResultParam2 = 0;
    tellOwner("onShowRankingEventReward");
}

void NodeRankingEventHistoryList::onResultGirlDetail(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    DataUser* user = DataUser::getInstance();
    // The tag is a cheer record's ID, so the event and idol are read from the stored record and
    // not from cheerRows.
    const Record row = user->userCheerPoint_getFromId(node->getTag());
    user->rankingEventResultFlag = 1;
    user->rankingEventResultEventId = intOf(row, "EVENT_ID");
    user->rankingEventResultGirlId = intOf(row, "GIRL_ID");
    user->rankingEventResultParam = 0;
    user->rankingEventResultParam2 = 0;
    tellOwner("onShowRankingEventReward");
}

void NodeRankingEventHistoryList::onRewardDetail(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    // Turns the event ID from the tag into its position in the event list, since the selection is
    // kept as a position. An ID that is not in the list sends nothing.
    const int eventId = node->getTag();
    for (size_t i = 0; i < events.size(); ++i) {
        if (intOf(events[i], "ID") != eventId) continue;
        // The present selection is saved before it is overwritten. In the reverse order the saved
        // value would already be the new one.
        AppData::setInt("EVENT_SELECT_POS_TMP", AppData::getInt("EVENT_SELECT_POS"));
        AppData::setInt("EVENT_SELECT_POS", int(i));
        DataUser* user = DataUser::getInstance();
        user->rankingEventSceneMode = 1;
        user->rankingEventRewardGirlId = eventId;
        // updateList starts the menu from this second value, so it is set together with the first
        // to keep both on the same event.
        user->rankingEventRewardGirlId2 = eventId;
        tellOwner("onRewardListFromOther");
        return;
    }
}

void NodeRankingEventHistoryList::onChara(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    Manager::playSE("se_btn_positive", true);
    // The tag is used as an index, so a missing sender and values outside 0 to size - 1 are turned
    // away before the row is read.
    if (!node || node->getTag() < 0 || node->getTag() >= int(cheerRows.size())) return;
    const Record& row = cheerRows[size_t(node->getTag())];
    DataUser* user = DataUser::getInstance();
    user->rankingEventCharaMode = 1;  // the idol ranking comes back to this panel
    user->rankingCharaViewMode = 1;
    user->rankingGirlId = intOf(row, "GIRL_ID");
    user->rankingEventRewardGirlId = intOf(row, "EVENT_ID");
    // The slide starts after the choice is stored, because the idol ranking depends on these
    // values.
    hideNodes("gotoRankingChara");
}

void NodeRankingEventHistoryList::onListMode(Ref* sender) { rankingparts::listMode(this, sender); }

void NodeRankingEventHistoryList::onShowReward(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // Records the selected event before the reward list is requested. The request goes through
    // this object's router, which forwards it to the owner.
    if (const Record* row = selectedEvent()) DataUser::getInstance()->rankingEventRewardGirlId = intOf(*row, "ID");
    eventFromView("onRewardList", nullptr);
}

void NodeRankingEventHistoryList::onRankingVote(Ref*) {
    Manager::playSE("se_btn_positive", true);
    if (ownerBase) ownerBase->showRankingVotePopup();
}

// ============================================================================ the router

void NodeRankingEventHistoryList::tellOwner(const std::string& event) {
    // Without an owner the event is dropped. The sender is not passed on, so handlers must take
    // what they need from DataUser.
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

// Receives both the panel's own events and the server replies. Six names are handed to the owner
// unchanged, three are handled here, and others are ignored.
void NodeRankingEventHistoryList::eventFromView(const std::string& event, Ref*) {
    // Holds a reference for the length of the call, since the owner may remove this panel while
    // handling an event and the object must survive until the method returns.
    RefPtr<NodeRankingEventHistoryList> keep(this);
    static const char* const kToScene[] = {"onCloseHistoryList", "onRewardList",     "gotoRankingGroupDo",
                                           "showRankingSearch",  "gotoRankingChara", "gotoRankingGroup"};
    for (const char* name : kToScene)
        if (event == name) return tellOwner(event);
    if (event == "onChangeShowMode") {
        DataUser* user = DataUser::getInstance();
        // Switches between 0 and 1; a value other than 0 becomes 0. The mode is changed before the
        // owner is told to move on.
        user->rankingSceneMode = user->rankingSceneMode == 0 ? 1 : 0;
        tellOwner("gotoRankingBanner");
    } else if (event == "onGetCheersEventUserCheerComplete") {
        loadCheerPoints();
    } else if (event == "onGetCheersEventSummaryComplete4History") {
        if (contentLayer) return;  // the screen is built once
        DataServer* server = DataServer::getInstance();
        // The ranks are stored before setUpUi, because that call can run through to drawing the
        // blocks and cells, which read both lists.
        idolUserRanks = server->getCheersEventSummaryMGData();
        totalUserRanks = server->getCheersEventSummaryMGBData();
        setUpUi();
        setListener();
    }
}
