// A point reward reached: its threshold row and its presents stand or fall together. Were the
// threshold rows kept while a present failed, that reward would be lost for good (the next reply
// finds the threshold reached); with neither kept, a later reply grants the same rewards.
#include <string>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

namespace {

const std::vector<std::string> kRankingColumns = {"EVENT_ID", "POINT", "STATUS", "SYSTEM_FIRST_TIME"};
const std::vector<std::string> kCoopColumns = {"EVENT_ID", "COOPROOM_ID", "POINT", "STATUS", "SYSTEM_FIRST_TIME"};
const std::vector<std::string> kPresentColumns = {
    "EVENT",   "EVENT_ID", "TITLE",  "MESSAGE",           "ITEM_TYPE",
    "ITEM_ID", "ITEM_NUM", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"};

}  // namespace

bool DataUser::userPointRewardPresent_insert(PointRewardTable table, const RecordList& thresholds,
                                             const RecordList& presents) {
    const bool coop = table == PointRewardTable::CoopEvent;
    const std::vector<std::string>& columns = coop ? kCoopColumns : kRankingColumns;
    const std::string insertThreshold =
        coop ? "INSERT INTO userCoopEventPointReward (EVENT_ID,COOPROOM_ID,POINT,STATUS,SYSTEM_FIRST_TIME) "
               "VALUES (?,?,?,?,?)"
             : "INSERT INTO userRankingEventPointReward (EVENT_ID,POINT,STATUS,SYSTEM_FIRST_TIME) VALUES (?,?,?,?)";
    // A row that lacks a column (or an event) is refused as the single-row inserts refuse it.
    for (const Record& row : thresholds)
        if (!userrows::hasKeys(row, columns) || userrows::intOf(row, "EVENT_ID") == 0) return false;
    for (const Record& row : presents)
        if (!userrows::hasKeys(row, kPresentColumns)) return false;

    UserDb::Connection db;
    if (!db.ok()) return false;
    userdb::Transaction tx = db.transaction();
    if (!tx.ok()) return false;
    for (const Record& row : thresholds)
        if (!db.write(insertThreshold, UserDb::params(row, columns))) return false;  // rolled back
    for (const Record& row : presents) {
        if (!db.write("INSERT INTO userPresent (EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS,"
                      "SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES (?,?,?,?,?,?,?,?,?,?)",
                      UserDb::params(row, kPresentColumns)))
            return false;
    }
    return tx.commit();
}
