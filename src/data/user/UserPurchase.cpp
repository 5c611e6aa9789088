// Purchase records: one row of userPurchase per store purchase.
#include <string>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

namespace {

const char* const kSelectPurchase =
    "SELECT ID,CAMPAIGN_ID,SUB_ID,PRODUCT_ID,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userPurchase ";

}  // namespace

RecordList DataUser::userPurchase_get() {
    return UserDb::readRows(std::string(kSelectPurchase) + "ORDER BY ID ASC");
}

RecordList DataUser::userPurchase_get(int campaignId, int subId) {
    return UserDb::readRows(std::string(kSelectPurchase) + "WHERE CAMPAIGN_ID = ? AND SUB_ID = ? ORDER BY ID ASC",
                            {campaignId, subId});
}

Record DataUser::userPurchase_getLatest(int campaignId, int subId) {
    return UserDb::readRow(std::string(kSelectPurchase) +
                               "WHERE CAMPAIGN_ID = ? AND SUB_ID = ? ORDER BY SYSTEM_FIRST_TIME DESC LIMIT 1",
                           {campaignId, subId});
}

void DataUser::userPurchase_insert(Record row) {
    if (!userrows::hasKeys(row, {"CAMPAIGN_ID", "SUB_ID", "PRODUCT_ID", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return;
    }
    UserDb::write(
        "INSERT INTO userPurchase (CAMPAIGN_ID,SUB_ID,PRODUCT_ID,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
        "VALUES (?,?,?,?,?)",
        UserDb::params(row, {"CAMPAIGN_ID", "SUB_ID", "PRODUCT_ID", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

void DataUser::userPurchase_deleteAll() { UserDb::write("DELETE FROM userPurchase"); }

void DataUser::userPurchase_deleteFromProductId(std::string productId) {
    UserDb::write("DELETE FROM userPurchase WHERE PRODUCT_ID = ?", {productId});
}
