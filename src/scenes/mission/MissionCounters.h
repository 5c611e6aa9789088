// The counters the missions are measured by, folded once from the player database when the
// mission panel enters (they are not refreshed while the screen stays open), and the task codes
// that read them.
//
// Song groups, one per song table (index MissionKind: 0 daily, 1 weekly, 2 all time, 3 event),
// each of nine slots: 0 every song, 1 to 3 the songs of master "TYPE" 1 to 3, 4 to 8 the
// "DIFFICULTY" 1 to 5; per slot the clear sum, the full-combo sum and the best score, and for the
// all-time table the full-combo chart count. Per song, the clear sum over its difficulties. A row
// of a song missing from master data counts nowhere; a card missing from master data counts as
// rarity 1 and "NO" 0.
//
// Task codes (main, sub) -> counter; the song sub-code is 0 every song, 1 to 3 a "TYPE", 11 to 15
// a difficulty plus 10, read in the song table of the kind:
//   1 clear sum, 2 the clear sum of song `sub`, 3 full-combo sum, 5 best score (every kind);
//   4 full-combo chart count (normal only);
//   6/3 "WEEKLAY_LOGIN_COUNT" (weekly), "EVENT_ID_LOGIN_COUNT" (event), "LAST_LOGIN_DAY" (normal);
//   6/0 rank, 6/1 "USER_COIN_MAX", 6/2 "USER_FRIEND_MAX", 6/4 "LOGIN_CONTINUE_COUNT_MAX" (normal);
//   7 album: 0 all, 1-4 rarity, 10 STATUS 1, 11 of them level max, 12 love max, 1001-1008 "NO";
//   8 cards of every SYSTEM_STATUS: 0 all, 1-4 rarity, 1001-1008 "NO";
//   9 gacha draws: 0 all, 1 GACHA_TYPE 0, 2 GACHA_TYPE 1;
//   10 story stages at STATUS 3: 0 main, 1-8 personal story of that STORY_ID (mains 7 to 10 normal
//   only). Any other code reads 0.
#pragma once

#include <array>
#include <map>

#include "data/Record.h"

struct MissionSongGroup {
    static constexpr int kSlots = 9;
    std::array<int, kSlots> clear{};
    std::array<int, kSlots> fullCombo{};
    std::array<int, kSlots> best{};
    std::array<int, kSlots> fullComboCharts{};
    std::map<int, int> playCount;  // song id -> clear sum ("MUSIC_PLAY_COUNT_" + id)

    void add(const RecordList& rows, bool countCharts);
};

// Card rows counted in total, by master rarity 1 to 4 and by master "NO" 1 to 8.
struct MissionCardCounts {
    int total = 0;
    std::array<int, 5> rare{};
    std::array<int, 9> no{};

    void add(int charaId, int cards = 1);  // `cards` cards of one master card id
};

struct MissionCounters {
    std::array<MissionSongGroup, 4> songs;
    Record status;   // the player's status row
    Record subInfo;  // the mission sub-information row
    int rank = 0;
    MissionCardCounts album;
    int albumStatus1 = 0, albumLevelMax = 0, albumLoveMax = 0;
    MissionCardCounts cards;
    int gachaTotal = 0, gachaType0 = 0, gachaType1 = 0;
    int mainStoryCleared = 0;
    std::array<int, 9> personalStoryCleared{};

    // Reads the player database (one keyed connection for the whole fold).
    void fold();
    // The daily song table alone.
    void foldDailySongs();
    // The counter of a task code for a MissionKind (0 daily, 1 weekly, 2 normal, 3 event).
    int counter(int kind, int main, int sub) const;
};
