// userFriend: a device copy of the friend relations, one row per other player.
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

RecordList DataUser::userFriend_get() {
    // A replaced row is a new row, so rowid order is the order of the last writes.
    return UserDb::readRows(
        "SELECT FRIEND_ID,REQUEST,REQUESTED,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userFriend "
        "WHERE ? != '1' ORDER BY rowid",
        {"0"});
}

void DataUser::userFriend_update(Record row) {
    if (!userrows::hasKeys(row, {"FRIEND_ID", "REQUEST", "REQUESTED", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) return;
    UserDb::write(
        "REPLACE INTO userFriend (FRIEND_ID,REQUEST,REQUESTED,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
        "VALUES (?,?,?,?,?)",
        UserDb::params(row, {"FRIEND_ID", "REQUEST", "REQUESTED", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}
