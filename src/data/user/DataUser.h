// DataUser: the owner of the player's saved state in the encrypted database "wuqDb" and of the
// working state that screens hand to each other.
//
// Layout of this header:
//   1. Core: the singleton, the database file, key and open, single-value queries.
//   2. Status row and status cache (the forms the framework needs; completed with the economy).
//   3. Working state: plain public members, grouped as screens use them.
//   4. Table accessors and game rules: one block per table or rule, each headed by a comment that
//      names its .cpp file. Add new declarations there.
//
// Every table operation follows the statement pattern of data/user/UserDb.h (open, key, one
// statement, close); use those helpers, never a connection of your own and never values
// formatted into SQL.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/Record.h"
#include "platform/Ref.h"

struct sqlite3;
class Base;
namespace json11 {
class Json;
}

class DataUser : public engine::Ref {
public:
    // ======================================================================================
    // 1. Core (DataUser.cpp)
    // ======================================================================================

    // The one process-wide object. The first call allocates it, stores it and only then runs
    // initialize(), so initialize() may itself call getInstance() and receive the same object.
    static DataUser* getInstance();

    // Whether the database file exists.
    bool sqliteExists();
    // Opens the database file into *db and keys it (raw-key text of the build, length 67);
    // returns the open's result code (0 success). The caller closes *db with sqlite3_close_v2.
    int sqliteOpen(sqlite3** db);
    // Removes the database file: 0 when removed, -1 when there was none or it cannot be removed.
    int deleteSqliteFile();
    // "select max(ID)" of a schema table; 0 for an empty table, an unreadable database or a name
    // that is not a table of the schema (such a name never reaches SQL).
    int lastInsertId(std::string table);
    // "PRAGMA schema_version"; 0 when the database cannot be read.
    int getSchemeVersion();
    // Whether ranking panels show a line's values (always true).
    bool isRankingShow(int id);
    bool isRankingShow(int id, int mode);

    // Start values of the working state and the copies of the stored settings
    // (DataUserWorkingState.cpp). Run once by getInstance(); the hand-over path runs it again.
    void initialize();

    ~DataUser() override;

    // Test hooks: drop the object so the next getInstance() creates and initialises a new one,
    // and observe the first getInstance() (the hook runs right after initialize(), before that
    // call returns, with the object in hand).
    static void resetForTesting();
    static void setInitializeHookForTesting(std::function<void(DataUser*)> hook);

    // ======================================================================================
    // 2. Status row and status cache (DataUserStatus.cpp)
    // ======================================================================================

    // The one row of userInfo, 30 keys as text (row-or-done form: every key "(null)" when the
    // table is empty; an empty Record when the database cannot be read).
    Record userInfo_get();
    // The player's registration as the database holds it, read so that a failure is told apart
    // from "no player": readOk false when the database could not be read (cause names why);
    // otherwise userId is the status row's USER_ID, empty for a database that holds no registered
    // player (no file, no status table or row yet, or no id in it). For the steps that would
    // register, delete or replace on its answer. The file is not made when it is not there.
    struct Registration {
        bool readOk = false;
        std::string userId;
        std::string cause;
        bool registered() const { return readOk && !userId.empty(); }
    };
    Registration userInfo_getRegistration();
    // Writes all 30 columns of the row back (the row's "ID" is also the condition). Answers
    // whether the write succeeded (false also for a record that lacks a column).
    bool userInfo_update(Record row);
    // The running totals of the premium currency (userCandyStatus).
    Record userCandyStatus_get();
    void userCandyStatus_update(Record row);
    // Loads the eleven status members from the status row.
    void setUserStatus();
    // Books a change of either currency balance into userCandyStatus, then writes the eleven
    // status members into the status row. Answers whether both were stored.
    bool updateUserStatus();

    // ======================================================================================
    // 3. Working state (plain public members; start values set by initialize())
    // ======================================================================================

    // --- Status cache ---
    int userRank = 0;
    int userRankExp = 0;
    int userStamina = 0;
    int userStaminaMax = 0;
    int userCoin = 0;
    int userCandy = 0;
    int userFreeCandy = 0;
    double userStaminaUpTime = 0.0;
    int userFriendPoint = 0;
    int userStoryPoint = 0;
    int userCheer = 0;
    int userTicket = 0;
    int userRankExpNeed = 0;

    // --- Scene hand-over ---
    int previousSceneId = 0;
    int currentSceneId = 0;
    bool enteredForeground = false;
    int sceneSubMode = 0;
    int sceneJumpParam = 0;
    int sceneJumpParam2 = 0;
    int storyPlayMode = 0;
    int storyPlayStoryId = 0;
    int storyPlayStageId = 0;

    // --- Live hand-over (the next live) ---
    int selectedMusicId = 1;
    std::string selectedMusicResName;
    int selectedDifficulty = 1;
    int selectedMusicType = 0;
    Record selectedGuestData;
    int selectedPartyId = 1;
    int selectedPartyPos = -1;
    int selectedPartyCharaId = -1;
    int liveType = 0;
    int liveEventId = 0;
    int liveEventType = 0;
    int liveEventDetailId = 0;
    float scoreEventStaminaKeisu = 1.0f;
    float scoreEventItemKeisu = 1.0f;
    // The boost events that apply to the song of the live being started.
    RecordList liveBoostEventList;
    int selectedSpecialMusicKind = 0;
    int selectedBoostItemId = 0;
    bool isFavoriteList = false;
    bool musicSelectVisited = false;
    bool isCheckPlay = false;
    // A live started from the unit confirm whose song's play counters are still to be stored:
    // the live stores them with its cost when its song starts, and clears this.
    bool isPlayCountPending = false;
    int checkPlayReturnMusicId = 0;
    int checkPlayReturnDifficulty = 0;
    // Set when a chart-check live is left for the tool's sheet list; the title, entered with it
    // set, clears it and opens the list of the stored "selectedMaker".
    bool isBackToMakerList = false;
    bool isCoopEventLive = false;
    int coopEventBattleEndTime = 0;
    int guestListUseCount = 0;
    int bestFriendListUseCount = 0;
    float batteryLevel = -1.0f;
    float audioLatencyMsec = 0.0f;
    int cheerTargetGirlId = 0;
    int cheerTargetGirlId2 = 0;
    // The target of the star-point send, written by the gains page when it shows an idol.
    int cheerSendEventId = 0;
    int cheerSendGirlId = 0;
    int cheerSendGroupId = 0;
    int cheerSendCurrentTotalPoint = 0;

    // --- Live results (filled at the end of a live, read by the result pages) ---
    Record liveResult;
    RecordValueList liveGainItemIds;
    RecordValueList liveGainCharaIds;
    RecordValueList liveGainCharaIsNew;
    RecordList liveGainMissionRewards;
    bool isAutoPlay = false;
    int liveStarPoint = 0;
    RecordList liveStarPointBonusList;
    int liveResultValue = 0;
    std::vector<int> liveResultIndexList;
    int liveResultTapGirlId = 0;
    int liveResultTapGroupId = 0;
    int liveResultTapValue = 0;
    int liveResultParam = 0;
    int coopEventId = 0;
    int coopEventSentStatus = 0;
    bool coopEventResultPending = false;
    int coopEventRoomId = 0;
    // Row t - 1 for team t (1 or 2), position c - 1 for category c; -1.0 means none known.
    double coopEventBattleScore[2][4] = {{-1.0, -1.0, -1.0, -1.0}, {-1.0, -1.0, -1.0, -1.0}};

    // --- Gacha ---
    RecordList gachaList;
    int selectedGachaId = -1;
    int selectedGachaIndex = 0;
    int gachaDrawKind = -1;
    int gachaSelectMode = -1;
    int gachaSelectGirlId = -1;
    int gachaPendingIndex = -1;
    Record gachaTicketItem;
    int gachaTicketKind = 0;
    RecordList gachaResultCards;
    RecordList gachaPreviewCards;

    // --- Lessons, teams and card exchange ---
    int lessonListMode = 0;
    int selectedLessonCharaId = -1;
    int lessonExpTotal = 0;
    int lessonLuckTotal = 0;
    int lessonCoinCost = 0;
    std::vector<int> lessonPartnerIds;
    std::vector<int> lessonSkillUpIds;
    std::vector<int> lessonSkillRateIds;
    Record lessonBaseBefore;
    Record evolvePartner1;
    Record evolvePartner2;
    Record lessonResult;
    int lessonItemUseMode = 0;
    bool lessonTopDone = false;
    RecordList userCharaList;
    int evolveFilterType = 0;
    int exchangeGirlId = 0;
    int exchangeTargetCharaId = 0;
    std::vector<int> exchangeMaterialIds;
    Record exchangeResultChara;
    RecordList exchangeUsedCharas;

    // --- Sorting and filters of the card lists ---
    int albumSortType = 0;
    int albumSortOrder = 0;
    int albumFilterCharaId = 0;
    int albumFilterPickedGirlId = 0;
    bool albumFilterCuteOff = false;
    bool albumFilterCoolOff = false;
    bool albumFilterFineOff = false;
    bool albumFilterRare1Off = false;
    bool albumFilterRare2Off = false;
    bool albumFilterRare3Off = false;
    bool albumFilterRare4Off = false;
    int charaListSortType = 0;
    int charaListSortOrder = 1;
    int charaListFilterCharaId = 0;
    int charaListFilterPickedGirlId = 0;
    bool charaListFilterCuteOff = false;
    bool charaListFilterCoolOff = false;
    bool charaListFilterFineOff = false;
    bool charaListFilterRare1Off = false;
    bool charaListFilterRare2Off = false;
    bool charaListFilterRare3Off = false;
    bool charaListFilterRare4Off = false;
    bool charaListFilterBeforeEvolveOff = false;
    bool charaListFilterAfterEvolveOff = false;
    bool charaListFilterAfterAwakeOff = false;
    int exchangeListSortType = 0;
    int exchangeListSortOrder = 1;
    int exchangeListFilterCharaId = 0;
    int exchangeListFilterPickedGirlId = 0;
    bool exchangeListFilterCuteOff = false;
    bool exchangeListFilterCoolOff = false;
    bool exchangeListFilterFineOff = false;
    bool exchangeListFilterBeforeEvolveOff = false;
    bool exchangeListFilterAfterEvolveOff = false;
    bool exchangeListFilterAfterAwakeOff = false;

    // --- Live and sound settings (copies of the stored settings of the same names) ---
    bool isSkillEffectDisable = false;
    bool isSkillEffectLight = false;
    bool isLiveEffectDisable = false;
    int userLiveNodeSpeed = 0;
    float userLiveNodeSpeedEasy = 0.0f;
    float userLiveNodeSpeedNormal = 0.0f;
    float userLiveNodeSpeedHard = 0.0f;
    float userLiveNodeSpeedExpert = 0.0f;
    float userLiveNodeSpeedMother = 0.0f;
    int userLiveIconDesign = 0;
    bool isLiveSeDisable = false;
    int userLiveTiming = 0;
    float userVolumeGameBgm = 0.0f;
    float userVolumeGameSe = 0.0f;
    float userVolumeGameVoice = 0.0f;
    float userVolumeBgm = 0.0f;
    float userVolumeSe = 0.0f;
    float userVolumeVoice = 0.0f;
    bool isLocalNotificationDisable = false;
    int storyMessageSpeed = 0;
    bool isBadgeChangeDisable = false;

    // --- Rankings and cheer ---
    int rankingSceneMode = 0;
    int rankingViewMode = 0;
    int rankingTab = 2;
    int rankingGirlId = -1;
    int rankingGroupId = -1;
    int rankingCharaViewMode = 0;
    int rankingGroupViewMode = 0;
    int rankingPage = 0;
    int rankingListIndex = 0;
    int rankingEventCharaMode = 0;
    int rankingEventSceneMode = 0;
    int rankingEventResultGirlId = 0;
    int rankingEventResultEventId = 0;
    int rankingEventResultParam = 0;
    int rankingEventResultParam2 = 0;
    int rankingEventResultFlag = 0;
    // The cheer ranking event of the next idol or total ranking request (and of the reward
    // tables), and the event whose detail page the event list shows (-1 at the scene's entry).
    int rankingEventRewardGirlId = -1;
    int rankingEventRewardGirlId2 = -1;
    RecordList rankingEventRewardList;
    // Start and end of each ranking-show entry, by its "ID" (0 to 9).
    int rankingShowStart[10] = {};
    int rankingShowEnd[10] = {};
    Record musicRankingRequest;

    // --- Tutorial, start-up and home ---
    bool isTutorialEnd = false;
    int tutorialStep = 1;
    int tutorialSubStep = 1;
    int continueCodeOrgDevice = 0;
    int continueCodeStart = 0;
    int continueCodeTargetDevice = 0;
    int continueCodeDone = 0;
    int resourceDownloadCount = 0;
    bool resourceRemoved = false;
    int titleResVersion = -1;
    bool isDebugMode = false;
    bool loginSceneShown = false;
    bool firstTopCheck = true;
    Record loginBonusResult;
    Record loginEventResult;
    Record openedPersonalStory;
    Record openedEventStory;
    std::vector<std::string> topMessageQueue;
    int presentListPage = 0;
    int presentListMode = 0;
    int meterSoundId = -1;

    // --- Server switches (from the server information) ---
    int serverContinueCode = 0;
    int serverAdSpot1 = 0;
    int serverAdSpot2 = 0;
    int serverInputCode = 0;
    int serverFriendGetTime = 0;
    int serverFriendInvite = 0;
    int serverBestFriendGetTime = 0;
    int serverUseSsl = 0;
    int serverStoreReviewPop = 0;
    bool serverUseReward = false;
    bool serverUseAppdriver = false;
    bool serverResDlConfirm = false;

    // ======================================================================================
    // 4. Table accessors and game rules
    //    One block per table or rule, headed by "// --- <table or rule> (<file>.cpp) ---".
    //    Statement helpers: data/user/UserDb.h.
    // ======================================================================================

    // ---- table accessors: add below ----

    // --- Schema steps and start rows (UserSchema.cpp) ---
    // Each step runs on a connection of its own and answers whether it succeeded; there is no
    // step 17 and no step 107. Step 1 creates the first seventeen tables with a new player's
    // start rows; steps 10 and 13 upgrade databases of an earlier layout.
    bool sqliteCreateTable(int now);
    bool sqliteCreateTable2(int now);
    bool sqliteCreateTable3(int now);
    bool sqliteCreateTable4(int now);
    bool sqliteCreateTable5(int now);
    bool sqliteCreateTable6(int now);
    bool sqliteCreateTable7(int now);
    bool sqliteCreateTable8(int now);
    bool sqliteCreateTable9(int now);
    bool sqliteCreateTable10(int now);
    bool sqliteCreateTable11(int now);
    bool sqliteCreateTable12(int now);
    bool sqliteCreateTable13(int now);
    bool sqliteCreateTable14(int now);
    bool sqliteCreateTable15(int now);
    bool sqliteCreateTable16(int now);
    bool sqliteCreateTable18(int now);
    bool sqliteCreateTable100(int now);
    bool sqliteCreateTable101(int now);
    bool sqliteCreateTable102(int now);
    bool sqliteCreateTable103(int now);
    bool sqliteCreateTable104(int now);
    bool sqliteCreateTable105(int now);
    bool sqliteCreateTable106(int now);
    bool sqliteCreateTable108(int now);
    bool sqliteCreateTable109(int now);
    bool sqliteCreateTable110(int now);
    bool sqliteCreateTable111(int now);
    bool sqliteCreateTable112(int now);
    bool sqliteCreateTable113(int now);  // the currency log's index on its time as a number
    // The story progress row of the earlier layout (table userMainStoryProgressOld), under the
    // current key names; row-or-done form. Used by step 13.
    Record userMainStoryProgress_get_old();
    // The steps after step 1 in ascending order, for the title scene's step runner (which records
    // step N as "isInitDataBase" + N).
    struct SchemaStep {
        int number;
        bool (DataUser::*run)(int now);
    };
    static const std::vector<SchemaStep>& schemaSteps();
    // The schema steps of a new player in their order (8, 1, the rest but 10 and 13) on the
    // current file; records no settings. True when every step but step 1 succeeded.
    bool sqliteCreateNewPlayerTables(int now);

    // --- userMainStoryStatus: main-story stage status (UserStory.cpp) ---
    // The first row of the stage (story and stage numbers) with its six keys as text; a record
    // holding only "STATUS" -1 (an integer) when there is none or the database cannot be read.
    Record userMainStoryStatus_get(int storyId, int stageId);
    // Adds one row ("ID", "STORY_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME",
    // "SYSTEM_ACCESS_TIME"); the table has no key, so a second insert adds a second row.
    void userMainStoryStatus_insert(Record row);

    // --- Story progress: userMainStoryProgress, userMainStoryStatus (the rest),
    //     userPersonalStoryStatus, userEventStoryStatus, userProgress (UserStory.cpp) ---
    // The single-stage reads give {"STATUS": -1} (an integer) when the stage has no row.
    Record userMainStoryProgress_get();                     // row-or-done
    void userMainStoryProgress_update(Record row);
    RecordList userMainStoryStatus_get();
    void userMainStoryStatus_update(Record row);
    Record userMainStoryStatus_get_unread();                // lowest story, then stage, of status 1
    Record userPersonalStoryProgress_get(int girlId);       // "ID", "CURRENT_STAGE" (integers)
    RecordList userPersonalStoryStatus_get();
    RecordList userPersonalStoryStatus_get_opend(int girlId);
    Record userPersonalStoryStatus_get(int girlId, int stageId);
    void userPersonalStoryStatus_insert(Record row);
    void userPersonalStoryStatus_update(Record row);
    RecordList userEventStoryStatus_get();
    Record userEventStoryStatus_get(int eventId, int stageId);
    void userEventStoryStatus_insert(Record row);
    void userEventStoryStatus_update(Record row);
    // "STATUS", "IS_OPEND", "ENABLE_OPEN", "DAY_OPEN" of an event stage from its master row.
    Record getEventStageStatus(Record stage, int eventId, int stageId);
    RecordList userProgress_get();
    void userProgress_update(Record row);

    // --- userChara: owned cards (UserChara.cpp) ---
    // Card records carry the 27 columns as text plus "TOTAL" (integer VOCAL + PERFORM + VISUAL);
    // the list reads also "_TARGET_INDEX" (integer position in the list).
    RecordList userChara_get();                  // SYSTEM_STATUS "0", ascending ID
    RecordList userChara_get_all();              // every row, ascending ID
    Record userChara_get(int id);                // row-or-done: 27 keys "(null)" when not owned
    // The cards of a list of ids in one statement, whatever the list's length (past SQLite's
    // parameter limit it reads every owned card and keeps the listed ones): one record per id,
    // in the list's order, repeated ids repeated, each as userChara_get(id) answers it (the 27
    // "(null)" keys for a card not owned, an empty Record when the database refused the read).
    // An empty list reads nothing.
    RecordList userChara_getList(const std::vector<int>& ids);
    // An existing card: inserts or replaces all 27 columns; album check. Whether it was written.
    bool userChara_update(Record row);
    // A new card (a draw, a live's drop, a grant, an exchange, the first members): the next id, one
    // above the largest, is put into card["ID"] and the row is written with INSERT, so a taken id
    // (as a failed read of the largest id gives) overwrites nothing and answers false. Album check
    // when written.
    bool userChara_insertNew(Record& card);
    // A card exchange: the new card (its "ID" set as for userChara_insertNew, written with INSERT,
    // with its album check) and the deletion of the materials, in one transaction on one
    // connection (a savepoint inside a batch). True when all of it was stored; on false nothing
    // of it was.
    bool userChara_exchange(Record& card, const std::vector<int>& materialIds);
    bool userChara_isNew(int charaId);           // no album row for the master card id
    void userChara_delete(std::vector<int> ids, int reason);
    void userChara_deleteAll();
    void userChara_delete_by_status();           // rows whose SYSTEM_STATUS is not "0"
    RecordList userCharaCardSummary_get();       // "RARE", "CARD_COUNT" per rarity, ascending
    // "CHARA_ID" (as stored), "CARD_COUNT" per master card id over every row (the rows
    // userChara_get_all reads), counted by the database: the mission counters' card totals.
    RecordList userCharaCountByChara_get();
    // How many cards of SYSTEM_STATUS "0" have a LEVEL of at least `level` (LEVEL read as its
    // leading digits, as intOf reads it); 0 when the database refused the read.
    int userChara_countLevelAtLeast(int level);
    // The number of cards userChara_get reads (SYSTEM_STATUS "0"), counted by the database; 0
    // when it refused the read.
    int userChara_count();

    // --- userAlbum, userAlbum2: the album (UserAlbum.cpp) ---
    RecordList userAlbumOld_get();
    RecordList userAlbum_get();
    Record userAlbum_get(int charaId);           // empty Record when there is no row
    void userAlbum_update(Record row);
    void userAlbum_deleteAll();
    void userAlbum_delete(std::vector<int> ids);
    void userAlbumCheckAndUpdate(Record card);
    void userAlbumToAlbum2();

    // --- userParty: teams (UserParty.cpp) ---
    RecordList userParty_get();                  // every team, ordered by ID
    // The cards of a team record's seven positions ("CHARA_ID_1" .. "CHARA_ID_7") in one read
    // (userChara_getList): seven records, an empty one where the position holds no card (id 0).
    RecordList userParty_getCards(const Record& party);
    Record userParty_get(int id);                // empty Record when there is no such team
    bool userParty_update(Record row);        // answers whether the row was stored
    bool userParty_updateAll(const RecordList& rows);  // every row or none; answers whether they were stored

    // --- patchHistory and data patches (UserPatch.cpp) ---
    RecordList patchHistory_get(int id);
    void patchHistory_insert(Record row);
    // Sets "COLUMN" of "TABLE" to "SET" on the rows named by "CONDITION" (see UserPatch.cpp for
    // its form); names not in the schema change nothing, values are always bound.
    void patch_update(Record patch);

    // --- Backup dump, wipe, restore and backup due check (UserBackup.cpp) ---
    // The DatabaseDump: {"db":{"<table>":[{"<column>":value,...},...],...}} in catalogue order,
    // sqlite_sequence left out, integer-declared columns bare, every other value quoted, all
    // values percent-encoded.
    std::string sqliteGetAllData();
    // The same dump, with `complete` false when a read on the way failed (the file could not be
    // opened, the catalogue, a table's columns or rows not read to the end): such a dump is not
    // the player's and is never handed over or kept as a backup.
    std::string sqliteGetAllData(bool& complete);
    // Letters, digits and ".-_~" unchanged; every other byte as %XX (upper-case hex).
    std::string percentEnc(std::string text);
    // The inverse of percentEnc; a "%" not followed by two hex digits stays as it is.
    static std::string percentDec(const std::string& text);
    // Empties every table (the definitions stay) and resets the autoincrement counters; also
    // the device wipe after a hand-over. All or nothing.
    void sqliteDeleteAllData();
    // Inserts the rows of one table of the live database. Only the database's own tables are
    // accepted (never sqlite_sequence); text values are percent-decoded. False when the table
    // is refused or a row did not go in (the other rows are still tried).
    bool sqliteInsertData(const char* table, std::vector<json11::Json> rows);
    // The whole restore of a received document (the tables object, or {"db":{...}}): wipe and
    // every table in ascending name order, built beside the live file and put in place at the
    // end. True only when the restored database replaced the live one; on false the old
    // database is untouched. *everyRowInserted tells whether every table and row went in.
    bool sqliteRestoreAllData(const json11::Json& document, bool* everyRowInserted = nullptr);
    // Whether the daily backup upload is due now.
    bool sendBackupCheck();
    // Test hook called at the restore's stages ("copied", "wiped", "table:<name>", "ready",
    // "replaced").
    static void setRestoreHookForTesting(std::function<void(const std::string& stage)> hook);

    // --- Status cache, rank and experience (DataUserStatus.cpp) ---
    // (setUserStatus, updateUserStatus and the userCandyStatus accessors are in section 2.)
    // userRankExpNeed and userStaminaMax from the master row of userRank.
    void setUserRankData();
    // Adds rank experience and runs the rank-ups it reaches (each refills stamina by the new
    // maximum when it is not above it); true when at least one rank-up happened. Members only.
    bool addUserExp(int exp);

    // --- userCandyLog: premium currency and its log (UserCandy.cpp) ---
    // Spends paid first, then free; reports to analytics ("onTrackSpend") and logs the change.
    void consumeCandy(int amount, const char* reason);
    // Takes the amount from the paid balance only (when it is 1 or more) and logs it.
    void consumePurchasedCandy(int amount);
    // Moves free currency to the paid balance up to what the purchase records have bought.
    void candyToFreeCandyForPurchase();
    // One log entry from the saved balances and totals plus the change; push it before the save.
    void userCandyLog_push(std::string event, std::string eventId, int paidChange, int freeChange);
    void userCandyLog_insert(Record row);
    RecordList userCandyLog_getRange(int offset, int limit);  // oldest first
    void userCandyLog_delete(std::vector<int> ids);

    // --- userPurchase: purchase records (UserPurchase.cpp) ---
    RecordList userPurchase_get();                          // ascending ID
    RecordList userPurchase_get(int campaignId, int subId); // ascending ID
    Record userPurchase_getLatest(int campaignId, int subId);  // empty Record when none
    bool userPurchase_insert(Record row);                   // true when the row was written
    void userPurchase_deleteAll();
    void userPurchase_deleteFromProductId(std::string productId);
    // The rows of one granted store purchase, written in the caller's batch: the bonus present
    // ("PURCHASE_SP", the product id as its event id) when its item type, id or number is not 0;
    // then, when `book`, the purchase row of the campaign and sub id, the currency-log entry
    // ("SHOP", pushed before the balance changes), the diamonds on the paid balance and the
    // status row. The rows stand or fall together (a savepoint of their own inside the batch):
    // false, with none of them written, when the database refused one.
    struct PurchaseGrant {
        std::string productId;
        int diamonds = 0;
        int itemType = 0, itemId = 0, itemNum = 0;
        std::string title, message;
        int campaignId = 0, subId = 0;
        bool book = true;
    };
    bool grantPurchaseRows(const PurchaseGrant& grant, int now);

    // --- userGacha: gacha log (UserGachaLog.cpp) ---
    void userGacha_insert(Record row);
    RecordList userGacha_get();
    RecordList userGachaSummary_get();                      // "GACHA_TYPE", summed "GACHA_COUNT"
    Record userGacha_getCount(int gachaId);                 // summed "GACHA_COUNT"; empty when never drawn

    // --- userMusic, userDailyMusic, userWeeklyMusic, userEventMusic: song records
    //     (UserMusic.cpp) ---
    // The period forms take a MusicPeriodType: 1 daily, 2 weekly, 3 event, any other userMusic.
    RecordList userMusic_get();
    Record userMusic_get(int musicId, int difficulty);      // row-or-done
    RecordList userMusic_getIgnoreDifficulty(int musicId);
    RecordList userMusic_get(int difficulty);
    RecordList userMusic_getOpened();                       // "MUSIC_ID" of songs with a row below 5
    RecordList userMusicPlaySummary_get();                  // "DIFFICULTY", summed "CELAR_COUNT"
    void userMusic_insert(Record row);
    void userMusic_update(Record row);
    void userMusic_delete(Record row);                      // every difficulty of "MUSIC_ID"
    RecordList userMusic_get_by_type(int type);
    Record userMusic_get_by_type(int musicId, int difficulty, int type);  // row-or-done
    void userMusic_insert_by_type(Record row, int type);
    void userMusic_update_by_type(Record row, int type);
    void userMusic_delete_by_type(int type);                // empties the daily, weekly or event table

    // --- userMusicInfo, userGirlInfo, userGroupInfo: favourites (UserFavorite.cpp) ---
    // Read one: row-or-done (both keys "(null)" without a row). Insert: insert or replace.
    // Favourites: "FAVORITE" "1" and an id above "0" (as text).
    RecordList userMusicInfo_get();
    Record userMusicInfo_get(int musicId);
    void userMusicInfo_insert(Record row);
    void userMusicInfo_update(Record row);
    RecordList userMusicInfo_get_is_favorite();
    RecordList userGirlInfo_get();
    Record userGirlInfo_get(int girlId);
    void userGirlInfo_insert(Record row);
    void userGirlInfo_update(Record row);
    RecordList userGirlInfo_get_is_favorite();
    RecordList userGroupInfo_get();
    Record userGroupInfo_get(int groupId);
    void userGroupInfo_insert(Record row);
    void userGroupInfo_update(Record row);
    RecordList userGroupInfo_get_is_favorite();

    // --- userItem, userScoreEventItem, userTimeLimitItem: item records (UserItem.cpp) ---
    RecordList userItem_get();
    Record userItem_get(int itemId);                        // empty Record when never received
    void userItem_update(Record row);                       // insert or replace on ITEM_ID
    RecordList userScoreEventItem_get();
    Record userScoreEventItem_get(int itemId);              // empty Record when never received
    void userScoreEventItem_update(Record row);
    RecordList userTimeLimitItem_get(int itemId);           // valid pieces, soonest expiry first
    // The number of valid pieces of each listed item (userTimeLimitItem_get(id).size()), in the
    // list's order, read in one statement whatever the list's length; 0 for an item without
    // pieces or when the read was refused. An empty list reads nothing.
    std::vector<int> userTimeLimitItem_countValid(const std::vector<int>& itemIds);
    void userTimeLimitItem_update(Record row);              // insert or replace on ID
    void userTimeLimitItem_insert(Record row);              // a new piece; the database gives ID

    // --- userPresent: present box (UserPresent.cpp) ---
    RecordList userPresent_get();                           // STATUS 0 or 1, newest first
    RecordList userPresent_get_yet();                       // not received, and every real present
    RecordList userPresent_get_real();                      // ITEM_TYPE 200, newest first
    RecordList userPresent_get_received();                  // the 20 latest receipts
    RecordList userPresent_get(std::string event, std::string eventId);  // ascending ID
    bool userPresent_insert(Record row);                    // true when the row was written
    void userPresent_update(Record row);                    // replaces the row with its "ID"
    void userPresent_deleteAll();
    void userPresent_deleteAllReceived();                   // STATUS 9 becomes 99

    // --- point rewards reached: threshold rows with their presents (UserPointReward.cpp) ---
    // The table of the threshold rows: userRankingEventPointReward ("EVENT_ID", "POINT", "STATUS",
    // "SYSTEM_FIRST_TIME") or userCoopEventPointReward (with "COOPROOM_ID").
    enum class PointRewardTable { RankingEvent, CoopEvent };
    // Inserts the threshold rows and then the presents (the columns of userPresent_insert) on one
    // connection in one transaction of its own (a savepoint inside a batch): all or none. True
    // when every row was kept; nothing is kept otherwise.
    bool userPointRewardPresent_insert(PointRewardTable table, const RecordList& thresholds,
                                       const RecordList& presents);

    // --- userEventPlateItem, userPlateItem: name plates (UserPlate.cpp) ---
    // The userPlateItem_get/insert forms work on userEventPlateItem.
    RecordList userPlateItem_get();
    Record userPlateItem_get(int eventId, int girlId, int plateId);  // empty Record when not owned
    Record userPlateItem_getActive();                       // empty Record when none is in use
    void userPlateItem_insert(Record row);
    void userEventPlateItem_delete(int eventId, int girlId, int plateId);
    void userEventPlateItem_setDisactive();
    bool userEventPlateItem_setActive(int id);             // one batch; answers whether it was stored
    void userEventPlateItem_deleteAll();
    void userPlateItem_deleteAll();                         // the older table userPlateItem

    // --- Granting and consuming items (UserGrant.cpp) ---
    void addItemByType(int type, int id, int count);        // grant time: now
    void addItemByType(int type, int id, int count, int now);
    void addItem(int id, int amount);                       // basic items; saves the status
    void addSubItem(int id, int count);
    void addScoreEventItem(int id, int count);
    void consumeSubItem(int id, int count);
    void consumeScoreEventItem(int id, int count);
    void addTimeLimitItem(int id, int count, int timeLimit);
    std::string getTimeLimitItemTimeLimit(int base, int id);  // "YYYY/MM/DD/ hh:mmまで使用可能"
    void addClearCount(int musicId, int difficulty, int count);
    void addPlateItem(int eventId, int girlId, int plateId, int rankNum, bool active);
    void addPlateItem(int eventId, int girlId, int plateId, int rankNum);
    void addPlateItem(int, int);                            // does nothing
    void consumePlateItem(int, int);                        // does nothing

    // --- userMissionHistory, userMissionSubInfo, userPanelMissionHistory: mission records
    //     (UserMission.cpp) ---
    // One-row reads take the row form (the last matching row; an empty Record when none).
    // MissionKind ("TYPE"): 0 daily, 1 weekly, 2 normal, 3 event.
    RecordList userMissionHistory_get();
    Record userMissionHistory_get(int type, int eventId, int missionId);  // at most one row read
    void userMissionHistory_insert(Record row);
    void userMissionHistory_update(Record row);             // every row of the record's identity
    void userMissionHistory_delete(int type, int eventId);
    Record userMissionSubInfo_get();
    void userMissionSubInfo_update(Record row);             // the single row; "ID" kept
    // Creates the row ("STATUS" "0") when there is none and returns it; never empty.
    Record userPanelMissionHistory_get(int panelId, int missionId);
    void userPanelMissionHistory_insert(Record row);
    void userPanelMissionHistory_update(Record row);

    // --- userDailySpecialData: daily and weekly special-song picks (UserDailySpecial.cpp) ---
    // Reads in ascending text order of "SPECIAL_ID"; SPECIAL_ID up to 1000 is a daily slot,
    // above 1000 a weekly one.
    RecordList userDailySpecialData_get();
    RecordList userDailySpecialData_getNew();               // "PLAY" equal to "STATUS"
    RecordList userDailySpecialData_getEnabled();           // "PLAY" not "1"
    void userDailySpecialData_insert(Record row);           // a slot that has a row keeps it
    void userDailySpecialData_update(Record row);           // by SPECIAL_ID and MUSIC_ID
    void userDailySpecialData_delete();                     // the daily rows
    void userDailySpecialData_deleteWeekly();               // the weekly rows

    // --- userGuestHistory: guests played with since the last new day (UserGuest.cpp) ---
    RecordList userGuestHistory_get();                      // every row, in insertion order
    void userGuestHistory_insert(Record row);               // FRIEND_ID, SYSTEM_FIRST_TIME, SYSTEM_ACCESS_TIME
    void userGuestHistory_delete();                         // every row

    // --- userFriendInvite, userBestFriend: invitation bookings and best friends
    //     (UserFriendInvite.cpp) ---
    // One-row reads: the last matching row; an empty Record when none. User ids compare as text.
    RecordList userFriendInvite_get(int eventId);           // the campaign's rows, storage order
    Record userFriendInvite_get_friend(std::string friendId);  // any campaign
    void userFriendInvite_insert(Record row);
    RecordList userBestFriend_get();
    void userBestFriend_insert(Record row);
    void userBestFriend_delete(std::string friendId);       // every row of that friend
    // At the end of a live: books the guest (selectedGuestData) for the invitation campaign and
    // puts its reward into the present box (rank 10 or more, campaign on, a friend registered at
    // most 259200 s ago, at most eight friends). A guest record without the keys or with a short
    // date books nothing.
    void friendInviteCheck();

    // --- userScoreEventHistory, userTeamScoreEventHistory: point-event history
    //     (UserScoreEventHistory.cpp) ---
    // The lookups create the row they do not find (integer values, counters 0) and return it;
    // never empty. Insert is a plain insert; update inserts or replaces the whole row.
    Record userScoreEventHistory_get(int eventId);
    void userScoreEventHistory_insert(Record row);
    void userScoreEventHistory_update(Record row);
    Record userTeamScoreEventHistory_get(int eventId);
    void userTeamScoreEventHistory_insert(Record row);
    void userTeamScoreEventHistory_update(Record row);

    // --- userLoginEvent, userPersonalStoryLogin, userEventStoryLogin: campaign login-day
    //     counters (UserLoginEvent.cpp) ---
    // The lookups create the row they do not find ("LAST_LOGIN_DAY" 0; 1 for event stories,
    // integer values) and return it; never empty. Update sets all four columns on the row of the
    // record's "ID".
    Record userLoginEvent_get(int id);
    void userLoginEvent_insert(Record row);
    void userLoginEvent_update(Record row);
    Record userPersonalStoryLogin_get(int id);
    void userPersonalStoryLogin_insert(Record row);
    void userPersonalStoryLogin_update(Record row);
    Record userEventStoryLogin_get(int id);
    void userEventStoryLogin_insert(Record row);
    void userEventStoryLogin_update(Record row);

    // --- Gacha draw on the device (UserGacha.cpp) ---
    // Prices the draw of selectedGachaId / gachaDrawKind and shows the confirmation, shortage or
    // friend-point pop-up on the scene (none for prices not in diamonds or friend points).
    void canGachaCheck(Base* scene);
    // Draws, writes the cards, gives the bonus present, charges and logs; returns the log row
    // ("GACHA_ID", "GACHA_TYPE", "GACHA_COUNT", "USE_ITEM_TYPE", "USE_ITEM_COUNT", times). A draw
    // of which a result gives nothing, or a card that cannot be stored, charges and logs nothing
    // and answers an empty record (cards stored before the failure stay). In preview only the
    // first result is drawn and returned; nothing is written or charged. Preset results are taken
    // in order in place of the lottery.
    Record doGacha(int gachaId);
    Record doGacha(int gachaId, bool preview);
    Record doGacha(int gachaId, bool preview, RecordList presetCards);
    int canGacha1LimitPurchasedGacha(int gachaId, int limit);  // draws still allowed
    bool canDailyPurchasedGacha(int gachaId);  // not drawn since today's 00:00 local time
    int getFriendGachaCanCount(int price);     // 0 for a price of 0 or less

    // --- List gacha (UserListGacha.cpp) ---
    // Draws like doGacha with the select-idol rule, charging, logging and giving nothing; in
    // preview every result is returned and nothing is written.
    RecordList doGachaList(int gachaId);
    RecordList doGachaList(int gachaId, bool preview);
    RecordList doGachaList(int gachaId, bool preview, RecordList presetCards);

    // --- Login check at the start of play (UserLoginCheck.cpp) ---
    // The once-a-day work on the first check of a calendar day (and at the tutorial's end):
    // "is_new", "is_login", "is_continue_login", "DAY" and the bonuses given. "is_stored" false:
    // the day's work could not be stored, so none of it stands (nothing given, not new, the
    // status members read again) and the check may run again.
    Record loginCheck();

    // --- Daily event and story checks (UserDailyCheck.cpp) ---
    void weeklyMissonLoginCheck();
    void eventMissonLoginCheck();
    void personalStoryLoginCheck();
    // "is_new", "is_login", "is_continue_login" (false), "DAY" and on a new day the join reward
    // ("JOIN_ITEM_TITLE", "JOIN_ITEM_TYPE", "JOIN_ITEM_ID", "JOIN_ITEM_NUM"), granted at once.
    // "is_stored" false: the day and its reward could not be stored (nothing given, not new).
    Record scoreEventLoginCheck(int eventId);
    Record teamScoreEventLoginCheck(int eventId);
    void eventStoryOpenCheck();

    // --- Login-stamp events (UserLoginStamp.cpp) ---
    // The first open login event with an "ID" above afterId; empty when none.
    Record getOpenLoginEvent(int afterId);
    // Counts one more day for that event and gives that day's rows as presents: "START_ID",
    // "DAY" (0 when nothing was given), "EVENT_ID", "TITLE". "is_stored" false: the day and its
    // presents could not be stored (nothing given, "DAY" 0), and the check may run again.
    Record loginEventCheck(int afterId);

    // --- Story rewards (UserStoryReward.cpp) ---
    // Pays a cleared stage's reward (status 2) once and marks it 3; false when nothing was paid
    // (also when the payment and its mark could not be stored).
    bool toReceiveStoryPresent(int storyId, int stageId);
    bool toReceivePersonalStoryPresent(int girlId, int stageId);
    bool toReceiveEventStoryPresent(int eventId, int stageId);

    // --- Record sorting (UserSort.cpp) ---
    // Each takes the list the caller keeps (copied once, in its own order, then sorted as below) or
    // one it hands over (std::move or a temporary: the records are moved, nothing is copied).
    // A stable sort by the as-int value of key (a record without it counts as 0).
    RecordList sortData(const RecordList& records, const std::string& key, bool ascending);
    RecordList sortData(RecordList&& records, const std::string& key, bool ascending);
    // The guest order before a live: best friends ("FRIEND_TYPE" 1) first as given, then the
    // others by "LEADER_CHARA_TOTAL", largest first; for a song attribute 1 to 3 (any non-zero)
    // grouped by "TYPE" (3: 3,1,2; 2: 2,1,3; else 1,2,3), other "TYPE"s left out.
    RecordList customSortData(const RecordList& guests, int musicType);
    RecordList customSortData(RecordList&& guests, int musicType);

    // --- Event reward grants into the present box (UserEventReward.cpp) ---
    // Personal rewards of the thresholds fromPoint < POINT <= toPoint (ITEM_* kept as the master's
    // text, floats with seven decimals); final rewards by kind 0 (point total), 1 and 2 (ranks),
    // ITEM_* as integers. The team form's kind 1 reads the rows of the player's team rank.
    // A final kind is filed all or none and once per event (a kind whose presents exist under its
    // tag and the event id is skipped); false when its presents could not be kept.
    void addScoreEventItemReward(int event, int fromPoint, int toPoint);
    void addTeamScoreEventItemReward(int event, int fromPoint, int toPoint);
    bool addScoreEventReward(int event, int kind, int value);
    bool addTeamScoreEventReward(int event, int teamRank, int kind, int value);

    // --- Affection sharing and team totals (UserAffection.cpp) ---
    // Gains per position of the current team (selectedPartyId), one point at a time in turn,
    // never past a card's affection maximum; empty or unowned positions take nothing. Writes
    // nothing.
    std::vector<int> changeLovePointArray(int points, int memberCount);
    // "TOTAL_LIFE", "TOTAL_VOCAL", "TOTAL_PERFORM", "TOTAL_VISUAL", "TOTAL_LUCK" and the four
    // "_BASE" sums (integers) of the team's members and the guest's leader card.
    Record getPartyInfo(int partyId, int musicType, float attributeBonus, int skillId, int skillSubId,
                        int guestSkillId, int guestSkillSubId, Record guest);
    // The same totals over the position cards userParty_getCards gave (a screen that shows the
    // cards too reads them once); reads nothing.
    Record getPartyInfo(const RecordList& positionCards, int musicType, float attributeBonus, int skillId,
                        int skillSubId, int guestSkillId, int guestSkillSubId, const Record& guest);

    // --- Card growth (UserCardGrowth.cpp) ---
    // Adds experience to the card record in place up to its effective level cap; writes "LEVEL",
    // "LEVEL_EXP", "VOCAL", "PERFORM", "VISUAL", "MAX_LV" and "NEED_EXP" (integers). Does not
    // store the card. A card at or above the cap keeps its level and stats.
    void calcLvUp(Record& card, Record master, int exp);
    // Experience still needed to reach the effective cap (0 or below at the cap).
    int getMaxLvNeedExp(Record card, Record master);
    // userCharaList := every owned card.
    void setJoinUserCharaData();
    // Within 8 days (691200 s, end included) of the database's creation.
    bool isBeginerItemDrop();

    // --- One-off data repairs (UserRepair.cpp) ---
    void checkFullComboCountByMaxCombo();
    void checkCardLimitOver();                   // USER_CARD_MAX above 990 becomes 990
    // Removes cards 150, 151 and those of the faulty draw period (teams refilled from cards
    // still owned), fixes one idol number and the PERFORM of evolved cards; resumes at the
    // stored position "savedChechedIndex1". Always true.
    bool checkCardData1();
    bool checkCardData2();                       // card 188: GIRL_NO 2 becomes 8. Always true.

    // --- userCheerPoint: cheer points (UserCheer.cpp) ---
    // One-row reads give an empty Record when no row matches; rows with EVENT_ID "0" are never
    // returned by the row queries.
    Record userCheerPoint_getFromId(int id);
    Record userCheerPoint_get(int eventId, int girlId);
    RecordList userCheerPoint_get(int eventId);                      // GIRL_ID ascending as text
    // Every row of the listed events in one statement whatever the list's length, ascending ID:
    // the rows userCheerPoint_get(eventId) and, first in ID order for an event and idol,
    // userCheerPoint_get(eventId, girlId) give. Repeated ids read once; an empty list reads
    // nothing.
    RecordList userCheerPoint_getEvents(const std::vector<int>& eventIds);
    RecordList userCheerPoint_getSummary(std::vector<int> eventIds); // "EVENT_ID", "TOTAL_POINT"
    RecordList userCheerPoint_getRange(int offset, int count);       // ascending ID
    void userCheerPoint_insert(Record row);
    void userCheerPoint_update(Record row);                          // by "ID"

    // --- userRankingEventHistory, userRankingEventPointReward: ranking-event records
    //     (UserRankingEvent.cpp) ---
    // Writes of a record whose "EVENT_ID" reads as 0 do nothing.
    RecordList userRankingEventHistory_getNoEnd();
    RecordList userRankingEventHistory_getEnd();
    // The event's row; created (integer values, STATUS 0) when missing. Empty for an id below 1.
    Record userRankingEventHistory_get(int eventId);
    void userRankingEventHistory_insert(Record row);
    void userRankingEventHistory_update(Record row);
    void userRankingEventHistory_deleteAll();
    RecordList userRankingEventPointReward_get(int eventId);         // POINT ascending as integers
    void userRankingEventPointReward_insert(Record row);
    void userRankingEventPointReward_update(Record row);             // by EVENT_ID and POINT
    void userRankingEventPointReward_deleteAll();

    // --- userCoopEventHistory, userCoopEventBattleHistory, userCoopEventBattleReward,
    //     userCoopEventPointReward: coop-event records (UserCoop.cpp) ---
    // One-row reads: the last matching row; empty Record when none. Writes of a record whose
    // "EVENT_ID" reads as 0 do nothing. Rooms compare as integers.
    Record userCoopEventHistory_get(int eventId);
    void userCoopEventHistory_insert(Record row);
    void userCoopEventHistory_update(Record row);
    void userCoopEventHistory_deleteAll();
    RecordList userCoopEventBattleHistory_get(int eventId);
    Record userCoopEventBattleHistory_get(int eventId, int roomId);
    Record userCoopEventBattleHistory_getLatestEntry(int eventId);   // STATUS 1 or 2, highest room
    // STATUS 3 or 9, highest room first, at most limit rows (a negative limit: all).
    RecordList userCoopEventBattleHistory_getFinish(int eventId, int limit);
    void userCoopEventBattleHistory_insert(Record row);
    void userCoopEventBattleHistory_update(Record row);
    void userCoopEventBattleHistory_deleteAll();
    Record userCoopEventBattleReward_get(int eventId, int roomId);
    void userCoopEventBattleReward_insert(Record row);
    void userCoopEventBattleReward_deleteAll();
    RecordList userCoopEventPointReward_get(int eventId, int roomId); // POINT ascending as integers
    void userCoopEventPointReward_insert(Record row);
    void userCoopEventPointReward_update(Record row);
    void userCoopEventPointReward_deleteAll();

    // --- userFriend: friend cache (UserFriendCache.cpp) ---
    RecordList userFriend_get();                 // in the order the rows were last written
    void userFriend_update(Record row);          // insert or replace on FRIEND_ID

    // --- userExchangeEventHistory, userPersonalProfileProgress (UserProfile.cpp) ---
    // The lookups create the row they do not find (integer values) and return it; never empty.
    Record userExchangeEventHistory_get(int eventId, int subId);
    void userExchangeEventHistory_insert(Record row);
    void userExchangeEventHistory_update(Record row);    // EXCHANGE_COUNT, SYSTEM_ACCESS_TIME
    Record userPersonalProfileProgress_get(int girlId, int frameId);
    void userPersonalProfileProgress_insert(Record row);
    void userPersonalProfileProgress_update(Record row); // PROGRESS

    // --- userLogData: counters log and the store-review prompt (UserCounters.cpp) ---
    void userLogData_insert(Record row);
    Record userLogData_get(int id);              // empty Record when there is no row
    void userLogData_update(Record row);
    // Whether to show the store-review pop-up now (creates row "1" when it is missing).
    bool toShowStoreReviewPop();
    void setReviewSuspend();                     // ask again in 14 days
    void setReviewNeverShow();                   // never ask again

protected:
    DataUser();

private:
    DataUser(const DataUser&) = delete;
    DataUser& operator=(const DataUser&) = delete;
};
