// Guest history: the guests taken into a live since the last new day (userGuestHistory). The live
// adds each guest it was played with; the login check empties the list on a new day.
#include <string>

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

void DataUser::userGuestHistory_delete() { UserDb::write("DELETE FROM userGuestHistory"); }
