// DataMaster: the one reader of the read-only master tables and note charts.
//
// A table is loaded the first time anything asks for it (the downloaded copy under the writable
// "resource/json/" first, then the packaged "json/"), decrypted from its data pair, parsed into a
// RecordList and kept until clearCache(); file names found nowhere, and tables that cannot be
// decrypted or parsed, are remembered as missing until then.
//
// What a caller may keep: getJson_v2 and the whole-table getters (those declared returning
// `const RecordList&`) hand out the cached table itself, read-only, and findRowByInt a pointer to
// one of its rows. Both stay valid until clearCache() (the server client calls it before every
// download) or until that table's entry is taken out of tableCache (the live scene drops its chart
// when it leaves); read them within the current step, and copy what must live longer (across a
// server request, a scene change or a later frame). `auto rows = getJson_v2(...)` and
// `RecordList rows = ...` make such a copy. Every other query (one row, a filtered or sorted list)
// hands out the caller's own copy.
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
#include <memory>
#include <string>
#include <unordered_map>

#include "data/Record.h"
#include "platform/Ref.h"

namespace engine {
class Sprite;
}

// One key per song and difficulty, for maps over the player's song records.
inline long long songLevelKey(int musicId, int difficulty) {
    return static_cast<long long>(static_cast<unsigned int>(musicId)) << 32 | static_cast<unsigned int>(difficulty);
}

class DataMaster : public engine::Ref {
public:
    static DataMaster* getInstance();
    ~DataMaster() override;

    // ===================================================================================== store
    // (DataMaster.cpp, DataMasterJson.cpp)

    void initialize();  // does nothing

    // The cached table (empty for a missing or unreadable one); loads, decrypts and parses it on
    // the first request. See the top of this file for how long the reference stays good.
    const RecordList& getJson_v2(const std::string& fileName);
    // The first row (file order) of the table whose key reads as value (records::intOf), null when
    // none does. The first lookup of a key in a table indexes the table by that key; the index
    // lives and dies with the cached table.
    const Record* findRowByInt(const std::string& fileName, const std::string& key, int value);
    // A copy of that row; the empty Record when there is none.
    Record rowByInt(const std::string& fileName, const std::string& key, int value);

    // JSON text to records: the elements of the top-level array (the first left out when
    // skipFirst), one Record per element with one key per member: strings as text, numbers as
    // single-precision floats, null, booleans, arrays and objects as empty text. Text that does not
    // parse, or is not valid UTF-8, gives an empty list.
    static RecordList parseJsonString(const char* text, bool skipFirst);
    static RecordList parseJsonString(const std::string& text, bool skipFirst);
    // The same over a buffer that may be parsed in place (it is changed); false, with out empty,
    // when the text does not parse.
    static bool parseJsonInPlace(std::string& text, bool skipFirst, RecordList& out);

    // parseJsonInPlace in pieces: the same rows and the same answer, the rows of at most `rows`
    // top-level elements parsed a step (a text that is not a plain array of elements is parsed
    // whole, at the first step). The text is kept, and changed, until the parse is over.
    class PiecewiseParse {
    public:
        PiecewiseParse(std::string text, bool skipFirst);
        ~PiecewiseParse();
        // Parses the next elements into out (emptied at the first step); answers whether the parse
        // is over.
        bool step(size_t rows, RecordList& out);
        // Over and refused (out is then empty).
        bool failed() const { return failed_; }
        // The text, given back once the parse is over (its memory can serve the next read).
        std::string takeText() { return std::move(text_); }

    private:
        std::string text_;
        bool skipFirst_;
        bool whole_ = false;  // not split: parsed whole at the first step
        bool over_ = false;
        bool failed_ = false;
        // The places of the separators around the elements: the opening bracket, the commas at
        // the top level, the closing bracket.
        std::vector<size_t> separators_;
        size_t next_ = 0;  // the next element to parse
    };

    // One table read as getJson_v2 reads it, in pieces of bounded work, so that a large table (a
    // song's chart) is read over several frames: the first step finds and decrypts it, each later
    // one parses kStepRows of its rows. A table the cache holds (or knows to be missing) is taken
    // from it at the first step. Once over, rows() are the rows getJson_v2 would have given (empty
    // for a missing or unreadable table, logged as it logs one), and keep() puts the table in the
    // cache as getJson_v2's first read does.
    class TableRead {
    public:
        static constexpr size_t kStepRows = 400;
        explicit TableRead(std::string fileName);
        ~TableRead();
        // Does the next piece; answers whether the read is over.
        bool step();
        bool over() const { return stage_ == Stage::Over; }
        const RecordList& rows() const { return rows_; }
        // Over: the rows go to the cache (a missing or unreadable table is remembered as missing);
        // rows() is empty afterwards.
        void keep();

    private:
        enum class Stage { Find, Parse, Over };
        std::string fileName_;
        Stage stage_ = Stage::Find;
        bool missing_ = false;
        bool fromCache_ = false;
        std::unique_ptr<PiecewiseParse> parse_;
        RecordList rows_;
    };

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

    // One loaded table with the key indexes its lookups made.
    struct CachedTable {
        RecordList rows;
        // key -> (integer reading -> the first row with it)
        std::unordered_map<std::string, std::unordered_map<int, size_t>> indexes;
    };
    // Every table loaded so far, by the file name the query passed.
    std::unordered_map<std::string, CachedTable> tableCache;
    // File names found nowhere or unreadable; the lists are always empty (the map is a set).
    std::unordered_map<std::string, RecordList> missingTables;
    // The names the live scene's clean-up uses for the two.
    std::unordered_map<std::string, CachedTable>& memJsons = tableCache;
    std::unordered_map<std::string, RecordList>& nonJsons = missingTables;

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

    const RecordList& getTopBannerInfo();
    RecordList getTopBannerInfoByDate();                   // open now, variant A
    const RecordList& getEvents();
    Record getEvent(int id);                               // first row with ID
    Record getEvent(int kind, int eventId);                // first row with TYPE and EVENT_ID
    RecordList getOpenEvents();                            // every kind, open now, variant A
    RecordList getOpenEvents(int kind);                    // TYPE kind, open now, variant A
    RecordList getOpenEventsCompleteFinish();              // variant B, time-zone gate
    RecordList getOpenEventsAll();                         // variant C, time-zone gate

    // ================================================================ live buttons and charts
    // (DataMasterLive.cpp) "master_buttons.json", "master_music%d_%d.json"

    const RecordList& getLiveButtons();                           // row i is lane i + 1
    const RecordList& getLiveScoreData(int musicId, int difficulty);
    // Reads the live's rule tables (the lanes, the judgement windows, the combo and level
    // coefficients, the autoplay weights) into the cache, so the live's set-up finds them there.
    void readLiveTables();

    // ======================================================================== live rule tables
    // (DataMasterLive.cpp) "master_judge.json", "master_judge_swipe.json", "master_combo.json",
    // "master_music_keisu.json", "master_auto_ratio.json", "master_auto_ratio_bonus.json"

    const RecordList& getJudgeData();
    const RecordList& getSwipeJudgeData();
    const RecordList& getComboData();
    const RecordList& getMusicKeisuData();
    Record getAutoRatioBonus(int rarity, int status);
    // The ratio row with PERFECT..MISS, ORG_PERFECT..ORG_MISS and BONUS_PERFECT..BONUS_MISS.
    Record getAutoRatio(int rarity, int status, bool bonus);

    // ============================================= cards, ranks and first members (new player)
    // (DataMasterUserStart.cpp) "master_chara.json", "master_rare.json",
    // "master_first_members.json", "master_user_rank.json": what the player database's first
    // schema step reads. The card area proper extends this section.

    const RecordList& getCharaData();                             // the whole card table
    Record getCharaData(int id);                           // first row with ID; placeholder when none
    const RecordList& getRareData();
    Record getRareData(int rarity);                        // row number rarity (1-based); empty outside
    int getMaxLevelByRare(int rarity, int evolved);        // LEVEL_MAX, or EVO_LEVEL_MAX when evolved
    // The same for a player's card: its "RARE", evolved when its "STATUS" is not 0
    // (DataMasterPlayer3.cpp).
    int getMaxLevelByRareForUser(Record card);
    // A new card record (no ID); empty for a card id without a row.
    Record getInitialCharaData(int id, int status, int level, int skillLevel);
    Record getInitialCharaData(int id, int kind);          // kind 0, 2 or 101 to 106
    const RecordList& getFirstMembers();
    const RecordList& getUserRankData();
    Record getUserRankData(int rank);                      // first row with RANK

    // ====================================================== cards: lotteries and drops
    // (DataMasterCard.cpp) card lotteries "master_%s.json" (ID, PER, CHARA_ID),
    // "master_chara_drop.json"

    // Rows of the lottery table whose ID is the lottery id and whose PER is at least 1.
    RecordList getCharasByTableId(int tableId, const std::string& tableName);
    // The card row of one weighted draw over those rows; empty when nothing can be drawn.
    Record getRareCharaByRarePer(int tableId, const std::string& tableName);
    Record getCharaDropData(int id);                       // first row with ID

    // ===================================================== stories, idols and groups
    // (DataMasterStory.cpp) main, personal and event stories with their day-open campaigns,
    // "master_group.json", "master_girl.json" and the small lookup tables

    const RecordList& getMainStory();
    Record getMainStory(int story, int stage);             // first row with STORY and STAGE
    // The row after the first row with STORY and STAGE (file order); that row itself when it is
    // the table's last; empty when none matches.
    Record getNextMainStory(int story, int stage);
    // The story's stages up to lastStage that the player has a status row for, each with STATUS
    // (integer) set to the player's status.
    RecordList getMainStoryList(int story, int lastStage);
    RecordList getMainStoryDetail(int story, int stage);   // the stage's script table
    // Chapters reached (STORY <= story, IS_ENABLE true) and the next one (IS_ENABLE false).
    RecordList getChapterTitle(int story);

    const RecordList& getPersonalStory();
    Record getPersonalStory(int id);                       // first row with ID
    Record getPersonalStory(int girlId, int stage);        // first row with GIRL and STAGE
    RecordList getPersonalStoryList(int girlId);           // rows with GIRL
    RecordList getPersonalStoryDetail(int girlId, int stage);
    const RecordList& getPersonalChapterTitle();                  // the idols

    const RecordList& getEventStory();
    Record getEventStory(int id);                          // first row with ID
    Record getEventStory(int eventId, int stage);          // first row with EVENT_ID and STAGE
    RecordList getEventStoryList(int eventId);             // rows with EVENT_ID
    RecordList getEventStoryDetail(int eventId, int stage);
    // One record {EVENT_ID, STAGE_COUNT} (integers) per event, in the order of its first stage.
    RecordList getEventStoryMain();

    // Day-open campaigns open now for the player's rank; OPEN_ID of a campaign day, 0 when none.
    RecordList getPersonalStoryDayOpen();
    int getDayOpenDetailOpenId(int campaignId, int day);
    RecordList getEventStoryDayOpen();
    int getEventDayOpenDetailOpenId(int campaignId, int day);

    const RecordList& getGroupList();
    Record getGroupInfo(int groupId);                      // first row with ID
    RecordList getGroupListOrdebyInitial();                // by PHONETIC, byte order
    const RecordList& getGirlList();
    RecordList getGirlList(int groupId);                   // rows with GROUP_ID
    RecordList getGirlListOrdebyInitial();                 // by PHONETIC, byte order
    Record getGirlInfo(int girlId);                        // first row with ID
    std::string getGirlName(int girlId);                   // NAME; empty text when none

    const RecordList& getDescriptionData();
    Record getDescriptionData(int id);
    const RecordList& getCardBonusList();
    Record getCardBonus(int id);
    const RecordList& getProfileData();
    Record getProfileStand(int girlId);                    // first row with GIRL_ID
    const RecordList& getStoryEmotions();
    Record getL2dSettings(const std::string& name);        // always empty

    // ======================================================== card growth and skills
    // (DataMasterGrowth.cpp) "master_level.json", "master_give_exp.json", "master_luck.json",
    // "master_evo_item.json", "master_skill%d.json", "master_captain_skill%d.json" and the
    // built-in skill level-up coefficients. Rarity columns: 2 "_R", 3 "_SR", 4 "_UR", else "_N".

    const RecordList& getLevel();
    int getSaleByRare(int level, int rarity);              // SELL_*; 0 when no row
    int getLessonCoinByRare(int level, int rarity);        // COIN_*; 0 when no row
    int getNextExpByRare(int level, int rarity);           // EXP_*; 0 when no row
    const RecordList& getGiveExp();
    int getGiveExpByRare(int level, int rarity);           // GIVEEXP_*; 0 when no row
    Record getLuckKeisu(int luck);                         // {GET_COIN: 1, GET_RARE: 1} when no row
    Record getEvoItems(int pattern);                       // first row with PATTERN
    Record getSkill(int table, int skillId, int level);    // {ID: -1} when no row
    Record getCaptainSkill(int table, int skillId);        // by SKILL_ID; {ID: -1} when no row
    // The captain skill's bonus percent for a CardStat (0 LIFE, 1 VOCAL, 2 PERFORM, 3 VISUAL) and
    // a CardAttribute (1 CUTE, 2 COOL, 3 FINE); 0 when there is no such captain skill.
    int getCaptainSkillUp(int table, int skillId, int stat, int attribute);
    // value + ceil(value * percent / 100) in single precision, truncated to an int.
    static int getUpParam(int value, float percent);
    // Built-in coefficients by the trained card's rarity and the material's rarity (or the item's
    // skill value 0 to 3); 0 for a rarity or value outside the tables.
    static float getLvUpKeisuByRare(int trainedRarity, int materialRarity);
    static int getLvUpKeisuByItem(int trainedRarity, int skillValue);

    // ================================================== basic items and real presents
    // (DataMasterItem.cpp) "master_main_item.json", "master_real_present.json"

    const RecordList& getMainItem();
    Record getMainItem(int id);                            // first row with ID
    const RecordList& getRealPresent();
    Record getRealPresent(int itemType, int itemId);       // first row with "ItemType", "ItemId"

    // ============================================== items, item tables and reward icons
    // (DataMasterItem.cpp) "master_sub_item.json", "master_sub_item_detail%d.json",
    // "master_time_limit_item.json", "master_time_limit_item_detail%d.json", "master_plate.json"

    const RecordList& getSubItemData();
    RecordList getSubItemDataBySystemId(int system);       // rows with SYSTEM
    Record getSubItemData(int id);                         // first row with ID
    const RecordList& getSubItemDetails(int table);
    Record getSubItemDetail(int table, int id);
    const RecordList& getTimeLimitItemData();
    Record getTimeLimitItemData(int id);
    const RecordList& getTimeLimitItemDetails(int table);
    Record getTimeLimitItemDetail(int table, int id);
    const RecordList& getPlate();
    Record getPlateItemData(int id);

    // Icon file of a basic item (ItemType 0) by BasicItemId: a plain relative name.
    static std::string getRewadIconFile(int basicItemId);
    // {"itemFileName": full path, "scale": size / picture edge (float), "isFileExits": bool} of a
    // reward's icon at the display edge size; fileName "", "0" or "0.0000000" means none.
    Record getIconImagePath(int itemType, int itemId, float size, const std::string& fileName);
    // A new autoreleased sprite of that icon (card frame as a child for cards), not yet added to a
    // parent; "image/btn_dmy.png" when the picture is missing, never null.
    engine::Sprite* getIconSprite(int itemType, int itemId, float size, const std::string& fileName);

    // ================================================================= weighted draws
    // (DataMasterDraw.cpp) Draws read engine::Random::arc4random only.

    // The weighted-draw rule over PER: r := arc4random() mod the sum, the first row whose band
    // holds r. Empty when the weights sum below 1 (no random number is taken then).
    static Record drawByWeight(const RecordList& candidates);
    // Rows of "master_%s.json" with ID equal to the table id and PER at least 1.
    RecordList getItemsByTableId(int tableId, const std::string& tableName);
    // The sub-item row drawn for a reward position (0-based row of
    // "master_gain_level_itemtable.json") and Difficulty; empty outside the table.
    Record getItemByTable(int position, int difficulty, const std::string& tableName);
    Record getRandomSubItemByRarePer(int rarePercentage);
    const RecordList& getIgnoreLiveRewardCharas();
    Record getRandomCharaByRarePer(int rarePercentage);
    Record getRandomCharaInTutorial();                     // card 9 to 16
    Record getGachaResult(int gachaId, int mode);          // mode 1: the daily sheet
    Record getGachaResultRareSet(int gachaId, int rarity);
    Record getGachaResultRareSet(int gachaId, int rarityA, int rarityB);
    Record getGachaResultSrSet(int gachaId);
    Record getGachaResultUrSet(int gachaId);
    Record getGachaResultNRSet(int gachaId);
    Record getGachaResultFromCharaId(int gachaId, int charaId);

    // ================================================================== gacha tables
    // (DataMasterGacha.cpp) "master_gacha_main.json" and its sheets "master_%s.json"

    const RecordList& getGachaData();
    // true: the open regular gachas (ID 1 and above), last file row first; false: the ID 0 rows
    // (the tutorial's), in file order.
    RecordList getGachaData(bool open);
    Record getGachaData(int id);                           // first row with ID
    const RecordList& getGachaDetail(const std::string& sheetName);

    // ========================================================= shop tables (product rows)
    // (DataMasterPlayer1.cpp) "master_jewel.json"

    Record getPurchaseDetail(const std::string& productId);  // first row with PRODUCT_ID (text)

    // ============================================================ point-event item table
    // (DataMasterPlayer1.cpp) "master_score_event_item.json"

    const RecordList& getScoreEventItemData();
    Record getScoreEventItemData(int id);                  // first row with ID

    // ============================================================ songs and selectable songs
    // (DataMasterMusic.cpp) "master_music.json", the title lists "master_title.json" (or the
    // packaged plain "json/master_tutorial_title.json"), "master_title_daily.json" and the event
    // title lists of the point-event section. A can-select row is a title row with IS_NEAREST
    // false and PLAY_COUNT (integer) of the player's record of (ID, LEVEL).

    Record getMusic(int id);                               // first row with ID
    RecordList getAllMusicTitle();                         // the free-live title list
    // The same list without a copy: the cached table, or the packaged list read into packaged
    // (the reference is then packaged itself).
    const RecordList& getAllMusicTitle(RecordList& packaged);
    const RecordList& getAllMusicTitleDaily();
    RecordList getScoreEventTitle(int eventId);            // rows with EVENT_ID
    RecordList getTeamScoreEventTitle(int eventId);        // rows with EVENT_ID
    Record getMusicTitle(int id, int level);               // first row with ID and LEVEL
    Record getMusicTitleDaily(int id, int level);
    Record getMusicTitleScoreEvent(int eventId, int id, int level);
    Record getMusicTitleTeamScoreEvent(int eventId, int id, int level);
    // The row of the song list a live of that kind plays from: LiveType 1 the daily list, 2 the
    // songs of the event (kind 1 score event, 3 team score event, with the event's detail id; any
    // other kind has no list and gives an empty row), any other type the free-live list.
    Record getMusicTitleForLive(int liveType, int liveEventType, int eventDetailId, int id, int level);
    // The page of the first-run tutorial for a step and sub-step: the first row of the packaged
    // plain "json/master_tutorial_settings.json" (header element left out) whose ID and SUB_ID,
    // as integers, are the two; empty when none. The file is read again on every call.
    Record getTutorialSettings(int step, int subStep);
    // Free-live songs the player can choose (never the check-play song 9999 after the tutorial).
    RecordList getMusicTitleCanSelect(bool favoritesOnly);
    // The three below list their rows with OPEN_RANK 0 and write a zero song record for every
    // listed song and difficulty the player has none of.
    RecordList getMusicTitleDailyCanSelect();              // open today or in their period
    RecordList getMusicTitleScoreEventCanSelect(int eventId);
    RecordList getMusicTitleTeamScoreEventCanSelect(int eventId);
    // Time left of a daily title row: "%d時間 %02d分" / "%02d分" on an open weekday, otherwise to
    // its END: "%d日 %d時間 %02d分", "%d時間 %02d分" or "%d分".
    std::string getDailyMusicLeftTime(const Record& row);

    // ====================================================================== live reward tables
    // (DataMasterReward.cpp) Position tables are read at a 0-based row and a Difficulty column
    // (a position outside the table reads 0); event gain tables by ID and a ScoreRank column;
    // threshold tables from their last row up.

    float getMusicCoin(int position, int difficulty);
    float getMusicItemDropPer(int position, int difficulty);
    int getMusicItemNum(int position, int difficulty);
    int getMusicCharaNum(int position, int difficulty);
    float getMusicRarePer(int position, int difficulty);
    int getCheerReward(int position, int difficulty);
    int getMusicFriendPoint(int isFriend);                 // FRIEND (flag 1) or OTHERS of row 0
    int getScoreEventItemNum(int rank, int id);
    int getScoreEventPointNum(int rank, int id);
    int getExchangeEventPointNum(int rank, int id);
    int getMusicShinmitsu(int combo);
    int getMusicCheerRewardScore(int score);
    int getMusicCheerRewardScore(int score, int difficulty);
    const RecordList& getMusicCheerRewardRare();
    float getMusicCheerRewardRare(int cardStatus, int rarity);  // 1.0 when no row

    // =================================================================== special songs
    // (DataMasterSpecial.cpp) "master_special_music_bonus.json",
    // "master_ignore_special_music.json" and the player's picks (userDailySpecialData).

    const RecordList& getSpecialMusicBonusAll();
    RecordList getSpecialMusicBonus();                     // daily rows (PACK_TYPE_ID 0)
    RecordList getSpecialMusicBonusEx();                   // pack rows (PACK_TYPE_ID 1 or more)
    Record getSpecialMusicBonus(int id);
    Record getSpecialMusicBonusFromType(int type);
    RecordList getSpecialMusicBonusFromPackTypeId(int packType);  // always empty
    const RecordList& getIgnoreSpecialMusic();
    // The special songs of now, every difficulty of each, with SPECIAL_TYPE and ICON; draws and
    // stores the day's picks (engine::Random srand/rand) when none of them is stored.
    RecordList getMusicTitleDailyMissionCanSelect();

    // ================================================================ shop and purchase limits
    // (DataMasterShop.cpp) "master_jewel_shop.json", "master_jewel.json",
    // "master_campaign_banner.json", "master_campaign_detail.json" and the pack tables.

    const RecordList& getPurchaseList();
    // getPurchaseDetail: the product-rows section.
    RecordList getPackGiftItem();                          // always empty
    RecordList getPackGiftItem(int id);                    // always empty
    const RecordList& getCampaignBanner();
    Record getCampaignBanner(int campaignId);
    RecordList getCampaignDetail(int campaignId);
    RecordList getCampaignDetailFromProductId(const std::string& productId);
    // Weekly offers (PURCHASE_TYPE 2): once per week, Monday 00:00 to Monday 00:00; other offers:
    // fewer purchases than "PURCHASE_ COUNT" (0 unlimited in a pack campaign).
    bool canPurchase(int campaignId, int subId);
    RecordList getCampaignDetailCanPurchaseonly(int campaignId);
    // Banners with something buyable, inside their LIMIT_HOUR window or their period; a banner
    // that passes both stands once.
    RecordList getCampaignBannersForShop();
    Record getCampaignBannerForShop();
    const RecordList& getPackExMusic();
    RecordList getPackExMusic(int packType);
    const RecordList& getPackExMusicType(int type);               // "master_exmusic_type_%i.json"
    const RecordList& getPackExDropType(int type);                // "master_exdrop_type_%i.json"

    // ============================================= missions, panel missions, invitation rewards
    // (DataMasterMission.cpp)

    Record getMissionData(int id);
    Record getRewardData(int id);
    const RecordList& getDailyMissionData();
    const RecordList& getWeeklyMissionData();
    const RecordList& getNormalMissionData();
    const RecordList& getEventMissionMasterData();
    Record getOpenEventMissionData();                      // first period containing today
    const RecordList& getEventMissionData();
    RecordList getEventMissionData(int periodId);          // rows with EVENT_ID
    const RecordList& getPanelMission();
    RecordList getOpeningPanelMission();                   // at most the first unfinished panel
    const RecordList& getPanelMissionDetail(int panelId);         // "master_panel_detail_%d.json"
    // The open panel's row with "PANEL_MISSION_ID" and "NEW_CLEAR_COUNT"; both 0 when none.
    Record getPanelMissionSummary();
    // Whether a goal of panel 1 (missions 1 to 9) is met now; false for anything else.
    bool panelMissionCheck(int panelId, int missionId);
    const RecordList& getFriendInviteRewardData(int table);       // "master_reward_friend_detail_%d.json"
    Record getFriendInviteReward(int table, int id);
    // The friend summary rows ("USER_ID", "FRIEND_ID", "STATUS") the game-server client last
    // received; panel mission 6 reads them. The client keeps this copy current.
    RecordList friendSummary;

    // ================================================ login bonuses, patches, story settings
    // (DataMasterLogin.cpp)

    Record getLoginBonus(int day);                         // first row with DAY
    Record getNextLoginBonus(int day);                     // first row with DAY >= day
    const RecordList& getContinueLoginBonus();
    Record getContinueLoginBonus(int streak);              // the cycle day the streak falls on
    const RecordList& getLoginEvents();
    const RecordList& getLoginEventDetail(int campaignId);        // "master_login_event_detail_%d.json"
    const RecordList& getPatch();
    const RecordList& getPatchDetail(const std::string& detail);  // "master_%s.json"; a plain name only
    void checkPatch();                                     // records every unrecorded patch
    Record getCommentSettings(const std::string& name);    // by NAME, else the last row
    Record getCommentSettings2(const std::string& modelName);

    // ============================================================ cheer ranking events
    // (DataMasterCheer.cpp) "master_ranking_event.json" and the tables its rows name.

    const RecordList& getRankingEventInfo();
    Record getRankingEventInfo(int id);
    // Past events in file order, then current and future ones in file order, with OPEN -1 / 0 /
    // 1 and, on the last row, PAST_NUM, FEAT_NUM, CUR_NUM; rows with CLOSE not 0 never listed.
    RecordList getRankingEventInfoByDate();
    const RecordList& getRankingEventPickup();
    RecordList getRankingEventPickup(int id);
    std::vector<int> getRankingEventPickup4Girl(int girlId);
    const RecordList& getRankingEventStageType();
    RecordList getRankingEventStageType(int id);
    const RecordList& getRankingEventIdolReward();
    Record getRankingEventIdolReward(int id);
    const RecordList& getRankingEventIdoluserReward();
    RecordList getRankingEventIdoluserReward(int id);
    const RecordList& getRankingEventTotaluserReward();
    RecordList getRankingEventTotaluserReward(int id);
    const RecordList& getRankingEventPointuserReward();
    RecordList getRankingEventPointuserReward(int id);

    // ================================================= daily boost events and time tables
    // (DataMasterBoost.cpp) "master_event_daily.json", "master_time_table.json". The player's
    // group is the number in the last four characters of USER_ID.

    const RecordList& getDailyEventData();
    const RecordList& getDailyEventTimeTable();
    RecordList getDailyEventTimeTable(int baseId);
    RecordList getAllDailyEventDataByUserId();
    // The time-table id of a time-table event dayOffset days from today: (day count + TIME_TABLE
    // + dayOffset) mod 5, plus 1 (a five-day rotation); writes "baseId[%d]" to the engine log.
    static int getDailyEventBaseId(const Record& event, int dayOffset);
    // Active now, at most one per DailyEventType group, in PRIORITY order; time-table rows carry
    // the running window (START_DAY 0).
    RecordList getEnableDailyEventDataByUserId();
    RecordList getEnableDailyEventDataByUserIdAndMusicId(int musicId, int musicType);
    // The next window later today (START_DAY 0) or tomorrow's first (START_DAY 1); empty if none.
    Record getNextDailyTimeTableEventDataByUserId();

    // ====================================================================== point events
    // (DataMasterPointEvent.cpp) score, exchange and team score events.

    const RecordList& getScoreEvent();
    Record getScoreEvent(int eventId);                     // first row with EVENT_ID
    const RecordList& getScoreEventTitle();
    // getScoreEventItemData: the point-event item section.
    RecordList getScoreEventRewardPersonal(int id);
    RecordList getScoreEventRewardPointRank(int id);
    RecordList getScoreEventRewardScoreRank(int id);
    RecordList getScoreEventRewardSum(int id);
    RecordList getScoreEventRewardMain(int id);
    const RecordList& getExchangeEvent();
    Record getExchangeEvent(int eventId);
    RecordList getExchangeEventRewardMain(int id);
    RecordList getExchangeEventRewardPersonal(int id);
    RecordList getRuleData(int id);
    const RecordList& getTeamScoreEvent();
    Record getTeamScoreEvent(int eventId);
    RecordList getTeamScoreEventTeam(int eventId);
    const RecordList& getTeamScoreEventTitle();
    RecordList getTeamScoreEventRewardPersonal(int id);
    RecordList getTeamScoreEventRewardAllPointRank(int id);
    RecordList getTeamScoreEventRewardAllPointRankWithRank(int id);
    RecordList getTeamScoreEventRewardPointRank(int id);
    // The rows of the id at the team rank, else at the next rank up to the table's last
    // TEAM_RANK_NUM that has rows; empty when none.
    RecordList getTeamScoreEventRewardPointRankWithRank(int id, int teamRank);
    RecordList getTeamScoreEventRewardScoreRank(int id);
    RecordList getTeamScoreEventRewardMain(int id);

    // ======================================================================= coop events
    // (DataMasterCoop.cpp)

    const RecordList& getCoopEventData();
    Record getCoopEventData(int id);
    const RecordList& getCoopCategory();
    Record getCoopCategory(int id);
    const RecordList& getCoopEventPersonalReward();
    RecordList getCoopEventPersonalReward(int id);
    const RecordList& getCoopEventTeamReward();
    RecordList getCoopEventTeamReward(int id);
    const RecordList& getCoopSystemMessage();
    std::string getCoopSystemMessage(int id, int subId);
    const RecordList& getCoopFixedMessage();
    RecordList getCoopFixedMessage(int type);
    std::string getCoopFixedMessage(int type, int subId);
    const RecordList& getCoopStamina();
    Record getCoopStamina(int id);
    const RecordList& getCoopStaminaCoin();
    // COIN of the row with COUNT, else of the last row; 0 for an empty table.
    int getCoopStaminaCoin(int count);

private:
    DataMaster();

    // The cache entry of a table, loading it on the first request; null for a missing table.
    CachedTable* cachedTable(const std::string& fileName);

    // Loads one table from disk; false (logged) when it is missing or cannot be read.
    bool loadTable(const std::string& fileName, RecordList& out);
    // Finds and decrypts one table's data pair into text (its memory taken from the last table's
    // text); false (logged) when it is missing or cannot be read.
    static bool decryptTable(const std::string& fileName, std::string& text);
    // Memory for the next table's text: the last text's, when it was not too large (keepForNext).
    static std::string& keptText();
    static void keepForNext(std::string&& text);
};
