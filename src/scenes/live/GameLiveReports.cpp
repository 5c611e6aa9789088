// GameLiveScene: the reports of the chain, each sent by its game-server client sender.
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "scenes/live/GameLiveScene.h"

// Sends one report per call. The caller picks it and has already put liveState in Waiting, so no
// second report goes out until something sets the state back to Reporting.
void gameLiveSendReport(GameLiveScene* scene, LiveStateRules::Report report) {
    DataServer* server = DataServer::getInstance();
    using R = LiveStateRules::Report;
    switch (report) {
        case R::UserInfo: server->postUserInfo(); break;
        case R::Score: server->postScore(scene->scorePostRecord); break;
        case R::PartyInfo: server->postPartyInfo(); break;
        case R::ScoreEvent: server->postScoreEventData(scene->scoreEventPostRecord); break;
        case R::ExchangeEvent: server->postExchangeEventData(scene->exchangeEventPostRecord); break;
        case R::TeamScoreEvent: server->postTeamScoreEventData(scene->teamScoreEventPostRecord); break;
        case R::UserProfile: server->postUserProfile(); break;
        case R::MigrateUserMusic: server->migrateUserMusic(); break;
        case R::CoopEvent: {
            DataMaster* master = DataMaster::getInstance();
            DataUser* user = DataUser::getInstance();
            Record body;
            body["EVENT_ID"] = scene->coopEventId;
            const Record event = master->getCoopEventData(scene->coopEventId);
            // The gain is a plain difference of the two ranks held in liveResult: 12 before and 14
            // after give 2.
            const int ranksGained =
                user->liveResult["afterUserRank"].asInt() - user->liveResult["beforeUserRank"].asInt();
            // The index ties input to output: d = 2 reads CATEGORY_2 from the event and writes
            // CATEGORY_SCORE_2 into the body.
            for (int d = 1; d <= 3; ++d) {
                const std::string key = "CATEGORY_" + std::to_string(d);
                auto it = event.find(key);
                // An event without this key looks up category 0. If the record comes back empty,
                // value stays 0.0, so the body still carries all three scores.
                const Record category = master->getCoopCategory(it == event.end() ? 0 : it->second.asInt());
                double value = 0.0;
                if (!category.empty()) {
                    auto id = category.find("ID");
                    value = LiveStateRules::coopCategoryValue(id == category.end() ? 0 : id->second.asInt(),
                                                              ranksGained, scene->maxCombo, user->liveStarPoint);
                }
                body["CATEGORY_SCORE_" + std::to_string(d)] = value;
            }
            server->postCoopEventSend(body);
            break;
        }
        // Sends nothing. reportingUpdate handles None itself and leaves the scene before it would
        // call here.
        case R::None: break;
    }
}
