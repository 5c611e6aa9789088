/*
 * Builds the reward panel once, then redraws its three columns for whichever event the period menu
 * has selected. initValues fills the menu through the events and selectedIndex references, setUpUi
 * makes the empty columns, and only after that is the menu built and the first choice made. A
 * choice stores the event id in DataUser and tells the owner; the columns stay as they are until
 * showDetail is called. showDetail turns each reward table into a node with bandTable and puts it
 * in its column with fill. Closing, too, goes out as an event to the owner.
 */
#include "scenes/ranking/NodeRankingEventRewardList.h"

#include <algorithm>
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/CheerEvents.h"
#include "scenes/ranking/RankingPanelParts.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// The height depends on the event: 440 without a point table, 290 with one. The bottom edge stays
// at 37, so the columns end at 477 or at 327, and the 150 freed above them holds the idol reward's
// picture or text.
constexpr float kTallColumn = 440.0f;
constexpr float kShortColumn = 290.0f;
constexpr float kColumnBottom = 37.0f;
constexpr float kColumnX[3] = {216.0f, 522.0f, 832.0f};
constexpr float kLine = 65.0f;
constexpr float kGap = 20.0f;

// The text is cut at 63 bytes plus the terminator. The longest heading, two ranks with their
// signs, needs at most 31 bytes, so the formats used here fit. A format with one number ignores b.
std::string formatted(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Sets a fixed text box with the text at its top left and returns the same label. The anchor is
// left to the caller, and bandTable changes the vertical alignment to centred for its single-line
// texts.
Label* textLabel(Label* label, const char* colour, float width, float height) {
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setDimensions(width, height);
    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    return label;
}

// One line of 65 plus a heading strip of 33 gives 98, two lines give 163, and three or more use
// the fixed 226. bandTable calls this both to add up the total height and to place the frames, so
// the two agree.
float bandFrameHeight(int lines) { return lines <= 1 ? 98.0f : lines == 2 ? 163.0f : 226.0f; }

}  // namespace

// The owner is set only after init has run, so init must not use ownerBase. Work that needs the
// owner waits for onEnter.
NodeRankingEventRewardList* NodeRankingEventRewardList::createWithParent(Base* owner) {
    auto* panel = createWithInit<NodeRankingEventRewardList>();
    if (!panel) return nullptr;
    panel->ownerBase = owner;
    return panel;
}

bool NodeRankingEventRewardList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeRankingEventRewardList");
    return true;
}

void NodeRankingEventRewardList::onEnter() {
    BaseNode::onEnter();
    // contentLayer is set in setUpUi and serves as the mark that the panel is built; entering the
    // scene graph again must not add a second set of nodes.
    if (contentLayer) return;  // built once
    getSize();
    initValues();
    setUpUi();
    setListener();
}

// events and selectedIndex are references into menu, so these assignments set up the menu itself.
// eventCount holds a provisional 8 until setUpUi replaces it with the real size.
void NodeRankingEventRewardList::initValues() {
    eventCount = 8;
    selectedIndex = AppData::getInt("EVENT_SELECT_POS");
    events = DataMaster::getInstance()->getRankingEventInfoByDate();
    overlay = DataUser::getInstance()->rankingEventSceneMode != 0;
}

void NodeRankingEventRewardList::setUpUi() {
    auto* layer = LayerColor::create(Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(layer, 1);
    contentLayer = Layer::create();
    contentLayer->setContentSize(visibleSize);
    layer->addChild(contentLayer, 1);
    if (overlay) Base::addTouchBlocker(layer);  // above everything: nothing beneath takes a touch

    Sprite* header = rankingparts::pictureOrEmpty("image/event/header_blank.png");
    header->setAnchorPoint(Vec2(0, 1));
    header->setPosition(0, visibleSize.height);
    contentLayer->addChild(header, 3);
    Label* title = textLabel(Manager::getCommonLbl2(20), "333333", 330, 30);
    title->setLineHeight(30);
    title->setString("スターステージ報酬");
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(110, visibleSize.height - 40);
    contentLayer->addChild(title, 3);
    auto* back = rankingparts::pictureButton("image/system/btn_back.png", [this](Ref* s) { onBack(s); });
    contentLayer->addChild(rankingparts::buttonMenu(back, Vec2(50, visibleSize.height - 43)), 3, kBackButtonTag);

    // Must be set before setUpList: updateList stops at a count below 1, so with no events nothing
    // is selected and the owner gets no request.
    eventCount = int(events.size());
    // The background shares z 0 with the reward frame and is added first, so that the frame is
    // drawn over it.
    if (overlay) {
        Sprite* background = rankingparts::pictureOrEmpty(Manager::getPathServerImage("image/bg/bg14.png"));
        background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        background->setName("background");
        contentLayer->addChild(background, 0);
    }
    rewardFrame = rankingparts::pictureOrEmpty("image/ranking/popup_starstage_reward1.png");
    rewardFrame->setAnchorPoint(Vec2::ZERO);
    rewardFrame->setPosition(206, 20);
    rewardFrame->setName("rewardFrame");
    contentLayer->addChild(rewardFrame, 0);
    rightNodes.push_back(rewardFrame);
    // The columns must exist before the list is set up. setUpList(true) ends in a choice that
    // tells the owner, and a showDetail called straight from there would return without drawing if
    // leftColumn were still null.
    setUpDetailUi();
    setUpList(true);
    // Everything that slides has to be in rightNodes by now. The nodes are first put at their
    // outside position and then brought in; eventFromView has no case for the end event, so it is
    // dropped there.
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeRankingEventRewardList::setListener() { rankingparts::addPassiveTouchListener(this); }

// ============================================================================ the period menu

void NodeRankingEventRewardList::setUpList(bool fromStart) {
    menu.draggable = !overlay;
    menu.dimOthers = overlay;
    menu.hooks.saveScroll = nullptr;
    menu.hooks.choose = [this] { chooseSelected(); };
    menu.build(this, contentLayer, events, visibleSize.height);
    updateList(fromStart);
}

// On the first call the start row is picked from rankingEventRewardGirlId2 and chosen. On later
// calls the choice is repeated only if refreshStatuses redrew the selected row, which spares the
// owner a request when other rows changed.
void NodeRankingEventRewardList::updateList(bool fromStart) {
    if (eventCount < 1) return;
    const bool selectedRedrawn = menu.refreshStatuses(fromStart);
    if (fromStart) {
        menu.startAt(DataUser::getInstance()->rankingEventRewardGirlId2);
        chooseSelected();
    } else if (selectedRedrawn) {
        chooseSelected();
    }
}

// The event sent to the owner carries no id, so the id has to be in DataUser before tellOwner
// runs. Without a selected row neither happens.
void NodeRankingEventRewardList::chooseSelected() {
    const Record* row = menu.selectedRow();
    if (!row) return;
    DataUser::getInstance()->rankingEventRewardGirlId = intOf(*row, "ID");
    tellOwner("onGetCheersEventRewardInfo");
}

void NodeRankingEventRewardList::tellOwner(const std::string& event) {
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

// ============================================================================ the columns

void NodeRankingEventRewardList::setUpDetailUi() {
    // leftColumn stands for all three, as they are made together.
    if (leftColumn) return;
    // Pointers to the member pointers let one loop create the columns and store each in its own
    // member.
    ui::ScrollView** columns[3] = {&leftColumn, &middleColumn, &rightColumn};
    const char* names[3] = {"leftColumn", "middleColumn", "rightColumn"};
    for (int i = 0; i < 3; ++i) {
        auto* column = ui::ScrollView::create();
        column->setDirection(ui::ScrollView::Direction::VERTICAL);
        column->setBounceEnabled(false);
        column->setAnchorPoint(Vec2::ZERO);
        column->setPosition(kColumnX[i], kColumnBottom);
        column->setContentSize(Size(kColumnWidth, kTallColumn));
        column->setScrollBarAutoHideEnabled(true);
        column->setScrollBarEnabled(i < 2);
        column->setName(names[i]);
        contentLayer->addChild(column, 1);
        rightNodes.push_back(column);
        *columns[i] = column;
    }
}

// Groups the rows into bands, adds up their heights, then draws the frames from the top down. An
// empty table gives a node of height 0 with no children. The node is returned without a parent,
// and fill attaches it.
Node* NodeRankingEventRewardList::bandTable(const RecordList& rows, bool points) {
    const char* key = points ? "POINT" : "RANK_NUM";
    // The bands, in table order: runs of rows with one value.
    std::vector<std::pair<size_t, size_t>> bands;
    // Only neighbouring rows are joined, so the table must keep equal values together. RANK_NUM 1,
    // 1, 10 gives the bands [0, 2) and [2, 3). The inner loop always accepts row i itself, so each
    // pass moves on by at least one row.
    for (size_t i = 0; i < rows.size();) {
        size_t end = i;
        while (end < rows.size() && intOf(rows[end], key) == intOf(rows[i], key)) ++end;
        bands.emplace_back(i, end);
        i = end;
    }
    // The gap counts only between bands. Bands of one and two lines give 98 + 20 + 163 = 281; the
    // first frame then stands at 281 - 98 = 183, top drops to 163, and the second frame ends
    // exactly at 0.
    float height = 0;
    for (size_t b = 0; b < bands.size(); ++b)
        height += bandFrameHeight(int(bands[b].second - bands[b].first)) + (b + 1 < bands.size() ? kGap : 0.0f);
    Node* content = Node::create();
    content->setContentSize(Size(kColumnWidth, height));
    float top = height;
    // Lowest rank of the band being drawn. With RANK_NUM 1, 10, 11 the bands cover 1, 2 to 10, and
    // 11 alone; a band whose lowest rank equals its value is headed with one number. Point bands
    // advance it too but do not show it.
    int from = 1;
    for (size_t b = 0; b < bands.size(); ++b) {
        const auto [first, end] = bands[b];
        const int lines = int(end - first);
        const int value = intOf(rows[first], key);
        const float frameHeight = bandFrameHeight(lines);
        Sprite* frame = rankingparts::pictureOrEmpty(
            formatted("image/event/frame_reward_ranking_%d.png", std::min(lines, 3)));
        frame->setAnchorPoint(Vec2::ZERO);
        frame->setContentSize(Size(kColumnWidth, frameHeight));
        frame->setPosition(0, top - frameHeight);
        frame->setName(formatted("band%d", int(b)));
        content->addChild(frame, 1);
        Sprite* icon = rankingparts::pictureOrEmpty(points ? "image/ranking/icon_pointranking.png"
                                                           : "image/ranking/icon_ranking.png");
        icon->setPosition(24, frameHeight - 20);
        frame->addChild(icon, 2);
        Label* heading = textLabel(Manager::getCommonLbl(20), "ff338d", 300, 30);
        heading->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        heading->setString(points            ? formatted("%dPt", value)
                           : from == value   ? formatted("%d位", value)
                                             : formatted("%d位〜%d位", from, value));
        heading->setAnchorPoint(Vec2(0, 0.5f));
        heading->setPosition(48, frameHeight - 20);
        heading->setName("heading");
        frame->addChild(heading, 2);
        for (int j = 0; j < lines; ++j) {
            const Record& row = rows[first + size_t(j)];
            // A reward without an icon still gets its title line, since only the icon is skipped
            // on null.
            if (Sprite* item = DataMaster::getInstance()->getIconSprite(intOf(row, "ITEM_TYPE"), intOf(row, "ITEM_ID"),
                                                                        60, textOf(row, "IMG"))) {
                // Lines count upwards from the frame's bottom edge: the centres for j 0, 1 and 2
                // are 32.5, 97.5 and 162.5. The title below uses the same height to stay level
                // with its icon.
                item->setPosition(44, kLine * float(j) + kLine / 2);
                frame->addChild(item, 3);
            }
            Label* title = textLabel(Manager::getCommonLbl(20), "333333", 300, 30);
            title->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
            title->setString(textOf(row, "TITLE"));
            title->setAnchorPoint(Vec2(0, 0.5f));
            title->setPosition(84, kLine * float(j) + kLine / 2);
            title->setName("line");
            frame->addChild(title, 3);
        }
        from = value + 1;
        top -= frameHeight + kGap;
    }
    return content;
}

// Expects a column already emptied by showDetail. The inner size is set before the jump, because
// the top position depends on it.
Node* NodeRankingEventRewardList::fill(ui::ScrollView* column, Node* content) {
    column->addChild(content, 1);
    column->setInnerContainerSize(content->getContentSize());
    column->jumpToTop();
    return content;
}

// Draws the row selected at the moment of the call, not the one selected when the owner was told.
// It returns without touching anything if the index is out of range or the columns are not built
// yet.
void NodeRankingEventRewardList::showDetail() {
    if (selectedIndex < 0 || selectedIndex >= int(events.size()) || !leftColumn) return;
    const Record& event = events[size_t(selectedIndex)];
    DataMaster* master = DataMaster::getInstance();
    // 0 means the event has no point rewards; this one value picks the frame picture, the column
    // height and the content of the right column.
    const int pointTable = intOf(event, "POINTUSER_REWARD");
    // Removes the picture or description left on the frame by the previously shown event.
    rewardFrame->removeAllChildren();
    rewardFrame->setTexture(pointTable == 0 ? "image/ranking/popup_starstage_reward1.png"
                                            : "image/ranking/popup_starstage_reward2.png");
    const float height = pointTable == 0 ? kTallColumn : kShortColumn;
    // This also drops the nodes that leftContent, middleContent and rightContent point to. Both
    // branches below assign all three again before returning.
    for (ui::ScrollView* column : {leftColumn, middleColumn, rightColumn}) {
        column->removeAllChildren();
        column->setContentSize(Size(kColumnWidth, height));
    }
    leftContent = fill(leftColumn, bandTable(master->getRankingEventTotaluserReward(intOf(event, "TOTALUSER_REWARD")), false));
    middleContent =
        fill(middleColumn, bandTable(master->getRankingEventIdoluserReward(intOf(event, "IDOLUSER_REWARD")), false));
    const Record idolReward = master->getRankingEventIdolReward(intOf(event, "IDOL_REWARD"));
    if (pointTable == 0) {
        Node* content = Node::create();
        content->setContentSize(Size(kColumnWidth, kTallColumn));
        Label* description = textLabel(Manager::getCommonLbl2(18), "ff338d", 270, kTallColumn);
        description->setString(textOf(idolReward, "DESC"));
        description->setAnchorPoint(Vec2(0, 1));
        description->setPosition(10, kTallColumn);
        description->setName("description");
        content->addChild(description, 1);
        rightContent = fill(rightColumn, content);
        return;
    }
    rightContent = fill(rightColumn, bandTable(master->getRankingEventPointuserReward(pointTable), true));
    const Size frame = rewardFrame->getContentSize();
    // An empty IMG would leave only the folder as the path, so the name is tested as well as the
    // file. If either test fails, the description is shown in the same area instead of the
    // picture.
    const std::string picture = Manager::getPathServerImage("image/event/ranking/" + textOf(idolReward, "IMG"));
    Sprite* shown = !textOf(idolReward, "IMG").empty() && FileUtils::getInstance()->isFileExist(picture)
                        ? Sprite::create(picture)
                        : nullptr;
    if (shown) {
        shown->setPosition(frame.width / 2, frame.height - 80);
        shown->setName("idolRewardPicture");
        rewardFrame->addChild(shown, 1);
    } else {
        Label* description = textLabel(Manager::getCommonLbl2(18), "ff338d", 600, 110);
        description->setString(textOf(idolReward, "DESC"));
        description->setAnchorPoint(Vec2(0, 1));
        description->setPosition(20, frame.height - 20);
        description->setName("description");
        rewardFrame->addChild(description, 1);
    }
}

// ============================================================================ handlers

void NodeRankingEventRewardList::onBack(Ref*) {
    Manager::playSE("se_btn_positive", true);
    // This event is not among those eventFromView passes on, so it is sent to the owner directly
    // and no slide takes place.
    if (overlay) {
        tellOwner("onCloseRewardListFromOther");
        return;
    }
    if (const Record* row = menu.selectedRow()) DataUser::getInstance()->rankingEventRewardGirlId = intOf(*row, "ID");
    hideNodes("onCloseRewardList");
}

void NodeRankingEventRewardList::onListMode(Ref* sender) { rankingparts::listMode(this, sender); }

void NodeRankingEventRewardList::onShowReward(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    if (const Record* row = menu.selectedRow()) DataUser::getInstance()->rankingEventRewardGirlId = intOf(*row, "ID");
    eventFromView("onRewardList", nullptr);
}

void NodeRankingEventRewardList::onRankingVote(Ref*) {
    Manager::playSE("se_btn_positive", true);
    if (ownerBase) ownerBase->showRankingVotePopup();
}

void NodeRankingEventRewardList::onFavoriteList(Ref*) {
    Manager::playSE("se_btn_positive", true);
    rankingparts::openFavourites(this, false);
}

// The sender's tag is the point threshold. A tag of 5000 becomes a reached list with the single
// record POINT 5000, which the result pop-up matches against the event's point table. Girl id 0
// together with the table id selects the point-reward kind, and flag 1 gives it a close button
// instead of next.
void NodeRankingEventRewardList::onResultPointDetail(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    const Record* row = menu.selectedRow();
    auto* node = dynamic_cast<Node*>(sender);
    if (!row || !node) return;
    DataUser* user = DataUser::getInstance();
    user->rankingEventResultFlag = 1;
    user->rankingEventResultEventId = intOf(*row, "ID");
    user->rankingEventResultGirlId = 0;
    user->rankingEventResultParam = intOf(*row, "POINTUSER_REWARD");
    user->rankingEventResultParam2 = 0;
    user->rankingEventRewardList = {{{"POINT", node->getTag()}}};
    tellOwner("onShowRankingEventReward");
}

// Names in kPassed go to the owner unchanged, a mode change is turned into a banner request, and
// other events end here.
void NodeRankingEventRewardList::eventFromView(const std::string& event, Ref*) {
    // Holds a reference until the method returns, since the owner may remove this panel while
    // handling the event.
    RefPtr<NodeRankingEventRewardList> keep(this);
    DataUser* user = DataUser::getInstance();
    static const char* const kPassed[] = {"onCloseRewardList", "onRewardList",     "gotoRankingGroupDo",
                                          "showRankingSearch", "gotoRankingChara", "gotoRankingGroup"};
    for (const char* name : kPassed)
        if (event == name) tellOwner(event);
    if (event == "onChangeShowMode") {
        // Mode 0 becomes 1 and every other value becomes 0. It is stored before the owner is told,
        // as the event carries no mode.
        user->rankingSceneMode = user->rankingSceneMode == 0 ? 1 : 0;
        tellOwner("gotoRankingBanner");
    }
}
