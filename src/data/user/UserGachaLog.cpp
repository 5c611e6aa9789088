// The gacha log: one row of userGacha per draw action on the device.
#include <string>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

// doGacha calls this inside its batch, so the log row is stored or undone together with the cards
// and the charge.
void DataUser::userGacha_insert(Record row) {
    if (!userrows::hasKeys(row, {"GACHA_ID", "GACHA_TYPE", "GACHA_COUNT", "USE_ITEM_TYPE", "USE_ITEM_COUNT",
                                 "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return;
    }
    // Values bind by position, so the key list must keep the order of the columns.
    UserDb::write(
        "INSERT INTO userGacha (GACHA_ID,GACHA_TYPE,GACHA_COUNT,USE_ITEM_TYPE,USE_ITEM_COUNT,"
        "SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES (?,?,?,?,?,?,?)",
        UserDb::params(row, {"GACHA_ID", "GACHA_TYPE", "GACHA_COUNT", "USE_ITEM_TYPE", "USE_ITEM_COUNT",
                             "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

RecordList DataUser::userGacha_get() {
    return UserDb::readRows(
        "SELECT ID,GACHA_ID,GACHA_TYPE,GACHA_COUNT,USE_ITEM_TYPE,USE_ITEM_COUNT,SYSTEM_FIRST_TIME,"
        "SYSTEM_ACCESS_TIME FROM userGacha");
}

// Sums over all gachas of a type; a type never drawn has no row rather than a 0.
RecordList DataUser::userGachaSummary_get() {
    return UserDb::readRows(
        "SELECT GACHA_TYPE,sum(GACHA_COUNT) AS GACHA_COUNT FROM userGacha GROUP BY GACHA_TYPE");
}

// The number of draws, not of draw actions: actions of 10 and 1 draws count 11.
Record DataUser::userGacha_getCount(int gachaId) {
    // GROUP BY makes a gacha without log rows give no row; a bare sum would give one row of NULLs.
    // canGacha1LimitPurchasedGacha answers the full limit for an empty record.
    return UserDb::readRow(
        "SELECT GACHA_ID,sum(GACHA_COUNT) AS GACHA_COUNT FROM userGacha WHERE GACHA_ID = ? GROUP BY GACHA_ID",
        {gachaId});
}
