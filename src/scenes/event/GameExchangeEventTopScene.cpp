/*
 * Takes the player from entry to the home panel through a chain of server replies that all come
 * back by way of eventFromView. onEnter has initValues read the event rows and decide whether the
 * song must be fetched; either at once or after the download, checkServerData asks for the points,
 * and the reply runs setUpUi. From then on the scene mainly relays results to the panel it holds.
 */
#include "scenes/event/GameExchangeEventTopScene.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "app/SongCue.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Scene.h"
#include "scenes/event/NodeGameExchangeEventTop.h"

using records::textOf;

engine::Scene* GameExchangeEventTopScene::createScene() { return SceneRegistry::wrap(create()); }

GameExchangeEventTopScene* GameExchangeEventTopScene::create() {
    return engine::createWithInit<GameExchangeEventTopScene>();
}

GameExchangeEventTopScene::~GameExchangeEventTopScene() {
    // Drops the listeners filed under this scene as their target, so that none of them can call
    // into a destroyed object.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    onStopBgm();
}

bool GameExchangeEventTopScene::init() {
    if (!Base::init()) return false;
    setName("GameExchangeEventTopScene");
    return true;
}

void GameExchangeEventTopScene::onEnter() {
    Base::onEnter();
    initValues();
    if (eventRecord.empty() || exchangeRecord.empty()) {
        // No rows for the current event: nothing to show here.
        Manager::gotoScene(0);
        // Leaves before the point query, which would otherwise be sent for an event that has no
        // rows.
        return;
    }
    if (!isDownloadPending) checkServerData();
}

void GameExchangeEventTopScene::initValues() {
    const DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    previousSceneId = user->previousSceneId;
    eventRecord = master->getEvent(user->liveEventId);
    exchangeRecord = master->getExchangeEvent(user->liveEventDetailId);
    isDownloadPending = false;
    const std::string cue = textOf(exchangeRecord, "BGM");
    // Without a cue name there is nothing to download, so isDownloadPending stays false and entry
    // can go straight on to the point query.
    if (cue.empty() || exchangeRecord.empty()) return;
    if (!engine::FileUtils::getInstance()->isFileExist(Manager::getPathServerMusic(cue))) {
        DataServer::getInstance()->requestMusic(cue);
        // Makes onEnter hold back the point query; the download's completion event sends it
        // instead.
        isDownloadPending = true;
    }
}

void GameExchangeEventTopScene::checkServerData() {
    Record query;
    query["EVENT_ID"] = DataUser::getInstance()->liveEventDetailId;
    // The panel spends points through this same call with a negative EVENT_POINT, so 0 asks for
    // the balance without spending.
    query["EVENT_POINT"] = 0;
    DataServer::getInstance()->postExchangeEventData(query);
}

void GameExchangeEventTopScene::setUpUi() {
    onPlayBgm();
    NodeGameExchangeEventTop* made = NodeGameExchangeEventTop::createWithParent(this);
    if (!made) return;
    made->setAnchorPoint(engine::Vec2::ZERO);
    made->setPosition(engine::Vec2::ZERO);
    addChild(made, 1);
    // Set only after the panel has become a child, so the relay in eventFromView never reaches a
    // panel outside the tree.
    panel = made;
}

void GameExchangeEventTopScene::onPlayBgm() { songcue::play(textOf(exchangeRecord, "BGM")); }

void GameExchangeEventTopScene::onStopBgm() { songcue::stop(); }

void GameExchangeEventTopScene::eventFromView(const std::string& event, engine::Ref*) {
    if (event == "onRequestResourceComplete") checkServerData();
    if (event == "applicationWillEnterForeground") onPlayBgm();
    if (event == "applicationDidEnterBackground") onStopBgm();
    if (event == "onBack") Manager::gotoScene(previousSceneId, 0);
    if (event == "onPostExchangeEventDataComplete") setUpUi();
    // These replies belong to an exchange started in the panel. They are passed on with a null
    // sender, and dropped while no panel exists.
    for (const char* forwarded : {"onPostExchangeEventDataComplete300", "onPostExchangeEventDataComplete301",
                                  "onPostCampaignDataComplete", "onPostCampaignDataComplete20x",
                                  "onExchangeSaveRetry", "onCampaignSaveRetry"}) {
        if (event == forwarded && panel) panel->eventFromView(event, nullptr);
    }
}
