/*
 * Shows a score event's rankings on two tabbed pages, one for event points and one for high
 * scores. initValues has to run before setUpUi, which takes the background from the event row
 * loaded there. The points page is built together with the frame, while the high score page waits
 * until a tab choice makes the panel notify its owner. Both pages go through buildPage, which
 * fills one shared page spec from the lists held by DataServer.
 */
#include "scenes/event/NodeGameScoreEventRankingList.h"

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Scene.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::textOf;

NodeGameScoreEventRankingList* NodeGameScoreEventRankingList::createWithParent(Base* owner) {
    return BaseNode::createFor<NodeGameScoreEventRankingList>(owner);
}

NodeGameScoreEventRankingList::~NodeGameScoreEventRankingList() = default;

bool NodeGameScoreEventRankingList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameScoreEventRankingList");
    return true;
}

void NodeGameScoreEventRankingList::initValues() {
    isHighScorePending = true;
    scoreEventRow = DataMaster::getInstance()->getScoreEvent(DataUser::getInstance()->liveEventDetailId);
}

std::string NodeGameScoreEventRankingList::tabPicture(int tab, bool on) const {
    // Tabs count from 0 but the pictures from 1: tab 0 switched on gives btn_ranking_top_1_on.png.
    return widgetpictures::formatInt(on ? "image/event/btn_ranking_top_%d_on.png" : "image/event/btn_ranking_top_%d_off.png",
                                  tab + 1);
}

void NodeGameScoreEventRankingList::setUpUi() {
    addTabbedFrame(textOf(scoreEventRow, "BG"), "image/event/frame_ranking_top.png",
                   {{102, "tab_point", "page_point"}, {300, "tab_high_score", "page_high_score"}});
    setUpEventPointRankingList();
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameScoreEventRankingList::setUpEventPointRankingList() { buildPage(false); }

void NodeGameScoreEventRankingList::setUpHighScoreRankingList() { buildPage(true); }

// Reads whatever lists DataServer holds at the time of the call, so the ranking data has to be
// there before. The two pages use separate tag constants for arrow, own page and top.
void NodeGameScoreEventRankingList::buildPage(bool highScore) {
    Layer* page = pages[highScore ? 1 : 0];
    if (!page) return;
    const DataServer* server = DataServer::getInstance();
    eventranking::PageSpec spec = pagingSpec();
    spec.meta = highScore ? server->getScoreEventHighScoreRankingMetaData() : server->getScoreEventPointRankingMetaData();
    spec.rows = highScore ? server->getScoreEventHighScoreRankings() : server->getScoreEventPointRankings();
    spec.ownRankKey = highScore ? "highscoreranking" : "pointranking";
    spec.valueKey = highScore ? "highscore" : "totaleventpoint";
    spec.unit = highScore ? "" : " Pt";
    spec.viewHeight = kListHeightMin;
    spec.arrowTag = highScore ? kHighScoreArrowTag : kPointArrowTag;
    spec.ownPageTag = highScore ? kHighScoreMyPageTag : kPointMyPageTag;
    spec.topTag = highScore ? kHighScoreTopTag : kPointTopTag;
    eventranking::buildPage(this, page, spec);
}

void NodeGameScoreEventRankingList::onTabChosen(int) {
    if (isHighScorePending) {
        // Cleared before the owner is told, so the message goes out once until initValues sets the
        // flag again, whichever tab was chosen.
        isHighScorePending = false;
        sendToOwner("onHighScoreRankingList");
    }
}
