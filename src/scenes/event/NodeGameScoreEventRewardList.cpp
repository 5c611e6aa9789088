/*
 * Builds the reward screen of a score event: four tabbed lists on the right and a rotating
 * showcase of the main rewards on the left. First entry works out the event's phase, and outside
 * the event period it leaves for another scene without building anything. Otherwise all four pages
 * are filled at once from master data and the player's standing, and tab presses merely switch
 * which page is visible. Two list shapes are shared: point thresholds with one row per reward, and
 * rank tiers that group several rewards in one frame. The per-frame update counts down and swaps
 * the showcase between two card nodes, keeping the card info box in step with it.
 */
#include "scenes/event/NodeGameScoreEventRewardList.h"

#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserRows.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "scenes/event/EventRules.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr float kListWidth = 530;
constexpr float kViewHeight = 392;
constexpr float kTotalViewHeight = 372;
constexpr float kViewY = 44;
// X positions inside the tab frame, one for each of the four tabs built in setUpUi().
constexpr float kTabX[4] = {53, 152, 249, 349};

Label* listLabel(const std::string& colour, float width, const std::string& text) {
    return widgetpictures::label(false, 20, TextHAlignment::LEFT, Size(width, 30), colour, text);
}

// One tier of rank rewards: consecutive rows of one RANK_NUM, from its first place.
struct Tier {
    int first = 1;
    int last = 0;
    RecordList rows;
};

// Starts a new tier whenever RANK_NUM changes, so rows of one tier must be adjacent and the
// numbers must ascend. RANK_NUM is the last place of a tier, and the first place follows from the
// tier before it: rows with 1, 3, 3, 10 give places 1 to 1 (one row), 2 to 3 (two rows) and 4 to
// 10 (one row). No rows give no tiers.
std::vector<Tier> tiersOf(const RecordList& rows) {
    std::vector<Tier> tiers;
    for (const Record& row : rows) {
        const int rankNum = intOf(row, "RANK_NUM");
        if (tiers.empty() || tiers.back().last != rankNum) {
            Tier tier;
            tier.first = tiers.empty() ? 1 : tiers.back().last + 1;
            tier.last = rankNum;
            tiers.push_back(std::move(tier));
        }
        tiers.back().rows.push_back(row);
    }
    return tiers;
}

}  // namespace

NodeGameScoreEventRewardList* NodeGameScoreEventRewardList::createWithParent(Base* owner) {
    return BaseNode::createFor<NodeGameScoreEventRewardList>(owner);
}

NodeGameScoreEventRewardList::~NodeGameScoreEventRewardList() = default;

bool NodeGameScoreEventRewardList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameScoreEventRewardList");
    return true;
}

void NodeGameScoreEventRewardList::onEnter() {
    BaseNode::onEnter();
    // Frames may arrive before the panel is built; update() ignores them until built_ is set.
    scheduleUpdate();
}

void NodeGameScoreEventRewardList::onFirstEnter() {
    getSize();
    initValues();
    // initValues() must run first, since it sets the phase tested here. The loading display is
    // closed in either case.
    if (phase != eventrules::kOutsidePeriod) setUpUi();
    if (ownerBase) ownerBase->closeLoading();
}

void NodeGameScoreEventRewardList::initValues() {
    eventRow = DataMaster::getInstance()->getEvent(DataUser::getInstance()->liveEventId);
    phase = eventrules::phaseOf(eventRow, userrows::nowSeconds());
    // Leaves the remaining members unread, which is why onFirstEnter() must not build the panel in
    // this phase.
    if (phase == eventrules::kOutsidePeriod) {
        Manager::gotoScene(0);
        return;
    }
    scoreEventRow = eventMasterRow();
    readStanding();
    // Read before the build, because the info box and the showcase both take their first entry
    // from these rows.
    mainRewardRows = mainRows();
    mainIndex = 0;
    countdown = kTurnFrames;
    // 0 means cardNodeA is facing the player, 1 means cardNodeB.
    shownNode = 0;
}

Record NodeGameScoreEventRewardList::eventMasterRow() {
    return DataMaster::getInstance()->getScoreEvent(DataUser::getInstance()->liveEventDetailId);
}

// Read once on entry; the figures and reached marks are built from these values and do not follow
// later changes.
void NodeGameScoreEventRewardList::readStanding() {
    const Record summary = DataServer::getInstance()->getScoreEventSummaryData();
    totalEventPoint = intOf(summary, "totaleventpoint");
    pointRanking = intOf(summary, "pointranking");
    highScoreRanking = intOf(summary, "highscoreranking");
}

RecordList NodeGameScoreEventRewardList::mainRows() {
    return DataMaster::getInstance()->getScoreEventRewardMain(DataUser::getInstance()->liveEventDetailId);
}

RecordList NodeGameScoreEventRewardList::personalRows() {
    return DataMaster::getInstance()->getScoreEventRewardPersonal(DataUser::getInstance()->liveEventDetailId);
}

std::string NodeGameScoreEventRewardList::tabPicture(int tab, bool on) const {
    // Tabs count from 0 but the pictures from 1: tab 0 when selected uses btn_reward_top_1_on.png.
    return widgetpictures::formatInt(on ? "image/event/btn_reward_top_%d_on.png" : "image/event/btn_reward_top_%d_off.png",
                                  tab + 1);
}

std::string NodeGameScoreEventRewardList::tabFramePicture() const { return "image/event/frame_reward_top.png"; }

std::string NodeGameScoreEventRewardList::pageFramePicture(int tab) const {
    return widgetpictures::formatInt("image/event/frame_reward_right_%d.png", tab + 1);
}

std::string NodeGameScoreEventRewardList::rankFigure(int place, const char* zero) const {
    // During the tally the place is withheld whatever its value. Otherwise place 0 shows the
    // caller's text, and others get separators, such as 1,234.
    if (phase == eventrules::kTallyPeriod) return "集計中";
    return place == 0 ? std::string(zero) : Manager::getCommaFormat(place);
}

// Expects pages[tab] to exist already, as the list builders attach their nodes to it.
void NodeGameScoreEventRewardList::buildPage(int tab) {
    switch (tab) {
        case 0: return setUpPersonalRewadList();
        case 1: return setUpEventPointRankingList();
        case 2: return setUpHighScoreRankingList();
        default: return setUpTotalEventPointList();
    }
}

void NodeGameScoreEventRewardList::setUpUi() {
    const float h = visibleSize.height;
    LayerColor* layer = eventparts::addListPanelFrame(this, textOf(scoreEventRow, "BG"), "image/event/header_reward.png",
                                                      [this](Ref* s) { onBack(s); });

    Sprite* tabFrame = widgetpictures::pictureOrEmpty(tabFramePicture());
    tabFrame->setPosition(697, h - 49);
    layer->addChild(tabFrame, 2);
    rightNodes.push_back(tabFrame);
    for (int tab = 0; tab < 4; ++tab) {
        // The tab index doubles as the button's tag, which onTabBtn() reads back to find the
        // chosen page. Tab 0 starts selected, matching the page made visible below.
        Menu* menu = widgetpictures::buttonMenu(tabPicture(tab, tab == 0), [this](Ref* s) { onTabBtn(s); }, tab);
        menu->setName(widgetpictures::formatInt("tab%d", tab));
        menu->setPosition(kTabX[tab], tabFrame->getContentSize().height / 2);
        tabFrame->addChild(menu, 2);
        tabButtons[tab] = dynamic_cast<MenuItemImage*>(widgetpictures::buttonOf(menu, tab));
    }
    for (int tab = 0; tab < 4; ++tab) {
        Layer* page = Layer::create();
        page->setName(widgetpictures::formatInt("page%d", tab));
        layer->addChild(page, 1);
        rightNodes.push_back(page);
        page->setVisible(tab == 0);
        // Must be stored before buildPage(), which reaches the page through this array.
        pages[tab] = page;
        Sprite* pageFrame = widgetpictures::pictureOrEmpty(pageFramePicture(tab));
        pageFrame->setAnchorPoint(Vec2(0, 1));
        pageFrame->setPosition(501, h - 106);
        page->addChild(pageFrame, 0);
        buildPage(tab);
    }

    mainIndex = 0;
    addCardDeatilView();
    // With no main rewards there is no showcase, and update() returns early for the same reason.
    // Otherwise row 0 is shown first, in agreement with mainIndex.
    if (!mainRewardRows.empty()) {
        cardScale = kCardScale;
        const eventparts::RewardShowcase showcase =
            eventparts::addRewardShowcase(layer, h, mainRewardRows[0], cardScale, {"card_a", "card_b"}, leftNodes);
        titleLabel = showcase.title;
        cardPosition = showcase.frame->getPosition();
        cardNodeA = showcase.faces[0];
        cardNodeB = showcase.faces[1];
    }
    // From here on update() may turn the cards, as both faces and the title have been stored.
    built_ = true;
    // Called once the tab frame, pages, info box parts and showcase have been entered in the left
    // and right node lists.
    setOutPosition();
    showNodes("onEndShowNodes");
}

// ==================================================================================== lists

ui::ScrollView* NodeGameScoreEventRewardList::addListFrame(int tab, float viewHeight, float contentHeight,
                                                           Node*& contentOut) {
    const float w = visibleSize.width;
    auto* view = ui::ScrollView::create();
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(kListWidth, viewHeight));
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(Vec2(w / 2 - 64, kViewY));
    view->setBounceEnabled(false);
    view->setScrollBarColor(Color3B(255, 255, 255));
    auto* content = ui::Layout::create();
    content->setName("content");
    content->setContentSize(Size(kListWidth, contentHeight));
    // The scrollable distance is the content height minus the view height; addThresholdList()
    // relies on this for its starting position.
    view->setInnerContainerSize(content->getContentSize());
    view->addChild(content, 1);
    pages[tab]->addChild(view, 1);
    eventparts::addTapCatchers(pages[tab], w, kViewY, viewHeight);
    listViews[tab] = view;
    contentOut = content;
    return view;
}

void NodeGameScoreEventRewardList::addThresholdList(int tab, const RecordList& rows, float viewHeight, bool markReached) {
    // At least as tall as the view, so a short list still begins at the top edge and not at the
    // bottom.
    const float height = std::max(kThresholdRowHeight * static_cast<float>(rows.size()), viewHeight);
    Node* content = nullptr;
    ui::ScrollView* view = addListFrame(tab, viewHeight, height, content);
    DataMaster* master = DataMaster::getInstance();
    int lastReached = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Record& row = rows[i];
        Sprite* frame = widgetpictures::pictureOrEmpty("image/event/frame_reward_pt_1.png");
        // Y grows upwards, so rows are placed down from the top of the content: row 0 is centred
        // 57 below it, and each further row one row height lower.
        frame->setPosition(265, height - kThresholdRowHeight * static_cast<float>(i) - 57);
        content->addChild(frame, 1);
        // A reward without an icon sprite still gets its frame, title and points.
        if (Sprite* icon = master->getIconSprite(intOf(row, "ITEM_TYPE"), intOf(row, "ITEM_ID"), 80, textOf(row, "IMG"))) {
            icon->setPosition(70, 54);
            frame->addChild(icon, 1);
        }
        // A threshold equal to the player's total counts as reached: with 500 points, the row for
        // 500 is marked and the row for 501 is not.
        if (markReached && intOf(row, "POINT") <= totalEventPoint) {
            Sprite* mark = widgetpictures::pictureOrEmpty("image/event/icon_get.png");
            mark->setName("icon_get");
            mark->setPosition(70, 54);
            frame->addChild(mark, 1);
            // Keeps the last match in list order, which is the highest reached threshold only when
            // the rows ascend by POINT.
            lastReached = static_cast<int>(i);
        }
        Label* title = listLabel("ea0000", 300, textOf(row, "TITLE"));
        title->setPosition(126, 16);
        frame->addChild(title, 3);
        Label* point = listLabel("363636", 230, Manager::getCommaFormat(intOf(row, "POINT")));
        point->setPosition(208, 56);
        frame->addChild(point, 3);
    }
    // The last reached row at the lower edge of the view, or the top when the list cannot scroll
    // that far (nothing reached, or no more rows than the view holds).
    const float scrollable = height - viewHeight;
    // Also keeps the division below from meeting a zero distance.
    if (lastReached < 0 || scrollable <= 0) {
        view->jumpToTop();
        return;
    }
    // Height of the last reached row's lower edge above the bottom of the content. Percent 0 is
    // the top and 100 the bottom: with 800 to scroll and a target of 200, the view jumps to 75. A
    // target beyond the scrollable distance is capped, which gives 0, the top.
    const float target = height - kThresholdRowHeight * static_cast<float>(lastReached + 1);
    view->jumpToPercentVertical((1 - std::min(target / scrollable, 1.0f)) * 100);
}

Sprite* NodeGameScoreEventRewardList::addCurrentFigure(int tab, const char* framePicture, const std::string& text,
                                                       const Vec2& at) {
    Sprite* frame = widgetpictures::pictureOrEmpty(framePicture);
    // The y offset counts from the top of the visible area, so negative values move the frame
    // down.
    frame->setPosition(at.x, visibleSize.height + at.y);
    pages[tab]->addChild(frame, 0);
    Label* label = widgetpictures::label(false, 16, TextHAlignment::CENTER, Size(300, 30), "363636", text);
    label->setName("current");
    label->setPosition(133, 0);
    frame->addChild(label, 3);
    return frame;
}

void NodeGameScoreEventRewardList::setUpPersonalRewadList() {
    addCurrentFigure(0, "image/event/frame_nowpoint.png", Manager::getCommaFormat(totalEventPoint));
    addThresholdList(0, personalRows(), kViewHeight, true);
}

void NodeGameScoreEventRewardList::setUpTotalEventPointList() {
    // The only list without a player figure or reached marks, so it opens at the top; its view is
    // also 20 shorter than the others.
    addThresholdList(3, DataMaster::getInstance()->getScoreEventRewardSum(DataUser::getInstance()->liveEventDetailId),
                     kTotalViewHeight, false);
}

void NodeGameScoreEventRewardList::setUpEventPointRankingList() {
    // A place of 0 is shown as "0", except during the tally.
    addCurrentFigure(1, "image/event/frame_nowranking.png", rankFigure(pointRanking, "0"));
    Node* tiers = Node::create();
    // The tiers are laid out before the scroll view exists, because their total depth becomes its
    // content height.
    const float height =
        layoutTiers(tiers, DataMaster::getInstance()->getScoreEventRewardPointRank(DataUser::getInstance()->liveEventDetailId),
                    0, "image/event/frame_reward_ranking_", 100);
    addTierList(1, tiers, height);
}

void NodeGameScoreEventRewardList::setUpHighScoreRankingList() {
    addCurrentFigure(2, "image/event/frame_nowranking.png", rankFigure(highScoreRanking, "0"));
    Node* tiers = Node::create();
    const float height =
        layoutTiers(tiers, DataMaster::getInstance()->getScoreEventRewardScoreRank(DataUser::getInstance()->liveEventDetailId),
                    0, "image/event/frame_reward_ranking_", 100);
    addTierList(2, tiers, height);
}

// Stacks the tiers downwards from the layer's origin, so frames lie at negative y, and returns the
// depth reached, including the gap of 10 after the last tier. Starting at depth 0, a tier of one
// reward and a tier of two give 118 + 10 + 183 + 10 = 321, with the frames centred at -59 and
// -219.5.
float NodeGameScoreEventRewardList::layoutTiers(Node* tierLayer, const RecordList& rows, float depth,
                                                const std::string& framePrefix, float captionX) {
    DataMaster* master = DataMaster::getInstance();
    for (const Tier& tier : tiersOf(rows)) {
        const size_t k = tier.rows.size();
        // A tier always holds at least one row, so kind runs from 1 to 3. It selects the frame
        // picture, and the height and caption position must match that picture.
        const int kind = k >= 3 ? 3 : static_cast<int>(k);
        const float tierHeight = kind == 1 ? 118 : kind == 2 ? 183 : 243;
        const float captionY = kind == 1 ? 69 : kind == 2 ? 135 : 195;
        Sprite* frame = widgetpictures::pictureOrEmpty(framePrefix + std::to_string(kind) + ".png");
        frame->setPosition(265, -tierHeight / 2 - depth);
        tierLayer->addChild(frame, 1);
        char caption[64];
        // Two ints of at most 11 characters each and three 3-byte UTF-8 characters fit well within
        // the 64 bytes.
        std::snprintf(caption, sizeof caption, "%d位〜%d位", tier.first, tier.last);
        Label* captionLabel = listLabel("363636", 300, caption);
        captionLabel->setName("caption");
        captionLabel->setPosition(captionX, captionY);
        frame->addChild(captionLabel, 3);
        for (size_t j = 0; j < k; ++j) {
            const Record& row = tier.rows[j];
            if (Sprite* icon = master->getIconSprite(intOf(row, "ITEM_TYPE"), intOf(row, "ITEM_ID"), 60, textOf(row, "IMG"))) {
                // Rewards stack upwards from the frame's lower edge, 60 apart: the first icon sits
                // at 42 and the third at 162, below the caption at 195.
                icon->setPosition(61, 42 + 60 * static_cast<float>(j));
                frame->addChild(icon, 1);
            }
            Label* title = listLabel("ea0000", 300, textOf(row, "TITLE"));
            title->setPosition(100, 22 + 60 * static_cast<float>(j));
            frame->addChild(title, 3);
        }
        depth += tierHeight + 10;
    }
    return depth;
}

void NodeGameScoreEventRewardList::addTierList(int tab, Node* tierLayer, float height) {
    tierLayer->setName("tiers");
    Node* content = nullptr;
    ui::ScrollView* view = addListFrame(tab, kViewHeight, height, content);
    content->setContentSize(Size(kListWidth, height));  // the tiers' own height, no minimum
    // Puts the layer's origin at the top of the content, so the negative positions from
    // layoutTiers() fall inside it.
    tierLayer->setPosition(0, height);
    content->addChild(tierLayer, 1);
    view->jumpToTop();
}

// ==================================================================================== main reward

void NodeGameScoreEventRewardList::addCardDeatilView() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // At z 2 it covers the lists at z 1, while the info box and its buttons at z 3 stay bright.
    infoDim = LayerColor::create(Color4B(30, 30, 30, 200), w, h);
    infoDim->setVisible(false);
    contentLayer->addChild(infoDim, 2);

    Sprite* frame = widgetpictures::pictureOrEmpty("image/gacha/frame_cardinfo.png");
    frame->setPosition(765, h - 341);
    frame->setVisible(false);
    // The tag is how setInfoOpen() and setCenterCharaInfo() find this frame again, so no pointer
    // to it is kept.
    contentLayer->addChild(frame, 3, infoFrameTag());
    rightNodes.push_back(frame);
    const Size size = frame->getContentSize();

    Menu* close = widgetpictures::buttonMenu("image/gacha/btn_info_close.png", [this](Ref*) {
        Manager::playSE("se_btn_negative", true);
        setInfoOpen(false);
    }, 0);
    // Centred on the frame's upper right corner, 4 inwards on both axes. The button is a sibling
    // of the frame, not a child, so it has to be shown, hidden and listed separately.
    close->setPosition(frame->getPositionX() + size.width / 2 - 4, frame->getPositionY() + size.height / 2 - 4);
    contentLayer->addChild(close, 3);
    rightNodes.push_back(close);
    closeButton = dynamic_cast<MenuItemImage*>(widgetpictures::buttonOf(close, 0));
    // The item is hidden, not its menu, because setInfoOpen() switches the visibility of the item.
    if (MenuItem* item = widgetpictures::buttonOf(close, 0)) item->setVisible(false);

    Menu* info = widgetpictures::buttonMenu("image/event/btn_card_info.png", [this](Ref*) {
        Manager::playSE("se_btn_positive", true);
        setInfoOpen(true);
    }, 0);
    info->setPosition(410, h - 117);
    contentLayer->addChild(info, 3);
    leftNodes.push_back(info);
    infoButton = dynamic_cast<MenuItemImage*>(widgetpictures::buttonOf(info, 0));

    // Fills the box while it is still hidden, so it can be opened before the first card turn.
    setCenterCharaInfo(mainIndex);
}

// The frame, close button and dimming go together, and the info button is their opposite, so one
// of the two buttons is shown at a time.
void NodeGameScoreEventRewardList::setInfoOpen(bool open) {
    if (Node* frame = contentLayer ? contentLayer->getChildByTag(infoFrameTag()) : nullptr) frame->setVisible(open);
    if (closeButton) closeButton->setVisible(open);
    if (infoDim) infoDim->setVisible(open);
    if (infoButton) infoButton->setVisible(!open);
}

void NodeGameScoreEventRewardList::setCenterCharaInfo(int index) {
    Node* frame = contentLayer ? contentLayer->getChildByTag(infoFrameTag()) : nullptr;
    // An empty reward list makes even index 0 out of range, which leaves the box unfilled.
    if (!frame || index < 0 || index >= static_cast<int>(mainRewardRows.size())) return;
    eventparts::fillCardInfo(frame, intOf(mainRewardRows[static_cast<size_t>(index)], "IMG"));
}

void NodeGameScoreEventRewardList::update(float) {
    if (!built_ || mainRewardRows.empty()) return;
    // Counts updates, not seconds. Starting from 3, the counter goes 2, 1, 0 and the card turns on
    // the third update.
    if (countdown >= 1) {
        --countdown;
        if (countdown > 0) return;
    }
    changeRewardMain();
    countdown = kTurnFrames;
}

void NodeGameScoreEventRewardList::changeRewardMain() {
    if (mainRewardRows.empty() || !cardNodeA || !cardNodeB) return;
    // Wraps after the last reward: three rows give 0, 1, 2, 0. A single row stays at 0 and turns
    // to the same card again.
    mainIndex = (mainIndex + 1) % static_cast<int>(mainRewardRows.size());
    // Runs even while the info box is open, so its contents change along with the showcase.
    setCenterCharaInfo(mainIndex);
    const Record& row = mainRewardRows[static_cast<size_t>(mainIndex)];
    if (titleLabel) titleLabel->setString(textOf(row, "TITLE"));
    // The node that is not shown receives the new reward and turns in while the other turns out;
    // shownNode is flipped only after both have been picked.
    Sprite* incoming = shownNode == 1 ? cardNodeA : cardNodeB;
    Sprite* outgoing = shownNode == 1 ? cardNodeB : cardNodeA;
    shownNode = shownNode == 1 ? 0 : 1;
    eventparts::turnRewardShowcase(incoming, outgoing, row, cardScale);
}

// ==================================================================================== controls

void NodeGameScoreEventRewardList::onTabBtn(Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    auto* node = dynamic_cast<Node*>(sender);
    // A sender that is not a node gives -1, which matches no tab and so hides every page.
    const int chosen = node ? node->getTag() : -1;
    for (int tab = 0; tab < 4; ++tab) {
        // Pages are only shown or hidden, never rebuilt, so each list keeps its scroll position
        // across tab changes.
        if (pages[tab]) pages[tab]->setVisible(tab == chosen);
        widgetpictures::setButtonPicture(tabButtons[tab], tabPicture(tab, tab == chosen));
    }
}

void NodeGameScoreEventRewardList::onBack(Ref* sender) { eventparts::slideOutOnBack(this, sender); }

void NodeGameScoreEventRewardList::eventFromView(const std::string& event, Ref*) {
    // Passes the panel's own "onBack" to the owner under a name that tells it which list was left;
    // other events are dropped here.
    if (event == "onBack" && ownerBase) ownerBase->eventFromView("backToTopFromRewardList", nullptr);
}
