// Item records: counted sub items (userItem) and score-event items (userScoreEventItem), and the
// pieces of time-limited items (userTimeLimitItem), one row per piece.
#include <string>
#include <unordered_map>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

namespace {

// The name is joined into the SQL text, since a placeholder can stand for a value but not for a
// table. It must therefore come from the constants below and not from data.
struct CountedTable {
    const char* table;
};
constexpr CountedTable kSubItems{"userItem"};
constexpr CountedTable kScoreEventItems{"userScoreEventItem"};

// The condition compares the bound "0" with '1', so it holds for every row and the whole table is
// read. Without an ORDER BY the row order is not fixed.
RecordList readAll(const CountedTable& t) {
    return UserDb::readRows(std::string("SELECT ITEM_ID,ITEM_NUM,UPDATE_DATE FROM ") + t.table + " WHERE ? != '1'",
                            {"0"});
}

// Empty when the item was never received (not a record of "(null)" texts).
Record readOne(const CountedTable& t, int itemId) {
    return UserDb::readRow(std::string("SELECT ITEM_ID,ITEM_NUM,UPDATE_DATE FROM ") + t.table + " WHERE ITEM_ID = ?",
                           {itemId});
}

// ITEM_NUM is stored as given, so the row must carry the new total and not the amount gained. A
// row lacking one of the three columns is dropped, and the caller is not told.
void insertOrReplace(const CountedTable& t, const Record& row) {
    if (!userrows::hasKeys(row, {"ITEM_ID", "ITEM_NUM", "UPDATE_DATE"})) return;
    UserDb::write(std::string("REPLACE INTO ") + t.table + " (ITEM_ID,ITEM_NUM,UPDATE_DATE) VALUES (?,?,?)",
                  UserDb::params(row, {"ITEM_ID", "ITEM_NUM", "UPDATE_DATE"}));
}

}  // namespace

RecordList DataUser::userItem_get() { return readAll(kSubItems); }
Record DataUser::userItem_get(int itemId) { return readOne(kSubItems, itemId); }
void DataUser::userItem_update(Record row) { insertOrReplace(kSubItems, row); }

RecordList DataUser::userScoreEventItem_get() { return readAll(kScoreEventItems); }
Record DataUser::userScoreEventItem_get(int itemId) { return readOne(kScoreEventItems, itemId); }
void DataUser::userScoreEventItem_update(Record row) { insertOrReplace(kScoreEventItems, row); }

// A piece is valid while unused and before its expiry; the one that expires first comes first.
// The expiry is compared as text, which agrees with the numeric order for every ten-digit time.
RecordList DataUser::userTimeLimitItem_get(int itemId) {
    // The limit must be later than this time, so a piece whose TIME_LIMIT equals now already
    // counts as expired.
    const int now = userrows::nowSeconds();
    return UserDb::readRows(
        "SELECT ID,ITEM_ID,STATUS,TIME_LIMIT,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userTimeLimitItem "
        "WHERE ITEM_ID = ? AND STATUS = ? AND TIME_LIMIT > ? ORDER BY cast(TIME_LIMIT as integer) ASC",
        {itemId, "0", now});
}

// The result runs parallel to itemIds, and one query serves the whole list. A repeated id gets the
// full count at each of its places: {5, 7, 5} with two valid pieces of 5 and none of 7 gives {2,
// 0, 2}.
std::vector<int> DataUser::userTimeLimitItem_countValid(const std::vector<int>& itemIds) {
    std::vector<int> valid(itemIds.size(), 0);
    if (itemIds.empty()) return valid;
    userdb::Params params;
    // Placeholders are filled by position. The id condition stands first in the SQL, so its values
    // must enter params before the status and the time.
    const std::string listed = userrows::idCondition("ITEM_ID", itemIds, 2, params);
    params.emplace_back("0");
    params.emplace_back(userrows::nowSeconds());
    std::unordered_map<std::string, int> counts;  // by ITEM_ID as stored
    // GROUP BY yields no row for an id without a valid piece, which is why the loop below looks
    // each id up and otherwise leaves its 0.
    for (const Record& row : UserDb::readRows("SELECT ITEM_ID,count(ID) AS N FROM userTimeLimitItem WHERE " + listed +
                                                  " AND STATUS = ? AND TIME_LIMIT > ? GROUP BY ITEM_ID",
                                              params))
        counts[records::textOf(row, "ITEM_ID")] = userrows::intOf(row, "N");
    for (size_t i = 0; i < itemIds.size(); ++i) {
        // The keys are the stored texts, so a match needs the id stored in plain decimal, as
        // to_string writes it.
        auto it = counts.find(std::to_string(itemIds[i]));
        if (it != counts.end()) valid[i] = it->second;
    }
    return valid;
}

// The row is written whole under its ID, so a caller changing only STATUS must still pass the
// other five fields, usually from a row it has read.
void DataUser::userTimeLimitItem_update(Record row) {
    if (!userrows::hasKeys(row, {"ID", "ITEM_ID", "STATUS", "TIME_LIMIT", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return;
    }
    UserDb::write(
        "REPLACE INTO userTimeLimitItem (ID,ITEM_ID,STATUS,TIME_LIMIT,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
        "VALUES (?,?,?,?,?,?)",
        UserDb::params(row, {"ID", "ITEM_ID", "STATUS", "TIME_LIMIT", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

// ID is not among the columns, so one carried by the row is ignored. To write a piece under a
// known ID, use the update above.
void DataUser::userTimeLimitItem_insert(Record row) {
    if (!userrows::hasKeys(row, {"ITEM_ID", "STATUS", "TIME_LIMIT", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) return;
    UserDb::write(
        "INSERT INTO userTimeLimitItem (ITEM_ID,STATUS,TIME_LIMIT,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
        "VALUES (?,?,?,?,?)",
        UserDb::params(row, {"ITEM_ID", "STATUS", "TIME_LIMIT", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}
