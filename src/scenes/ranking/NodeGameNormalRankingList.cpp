/*
 * Shows one song's high score ranking and clear count ranking as two pages over a dimmed
 * full-screen layer, with tabs to switch between them. The panel fetches nothing itself: its
 * buttons send event names to ownerBase, and an update event makes it rebuild the matching page
 * from what DataServer holds. The song and difficulty come from DataUser::musicRankingRequest,
 * which must be filled before the panel enters. The high score page is built on entry, so its data
 * must be there by then, while the clear count page stays empty until its tab is first opened and
 * its update event arrives.
 */
#include "scenes/ranking/NodeGameNormalRankingList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/ListShields.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// All four arrows of a page carry the same tag, which tells sendPaging which ranking to move. The
// jump button also uses 10 and 20, but with other meanings; the two do not clash because it
// reports to onMenu.
constexpr int kHighScoreArrowTag = 20;
constexpr int kClearCountArrowTag = 10;

// The format must take exactly one int. Text beyond 63 characters is cut off, not written past the
// buffer.
std::string formatInt(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The fixed box makes the alignment count: text is placed inside width by height, whatever its
// length. The same label is returned so that creation and set-up fit in one expression.
Label* boxLabel(Label* label, float width, float height, TextHAlignment h, const char* colour) {
    label->setDimensions(width, height);
    label->setAlignment(h, TextVAlignment::CENTER);
    label->setTextColor(Manager::hexToColor(colour, 255));
    return label;
}

// Every type except 2 and 3 gets the cute plate, so a character without a known type still has a
// picture.
const char* levelPlate(int type) {
    switch (type) {
        case 2: return "image/live/img_levelback_cool.png";
        case 3: return "image/live/img_levelback_fine.png";
        default: return "image/live/img_levelback_cute.png";
    }
}

// Outline of the level text on the clear count page, which has no plate to show the type. It falls
// back in the same way as levelPlate.
Color4B clearCountOutline(int type) {
    switch (type) {
        case 2: return Color4B(0, 95, 255, 255);
        case 3: return Color4B(228, 147, 0, 255);
        default: return Color4B(255, 0, 109, 255);
    }
}

// Unlike the plates, an unknown song type falls back to the icon for all attributes, so type 1
// needs a case of its own.
const char* attributeIcon(int type) {
    switch (type) {
        case 1: return "image/live/icon_cute.png";
        case 2: return "image/live/icon_cool.png";
        case 3: return "image/live/icon_fine.png";
        default: return "image/live/icon_all.png";
    }
}

// Tags count from 0 and the pictures from 1: tag 0 that is switched on uses
// btn_ranking_top_1_on.png. onTabBtn builds the same names when it swaps the pictures.
MenuItemImage* tabButton(int tag, bool on, const std::function<void(Ref*)>& callback) {
    char picture[64];
    std::snprintf(picture, sizeof picture, on ? "image/live/btn_ranking_top_%d_on.png" : "image/live/btn_ranking_top_%d_off.png",
                  tag + 1);
    MenuItemImage* item = rankingparts::pictureButton(picture, callback);
    item->setTag(tag);
    item->setName("tab" + std::to_string(tag));
    return item;
}

}  // namespace

// ownerBase is set after init has run, so init cannot use it. It is in place before the panel is
// added to the scene, and onEnter needs it there for the friend buttons of the rows.
NodeGameNormalRankingList* NodeGameNormalRankingList::createWithParent(Base* scene) {
    NodeGameNormalRankingList* panel = create();
    if (panel) panel->ownerBase = scene;
    return panel;
}

NodeGameNormalRankingList* NodeGameNormalRankingList::create() {
    return engine::createWithInit<NodeGameNormalRankingList>();
}

bool NodeGameNormalRankingList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameNormalRankingList");
    return true;
}

void NodeGameNormalRankingList::onEnter() {
    BaseNode::onEnter();
    // The dimmed layer doubles as the mark that the panel is built; entering again keeps the pages
    // and their contents.
    if (dimLayer) return;  // built once
    getSize();
    // Must run before setUpUi, whose first page already reads music and difficulty.
    initValues();
    setUpUi();
}

// Turns a zero-based offset and a one-based rank into page numbers. With count 10, offset 20 gives
// ceil(21 / 10) = 3 and rank 25 gives ceil(2.5) = 3, so the user is on the shown page. A rank of 0
// gives page 0, which matches no page, as those start at 1.
NodeGameNormalRankingList::Pages NodeGameNormalRankingList::pagesOf(int offset, int count, int own) {
    if (count < 1) return {1, 0};  // a reply without a page size has nothing to divide by
    Pages pages;
    pages.own = int(std::ceil(float(own) / float(count)));
    pages.page = int(std::ceil(float(offset + 1) / float(count)));
    return pages;
}

// Two rows share a line and an odd last row takes a line of its own: 5 rows give (5 + 1) / 2 = 3
// lines. The height never falls below the visible window, so a short list still starts at its top
// edge.
float NodeGameNormalRankingList::listHeight(int rows) {
    return std::max(kLinePitch * float((rows + 1) / 2), kListHeight);
}

void NodeGameNormalRankingList::initValues() {
    // Arms the single request that onTabBtn sends when the clear count tab is first opened.
    firstClearCount = true;
    const Record& wanted = DataUser::getInstance()->musicRankingRequest;
    musicId = intOf(wanted, "MUSIC_ID");
    difficulty = intOf(wanted, "DIFFICULTY");
    music = DataMaster::getInstance()->getMusic(musicId);
}

void NodeGameNormalRankingList::setUpUi() {
    dimLayer = LayerColor::create(Color4B(30, 30, 30, 170), visibleSize.width, visibleSize.height);
    dimLayer->setName("dimLayer");
    addChild(dimLayer, 0);
    // Claims and swallows each touch that reaches the layer, so the screen beneath does not react.
    // The panel's own buttons are children of the layer and are drawn above it, so they are
    // offered the touch first.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) {
        engine::log("%s", "下を触らせない！！！");
        return true;
    };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, dimLayer);
    dispatcher->setPriority(listener, -1);

    Sprite* header = rankingparts::pictureOrEmpty("image/live/header_live4.png");
    header->setAnchorPoint(Vec2(0, 1));
    header->setPosition(0, visibleSize.height);
    // The header, back button and tabs sit at z 3, above the pages at z 1, so a page cannot cover
    // them.
    dimLayer->addChild(header, 3);
    leftNodes.push_back(header);
    auto* back = rankingparts::pictureButton("image/system/btn_back.png", [this](Ref* s) { onBack(s); });
    Menu* backMenu = rankingparts::buttonMenu(back, Vec2(50, visibleSize.height - 43));
    dimLayer->addChild(backMenu, 3);
    leftNodes.push_back(backMenu);

    Sprite* tabFrame = rankingparts::pictureOrEmpty("image/event/frame_ranking_top.png");
    tabFrame->setAnchorPoint(Vec2(1, 1));
    tabFrame->setPosition(visibleSize.width, visibleSize.height);
    tabFrame->setName("tabFrame");
    dimLayer->addChild(tabFrame, 3);
    rightNodes.push_back(tabFrame);
    const Size frameSize = tabFrame->getContentSize();
    tabButtons.clear();
    // The high score tab starts switched on, to match the page made visible below. The tabs stand
    // at 0.3 and 0.7 of the frame's width, for example 180 and 420 in a frame 600 wide.
    for (int tag : {kClearCountPage, kHighScorePage}) {
        MenuItemImage* tab = tabButton(tag, tag == kHighScorePage, [this](Ref* s) { onTabBtn(s); });
        tabButtons.push_back(tab);
        const float x = frameSize.width * (tag == kClearCountPage ? 0.3f : 0.7f);
        tabFrame->addChild(rankingparts::buttonMenu(tab, Vec2(x, frameSize.height / 2.0f)), 3);
    }

    pages.clear();
    // The constants serve as indexes into pages and tabButtons, so both vectors must be filled in
    // this order and the constants must stay 0 and 1.
    for (int index : {kClearCountPage, kHighScorePage}) {
        Layer* page = Layer::create();
        page->setContentSize(visibleSize);
        page->setName(index == kClearCountPage ? "clearCountPage" : "highScorePage");
        dimLayer->addChild(page, 1);
        rightNodes.push_back(page);
        pages.push_back(page);
    }
    pages[kClearCountPage]->setVisible(false);
    pages[kHighScorePage]->setVisible(true);
    // Only this page is filled now; the other one waits for onClearCountRankingUpdate.
    setUpHighScoreRankingList();
    setOutPosition();
    // Comes last, once every header, tab and page has been entered in leftNodes or rightNodes.
    showNodes("onEndShowNodes");
}

void NodeGameNormalRankingList::setUpHighScoreRankingList() { setUpList(kHighScorePage); }

void NodeGameNormalRankingList::setUpClearCountRankingList() { setUpList(kClearCountPage); }

void NodeGameNormalRankingList::setUpList(int index) {
    // An update event that arrives before the panel has entered finds no pages and is ignored.
    if (index >= int(pages.size())) return;
    Layer* page = pages[size_t(index)];
    // The page is rebuilt from nothing on each update, so no old rows or arrows remain and the
    // list starts at its top again.
    page->removeAllChildren();
    const bool high = index == kHighScorePage;
    const DataServer* server = DataServer::getInstance();
    const Record meta = high ? server->getNormalHighScoreRankingMetaData() : server->getNormalClearCountRankingMetaData();
    const RecordList rows = high ? server->getNormalHighScoreRankings() : server->getNormalClearCountRankings();
    // Offset and page size have the same keys in both replies; only the key of the user's own rank
    // differs.
    const Pages numbers = pagesOf(intOf(meta, "offset"), intOf(meta, "count"),
                                  intOf(meta, high ? "highscoreranking" : "clearcountranking"));

    Sprite* songFrame = rankingparts::pictureOrEmpty("image/live/frame_ranking_music.png");
    songFrame->setPosition(visibleSize.width / 2.0f, visibleSize.height / 2.0f - 40.0f);
    songFrame->setName("songFrame");
    page->addChild(songFrame, 0);

    // The full height must be known before the rows are added, because addRow measures downwards
    // from the top.
    const float height = listHeight(int(rows.size()));
    auto* container = ui::Layout::create();
    container->setContentSize(Size(kListWidth, height));
    container->setName("list");
    const std::string ownId = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    for (size_t i = 0; i < rows.size(); ++i) addRow(container, rows[i], int(i), height, high, ownId);

    auto* view = ui::ScrollView::create();
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setBounceEnabled(false);
    view->setContentSize(Size(kListWidth, kListHeight));
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition((visibleSize.width - kListWidth) / 2.0f, 86.0f);
    view->setScrollBarEnabled(true);
    view->setScrollBarAutoHideEnabled(false);
    view->setScrollBarColor(Color3B(255, 255, 255));
    view->setName("listView");
    page->addChild(view, 1);
    view->addChild(container, 1);
    // The inner size has to be set before the jump, since the top position is worked out from it.
    view->setInnerContainerSize(container->getContentSize());
    view->jumpToTop();

    // The taps just above and below the list go nowhere.
    listshields::addAround(page, visibleSize.width, 86.0f, 86.0f + kListHeight, 1, "");

    Label* pageLabel = boxLabel(Manager::getCommonLbl(22), visibleSize.width, 50, TextHAlignment::CENTER, "ffffff");
    pageLabel->setString(formatInt("%d", numbers.page));
    pageLabel->setPosition(visibleSize.width / 2.0f, 52.0f);
    pageLabel->setName("pageNumber");
    page->addChild(pageLabel, 3);

    // The tag has to match the ranking of this page, or the arrows would turn the pages of the
    // other one.
    const int arrowTag = high ? kHighScoreArrowTag : kClearCountArrowTag;
    // The button callbacks copy the member pointers, because they outlive this lambda and its
    // arguments. Both pairs are centred on the page number, and the gap is the free space between
    // the two buttons. With equally wide buttons the inner pair starts 83 from the centre and the
    // outer pair 138, which leaves 55 for an inner button.
    auto arrowPair = [&](const char* left, const char* right, void (NodeGameNormalRankingList::*onL)(Ref*),
                         void (NodeGameNormalRankingList::*onR)(Ref*), float gap) {
        MenuItemImage* l = rankingparts::pictureButton(left, [this, onL](Ref* s) { (this->*onL)(s); });
        MenuItemImage* r = rankingparts::pictureButton(right, [this, onR](Ref* s) { (this->*onR)(s); });
        l->setTag(arrowTag);
        r->setTag(arrowTag);
        Menu* menu = Menu::create(l, r, nullptr);
        menu->alignItemsHorizontallyWithPadding(gap);
        menu->setPosition(visibleSize.width / 2.0f, 52.0f);
        page->addChild(menu, 3);
    };
    arrowPair("image/event/btn_left.png", "image/event/btn_right.png", &NodeGameNormalRankingList::onLeft,
              &NodeGameNormalRankingList::onRight, 276.0f);
    arrowPair("image/event/btn_left2.png", "image/event/btn_right2.png", &NodeGameNormalRankingList::onLeft2,
              &NodeGameNormalRankingList::onRight2, 166.0f);

    // On the user's own page the jump button leads to the top of the ranking; on any other page it
    // leads to the user's own page.
    const bool onOwnPage = numbers.page == numbers.own;
    MenuItemImage* jump = rankingparts::pictureButton(
        onOwnPage ? "image/event/btn_ranking_change2.png" : "image/event/btn_ranking_change1.png",
        [this](Ref* s) { onMenu(s); });
    // The tag carries both choices to onMenu. On the high score page, page 3 with the user on page
    // 3 gives 40, to the top; page 1 gives 30, to the user's page.
    jump->setTag(high ? (onOwnPage ? 40 : 30) : (onOwnPage ? 20 : 10));
    page->addChild(rankingparts::buttonMenu(jump, Vec2(visibleSize.width - 170.0f, 52.0f)), 3);

    // The song: attribute, title (at most 560 wide) and difficulty.
    const Size songSize = songFrame->getContentSize();
    Sprite* icon = rankingparts::pictureOrEmpty(attributeIcon(intOf(music, "TYPE")));
    icon->setPosition(150.0f, songSize.height / 2.0f);
    songFrame->addChild(icon, 1);
    Label* title = Manager::getCommonLbl2(26);
    // Width 0 leaves the text at its natural width, which the check further down measures.
    title->setDimensions(0, 40);
    title->setTextColor(Manager::hexToColor("333333", 255));
    title->enableOutline(Manager::hexToColor("ffffff", 255), 3);
    title->setAdditionalKerning(-3);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setString(textOf(music, "TITLE"));
    // Measured only after the text, outline and kerning are set. A title 700 wide is scaled by 560
    // / 700 = 0.8; the left anchor keeps its start at 185.
    const float titleWidth = title->getContentSize().width;
    if (titleWidth >= 560.0f) title->setScale(560.0f / titleWidth);
    title->setPosition(185.0f, songSize.height / 2.0f);
    title->setName("title");
    songFrame->addChild(title, 1);
    Sprite* diff = rankingparts::pictureOrEmpty(formatInt("image/live/img_diff_%d.png", difficulty));
    diff->setPosition(70.0f, songSize.height / 2.0f);
    songFrame->addChild(diff, 1);
}

void NodeGameNormalRankingList::addRow(Node* container, const Record& row, int index, float height, bool high,
                                       const std::string& ownId) {
    const int column = index % 2;
    const int line = index / 2;
    // Ids are compared as text; the row of the user gets its own frame.
    const bool own = textOf(row, "userid") == ownId;
    Sprite* frame = rankingparts::pictureOrEmpty(own ? "image/event/frame_ranking_num_own.png"
                                                     : "image/event/frame_ranking_num.png");
    frame->setPosition(265.0f + 500.0f * float(column), height - 59.0f - kLinePitch * float(line));
    frame->setName("row" + std::to_string(index));
    container->addChild(frame, 1);
    const Size size = frame->getContentSize();

    // A row whose leader button cannot be created is still shown, without the button.
    if (auto* leader = NodeCommonFriendButton::createWithParentNode(ownerBase, this, row, 90)) {
        leader->setPosition(55.0f, size.height / 2.0f);
        frame->addChild(leader, 1);
    }
    Label* position = boxLabel(Manager::getCommonLbl(16), 200, 30, TextHAlignment::CENTER, "ffffff");
    position->setAdditionalKerning(-1);
    position->setString(Manager::getCommaFormat(intOf(row, "ranking")) + "位");
    position->setPosition(200.0f, size.height - 20.0f);
    position->setName("position");
    frame->addChild(position, 1);
    Label* value = boxLabel(Manager::getCommonLbl(20), 200, 30, TextHAlignment::LEFT, "363636");
    value->setAdditionalKerning(-1);
    value->setString(high ? Manager::getCommaFormat(intOf(row, "highscore"))
                          : Manager::getCommaFormat(intOf(row, "clearcount")) + " 回");
    value->setPosition(380.0f, size.height - 20.0f);
    value->setName("value");
    frame->addChild(value, 1);

    // The reply holds only the id of the leader character; its type, which decides the colours,
    // comes from the master data.
    const int type = intOf(DataMaster::getInstance()->getCharaData(intOf(row, "lcharaid")), "TYPE");
    Label* level = boxLabel(Manager::getCommonLbl2(16), 200, 30, TextHAlignment::CENTER, "ffffff");
    level->setString(formatInt("Lv.%d", intOf(row, "lcharalv")));
    level->setName("level");
    const Vec2 foot(55.0f, 12.0f);
    // High score rows put coloured text with a white outline on a plate. Clear count rows have no
    // plate and show white text with an outline in the colour of the type.
    if (high) {
        Sprite* plate = rankingparts::pictureOrEmpty(levelPlate(type));
        plate->setPosition(foot);
        plate->setName("levelPlate");
        frame->addChild(plate, 2);
        level->setTextColor(Manager::hexToColor(widgetpictures::levelColour(type), 255));
        level->enableOutline(Manager::hexToColor("ffffff", 255), 3);
    } else {
        level->enableOutline(clearCountOutline(type), 2);
    }
    level->setPosition(foot);
    // Plate and text share z 2, so the text must be added after the plate to be drawn on top of
    // it.
    frame->addChild(level, 2);

    // The lower line of the row, from left to right. Each x is a left edge because of the anchor
    // set in the loop. The caption differs between the pages, while the number beside it is
    // userrank on both.
    struct Bottom {
        const char* name;
        std::string text;
        int size;
        float width;
        float x;
    } bottoms[] = {
        {"caption", high ? "レベル" : "ランク", 15, 500, 120},
        {"userRank", formatInt("%d", intOf(row, "userrank")), 24, 500, 180},
        {"userName", textOf(row, "username"), 24, 200, 240},
    };
    for (const Bottom& b : bottoms) {
        Label* label = boxLabel(Manager::getCommonLbl(b.size), b.width, 30, TextHAlignment::LEFT, "363636");
        label->setString(b.text);
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(b.x, 20.0f);
        label->setName(b.name);
        frame->addChild(label, 1);
    }
}

// ============================================================================ the buttons

void NodeGameNormalRankingList::onTabBtn(Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    auto* node = dynamic_cast<Node*>(sender);
    // Nothing can be switched until both pages and both tabs exist.
    if (!node || pages.size() < 2 || tabButtons.size() < 2) return;
    // Any tag other than the clear count one selects the high score page.
    const int shown = node->getTag() == kClearCountPage ? kClearCountPage : kHighScorePage;
    for (int index : {kClearCountPage, kHighScorePage}) {
        const bool on = index == shown;
        pages[size_t(index)]->setVisible(on);
        // The hidden page is parked one screen width to the right, and the shown one goes back to
        // 0 from there.
        pages[size_t(index)]->setPositionX(on ? 0.0f : visibleSize.width);
        char picture[64];
        std::snprintf(picture, sizeof picture,
                      on ? "image/live/btn_ranking_top_%d_on.png" : "image/live/btn_ranking_top_%d_off.png", index + 1);
        // Each image becomes a child of the button, and a sprite can have only one parent, so the
        // same picture is loaded twice.
        tabButtons[size_t(index)]->setNormalImage(Sprite::create(picture));
        tabButtons[size_t(index)]->setSelectedImage(Sprite::create(picture));
    }
    // The flag is lowered before the event is sent, so later visits to this tab show the page as
    // it was last built and send no new request.
    if (shown == kClearCountPage && firstClearCount) {
        firstClearCount = false;
        if (ownerBase) ownerBase->eventFromView("onClearCountRankingList", nullptr);
    }
}

// Builds the event name from the ranking and the move: tag 20 with "Left2" sends
// "onHighScoreRankingLeft2". The page shown does not change here; it is rebuilt when the update
// event comes back.
void NodeGameNormalRankingList::sendPaging(Ref* sender, const char* move) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    btnEffect(node);
    if (!node || !ownerBase) return;
    const int tag = node->getTag();
    if (tag == kHighScoreArrowTag) ownerBase->eventFromView(std::string("onHighScoreRanking") + move, nullptr);
    if (tag == kClearCountArrowTag) ownerBase->eventFromView(std::string("onClearCountRanking") + move, nullptr);
}

// The outer arrows send Left and Right, the inner ones Left2 and Right2; how far each one moves is
// left to ownerBase.
void NodeGameNormalRankingList::onLeft(Ref* sender) { sendPaging(sender, "Left"); }
void NodeGameNormalRankingList::onRight(Ref* sender) { sendPaging(sender, "Right"); }
void NodeGameNormalRankingList::onLeft2(Ref* sender) { sendPaging(sender, "Left2"); }
void NodeGameNormalRankingList::onRight2(Ref* sender) { sendPaging(sender, "Right2"); }

void NodeGameNormalRankingList::onMenu(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    btnEffect(node);
    if (!node) return;
    // These tags must agree with the ones setUpList gives the jump button. A tag that is not in
    // the table sends nothing.
    struct Jump {
        int tag;
        const char* event;
        const char* log;
    } static const kJumps[] = {
        {10, "onClearCountRankingMyPage", "自分の順位 onClearCountRankingMyPage"},
        {20, "onClearCountRankingTop", "ランキング上位へ"},
        {30, "onHighScoreRankingMyPage", "ハイスコア自分の順位"},
        {40, "onHighScoreRankingTop", "ハイスコアランキング上位へ"},
    };
    for (const Jump& jump : kJumps) {
        if (jump.tag != node->getTag()) continue;
        engine::log("%s", jump.log);
        if (ownerBase) ownerBase->eventFromView(jump.event, nullptr);
    }
}

void NodeGameNormalRankingList::onBack(Ref* sender) {
    // Taps during a slide are dropped, so leaving cannot be started twice or cut into the entry.
    if (isAnimating) {
        engine::log("%s", "Animating!!!!");
        return;
    }
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // The name passed here comes back through eventFromView, which only then tells ownerBase to
    // leave the ranking.
    hideNodes("onBack");
}

void NodeGameNormalRankingList::eventFromView(const std::string& event, Ref*) {
    // ownerBase may remove the panel while it handles the back event, so the reference keeps the
    // panel alive for the comparisons that follow.
    RefPtr<NodeGameNormalRankingList> keep(this);
    if (event == "onBack" && ownerBase) ownerBase->eventFromView("backToLiveSelectFromRanking", nullptr);
    // DataServer must already hold the new rows when an update event is sent, as the rebuild reads
    // them at once. A hidden page can be rebuilt too, because its visibility is not touched.
    if (event == "onHighScoreRankingUpdate") setUpHighScoreRankingList();
    if (event == "onClearCountRankingUpdate") setUpClearCountRankingList();
}
