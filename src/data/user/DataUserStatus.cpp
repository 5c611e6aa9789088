// The status row of userInfo, the status cache that mirrors it in the working state, the
// running totals of the premium currency (userCandyStatus), and rank and experience.
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;
using userrows::intOf;

namespace {

const std::vector<std::string> kUserInfoColumns = {
    "ID", "USER_ID", "USER_DEVICE_ID", "USER_NAME", "USER_RANK", "USER_RANK_EXP", "USER_STAMINA",
    "USER_COIN", "USER_COIN_MAX", "USER_COIN_TOTAL", "USER_FREE_CANDY", "USER_CANDY", "USER_TICKET",
    "USER_TICKET_USE_COUNT", "USER_FRIEND_POINT", "USER_STORY_POINT", "USER_CHEER", "USER_CHEER_MAX",
    "USER_CHEER_TOTAL", "USER_CARD_MAX", "USER_FRIEND_MAX", "PLATE_ID", "COMMENT",
    "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME", "SYSTEM_STAMINA_UP_TIME", "LAST_LOGIN_TIME",
    "LAST_LOGIN_DAY", "LOGIN_CONTINUE_COUNT", "LOGIN_CONTINUE_COUNT_MAX",
};

const char* const kSelectUserInfo =
    "SELECT ID,USER_ID,USER_DEVICE_ID,USER_NAME,USER_RANK,USER_RANK_EXP,USER_STAMINA,USER_COIN,"
    "USER_COIN_MAX,USER_COIN_TOTAL,USER_FREE_CANDY,USER_CANDY,USER_TICKET,USER_TICKET_USE_COUNT,"
    "USER_FRIEND_POINT,USER_STORY_POINT,USER_CHEER,USER_CHEER_MAX,USER_CHEER_TOTAL,USER_CARD_MAX,"
    "USER_FRIEND_MAX,PLATE_ID,COMMENT,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME,SYSTEM_STAMINA_UP_TIME,"
    "LAST_LOGIN_TIME,LAST_LOGIN_DAY,LOGIN_CONTINUE_COUNT,LOGIN_CONTINUE_COUNT_MAX FROM userInfo "
    "WHERE ID != ? LIMIT 1";

const char* const kUpdateUserInfo =
    "UPDATE userInfo SET ID = ? ,USER_ID = ? ,USER_DEVICE_ID = ? ,USER_NAME = ? ,USER_RANK = ? "
    ",USER_RANK_EXP = ? ,USER_STAMINA = ? ,USER_COIN = ? ,USER_COIN_MAX = ? ,USER_COIN_TOTAL = ? "
    ",USER_FREE_CANDY = ? ,USER_CANDY = ? ,USER_TICKET = ? ,USER_TICKET_USE_COUNT = ? "
    ",USER_FRIEND_POINT = ? ,USER_STORY_POINT = ? ,USER_CHEER = ? ,USER_CHEER_MAX = ? "
    ",USER_CHEER_TOTAL = ? ,USER_CARD_MAX = ? ,USER_FRIEND_MAX = ? ,PLATE_ID = ? ,COMMENT = ? "
    ",SYSTEM_FIRST_TIME = ? ,SYSTEM_ACCESS_TIME = ? ,SYSTEM_STAMINA_UP_TIME = ? ,LAST_LOGIN_TIME = ? "
    ",LAST_LOGIN_DAY = ? ,LOGIN_CONTINUE_COUNT = ? ,LOGIN_CONTINUE_COUNT_MAX = ? WHERE ID = ?";

const char* const kSelectCandyStatus =
    "SELECT TOTAL_CANDY,USED_CANDY,TOTAL_CANDY_F,USED_CANDY_F  FROM userCandyStatus WHERE '1' = ? "
    "LIMIT 1";

const char* const kUpdateCandyStatus =
    "UPDATE userCandyStatus SET TOTAL_CANDY = ?,USED_CANDY = ?,TOTAL_CANDY_F = ?,USED_CANDY_F = ?  ; ";

// The thirty columns in order, then the row's "ID" once more for the condition.
userdb::Params userInfoParams(const Record& row) {
    userdb::Params params = UserDb::params(row, kUserInfoColumns);
    params.push_back(UserDb::params(row, {"ID"}).front());
    return params;
}

userdb::Params candyStatusParams(const Record& row) {
    return UserDb::params(row, {"TOTAL_CANDY", "USED_CANDY", "TOTAL_CANDY_F", "USED_CANDY_F"});
}

// Books the net change of one balance since the last save into its total or used column.
void book(Record& totals, int saved, int member, const char* totalKey, const char* usedKey) {
    if (saved < member) {
        totals[totalKey] = intOf(totals, totalKey) + (member - saved);
    } else if (saved > member) {
        totals[usedKey] = intOf(totals, usedKey) + (saved - member);
    }
}

}  // namespace

Record DataUser::userInfo_get() { return UserDb::readRowOrDone(kSelectUserInfo, {"0"}); }

DataUser::Registration DataUser::userInfo_getRegistration() {
    Registration out;
    struct stat file {};
    if (::stat(UserDb::databasePath().c_str(), &file) != 0 && errno == ENOENT) {
        out.readOk = true;  // a new install's: nothing registered
        return out;
    }
    // A database whose status table is not made yet (a first run stopped before its first step)
    // holds no player; one that cannot say so is not read.
    const UserDb::Rows table =
        UserDb::readRowsChecked("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", {"userInfo"});
    UserDb::Rows row = table;
    if (table.ok() && !table.rows.empty())
        row = UserDb::readRowsChecked("SELECT USER_ID FROM userInfo WHERE ID != ? LIMIT 1", {"0"});
    out.readOk = row.ok();
    out.cause = row.cause;
    if (row.ok() && !row.rows.empty()) {
        const std::string id = row.rows.front().count("USER_ID") ? row.rows.front().at("USER_ID").asString() : "";
        if (id != "(null)") out.userId = id;
    }
    return out;
}

// A record that lacks one of the thirty columns is not written: the update sets every column,
// and a missing key would blank it.
bool DataUser::userInfo_update(Record row) {
    if (!userrows::hasKeys(row, kUserInfoColumns)) return false;
    return UserDb::write(kUpdateUserInfo, userInfoParams(row));
}

Record DataUser::userCandyStatus_get() { return UserDb::readRow(kSelectCandyStatus, {"1"}); }

void DataUser::userCandyStatus_update(Record row) {
    if (!userrows::hasKeys(row, {"TOTAL_CANDY", "USED_CANDY", "TOTAL_CANDY_F", "USED_CANDY_F"})) return;
    UserDb::write(kUpdateCandyStatus, candyStatusParams(row));
}

void DataUser::setUserStatus() {
    Record row = userInfo_get();
    userRank = intOf(row, "USER_RANK");
    userRankExp = intOf(row, "USER_RANK_EXP");
    userStamina = intOf(row, "USER_STAMINA");
    userCoin = intOf(row, "USER_COIN");
    userCandy = intOf(row, "USER_CANDY");
    userFreeCandy = intOf(row, "USER_FREE_CANDY");
    auto it = row.find("SYSTEM_STAMINA_UP_TIME");
    userStaminaUpTime = it == row.end() ? 0.0 : it->second.asDouble();
    userFriendPoint = intOf(row, "USER_FRIEND_POINT");
    userStoryPoint = intOf(row, "USER_STORY_POINT");
    userCheer = intOf(row, "USER_CHEER");
    userTicket = intOf(row, "USER_TICKET");
}

// The booking and the status row go in together or not at all: both writes run in one
// transaction on one connection (a savepoint inside a batch). Were the booking kept while the
// status write failed, the saved balances would stay old and the next save would book the same
// difference a second time; were the status kept without its booking, the totals would never
// learn of the change.
bool DataUser::updateUserStatus() {
    UserDb::Connection db;
    if (!db.ok()) return false;
    userdb::Transaction tx = db.transaction();
    if (!tx.ok()) return false;

    Record row = db.readRowOrDone(kSelectUserInfo, {"0"});
    // Without the status row there is nothing to write into (an update of a row that is not
    // there would change nothing anyway).
    if (row.empty() || row["ID"].asString() == "(null)") return false;

    bool ok = true;
    const int savedCandy = intOf(row, "USER_CANDY");
    const int savedFreeCandy = intOf(row, "USER_FREE_CANDY");
    if (savedCandy != userCandy || savedFreeCandy != userFreeCandy) {
        Record totals = db.readRow(kSelectCandyStatus, {"1"});
        if (!totals.empty()) {
            book(totals, savedCandy, userCandy, "TOTAL_CANDY", "USED_CANDY");
            book(totals, savedFreeCandy, userFreeCandy, "TOTAL_CANDY_F", "USED_CANDY_F");
            ok = db.write(kUpdateCandyStatus, candyStatusParams(totals));
        }
    }

    row["USER_RANK"] = userRank;
    row["USER_RANK_EXP"] = userRankExp;
    row["USER_STAMINA"] = userStamina;
    row["USER_COIN"] = userCoin;
    row["USER_CANDY"] = userCandy;
    row["USER_FREE_CANDY"] = userFreeCandy;
    row["SYSTEM_STAMINA_UP_TIME"] = userStaminaUpTime;
    row["USER_FRIEND_POINT"] = userFriendPoint;
    row["USER_STORY_POINT"] = userStoryPoint;
    row["USER_CHEER"] = userCheer;
    row["USER_TICKET"] = userTicket;
    ok = ok && db.write(kUpdateUserInfo, userInfoParams(row));

    // A failed write is rolled back by the transaction's end.
    return ok && tx.commit();
}

void DataUser::setUserRankData() {
    Record row = DataMaster::getInstance()->getUserRankData(userRank);
    userRankExpNeed = intOf(row, "EXP");
    userStaminaMax = intOf(row, "STAMINA");
}

bool DataUser::addUserExp(int exp) {
    if (exp < 0) return false;
    DataMaster* master = DataMaster::getInstance();
    userRankExp = userrows::addClamped(userRankExp, exp);
    bool rankedUp = false;
    while (userRankExp >= userRankExpNeed) {
        if (master->getUserRankData(userRank + 1).empty()) {
            // The top rank: the bar stays full.
            userRankExp = userRankExpNeed;
            break;
        }
        const int need = userRankExpNeed;
        userRank += 1;
        setUserRankData();
        if (userStamina <= userStaminaMax) userStamina += userStaminaMax;
        userRankExp -= need;
        rankedUp = true;
        if (master->getUserRankData(userRank + 1).empty()) {
            userRankExp = userRankExpNeed;
            break;
        }
    }
    return rankedUp;
}
