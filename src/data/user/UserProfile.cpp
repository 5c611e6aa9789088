// userExchangeEventHistory (how often each exchange-event reward was taken) and
// userPersonalProfileProgress (a progress value per idol and profile frame). Both lookups create
// the row they do not find.
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

// Keeps two kinds of counter row, each found by a pair of ids. A lookup first selects; when
// nothing comes back it builds a row with a zero count, stores it through the matching insert
// method and returns it. The updates change existing rows only, so a lookup should come before the
// first update of a pair.
Record DataUser::userExchangeEventHistory_get(int eventId, int subId) {
    Record row = UserDb::readRow(
        "SELECT EVENT_ID,SUB_ID,EXCHANGE_COUNT,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userExchangeEventHistory "
        "WHERE EVENT_ID = ? AND SUB_ID = ?",
        {eventId, subId});
    if (!row.empty()) return row;
    // One clock reading serves both times, so a new row starts with them equal.
    const int now = userrows::nowSeconds();
    row["EVENT_ID"] = eventId;
    row["SUB_ID"] = subId;
    row["EXCHANGE_COUNT"] = 0;
    row["SYSTEM_FIRST_TIME"] = now;
    row["SYSTEM_ACCESS_TIME"] = now;
    // The insert drops a row that lacks any of the five keys, so all are set above. It reports
    // nothing back: the caller receives the row built here, not one read again.
    userExchangeEventHistory_insert(row);
    return row;
}

void DataUser::userExchangeEventHistory_insert(Record row) {
    if (!userrows::hasKeys(row, {"EVENT_ID", "SUB_ID", "EXCHANGE_COUNT", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return;
    }
    UserDb::write(
        "INSERT INTO userExchangeEventHistory (EVENT_ID,SUB_ID,EXCHANGE_COUNT,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
        "VALUES (?,?,?,?,?)",
        UserDb::params(row, {"EVENT_ID", "SUB_ID", "EXCHANGE_COUNT", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

void DataUser::userExchangeEventHistory_update(Record row) {
    // SYSTEM_FIRST_TIME is not required, because an update leaves the stored first time as it is.
    if (!userrows::hasKeys(row, {"EVENT_ID", "SUB_ID", "EXCHANGE_COUNT", "SYSTEM_ACCESS_TIME"})) return;
    UserDb::write(
        "UPDATE userExchangeEventHistory SET EXCHANGE_COUNT = ?,SYSTEM_ACCESS_TIME = ? "
        "WHERE EVENT_ID = ? AND SUB_ID = ?",
        UserDb::params(row, {"EXCHANGE_COUNT", "SYSTEM_ACCESS_TIME", "EVENT_ID", "SUB_ID"}));
}

Record DataUser::userPersonalProfileProgress_get(int girlId, int frameId) {
    Record row = UserDb::readRow(
        "SELECT GIRL_ID,FRAME_ID,PROGRESS FROM userPersonalProfileProgress WHERE GIRL_ID = ? AND FRAME_ID = ?",
        {girlId, frameId});
    if (!row.empty()) return row;
    row["GIRL_ID"] = girlId;
    row["FRAME_ID"] = frameId;
    // A pair not seen before starts at 0, and this zero is stored at once, so the next lookup
    // finds the row.
    row["PROGRESS"] = 0;
    userPersonalProfileProgress_insert(row);
    return row;
}

// This is a plain insert that does not look for an existing row of the pair;
// userPersonalProfileProgress_get calls it only after finding none.
void DataUser::userPersonalProfileProgress_insert(Record row) {
    if (!userrows::hasKeys(row, {"GIRL_ID", "FRAME_ID", "PROGRESS"})) return;
    UserDb::write("INSERT INTO userPersonalProfileProgress (GIRL_ID,FRAME_ID,PROGRESS) VALUES (?,?,?)",
                  UserDb::params(row, {"GIRL_ID", "FRAME_ID", "PROGRESS"}));
}

void DataUser::userPersonalProfileProgress_update(Record row) {
    if (!userrows::hasKeys(row, {"GIRL_ID", "FRAME_ID", "PROGRESS"})) return;
    // PROGRESS is overwritten, not added to, so the caller passes the new total.
    UserDb::write("UPDATE userPersonalProfileProgress SET PROGRESS = ? WHERE GIRL_ID = ? AND FRAME_ID = ?",
                  UserDb::params(row, {"PROGRESS", "GIRL_ID", "FRAME_ID"}));
}
