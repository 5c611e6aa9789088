// Rows of a benchmark's player that several benchmarks share: the master cards of the card lists,
// the member box written into the player database, and friends as the server lists them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "data/Record.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

namespace benchrows {

// The rows of a four-rarity "master_rare.json".
inline std::string rareRows() {
    return "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40},{\"RARE\":2,\"LEVEL_MAX\":40,\"EVO_LEVEL_MAX\":50},"
           "{\"RARE\":3,\"LEVEL_MAX\":60,\"EVO_LEVEL_MAX\":70},{\"RARE\":4,\"LEVEL_MAX\":80,\"EVO_LEVEL_MAX\":90}";
}

// Master cards 1 to 40 (attribute 1 + n % 3, every fourth a UR one, the others of rarity
// 1 + n % 3, idol 1 + n % 10), each with `extra` (a text of more fields given n, or null), and
// the exchange's wanted card `wanted` (a UR one of idol 1 taking six materials).
inline std::string cardRows(int wanted, const std::function<std::string(int)>& extra = nullptr) {
    std::string cards;
    char row[192];
    for (int n = 1; n <= 40; ++n) {
        std::snprintf(row, sizeof row,
                      "{\"ID\":%d,\"TYPE\":%d,\"RARE\":%d,\"NO\":%d,\"LIFE_INIT\":%d,\"VOCAL_INIT\":%d,"
                      "\"SINMITSU_MAX\":50,\"EVO_SINMITSU_MAX\":100",
                      n, 1 + n % 3, n % 4 == 0 ? 4 : 1 + n % 3, 1 + n % 10, 100 + n, 200 + 3 * n);
        cards.append(row);
        if (extra) cards.append(",").append(extra(n));
        cards.append("},");
    }
    std::snprintf(row, sizeof row, "{\"ID\":%d,\"TYPE\":1,\"RARE\":4,\"NO\":1,\"EXCHANGE_FLAG\":6}", wanted);
    return cards.append(row);
}

// Master cards 1001 to 1000 + n of rarity 1 (attribute 1 + i % 3, idol i, stats 100, 200, 300
// and 400) into cards, and the first `members` of them as the first members into firsts: the
// rows of "master_chara.json" and "master_first_members.json".
inline void teamCardRows(int n, int members, std::string& cards, std::string& firsts) {
    char card[256];
    for (int i = 1; i <= n; ++i) {
        std::snprintf(card, sizeof card,
                      "%s{\"ID\":%d,\"TYPE\":%d,\"RARE\":1,\"NO\":%d,\"LIFE_INIT\":100,\"VOCAL_INIT\":200,"
                      "\"PERFORM_INIT\":300,\"VISUAL_INIT\":400}",
                      i > 1 ? "," : "", 1000 + i, 1 + i % 3, i);
        cards += card;
        if (i > members) continue;
        std::snprintf(card, sizeof card, "%s{\"CHARA_ID\":%d}", i > 1 ? "," : "", 1000 + i);
        firsts += card;
    }
}

// `count` cards of cardRows' master cards in the player's member box (whatever it held before
// gone), in one batch: card i of the UR card 4 (1 + i % 10) when ur(i), else of the card
// 1 + i % 39 (its next when that is a UR one); level 1 + i % 50, every fifth evolved, affection
// i % 70, with more fields set by `extra` when given. Stops the program when a write fails.
inline void writeCardBox(int count, const std::function<bool(int)>& ur,
                         const std::function<void(Record&, int)>& extra = nullptr) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    userdb::Batch batch;
    user->userChara_deleteAll();
    for (int i = 0; i < count; ++i) {
        int charaId = ur(i) ? 4 * (1 + i % 10) : 1 + i % 39;
        if (!ur(i) && charaId % 4 == 0) ++charaId;
        Record card = master->getInitialCharaData(charaId, 0);
        card["ID"] = i + 1;
        card["LEVEL"] = 1 + i % 50;
        card["STATUS"] = i % 5 == 0 ? 1 : 0;
        card["LOVE"] = i % 70;
        if (extra) extra(card, i);
        if (!user->userChara_update(card)) std::abort();
    }
    if (!batch.commit()) std::abort();
}

// `n` friends as the friend list's request answers them: friend i of rank 1 + i % 90, leading
// the card 1 + i % leaderCards at level 10, last seen up to two days and a half before now.
inline RecordList friendRows(int n, time_t now, int leaderCards) {
    RecordList list;
    for (int i = 0; i < n; ++i) {
        Record r;
        r["USER_ID"] = std::to_string(100000 + i);
        r["USER_NAME"] = "friend" + std::to_string(i);
        r["USER_RANK"] = std::to_string(1 + i % 90);
        r["LEADER_CHARA_ID"] = std::to_string(1 + i % leaderCards);
        r["LEADER_CHARA_LV"] = "10";
        r["LEADER_CHARA_STATUS"] = "0";
        for (const char* key : {"LEADER_CHARA_LIFE", "LEADER_CHARA_VOCAL", "LEADER_CHARA_PERFORM", "LEADER_CHARA_VISUAL"})
            r[key] = std::to_string((i * 37) % 500);
        r["LEADER_CHARA_TOTAL"] = (i * 111) % 1500;
        r["USER_INFO_UPDATE_DATE"] = "2024-04-01 10:00:00";
        r["USER_INFO_UPDATE_TIME_STAMP"] = static_cast<int>(now - (i * 977) % 200000);
        list.push_back(r);
    }
    return list;
}

}  // namespace benchrows
