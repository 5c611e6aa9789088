#include "scenes/event/NodeGameTeamScoreEventRankingList.h"

#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "scenes/event/EventRankingPage.h"
#include "scenes/event/GameTeamScoreEventTopScene.h"
#include "scenes/liveresult/ResultParts.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr float kListWidth = 1040;
constexpr float kViewY = 86;

std::string tabPicture(int tab, bool on) {
    return resultparts::formatInt(on ? "image/event/team_score/btn_team_ranking_top_%d_on.png"
                                     : "image/event/team_score/btn_team_ranking_top_%d_off.png",
                                  tab + 1);
}

int tagOf(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    return node ? node->getTag() : -1;
}

std::string teamName(const RecordList& teams, int teamId) {
    for (const Record& team : teams)
        if (intOf(team, "TEAM_ID") == teamId) return textOf(team, "TEAM_NAME");
    return "";
}

}  // namespace

NodeGameTeamScoreEventRankingList* NodeGameTeamScoreEventRankingList::createWithParent(Base* owner) {
    return BaseNode::createFor<NodeGameTeamScoreEventRankingList>(owner);
}

NodeGameTeamScoreEventRankingList::~NodeGameTeamScoreEventRankingList() = default;

bool NodeGameTeamScoreEventRankingList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameTeamScoreEventRankingList");
    return true;
}

void NodeGameTeamScoreEventRankingList::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
    if (ownerBase) ownerBase->closeLoading();
}

void NodeGameTeamScoreEventRankingList::initValues() {
    needsPointRanking = true;
    needsHighScoreRanking = true;
    const int eventId = DataUser::getInstance()->liveEventDetailId;
    teamScoreEventRow = DataMaster::getInstance()->getTeamScoreEvent(eventId);
    teamRows = DataMaster::getInstance()->getTeamScoreEventTeam(eventId);
}

int NodeGameTeamScoreEventRankingList::ownTeam() const {
    DataUser* user = DataUser::getInstance();
    return intOf(user->userTeamScoreEventHistory_get(user->liveEventDetailId), "TEAM_ID");
}

int NodeGameTeamScoreEventRankingList::shownTeamId() const {
    auto* screen = dynamic_cast<GameTeamScoreEventTopScene*>(ownerBase);
    const int index = screen ? screen->shownTeamIndex : 0;
    if (index < 0 || index >= static_cast<int>(teamRows.size())) return 0;
    return intOf(teamRows[static_cast<size_t>(index)], "TEAM_ID");
}

void NodeGameTeamScoreEventRankingList::setUpUi() {
    const float h = visibleSize.height;
    LayerColor* layer = eventparts::addListPanelFrame(this, textOf(teamScoreEventRow, "BG"), "image/event/header_ranking.png",
                                                      [this](Ref* s) { onBack(s); });
    Sprite* tabFrame = widgetpictures::pictureOrEmpty("image/event/team_score/frame_team_ranking_top.png");
    tabFrame->setPosition(697, h - 49);
    layer->addChild(tabFrame, 3);
    rightNodes.push_back(tabFrame);
    const float tabX[3] = {70, 200, 330};
    for (int tab = 0; tab < 3; ++tab) {
        Menu* menu = resultparts::buttonMenu(tabPicture(tab, tab == 0), [this](Ref* s) { onTabBtn(s); }, tab);
        menu->setName(resultparts::formatInt("tab%d", tab));
        menu->setPosition(tabX[tab], tabFrame->getContentSize().height / 2);
        tabFrame->addChild(menu, 3);
        tabButtons[tab] = dynamic_cast<MenuItemImage*>(resultparts::buttonOf(menu, tab));
    }
    for (int tab = 0; tab < 3; ++tab) {
        listLayers[tab] = Layer::create();
        listLayers[tab]->setName(resultparts::formatInt("list%d", tab));
        listLayers[tab]->setVisible(tab == 0);
        layer->addChild(listLayers[tab], 1);
        rightNodes.push_back(listLayers[tab]);
    }
    setUpTeamRankingList();
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameTeamScoreEventRankingList::setUpTeamRankingList() {
    Layer* page = listLayers[0];
    if (!page) return;
    page->removeAllChildren();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    Sprite* frame = widgetpictures::pictureOrEmpty("image/event/team_score/frame_team_ranking.png");
    frame->setPosition(w / 2, h / 2 - 40);
    page->addChild(frame, 0);
    Sprite* banner = widgetpictures::pictureOrEmpty(
        eventparts::serverPicture("image/event/team_score/%d/banner_rank.png", DataUser::getInstance()->liveEventDetailId));
    banner->setAnchorPoint(Vec2(0.5f, 1));
    banner->setPosition(w / 2, kViewY + kMemberViewHeight + 80);
    page->addChild(banner, 1);

    const RecordList rows = DataServer::getInstance()->getTeamScoreEventSummaryDatas();
    const int own = ownTeam();
    const float height = std::max(kMemberViewHeight, kStandingRowHeight * static_cast<float>(rows.size()));
    Node* container = Node::create();
    container->setContentSize(Size(kListWidth, height));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int teamId = intOf(rows[i], "teamid");
        Sprite* row = widgetpictures::pictureOrEmpty(
            resultparts::formatInt("image/event/team_score/frame_team_ranking_%d.png", static_cast<int>(i) + 1));
        row->setName("standing");
        row->setPosition(kListWidth / 2, height - kStandingRowHeight * static_cast<float>(i) - kStandingRowHeight / 2);
        container->addChild(row, 1);
        Label* name = resultparts::label(false, 32, TextHAlignment::CENTER, Size(500, 40), "001960", teamName(teamRows, teamId));
        name->setAdditionalKerning(-1);
        name->setName("team_name");
        name->setPosition(200, 40);
        row->addChild(name, 1);
        Label* points = resultparts::label(false, 20, TextHAlignment::RIGHT, Size(300, 30), "363636",
                                           Manager::getCommaFormat(intOf(rows[i], "totalusereventpoint")) + " Pt");
        points->setName("team_points");
        points->setPosition(620, 40);
        row->addChild(points, 1);
        if (teamId == own) {
            Sprite* mark = widgetpictures::pictureOrEmpty("image/event/team_score/img_my_team.png");
            mark->setName("img_my_team");
            mark->setPosition(80, 59);
            row->addChild(mark, 2);
        }
    }
    auto* view = ui::ScrollView::create();
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(kListWidth, kMemberViewHeight));
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(Vec2((w - kListWidth) / 2, kViewY));
    view->setBounceEnabled(false);
    view->setScrollBarAutoHideEnabled(false);
    view->setScrollBarColor(Color3B(255, 255, 255));
    view->setInnerContainerSize(container->getContentSize());
    view->addChild(container, 1);
    view->jumpToTop();
    page->addChild(view, 1);
    eventparts::addTapCatchers(page, w, kViewY, kMemberViewHeight);
}

void NodeGameTeamScoreEventRankingList::setUpEventPointRankingList() {
    Layer* page = listLayers[1];
    if (!page) return;
    const DataServer* server = DataServer::getInstance();
    const int shown = shownTeamId();
    const int own = ownTeam();
    eventranking::PageSpec spec;
    spec.meta = server->getTeamScoreEventPointRankingMetaData();
    spec.rows = server->getTeamScoreEventPointRankings();
    spec.listFrame = "image/event/team_score/frame_team_ranking_back.png";
    spec.viewHeight = kMemberViewHeight;
    spec.arrowTag = kMemberTag;
    spec.ownPageTag = kMemberMyPageTag;
    spec.topTag = kMemberTopTag;
    spec.ownPageAllowed = shown == own || shown == 0;
    spec.teamIconEvent = shown == 0 ? DataUser::getInstance()->liveEventDetailId : 0;
    spec.onLeft = [this](Ref* s) { onLeft(s); };
    spec.onRight = [this](Ref* s) { onRight(s); };
    spec.onLeft2 = [this](Ref* s) { onLeft2(s); };
    spec.onRight2 = [this](Ref* s) { onRight2(s); };
    spec.onMenu = [this](Ref* s) { onMenu(s); };
    eventranking::buildPage(this, page, spec);
    // The shown team and the switch, when the cursor stands on a team.
    auto* screen = dynamic_cast<GameTeamScoreEventTopScene*>(ownerBase);
    const int index = screen ? screen->shownTeamIndex : 0;
    if (index < 0 || index >= static_cast<int>(teamRows.size())) return;
    const float w = visibleSize.width;
    const float y = kViewY + kMemberViewHeight + 30;
    Label* name = resultparts::label(false, 16, TextHAlignment::CENTER, Size(w, 30), "363636", teamName(teamRows, shown));
    name->setName("shown_team");
    name->setPosition(0, y - 15);
    page->addChild(name, 3);
    auto switchItem = [&](const char* name, void (NodeGameTeamScoreEventRankingList::*handler)(Ref*)) {
        const std::string picture = std::string("image/event/team_score/") + name + ".png";
        auto* item = MenuItemImage::create(picture, picture, [this, handler](Ref* s) { (this->*handler)(s); });
        item->setTag(kMemberTag);
        item->setName(name);
        return item;
    };
    Menu* teams = Menu::create(switchItem("btn_team_left", &NodeGameTeamScoreEventRankingList::onLeft3),
                               switchItem("btn_team_right", &NodeGameTeamScoreEventRankingList::onRight3), nullptr);
    teams->alignItemsHorizontallyWithPadding(318);
    teams->setPosition(w / 2, y);
    page->addChild(teams, 3);
}

void NodeGameTeamScoreEventRankingList::setUpHighScoreRankingList() {
    Layer* page = listLayers[2];
    if (!page) return;
    const DataServer* server = DataServer::getInstance();
    eventranking::PageSpec spec;
    spec.meta = server->getTeamScoreEventHighScoreRankingMetaData();
    spec.rows = server->getTeamScoreEventHighScoreRankings();
    spec.ownRankKey = "highscoreranking";
    spec.valueKey = "highscore";
    spec.unit = "";
    spec.viewHeight = kHighScoreViewHeight;
    spec.arrowTag = kHighScoreTag;
    spec.ownPageTag = kHighScoreMyPageTag;
    spec.topTag = kHighScoreTopTag;
    spec.onLeft = [this](Ref* s) { onLeft(s); };
    spec.onRight = [this](Ref* s) { onRight(s); };
    spec.onLeft2 = [this](Ref* s) { onLeft2(s); };
    spec.onRight2 = [this](Ref* s) { onRight2(s); };
    spec.onMenu = [this](Ref* s) { onMenu(s); };
    eventranking::buildPage(this, page, spec);
}

void NodeGameTeamScoreEventRankingList::sendToOwner(const char* event) {
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

void NodeGameTeamScoreEventRankingList::eventFromView(const std::string& event, Ref*) {
    if (event == "onBack") sendToOwner("backToTopFromRankingList");
    if (event == "onTeamRankingUpdate") setUpTeamRankingList();
    if (event == "onPointRankingUpdate") setUpEventPointRankingList();
    if (event == "onHighScoreRankingUpdate") setUpHighScoreRankingList();
}

void NodeGameTeamScoreEventRankingList::onBack(Ref* sender) { eventparts::slideOutOnBack(this, sender); }

void NodeGameTeamScoreEventRankingList::onTabBtn(Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    const int chosen = tagOf(sender);
    for (int tab = 0; tab < 3; ++tab) {
        const bool shown = tab == chosen;
        if (listLayers[tab]) {
            listLayers[tab]->setVisible(shown);
            listLayers[tab]->setPositionX(shown ? 0 : visibleSize.width);
        }
        widgetpictures::setButtonPicture(tabButtons[tab], tabPicture(tab, shown));
    }
    if (chosen == 1 && needsPointRanking) {
        needsPointRanking = false;
        sendToOwner("onEventPointRankingList");
    } else if (chosen == 2 && needsHighScoreRanking) {
        needsHighScoreRanking = false;
        sendToOwner("onHighScoreRankingList");
    }
}

void NodeGameTeamScoreEventRankingList::onLeft(Ref* sender) { eventranking::pressPaging(this, sender, "Left"); }

void NodeGameTeamScoreEventRankingList::onRight(Ref* sender) { eventranking::pressPaging(this, sender, "Right"); }

void NodeGameTeamScoreEventRankingList::onLeft2(Ref* sender) { eventranking::pressPaging(this, sender, "Left2"); }

void NodeGameTeamScoreEventRankingList::onRight2(Ref* sender) { eventranking::pressPaging(this, sender, "Right2"); }

void NodeGameTeamScoreEventRankingList::onMenu(Ref* sender) { eventranking::pressPaging(this, sender, "Menu"); }

void NodeGameTeamScoreEventRankingList::onLeft3(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    sendToOwner("onPointRankingLeft3");
}

void NodeGameTeamScoreEventRankingList::onRight3(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    sendToOwner("onPointRankingRight3");
}
