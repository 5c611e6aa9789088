// Coop-event records: the events set up, the battles entered per room with their state, the team
// rewards granted per room and the point thresholds reached per room.
#include <initializer_list>
#include <string>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::Param;
using userdb::UserDb;
using userrows::intOf;

namespace {

// The four column lists end in a space so that a WHERE clause can follow directly.
const char* const kSelectHistory = "SELECT EVENT_ID,STATUS,SYSTEM_FIRST_TIME FROM userCoopEventHistory ";
const char* const kSelectBattle =
    "SELECT EVENT_ID,COOPROOM_ID,START_TIME,STATUS,STAMINA_COIN_CNT,CATEGORY_1_GET,CATEGORY_2_GET,"
    "CATEGORY_3_GET,SYSTEM_FIRST_TIME FROM userCoopEventBattleHistory ";
const char* const kSelectBattleReward =
    "SELECT EVENT_ID,COOPROOM_ID,CATEGORY_1,CATEGORY_2,CATEGORY_3,SYSTEM_FIRST_TIME FROM userCoopEventBattleReward ";
const char* const kSelectPointReward =
    "SELECT EVENT_ID,COOPROOM_ID,POINT,STATUS,SYSTEM_FIRST_TIME FROM userCoopEventPointReward ";

// Rooms are numbers held as text.
const char* const kByRoomDesc = " ORDER BY CAST(COOPROOM_ID AS INTEGER) DESC";

// Guard shared by the inserts and updates below: the row needs an event id that does not read as 0
// and must hold the listed keys. A refused row is skipped without any report to the caller, so a
// missing key shows up only as data that was never stored.
bool writable(const Record& row, std::initializer_list<const char*> keys) {
    return intOf(row, "EVENT_ID") != 0 && userrows::hasKeys(row, keys);
}

}  // namespace

// --- userCoopEventHistory ---

Record DataUser::userCoopEventHistory_get(int eventId) {
    // The event id is the only condition here, while battles and rewards are looked up by event
    // and room together.
    return UserDb::readRow(std::string(kSelectHistory) + "WHERE EVENT_ID = ?", {eventId});
}

void DataUser::userCoopEventHistory_insert(Record row) {
    if (!writable(row, {"EVENT_ID", "STATUS", "SYSTEM_FIRST_TIME"})) return;
    UserDb::write("INSERT INTO userCoopEventHistory (EVENT_ID,STATUS,SYSTEM_FIRST_TIME) VALUES (?,?,?)",
                  UserDb::params(row, {"EVENT_ID", "STATUS", "SYSTEM_FIRST_TIME"}));
}

// Only STATUS changes; the first-time stamp from the insert stays, which is why the row need not
// carry SYSTEM_FIRST_TIME here.
void DataUser::userCoopEventHistory_update(Record row) {
    if (!writable(row, {"EVENT_ID", "STATUS"})) return;
    UserDb::write("UPDATE userCoopEventHistory SET STATUS = ? WHERE EVENT_ID = ?",
                  UserDb::params(row, {"STATUS", "EVENT_ID"}));
}

// The bound "1" makes the condition true for each row, so the whole table is emptied, not just one
// event.
void DataUser::userCoopEventHistory_deleteAll() { UserDb::write("DELETE FROM userCoopEventHistory WHERE '1' = ?", {"1"}); }

// --- userCoopEventBattleHistory ---

RecordList DataUser::userCoopEventBattleHistory_get(int eventId) {
    // The cast sorts rooms by number: as text, room "10" would come before room "9".
    return UserDb::readRows(std::string(kSelectBattle) + "WHERE EVENT_ID = ? ORDER BY CAST(COOPROOM_ID AS INTEGER)",
                            {eventId});
}

Record DataUser::userCoopEventBattleHistory_get(int eventId, int roomId) {
    return UserDb::readRow(std::string(kSelectBattle) + "WHERE EVENT_ID = ? AND COOPROOM_ID = ?", {eventId, roomId});
}

// Looks only at battles in status 1 or 2 and takes the highest room number, so "latest" means the
// largest COOPROOM_ID and not the latest START_TIME. With rooms 7 (status 1), 9 (status 2) and 12
// (status 3), room 9 is returned.
Record DataUser::userCoopEventBattleHistory_getLatestEntry(int eventId) {
    return UserDb::readRow(
        std::string(kSelectBattle) + "WHERE EVENT_ID = ? AND STATUS IN (?,?)" + kByRoomDesc + " LIMIT 1",
        {eventId, "1", "2"});
}

// Finished means status 3 or 9, the two values that the latest-entry read leaves out. Highest room
// numbers come first, so a limit of 5 keeps the five largest.
RecordList DataUser::userCoopEventBattleHistory_getFinish(int eventId, int limit) {
    // A negative limit lists every finished battle.
    return UserDb::readRows(std::string(kSelectBattle) + "WHERE EVENT_ID = ? AND STATUS IN (?,?)" + kByRoomDesc +
                                " LIMIT ?",
                            {eventId, "3", "9", Param::integer(limit < 0 ? -1 : limit)});
}

void DataUser::userCoopEventBattleHistory_insert(Record row) {
    // The same nine names appear in this check, in the column list and in the parameters. A new
    // column has to be added to all three and needs one more placeholder.
    if (!writable(row, {"EVENT_ID", "COOPROOM_ID", "START_TIME", "STATUS", "STAMINA_COIN_CNT", "CATEGORY_1_GET",
                        "CATEGORY_2_GET", "CATEGORY_3_GET", "SYSTEM_FIRST_TIME"})) {
        return;
    }
    UserDb::write(
        "INSERT INTO userCoopEventBattleHistory (EVENT_ID,COOPROOM_ID,START_TIME,STATUS,STAMINA_COIN_CNT,"
        "CATEGORY_1_GET,CATEGORY_2_GET,CATEGORY_3_GET,SYSTEM_FIRST_TIME) VALUES (?,?,?,?,?,?,?,?,?)",
        UserDb::params(row, {"EVENT_ID", "COOPROOM_ID", "START_TIME", "STATUS", "STAMINA_COIN_CNT", "CATEGORY_1_GET",
                             "CATEGORY_2_GET", "CATEGORY_3_GET", "SYSTEM_FIRST_TIME"}));
}

// Replaces the whole state of one battle, SYSTEM_FIRST_TIME included. The caller therefore has to
// pass a complete row, normally one read before and then changed, since a partial row is refused.
void DataUser::userCoopEventBattleHistory_update(Record row) {
    if (!writable(row, {"EVENT_ID", "COOPROOM_ID", "START_TIME", "STATUS", "STAMINA_COIN_CNT", "CATEGORY_1_GET",
                        "CATEGORY_2_GET", "CATEGORY_3_GET", "SYSTEM_FIRST_TIME"})) {
        return;
    }
    UserDb::write(
        "UPDATE userCoopEventBattleHistory SET START_TIME = ?,STATUS = ?,STAMINA_COIN_CNT = ?,CATEGORY_1_GET = ?,"
        "CATEGORY_2_GET = ?,CATEGORY_3_GET = ?,SYSTEM_FIRST_TIME = ? WHERE EVENT_ID = ? AND COOPROOM_ID = ?",
        UserDb::params(row, {"START_TIME", "STATUS", "STAMINA_COIN_CNT", "CATEGORY_1_GET", "CATEGORY_2_GET",
                             "CATEGORY_3_GET", "SYSTEM_FIRST_TIME", "EVENT_ID", "COOPROOM_ID"}));
}

void DataUser::userCoopEventBattleHistory_deleteAll() {
    UserDb::write("DELETE FROM userCoopEventBattleHistory WHERE '1' = ?", {"1"});
}

// --- userCoopEventBattleReward ---

Record DataUser::userCoopEventBattleReward_get(int eventId, int roomId) {
    // Event and room together pick the reward, so a room number met again under another event does
    // not match.
    return UserDb::readRow(std::string(kSelectBattleReward) + "WHERE EVENT_ID = ? AND COOPROOM_ID = ?",
                           {eventId, roomId});
}

// Battle rewards have no update here: a room's granted categories are written once and afterwards
// only read or cleared with the whole table.
void DataUser::userCoopEventBattleReward_insert(Record row) {
    if (!writable(row, {"EVENT_ID", "COOPROOM_ID", "CATEGORY_1", "CATEGORY_2", "CATEGORY_3", "SYSTEM_FIRST_TIME"})) {
        return;
    }
    UserDb::write(
        "INSERT INTO userCoopEventBattleReward (EVENT_ID,COOPROOM_ID,CATEGORY_1,CATEGORY_2,CATEGORY_3,"
        "SYSTEM_FIRST_TIME) VALUES (?,?,?,?,?,?)",
        UserDb::params(row, {"EVENT_ID", "COOPROOM_ID", "CATEGORY_1", "CATEGORY_2", "CATEGORY_3", "SYSTEM_FIRST_TIME"}));
}

void DataUser::userCoopEventBattleReward_deleteAll() {
    UserDb::write("DELETE FROM userCoopEventBattleReward WHERE '1' = ?", {"1"});
}

// --- userCoopEventPointReward ---

RecordList DataUser::userCoopEventPointReward_get(int eventId, int roomId) {
    // Thresholds come lowest first by number; without the cast, "1000" would be listed before
    // "500".
    return UserDb::readRows(
        std::string(kSelectPointReward) + "WHERE EVENT_ID = ? AND COOPROOM_ID = ? ORDER BY CAST(POINT AS INTEGER)",
        {eventId, roomId});
}

void DataUser::userCoopEventPointReward_insert(Record row) {
    if (!writable(row, {"EVENT_ID", "COOPROOM_ID", "POINT", "STATUS", "SYSTEM_FIRST_TIME"})) return;
    UserDb::write(
        "INSERT INTO userCoopEventPointReward (EVENT_ID,COOPROOM_ID,POINT,STATUS,SYSTEM_FIRST_TIME) "
        "VALUES (?,?,?,?,?)",
        UserDb::params(row, {"EVENT_ID", "COOPROOM_ID", "POINT", "STATUS", "SYSTEM_FIRST_TIME"}));
}

// POINT is part of the key, as one room holds a row per threshold. Marking the 500 row of a room
// leaves its 1000 row alone; only STATUS is written.
void DataUser::userCoopEventPointReward_update(Record row) {
    if (!writable(row, {"EVENT_ID", "COOPROOM_ID", "POINT", "STATUS"})) return;
    UserDb::write(
        "UPDATE userCoopEventPointReward SET STATUS = ? WHERE EVENT_ID = ? AND COOPROOM_ID = ? AND POINT = ?",
        UserDb::params(row, {"STATUS", "EVENT_ID", "COOPROOM_ID", "POINT"}));
}

void DataUser::userCoopEventPointReward_deleteAll() {
    UserDb::write("DELETE FROM userCoopEventPointReward WHERE '1' = ?", {"1"});
}
