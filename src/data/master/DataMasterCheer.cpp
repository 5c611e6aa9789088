// Cheer ranking events: the event table arranged around now, and the tables its rows name.
#include <algorithm>
#include <string>
#include <vector>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "platform/Clock.h"

using namespace masterquery;

// Sorts ranking events into past, running and future around the current time, and looks up the
// pickup, stage and reward rows by ID. Overloads without an argument give the whole table by
// reference, and those with an ID give copies of the matching rows. Only the arrangement by date
// computes anything: it works on copies and adds its own fields to them.
const RecordList& DataMaster::getRankingEventInfo() { return getJson_v2("master_ranking_event.json"); }

Record DataMaster::getRankingEventInfo(int id) { return rowByInt("master_ranking_event.json", "ID", id); }

// Past events come first, then running and future ones mixed in table order. Rows with a nonzero
// CLOSE are left out and not counted.
RecordList DataMaster::getRankingEventInfoByDate() {
    // An event runs from second 0 of its START minute through second 59 of its END minute.
    const RecordList& rows = getRankingEventInfo();
    // Read once for both passes, so an event ending meanwhile cannot be past in one and running in
    // the other.
    const time_t now = engine::Clock::now();
    RecordList result;
    int past = 0;
    int current = 0;
    int future = 0;
    for (const Record& row : rows) {
        if (intOf(row, "CLOSE") != 0 || !(now > getPeriodTime(row, "END_", 59))) continue;
        // The table is shared and const, so OPEN is written to a copy.
        Record copy = row;
        copy["OPEN"] = -1;
        result.push_back(std::move(copy));
        ++past;
    }
    for (const Record& row : rows) {
        if (intOf(row, "CLOSE") != 0) continue;
        const time_t start = getPeriodTime(row, "START_", 0);
        const time_t end = getPeriodTime(row, "END_", 59);
        // OPEN is -1 for past, 0 for running and 1 for future events.
        int open;
        if (start <= now && now <= end) {
            open = 0;
            ++current;
        } else if (now < start) {
            open = 1;
            ++future;
        } else {
            // Already added by the first pass.
            continue;
        }
        Record copy = row;
        copy["OPEN"] = open;
        result.push_back(std::move(copy));
    }
    // The totals travel on the last row only, so read them before reordering the list. With 2
    // past, 1 running and 3 future events, the sixth row holds PAST_NUM 2, CUR_NUM 1 and FEAT_NUM
    // 3. An empty result has no row to carry them, and back() on it would be undefined.
    if (!result.empty()) {
        Record& last = result.back();
        last["PAST_NUM"] = past;
        last["FEAT_NUM"] = future;
        last["CUR_NUM"] = current;
    }
    return result;
}

const RecordList& DataMaster::getRankingEventPickup() { return getJson_v2("master_pickup_type.json"); }

RecordList DataMaster::getRankingEventPickup(int id) { return filterByInt(getRankingEventPickup(), "ID", id); }

// Gives the ID of each pickup row naming this girl, in table order with repeats kept, or an empty
// vector.
std::vector<int> DataMaster::getRankingEventPickup4Girl(int girlId) {
    std::vector<int> ids;
    for (const Record& r : getRankingEventPickup()) {
        if (intOf(r, "GIRL_ID") == girlId) ids.push_back(intOf(r, "ID"));
    }
    return ids;
}

const RecordList& DataMaster::getRankingEventStageType() { return getJson_v2("master_stage_type.json"); }

RecordList DataMaster::getRankingEventStageType(int id) { return filterByInt(getRankingEventStageType(), "ID", id); }

const RecordList& DataMaster::getRankingEventIdolReward() { return getJson_v2("master_idol_reward.json"); }

Record DataMaster::getRankingEventIdolReward(int id) { return rowByInt("master_idol_reward.json", "ID", id); }

const RecordList& DataMaster::getRankingEventIdoluserReward() { return getJson_v2("master_idoluser_reward.json"); }

RecordList DataMaster::getRankingEventIdoluserReward(int id) {
    return filterByInt(getRankingEventIdoluserReward(), "ID", id);
}

const RecordList& DataMaster::getRankingEventTotaluserReward() { return getJson_v2("master_totaluser_reward.json"); }

RecordList DataMaster::getRankingEventTotaluserReward(int id) {
    return filterByInt(getRankingEventTotaluserReward(), "ID", id);
}

const RecordList& DataMaster::getRankingEventPointuserReward() { return getJson_v2("master_pointuser_reward.json"); }

RecordList DataMaster::getRankingEventPointuserReward(int id) {
    return filterByInt(getRankingEventPointuserReward(), "ID", id);
}
