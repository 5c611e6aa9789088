/*
 * Runs the team score event screen, where one summary reply can mean three things: build the
 * screen, open the ranking list or refresh it. onEnter fixes the event's phase and loads the rows,
 * checkServerData asks for the summary, and saveSummary must store it before setUpUi reads the
 * player's team from the history. Member rankings depend on two cursors, the shown team and the
 * page offset, while the high-score ranking has an offset alone. Choosing a team ends in a fresh
 * entry to the scene, not in a change of panels.
 */
#include "scenes/event/GameTeamScoreEventTopScene.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"
#include "net/DataServer.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "scenes/event/EventRules.h"
#include "scenes/event/NodeGameTeamScoreEventRankingList.h"
#include "scenes/event/NodeGameTeamScoreEventResultAnimation.h"
#include "scenes/event/NodeGameTeamScoreEventRewardList.h"
#include "scenes/event/NodeGameTeamScoreEventTeamSelect.h"
#include "scenes/event/NodeGameTeamScoreEventTop.h"
#include "widgets/WidgetPictures.h"

using records::intOf;
using records::textOf;

engine::Scene* GameTeamScoreEventTopScene::createScene() { return SceneRegistry::wrap(create()); }

GameTeamScoreEventTopScene* GameTeamScoreEventTopScene::create() {
    return engine::createWithInit<GameTeamScoreEventTopScene>();
}

GameTeamScoreEventTopScene::~GameTeamScoreEventTopScene() = default;

bool GameTeamScoreEventTopScene::init() {
    if (!Base::init()) return false;
    setName("GameTeamScoreEventTopScene");
    return true;
}

void GameTeamScoreEventTopScene::onEnter() {
    Base::onEnter();
    // The order of the two tests matters: initValues both does the period check and hands over the
    // song. If it returns false the scene is already being left and no request is sent.
    if (initValues() && !isWaitingMusic) checkServerData();
}

bool GameTeamScoreEventTopScene::initValues() {
    // Makes the next summary reply build the screen; later ones serve the ranking list.
    isFirstSummary = true;
    pointRankingOffset = 0;
    highScoreRankingOffset = 0;
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    teamRows = master->getTeamScoreEventTeam(user->liveEventDetailId);
    eventRow = master->getEvent(user->liveEventId);
    teamScoreEventRow = master->getTeamScoreEvent(user->liveEventDetailId);
    // Worked out once on entry and kept. setUpUi uses this value, so an event that passes END
    // while the screen is loading still counts as being in its play period.
    phase = eventrules::phaseOf(eventRow, userrows::nowSeconds());
    // Checked before checkSong, so that no song is asked for on behalf of an event that is not
    // running.
    if (phase == eventrules::kOutsidePeriod) {
        Manager::gotoScene(0);
        return false;
    }
    checkSong(textOf(teamScoreEventRow, "BGM"));
    return true;
}

void GameTeamScoreEventTopScene::checkServerData() {
    DataServer::getInstance()->getTeamScoreEventSummary({{"EVENT_ID", DataUser::getInstance()->liveEventDetailId}});
}

void GameTeamScoreEventTopScene::setUpUi() {
    onPlayBgm();
    DataUser* user = DataUser::getInstance();
    engine::Sprite* background = widgetpictures::pictureOrEmpty(
        eventparts::serverPicture("image/event/team_score/%d/bg_event_top.png", user->liveEventDetailId));
    background->setAnchorPoint(engine::Vec2::ZERO);
    addChild(background, 0);
    // Holds whichever of the two panels gets built, so that both share the placing code below; the
    // pointer of the other one stays null.
    BaseNode* front = nullptr;
    // The history is read after saveSummary has updated it. The choice appears only when TEAM_ID
    // is 0 and the phase is play: a player without a team who comes in the tally or result period
    // gets the home panel, since joining is no longer offered.
    if (intOf(user->userTeamScoreEventHistory_get(user->liveEventDetailId), "TEAM_ID") != 0 ||
        phase != eventrules::kPlayPeriod) {
        front = homePanel = NodeGameTeamScoreEventTop::createWithParent(this);
    } else {
        front = teamSelect =
            NodeGameTeamScoreEventTeamSelect::createWithParent(this, {{"EVENT_ID", user->liveEventDetailId}});
    }
    if (front) {
        front->setAnchorPoint(engine::Vec2::ZERO);
        front->setPosition(engine::Vec2::ZERO);
        addChild(front, 1);
    }
    showCommonHeader();
    showHomeBtn();
}

// setUpUi builds either the home panel or the team choice, so both pointers are tested and a
// missing one is left out.
std::vector<BaseNode*> GameTeamScoreEventTopScene::frontPanels() {
    std::vector<BaseNode*> panels;
    if (homePanel) panels.push_back(static_cast<BaseNode*>(homePanel));
    if (teamSelect) panels.push_back(static_cast<BaseNode*>(teamSelect));
    return panels;
}

// Merges the kept summary into the history row and writes it in one batch. The event name given to
// the commit is the one that leads back here, so a retry repeats the save from the server client's
// copy without a new request.
bool GameTeamScoreEventTopScene::saveSummary() {
    DataUser* user = DataUser::getInstance();
    const Record summary = DataServer::getInstance()->getTeamScoreEventSummaryData();
    Record history = user->userTeamScoreEventHistory_get(user->liveEventDetailId);
    keepSummary(history, summary);
    userdb::Batch batch;
    user->userTeamScoreEventHistory_update(history);
    // Not stored: the notice's button reads the kept summary again.
    return commitOrShowSaveFailed(batch, "team event summary", "onGetTeamScoreEventSummaryComplete");
}

void GameTeamScoreEventTopScene::requestPointPage() {
    if (teamRows.empty()) return;  // no team, no member ranking
    // The index is in range because it starts at 0 and stepTeam wraps it by the number of rows;
    // teamRows is loaded in initValues and not changed afterwards.
    const Record& team = teamRows[static_cast<size_t>(shownTeamIndex)];
    DataServer::getInstance()->getTeamScoreEventPointRankingData({{"EVENT_ID", DataUser::getInstance()->liveEventDetailId},
                                                                  {"OFFSET", pointRankingOffset},
                                                                  {"COUNT", eventrules::kPageRows},
                                                                  {"TEAM_ID", intOf(team, "TEAM_ID")}});
}

// Carries no TEAM_ID, unlike the member page, so stepping through the teams has no effect on this
// ranking.
void GameTeamScoreEventTopScene::requestHighScorePage() {
    DataServer::getInstance()->getTeamScoreEventHighScoreRankingData(
        {{"EVENT_ID", DataUser::getInstance()->liveEventDetailId},
         {"OFFSET", highScoreRankingOffset},
         {"COUNT", eventrules::kPageRows}});
}

void GameTeamScoreEventTopScene::stepTeam(int step) {
    if (teamRows.empty()) return;
    const int teams = static_cast<int>(teamRows.size());
    // In C++ the remainder of a negative number is negative, hence the second step. With 3 teams,
    // going back from 0 gives -1, then 2; going on from 2 gives 0.
    shownTeamIndex = ((shownTeamIndex + step) % teams + teams) % teams;
    // The offset belonged to the former team's ranking, which may be longer than the new one, so
    // the new team starts at its first row.
    pointRankingOffset = 0;
    requestPointPage();
}

Record GameTeamScoreEventTopScene::pointRankingMeta() { return DataServer::getInstance()->getTeamScoreEventPointRankingMetaData(); }

Record GameTeamScoreEventTopScene::highScoreRankingMeta() { return DataServer::getInstance()->getTeamScoreEventHighScoreRankingMetaData(); }

void GameTeamScoreEventTopScene::showResult() {
    DataServer* server = DataServer::getInstance();
    DataUser* user = DataUser::getInstance();
    const Record summary = server->getTeamScoreEventSummaryData();
    const int ownTeam = intOf(user->userTeamScoreEventHistory_get(user->liveEventDetailId), "TEAM_ID");
    // Stays 0 when the summary has no row for the player's team.
    int teamRanking = 0;
    for (const Record& row : server->getTeamScoreEventSummaryDatas())
        if (intOf(row, "teamid") == ownTeam) teamRanking = intOf(row, "ranking");  // the last row of the team
    // Joins three sources: the player's own summary, the team rows that came with it and the team
    // number stored in the history. All must be in place, so a result can be shown only after a
    // summary has been saved.
    const Record record = {{"EVENT_ID", user->liveEventDetailId},
                           {"POINT_RANKING", intOf(summary, "teampointranking")},
                           {"POINT", intOf(summary, "totaleventpoint")},
                           {"ALL_POINT_RANKING", intOf(summary, "allpointranking")},
                           {"TEAM_RANKING", teamRanking}};
    addInFront(NodeGameTeamScoreEventResultAnimation::createWithParent(this, record));
    setResultShowing(true);
}

void GameTeamScoreEventTopScene::onTeamDecided() {
    // The chosen team is read from the choice panel, so without that panel there is nothing to
    // store or post.
    if (!teamSelect) return;
    DataUser* user = DataUser::getInstance();
    const int team = teamSelect->selectedTeamId;
    Record history = user->userTeamScoreEventHistory_get(user->liveEventDetailId);
    history["TEAM_ID"] = team;
    history["SYSTEM_ACCESS_TIME"] = userrows::nowSeconds();
    user->userTeamScoreEventHistory_update(history);
    // Sends the choice with no points and no score. The scene moves on only when the post's
    // completion event arrives.
    DataServer::getInstance()->postTeamScoreEventData(
        {{"EVENT_ID", user->liveEventDetailId}, {"EVENT_POINT", 0}, {"SCORE", 0}, {"TEAM_ID", team}});
}

void GameTeamScoreEventTopScene::eventFromView(const std::string& event, engine::Ref*) {
    if (event == "onRequestResourceComplete") {
        checkServerData();
    } else if (handleCommonEvent(event)) {
        // the life cycle, the friend-request notice and the result animation
    } else if (event == "onRewardList") {
        rewardList = openPagePanel(NodeGameTeamScoreEventRewardList::createWithParent(this));
    } else if (event == "backToTopFromRewardList") {
        backToHome(rewardList);
    } else if (event == "onGetTeamScoreEventSummaryComplete") {
        // On a failed save isFirstSummary keeps its value, so the retry still takes the branch
        // that the first reply would have taken.
        if (!saveSummary()) return;
        if (isFirstSummary) {
            setUpUi();
            isFirstSummary = false;
        } else if (rankingList) {
            // The summary also carries the team standings, so an open list needs just the word to
            // redraw them.
            rankingList->eventFromView("onTeamRankingUpdate", nullptr);
        } else {
            rankingList = openPagePanel(NodeGameTeamScoreEventRankingList::createWithParent(this));
        }
    } else if (event == "onRankingList") {
        // Opens nothing yet. The team ranking is drawn from the summary, so a new one is fetched
        // and its reply opens the list.
        checkServerData();
    } else if (event == "onEventPointRankingList") {
        // The member ranking starts with the first team in teamRows, not with the player's own.
        shownTeamIndex = 0;
        requestPointPage();
    } else if (event == "onPointRankingLeft3") {
        // These two names step the team and have branches of their own ahead of pageBy, which
        // moves the page within a team.
        stepTeam(-1);
    } else if (event == "onPointRankingRight3") {
        stepTeam(+1);
    } else if (event == "onHighScoreRankingList") {
        requestHighScorePage();
    } else if (event == "onGetTeamScoreEventPointRankingDataComplete") {
        if (rankingList) rankingList->eventFromView("onPointRankingUpdate", nullptr);
    } else if (event == "onGetTeamScoreEventHighScoreRankingDataComplete") {
        if (rankingList) rankingList->eventFromView("onHighScoreRankingUpdate", nullptr);
    } else if (event == "backToTopFromRankingList") {
        // The page cursors are left alone here, so they outlast the closed list.
        backToHome(rankingList);
    } else if (pageBy(event)) {
        // the cursor moved and its page was asked for
    } else if (event == "onTeamDecided") {
        onTeamDecided();
    } else if (event == "onPostTeamScoreEventDataComplete") {
        // setUpUi runs for the first summary only, so entering the scene again is what replaces
        // the team choice. The stored TEAM_ID is then no longer 0 and the home panel comes up.
        Manager::gotoScene(3000);
    }
}
