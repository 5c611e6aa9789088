#include "scenes/event/GameScoreEventTopScene.h"

#include <cstdio>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "app/SongCue.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserRows.h"
#include "net/DataServer.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/event/EventRules.h"
#include "scenes/event/NodeGameScoreEventRankingList.h"
#include "scenes/event/NodeGameScoreEventResultAnimation.h"
#include "scenes/event/NodeGameScoreEventRewardList.h"
#include "scenes/event/NodeGameScoreEventTop.h"

using records::intOf;
using records::textOf;

namespace {
// In front of the panels (z 1) and the background.
constexpr int kResultZOrder = 10;
}  // namespace

engine::Scene* GameScoreEventTopScene::createScene() { return SceneRegistry::wrap(create()); }

GameScoreEventTopScene* GameScoreEventTopScene::create() { return engine::createWithInit<GameScoreEventTopScene>(); }

GameScoreEventTopScene::~GameScoreEventTopScene() {
    getEventDispatcher()->removeEventListenersForTarget(this, false);
    onStopBgm();
}

bool GameScoreEventTopScene::init() {
    if (!Base::init()) return false;
    setName("GameScoreEventTopScene");
    return true;
}

void GameScoreEventTopScene::onEnter() {
    Base::onEnter();
    initValues();
    if (!isWaitingMusic) checkServerData();
}

void GameScoreEventTopScene::initValues() {
    pointRankingOffset = 0;
    highScoreRankingOffset = 0;
    scoreEventRow = DataMaster::getInstance()->getScoreEvent(DataUser::getInstance()->liveEventDetailId);
    isWaitingMusic = false;
    const std::string song = textOf(scoreEventRow, "BGM");
    // No event row (no current event) has no song to fetch: the home panel sends the player home.
    if (!song.empty() && !engine::FileUtils::getInstance()->isFileExist(Manager::getPathServerMusic(song))) {
        DataServer::getInstance()->requestMusic(song);
        isWaitingMusic = true;
    }
}

void GameScoreEventTopScene::checkServerData() {
    DataServer::getInstance()->getScoreEventSummary({{"EVENT_ID", DataUser::getInstance()->liveEventDetailId}});
}

void GameScoreEventTopScene::setUpUi() {
    onPlayBgm();
    char name[96];
    std::snprintf(name, sizeof name, "image/event/score/%d/bg_event_top.png",
                  DataUser::getInstance()->liveEventDetailId);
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

void GameScoreEventTopScene::onPlayBgm() { songcue::play(textOf(scoreEventRow, "BGM")); }

void GameScoreEventTopScene::onStopBgm() { songcue::stop(); }

template <class T>
T* GameScoreEventTopScene::openPagePanel(T* panel) {
    if (homePanel) homePanel->setVisible(false);
    if (panel) {
        panel->setAnchorPoint(engine::Vec2::ZERO);
        panel->setPosition(engine::Vec2::ZERO);
        addChild(panel, 1);
    }
    setCommonHeaderVisible(false);
    return panel;
}

template <class T>
void GameScoreEventTopScene::backToHome(T*& panel) {
    if (panel) panel->removeFromParent();
    panel = nullptr;
    if (homePanel) {
        homePanel->setVisible(true);
        homePanel->showNodes("onEndShowNodes");
    }
    setCommonHeaderVisible(true);
}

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

bool GameScoreEventTopScene::pageBy(const std::string& event) {
    static const std::string kPoint = "onPointRanking";
    static const std::string kHighScore = "onHighScoreRanking";
    static const char* const kRules[] = {"Left", "Right", "Left2", "Right2", "MyPage", "Top"};
    const bool point = event.compare(0, kPoint.size(), kPoint) == 0;
    const bool highScore = event.compare(0, kHighScore.size(), kHighScore) == 0;
    if (!point && !highScore) return false;
    const std::string rule = event.substr((point ? kPoint : kHighScore).size());
    bool known = false;
    for (const char* r : kRules) known = known || rule == r;
    if (!known) return false;
    DataServer* server = DataServer::getInstance();
    if (point) {
        pointRankingOffset = eventrules::pagedOffset(rule, pointRankingOffset,
                                                     server->getScoreEventPointRankingMetaData(), "pointranking");
        requestPointPage();
    } else {
        highScoreRankingOffset = eventrules::pagedOffset(
            rule, highScoreRankingOffset, server->getScoreEventHighScoreRankingMetaData(), "highscoreranking");
        requestHighScorePage();
    }
    return true;
}

void GameScoreEventTopScene::showResult() {
    const Record summary = DataServer::getInstance()->getScoreEventSummaryData();
    const Record record = {{"EVENT_ID", DataUser::getInstance()->liveEventDetailId},
                           {"POINT_RANKING", intOf(summary, "pointranking")},
                           {"POINT", intOf(summary, "totaleventpoint")}};
    if (auto* animation = NodeGameScoreEventResultAnimation::createWithParent(this, record)) addChild(animation, kResultZOrder);
    setHomeBtnVisible(false);
    setCommonHeaderVisible(false);
}

void GameScoreEventTopScene::eventFromView(const std::string& event, engine::Ref*) {
    if (event == "onRequestResourceComplete") {
        checkServerData();
    } else if (event == "applicationWillEnterForeground") {
        onPlayBgm();
    } else if (event == "applicationDidEnterBackground") {
        onStopBgm();
    } else if (event == "onRewardList") {
        rewardList = openPagePanel(NodeGameScoreEventRewardList::createWithParent(this));
    } else if (event == "backToTopFromRewardList") {
        backToHome(rewardList);
    } else if (event == "onGetScoreEventSummaryComplete") {
        const Record summary = DataServer::getInstance()->getScoreEventSummaryData();
        DataUser* user = DataUser::getInstance();
        Record history = user->userScoreEventHistory_get(user->liveEventDetailId);
        history["TEMP_TOTAL_EVENT_POINT"] = intOf(summary, "totaleventpoint");
        history["TEMP_HIGH_SCORE"] = intOf(summary, "highscore");
        history["SYSTEM_ACCESS_TIME"] = userrows::nowSeconds();
        user->userScoreEventHistory_update(history);
        setUpUi();
    } else if (event == "onRankingList") {
        requestPointPage();
    } else if (event == "onGetScoreEventPointRankingDataComplete") {
        if (rankingList) {
            rankingList->eventFromView("onPointRankingUpdate", nullptr);
        } else {
            rankingList = openPagePanel(NodeGameScoreEventRankingList::createWithParent(this));
        }
    } else if (event == "onHighScoreRankingList") {
        requestHighScorePage();
    } else if (event == "onGetScoreEventHighScoreRankingDataComplete") {
        if (rankingList) rankingList->eventFromView("onHighScoreRankingUpdate", nullptr);
    } else if (event == "backToTopFromRankingList") {
        backToHome(rankingList);
    } else if (pageBy(event)) {
        // the cursor moved and its page was asked for
    } else if (event == "toShowResult") {
        showResult();
    } else if (event == "onEndResultAnimation") {
        setHomeBtnVisible(true);
        setCommonHeaderVisible(true);
    } else if (event == "onPostFriendRequestComplete") {
        showPopup({{"type", 0},
                   {"title", "フレンド申請"},
                   {"message", "フレンド申請が完了しました"},
                   {"positiveSelector", ""},
                   {"positiveBtnTitle", "OK"}});
    }
}
