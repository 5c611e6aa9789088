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
#include "scenes/event/EventRankingPage.h"
#include "scenes/event/EventRules.h"
#include "scenes/liveresult/ResultParts.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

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

void NodeGameScoreEventRankingList::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
    if (ownerBase) ownerBase->closeLoading();
}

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
    const DataServer* server = DataServer::getInstance();
    eventranking::PageSpec spec;
    spec.meta = highScore ? server->getScoreEventHighScoreRankingMetaData() : server->getScoreEventPointRankingMetaData();
    spec.rows = highScore ? server->getScoreEventHighScoreRankings() : server->getScoreEventPointRankings();
    spec.ownRankKey = highScore ? "highscoreranking" : "pointranking";
    spec.valueKey = highScore ? "highscore" : "totaleventpoint";
    spec.unit = highScore ? "" : " Pt";
    spec.viewHeight = kListHeightMin;
    spec.arrowTag = highScore ? kHighScoreArrowTag : kPointArrowTag;
    spec.ownPageTag = highScore ? kHighScoreMyPageTag : kPointMyPageTag;
    spec.topTag = highScore ? kHighScoreTopTag : kPointTopTag;
    spec.onLeft = [this](Ref* s) { onLeft(s); };
    spec.onRight = [this](Ref* s) { onRight(s); };
    spec.onLeft2 = [this](Ref* s) { onLeft2(s); };
    spec.onRight2 = [this](Ref* s) { onRight2(s); };
    spec.onMenu = [this](Ref* s) { onMenu(s); };
    eventranking::buildPage(this, page, spec);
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

void NodeGameScoreEventRankingList::onLeft(Ref* sender) { eventranking::pressPaging(this, sender, "Left"); }

void NodeGameScoreEventRankingList::onRight(Ref* sender) { eventranking::pressPaging(this, sender, "Right"); }

void NodeGameScoreEventRankingList::onLeft2(Ref* sender) { eventranking::pressPaging(this, sender, "Left2"); }

void NodeGameScoreEventRankingList::onRight2(Ref* sender) { eventranking::pressPaging(this, sender, "Right2"); }

void NodeGameScoreEventRankingList::onMenu(Ref* sender) { eventranking::pressPaging(this, sender, "Menu"); }
