// Coop event tables: settings, categories, rewards, message-board texts and stamina prices.
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"

using namespace masterquery;

RecordList DataMaster::getCoopEventData() { return getJson_v2("master_coop_master.json"); }

Record DataMaster::getCoopEventData(int id) { return firstByInt(getCoopEventData(), "ID", id); }

RecordList DataMaster::getCoopCategory() { return getJson_v2("master_coop_category.json"); }

Record DataMaster::getCoopCategory(int id) { return firstByInt(getCoopCategory(), "ID", id); }

RecordList DataMaster::getCoopEventPersonalReward() { return getJson_v2("master_coop_personal_reward.json"); }

RecordList DataMaster::getCoopEventPersonalReward(int id) { return filterByInt(getCoopEventPersonalReward(), "ID", id); }

RecordList DataMaster::getCoopEventTeamReward() { return getJson_v2("master_coop_team_reward.json"); }

RecordList DataMaster::getCoopEventTeamReward(int id) { return filterByInt(getCoopEventTeamReward(), "ID", id); }

RecordList DataMaster::getCoopSystemMessage() { return getJson_v2("master_coop_system_message.json"); }

std::string DataMaster::getCoopSystemMessage(int id, int subId) {
    return textOf(firstByInt(getCoopSystemMessage(), "ID", id, "SUB_ID", subId), "MESSAGE");
}

RecordList DataMaster::getCoopFixedMessage() { return getJson_v2("master_coop_fixed_message.json"); }

RecordList DataMaster::getCoopFixedMessage(int type) { return filterByInt(getCoopFixedMessage(), "TYPE", type); }

std::string DataMaster::getCoopFixedMessage(int type, int subId) {
    return textOf(firstByInt(getCoopFixedMessage(), "TYPE", type, "SUB_ID", subId), "MESSAGE");
}

RecordList DataMaster::getCoopStamina() { return getJson_v2("master_coop_stamina.json"); }

Record DataMaster::getCoopStamina(int id) { return firstByInt(getCoopStamina(), "ID", id); }

RecordList DataMaster::getCoopStaminaCoin() { return getJson_v2("master_coop_stamina_coin.json"); }

int DataMaster::getCoopStaminaCoin(int count) {
    const RecordList rows = getCoopStaminaCoin();
    if (rows.empty()) return 0;
    const Record row = firstByInt(rows, "COUNT", count);
    // Counts beyond the table pay the last price.
    return intOf(row.empty() ? rows.back() : row, "COIN");
}
