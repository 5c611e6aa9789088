// DataMaster: the one reader of the read-only master tables and note charts.
//
// A table is loaded the first time anything asks for it (the downloaded copy under the writable
// "resource/json/" first, then the packaged "json/"), decrypted from its data pair, parsed into a
// RecordList and kept until clearCache(); file names found nowhere, and tables that cannot be
// decrypted or parsed, are remembered as missing until then. Every query hands out copies.
//
// Layout of this class: the store first, then the query groups by area, each group's bodies in a
// file of its own:
//   store, JSON conversion, one-file form ....... DataMaster.cpp, DataMasterJson.cpp
//   period rule and events, banners ............. DataMasterEvent.cpp
//   live buttons, charts and live rules ......... DataMasterLive.cpp
// Further areas (cards, stories, growth and skills, items, draws, gacha, shop, missions, login,
// cheer ranking, daily events, point events, coop) follow the same pattern: one commented section
// here and one DataMaster<Area>.cpp. Shared lookup helpers are in data/master/MasterQuery.h.
#pragma once

#include <ctime>
#include <string>
#include <unordered_map>

#include "data/Record.h"
#include "platform/Ref.h"

class DataMaster : public engine::Ref {
public:
    static DataMaster* getInstance();
    ~DataMaster() override;

    // ===================================================================================== store
    // (DataMaster.cpp, DataMasterJson.cpp)

    void initialize();  // does nothing

    // A copy of the table; loads, decrypts and parses it on the first request.
    RecordList getJson_v2(const std::string& fileName);

    // JSON text to records: the elements of the top-level array (the first left out when
    // skipFirst), one Record per element with one key per member: strings as text, numbers as
    // single-precision floats, null, booleans, arrays and objects as empty text. Text that does not
    // parse gives an empty list.
    static RecordList parseJsonString(const char* text, bool skipFirst);
    static RecordList parseJsonString(const std::string& text, bool skipFirst);
    // The same over a buffer that may be parsed in place (it is changed); false, with out empty,
    // when the text does not parse.
    static bool parseJsonInPlace(std::string& text, bool skipFirst, RecordList& out);

    // Plain (unencrypted) JSON through the engine's file reader, skip-first; nothing is cached.
    RecordList getLocalJson(const std::string& path);

    // The whole file as a newly allocated NUL-terminated buffer (release it with free()); null when
    // the file cannot be opened.
    char* getCharFromData(const std::string& fileName);

    // Empties tableCache and missingTables; the server client calls it before every download.
    void clearCache();

    // One-file form: a dictionary with the data block under "json" and the key block under "c".
    // Decrypted anew on every call; nothing is cached.
    RecordList getJson_fromDictionary(const Record& dictionary);
    // Reads that dictionary from the property-list file: the packaged "tutorial/" copy while the
    // tutorial has not ended and its step is below 7, otherwise the writable "resource/" copy.
    RecordList getLiveScoreData_fromDictionary(const std::string& fileName);

    // Every table loaded so far, by the file name the query passed.
    std::unordered_map<std::string, RecordList> tableCache;
    // File names found nowhere or unreadable; the lists are always empty (the map is a set).
    std::unordered_map<std::string, RecordList> missingTables;

    // ============================================================================ period rule
    // (DataMasterEvent.cpp) Rows valid for a limited time carry START_YEAR .. START_MINUTE and
    // END_YEAR .. END_MINUTE, taken as local time with daylight saving off.

    // Epoch seconds of the five fields with the given prefix ("START_", "END_", "DELIVERY_" ...) and
    // the given seconds; out-of-range fields are normalised as mktime does (minute 60 is the next
    // hour).
    static time_t getPeriodTime(const Record& row, const std::string& prefix, int seconds);
    // start <= now < end, the end taken at the given seconds (0: variant A, 59: variant B).
    static bool isInPeriod(const Record& row, int endSeconds);
    // start <= now; the end is not tested (variant C).
    static bool isPeriodStarted(const Record& row);
    // The stored "timeZone" is "+0900" (empty text counts as "+0900").
    static bool isEventTimeZone();

    // ================================================================= events and home banners
    // (DataMasterEvent.cpp) "master_events.json", "master_top_banner.json"

    RecordList getTopBannerInfo();
    RecordList getTopBannerInfoByDate();                   // open now, variant A
    RecordList getEvents();
    Record getEvent(int id);                               // first row with ID
    Record getEvent(int kind, int eventId);                // first row with TYPE and EVENT_ID
    RecordList getOpenEvents();                            // every kind, open now, variant A
    RecordList getOpenEvents(int kind);                    // TYPE kind, open now, variant A
    RecordList getOpenEventsCompleteFinish();              // variant B, time-zone gate
    RecordList getOpenEventsAll();                         // variant C, time-zone gate

    // ================================================================ live buttons and charts
    // (DataMasterLive.cpp) "master_buttons.json", "master_music%d_%d.json"

    RecordList getLiveButtons();                           // row i is lane i + 1
    RecordList getLiveScoreData(int musicId, int difficulty);

    // ======================================================================== live rule tables
    // (DataMasterLive.cpp) "master_judge.json", "master_judge_swipe.json", "master_combo.json",
    // "master_music_keisu.json", "master_auto_ratio.json", "master_auto_ratio_bonus.json"

    RecordList getJudgeData();
    RecordList getSwipeJudgeData();
    RecordList getComboData();
    RecordList getMusicKeisuData();
    Record getAutoRatioBonus(int rarity, int status);
    // The ratio row with PERFECT..MISS, ORG_PERFECT..ORG_MISS and BONUS_PERFECT..BONUS_MISS.
    Record getAutoRatio(int rarity, int status, bool bonus);

    // ============================================= cards, ranks and first members (new player)
    // (DataMasterUserStart.cpp) "master_chara.json", "master_rare.json",
    // "master_first_members.json", "master_user_rank.json": what the player database's first
    // schema step reads. The card area proper extends this section.

    RecordList getCharaData();                             // the whole card table
    Record getCharaData(int id);                           // first row with ID; placeholder when none
    RecordList getRareData();
    Record getRareData(int rarity);                        // row number rarity (1-based); empty outside
    int getMaxLevelByRare(int rarity, int evolved);        // LEVEL_MAX, or EVO_LEVEL_MAX when evolved
    // A new card record (no ID); empty for a card id without a row.
    Record getInitialCharaData(int id, int status, int level, int skillLevel);
    Record getInitialCharaData(int id, int kind);          // kind 0, 2 or 101 to 106
    RecordList getFirstMembers();
    RecordList getUserRankData();
    Record getUserRankData(int rank);                      // first row with RANK

private:
    DataMaster();

    // Loads one table from disk; false (logged) when it is missing or cannot be read.
    bool loadTable(const std::string& fileName, RecordList& out);
};
