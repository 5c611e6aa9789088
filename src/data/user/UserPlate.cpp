// Name plates: the owned plates and the one in use (userEventPlateItem), and the emptying of the
// older table userPlateItem. At most one plate has "ACTIVE" "1".
#include <string>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

namespace {

const char* const kSelectPlate = "SELECT ID,EVENT_ID,GIRL_ID,PLATE_ID,RANK_NUM,ACTIVE FROM userEventPlateItem";

}  // namespace

RecordList DataUser::userPlateItem_get() { return UserDb::readRows(kSelectPlate); }

Record DataUser::userPlateItem_get(int eventId, int girlId, int plateId) {
    return UserDb::readRow(std::string(kSelectPlate) + " WHERE EVENT_ID = ? AND GIRL_ID = ? AND PLATE_ID = ?",
                           {eventId, girlId, plateId});
}

Record DataUser::userPlateItem_getActive() {
    return UserDb::readRow(std::string(kSelectPlate) + " WHERE ACTIVE = ?", {"1"});
}

void DataUser::userPlateItem_insert(Record row) {
    if (!userrows::hasKeys(row, {"EVENT_ID", "GIRL_ID", "PLATE_ID", "RANK_NUM", "ACTIVE"})) return;
    userdb::Params params{userrows::intOf(row, "EVENT_ID")};
    for (const userdb::Param& p : UserDb::params(row, {"GIRL_ID", "PLATE_ID", "RANK_NUM", "ACTIVE"})) params.push_back(p);
    UserDb::write("INSERT INTO userEventPlateItem (EVENT_ID,GIRL_ID,PLATE_ID,RANK_NUM,ACTIVE) VALUES (?,?,?,?,?)",
                  params);
}

void DataUser::userEventPlateItem_delete(int eventId, int girlId, int plateId) {
    UserDb::write("DELETE FROM userEventPlateItem WHERE EVENT_ID = ? AND GIRL_ID = ? AND PLATE_ID = ?",
                  {eventId, girlId, plateId});
}

void DataUser::userEventPlateItem_setDisactive() { UserDb::write("UPDATE userEventPlateItem SET ACTIVE = ?", {"0"}); }

// An id that no plate has leaves no plate in use. Both writes stand or fall together.
bool DataUser::userEventPlateItem_setActive(int id) {
    userdb::Batch batch;
    userEventPlateItem_setDisactive();
    UserDb::write("UPDATE userEventPlateItem SET ACTIVE = ? WHERE ID = ?", {"1", id});
    return batch.commit();
}

void DataUser::userEventPlateItem_deleteAll() { UserDb::write("DELETE FROM userEventPlateItem"); }

void DataUser::userPlateItem_deleteAll() { UserDb::write("DELETE FROM userPlateItem"); }
