// Granting and consuming items: the dispatch of an ItemReward by ItemType, the basic items of the
// status cache with their caps, counted items with their master maximum, time-limited pieces,
// song clear counts, event story stages, name plates and cards.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"
#include "platform/Clock.h"

using userrows::addClamped;
using userrows::intOf;

namespace {

constexpr int kCountedItemCap = 999999;
constexpr int kPointCap = 100000;  // friend points and story points
constexpr int kSecondsPerDay = 86400;

int atLeastZero(int v) { return v < 0 ? 0 : v; }

bool isCardType(int type) { return type == 2 || (type >= 101 && type <= 105); }

// Which counted-item table a grant works on, and where its master maximum comes from.
struct CountedKind {
    Record (DataUser::*read)(int);
    void (DataUser::*write)(Record);
    Record (DataMaster::*master)(int);
};
constexpr CountedKind kSubItem{&DataUser::userItem_get, &DataUser::userItem_update, &DataMaster::getSubItemData};
constexpr CountedKind kScoreEventItem{&DataUser::userScoreEventItem_get, &DataUser::userScoreEventItem_update,
                                      &DataMaster::getScoreEventItemData};

void addCounted(DataUser* du, const CountedKind& kind, int id, int count) {
    Record row = (du->*kind.read)(id);
    int cap = kCountedItemCap;
    if (du->isTutorialEnd) {
        Record master = (DataMaster::getInstance()->*kind.master)(id);
        if (!master.empty()) cap = intOf(master, "MAX");
    }
    if (!row.empty()) {
        row["ITEM_NUM"] = std::min(addClamped(intOf(row, "ITEM_NUM"), count), cap);
    } else {
        row["ITEM_ID"] = id;
        row["ITEM_NUM"] = std::min(count, cap);
        row["UPDATE_DATE"] = userrows::nowSeconds();
    }
    (du->*kind.write)(row);
}

void consumeCounted(DataUser* du, const CountedKind& kind, int id, int count) {
    Record row = (du->*kind.read)(id);
    if (row.empty()) return;
    row["ITEM_NUM"] = atLeastZero(addClamped(intOf(row, "ITEM_NUM"), -count));
    (du->*kind.write)(row);
}

}  // namespace

void DataUser::addItemByType(int type, int id, int count) {
    addItemByType(type, id, count, userrows::nowSeconds());
}

void DataUser::addItemByType(int type, int id, int count, int now) {
    userdb::Batch batch;  // every row of the grant together
    DataMaster* master = DataMaster::getInstance();
    if (type == 0) {
        addItem(id, count);
    } else if (type == 1) {
        addSubItem(id, count);
    } else if (type == 3) {
        addScoreEventItem(id, count);
    } else if (isCardType(type)) {
        // Each card is written before the next ID is taken, so the cards get consecutive ids.
        for (int i = 0; i < count; ++i) {
            Record card = master->getInitialCharaData(id, type);
            if (card.empty()) continue;
            userChara_insertNew(card);
        }
    } else if (type == 4) {
        Record item = master->getTimeLimitItemData(id);
        if (item.empty()) return;
        const int period = intOf(master->getTimeLimitItemDetail(intOf(item, "SYSTEM"), id), "PERIOD");
        const long long expiry = static_cast<long long>(now) + static_cast<long long>(period) * kSecondsPerDay;
        addTimeLimitItem(id, count, static_cast<int>(std::clamp<long long>(expiry, INT_MIN, INT_MAX)));
    } else if (type == 6) {
        // The id's last digit is the difficulty, the digits before it the song.
        char text[16];
        std::snprintf(text, sizeof text, "%d", id);
        const std::string digits(text);
        if (digits.size() < 2) return;
        const int song = std::atoi(digits.substr(0, digits.size() - 1).c_str());
        const int difficulty = std::atoi(digits.substr(digits.size() - 1).c_str());
        addClearCount(song, difficulty, count);
    } else if (type == 7) {
        // The id is the event and the count the stage; an existing stage is left as it is.
        if (intOf(userEventStoryStatus_get(id, count), "STATUS") != -1) return;
        char now_text[16];
        std::snprintf(now_text, sizeof now_text, "%i", userrows::nowSeconds());
        Record stage;
        stage["EVENT_ID"] = id;
        stage["STAGE_ID"] = count;
        stage["SYSTEM_FIRST_TIME"] = std::string(now_text);
        stage["SYSTEM_ACCESS_TIME"] = std::string(now_text);
        stage["STATUS"] = 1;
        userEventStoryStatus_insert(stage);
    }
    // 5 (name plates, granted by the present box), 106 and any other type: nothing.
}

void DataUser::addItem(int id, int amount) {
    userdb::Batch batch;  // the balance, its highest and total, the booking together
    switch (id) {
        case 1: {
            userCoin = atLeastZero(addClamped(userCoin, amount));
            // The status row keeps the highest balance and the total ever gained; its balance
            // columns still hold the values last saved, which the save below relies on.
            Record row = userInfo_get();
            bool changed = false;
            if (intOf(row, "USER_COIN_MAX") < userCoin) {
                row["USER_COIN_MAX"] = userCoin;
                changed = true;
            }
            if (amount >= 1) {
                row["USER_COIN_TOTAL"] = addClamped(intOf(row, "USER_COIN_TOTAL"), amount);
                changed = true;
            }
            if (changed) userInfo_update(row);
            break;
        }
        case 2: userFreeCandy = atLeastZero(addClamped(userFreeCandy, amount)); break;
        case 3: userCandy = atLeastZero(addClamped(userCandy, amount)); break;
        case 6: userFriendPoint = std::clamp(addClamped(userFriendPoint, amount), 0, kPointCap); break;
        case 7: userStoryPoint = std::clamp(addClamped(userStoryPoint, amount), 0, kPointCap); break;
        case 8: addUserExp(amount); break;
        case 9: userTicket = atLeastZero(addClamped(userTicket, amount)); break;
        default: break;  // 4, 5 and unknown ids change nothing
    }
    updateUserStatus();
}

void DataUser::addSubItem(int id, int count) {
    if (count < 0) {
        consumeSubItem(id, count == INT_MIN ? INT_MAX : -count);
        return;
    }
    addCounted(this, kSubItem, id, count);
}

void DataUser::addScoreEventItem(int id, int count) {
    if (count < 0) {
        consumeScoreEventItem(id, count == INT_MIN ? INT_MAX : -count);
        return;
    }
    addCounted(this, kScoreEventItem, id, count);
}

void DataUser::consumeSubItem(int id, int count) { consumeCounted(this, kSubItem, id, count); }

void DataUser::consumeScoreEventItem(int id, int count) { consumeCounted(this, kScoreEventItem, id, count); }

void DataUser::addTimeLimitItem(int id, int count, int timeLimit) {
    if (count < 0) {
        // Using up: each time the valid piece that expires first.
        userdb::Batch batch;
        for (long long i = 0; i < -static_cast<long long>(count); ++i) {
            RecordList valid = userTimeLimitItem_get(id);
            if (valid.empty()) break;  // nothing valid is left for the remaining repetitions
            Record piece = valid.front();
            piece["STATUS"] = 1;
            piece["SYSTEM_ACCESS_TIME"] = userrows::nowSeconds();
            userTimeLimitItem_update(piece);
        }
        return;
    }
    userdb::Batch batch;  // every piece of the grant together
    int held = static_cast<int>(userTimeLimitItem_get(id).size());
    const int cap = isTutorialEnd ? intOf(DataMaster::getInstance()->getTimeLimitItemData(id), "MAX") : kCountedItemCap;
    for (int i = 0; i < count && held < cap; ++i) {
        const int now = userrows::nowSeconds();
        Record piece;
        piece["ITEM_ID"] = id;
        piece["STATUS"] = 0;
        piece["TIME_LIMIT"] = timeLimit;
        piece["SYSTEM_FIRST_TIME"] = now;
        piece["SYSTEM_ACCESS_TIME"] = now;
        userTimeLimitItem_insert(piece);
        ++held;
    }
    // Units beyond the cap are dropped.
}

std::string DataUser::getTimeLimitItemTimeLimit(int base, int id) {
    DataMaster* master = DataMaster::getInstance();
    Record item = master->getTimeLimitItemData(id);
    if (item.empty()) return std::string();
    const int period = intOf(master->getTimeLimitItemDetail(intOf(item, "SYSTEM"), id), "PERIOD");
    const time_t t = static_cast<time_t>(base) + static_cast<time_t>(period) * kSecondsPerDay;
    const std::tm tm = engine::Clock::localTime(t);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%02d/%02d/ %02d:%02dまで使用可能", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min);
    return text;
}

void DataUser::addClearCount(int musicId, int difficulty, int count) {
    if (count < 0) return;
    userdb::Batch batch;  // the new record and its count together
    Record record = userMusic_get(musicId, difficulty);
    if (intOf(record, "MUSIC_ID") == 0 && intOf(record, "DIFFICULTY") == 0) {
        record["MUSIC_ID"] = musicId;
        record["DIFFICULTY"] = difficulty;
        for (const char* key :
             {"PLAY_COUNT", "HIGH_SCORE", "MAX_COMBO", "FULL_COMBO_COUNT", "CELAR_COUNT", "MISSION_CLEAR", "OTHER"}) {
            record[key] = "0";
        }
        userMusic_insert(record);
    }
    record["CELAR_COUNT"] = atLeastZero(addClamped(intOf(record, "CELAR_COUNT"), count));
    userMusic_update(record);
}

void DataUser::addPlateItem(int eventId, int girlId, int plateId, int rankNum, bool active) {
    // A plate is owned once.
    if (!userPlateItem_get(eventId, girlId, plateId).empty()) return;
    userdb::Batch batch;  // the plate in use changes with the new one
    if (active) userEventPlateItem_setDisactive();
    Record plate;
    plate["EVENT_ID"] = eventId;
    plate["GIRL_ID"] = girlId;
    plate["PLATE_ID"] = plateId;
    plate["RANK_NUM"] = rankNum;
    plate["ACTIVE"] = active ? 1 : 0;
    userPlateItem_insert(plate);
}

void DataUser::addPlateItem(int eventId, int girlId, int plateId, int rankNum) {
    addPlateItem(eventId, girlId, plateId, rankNum, false);
}

void DataUser::addPlateItem(int, int) {}

void DataUser::consumePlateItem(int, int) {}
