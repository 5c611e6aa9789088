/*
 * Folds the player's tables into plain sums that counter() then looks up by task code without
 * touching the database again. fold() starts from empty counters and fills the song groups, the
 * card counts and the gacha and story totals in one pass; foldDailySongs() renews the daily songs
 * and leaves the rest as the last fold left it. songSlot and MissionSongGroup::add must agree on
 * the slot numbers, since one reads what the other writes.
 */
#include "scenes/mission/MissionCounters.h"

#include <algorithm>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

using records::intOf;

namespace {

// The slot of a song sub-code (0 every song, 1 to 3 a "TYPE", 11 to 15 a difficulty), -1 for
// any other code.
int songSlot(int sub) {
    // Codes 0 to 3 are already slot numbers, while 11 to 15 move down to slots 4 to 8: code 13
    // gives 13 - 11 + 4 = 6, the slot where add() puts difficulty 3 (3 + 3).
    if (sub >= 0 && sub <= 3) return sub;
    if (sub >= 11 && sub <= 15) return sub - 11 + 4;
    return -1;
}

// Adds to one counter and silently drops an index below `low` or past the end. The callers here
// pass 1 as `low`, so element 0 of their arrays stays 0.
template <size_t N>
void countIn(std::array<int, N>& counts, int index, int low, int by = 1) {
    if (index >= low && index < static_cast<int>(N)) counts[static_cast<size_t>(index)] += by;
}

}  // namespace

// The total always grows, even for an unknown card. Three cards of an unknown id add 3 to the
// total and 3 to rarity 1, but nothing to `no`, because 0 is below the lowest index counted.
void MissionCardCounts::add(int charaId, int cards) {
    // A card missing from master data reads as rarity 1 and "NO" 0.
    const Record card = DataMaster::getInstance()->getCharaData(charaId);
    const bool known = !card.empty() && intOf(card, "ID") != 0;
    total += cards;
    countIn(rare, known ? intOf(card, "RARE") : 1, 1, cards);
    countIn(no, known ? intOf(card, "NO") : 0, 1, cards);
}

// Adds on top of what the group already holds, so a recount must start from a fresh group.
void MissionSongGroup::add(const RecordList& rows, bool countCharts) {
    DataMaster* master = DataMaster::getInstance();
    for (const Record& row : rows) {
        const int musicId = intOf(row, "MUSIC_ID");
        const Record song = master->getMusic(musicId);
        if (song.empty()) continue;  // a song not in master data counts nowhere
        const int clears = intOf(row, "CELAR_COUNT");
        const int combos = intOf(row, "FULL_COMBO_COUNT");
        const int score = intOf(row, "HIGH_SCORE");
        const int type = intOf(song, "TYPE");
        const int difficulty = intOf(row, "DIFFICULTY");
        // Each row counts in up to three slots, and -1 marks one that does not apply. A "TYPE" 2
        // song at difficulty 4 goes to slots 0, 2 and 7.
        int slots[3] = {0, -1, -1};
        if (type >= 1 && type <= 3) slots[1] = type;
        if (difficulty >= 1 && difficulty <= 5) slots[2] = 3 + difficulty;
        for (int slot : slots) {
            if (slot < 0) continue;
            const size_t s = static_cast<size_t>(slot);
            clear[s] += clears;
            fullCombo[s] += combos;
            best[s] = std::max(best[s], score);
            // Counts charts and not combos: a row with 5 full combos adds 5 to fullCombo but 1
            // here.
            if (countCharts && combos >= 1) ++fullComboCharts[s];
        }
        // Outside the slot loop, so that a row's clears are added once per song and not once per
        // slot.
        playCount[musicId] += clears;
    }
}

void MissionCounters::foldDailySongs() {
    // Replaced by an empty group first, or the rows would be added to the earlier sums.
    songs[0] = MissionSongGroup();
    songs[0].add(DataUser::getInstance()->userMusic_get_by_type(1), false);
}

// The reset at the top makes the fold repeatable; without it a second call would double every sum.
void MissionCounters::fold() {
    *this = MissionCounters();
    DataUser* user = DataUser::getInstance();
    userdb::ReadBatch connection;  // every read of the fold on one keyed connection
    status = user->userInfo_get();
    subInfo = user->userMissionSubInfo_get();
    rank = user->userRank;

    // The table types do not follow the group indices: types 1, 2 and 3 go to groups 0, 1 and 3,
    // and the untyped table goes to group 2, the only one that counts charts.
    songs[2].add(user->userMusic_get(), true);
    songs[0].add(user->userMusic_get_by_type(1), false);
    songs[1].add(user->userMusic_get_by_type(2), false);
    songs[3].add(user->userMusic_get_by_type(3), false);

    for (const Record& row : user->userAlbum_get()) {
        album.add(intOf(row, "CHARA_ID"));
        // The two maximum flags count only for rows at "STATUS" 1, so neither counter can exceed
        // albumStatus1.
        if (intOf(row, "STATUS") == 1) {
            ++albumStatus1;
            if (intOf(row, "STATUS_EVO_LV_MAX") == 1) ++albumLevelMax;
            if (intOf(row, "STATUS_EVO_LOVE_MAX") == 1) ++albumLoveMax;
        }
    }
    // The database counts the cards of each master card; a year's box holds far fewer kinds
    // than cards.
    for (const Record& row : user->userCharaCountByChara_get()) cards.add(intOf(row, "CHARA_ID"), intOf(row, "CARD_COUNT"));
    // Draws of a type other than 0 and 1 still enter the total, so the total can be larger than
    // the two parts together.
    for (const Record& row : user->userGacha_get()) {
        const int count = intOf(row, "GACHA_COUNT");
        gachaTotal += count;
        if (intOf(row, "GACHA_TYPE") == 0) gachaType0 += count;
        if (intOf(row, "GACHA_TYPE") == 1) gachaType1 += count;
    }
    for (const Record& row : user->userMainStoryStatus_get()) {
        if (intOf(row, "STATUS") == 3) ++mainStoryCleared;
    }
    for (const Record& row : user->userPersonalStoryStatus_get()) {
        // Only story ids 1 to 8 have a counter; a row with another id is dropped.
        if (intOf(row, "STATUS") == 3) countIn(personalStoryCleared, intOf(row, "STORY_ID"), 1);
    }
}

int MissionCounters::counter(int kind, int main, int sub) const {
    if (kind < 0 || kind > 3) return 0;
    const MissionSongGroup& group = songs[static_cast<size_t>(kind)];
    const bool normal = kind == 2;
    const int slot = songSlot(sub);
    // Reads 0 for an index outside the array. This also covers the -1 that songSlot gives for an
    // unknown code, so the song cases need no check of their own.
    const auto at = [](const auto& counts, int index) {
        return index >= 0 && index < static_cast<int>(counts.size()) ? counts[static_cast<size_t>(index)] : 0;
    };
    switch (main) {
        case 1: return at(group.clear, slot);
        case 2: {
            // Here `sub` is a song id, not a slot code, and a song without rows reads 0.
            auto found = group.playCount.find(sub);
            return found == group.playCount.end() ? 0 : found->second;
        }
        case 3: return at(group.fullCombo, slot);
        case 4: return normal ? at(group.fullComboCharts, slot) : 0;
        case 5: return at(group.best, slot);
        case 6:
            // The weekly and event login counts must be tested before the check for the normal
            // kind, which would return 0 for both. A daily task with this code falls through to
            // that 0.
            if (sub == 3 && kind == 1) return intOf(subInfo, "WEEKLAY_LOGIN_COUNT");
            if (sub == 3 && kind == 3) return intOf(subInfo, "EVENT_ID_LOGIN_COUNT");
            if (!normal) return 0;
            switch (sub) {
                case 0: return rank;
                case 1: return intOf(status, "USER_COIN_MAX");
                case 2: return intOf(status, "USER_FRIEND_MAX");
                case 3: return intOf(status, "LAST_LOGIN_DAY");
                case 4: return intOf(status, "LOGIN_CONTINUE_COUNT_MAX");
                default: return 0;
            }
        case 7:
            if (!normal) return 0;
            if (sub == 0) return album.total;
            if (sub >= 1 && sub <= 4) return at(album.rare, sub);
            if (sub == 10) return albumStatus1;
            if (sub == 11) return albumLevelMax;
            if (sub == 12) return albumLoveMax;
            // The last digit is the "NO": code 1003 reads no[3].
            if (sub >= 1001 && sub <= 1008) return at(album.no, sub - 1000);
            return 0;
        case 8:
            if (!normal) return 0;
            if (sub == 0) return cards.total;
            if (sub >= 1 && sub <= 4) return at(cards.rare, sub);
            if (sub >= 1001 && sub <= 1008) return at(cards.no, sub - 1000);
            return 0;
        case 9:
            if (!normal) return 0;
            return sub == 0 ? gachaTotal : sub == 1 ? gachaType0 : sub == 2 ? gachaType1 : 0;
        case 10:
            if (!normal) return 0;
            if (sub == 0) return mainStoryCleared;
            if (sub >= 1 && sub <= 8) return at(personalStoryCleared, sub);
            return 0;
        default: return 0;
    }
}
