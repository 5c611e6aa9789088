// The shop's product rows and the point-event item table, as the player economy reads them.
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"

Record DataMaster::getPurchaseDetail(const std::string& productId) {
    return masterquery::firstWhere(getJson_v2("master_jewel.json"), [&](const Record& row) {
        return masterquery::textOf(row, "PRODUCT_ID") == productId;
    });
}

const RecordList& DataMaster::getScoreEventItemData() { return getJson_v2("master_score_event_item.json"); }

Record DataMaster::getScoreEventItemData(int id) {
    return rowByInt("master_score_event_item.json", "ID", id);
}
