/*
 * Runs the score event screen as a conversation with the server client: a request goes out, its
 * completion comes back as an event name, and eventFromView decides which panel to build or
 * refresh. onEnter prepares the rows and the song, the summary reply is stored in the player's
 * history, and only then does setUpUi build the home panel. The overrides give the base class this
 * event's own requests, meta maps and panels, so that the shared paging and result handling can
 * work with them.
 */
#include "scenes/event/GameScoreEventTopScene.h"

#include <cstdio>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"
#include "net/DataServer.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/event/EventRules.h"
#include "scenes/event/NodeGameScoreEventRankingList.h"
#include "scenes/event/NodeGameScoreEventResultAnimation.h"
#include "scenes/event/NodeGameScoreEventRewardList.h"
#include "scenes/event/NodeGameScoreEventTop.h"

using records::intOf;
using records::textOf;

engine::Scene* GameScoreEventTopScene::createScene() { return SceneRegistry::wrap(create()); }

GameScoreEventTopScene* GameScoreEventTopScene::create() { return engine::createWithInit<GameScoreEventTopScene>(); }

GameScoreEventTopScene::~GameScoreEventTopScene() = default;

bool GameScoreEventTopScene::init() {
    if (!Base::init()) return false;
    setName("GameScoreEventTopScene");
    return true;
}

void GameScoreEventTopScene::onEnter() {
    Base::onEnter();
    initValues();
    // initValues must run first because it hands the song to checkSong. While music is awaited the
    // summary request is left to onRequestResourceComplete, so the screen is not built before its
    // song has arrived.
    if (!isWaitingMusic) checkServerData();
}

void GameScoreEventTopScene::initValues() {
    // Entering the screen puts both ranking cursors back on the first row; closing a list does not
    // touch them here.
    pointRankingOffset = 0;
    highScoreRankingOffset = 0;
    scoreEventRow = DataMaster::getInstance()->getScoreEvent(DataUser::getInstance()->liveEventDetailId);
    checkSong(textOf(scoreEventRow, "BGM"));
}

void GameScoreEventTopScene::checkServerData() {
    DataServer::getInstance()->getScoreEventSummary({{"EVENT_ID", DataUser::getInstance()->liveEventDetailId}});
}

void GameScoreEventTopScene::setUpUi() {
    onPlayBgm();
    char name[96];
    // Event 12 gives "image/event/score/12/bg_event_top.png". The fixed text is 35 characters long
    // and an int adds at most 11, so the name fits the buffer.
    std::snprintf(name, sizeof name, "image/event/score/%d/bg_event_top.png",
                  DataUser::getInstance()->liveEventDetailId);
    // A background that cannot be created is left out and the rest of the screen is still built.
    // It sits at z 0, below the home panel at z 1.
    if (engine::Sprite* background = engine::Sprite::create(Manager::getPathServerImage(name))) {
        background->setAnchorPoint(engine::Vec2::ZERO);
        background->setPosition(engine::Vec2::ZERO);
        addChild(background, 0);
    }
    homePanel = NodeGameScoreEventTop::createWithParent(this);
    if (homePanel) {
        homePanel->setAnchorPoint(engine::Vec2::ZERO);
        homePanel->setPosition(engine::Vec2::ZERO);
        addChild(homePanel, 1);
    }
    showCommonHeader();
    showHomeBtn();
}

std::vector<BaseNode*> GameScoreEventTopScene::frontPanels() {
    // Before setUpUi has run there is no home panel, and an empty list keeps a null pointer from
    // reaching the caller.
    if (!homePanel) return {};
    return {homePanel};
}

// Asks for the page at the current cursor: offset 40 with 20 rows is the third page. The rows do
// not come back here; the completion event in eventFromView shows them.
void GameScoreEventTopScene::requestPointPage() {
    DataServer::getInstance()->getScoreEventPointRankingData({{"EVENT_ID", DataUser::getInstance()->liveEventDetailId},
                                                              {"OFFSET", pointRankingOffset},
                                                              {"COUNT", eventrules::kPageRows}});
}

void GameScoreEventTopScene::requestHighScorePage() {
    DataServer::getInstance()->getScoreEventHighScoreRankingData(
        {{"EVENT_ID", DataUser::getInstance()->liveEventDetailId},
         {"OFFSET", highScoreRankingOffset},
         {"COUNT", eventrules::kPageRows}});
}

Record GameScoreEventTopScene::pointRankingMeta() { return DataServer::getInstance()->getScoreEventPointRankingMetaData(); }

Record GameScoreEventTopScene::highScoreRankingMeta() { return DataServer::getInstance()->getScoreEventHighScoreRankingMetaData(); }

void GameScoreEventTopScene::showResult() {
    // Reads the summary the server client already holds and sends no request, so the summary reply
    // must have come in before a result is shown.
    const Record summary = DataServer::getInstance()->getScoreEventSummaryData();
    const Record record = {{"EVENT_ID", DataUser::getInstance()->liveEventDetailId},
                           {"POINT_RANKING", intOf(summary, "pointranking")},
                           {"POINT", intOf(summary, "totaleventpoint")}};
    addInFront(NodeGameScoreEventResultAnimation::createWithParent(this, record));
    setResultShowing(true);
}

void GameScoreEventTopScene::eventFromView(const std::string& event, engine::Ref*) {
    // Tested ahead of handleCommonEvent, so the end of the download is answered here and the
    // shared handler does not see it.
    if (event == "onRequestResourceComplete") {
        checkServerData();
    } else if (handleCommonEvent(event)) {
        // the life cycle, the friend-request notice and the result animation
    } else if (event == "onRewardList") {
        rewardList = openPagePanel(NodeGameScoreEventRewardList::createWithParent(this));
    } else if (event == "backToTopFromRewardList") {
        backToHome(rewardList);
    } else if (event == "onGetScoreEventSummaryComplete") {
        const Record summary = DataServer::getInstance()->getScoreEventSummaryData();
        DataUser* user = DataUser::getInstance();
        Record history = user->userScoreEventHistory_get(user->liveEventDetailId);
        // Lays the summary over the stored history row, so the row is read first and written back
        // whole.
        keepSummary(history, summary);
        // Opened before the update so that the write falls inside the batch and the commit below
        // decides whether it lasts.
        userdb::Batch batch;
        user->userScoreEventHistory_update(history);
        // Not stored: the notice's button reads the kept summary again.
        if (!commitOrShowSaveFailed(batch, "point event summary", "onGetScoreEventSummaryComplete")) return;
        // Reached only once the summary is stored. After a failed save nothing is built, and the
        // retry runs this whole branch again under the same event name.
        setUpUi();
    } else if (event == "onRankingList") {
        requestPointPage();
    } else if (event == "onGetScoreEventPointRankingDataComplete") {
        // One reply serves two cases: with a list open it is a page turn and the list redraws,
        // otherwise it answers the home panel's request and opens the list. The panel is thus
        // created after its first page is there to draw.
        if (rankingList) {
            rankingList->eventFromView("onPointRankingUpdate", nullptr);
        } else {
            rankingList = openPagePanel(NodeGameScoreEventRankingList::createWithParent(this));
        }
    } else if (event == "onHighScoreRankingList") {
        requestHighScorePage();
    } else if (event == "onGetScoreEventHighScoreRankingDataComplete") {
        // High scores are a view inside the ranking list, so a reply that arrives after the list
        // has closed is ignored.
        if (rankingList) rankingList->eventFromView("onHighScoreRankingUpdate", nullptr);
    } else if (event == "backToTopFromRankingList") {
        backToHome(rankingList);
    } else if (pageBy(event)) {
        // the cursor moved and its page was asked for
    }
}
