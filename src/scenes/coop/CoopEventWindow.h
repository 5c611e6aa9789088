// The coop event that runs now, as the screens outside the coop event see it (the live start, the
// gacha's announcement of a UR card): among the open events of the master data
// (DataMaster::getOpenEventsCompleteFinish, empty unless the stored time zone is "+0900"), scanned
// from the last row back to the first, the first row of "TYPE" 4 whose own window holds now: from
// second 0 of its START minute to before second 59 of its END minute, in local time.
#pragma once

namespace coopevent {

// The "EVENT_ID" of that row as it stands (the caller decides what an id below 1 means); 0 when
// no row qualifies.
int runningCoopEventId();

}  // namespace coopevent

#include "data/Record.h"

namespace coopevent {

// The player's battle row of the event and room (userCoopEventBattleHistory). A missing row is
// inserted first: entered (1), "START_TIME" as given (the status paths write the text "0", the
// entry the number 0), no coin gift, no points, "SYSTEM_FIRST_TIME" now.
Record battleRowOrInsert(int eventId, int room, const RecordValue& startTime);
// When the row stands at `from`: "STATUS" `to` and "START_TIME" the room's start, stored; answers
// whether it moved.
bool moveBattleRow(Record& row, int from, int to, int startdate);

}  // namespace coopevent
