#include "scenes/event/NodeGameScoreEventRankingList.h"

#include <cmath>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "scenes/event/EventRules.h"
#include "scenes/liveresult/ResultParts.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr float kListWidth = 1040;
constexpr float kViewY = 86;

std::string tabPicture(int tab, bool on) {
    return resultparts::formatInt(on ? "image/event/btn_ranking_top_%d_on.png" : "image/event/btn_ranking_top_%d_off.png",
                                  tab + 1);
}

int tagOf(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    return node ? node->getTag() : -1;
}

}  // namespace

NodeGameScoreEventRankingList* NodeGameScoreEventRankingList::createWithParent(Base* owner) {
    return BaseNode::createFor<NodeGameScoreEventRankingList>(owner);
}

NodeGameScoreEventRankingList::~NodeGameScoreEventRankingList() = default;

bool NodeGameScoreEventRankingList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameScoreEventRankingList");
    return true;
}

void NodeGameScoreEventRankingList::onEnter() {
    BaseNode::onEnter();
    scheduleUpdate();
}

void NodeGameScoreEventRankingList::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
    if (ownerBase) ownerBase->closeLoading();
}

void NodeGameScoreEventRankingList::update(float) {}

void NodeGameScoreEventRankingList::initValues() {
    isHighScorePending = true;
    scoreEventRow = DataMaster::getInstance()->getScoreEvent(DataUser::getInstance()->liveEventDetailId);
}

void NodeGameScoreEventRankingList::setUpUi() {
    const float h = visibleSize.height;
    LayerColor* layer = eventparts::addListPanelFrame(this, textOf(scoreEventRow, "BG"), "image/event/header_ranking.png",
                                                      [this](Ref* s) { onBack(s); });

    Sprite* tabFrame = widgetpictures::pictureOrEmpty("image/event/frame_ranking_top.png");
    tabFrame->setPosition(697, h - 49);
    layer->addChild(tabFrame, 3);
    rightNodes.push_back(tabFrame);
    const float tabY = tabFrame->getContentSize().height / 2;
    for (int tab = 0; tab < 2; ++tab) {
        Menu* menu = resultparts::buttonMenu(tabPicture(tab, tab == 0), [this](Ref* s) { onTabBtn(s); }, tab);
        menu->setName(tab == 0 ? "tab_point" : "tab_high_score");
        menu->setPosition(tab == 0 ? 102 : 300, tabY);
        tabFrame->addChild(menu, 3);
        tabButtons[tab] = dynamic_cast<MenuItemImage*>(resultparts::buttonOf(menu, tab));
    }

    for (int page = 0; page < 2; ++page) {
        pages[page] = Layer::create();
        pages[page]->setName(page == 0 ? "page_point" : "page_high_score");
        layer->addChild(pages[page], 1);
        rightNodes.push_back(pages[page]);
        pages[page]->setVisible(page == 0);
    }
    setUpEventPointRankingList();
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameScoreEventRankingList::setUpEventPointRankingList() { buildPage(false); }

void NodeGameScoreEventRankingList::setUpHighScoreRankingList() { buildPage(true); }

void NodeGameScoreEventRankingList::buildPage(bool highScore) {
    Layer* page = pages[highScore ? 1 : 0];
    if (!page) return;
    page->removeAllChildren();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const DataServer* server = DataServer::getInstance();
    const Record meta = highScore ? server->getScoreEventHighScoreRankingMetaData()
                                  : server->getScoreEventPointRankingMetaData();
    const RecordList rows = highScore ? server->getScoreEventHighScoreRankings() : server->getScoreEventPointRankings();
    const eventrules::PageLabels labels = eventrules::pageLabels(
        intOf(meta, "offset"), intOf(meta, "count"), intOf(meta, highScore ? "highscoreranking" : "pointranking"));

    Sprite* frame = widgetpictures::pictureOrEmpty("image/event/frame_ranking.png");
    frame->setPosition(w / 2, h / 2 - 40);
    page->addChild(frame, 0);

    const int lines = static_cast<int>((rows.size() + 1) / 2);
    const float listHeight = std::max(kListHeightMin, kRowHeight * static_cast<float>(lines));
    Node* container = Node::create();
    container->setContentSize(Size(kListWidth, listHeight));
    const std::string self = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    for (size_t i = 0; i < rows.size(); ++i) {
        const Record& row = rows[i];
        const int column = static_cast<int>(i % 2);
        const int line = static_cast<int>(i / 2);
        const bool own = textOf(row, "userid") == self;
        Sprite* rowFrame = widgetpictures::pictureOrEmpty(own ? "image/event/frame_ranking_num_own.png"
                                                              : "image/event/frame_ranking_num.png");
        rowFrame->setPosition(265 + 500 * column, listHeight - 59 - kRowHeight * line);
        container->addChild(rowFrame, 1);

        Label* rank = resultparts::label(false, 16, TextHAlignment::CENTER, Size(200, 30), "ffffff",
                                         Manager::getCommaFormat(intOf(row, "ranking")) + "位");
        rank->setAdditionalKerning(-1);
        rank->setPosition(83, 56);
        rowFrame->addChild(rank, 1);
        const std::string value = highScore ? Manager::getCommaFormat(intOf(row, "highscore"))
                                            : Manager::getCommaFormat(intOf(row, "totaleventpoint")) + " Pt";
        Label* valueLabel = resultparts::label(false, 20, TextHAlignment::LEFT, Size(200, 30), "363636", value);
        valueLabel->setAdditionalKerning(-1);
        valueLabel->setPosition(250, 56);
        rowFrame->addChild(valueLabel, 1);
        if (auto* icon = NodeCommonFriendButton::createWithParentNode(ownerBase, this, row, 90)) {
            icon->setPosition(70, 54);
            rowFrame->addChild(icon, 1);
        }
        eventparts::addLevelPlate(rowFrame, intOf(row, "lcharaid"), intOf(row, "lcharalv"), Vec2(70, 14), Vec2(25, -6));
        Label* caption = resultparts::label(false, 15, TextHAlignment::LEFT, Size(500, 30), "001960", "ランク");
        caption->setPosition(130, 13);
        rowFrame->addChild(caption, 1);
        Label* userRank = resultparts::label(false, 24, TextHAlignment::LEFT, Size(500, 30), "001960",
                                             std::to_string(intOf(row, "userrank")));
        userRank->setPosition(176, 20);
        rowFrame->addChild(userRank, 1);
        Label* name = resultparts::label(false, 24, TextHAlignment::LEFT, Size(200, 30), "001960",
                                         textOf(row, "username"));
        name->setPosition(240, 20);
        rowFrame->addChild(name, 1);
    }

    auto* view = ui::ScrollView::create();
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(kListWidth, kListHeightMin));
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(Vec2((w - kListWidth) / 2, kViewY));
    view->setBounceEnabled(false);
    view->setScrollBarEnabled(true);
    view->setScrollBarAutoHideEnabled(false);
    view->setScrollBarColor(Color3B(255, 255, 255));
    view->setInnerContainerSize(container->getContentSize());
    view->addChild(container, 1);
    view->jumpToTop();
    page->addChild(view, 1);
    eventparts::addTapCatchers(page, w, kViewY, kListHeightMin);

    Label* number = resultparts::label(false, 22, TextHAlignment::CENTER, Size(w, 50), "ffffff",
                                       std::to_string(labels.current));
    number->setPosition(0, 14);
    page->addChild(number, 3, kPageNumberTag);

    const int arrowTag = highScore ? kHighScoreArrowTag : kPointArrowTag;
    auto arrow = [&](const char* name, void (NodeGameScoreEventRankingList::*handler)(Ref*)) {
        const std::string picture = std::string("image/event/") + name + ".png";
        auto* item = MenuItemImage::create(picture, picture, [this, handler](Ref* s) { (this->*handler)(s); });
        item->setTag(arrowTag);
        item->setName(name);
        return item;
    };
    Menu* arrows = Menu::create(arrow("btn_left", &NodeGameScoreEventRankingList::onLeft),
                                arrow("btn_right", &NodeGameScoreEventRankingList::onRight), nullptr);
    arrows->alignItemsHorizontallyWithPadding(276);
    arrows->setPosition(w / 2, 52);
    page->addChild(arrows, 3);
    Menu* doubles = Menu::create(arrow("btn_left2", &NodeGameScoreEventRankingList::onLeft2),
                                 arrow("btn_right2", &NodeGameScoreEventRankingList::onRight2), nullptr);
    doubles->alignItemsHorizontallyWithPadding(166);
    doubles->setPosition(w / 2, 52);
    page->addChild(doubles, 3);

    const bool onOwn = labels.onOwnPage();
    const int jumpTag = highScore ? (onOwn ? kHighScoreTopTag : kHighScoreMyPageTag) : (onOwn ? kPointTopTag : kPointMyPageTag);
    Menu* jump = resultparts::buttonMenu(onOwn ? "image/event/btn_ranking_change2.png" : "image/event/btn_ranking_change1.png",
                                         [this](Ref* s) { onMenu(s); }, jumpTag);
    jump->setPosition(w - 170, 52);
    page->addChild(jump, 3, kJumpMenuTag);
}

void NodeGameScoreEventRankingList::sendToOwner(const std::string& event) {
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

void NodeGameScoreEventRankingList::eventFromView(const std::string& event, Ref*) {
    if (event == "onBack") sendToOwner("backToTopFromRankingList");
    if (event == "onPointRankingUpdate") setUpEventPointRankingList();
    if (event == "onHighScoreRankingUpdate") setUpHighScoreRankingList();
}

void NodeGameScoreEventRankingList::onBack(Ref* sender) { eventparts::slideOutOnBack(this, sender); }

void NodeGameScoreEventRankingList::onTabBtn(Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    const int chosen = tagOf(sender);
    for (int tab = 0; tab < 2; ++tab) {
        const bool shown = tab == chosen;
        if (pages[tab]) {
            pages[tab]->setVisible(shown);
            pages[tab]->setPositionX(shown ? 0 : visibleSize.width);
        }
        widgetpictures::setButtonPicture(tabButtons[tab], tabPicture(tab, shown));
    }
    if (isHighScorePending) {
        isHighScorePending = false;
        sendToOwner("onHighScoreRankingList");
    }
}

void NodeGameScoreEventRankingList::sendByTag(Ref* sender, const char* pointEvent, const char* highScoreEvent) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    const int tag = tagOf(sender);
    if (tag == kPointArrowTag) sendToOwner(pointEvent);
    if (tag == kHighScoreArrowTag) sendToOwner(highScoreEvent);
}

void NodeGameScoreEventRankingList::onLeft(Ref* sender) { sendByTag(sender, "onPointRankingLeft", "onHighScoreRankingLeft"); }

void NodeGameScoreEventRankingList::onRight(Ref* sender) {
    sendByTag(sender, "onPointRankingRight", "onHighScoreRankingRight");
}

void NodeGameScoreEventRankingList::onLeft2(Ref* sender) {
    sendByTag(sender, "onPointRankingLeft2", "onHighScoreRankingLeft2");
}

void NodeGameScoreEventRankingList::onRight2(Ref* sender) {
    sendByTag(sender, "onPointRankingRight2", "onHighScoreRankingRight2");
}

void NodeGameScoreEventRankingList::onMenu(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    switch (tagOf(sender)) {
        case kPointMyPageTag: return sendToOwner("onPointRankingMyPage");
        case kPointTopTag: return sendToOwner("onPointRankingTop");
        case kHighScoreMyPageTag: return sendToOwner("onHighScoreRankingMyPage");
        case kHighScoreTopTag: return sendToOwner("onHighScoreRankingTop");
        default: return;
    }
}
