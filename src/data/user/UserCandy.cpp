// The premium currency: spending (paid first, then free) with its analytics reports, the
// currency log userCandyLog, and the repair that lines the paid balance up with the purchases.
#include <algorithm>
#include <string>
#include <vector>

#include "app/NativeLauncher.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::Param;
using userdb::Params;
using userdb::UserDb;
using userrows::intOf;

namespace {

void reportSpend(const char* reason, const char* kind, int amount) {
    NativeLauncher::nativeLaunch("onTrackSpend", reason, kind, "", amount, 0, 0);
}

}  // namespace

void DataUser::consumeCandy(int amount, const char* reason) {
    userdb::Batch batch;  // the log row and the balances together
    if (!reason) reason = "";
    int freePart = 0;
    int paidPart = 0;
    if (userCandy >= 1) {
        if (userCandy < amount) {
            freePart = amount - userCandy;
            userCandy = 0;
        } else {
            userCandy -= amount;
        }
        paidPart = amount - freePart;
        reportSpend(reason, "diamond", paidPart);
    } else {
        freePart = amount;
    }
    if (amount != 0) userCandyLog_push(reason, "0", -paidPart, -freePart);
    if (freePart >= 1) reportSpend(reason, "diamond_free", freePart);
    // No lower bound: callers check the price against both balances first, and the status
    // header sets a negative balance back to 0 with a log entry of its own.
    userFreeCandy -= freePart;
    updateUserStatus();
}

void DataUser::consumePurchasedCandy(int amount) {
    userdb::Batch batch;  // the log row and the balance together
    if (userCandy >= 1) {
        userCandy = std::max(0, userCandy - amount);
        userCandyLog_push("gacha", "PURCHASED_CANDY", -amount, 0);
    }
    updateUserStatus();
}

void DataUser::candyToFreeCandyForPurchase() {
    DataMaster* master = DataMaster::getInstance();
    int bought = 0;
    for (const Record& purchase : userPurchase_get()) {
        auto it = purchase.find("PRODUCT_ID");
        if (it == purchase.end()) continue;
        bought = userrows::addClamped(bought, intOf(master->getPurchaseDetail(it->second.asString()), "NUM"));
    }
    if (bought >= 1 && userFreeCandy >= 1) {
        int move = std::min(userFreeCandy, bought);
        if (userCandy + move > bought) move = bought - userCandy;
        userFreeCandy -= move;
        userCandy += move;
    }
    updateUserStatus();
}

void DataUser::userCandyLog_push(std::string event, std::string eventId, int paidChange, int freeChange) {
    const Record saved = userInfo_get();
    const Record totals = userCandyStatus_get();

    Record entry;
    entry["EVENT"] = event;
    entry["EVENT_ID"] = eventId;
    entry["CANDY"] = intOf(saved, "USER_CANDY") + paidChange;
    entry["CHANGE_CANDY"] = paidChange;
    entry["TOTAL_CANDY"] = intOf(totals, "TOTAL_CANDY") + (paidChange >= 0 ? paidChange : 0);
    entry["USED_CANDY"] = intOf(totals, "USED_CANDY") - (paidChange < 0 ? paidChange : 0);
    entry["CANDY_F"] = intOf(saved, "USER_FREE_CANDY") + freeChange;
    entry["CHANGE_CANDY_F"] = freeChange;
    entry["TOTAL_CANDY_F"] = intOf(totals, "TOTAL_CANDY_F") + (freeChange >= 0 ? freeChange : 0);
    entry["USED_CANDY_F"] = intOf(totals, "USED_CANDY_F") - (freeChange < 0 ? freeChange : 0);
    entry["SYSTEM_FIRST_TIME"] = userrows::nowSeconds();
    userCandyLog_insert(entry);
}

void DataUser::userCandyLog_insert(Record row) {
    if (!userrows::hasKeys(row, {"EVENT", "EVENT_ID", "CANDY", "CHANGE_CANDY", "TOTAL_CANDY", "USED_CANDY",
                                 "CANDY_F", "CHANGE_CANDY_F", "TOTAL_CANDY_F", "USED_CANDY_F",
                                 "SYSTEM_FIRST_TIME"})) {
        return;
    }
    UserDb::write(
        "INSERT INTO userCandyLog(EVENT ,EVENT_ID ,CANDY ,CHANGE_CANDY ,TOTAL_CANDY ,USED_CANDY ,CANDY_F "
        ",CHANGE_CANDY_F ,TOTAL_CANDY_F ,USED_CANDY_F ,SYSTEM_FIRST_TIME  )VALUES(?,?,?,?,?,?,?,?,?,?,?)",
        UserDb::params(row, {"EVENT", "EVENT_ID", "CANDY", "CHANGE_CANDY", "TOTAL_CANDY", "USED_CANDY",
                             "CANDY_F", "CHANGE_CANDY_F", "TOTAL_CANDY_F", "USED_CANDY_F",
                             "SYSTEM_FIRST_TIME"}));
}

// Its ORDER BY is the expression of the index of schema step 113, written the same: the first
// rows are then read through the index, whatever the log's length.
RecordList DataUser::userCandyLog_getRange(int offset, int limit) {
    return UserDb::readRows(
        "SELECT ID ,EVENT ,EVENT_ID ,CANDY ,CHANGE_CANDY ,TOTAL_CANDY ,USED_CANDY ,CANDY_F ,CHANGE_CANDY_F "
        ",TOTAL_CANDY_F ,USED_CANDY_F ,SYSTEM_FIRST_TIME  FROM userCandyLog ORDER BY "
        "cast(SYSTEM_FIRST_TIME as SYSTEM_FIRST_TIME) ASC LIMIT ? OFFSET ? ",
        {Param::integer(limit), Param::integer(offset)});
}

void DataUser::userCandyLog_delete(std::vector<int> ids) {
    if (ids.empty()) return;
    std::string sql = "DELETE FROM userCandyLog WHERE ID in (";
    Params params;
    for (size_t i = 0; i < ids.size(); ++i) {
        sql += i == 0 ? "?" : ",?";
        params.emplace_back(ids[i]);
    }
    sql += ")";
    UserDb::write(sql, params);
}
