// Coop event tables: settings, categories, rewards, message-board texts and stamina prices.
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"

using namespace masterquery;

// Serves the coop tables by whole table, by ID or by a pair of keys. Overloads without an argument
// return the full table by reference, and the keyed ones search it for a single row, a list of
// rows or one text. The stamina price is the one lookup with a fallback of its own.
const RecordList& DataMaster::getCoopEventData() { return getJson_v2("master_coop_master.json"); }

Record DataMaster::getCoopEventData(int id) { return rowByInt("master_coop_master.json", "ID", id); }

const RecordList& DataMaster::getCoopCategory() { return getJson_v2("master_coop_category.json"); }

Record DataMaster::getCoopCategory(int id) { return rowByInt("master_coop_category.json", "ID", id); }

const RecordList& DataMaster::getCoopEventPersonalReward() { return getJson_v2("master_coop_personal_reward.json"); }

// A list, because several reward rows can share one event's ID.
RecordList DataMaster::getCoopEventPersonalReward(int id) { return filterByInt(getCoopEventPersonalReward(), "ID", id); }

const RecordList& DataMaster::getCoopEventTeamReward() { return getJson_v2("master_coop_team_reward.json"); }

RecordList DataMaster::getCoopEventTeamReward(int id) { return filterByInt(getCoopEventTeamReward(), "ID", id); }

const RecordList& DataMaster::getCoopSystemMessage() { return getJson_v2("master_coop_system_message.json"); }

// ID and SUB_ID together select the row, and only its MESSAGE text is returned.
std::string DataMaster::getCoopSystemMessage(int id, int subId) {
    return textOf(firstByInt(getCoopSystemMessage(), "ID", id, "SUB_ID", subId), "MESSAGE");
}

const RecordList& DataMaster::getCoopFixedMessage() { return getJson_v2("master_coop_fixed_message.json"); }

RecordList DataMaster::getCoopFixedMessage(int type) { return filterByInt(getCoopFixedMessage(), "TYPE", type); }

// Narrows the list of the one-argument overload to a single text: TYPE picks the group and SUB_ID
// the line in it.
std::string DataMaster::getCoopFixedMessage(int type, int subId) {
    return textOf(firstByInt(getCoopFixedMessage(), "TYPE", type, "SUB_ID", subId), "MESSAGE");
}

const RecordList& DataMaster::getCoopStamina() { return getJson_v2("master_coop_stamina.json"); }

Record DataMaster::getCoopStamina(int id) { return rowByInt("master_coop_stamina.json", "ID", id); }

const RecordList& DataMaster::getCoopStaminaCoin() { return getJson_v2("master_coop_stamina_coin.json"); }

int DataMaster::getCoopStaminaCoin(int count) {
    const RecordList& rows = getCoopStaminaCoin();
    // Must come before the fallback below, since back() on an empty list is undefined.
    if (rows.empty()) return 0;
    // COUNT is matched exactly. If the last row is COUNT 5 with COIN 50, a count of 8 finds no row
    // and costs 50.
    const Record row = firstByInt(rows, "COUNT", count);
    // Counts beyond the table pay the last price.
    return intOf(row.empty() ? rows.back() : row, "COIN");
}
