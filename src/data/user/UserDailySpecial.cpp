// Daily and weekly special-song picks: which song fills each special slot and how far its plays
// have gone. "SPECIAL_ID" is a text column, so the reads order it as text ("1001" before "2").
#include <string>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

namespace {

const char* const kSelectPicks =
    "SELECT SPECIAL_ID,MUSIC_ID,PLAY,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userDailySpecialData ";

}  // namespace

RecordList DataUser::userDailySpecialData_get() {
    return UserDb::readRows(std::string(kSelectPicks) + "ORDER BY SPECIAL_ID");
}

// Picks whose PLAY and STATUS hold the same value; nothing is bound, as two columns of one row are
// compared.
RecordList DataUser::userDailySpecialData_getNew() {
    return UserDb::readRows(std::string(kSelectPicks) + "WHERE PLAY = STATUS ORDER BY SPECIAL_ID");
}

// Leaves out the picks whose PLAY is "1", whatever their STATUS.
RecordList DataUser::userDailySpecialData_getEnabled() {
    return UserDb::readRows(std::string(kSelectPicks) + "WHERE PLAY != ? ORDER BY SPECIAL_ID", {"1"});
}

void DataUser::userDailySpecialData_insert(Record row) {
    // An incomplete pick is skipped silently, so a slot can stay empty without an error.
    if (!userrows::hasKeys(row, {"SPECIAL_ID", "MUSIC_ID", "PLAY", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return;
    }
    UserDb::write(
        "INSERT INTO userDailySpecialData (SPECIAL_ID,MUSIC_ID,PLAY,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
        "VALUES (?,?,?,?,?,?)",
        UserDb::params(row, {"SPECIAL_ID", "MUSIC_ID", "PLAY", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

void DataUser::userDailySpecialData_update(Record row) {
    if (!userrows::hasKeys(row, {"SPECIAL_ID", "MUSIC_ID", "PLAY", "STATUS", "SYSTEM_ACCESS_TIME"})) return;
    // SPECIAL_ID and MUSIC_ID are bound twice, to set and to find the row, both from the same
    // record. An update can therefore not move a slot to another song; that takes a delete and an
    // insert. SYSTEM_FIRST_TIME is left as stored.
    UserDb::write(
        "UPDATE userDailySpecialData SET SPECIAL_ID = ?, MUSIC_ID = ?, PLAY = ?, STATUS = ?, SYSTEM_ACCESS_TIME = ? "
        "WHERE SPECIAL_ID = ? AND MUSIC_ID = ?",
        UserDb::params(row, {"SPECIAL_ID", "MUSIC_ID", "PLAY", "STATUS", "SYSTEM_ACCESS_TIME", "SPECIAL_ID", "MUSIC_ID"}));
}

void DataUser::userDailySpecialData_delete() {
    // Ids up to and including 1000 are the daily picks. The cast is needed because as text "2"
    // sorts above "1000".
    UserDb::write("DELETE FROM userDailySpecialData WHERE CAST(SPECIAL_ID AS INTEGER) <= 1000");
}

// Takes the ids from 1001 up, so the two deletes never touch each other's picks; the weekly login
// check calls this when a new week starts.
void DataUser::userDailySpecialData_deleteWeekly() {
    UserDb::write("DELETE FROM userDailySpecialData WHERE CAST(SPECIAL_ID AS INTEGER) > 1000");
}
