// Card lotteries and card drops. The card rows, rarities and new card records are in
// DataMasterUserStart.cpp.
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"

using namespace masterquery;

// Draws a random card by weight: rows sharing the table's ID with a PER of at least 1 are
// collected, drawByWeight picks one, and its CHARA_ID leads to the card row handed back.
RecordList DataMaster::getCharasByTableId(int tableId, const std::string& tableName) {
    return filterWhere(getJson_v2("master_" + tableName + ".json"),
                       [tableId](const Record& r) { return intOf(r, "ID") == tableId && intOf(r, "PER") >= 1; });
}

Record DataMaster::getRareCharaByRarePer(int tableId, const std::string& tableName) {
    const RecordList candidates = getCharasByTableId(tableId, tableName);
    if (candidates.empty()) return Record();
    const Record drawn = drawByWeight(candidates);
    if (drawn.empty()) return Record();
    // The drawn row is only a lottery entry, so its CHARA_ID is exchanged for the card's own row.
    return getCharaData(intOf(drawn, "CHARA_ID"));
}

Record DataMaster::getCharaDropData(int id) { return rowByInt("master_chara_drop.json", "ID", id); }
