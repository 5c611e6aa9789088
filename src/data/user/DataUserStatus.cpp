#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

using userdb::UserDb;

namespace {

const std::vector<std::string> kUserInfoColumns = {
    "ID", "USER_ID", "USER_DEVICE_ID", "USER_NAME", "USER_RANK", "USER_RANK_EXP", "USER_STAMINA",
    "USER_COIN", "USER_COIN_MAX", "USER_COIN_TOTAL", "USER_FREE_CANDY", "USER_CANDY", "USER_TICKET",
    "USER_TICKET_USE_COUNT", "USER_FRIEND_POINT", "USER_STORY_POINT", "USER_CHEER", "USER_CHEER_MAX",
    "USER_CHEER_TOTAL", "USER_CARD_MAX", "USER_FRIEND_MAX", "PLATE_ID", "COMMENT",
    "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME", "SYSTEM_STAMINA_UP_TIME", "LAST_LOGIN_TIME",
    "LAST_LOGIN_DAY", "LOGIN_CONTINUE_COUNT", "LOGIN_CONTINUE_COUNT_MAX",
};

int intOf(const Record& r, const char* key) {
    auto it = r.find(key);
    return it == r.end() ? 0 : it->second.asInt();
}

}  // namespace

Record DataUser::userInfo_get() {
    return UserDb::readRowOrDone(
        "SELECT ID,USER_ID,USER_DEVICE_ID,USER_NAME,USER_RANK,USER_RANK_EXP,USER_STAMINA,USER_COIN,"
        "USER_COIN_MAX,USER_COIN_TOTAL,USER_FREE_CANDY,USER_CANDY,USER_TICKET,USER_TICKET_USE_COUNT,"
        "USER_FRIEND_POINT,USER_STORY_POINT,USER_CHEER,USER_CHEER_MAX,USER_CHEER_TOTAL,USER_CARD_MAX,"
        "USER_FRIEND_MAX,PLATE_ID,COMMENT,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME,SYSTEM_STAMINA_UP_TIME,"
        "LAST_LOGIN_TIME,LAST_LOGIN_DAY,LOGIN_CONTINUE_COUNT,LOGIN_CONTINUE_COUNT_MAX FROM userInfo "
        "WHERE ID != ? LIMIT 1",
        {"0"});
}

void DataUser::userInfo_update(Record row) {
    userdb::Params params = UserDb::params(row, kUserInfoColumns);
    params.push_back(UserDb::params(row, {"ID"}).front());
    UserDb::write(
        "UPDATE userInfo SET ID = ? ,USER_ID = ? ,USER_DEVICE_ID = ? ,USER_NAME = ? ,USER_RANK = ? "
        ",USER_RANK_EXP = ? ,USER_STAMINA = ? ,USER_COIN = ? ,USER_COIN_MAX = ? ,USER_COIN_TOTAL = ? "
        ",USER_FREE_CANDY = ? ,USER_CANDY = ? ,USER_TICKET = ? ,USER_TICKET_USE_COUNT = ? "
        ",USER_FRIEND_POINT = ? ,USER_STORY_POINT = ? ,USER_CHEER = ? ,USER_CHEER_MAX = ? "
        ",USER_CHEER_TOTAL = ? ,USER_CARD_MAX = ? ,USER_FRIEND_MAX = ? ,PLATE_ID = ? ,COMMENT = ? "
        ",SYSTEM_FIRST_TIME = ? ,SYSTEM_ACCESS_TIME = ? ,SYSTEM_STAMINA_UP_TIME = ? ,LAST_LOGIN_TIME = ? "
        ",LAST_LOGIN_DAY = ? ,LOGIN_CONTINUE_COUNT = ? ,LOGIN_CONTINUE_COUNT_MAX = ? WHERE ID = ?",
        params);
}

Record DataUser::userCandyStatus_get() {
    return UserDb::readRow(
        "SELECT TOTAL_CANDY,USED_CANDY,TOTAL_CANDY_F,USED_CANDY_F  FROM userCandyStatus WHERE '1' = ? "
        "LIMIT 1",
        {"1"});
}

void DataUser::userCandyStatus_update(Record row) {
    UserDb::write(
        "UPDATE userCandyStatus SET TOTAL_CANDY = ?,USED_CANDY = ?,TOTAL_CANDY_F = ?,USED_CANDY_F = ?  ; ",
        UserDb::params(row, {"TOTAL_CANDY", "USED_CANDY", "TOTAL_CANDY_F", "USED_CANDY_F"}));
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

void DataUser::updateUserStatus() {
    Record row = userInfo_get();
    // Without the status row there is nothing to write into (and an update of a row that is not
    // there would change nothing anyway).
    if (row.empty()) return;

    int savedCandy = intOf(row, "USER_CANDY");
    int savedFreeCandy = intOf(row, "USER_FREE_CANDY");
    if (savedCandy != userCandy || savedFreeCandy != userFreeCandy) {
        Record totals = userCandyStatus_get();
        if (!totals.empty()) {
            if (savedCandy < userCandy) {
                totals["TOTAL_CANDY"] = intOf(totals, "TOTAL_CANDY") + (userCandy - savedCandy);
            } else if (savedCandy > userCandy) {
                totals["USED_CANDY"] = intOf(totals, "USED_CANDY") + (savedCandy - userCandy);
            }
            if (savedFreeCandy < userFreeCandy) {
                totals["TOTAL_CANDY_F"] = intOf(totals, "TOTAL_CANDY_F") + (userFreeCandy - savedFreeCandy);
            } else if (savedFreeCandy > userFreeCandy) {
                totals["USED_CANDY_F"] = intOf(totals, "USED_CANDY_F") + (savedFreeCandy - userFreeCandy);
            }
            userCandyStatus_update(totals);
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
    userInfo_update(row);
}
