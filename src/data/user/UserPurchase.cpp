// Purchase records: one row of userPurchase per store purchase.
#include <string>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

namespace {

// Stores and looks up purchase rows, and grants a purchase as a whole. The grant combines a
// present, a purchase row, a log entry and the new diamond balance in one transaction. When a
// checked step fails, it rolls back the database and puts the balance in memory back as well.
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
    // Latest goes by SYSTEM_FIRST_TIME, while the lists go by ID; between rows with equal times
    // the choice is left to the database.
    return UserDb::readRow(std::string(kSelectPurchase) +
                               "WHERE CAMPAIGN_ID = ? AND SUB_ID = ? ORDER BY SYSTEM_FIRST_TIME DESC LIMIT 1",
                           {campaignId, subId});
}

bool DataUser::userPurchase_insert(Record row) {
    // A false result covers both a missing column and a failed write, and grantPurchaseRows relies
    // on it to stop.
    if (!userrows::hasKeys(row, {"CAMPAIGN_ID", "SUB_ID", "PRODUCT_ID", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return false;
    }
    return UserDb::write(
        "INSERT INTO userPurchase (CAMPAIGN_ID,SUB_ID,PRODUCT_ID,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
        "VALUES (?,?,?,?,?)",
        UserDb::params(row, {"CAMPAIGN_ID", "SUB_ID", "PRODUCT_ID", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

void DataUser::userPurchase_deleteAll() { UserDb::write("DELETE FROM userPurchase"); }

// Removes every row of the product, whatever its campaign or number of purchases.
void DataUser::userPurchase_deleteFromProductId(std::string productId) {
    UserDb::write("DELETE FROM userPurchase WHERE PRODUCT_ID = ?", {productId});
}

bool DataUser::grantPurchaseRows(const PurchaseGrant& grant, int now) {
    userdb::Batch batch;  // joins the caller's: every statement below on one connection
    UserDb::Connection db;
    if (!db.ok()) return false;
    userdb::Transaction tx = db.transaction();
    if (!tx.ok()) return false;
    // A rollback restores tables but not members, so the balance is remembered before anything can
    // change it.
    const int paidBefore = userCandy;
    // Returns false itself, so that each failing step can undo everything and leave in one
    // statement.
    const auto refused = [&] {
        tx.rollback();
        userCandy = paidBefore;
        return false;
    };
    // Only when all three are 0 is there no present to store; an amount of 5 with type 0 and id 0
    // still makes one.
    if (grant.itemType != 0 || grant.itemId != 0 || grant.itemNum != 0) {
        const bool stored = userPresent_insert({{"EVENT", "PURCHASE_SP"},
                                                {"EVENT_ID", grant.productId},
                                                {"TITLE", grant.title},
                                                {"MESSAGE", grant.message},
                                                {"ITEM_TYPE", std::to_string(grant.itemType)},
                                                {"ITEM_ID", std::to_string(grant.itemId)},
                                                {"ITEM_NUM", std::to_string(grant.itemNum)},
                                                {"STATUS", 0},
                                                {"SYSTEM_FIRST_TIME", now},
                                                {"SYSTEM_ACCESS_TIME", now}});
        if (!stored) return refused();
    }
    // Without book, no purchase row is written and no diamonds are added; the present above is the
    // whole grant.
    if (grant.book) {
        if (!userPurchase_insert({{"CAMPAIGN_ID", grant.campaignId},
                                  {"SUB_ID", grant.subId},
                                  {"PRODUCT_ID", grant.productId},
                                  {"SYSTEM_FIRST_TIME", now},
                                  {"SYSTEM_ACCESS_TIME", now}}))
            return refused();
        userCandyLog_push("SHOP", grant.productId, grant.diamonds, 0);
        userCandy += grant.diamonds;
        // With 120 held and 60 granted, userCandy is 180 at this point; a failure here takes it
        // back to 120 along with the rows.
        if (!updateUserStatus()) return refused();
    }
    // refused runs only when the commit fails, so a successful commit returns true with the raised
    // balance kept.
    return tx.commit() || refused();
}
