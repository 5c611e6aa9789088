// The player database format: every table with its columns and declared types, the numbered
// schema steps that create and upgrade them, and the start rows of a new player.
//
// Each step runs on one connection of its own and reports success as a bool; the title scene's
// step runner records the finished ones. Steps 10 and 13 exist only to bring databases built by
// an earlier form of step 1 up to the current one.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"

using userdb::Param;
using userdb::Params;
using userdb::UserDb;

namespace {

// --- Tables of step 1 -------------------------------------------------------------------

const char* const kCreateUserInfo =
    "CREATE TABLE userInfo (ID TEXT primary key, USER_ID TEXT, USER_DEVICE_ID TEXT, USER_NAME TEXT, "
    "USER_RANK TEXT, USER_RANK_EXP TEXT, USER_STAMINA TEXT, USER_COIN TEXT, USER_COIN_MAX TEXT, "
    "USER_COIN_TOTAL TEXT, USER_FREE_CANDY TEXT, USER_CANDY TEXT, USER_TICKET TEXT, "
    "USER_TICKET_USE_COUNT TEXT, USER_FRIEND_POINT TEXT, USER_STORY_POINT TEXT, USER_CHEER TEXT, "
    "USER_CHEER_MAX TEXT, USER_CHEER_TOTAL TEXT, USER_CARD_MAX TEXT, USER_FRIEND_MAX TEXT, "
    "PLATE_ID TEXT, COMMENT TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT, "
    "SYSTEM_STAMINA_UP_TIME TEXT, LAST_LOGIN_TIME TEXT, LAST_LOGIN_DAY TEXT, "
    "LOGIN_CONTINUE_COUNT TEXT, LOGIN_CONTINUE_COUNT_MAX TEXT)";

// Step 1 creates the table from this text and step 13 rebuilds it from the same text, so both end
// in one layout. Its column names must stay in line with kMainStoryProgressColumns, and step 13
// looks for the name USER_BATTLE_SCORE to tell the current layout from the earlier one.
const char* const kCreateUserMainStoryProgress =
    "CREATE TABLE userMainStoryProgress (ID TEXT primary key, CURRENT_ID TEXT, CURRENT_STORY TEXT, "
    "CURRENT_STAGE TEXT, IS_CLEAR TEXT, USER_OPEN_EXP TEXT, USER_OPEN_DISC_NUM TEXT, "
    "USER_BATTLE_SCORE TEXT, GAIN_OPEN_EXP TEXT, GAIN_OPEN_DISC_NUM TEXT, GAIN_BATTLE_SCORE TEXT)";

// ID is not declared as a key here, unlike in userMainStoryProgress, so the database accepts
// several rows with the same ID, story and stage. Keeping them unique is up to the writers.
const char* const kCreateUserMainStoryStatus =
    "CREATE TABLE userMainStoryStatus (ID TEXT, STORY_ID TEXT, STAGE_ID TEXT, STATUS TEXT, "
    "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)";

// The primary key lets the REPLACE of step 1 overwrite an idol's row instead of adding a second
// one.
const char* const kCreateUserPersonalStoryProgress =
    "CREATE TABLE userPersonalStoryProgress (ID TEXT primary key, CURRENT_STAGE TEXT)";

// There is no key on story and stage: a plain insert of a pair that is already there adds a second
// row.
const char* const kCreateUserPersonalStoryStatus =
    "CREATE TABLE userPersonalStoryStatus (STORY_ID TEXT, STAGE_ID TEXT, STATUS TEXT, "
    "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)";

// Step 1 gives this table a single row, PROGRESS_ID "1".
const char* const kCreateUserProgress =
    "CREATE TABLE userProgress (PROGRESS_ID TEXT primary key, STORY_INFO TEXT, PARTY_INFO TEXT, "
    "OTHER TEXT)";

// The nine song-record columns, shared by userMusic and the daily, weekly and event copies.
const char* const kMusicColumns =
    "(MUSIC_ID TEXT, DIFFICULTY TEXT, PLAY_COUNT TEXT, HIGH_SCORE TEXT, MAX_COMBO TEXT, "
    "FULL_COMBO_COUNT TEXT, CELAR_COUNT TEXT, MISSION_CLEAR TEXT, OTHER TEXT)";

// The key on MUSIC_ID is what makes the REPLACE in writeFirstSongFavourite replace. kMusicColumns
// has no key, so the same statement on a song-record table would only add rows.
const char* const kCreateUserMusicInfo =
    "CREATE TABLE userMusicInfo (MUSIC_ID TEXT primary key, FAVORITE TEXT)";

// One row per item, with the amount kept as text. SQL therefore compares and sorts ITEM_NUM by
// characters unless it is cast: "10" comes before "9".
const char* const kCreateUserItem =
    "CREATE TABLE userItem (ITEM_ID TEXT primary key, ITEM_NUM TEXT, UPDATE_DATE TEXT)";

// An integer primary key is SQLite's own row id, so there is at most one album row per CHARA_ID,
// however many cards of that character the player owns. An id bound as the text "150" is stored as
// the integer 150.
const char* const kCreateUserAlbum =
    "CREATE TABLE userAlbum (CHARA_ID integer primary key, STATUS TEXT)";

// ID names one owned card and CHARA_ID its character, so two cards of one character differ only by
// ID. With autoincrement SQLite does not hand out the ID of a deleted card again, so an old
// reference to it cannot come to mean a newer card.
const char* const kCreateUserChara =
    "CREATE TABLE userChara (ID integer primary key autoincrement, CHARA_ID TEXT, STATUS TEXT, "
    "AWAKE_STATUS TEXT, LEVEL TEXT, LEVEL_EXP TEXT, LIFE TEXT, VOCAL TEXT, PERFORM TEXT, "
    "VISUAL TEXT, LOVE TEXT, LOVE_EXP TEXT, LUCK TEXT, SKILL_LEVEL TEXT, FAVORITE TEXT, "
    "MEMBER TEXT, GIRL_NO TEXT, TYPE TEXT, RARE TEXT, LEVEL_MAX TEXT, EVO_LEVEL_MAX TEXT, "
    "SINMITSU_MAX TEXT, EVO_SINMITSU_MAX TEXT, EVO_ITEM TEXT, SYSTEM_STATUS TEXT, "
    "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)";

// The slots hold userChara.ID values, not CHARA_ID, and 0 stands for an empty slot. They have no
// declared type, so SQLite keeps a value just as it was bound: a slot written as the text "1" does
// not match a bound integer 1 in a condition.
const char* const kCreateUserParty =
    "CREATE TABLE userParty (ID integer primary key autoincrement, PARTY_NAME TEXT, PRIORITY TEXT, "
    "CHARA_ID_1, CHARA_ID_2, CHARA_ID_3, CHARA_ID_4, CHARA_ID_5, CHARA_ID_6, CHARA_ID_7, "
    "CHARA_ID_8)";

// One row per friend. SYSTEM_ACCESS_TIME has no declared type, so unlike its TEXT neighbours it
// keeps the type of the value bound to it.
const char* const kCreateUserFriend =
    "CREATE TABLE userFriend (FRIEND_ID TEXT primary key, REQUEST TEXT, REQUESTED TEXT, "
    "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME)";

// The item columns take whole-number text such as "1000", the form userrows::setPresentItem
// produces.
const char* const kCreateUserPresent =
    "CREATE TABLE userPresent (ID integer primary key autoincrement, EVENT TEXT, EVENT_ID TEXT, "
    "TITLE TEXT, MESSAGE TEXT, ITEM_TYPE TEXT, ITEM_ID TEXT, ITEM_NUM TEXT, STATUS TEXT, "
    "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)";

// Only the running ID is unique, so the same product can be entered any number of times.
const char* const kCreateUserPurchase =
    "CREATE TABLE userPurchase (ID integer primary key autoincrement, CAMPAIGN_ID TEXT, SUB_ID TEXT, "
    "PRODUCT_ID TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)";

// Step 1 creates this table and userGroupInfo without start rows, so readers must cope with an
// idol or group that has no row yet.
const char* const kCreateUserGirlInfo =
    "CREATE TABLE userGirlInfo (GIRL_ID TEXT primary key, FAVORITE TEXT)";

const char* const kCreateUserGroupInfo =
    "CREATE TABLE userGroupInfo (GROUP_ID TEXT primary key, FAVORITE TEXT)";

// --- Start rows of step 1 ----------------------------------------------------------------

const char* const kUserInfoColumns[] = {
    "ID", "USER_ID", "USER_DEVICE_ID", "USER_NAME", "USER_RANK", "USER_RANK_EXP", "USER_STAMINA",
    "USER_COIN", "USER_COIN_MAX", "USER_COIN_TOTAL", "USER_FREE_CANDY", "USER_CANDY",
    "USER_TICKET", "USER_TICKET_USE_COUNT", "USER_FRIEND_POINT", "USER_STORY_POINT",
    "USER_CHEER", "USER_CHEER_MAX", "USER_CHEER_TOTAL", "USER_CARD_MAX", "USER_FRIEND_MAX",
    "PLATE_ID", "COMMENT", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME", "SYSTEM_STAMINA_UP_TIME",
    "LAST_LOGIN_TIME", "LAST_LOGIN_DAY", "LOGIN_CONTINUE_COUNT", "LOGIN_CONTINUE_COUNT_MAX"};

// The order matters to step 1, which binds its eleven start values by position. Step 13 looks the
// old values up by these names, so a name that differs from the key in the old row is filled with
// "(null)".
const char* const kMainStoryProgressColumns[] = {
    "ID", "CURRENT_ID", "CURRENT_STORY", "CURRENT_STAGE", "IS_CLEAR", "USER_OPEN_EXP",
    "USER_OPEN_DISC_NUM", "USER_BATTLE_SCORE", "GAIN_OPEN_EXP", "GAIN_OPEN_DISC_NUM",
    "GAIN_BATTLE_SCORE"};

// Given to a new player by step 1 and to an upgraded status row by step 10.
const char* const kInitialComment = "よろしくお願いします";

// Column list and "?" placeholders of an insert over the given names.
std::string columnList(const char* const* names, size_t n) {
    // The names go into the SQL text as they are, so they must come from the constant arrays
    // above. {"ID", "CURRENT_ID"} gives "ID,CURRENT_ID", with no comma at either end.
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ',';
        s += names[i];
    }
    return s;
}
// n must equal both the number of columns named and the number of values bound; 3 gives "?,?,?"
// and 0 an empty string.
std::string placeholders(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += i ? ",?" : "?";
    return s;
}

// The player tables keep most numbers in TEXT columns, so the steps bind them as decimal text.
std::string decimal(long long v) { return std::to_string(v); }

// 04:00:00 local time of the calendar day of t, daylight saving taken as not in effect.
time_t fourOClockOf(time_t t) {
    // Only the clock part is replaced and the calendar day stays. A time of 02:30 on the 10th
    // therefore gives 04:00 on the 10th, which is later than t, not 04:00 on the 9th.
    std::tm tm = engine::Clock::localTime(t);
    tm.tm_hour = 4;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = 0;
    return engine::Clock::makeTime(tm);
}

// The song-record insert of the timing-check song (its own connection).
void writeFirstSongRecord() {
    // userMusic has no key, so this is a plain insert and a second call would store song 9999
    // twice. Step 1 calls it only in the run that has just created the table.
    UserDb::write(
        "INSERT INTO userMusic (MUSIC_ID,DIFFICULTY,PLAY_COUNT,HIGH_SCORE,MAX_COMBO,"
        "FULL_COMBO_COUNT,CELAR_COUNT,MISSION_CLEAR,OTHER) VALUES (?,?,?,?,?,?,?,?,?)",
        {"9999", "1", "0", "0", "0", "0", "0", "0", "0"});
}

// The favourite insert-or-replace of song 1 (its own connection).
void writeFirstSongFavourite() {
    // Replaces by the MUSIC_ID key, so a repeated call still leaves one row for song 1 and sets
    // its favourite back to "0".
    UserDb::write("REPLACE INTO userMusicInfo (MUSIC_ID,FAVORITE) VALUES (?,?)", {"1", "0"});
}

// A single-statement step on a connection of its own.
bool runSingle(const char* sql) {
    // The connection lasts for this call only. If it cannot be opened, no statement is run and the
    // step reports failure.
    UserDb::Connection c;
    if (!c.ok()) return false;
    return c.schemaStep(sql);
}

// A step of several statements: all run in order; success only when every one ran through.
bool runAll(std::initializer_list<std::string> sqls) {
    // The statement stands to the left of &&, so it runs even after an earlier one failed, while
    // ok stays false from the first failure on. With the order reversed, one failed table would
    // keep the later ones from being tried.
    UserDb::Connection c;
    if (!c.ok()) return false;
    bool ok = true;
    for (const auto& s : sqls) ok = c.schemaStep(s) && ok;
    return ok;
}

// A table name cannot be a bound parameter, so it is joined into the text; pass literals only.
// "userMusic" gives "CREATE TABLE userMusic (MUSIC_ID TEXT, ...".
std::string createMusicTable(const char* name) {
    return std::string("CREATE TABLE ") + name + " " + kMusicColumns;
}

}  // namespace

// ------------------------------------------------------------------------------------------
// Step 1: the first seventeen tables and the start rows of a new player.
// ------------------------------------------------------------------------------------------
bool DataUser::sqliteCreateTable(int now) {
    // The refusal is tested before a connection is opened, so a refused step leaves the database
    // as it was. The other steps begin in the same way.
    if (userdb::Batch::refuses("schema step 1")) return false;
    UserDb::Connection c;
    if (!c.ok()) return false;
    // flag does two jobs. Every CREATE below stands to the left of &&, so it is tried whatever
    // failed before; the start rows are written only while flag is still true. One failed table
    // thus leaves the later tables created but without their start rows.
    bool flag = true;
    const std::string nowText = decimal(now);

    // 1. userInfo and its one row.
    flag = c.schemaStep(kCreateUserInfo) && flag;
    // The starting stamina is that of rank 1 in the master data, to match the USER_RANK "1"
    // written below. Without a STAMINA entry the player starts with 0.
    Record rank1 = DataMaster::getInstance()->getUserRankData(1);
    const int stamina = rank1.count("STAMINA") ? rank1["STAMINA"].asInt() : 0;
    if (flag) {
        // This count works only on the array itself. Passed through a pointer, the same expression
        // would measure the pointer.
        const size_t n = sizeof(kUserInfoColumns) / sizeof(kUserInfoColumns[0]);
        // Thirty values, matched to kUserInfoColumns by position alone, so a column added there
        // needs its value at the same place here. The seventh is the stamina. The three nowText
        // entries fill the first, access and stamina-up times, and the 27th, LAST_LOGIN_TIME, gets
        // four o'clock of the current day.
        Params p = {
            "x00001", "", "", "Player", "1", "0", decimal(stamina), "10000", "10000", "10000",
            "0", "0", "0", "0", "0", "0", "4567", "4567", "4567", "40", "0", "0", kInitialComment,
            nowText, nowText, nowText, decimal(fourOClockOf(now)), "0", "0", "0"};
        flag = c.schemaStep("REPLACE INTO userInfo (" + columnList(kUserInfoColumns, n) +
                                ") VALUES (" + placeholders(n) + ")",
                            p) &&
               flag;
    }

    // 2. userMainStoryProgress and its one row.
    flag = c.schemaStep(kCreateUserMainStoryProgress) && flag;
    // The player starts at story 1, stage 1, with the clear mark and the six counters at "0". The
    // ID "x00001" is the same as in userInfo.
    if (flag) {
        const size_t n = sizeof(kMainStoryProgressColumns) / sizeof(kMainStoryProgressColumns[0]);
        flag = c.schemaStep("REPLACE INTO userMainStoryProgress (" +
                                columnList(kMainStoryProgressColumns, n) + ") VALUES (" +
                                placeholders(n) + ")",
                            {"x00001", "1", "1", "1", "0", "0", "0", "0", "0", "0", "0"}) &&
               flag;
    }

    // 3. userMainStoryStatus.
    flag = c.schemaStep(kCreateUserMainStoryStatus) && flag;

    // 4. userPersonalStoryProgress with one row per idol 1 to 7.
    flag = c.schemaStep(kCreateUserPersonalStoryProgress) && flag;
    if (flag) {
        // A failed row does not end the loop; the remaining idols are still written and flag keeps
        // the failure.
        for (int i = 1; i <= 7; ++i) {
            flag = c.schemaStep("REPLACE INTO userPersonalStoryProgress (ID,CURRENT_STAGE) VALUES (?,?)",
                                {decimal(i), "0"}) &&
                   flag;
        }
    }

    // 5. userPersonalStoryStatus.
    flag = c.schemaStep(kCreateUserPersonalStoryStatus) && flag;

    // 6. userProgress and its one row.
    flag = c.schemaStep(kCreateUserProgress) && flag;
    if (flag) {
        flag = c.schemaStep("REPLACE INTO userProgress (PROGRESS_ID,STORY_INFO,PARTY_INFO,OTHER) "
                            "VALUES (?,?,?,?)",
                            {"1", "1", "1", "1"}) &&
               flag;
    }

    // 7. userMusic with the timing-check song (its outcome leaves the flag alone).
    flag = c.schemaStep(createMusicTable("userMusic")) && flag;
    // The row goes through a second connection while c is still open, so the new table must
    // already be visible outside c at this point.
    if (flag) writeFirstSongRecord();

    // 8. userMusicInfo with song 1 (likewise).
    flag = c.schemaStep(kCreateUserMusicInfo) && flag;
    if (flag) writeFirstSongFavourite();

    // 9. userItem, userAlbum.
    flag = c.schemaStep(kCreateUserItem) && flag;
    // userAlbum has to exist before the first cards are stored further down, because storing a
    // card also writes its album row.
    flag = c.schemaStep(kCreateUserAlbum) && flag;

    // 10. userChara with the first members, at most seven, each through the card write (which
    //     also gives the character its album row).
    RecordList members = DataMaster::getInstance()->getFirstMembers();
    flag = c.schemaStep(kCreateUserChara) && flag;
    if (flag) {
        // The limit counts list positions, not stored cards: when one of the first seven members
        // is skipped, the eighth does not take its place.
        for (size_t i = 0; i < members.size() && i < 7; ++i) {
            auto it = members[i].find("CHARA_ID");
            if (it == members[i].end()) continue;
            // The card starts from the master's initial values, and only MEMBER is set here. The
            // outcome of the card write does not enter flag.
            Record card = DataMaster::getInstance()->getInitialCharaData(it->second.asInt(), 0);
            if (card.empty()) continue;  // no master card: nothing sensible to store
            card["MEMBER"] = "1";
            userChara_insertNew(card);
        }
    }

    // 11. userParty with the five start teams (ids 1 to 5).
    flag = c.schemaStep(kCreateUserParty) && flag;
    if (flag) {
        for (int i = 1; i <= 5; ++i) {
            // In UTF-8 the longest name takes 11 bytes: nine for the three characters, one for the
            // digit and one for the end mark.
            char name[64];
            std::snprintf(name, sizeof(name), "チーム%d", i);
            // Five teams with the same line-up; only the first gets PRIORITY "1". The slot numbers
            // are userChara row ids and count on the seven cards above having been stored in list
            // order as 1 to 7. The eighth slot starts empty. The team ids 1 to 5 come from
            // autoincrement on the new table.
            flag = c.schemaStep("INSERT INTO userParty (PARTY_NAME,PRIORITY,CHARA_ID_1,CHARA_ID_2,"
                                "CHARA_ID_3,CHARA_ID_4,CHARA_ID_5,CHARA_ID_6,CHARA_ID_7,CHARA_ID_8) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?)",
                                {name, i == 1 ? "1" : "0", "1", "2", "3", "6", "4", "7", "5", "0"}) &&
                   flag;
        }
    }

    // 12. The remaining first tables.
    flag = c.schemaStep(kCreateUserFriend) && flag;
    flag = c.schemaStep(kCreateUserPresent) && flag;
    flag = c.schemaStep(kCreateUserPurchase) && flag;
    flag = c.schemaStep(kCreateUserGirlInfo) && flag;
    flag = c.schemaStep(kCreateUserGroupInfo) && flag;
    // True means that the statements run through c all succeeded. The two song writes and the card
    // writes are not part of it.
    return flag;
}

// ------------------------------------------------------------------------------------------
// Later steps.
// ------------------------------------------------------------------------------------------
bool DataUser::sqliteCreateTable2(int now) {
    if (userdb::Batch::refuses("schema step 2")) return false;
    // now is not needed here. The parameter is there because schemaSteps holds the steps as member
    // pointers of one type.
    return runSingle(
        "CREATE TABLE userGacha (ID integer primary key autoincrement, GACHA_ID TEXT, "
        "GACHA_TYPE TEXT, GACHA_COUNT TEXT, USE_ITEM_TYPE TEXT, USE_ITEM_COUNT TEXT, "
        "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)");
}

// userScoreEventHistory has an integer key without autoincrement, so its writer can choose the ID,
// and a plain insert of an ID already present fails.
bool DataUser::sqliteCreateTable3(int now) {
    if (userdb::Batch::refuses("schema step 3")) return false;
    return runAll({
        "CREATE TABLE userScoreEventItem (ITEM_ID TEXT primary key, ITEM_NUM TEXT, UPDATE_DATE TEXT)",
        "CREATE TABLE userScoreEventHistory (ID integer primary key, PRESENT_STATUS TEXT, "
        "TEMP_TOTAL_EVENT_POINT TEXT, TEMP_HIGH_SCORE TEXT, FINAL_TOTAL_EVENT_POINT TEXT, "
        "FINAL_HIGH_SCORE TEXT, FINAL_TOTAL_EVENT_POINT_RANK TEXT, FINAL_HIGH_SCORE_RANK TEXT, "
        "FINAL_TOTAL_USER_EVENT_POINT TEXT, LAST_LOGIN_TIME TEXT, LAST_LOGIN_DAY TEXT, "
        "LOGIN_CONTINUE_COUNT TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)",
    });
}

bool DataUser::sqliteCreateTable4(int now) {
    if (userdb::Batch::refuses("schema step 4")) return false;
    return runSingle(
        "CREATE TABLE userPersonalProfileProgress (GIRL_ID TEXT, FRAME_ID TEXT, PROGRESS TEXT)");
}

bool DataUser::sqliteCreateTable5(int now) {
    if (userdb::Batch::refuses("schema step 5")) return false;
    return runSingle(
        "CREATE TABLE userExchangeEventHistory (EVENT_ID TEXT, SUB_ID TEXT, EXCHANGE_COUNT TEXT, "
        "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)");
}

// Each holding is a row of its own with its own TIME_LIMIT, so one item can be there several times
// with different limits. userItem, by contrast, keeps one row and a count per item.
bool DataUser::sqliteCreateTable6(int now) {
    if (userdb::Batch::refuses("schema step 6")) return false;
    return runSingle(
        "CREATE TABLE userTimeLimitItem (ID integer primary key autoincrement, ITEM_ID TEXT, "
        "STATUS TEXT, TIME_LIMIT TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)");
}

// The columns of userScoreEventHistory with TEAM_ID added after the ID; a change to one layout
// usually concerns the other too.
bool DataUser::sqliteCreateTable7(int now) {
    if (userdb::Batch::refuses("schema step 7")) return false;
    return runSingle(
        "CREATE TABLE userTeamScoreEventHistory (ID integer primary key, TEAM_ID TEXT, "
        "PRESENT_STATUS TEXT, TEMP_TOTAL_EVENT_POINT TEXT, TEMP_HIGH_SCORE TEXT, "
        "FINAL_TOTAL_EVENT_POINT TEXT, FINAL_HIGH_SCORE TEXT, FINAL_TOTAL_EVENT_POINT_RANK TEXT, "
        "FINAL_HIGH_SCORE_RANK TEXT, FINAL_TOTAL_USER_EVENT_POINT TEXT, LAST_LOGIN_TIME TEXT, "
        "LAST_LOGIN_DAY TEXT, LOGIN_CONTINUE_COUNT TEXT, SYSTEM_FIRST_TIME TEXT, "
        "SYSTEM_ACCESS_TIME TEXT)");
}

// userAlbum's layout with two more status columns. For a new player this step runs before step 1,
// see sqliteCreateNewPlayerTables.
bool DataUser::sqliteCreateTable8(int now) {
    if (userdb::Batch::refuses("schema step 8")) return false;
    return runSingle(
        "CREATE TABLE userAlbum2 (CHARA_ID integer primary key, STATUS TEXT, "
        "STATUS_EVO_LV_MAX TEXT, STATUS_EVO_LOVE_MAX TEXT)");
}

// Both tables take a given ID at most once.
bool DataUser::sqliteCreateTable9(int now) {
    if (userdb::Batch::refuses("schema step 9")) return false;
    return runAll({
        "CREATE TABLE patchHistory (ID integer primary key, SYSTEM_FIRST_TIME TEXT)",
        "CREATE TABLE userLoginEvent (ID integer primary key, LAST_LOGIN_DAY TEXT, "
        "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)",
    });
}

// Brings the status row, the song records and the cards of an earlier layout up to date.
bool DataUser::sqliteCreateTable10(int now) {
    if (userdb::Batch::refuses("schema step 10")) return false;
    bool added = true;
    {
        // The inner scope closes this connection before the status row is read and rewritten by
        // the userInfo accessors.
        UserDb::Connection c;
        if (!c.ok()) return false;
        // SQLite takes the words after TEXT as part of the type name and appends the column at the
        // end of the table. An upgraded table thus has another column order than a new one, so
        // statements must name their columns and not rely on position. The same holds for the
        // other additions in the later steps.
        added = c.schemaStep("ALTER TABLE userInfo ADD COLUMN PLATE_ID TEXT AFTER USER_FRIEND_MAX") && added;
        added = c.schemaStep("ALTER TABLE userInfo ADD COLUMN COMMENT TEXT AFTER PLATE_ID") && added;
        added = c.schemaStep("ALTER TABLE userInfo ADD COLUMN USER_COIN_MAX TEXT AFTER USER_COIN") && added;
        added = c.schemaStep("ALTER TABLE userInfo ADD COLUMN USER_COIN_TOTAL TEXT AFTER USER_COIN_MAX") && added;
        added = c.schemaStep(
                    "ALTER TABLE userInfo ADD COLUMN LOGIN_CONTINUE_COUNT_MAX TEXT AFTER LOGIN_CONTINUE_COUNT") &&
                added;
    }

    // The status row is rewritten whatever the additions gave.
    Record row = userInfo_get();
    // The new columns start from what the player has now: with 2500 coins, both USER_COIN_MAX and
    // USER_COIN_TOTAL become 2500, and the longest login run becomes the current one. An empty row
    // means there is no player to bring up to date.
    if (!row.empty()) {
        row["PLATE_ID"] = "0";
        row["COMMENT"] = kInitialComment;
        row["USER_COIN_MAX"] = row["USER_COIN"].asInt();
        row["USER_COIN_TOTAL"] = row["USER_COIN"].asInt();
        row["USER_FRIEND_MAX"] = 0;
        row["LOGIN_CONTINUE_COUNT_MAX"] = row["LOGIN_CONTINUE_COUNT"].asInt();
        userInfo_update(row);
    }

    UserDb::Connection c;
    // Without a second connection the result rests on the userInfo additions alone.
    if (!c.ok()) return added;
    added = c.schemaStep("ALTER TABLE userMusic ADD COLUMN FULL_COMBO_COUNT TEXT AFTER MAX_COMBO") && added;
    added = c.schemaStep("ALTER TABLE userChara ADD COLUMN SYSTEM_STATUS TEXT AFTER EVO_ITEM") && added;
    // There is no condition, so every card is set to "0". A repeated run would also wipe the
    // values 1 and 2 that checkCardData1 counts.
    const bool updated = c.schemaStep("UPDATE userChara SET SYSTEM_STATUS = ?", {"0"});
    // The update can succeed only if userChara has SYSTEM_STATUS, so it is enough for success by
    // itself. On a database that already has the columns the additions fail as duplicates, and the
    // step still returns true.
    return updated || added;
}

bool DataUser::sqliteCreateTable11(int now) {
    if (userdb::Batch::refuses("schema step 11")) return false;
    UserDb::Connection c;
    if (!c.ok()) return false;
    // created stays true only if all the CREATE statements succeed; each is tried even after a
    // failure.
    bool created = true;
    created = c.schemaStep("CREATE TABLE userPlateItem (ITEM_ID TEXT primary key, ITEM_NUM TEXT, "
                           "UPDATE_DATE TEXT)") && created;
    created = c.schemaStep("CREATE TABLE userMissionHistory (TYPE TEXT, EVENT_ID TEXT, MISSION_ID TEXT, "
                           "STATUS TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)") && created;
    // The three period tables share kMusicColumns with userMusic, so a song record has the same
    // fields in each of them.
    created = c.schemaStep(createMusicTable("userDailyMusic")) && created;
    created = c.schemaStep(createMusicTable("userWeeklyMusic")) && created;
    created = c.schemaStep(createMusicTable("userEventMusic")) && created;
    created = c.schemaStep("CREATE TABLE userMissionSubInfo (ID TEXT primary key, "
                           "WEEKLAY_LOGIN_COUNT TEXT, WEEKLY_ACCESS_TIME TEXT, EVENT_ID TEXT, "
                           "EVENT_ID_LOGIN_COUNT TEXT, EVENT_ACCESS_TIME TEXT)") && created;
    // The single row of this table, under the same ID as the player's userInfo row. The primary
    // key makes a second insert fail.
    const bool inserted = c.schemaStep(
        "INSERT INTO userMissionSubInfo (ID,WEEKLAY_LOGIN_COUNT,WEEKLY_ACCESS_TIME,EVENT_ID,"
        "EVENT_ID_LOGIN_COUNT,EVENT_ACCESS_TIME) VALUES (?,?,?,?,?,?)",
        {"x00001", "0", "0", "0", "0", "0"});
    // Either the start row or the full set of tables is enough. If userDailyMusic was already
    // there, created is false, but a stored start row still makes the step succeed.
    return inserted || created;
}

bool DataUser::sqliteCreateTable12(int now) {
    if (userdb::Batch::refuses("schema step 12")) return false;
    return runSingle(
        "CREATE TABLE userPersonalStoryLogin (ID integer primary key, LAST_LOGIN_DAY TEXT, "
        "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)");
}

// The story progress row of the earlier layout, whose two score columns are spelled with a
// full-width low line; read under the current key names.
Record DataUser::userMainStoryProgress_get_old() {
    // The condition accepts the first row whose ID is not "0", so the player's ID need not be
    // known here.
    Record r = UserDb::readRowOrDone(
        "SELECT ID,CURRENT_ID,CURRENT_STORY,CURRENT_STAGE,IS_CLEAR,USER_OPEN_EXP,USER_OPEN_DISC_NUM,"
        "USER_BATTLE＿SCORE,GAIN_OPEN_EXP,GAIN_OPEN_DISC_NUM,GAIN_BATTLE＿SCORE "
        "FROM userMainStoryProgressOld WHERE ID != ? LIMIT 1",
        {"0"});
    for (const char* key : {"USER_BATTLE_SCORE", "GAIN_BATTLE_SCORE"}) {
        std::string wide = key;
        // rfind picks the last low line only: USER_BATTLE_SCORE becomes USER_BATTLE＿SCORE, with
        // the first one left plain, exactly as the column is spelled in the SELECT.
        wide.replace(wide.rfind('_'), 1, "＿");
        auto it = r.find(wide);
        if (it != r.end()) {
            // The value is copied out first because erasing the entry ends the life of what the
            // iterator points to.
            RecordValue v = it->second;
            r.erase(it);
            r[key] = v;
        }
    }
    return r;
}

// Rebuilds the story progress table of the earlier layout with the current column names.
bool DataUser::sqliteCreateTable13(int now) {
    if (userdb::Batch::refuses("schema step 13")) return false;
    bool ok = true;
    {
        UserDb::Connection c;
        if (!c.ok()) return false;
        // A table already in the current layout has nothing to rebuild: renaming it and reading
        // the old spelling would replace the player's progress with "(null)" texts.
        for (const Record& col : c.readRows("PRAGMA table_info(userMainStoryProgress)")) {
            auto it = col.find("name");
            // Returning true lets the step count as finished on a database that needs no rebuild.
            if (it != col.end() && it->second.asString() == "USER_BATTLE_SCORE") return true;
        }
        // The rename has to come first, since the CREATE after it needs the table name to be free.
        ok = c.schemaStep("ALTER TABLE userMainStoryProgress RENAME TO userMainStoryProgressOld") && ok;
        ok = c.schemaStep(kCreateUserMainStoryProgress) && ok;
    }
    // The old row is read by a function of its own after the scope above has closed its
    // connection, and before the old table is dropped.
    Record old = userMainStoryProgress_get_old();
    UserDb::Connection c;
    if (!c.ok()) return false;
    const size_t n = sizeof(kMainStoryProgressColumns) / sizeof(kMainStoryProgressColumns[0]);
    Params p;
    for (size_t i = 0; i < n; ++i) {
        auto it = old.find(kMainStoryProgressColumns[i]);
        // A column missing from the old row is stored as the text "(null)", not as an SQL NULL. If
        // no old row was found at all, this applies to all eleven values.
        p.emplace_back(it == old.end() ? std::string("(null)") : it->second.asString());
    }
    ok = c.schemaStep("REPLACE INTO userMainStoryProgress (" + columnList(kMainStoryProgressColumns, n) +
                          ") VALUES (" + placeholders(n) + ")",
                      p) &&
         ok;
    ok = c.schemaStep("DROP TABLE userMainStoryProgressOld") && ok;
    return ok;
}

bool DataUser::sqliteCreateTable14(int now) {
    if (userdb::Batch::refuses("schema step 14")) return false;
    return runSingle(
        "CREATE TABLE userPanelMissionHistory (PANEL_MISSION_ID TEXT, MISSION_ID TEXT, STATUS TEXT, "
        "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)");
}

// None of the three tables has a key, so a friend can appear in them more than once.
bool DataUser::sqliteCreateTable15(int now) {
    if (userdb::Batch::refuses("schema step 15")) return false;
    return runAll({
        "CREATE TABLE userFriendInvite (EVENT_ID TEXT, FRIEND_ID TEXT, SYSTEM_FIRST_TIME TEXT, "
        "SYSTEM_ACCESS_TIME TEXT)",
        "CREATE TABLE userBestFriend (FRIEND_ID TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)",
        "CREATE TABLE userGuestHistory (FRIEND_ID TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)",
    });
}

bool DataUser::sqliteCreateTable16(int now) {
    if (userdb::Batch::refuses("schema step 16")) return false;
    return runAll({
        "CREATE TABLE userEventStoryStatus (EVENT_ID TEXT, STAGE_ID TEXT, STATUS TEXT, "
        "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)",
        "CREATE TABLE userEventStoryLogin (ID integer primary key, LAST_LOGIN_DAY TEXT, "
        "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)",
    });
}

bool DataUser::sqliteCreateTable18(int now) {
    if (userdb::Batch::refuses("schema step 18")) return false;
    {
        UserDb::Connection c;
        if (!c.ok()) return false;
        // Stops here on failure, as there would be no table for the row below. Closing the scope
        // also releases the connection before UserDb::write is called.
        if (!c.schemaStep("CREATE TABLE userLogData (ID TEXT primary key, VALUE_1 TEXT, VALUE_2 TEXT, "
                          "VALUE_3 TEXT, VALUE_4 TEXT, VALUE_5 TEXT, VALUE_6 TEXT, VALUE_7 TEXT, "
                          "VALUE_8 TEXT, VALUE_9 TEXT, VALUE_10 TEXT, SYSTEM_FIRST_TIME TEXT, "
                          "SYSTEM_ACCESS_TIME TEXT)")) {
            return false;
        }
    }
    const std::string t = decimal(now);
    // Row "1" starts with ten values of "0" and the step's time in both time columns. The step
    // succeeds once the table is made; the outcome of this insert is not part of the result.
    UserDb::write(
        "INSERT INTO userLogData (ID,VALUE_1,VALUE_2,VALUE_3,VALUE_4,VALUE_5,VALUE_6,VALUE_7,"
        "VALUE_8,VALUE_9,VALUE_10,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", t, t});
    return true;
}

bool DataUser::sqliteCreateTable100(int now) {
    if (userdb::Batch::refuses("schema step 100")) return false;
    return runSingle(
        "CREATE TABLE userDailySpecialData (SPECIAL_ID TEXT primary key, MUSIC_ID TEXT, PLAY TEXT, "
        "STATUS TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)");
}

bool DataUser::sqliteCreateTable101(int now) {
    if (userdb::Batch::refuses("schema step 101")) return false;
    return runSingle(
        "CREATE TABLE userCheerPoint (ID integer primary key autoincrement, EVENT_ID TEXT, "
        "GIRL_ID TEXT, POINT TEXT, FINAL_RANK TEXT)");
}

bool DataUser::sqliteCreateTable102(int now) {
    if (userdb::Batch::refuses("schema step 102")) return false;
    return runSingle(
        "CREATE TABLE userRankingEventHistory (EVENT_ID TEXT, STATUS TEXT, POINT TEXT, "
        "FINAL_RANK TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)");
}

bool DataUser::sqliteCreateTable103(int now) {
    if (userdb::Batch::refuses("schema step 103")) return false;
    return runSingle(
        "CREATE TABLE userEventPlateItem (ID integer primary key autoincrement, EVENT_ID TEXT, "
        "GIRL_ID TEXT, PLATE_ID TEXT, RANK_NUM TEXT)");
}

bool DataUser::sqliteCreateTable104(int now) {
    if (userdb::Batch::refuses("schema step 104")) return false;
    // Needs the table from step 103, so it must stay after it in schemaSteps.
    return runSingle("ALTER TABLE userEventPlateItem ADD COLUMN ACTIVE TEXT AFTER RANK_NUM");
}

// Each entry is a row of its own. Step 113 builds its index on this table's SYSTEM_FIRST_TIME, so
// renaming that column means changing the index too.
bool DataUser::sqliteCreateTable105(int now) {
    if (userdb::Batch::refuses("schema step 105")) return false;
    return runSingle(
        "CREATE TABLE userCandyLog (ID integer primary key autoincrement, EVENT TEXT, "
        "EVENT_ID TEXT, CANDY TEXT, CHANGE_CANDY TEXT, TOTAL_CANDY TEXT, USED_CANDY TEXT, "
        "CANDY_F TEXT, CHANGE_CANDY_F TEXT, TOTAL_CANDY_F TEXT, USED_CANDY_F TEXT, "
        "SYSTEM_FIRST_TIME TEXT)");
}

// The table holds running totals in one row and has no key, so nothing in the database limits it
// to one row. The step is meant to run once per database: a further run would insert another row
// of zeros.
bool DataUser::sqliteCreateTable106(int now) {
    if (userdb::Batch::refuses("schema step 106")) return false;
    UserDb::Connection c;
    if (!c.ok()) return false;
    const bool created = c.schemaStep(
        "CREATE TABLE userCandyStatus (TOTAL_CANDY TEXT, USED_CANDY TEXT, TOTAL_CANDY_F TEXT, "
        "USED_CANDY_F TEXT)");
    const bool inserted = c.schemaStep(
        "INSERT INTO userCandyStatus (TOTAL_CANDY,USED_CANDY,TOTAL_CANDY_F,USED_CANDY_F) "
        "VALUES (?,?,?,?)",
        {"0", "0", "0", "0"});
    return inserted || created;
}

bool DataUser::sqliteCreateTable108(int now) {
    if (userdb::Batch::refuses("schema step 108")) return false;
    return runSingle(
        "CREATE TABLE userRankingEventPointReward (EVENT_ID TEXT, POINT TEXT, STATUS TEXT, "
        "SYSTEM_FIRST_TIME TEXT)");
}

bool DataUser::sqliteCreateTable109(int now) {
    if (userdb::Batch::refuses("schema step 109")) return false;
    return runAll({
        "CREATE TABLE userCoopEventBattleHistory (EVENT_ID TEXT, COOPROOM_ID TEXT, START_TIME TEXT, "
        "STATUS TEXT, CATEGORY_1_GET TEXT, CATEGORY_2_GET TEXT, CATEGORY_3_GET TEXT, "
        "SYSTEM_FIRST_TIME TEXT)",
        "CREATE TABLE userCoopEventPointReward (EVENT_ID TEXT, COOPROOM_ID TEXT, POINT TEXT, "
        "STATUS TEXT, SYSTEM_FIRST_TIME TEXT)",
    });
}

bool DataUser::sqliteCreateTable110(int now) {
    if (userdb::Batch::refuses("schema step 110")) return false;
    return runSingle(
        "CREATE TABLE userCoopEventHistory (EVENT_ID TEXT, STATUS TEXT, SYSTEM_FIRST_TIME TEXT)");
}

bool DataUser::sqliteCreateTable111(int now) {
    if (userdb::Batch::refuses("schema step 111")) return false;
    // Extends the battle history created by step 109, which must have run before.
    return runSingle("ALTER TABLE userCoopEventBattleHistory ADD COLUMN STAMINA_COIN_CNT TEXT AFTER STATUS");
}

bool DataUser::sqliteCreateTable112(int now) {
    if (userdb::Batch::refuses("schema step 112")) return false;
    return runSingle(
        "CREATE TABLE userCoopEventBattleReward (EVENT_ID TEXT, COOPROOM_ID TEXT, CATEGORY_1 TEXT, "
        "CATEGORY_2 TEXT, CATEGORY_3 TEXT, SYSTEM_FIRST_TIME TEXT)");
}

// The currency log is read oldest first by its time as a number (the support-present report at
// every home visit): an index on that very expression lets the read take its first rows without
// sorting the whole log. The expression is the read's own, so the rows and their order (ties by
// row id) are the same with the index as without it. Run again, the step finds the index there.
bool DataUser::sqliteCreateTable113(int now) {
    if (userdb::Batch::refuses("schema step 113")) return false;
    // The cast's type name contains none of the words by which SQLite recognises integer, text,
    // blob or real types, so the cast gives a number: "900" sorts before "1000", which as text
    // would be the other way round. A read can use the index only if it orders by this same
    // expression.
    return runSingle(
        "CREATE INDEX IF NOT EXISTS userCandyLog_firstTime ON userCandyLog "
        "(cast(SYSTEM_FIRST_TIME as SYSTEM_FIRST_TIME))");
}

// The list is built at the first call and lives as long as the program, so the returned reference
// stays valid. Its order is the running order: 104 builds on 103, 111 on 109 and 113 on 105. Step
// 1 is not listed because sqliteCreateNewPlayerTables calls it directly. Numbers 17 and 107 have
// no entry, so a number is not a position in the list.
const std::vector<DataUser::SchemaStep>& DataUser::schemaSteps() {
    static const std::vector<SchemaStep> steps = {
        {2, &DataUser::sqliteCreateTable2},     {3, &DataUser::sqliteCreateTable3},
        {4, &DataUser::sqliteCreateTable4},     {5, &DataUser::sqliteCreateTable5},
        {6, &DataUser::sqliteCreateTable6},     {7, &DataUser::sqliteCreateTable7},
        {8, &DataUser::sqliteCreateTable8},     {9, &DataUser::sqliteCreateTable9},
        {10, &DataUser::sqliteCreateTable10},   {11, &DataUser::sqliteCreateTable11},
        {12, &DataUser::sqliteCreateTable12},   {13, &DataUser::sqliteCreateTable13},
        {14, &DataUser::sqliteCreateTable14},   {15, &DataUser::sqliteCreateTable15},
        {16, &DataUser::sqliteCreateTable16},   {18, &DataUser::sqliteCreateTable18},
        {100, &DataUser::sqliteCreateTable100}, {101, &DataUser::sqliteCreateTable101},
        {102, &DataUser::sqliteCreateTable102}, {103, &DataUser::sqliteCreateTable103},
        {104, &DataUser::sqliteCreateTable104}, {105, &DataUser::sqliteCreateTable105},
        {106, &DataUser::sqliteCreateTable106}, {108, &DataUser::sqliteCreateTable108},
        {109, &DataUser::sqliteCreateTable109}, {110, &DataUser::sqliteCreateTable110},
        {111, &DataUser::sqliteCreateTable111}, {112, &DataUser::sqliteCreateTable112},
        {113, &DataUser::sqliteCreateTable113},
    };
    return steps;
}

bool DataUser::sqliteCreateNewPlayerTables(int now) {
    if (userdb::Batch::refuses("the new player's schema")) return false;
    // Step 8 comes first so that userAlbum2 is already there when step 1 stores the first cards.
    bool ok = sqliteCreateTable8(now);
    sqliteCreateTable(now);
    for (const SchemaStep& s : schemaSteps()) {
        // Step 8 has just run, and a second CREATE of its table would fail. Steps 10 and 13 only
        // convert older layouts, while step 1 already creates the current one.
        if (s.number == 8 || s.number == 10 || s.number == 13) continue;
        // The step is called before ok is looked at, so one failure does not keep the later steps
        // from running. The result combines step 8 and the steps run in this loop.
        ok = (this->*s.run)(now) && ok;
    }
    return ok;
}
