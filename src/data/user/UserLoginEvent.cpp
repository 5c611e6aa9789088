// Per-campaign login-day counters: login-stamp events (userLoginEvent), personal-story campaigns
// (userPersonalStoryLogin) and event-story campaigns (userEventStoryLogin). The three tables have
// one shape; a new event-story counter starts at day 1, the other two at 0.
#include <string>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::Param;
using userdb::UserDb;

namespace {

// startDay is the LAST_LOGIN_DAY of a counter that is created on first read. loginEventCheck adds
// 1 to what it reads, so a start of 0 makes the first counted day 1.
struct CounterTable {
    const char* name;
    int startDay;
};

const CounterTable kLoginEvent{"userLoginEvent", 0};
const CounterTable kPersonalStoryLogin{"userPersonalStoryLogin", 0};
const CounterTable kEventStoryLogin{"userEventStoryLogin", 1};

bool hasCounterKeys(const Record& row) {
    return userrows::hasKeys(row, {"ID", "LAST_LOGIN_DAY", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"});
}

// ID is bound as an integer whatever form the record holds it in; the other fields go in as they
// stand. The key check must come first, because at() throws on a missing field.
void insertCounter(const CounterTable& table, const Record& row) {
    if (!hasCounterKeys(row)) return;
    UserDb::write(std::string("INSERT INTO ") + table.name +
                      " (ID,LAST_LOGIN_DAY,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES (?,?,?,?)",
                  {Param::integer(userrows::intOf(row, "ID")), row.at("LAST_LOGIN_DAY"), row.at("SYSTEM_FIRST_TIME"),
                   row.at("SYSTEM_ACCESS_TIME")});
}

// ID is listed twice, once for SET and once for WHERE. UPDATE creates nothing: without a stored
// counter of that ID it changes no row, so read the counter first.
void updateCounter(const CounterTable& table, const Record& row) {
    if (!hasCounterKeys(row)) return;
    UserDb::write(std::string("UPDATE ") + table.name +
                      " SET ID = ?, LAST_LOGIN_DAY = ?, SYSTEM_FIRST_TIME = ?, SYSTEM_ACCESS_TIME = ? WHERE ID = ?",
                  UserDb::params(row, {"ID", "LAST_LOGIN_DAY", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME", "ID"}));
}

// The campaign's counter; created (integer values) and stored when missing.
Record readOrCreate(const CounterTable& table, int id) {
    Record row = UserDb::readRow(std::string("SELECT ID,LAST_LOGIN_DAY,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM ") +
                                     table.name + " WHERE ID = ?",
                                 {Param::integer(id)});
    // A stored counter is returned untouched; startDay matters only when there is no row yet.
    if (!row.empty()) return row;
    const int now = userrows::nowSeconds();
    row["ID"] = id;
    row["LAST_LOGIN_DAY"] = table.startDay;
    row["SYSTEM_FIRST_TIME"] = now;
    row["SYSTEM_ACCESS_TIME"] = now;
    // Storing the new counter at once gives a later update a row to change. The caller receives
    // the record built here, without a second read.
    insertCounter(table, row);
    return row;
}

}  // namespace

// This read can write. loginEventCheck calls it with its batch already open, so a new counter
// belongs to the same batch as the counted day and its presents.
Record DataUser::userLoginEvent_get(int id) { return readOrCreate(kLoginEvent, id); }
void DataUser::userLoginEvent_insert(Record row) { insertCounter(kLoginEvent, row); }
void DataUser::userLoginEvent_update(Record row) { updateCounter(kLoginEvent, row); }

Record DataUser::userPersonalStoryLogin_get(int id) { return readOrCreate(kPersonalStoryLogin, id); }
void DataUser::userPersonalStoryLogin_insert(Record row) { insertCounter(kPersonalStoryLogin, row); }
void DataUser::userPersonalStoryLogin_update(Record row) { updateCounter(kPersonalStoryLogin, row); }

Record DataUser::userEventStoryLogin_get(int id) { return readOrCreate(kEventStoryLogin, id); }
void DataUser::userEventStoryLogin_insert(Record row) { insertCounter(kEventStoryLogin, row); }
void DataUser::userEventStoryLogin_update(Record row) { updateCounter(kEventStoryLogin, row); }
