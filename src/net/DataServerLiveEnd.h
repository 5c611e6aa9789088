// The coop score report's bookkeeping in the player database (the completion of "/coop/send/"
// runs it on "OK" and "INFO_NOT_ENTRY", after writing its score map): the room's battle row is
// inserted when it is missing (STATUS 2, START_TIME the battle's start), and while the battle
// runs its category totals are recorded and the personal point rewards the counting category
// has reached are granted once per event and room (point-reward rows and present-box rows, all
// or none: net/PointRewards.h). One reply's writes run in one player-database batch: true when
// they were stored, false when nothing of them was.
#pragma once

#include "data/Record.h"

namespace coopsend {

// scoreMap: the kept reply map ("cooproom_id", "started", "startdate", "finished",
// "category_score_%dt"). The event is DataUser::liveEventDetailId.
bool recordBattle(const Record& scoreMap);

}  // namespace coopsend
