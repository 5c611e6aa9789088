// The gacha table and its card sheets.
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"

using namespace masterquery;

namespace {

bool startsUnset(const Record& row) {
    for (const char* field : {"START_YEAR", "START_MONTH", "START_DAY", "START_HOUR", "START_MINUTE"}) {
        if (intOf(row, field) != 0) return false;
    }
    return true;
}

}  // namespace

const RecordList& DataMaster::getGachaData() { return getJson_v2("master_gacha_main.json"); }

RecordList DataMaster::getGachaData(bool open) {
    const RecordList& rows = getGachaData();
    if (!open) return filterByInt(rows, "ID", 0);

    RecordList result;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (intOf(*it, "ID") <= 0) continue;
        // No start at all: open whatever the end holds. Otherwise open through second 59 of the
        // END minute.
        if (startsUnset(*it) || isInPeriod(*it, 59)) result.push_back(std::move(*it));
    }
    return result;
}

Record DataMaster::getGachaData(int id) { return rowByInt("master_gacha_main.json", "ID", id); }

const RecordList& DataMaster::getGachaDetail(const std::string& sheetName) {
    return getJson_v2("master_" + sheetName + ".json");
}
