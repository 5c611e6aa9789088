// The guest history: the guests the player has played a live with since the last new day.
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

RecordList DataUser::userGuestHistory_get() {
    return UserDb::readRows("SELECT FRIEND_ID,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userGuestHistory ORDER BY rowid");
}

void DataUser::userGuestHistory_insert(Record row) {
    if (!userrows::hasKeys(row, {"FRIEND_ID", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) return;
    UserDb::write("INSERT INTO userGuestHistory (FRIEND_ID,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES (?,?,?)",
                  UserDb::params(row, {"FRIEND_ID", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}
