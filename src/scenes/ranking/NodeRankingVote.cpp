/*
 * Shows the player's own cheer history as a scrolling pop-up: one header per ranking event with
 * its period and total, and under it the idols cheered for, four to a line. Entry builds the frame
 * and then sends itself the event that runs list, which reads the summary, cuts it to the pages
 * opened so far and has setUpList and modifyList rebuild the whole content layer. The read-more
 * button raises pageCount and takes the same path again. Pressing an idol writes the ranking state
 * to DataUser and notifies the owner, which also does the closing.
 */
#include "scenes/ranking/NodeRankingVote.h"

#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "framework/EntryScope.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// The one form of key for periodTexts, eventIcons and eventTotalPoints; initValues and modifyList
// must build it alike or the headers come out without their texts.
std::string key(int eventId) { return std::to_string(eventId); }

// The fixed box is what makes the horizontal alignment count: a RIGHT label anchored at x 1 ends
// its text at the given position however long the number is.
Label* outlinedLabel(int size, float width, float height, TextHAlignment h) {
    Label* label = Manager::getCommonLbl2(size);
    label->setTextColor(Manager::hexToColor("333333", 255));
    label->enableOutline(Manager::hexToColor("ffffff", 255), 2);
    label->setDimensions(width, height);
    label->setAlignment(h, TextVAlignment::CENTER);
    return label;
}

}  // namespace

NodeRankingVote* NodeRankingVote::createWithParent(Base* owner) {
    return createFor<NodeRankingVote>(owner);
}

bool NodeRankingVote::init() {
    if (!BaseNode::init()) return false;
    setName("NodeRankingVote");
    return true;
}

// The order matters: setUpUi prints the userInfo that initValues reads, and the listing needs both
// the frame for its position and the per-event maps for its headers.
void NodeRankingVote::onFirstEnter() {
    EntryScope entry;  // the player's name and the listing's reads on one connection
    getSize();
    initValues();
    setUpUi();
    eventFromView("onGetCheersEventUserCheerComplete", nullptr);
}

void NodeRankingVote::initValues() {
    listingDone = false;
    firstListing = true;
    userInfo = DataUser::getInstance()->userInfo_get();
    pageCount = 0;
    listSize = Size(990.0f, 410.0f);
    // Covers every event of the master data, not just those cheered in, so modifyList can look up
    // any event the summary returns.
    for (const Record& row : DataMaster::getInstance()->getRankingEventInfo()) {
        const std::string id = key(intOf(row, "ID"));
        periodTexts[id] = rankingparts::periodText(row, "～");
        eventIcons[id] = textOf(row, "ICON");
        eventTotalPoints[id] = 0;
    }
}

void NodeRankingVote::setUpUi() {
    frame = rankingparts::pictureOrEmpty("image/another/popup.votehistory.png");
    frame->setPosition(visibleSize.width / 2.0f, visibleSize.height / 2.0f);
    frame->setName("frame");
    addChild(frame, 0);
    const Size size = frame->getContentSize();
    // The frame's lower left corner. The labels are children of this node, not of the frame, so
    // their places are worked out from here.
    const Vec2 origin = frame->getPosition() - Vec2(size.width / 2.0f, size.height / 2.0f);
    auto addText = [&](const std::string& text, float x, const char* name) {
        Label* label = Manager::getCommonLbl2(20);
        label->setTextColor(Manager::hexToColor("333333", 255));
        label->setAdditionalKerning(-1);
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(origin + Vec2(x, size.height - 40.0f));
        label->setString(text);
        label->setName(name);
        addChild(label, 1);
    };
    addText(textOf(userInfo, "USER_NAME"), 90.0f, "userName");
    addText(textOf(userInfo, "USER_ID"), 500.0f, "userId");
}

// Held back until the first listing has finished, with or without rows, so the close button
// appears once the content stands. It is placed from the frame, 10 in from the top right corner.
void NodeRankingVote::setUpUiLater() {
    auto* close = rankingparts::pictureButton("image/another/btn_close.png", [this](Ref* s) { onClose(s); });
    const Size size = frame->getContentSize();
    const Vec2 corner = frame->getPosition() + Vec2(size.width / 2.0f - 10.0f, size.height / 2.0f - 10.0f);
    addChild(rankingparts::buttonMenu(close, corner), 2);
}

void NodeRankingVote::eventFromView(const std::string& event, Ref*) {
    // Keeps the node alive while the listing runs, even if something lets go of it meanwhile.
    RefPtr<NodeRankingVote> keep(this);
    if (event == "onGetCheersEventUserCheerComplete") list();
}

// Runs for the first listing and again for each read-more press, rebuilding from the first event
// each time instead of appending. Every way out sets listingDone, without which onShowVoteNext
// would ignore all further presses.
void NodeRankingVote::list() {
    DataUser* user = DataUser::getInstance();
    std::vector<int> ids;
    for (const Record& row : DataMaster::getInstance()->getRankingEventInfo()) ids.push_back(intOf(row, "ID"));
    const RecordList summary = user->userCheerPoint_getSummary(ids);
    hasMore = false;
    cheerRows.clear();
    // With nothing cheered yet, no list is built and the pop-up shows just its frame, the player's
    // name and id, and the close button.
    if (summary.empty()) {
        if (firstListing) {
            firstListing = false;
            setUpUiLater();
        }
        listingDone = true;
        return;
    }
    // Every read-more press lists three more events.
    const size_t listed = std::min(summary.size(), size_t(kEventsPerPage) * size_t(pageCount + 1));
    cheerRows = rankingparts::cheerRowsOf(summary, listed, eventTotalPoints);
    // With five events in the summary, the first listing shows three and offers the button; after
    // one press the limit is min(5, 6) = 5, all are shown and the button is gone.
    hasMore = summary.size() > listed;
    // Must be read before setUpList, which replaces the layer with one of the bare view height.
    const float before = historyLayer ? historyLayer->getContentSize().height : 0.0f;
    setUpList();
    modifyList();
    if (firstListing) {
        firstListing = false;
        setUpUiLater();
    } else {
        // What was in view stays in view.
        historyList->setInnerContainerPosition(Vec2(0, -(historyLayer->getContentSize().height - before)));
    }
    listingDone = true;
}

// Removing the old layer takes all its headers and buttons with it. The scroll view is made once
// and kept. The new layer has only the size of the view; modifyList gives it its real height.
void NodeRankingVote::setUpList() {
    if (historyLayer) historyLayer->removeFromParent();
    historyLayer = LayerColor::create(Color4B(0, 0, 0, 0), listSize.width, listSize.height);
    historyLayer->setName("historyLayer");
    if (!historyList) {
        historyList = ui::ScrollView::create();
        historyList->setDirection(ui::ScrollView::Direction::VERTICAL);
        historyList->setBounceEnabled(false);
        historyList->setAnchorPoint(Vec2::ZERO);
        const Size size = frame->getContentSize();
        historyList->setPosition(frame->getPosition() - Vec2(size.width / 2.0f, size.height / 2.0f) + Vec2(82, 70));
        historyList->setContentSize(listSize);
        historyList->setScrollBarEnabled(true);
        historyList->setScrollBarAutoHideEnabled(false);
        historyList->setScrollBarColor(Color3B(255, 255, 255));
        historyList->setScrollBarOpacity(153);
        historyList->setScrollBarWidth(5);
        historyList->setName("historyList");
        addChild(historyList, 1);
    }
    historyList->addChild(historyLayer, 1);
    historyList->setInnerContainerSize(historyLayer->getContentSize());
    historyList->jumpToTop();
}

// Rows in, layer height out. The button adds 110, one spare line is left at the end, and the
// result never falls below 410, the height of the view, so a short list still starts at the top
// edge.
float NodeRankingVote::contentHeight(const RecordList& rows, bool more) {
    float h = rankingparts::groupedHeight(rows, kLine / 2.0f, kLine);
    if (more) h += 110.0f;
    return std::max(h + kLine, 410.0f);
}

void NodeRankingVote::modifyList() {
    DataMaster* master = DataMaster::getInstance();
    // The height comes first because y runs upwards from the layer's bottom: every position below
    // is measured down from it.
    const float height = contentHeight(cheerRows, hasMore);
    historyLayer->setContentSize(Size(listSize.width, height));
    historyList->setInnerContainerSize(historyLayer->getContentSize());
    historyList->jumpToTop();

    auto lineY = [&](int n) { return height - kLine * float(n) - kLine / 2.0f; };
    int line = -1;  // the last line used
    int column = 0;
    int blocks = 0;
    int maxPerBlock = 0;
    int inBlock = 0;
    bool first = true;
    int previous = 0;
    for (size_t k = 0; k < cheerRows.size(); ++k) {
        const Record& row = cheerRows[k];
        const int eventId = intOf(row, "EVENT_ID");
        // A header starts wherever the event id changes, so the rows of one event must stand next
        // to each other. The flag makes the first row open a block even if its id equals the
        // starting value of previous.
        if (first || eventId != previous) {
            ++line;  // the header on the next free line
            ++blocks;
            inBlock = 0;
            Sprite* header = rankingparts::pictureOrEmpty("image/ranking/txt_header_0.png");
            header->setPosition(listSize.width / 2.0f, lineY(line));
            header->setName("header_" + key(eventId));
            historyLayer->addChild(header, 3);
            const Size size = header->getContentSize();
            if (Sprite* icon = Sprite::create(Manager::getPathServerImage("image/event/ranking/" + eventIcons[key(eventId)]))) {
                // Scaled to a width of 56 whatever the picture's size: one 112 wide gets 0.5. The
                // test avoids a division by zero.
                if (icon->getContentSize().width > 0) icon->setScale(56.0f / icon->getContentSize().width);
                icon->setAnchorPoint(Vec2(0, 0.5f));
                icon->setPosition(0, size.height / 2.0f);
                icon->setName("icon");
                header->addChild(icon, 1);
            }
            Label* period = outlinedLabel(22, 400, 50, TextHAlignment::LEFT);
            period->setLineHeight(28);
            period->setAdditionalKerning(-1);
            period->setString(periodTexts[key(eventId)]);
            period->setAnchorPoint(Vec2(0, 0.5f));
            period->setPosition(70, size.height / 2.0f);
            period->setName("period");
            header->addChild(period, 1);
            Label* total = outlinedLabel(22, 400, 50, TextHAlignment::RIGHT);
            total->setLineHeight(28);
            total->setAdditionalKerning(-1);
            total->setString(Manager::getCommaFormat(eventTotalPoints[key(eventId)]) + "Pt.");
            total->setAnchorPoint(Vec2(1, 0.5f));
            total->setPosition(size.width - 10.0f, size.height / 2.0f);
            total->setName("total");
            header->addChild(total, 1);
            column = 0;
        }
        first = false;
        previous = eventId;
        if (column == 0) ++line;
        auto* button = NodeCommonScrollButton::createWithParams(false, "image/ranking/frame_idol_member.png",
                                                                [this](Ref* s) { onChara(s); });
        button->setEffectEnable(false);
        // The index into cheerRows, which onChara reads back, so the rows must stay in this order
        // as long as the buttons exist.
        button->setTag(int(k));
        // The four columns are centred at 145, 355, 565 and 775.
        button->setPosition(145.0f + 210.0f * float(column), lineY(line));
        button->setName("idol_" + std::to_string(k));
        historyLayer->addChild(button, 2);
        const int girlId = intOf(row, "GIRL_ID");
        if (Sprite* face = rankingparts::longIdolFace(girlId)) {
            face->setPosition(-70, 0);
            button->addChild(face, 3);
        }
        Label* name = rankingparts::idolNameLabel(textOf(master->getGirlInfo(girlId), "NAME"));
        // A label with a set width is treated as the small form of the name and sits 13 lower.
        const bool small = name->getDimensions().width > 0.0f;
        name->setAnchorPoint(Vec2(0, 0.5f));
        name->setPosition(-40, small ? -5.0f : 8.0f);
        name->setName("name");
        button->addChild(name, 3);
        Label* points = outlinedLabel(15, 200, 40, TextHAlignment::RIGHT);
        points->setString(Manager::getCommaFormat(intOf(row, "POINT")) + "pt");
        points->setAnchorPoint(Vec2(1, 0));
        points->setPosition(95, -30);
        points->setName("points");
        button->addChild(points, 1);
        maxPerBlock = std::max(maxPerBlock, ++inBlock);
        column = column == 3 ? 0 : column + 1;
    }
    if (hasMore) {
        auto* more = NodeCommonScrollButton::createWithParams("image/another/btn_readmore.png",
                                                              [this](Ref* s) { onShowVoteNext(s); });
        // Below the blocks: where every block fits one line of idols the fixed place, else below
        // the last line.
        const float fixed = kLine + 102.0f * float(blocks - 1) + 150.0f;
        // line is the last index used, so line + 1 lines are filled; the button's centre goes 55
        // below them, half of the 110 that contentHeight adds for it.
        const float belowLast = kLine * float(line + 1) + 55.0f;
        more->setPosition(listSize.width / 2.0f, height - (maxPerBlock <= 4 ? fixed : belowLast));
        more->setName("btn_readmore");
        historyLayer->addChild(more, 2);
    }
}

void NodeRankingVote::onChara(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    // Besides foreign senders this stops a tag beyond the current rows: list clears cheerRows
    // before it knows whether there is anything to show.
    if (!node || node->getTag() < 0 || node->getTag() >= int(cheerRows.size())) return;
    const Record& row = cheerRows[size_t(node->getTag())];
    DataUser* user = DataUser::getInstance();
    user->rankingCharaViewMode = 1;
    user->rankingGirlId = intOf(row, "GIRL_ID");
    // The event's id travels in rankingEventRewardGirlId, next to the idol in rankingGirlId. All
    // four values are written before the owner hears of the pick, so its handler can read them at
    // once.
    user->rankingEventRewardGirlId = intOf(row, "EVENT_ID");
    user->rankingPage = -1;
    Manager::playSE("se_btn_positive", true);
    if (ownerBase) ownerBase->eventFromView("gotoRankingChara", nullptr);
}

void NodeRankingVote::onShowVoteNext(Ref*) {
    // A press is dropped while a listing is still under way, so pageCount rises by one per
    // finished listing.
    if (!listingDone) return;
    listingDone = false;
    ++pageCount;
    EntryScope entry;
    eventFromView("onGetCheersEventUserCheerComplete", nullptr);
}

void NodeRankingVote::onClose(Ref*) {
    if (ownerBase) ownerBase->closeRankingVotePopup();
}
