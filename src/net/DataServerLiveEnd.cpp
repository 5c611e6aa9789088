/*
 * Books one coop score reply in the player database and turns the room's recorded totals into
 * personal point rewards. The battle row is found or inserted first, then its category totals are
 * overwritten, and only then are the event's reward rows looked up, matched against those totals
 * and filed. All writes happen while one batch is open, and each way out returns that batch's
 * commit, so the caller learns whether the whole reply was stored.
 */
#include "net/DataServerLiveEnd.h"

#include <cstdio>
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/PointRewards.h"
#include "platform/Clock.h"

using masterquery::cell;
using masterquery::intOf;

namespace coopsend {

bool recordBattle(const Record& scoreMap) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const int eventId = user->liveEventDetailId;
    const int room = intOf(scoreMap, "cooproom_id");
    const int now = int(engine::Clock::now());
    // The battle row, the threshold rows and the presents of one reply: one connection, one
    // transaction.
    userdb::Batch batch;

    Record battle = user->userCoopEventBattleHistory_get(eventId, room);
    if (battle.empty()) {
        battle["EVENT_ID"] = eventId;
        battle["COOPROOM_ID"] = room;
        battle["START_TIME"] = intOf(scoreMap, "startdate");
        battle["STATUS"] = 2;
        battle["STAMINA_COIN_CNT"] = 0;
        battle["CATEGORY_1_GET"] = 0.0;
        battle["CATEGORY_2_GET"] = 0.0;
        battle["CATEGORY_3_GET"] = 0.0;
        battle["SYSTEM_FIRST_TIME"] = now;
        user->userCoopEventBattleHistory_insert(battle);
    }
    // Outside a running battle the totals stay as they were, but the commit is still needed to
    // keep a row inserted just above.
    if (intOf(scoreMap, "started") != 1 || intOf(scoreMap, "finished") != 0) return batch.commit();

    for (int n = 1; n <= 3; ++n)
        battle["CATEGORY_" + std::to_string(n) + "_GET"] =
            cell(scoreMap, "category_score_" + std::to_string(n) + "t").asDouble();
    user->userCoopEventBattleHistory_update(battle);

    // An event missing from the master data grants nothing (its totals are recorded above).
    const Record event = master->getCoopEventData(eventId);
    if (event.empty()) return batch.commit();
    const RecordList rewards = master->getCoopEventPersonalReward(intOf(event, "PERSONAL_REWARD_ID"));
    char tag[64];
    std::snprintf(tag, sizeof tag, "C_PT_%i_%i", eventId, room);
    // Read once before the loop, so each counting category is measured against the same earlier
    // mark and adds to the same grant.
    const int recorded = pointrewards::highestPoint(user->userCoopEventPointReward_get(eventId, room));
    pointrewards::Grant grant;
    // Only a category whose row has "ID" 3 counts; a category id without a row does not.
    for (int n = 1; n <= 3; ++n) {
        const Record category = master->getCoopCategory(intOf(event, "CATEGORY_" + std::to_string(n)));
        if (intOf(category, "ID") != 3) continue;
        // The cast drops the fraction: a total of 1999.7 is passed on as 1999.
        const int reached = int(cell(battle, "CATEGORY_" + std::to_string(n) + "_GET").asDouble());
        pointrewards::choose(rewards, recorded, reached, tag, grant);
    }
    pointrewards::file(DataUser::PointRewardTable::CoopEvent, {{"EVENT_ID", eventId}, {"COOPROOM_ID", room}}, grant,
                       tag, now);
    return batch.commit();
}

}  // namespace coopsend
