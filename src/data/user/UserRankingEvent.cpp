// userRankingEventHistory and userRankingEventPointReward: the player's progress in cheer
// ranking events (one history row per event, one row per point threshold reached).
#include <string>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;
using userrows::intOf;

namespace {

// Tracks ranking events in two tables: one row for an event's state, points and rank, and one for
// each point threshold reached. Looking up an event's history creates the row when there is none,
// whereas threshold rows come only from an insert. Inserts and updates pass through writable first
// and are silently skipped when it refuses the row.
const char* const kSelectHistory =
    "SELECT EVENT_ID,STATUS,POINT,FINAL_RANK,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userRankingEventHistory ";
const char* const kSelectPointReward =
    "SELECT EVENT_ID,POINT,STATUS,SYSTEM_FIRST_TIME FROM userRankingEventPointReward ";

// Rows of event 0 are never written; neither is a record that misses a column.
bool writable(const Record& row, std::initializer_list<const char*> keys) {
    return intOf(row, "EVENT_ID") != 0 && userrows::hasKeys(row, keys);
}

}  // namespace

RecordList DataUser::userRankingEventHistory_getNoEnd() {
    // A history row starts with status 0, so a new event is listed here until an update changes
    // its status.
    return UserDb::readRows(std::string(kSelectHistory) + "WHERE STATUS = ? AND EVENT_ID != ?", {"0", "0"});
}

RecordList DataUser::userRankingEventHistory_getEnd() {
    // A status other than 0 or 1 would appear in neither this list nor the one above.
    return UserDb::readRows(std::string(kSelectHistory) + "WHERE STATUS = ? AND EVENT_ID != ?", {"1", "0"});
}

Record DataUser::userRankingEventHistory_get(int eventId) {
    // Asking for event 0 or -1 gives an empty record and stores nothing. The check matters for
    // negative ids, since writable refuses only 0 and would let a row for -1 be created below.
    if (eventId < 1) return Record();
    Record row = UserDb::readRow(std::string(kSelectHistory) + "WHERE EVENT_ID = ? AND EVENT_ID != ?", {eventId, "0"});
    if (!row.empty()) return row;
    const int now = userrows::nowSeconds();
    row["EVENT_ID"] = eventId;
    row["STATUS"] = 0;
    row["POINT"] = 0;
    row["FINAL_RANK"] = 0;
    row["SYSTEM_FIRST_TIME"] = now;
    row["SYSTEM_ACCESS_TIME"] = now;
    // All six columns are set by now, as writable requires, and the returned row is this one, not
    // one read back.
    userRankingEventHistory_insert(row);
    return row;
}

void DataUser::userRankingEventHistory_insert(Record row) {
    if (!writable(row, {"EVENT_ID", "STATUS", "POINT", "FINAL_RANK", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) return;
    UserDb::write(
        "INSERT INTO userRankingEventHistory (EVENT_ID,STATUS,POINT,FINAL_RANK,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
        "VALUES (?,?,?,?,?,?)",
        UserDb::params(row, {"EVENT_ID", "STATUS", "POINT", "FINAL_RANK", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

void DataUser::userRankingEventHistory_update(Record row) {
    // SYSTEM_FIRST_TIME is neither required nor written, so the time the row was created survives
    // each update.
    if (!writable(row, {"EVENT_ID", "STATUS", "POINT", "FINAL_RANK", "SYSTEM_ACCESS_TIME"})) return;
    UserDb::write(
        "UPDATE userRankingEventHistory SET STATUS = ?,POINT = ?,FINAL_RANK = ?,SYSTEM_ACCESS_TIME = ? "
        "WHERE EVENT_ID = ?",
        UserDb::params(row, {"STATUS", "POINT", "FINAL_RANK", "SYSTEM_ACCESS_TIME", "EVENT_ID"}));
}

void DataUser::userRankingEventHistory_deleteAll() {
    // The bound "1" equals '1' for every row, so this empties the table.
    UserDb::write("DELETE FROM userRankingEventHistory WHERE '1' = ?", {"1"});
}

RecordList DataUser::userRankingEventPointReward_get(int eventId) {
    return UserDb::readRows(
        std::string(kSelectPointReward) + "WHERE EVENT_ID = ? AND EVENT_ID != ? ORDER BY CAST(POINT AS INTEGER)",
        {eventId, "0"});
}

// Writes a threshold alone; userPointRewardPresent_insert writes the same kind of row together
// with its presents.
void DataUser::userRankingEventPointReward_insert(Record row) {
    if (!writable(row, {"EVENT_ID", "POINT", "STATUS", "SYSTEM_FIRST_TIME"})) return;
    UserDb::write(
        "INSERT INTO userRankingEventPointReward (EVENT_ID,POINT,STATUS,SYSTEM_FIRST_TIME) VALUES (?,?,?,?)",
        UserDb::params(row, {"EVENT_ID", "POINT", "STATUS", "SYSTEM_FIRST_TIME"}));
}

void DataUser::userRankingEventPointReward_update(Record row) {
    if (!writable(row, {"EVENT_ID", "POINT", "STATUS"})) return;
    // Event and POINT together pick the threshold, and only its STATUS changes: for event 7 and
    // point 500, the row for point 1000 stays as it was.
    UserDb::write("UPDATE userRankingEventPointReward SET STATUS = ? WHERE EVENT_ID = ? AND POINT = ?",
                  UserDb::params(row, {"STATUS", "EVENT_ID", "POINT"}));
}

void DataUser::userRankingEventPointReward_deleteAll() {
    // The condition holds for every row here too, so the thresholds of all events go, while the
    // history table is left alone.
    UserDb::write("DELETE FROM userRankingEventPointReward WHERE '1' = ?", {"1"});
}
