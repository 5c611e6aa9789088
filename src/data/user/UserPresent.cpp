// The present box: one row of userPresent per reward not granted at once.
#include <string>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

namespace {

// Lists, adds, rewrites and hides presents. The reads share one column list through query and
// differ only in their condition and order. STATUS drives most of them: "0" and "1" are listed as
// open, "9" as received, and hiding turns "9" into "99". Rows with ITEM_TYPE "200" are treated
// apart, being listed whatever their status.
const char* const kSelectPresent =
    "SELECT ID,EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS,SYSTEM_FIRST_TIME,"
    "SYSTEM_ACCESS_TIME FROM userPresent ";

// The tail follows the table name directly, so it starts with its own WHERE, and params must be in
// the order of its placeholders.
RecordList query(const char* tail, const userdb::Params& params = {}) {
    return UserDb::readRows(std::string(kSelectPresent) + tail, params);
}

}  // namespace

RecordList DataUser::userPresent_get() {
    return query("WHERE STATUS = ? OR STATUS = ? ORDER BY ID DESC", {"0", "1"});
}

RecordList DataUser::userPresent_get_yet() {
    // A row of type 200 with status 9 is listed, while one of type 3 with status 9 is not.
    return query("WHERE (ITEM_TYPE != ? AND (STATUS = ? OR STATUS = ?)) OR ITEM_TYPE = ? ORDER BY ID DESC",
                 {"200", "0", "1", "200"});
}

RecordList DataUser::userPresent_get_real() { return query("WHERE ITEM_TYPE = ? ORDER BY ID DESC", {"200"}); }

// Receipt times are ordered as numbers, not as text.
RecordList DataUser::userPresent_get_received() {
    // Compared as text, "999" would rank above "1000" and could push newer receipts out of the 20
    // rows kept.
    return query("WHERE STATUS = ? AND ITEM_TYPE != ? ORDER BY cast(SYSTEM_ACCESS_TIME as integer) DESC LIMIT 20",
                 {"9", "200"});
}

// There is no status filter, so received and hidden presents of the event are found too, lowest ID
// first.
RecordList DataUser::userPresent_get(std::string event, std::string eventId) {
    return query("WHERE EVENT = ? AND EVENT_ID = ? ORDER BY ID ASC", {event, eventId});
}

bool DataUser::userPresent_insert(Record row) {
    // ID is not asked for, as the statement does not name it. The caller gets false both for a
    // missing column and for a failed write.
    if (!userrows::hasKeys(row, {"EVENT", "EVENT_ID", "TITLE", "MESSAGE", "ITEM_TYPE", "ITEM_ID", "ITEM_NUM", "STATUS",
                                 "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return false;
    }
    return UserDb::write(
        "INSERT INTO userPresent (EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS,"
        "SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES (?,?,?,?,?,?,?,?,?,?)",
        UserDb::params(row, {"EVENT", "EVENT_ID", "TITLE", "MESSAGE", "ITEM_TYPE", "ITEM_ID", "ITEM_NUM", "STATUS",
                             "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

void DataUser::userPresent_update(Record row) {
    // Here ID is required as well, so that the new row takes the place of the old one. REPLACE
    // keeps nothing of the old row, hence the demand for every column.
    if (!userrows::hasKeys(row, {"ID", "EVENT", "EVENT_ID", "TITLE", "MESSAGE", "ITEM_TYPE", "ITEM_ID", "ITEM_NUM",
                                 "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return;
    }
    UserDb::write(
        "REPLACE INTO userPresent (ID,EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS,"
        "SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
        UserDb::params(row, {"ID", "EVENT", "EVENT_ID", "TITLE", "MESSAGE", "ITEM_TYPE", "ITEM_ID", "ITEM_NUM",
                             "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

// Unlike userPresent_deleteAllReceived, this removes the rows themselves, open presents included.
void DataUser::userPresent_deleteAll() { UserDb::write("DELETE FROM userPresent"); }

// Hidden rows stay in the table (and in backups); only their status changes.
void DataUser::userPresent_deleteAllReceived() {
    // The new status is bound first and the old one second. Type 200 rows change too, yet
    // userPresent_get_yet and userPresent_get_real still list them.
    UserDb::write("UPDATE userPresent SET STATUS = ? WHERE STATUS = ?", {"99", "9"});
}
