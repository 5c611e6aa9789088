/*
 * Picks the coop event running now from the master data, and keeps the player's battle row per
 * event and room: fetched or inserted first, then moved between statuses, with each change written
 * to the user data.
 */
#include "scenes/coop/CoopEventWindow.h"

#include "data/Record.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using records::intOf;

namespace {

constexpr int kCoopEvent = 4;

}  // namespace

namespace coopevent {

int runningCoopEventId() {
    const RecordList events = DataMaster::getInstance()->getOpenEventsCompleteFinish();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (intOf(*it, "TYPE") != kCoopEvent) continue;
        // A coop row outside its window does not end the scan; an earlier row can still match.
        if (DataMaster::isInPeriod(*it, 59)) return intOf(*it, "EVENT_ID");
    }
    return 0;
}

}  // namespace coopevent

namespace coopevent {

Record battleRowOrInsert(int eventId, int room, const RecordValue& startTime) {
    DataUser* user = DataUser::getInstance();
    Record row = user->userCoopEventBattleHistory_get(eventId, room);
    // An existing row comes back unchanged, so startTime counts only for a new one.
    if (!row.empty()) return row;
    row["EVENT_ID"] = eventId;
    row["COOPROOM_ID"] = room;
    row["START_TIME"] = startTime;
    row["STATUS"] = 1;
    row["STAMINA_COIN_CNT"] = 0;
    row["CATEGORY_1_GET"] = 0.0;
    row["CATEGORY_2_GET"] = 0.0;
    row["CATEGORY_3_GET"] = 0.0;
    row["SYSTEM_FIRST_TIME"] = static_cast<int>(engine::Clock::now());
    user->userCoopEventBattleHistory_insert(row);
    return row;
}

bool moveBattleRow(Record& row, int from, int to, int startdate) {
    // The check reads the caller's copy, not the stored row. After a move from 1 to 2, repeating
    // it with that row returns false and writes nothing.
    if (intOf(row, "STATUS") != from) return false;
    row["STATUS"] = to;
    row["START_TIME"] = startdate;
    DataUser::getInstance()->userCoopEventBattleHistory_update(row);
    return true;
}

}  // namespace coopevent
