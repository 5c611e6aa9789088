/*
 * Fills the ranking panel's pages from records that DataServer, DataMaster and DataUser already
 * hold, and passes button presses to the owner as events. initValues must run before setUpUi,
 * because the frame picture and the team names come from the rows it loads. setUpUi fills only the
 * standings page; the two player pages have set-up methods of their own. The screen owns the team
 * cursor and the panel reads it while building, so a moved cursor shows only after a rebuild.
 */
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
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "scenes/event/EventRankingPage.h"
#include "scenes/event/GameTeamScoreEventTopScene.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr float kListWidth = 1040;
// Base height for what stands above the 354-high list: the banner's top edge comes to 86 + 354 +
// 80 = 520 and the team switch to 86 + 354 + 30 = 470.
constexpr float kViewY = 86;

// The first row with the id wins; an id without a row gives an empty string, so its label is drawn
// blank.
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

// Both flags are set again here, so after a new run each player tab asks for its page once more.
// The order of teamRows matters, since the screen's cursor is an index into it.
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

// With four team rows, cursors 0 to 3 are valid and -1 or 4 gives 0. Under an owner of another
// class the cursor counts as 0, which picks the first row.
int NodeGameTeamScoreEventRankingList::shownTeamId() const {
    auto* screen = dynamic_cast<GameTeamScoreEventTopScene*>(ownerBase);
    const int index = screen ? screen->shownTeamIndex : 0;
    if (index < 0 || index >= static_cast<int>(teamRows.size())) return 0;
    return intOf(teamRows[static_cast<size_t>(index)], "TEAM_ID");
}

std::string NodeGameTeamScoreEventRankingList::tabPicture(int tab, bool on) const {
    return widgetpictures::formatInt(on ? "image/event/team_score/btn_team_ranking_top_%d_on.png"
                                     : "image/event/team_score/btn_team_ranking_top_%d_off.png",
                                  tab + 1);
}

void NodeGameTeamScoreEventRankingList::setUpUi() {
    addTabbedFrame(textOf(teamScoreEventRow, "BG"), "image/event/team_score/frame_team_ranking_top.png",
                   {{70, "tab0", "list0"}, {200, "tab1", "list1"}, {330, "tab2", "list2"}});
    // Comes after addTabbedFrame, since it does nothing while listLayers[0] is null.
    setUpTeamRankingList();
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameTeamScoreEventRankingList::setUpTeamRankingList() {
    Layer* page = listLayers[0];
    if (!page) return;
    // The page is built again on each "onTeamRankingUpdate"; without this the new rows would lie
    // over the old ones.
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
    // At least the view's height, so a short list still hangs from the top edge: two rows need 236
    // but get 354, five rows get 590.
    const float height = std::max(kMemberViewHeight, kStandingRowHeight * static_cast<float>(rows.size()));
    Node* container = Node::create();
    container->setContentSize(Size(kListWidth, height));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int teamId = intOf(rows[i], "teamid");
        // The frame number follows the place in the reply, not a rank field of the row.
        Sprite* row = widgetpictures::pictureOrEmpty(
            widgetpictures::formatInt("image/event/team_score/frame_team_ranking_%d.png", static_cast<int>(i) + 1));
        row->setName("standing");
        // y grows upwards, so rows are counted down from the top: at height 354 their centres are
        // 295, 177 and 59.
        row->setPosition(kListWidth / 2, height - kStandingRowHeight * static_cast<float>(i) - kStandingRowHeight / 2);
        container->addChild(row, 1);
        Label* name = widgetpictures::label(false, 32, TextHAlignment::CENTER, Size(500, 40), "001960", teamName(teamRows, teamId));
        name->setAdditionalKerning(-1);
        name->setName("team_name");
        name->setPosition(200, 40);
        row->addChild(name, 1);
        Label* points = widgetpictures::label(false, 20, TextHAlignment::RIGHT, Size(300, 30), "363636",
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
    eventranking::addListView(page, container, w, kMemberViewHeight);
}

void NodeGameTeamScoreEventRankingList::setUpEventPointRankingList() {
    Layer* page = listLayers[1];
    if (!page) return;
    const DataServer* server = DataServer::getInstance();
    const int shown = shownTeamId();
    const int own = ownTeam();
    eventranking::PageSpec spec = pagingSpec();
    spec.meta = server->getTeamScoreEventPointRankingMetaData();
    spec.rows = server->getTeamScoreEventPointRankings();
    spec.listFrame = "image/event/team_score/frame_team_ranking_back.png";
    spec.viewHeight = kMemberViewHeight;
    spec.arrowTag = kMemberTag;
    spec.ownPageTag = kMemberMyPageTag;
    spec.topTag = kMemberTopTag;
    // The jump to the player's own page is allowed for the own team and for id 0, not for another
    // team: with own 3, shown 3 or 0 allows it and shown 2 does not.
    spec.ownPageAllowed = shown == own || shown == 0;
    spec.teamIconEvent = shown == 0 ? DataUser::getInstance()->liveEventDetailId : 0;
    eventranking::buildPage(this, page, spec);
    // The shown team and the switch, when the cursor stands on a team.
    auto* screen = dynamic_cast<GameTeamScoreEventTopScene*>(ownerBase);
    // The index is tested here instead of the id, because id 0 can mean a cursor outside the list
    // or a row whose "TEAM_ID" is 0; such a row still gets its name and the switch.
    const int index = screen ? screen->shownTeamIndex : 0;
    if (index < 0 || index >= static_cast<int>(teamRows.size())) return;
    const float w = visibleSize.width;
    const float y = kViewY + kMemberViewHeight + 30;
    Label* name = widgetpictures::label(false, 16, TextHAlignment::CENTER, Size(w, 30), "363636", teamName(teamRows, shown));
    name->setName("shown_team");
    name->setPosition(0, y - 15);
    page->addChild(name, 3);
    auto switchItem = [&](const char* name, void (NodeGameTeamScoreEventRankingList::*handler)(Ref*)) {
        const std::string picture = std::string("image/event/team_score/") + name + ".png";
        // The press comes after this method has returned, so the handler is captured by value; a
        // reference to the parameter would dangle.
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

// Built from the spec alone, without a look at the team cursor. No team line stands above this
// list, and its view is 424 high, 70 more than the member view.
void NodeGameTeamScoreEventRankingList::setUpHighScoreRankingList() {
    Layer* page = listLayers[2];
    if (!page) return;
    const DataServer* server = DataServer::getInstance();
    eventranking::PageSpec spec = pagingSpec();
    spec.meta = server->getTeamScoreEventHighScoreRankingMetaData();
    spec.rows = server->getTeamScoreEventHighScoreRankings();
    spec.ownRankKey = "highscoreranking";
    spec.valueKey = "highscore";
    spec.unit = "";
    spec.viewHeight = kHighScoreViewHeight;
    spec.arrowTag = kHighScoreTag;
    spec.ownPageTag = kHighScoreMyPageTag;
    spec.topTag = kHighScoreTopTag;
    eventranking::buildPage(this, page, spec);
}

void NodeGameTeamScoreEventRankingList::eventFromView(const std::string& event, Ref* sender) {
    if (event == "onTeamRankingUpdate") setUpTeamRankingList();
    // The base class gets every event, also the one handled above.
    PointEventRankingList::eventFromView(event, sender);
}

// Each flag is cleared before the event goes out, so an owner that answers at once, or a quick
// second visit, cannot cause a second request. Tab 0 asks for nothing, as setUpUi has already
// filled it.
void NodeGameTeamScoreEventRankingList::onTabChosen(int tab) {
    if (tab == 1 && needsPointRanking) {
        needsPointRanking = false;
        sendToOwner("onEventPointRankingList");
    } else if (tab == 2 && needsHighScoreRanking) {
        needsHighScoreRanking = false;
        sendToOwner("onHighScoreRankingList");
    }
}

// Only reports the wish: the panel does not move the cursor itself.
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
