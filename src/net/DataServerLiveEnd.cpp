#include "net/DataServerLiveEnd.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using masterquery::cell;
using masterquery::intOf;

namespace coopsend {

namespace {
std::string decimal(int value) { return std::to_string(value); }

Record presentRow(const Record& reward, const std::string& tag, int now) {
    Record present;
    present["EVENT"] = tag;
    present["EVENT_ID"] = intOf(reward, "POINT");
    present["TITLE"] = cell(reward, "TITLE").asString();
    present["MESSAGE"] = cell(reward, "MESSAGE").asString();
    const int type = intOf(reward, "ITEM_TYPE");
    present["ITEM_TYPE"] = decimal(type);
    if (type == 5) {
        char plate[48];
        std::snprintf(plate, sizeof plate, "[%d,%d]", 0, intOf(reward, "ITEM_ID"));
        present["ITEM_ID"] = std::string(plate);
        present["ITEM_NUM"] = decimal(intOf(reward, "POINT"));
    } else {
        present["ITEM_ID"] = decimal(intOf(reward, "ITEM_ID"));
        present["ITEM_NUM"] = decimal(intOf(reward, "ITEM_NUM"));
    }
    present["STATUS"] = 0;
    present["SYSTEM_FIRST_TIME"] = now;
    present["SYSTEM_ACCESS_TIME"] = now;
    return present;
}
}  // namespace

void recordBattle(const Record& scoreMap) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const int eventId = user->liveEventDetailId;
    const int room = intOf(scoreMap, "cooproom_id");
    const int now = int(engine::Clock::now());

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
    if (intOf(scoreMap, "started") != 1 || intOf(scoreMap, "finished") != 0) return;

    for (int n = 1; n <= 3; ++n)
        battle["CATEGORY_" + std::to_string(n) + "_GET"] =
            cell(scoreMap, "category_score_" + std::to_string(n) + "t").asDouble();
    user->userCoopEventBattleHistory_update(battle);

    const Record event = master->getCoopEventData(eventId);
    const RecordList rewards = master->getCoopEventPersonalReward(intOf(event, "PERSONAL_REWARD_ID"));
    char tag[64];
    std::snprintf(tag, sizeof tag, "C_PT_%i_%i", eventId, room);
    for (int n = 1; n <= 3; ++n) {
        const Record category = master->getCoopCategory(intOf(event, "CATEGORY_" + std::to_string(n)));
        if (intOf(category, "ID") != 3) continue;
        const int reached = int(cell(battle, "CATEGORY_" + std::to_string(n) + "_GET").asDouble());
        int highest = 0;
        for (const Record& granted : user->userCoopEventPointReward_get(eventId, room))
            highest = std::max(highest, intOf(granted, "POINT"));
        std::vector<int> points;
        RecordList rows;
        for (const Record& reward : rewards) {
            const int point = intOf(reward, "POINT");
            if (point <= highest || point > reached) continue;
            if (!user->userPresent_get(tag, decimal(point)).empty()) continue;
            rows.push_back(reward);
            if (std::find(points.begin(), points.end(), point) == points.end()) points.push_back(point);
        }
        for (int point : points)
            user->userCoopEventPointReward_insert({{"EVENT_ID", eventId}, {"COOPROOM_ID", room}, {"POINT", point},
                                                  {"STATUS", 1}, {"SYSTEM_FIRST_TIME", now}});
        for (const Record& reward : rows) user->userPresent_insert(presentRow(reward, tag, now));
    }
}

}  // namespace coopsend
