// Teams: the five named line-ups of owned cards in userParty.
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

using userdb::Param;
using userdb::UserDb;

namespace {
const char* const kSelectParty =
    "SELECT ID,PARTY_NAME,PRIORITY,CHARA_ID_1,CHARA_ID_2,CHARA_ID_3,CHARA_ID_4,CHARA_ID_5,"
    "CHARA_ID_6,CHARA_ID_7,CHARA_ID_8 FROM userParty ";
}  // namespace

RecordList DataUser::userParty_get() {
    return UserDb::readRows(std::string(kSelectParty) + "WHERE ? != '1' ORDER BY ID", {"0"});
}

Record DataUser::userParty_get(int id) {
    return UserDb::readRow(std::string(kSelectParty) + "WHERE ID = ? LIMIT 1", {Param::integer(id)});
}

namespace {
const char* const kReplaceParty =
    "REPLACE INTO userParty (ID,PARTY_NAME,PRIORITY,CHARA_ID_1,CHARA_ID_2,CHARA_ID_3,CHARA_ID_4,"
    "CHARA_ID_5,CHARA_ID_6,CHARA_ID_7,CHARA_ID_8) VALUES (?,?,?,?,?,?,?,?,?,?,?)";

userdb::Params partyParams(const Record& row) {
    return UserDb::params(row, {"ID", "PARTY_NAME", "PRIORITY", "CHARA_ID_1", "CHARA_ID_2", "CHARA_ID_3",
                                "CHARA_ID_4", "CHARA_ID_5", "CHARA_ID_6", "CHARA_ID_7", "CHARA_ID_8"});
}
}  // namespace

bool DataUser::userParty_update(Record row) { return UserDb::write(kReplaceParty, partyParams(row)); }

bool DataUser::userParty_updateAll(const RecordList& rows) {
    UserDb::Connection db;
    if (!db.ok()) return false;
    userdb::Transaction tx = db.transaction();
    if (!tx.ok()) return false;
    for (const Record& row : rows)
        if (!db.write(kReplaceParty, partyParams(row))) return false;  // the transaction's end undoes the others
    return tx.commit();
}
