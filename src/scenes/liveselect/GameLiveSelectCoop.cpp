// The live select scene: the live start. Before the switch to the live the scene finds out
// whether the coming live is a battle of the coop event: when a coop event is open, the game
// server says whether the player's team is in a running battle and until when.
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "scenes/coop/CoopEventWindow.h"
#include "scenes/liveselect/GameLiveSelectScene.h"

using records::intOf;

namespace {

constexpr int kLiveSceneId = 20;

}  // namespace

void GameLiveSelectScene::gotoLive(const std::string&, engine::Ref*) {
    engine::Director::getInstance()->purgeCachedData();
    stopSampleMusic();
    DataUser::getInstance()->isCoopEventLive = false;
    coopEventId = coopevent::runningCoopEventId();
    if (coopEventId < 1) {
        coopEventId = 0;
        Manager::gotoScene(kLiveSceneId);
        return;
    }
    Record request;
    request["EVENT_ID"] = coopEventId;
    request["GET_LIST"] = 0;
    request["MODIFY"] = 0;
    coopCheckPending_ = true;
    DataServer::getInstance()->getCoopEventStatus(request);
}

void GameLiveSelectScene::onCoopEventStatus(const std::string& event, engine::Ref*) {
    if (!coopCheckPending_) return;
    coopCheckPending_ = false;
    DataUser* user = DataUser::getInstance();
    user->coopEventBattleEndTime = 0;
    if (event == "onGetCoopEventStatusComplete") {
        const Record status = DataServer::getInstance()->getCoopEventStatusData();
        const bool battle =
            intOf(status, "ENTRY") == 1 && intOf(status, "started") == 1 && intOf(status, "finished") == 0;
        if (battle) {
            user->isCoopEventLive = true;
            user->coopEventBattleEndTime =
                intOf(status, "startdate") +
                60 * intOf(DataMaster::getInstance()->getCoopEventData(coopEventId), "BATTLE_TIME");
        }
    }
    // A check that ends otherwise (the entry closed, the event over, no room) starts an ordinary
    // live, so the start button never stays hidden with nowhere to go.
    Manager::gotoScene(kLiveSceneId);
}
