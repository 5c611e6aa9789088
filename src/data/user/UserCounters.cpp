// userLogData: a small table of counters and markers, ten values per id. Row "1" drives the
// store-review prompt; row "1000" marks the home screen's purchase-recovery step.
#include <string>
#include <vector>

#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;
using userrows::intOf;

namespace {

// The order matters: the insert and the update bind their values by walking this list, so it must
// match the column order in both statements.
const std::vector<std::string> kColumns = {"ID",      "VALUE_1", "VALUE_2", "VALUE_3",          "VALUE_4",
                                           "VALUE_5", "VALUE_6", "VALUE_7", "VALUE_8",          "VALUE_9",
                                           "VALUE_10", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"};

constexpr int kReviewRowId = 1;
constexpr int kReviewPostpone = 1209600;  // 14 days
constexpr int kReviewMinRank = 10;
constexpr int kReviewServerMode = 2;      // "systemMode" of the review environment

// Row "1" as stored, or a fresh one (inserted) when it is missing.
Record reviewRow(DataUser* user, int now) {
    Record row = user->userLogData_get(kReviewRowId);
    if (!row.empty()) return row;
    const std::string time = std::to_string(now);
    // Fills every column first, because the insert refuses a row with a missing key; the id and
    // the two times then replace their zeros.
    for (const std::string& column : kColumns) row[column] = std::string("0");
    row["ID"] = std::string("1");
    row["SYSTEM_FIRST_TIME"] = time;
    row["SYSTEM_ACCESS_TIME"] = time;
    user->userLogData_insert(row);
    return row;
}

}  // namespace

void DataUser::userLogData_insert(Record row) {
    if (!userrows::hasKeys(row, kColumns)) return;
    UserDb::write(
        "INSERT INTO userLogData (ID,VALUE_1,VALUE_2,VALUE_3,VALUE_4,VALUE_5,VALUE_6,VALUE_7,VALUE_8,VALUE_9,"
        "VALUE_10,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
        UserDb::params(row, kColumns));
}

Record DataUser::userLogData_get(int id) {
    return UserDb::readRow(
        "SELECT ID,VALUE_1,VALUE_2,VALUE_3,VALUE_4,VALUE_5,VALUE_6,VALUE_7,VALUE_8,VALUE_9,VALUE_10,"
        "SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userLogData WHERE ID = ? LIMIT 1",
        {id});
}

void DataUser::userLogData_update(Record row) {
    if (!userrows::hasKeys(row, kColumns)) return;
    userdb::Params params = UserDb::params(row, kColumns);
    // The list already binds ID once for the SET part; the WHERE at the end needs it a second
    // time, as the 14th value.
    params.emplace_back(row.at("ID"));
    UserDb::write(
        "UPDATE userLogData SET ID = ?,VALUE_1 = ?,VALUE_2 = ?,VALUE_3 = ?,VALUE_4 = ?,VALUE_5 = ?,VALUE_6 = ?,"
        "VALUE_7 = ?,VALUE_8 = ?,VALUE_9 = ?,VALUE_10 = ?,SYSTEM_FIRST_TIME = ?,SYSTEM_ACCESS_TIME = ? WHERE ID = ?",
        params);
}

// The cheap refusals come first, so while the server switches the prompt off, row "1" is neither
// read nor created.
bool DataUser::toShowStoreReviewPop() {
    const int now = userrows::nowSeconds();
    if (AppData::getInt("systemMode") == kReviewServerMode) return false;
    if (serverStoreReviewPop == 0) return false;
    const Record row = reviewRow(this, now);
    // Tested before the postponement, so a "never show" answer holds however much time has passed.
    if (intOf(row, "VALUE_1") == 1) return false;
    // Held as long long so that adding the 14 days cannot overflow an int. Postponed at 1000000,
    // the prompt stays away until 2209600; a 0 means it was never postponed.
    const long long askedLater = intOf(row, "VALUE_2");
    if (askedLater != 0 && static_cast<long long>(now) < askedLater + kReviewPostpone) return false;
    if (userRank < kReviewMinRank) return false;
    return true;
}

// Each call stores the current time, so the 14 days start again from the latest postponement.
void DataUser::setReviewSuspend() {
    const int now = userrows::nowSeconds();
    Record row = reviewRow(this, now);
    row["VALUE_2"] = now;
    userLogData_update(row);
}

void DataUser::setReviewNeverShow() {
    const int now = userrows::nowSeconds();
    Record row = reviewRow(this, now);
    // The row is rewritten whole, so the postponement time in VALUE_2 is kept beside this mark.
    row["VALUE_1"] = std::string("1");
    userLogData_update(row);
}
