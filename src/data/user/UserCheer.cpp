// userCheerPoint: the star points this player gave each idol per cheer ranking event, and the
// player's final rank among the idol's cheerers.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::Param;
using userdb::Params;
using userdb::UserDb;

namespace {
// The trailing space lets each read append its WHERE clause directly.
const char* const kSelect = "SELECT ID,EVENT_ID,GIRL_ID,POINT,FINAL_RANK FROM userCheerPoint ";
}  // namespace

// Every read that selects these columns also asks for an EVENT_ID other than "0", so a row stored
// under event 0 is not returned even when its ID matches.
Record DataUser::userCheerPoint_getFromId(int id) {
    return UserDb::readRow(std::string(kSelect) + "WHERE ID = ? AND EVENT_ID != ? LIMIT 1", {Param::integer(id), "0"});
}

Record DataUser::userCheerPoint_get(int eventId, int girlId) {
    return UserDb::readRow(std::string(kSelect) + "WHERE EVENT_ID = ? AND GIRL_ID = ? AND EVENT_ID != ? LIMIT 1",
                           {eventId, girlId, "0"});
}

RecordList DataUser::userCheerPoint_get(int eventId) {
    return UserDb::readRows(std::string(kSelect) + "WHERE EVENT_ID = ? AND EVENT_ID != ? ORDER BY GIRL_ID",
                            {eventId, "0"});
}

// An empty list returns before any SQL is built, since there would be no ids to put in the
// condition.
RecordList DataUser::userCheerPoint_getEvents(const std::vector<int>& eventIds) {
    if (eventIds.empty()) return RecordList();
    Params params;
    const std::string listed = userrows::idCondition("EVENT_ID", eventIds, 1, params);
    // Bound after the ids because its placeholder stands last in the statement; parameters are
    // matched by position.
    params.emplace_back("0");
    RecordList rows = UserDb::readRows(std::string(kSelect) + "WHERE " + listed + " AND EVENT_ID != ? ORDER BY ID", params);
    // A list read without its ids (past the parameter limit) keeps the listed events' rows.
    std::unordered_set<std::string> wanted;
    // The ids become decimal text because the rows are compared by their EVENT_ID text. With ids
    // 12 and 15, a row holding "13" is erased and the ID order of the rest is kept.
    for (int id : eventIds) wanted.insert(std::to_string(id));
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const Record& row) { return !wanted.count(records::textOf(row, "EVENT_ID")); }),
               rows.end());
    return rows;
}

// POINT is cast before summing, so "100" and "250" for two idols of one event give a TOTAL_POINT
// of 350. An event without rows gets no entry, so the result can be shorter than the list; newest
// event id comes first.
RecordList DataUser::userCheerPoint_getSummary(std::vector<int> eventIds) {
    if (eventIds.empty()) return RecordList();
    // One placeholder per event; the ids themselves are only ever bound.
    const Params params(eventIds.begin(), eventIds.end());
    return UserDb::readRows(
        "SELECT EVENT_ID,sum(CAST(POINT AS INTEGER)) AS TOTAL_POINT FROM userCheerPoint WHERE EVENT_ID IN (" +
            userrows::placeholders(eventIds.size()) + ") GROUP BY EVENT_ID ORDER BY EVENT_ID DESC",
        params);
}

// Pages through the rows in ID order: offset 40 with count 20 gives the 41st to the 60th. A
// negative offset starts at the first row.
RecordList DataUser::userCheerPoint_getRange(int offset, int count) {
    return UserDb::readRows(std::string(kSelect) + "WHERE EVENT_ID != ? ORDER BY ID LIMIT ? OFFSET ?",
                            {"0", Param::integer(count), Param::integer(offset < 0 ? 0 : offset)});
}

// A row that lacks one of the four keys is dropped silently. ID is not among them: a value in the
// row is ignored and the table is left to fill the column.
void DataUser::userCheerPoint_insert(Record row) {
    if (!userrows::hasKeys(row, {"EVENT_ID", "GIRL_ID", "POINT", "FINAL_RANK"})) return;
    UserDb::write("INSERT INTO userCheerPoint (EVENT_ID,GIRL_ID,POINT,FINAL_RANK) VALUES (?,?,?,?)",
                  UserDb::params(row, {"EVENT_ID", "GIRL_ID", "POINT", "FINAL_RANK"}));
}

void DataUser::userCheerPoint_update(Record row) {
    if (!userrows::hasKeys(row, {"ID", "EVENT_ID", "GIRL_ID", "POINT", "FINAL_RANK"})) return;
    // The key list follows the placeholders, so ID comes last, for the WHERE. A changed order
    // would write values into the wrong columns.
    UserDb::write("UPDATE userCheerPoint SET EVENT_ID = ?,GIRL_ID = ?,POINT = ?,FINAL_RANK = ? WHERE ID = ?",
                  UserDb::params(row, {"EVENT_ID", "GIRL_ID", "POINT", "FINAL_RANK", "ID"}));
}
