// A new player's database: the 52 tables, their declared types, the start rows, and the rules of
// step 1 and the single-statement steps when they run again.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerDbFixture.h"
#include "data/user/UserDb.h"
#include "platform/FileUtils.h"

namespace {

// Builds a new player's database, compares its tables, declared types and start rows with fixed
// expectations, and then repeats creation steps on existing and unreadable files. Most tests let
// buildNewPlayer run the whole creation; those that vary the member table or the file call the
// steps themselves, because both must be in place before step 1 runs. Names are compared without
// sqlite_sequence, which SQLite adds itself for AUTOINCREMENT keys and which is no part of the
// schema.
std::vector<std::string> withoutSequence(std::vector<std::string> names) {
    names.erase(std::remove(names.begin(), names.end(), "sqlite_sequence"), names.end());
    return names;
}

}  // namespace

TEST_F(PlayerDbTest, NewPlayerHasTheFiftyTwoTablesInCreationOrder) {
    buildNewPlayer(now_);
    const auto names = withoutSequence(tableNames());
    EXPECT_EQ(names.size(), 52u);
    // This comparison includes the order of creation, so a table made by a different step fails
    // here even when the set of tables is right.
    EXPECT_EQ(names, newPlayerTableOrder());
    // The list the accessors check names against is the same set.
    std::vector<std::string> a = names, b = userdb::UserDb::schemaTables();
    // Sorting works on copies and leaves just the membership to compare: a name missing from
    // either list, or present twice, still fails.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST_F(PlayerDbTest, DeclaredTypesAsTheFormatGivesThem) {
    buildNewPlayer(now_);
    // An empty type stands for a column declared without one. SQLite has no AFTER clause for
    // columns and takes such words as part of the type name, so the expected text includes them;
    // containing TEXT, the type still has text affinity.
    struct Case {
        const char* table;
        const char* column;
        const char* type;
    } cases[] = {
        {"userInfo", "ID", "TEXT"},
        {"userChara", "ID", "integer"},
        {"userChara", "SYSTEM_STATUS", "TEXT"},
        {"userAlbum", "CHARA_ID", "integer"},
        {"userAlbum2", "CHARA_ID", "integer"},
        {"userParty", "ID", "integer"},
        {"userParty", "CHARA_ID_8", ""},
        {"userFriend", "SYSTEM_ACCESS_TIME", ""},
        {"userLogData", "ID", "TEXT"},
        {"userScoreEventHistory", "ID", "integer"},
        {"userEventPlateItem", "ACTIVE", "TEXT AFTER RANK_NUM"},
        {"userCoopEventBattleHistory", "STAMINA_COIN_CNT", "TEXT AFTER STATUS"},
    };
    for (const Case& c : cases) EXPECT_EQ(declaredType(c.table, c.column), c.type) << c.table << "." << c.column;

    // SQLite puts an added column at the end. ACTIVE follows RANK_NUM because that was the last
    // column, not because of the AFTER words.
    EXPECT_EQ(columnNames("userEventPlateItem"),
              (std::vector<std::string>{"ID", "EVENT_ID", "GIRL_ID", "PLATE_ID", "RANK_NUM", "ACTIVE"}));
    // Here the words and the position disagree: the type says AFTER STATUS, yet the column is the
    // last one.
    EXPECT_EQ(columnNames("userCoopEventBattleHistory").back(), "STAMINA_COIN_CNT");
    EXPECT_EQ(columnNames("userChara").size(), 27u);
    EXPECT_EQ(columnNames("userInfo").size(), 30u);
}

TEST_F(PlayerDbTest, StatusRowOfANewPlayer) {
    buildNewPlayer(now_);  // 02:30 local
    ASSERT_EQ(rowCount("userInfo"), 1);
    Record info = du()->userInfo_get();
    ASSERT_EQ(info.size(), 30u);
    EXPECT_EQ(info["ID"].asString(), "x00001");
    EXPECT_EQ(info["USER_NAME"].asString(), "Player");
    // A new player's user id is an empty text, which is distinct from the "(null)" a missing value
    // would read as.
    EXPECT_EQ(info["USER_ID"].asString(), "");
    EXPECT_EQ(info["USER_STAMINA"].asString(), "25");  // rank 1 of the master table
    EXPECT_EQ(info["USER_COIN"].asString(), "10000");
    // The coin maximum starts equal to the coins given out, 10000 each.
    EXPECT_EQ(info["USER_COIN_MAX"].asString(), "10000");
    EXPECT_EQ(info["USER_CHEER"].asString(), "4567");
    EXPECT_EQ(info["USER_CARD_MAX"].asString(), "40");
    EXPECT_EQ(info["COMMENT"].asString(), "よろしくお願いします");
    EXPECT_EQ(info["SYSTEM_FIRST_TIME"].asString(), std::to_string(now_));
    // The stamina clock starts at creation, the same moment as SYSTEM_FIRST_TIME.
    EXPECT_EQ(info["SYSTEM_STAMINA_UP_TIME"].asString(), std::to_string(now_));
    // 04:00 of the same date, which lies after the creation time.
    EXPECT_EQ(info["LAST_LOGIN_TIME"].asString(), std::to_string(jst(2024, 5, 10, 4, 0)));
    EXPECT_EQ(info["LOGIN_CONTINUE_COUNT_MAX"].asString(), "0");
}

TEST_F(PlayerDbTest, StatusRowWritesValuesThroughTheirTextForm) {
    buildNewPlayer(now_);
    Record info = du()->userInfo_get();
    info["USER_COIN"] = 12345;
    info["USER_CANDY"] = 3.0f;
    info["USER_NAME"] = "あいう";
    du()->userInfo_update(info);
    Record back = du()->userInfo_get();
    EXPECT_EQ(back["USER_COIN"].asString(), "12345");
    // A float is stored with seven decimals, so 3.0f comes back as "3.0000000" and not as "3";
    // compare such values as numbers, not as text.
    EXPECT_EQ(back["USER_CANDY"].asString(), "3.0000000");
    EXPECT_EQ(back["USER_NAME"].asString(), "あいう");

    // Removes the row but keeps the table, to show what the read gives without a status row.
    exec("DELETE FROM userInfo");
    Record none = du()->userInfo_get();
    // Callers get a full set of 30 keys even without a row, so an empty() check does not detect
    // the missing player; the "(null)" texts do.
    ASSERT_EQ(none.size(), 30u);
    for (const auto& [k, v] : none) EXPECT_EQ(v.asString(), "(null)") << k;
}

TEST_F(PlayerDbTest, OtherStartRows) {
    buildNewPlayer(now_);
    EXPECT_EQ(rowCount("userPersonalStoryProgress"), 7);
    EXPECT_EQ(rowCount("userMainStoryProgress"), 1);
    EXPECT_EQ(rowCount("userProgress"), 1);
    RecordList music = rows("SELECT MUSIC_ID,DIFFICULTY,PLAY_COUNT FROM userMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["MUSIC_ID"].asString(), "9999");
    EXPECT_EQ(music[0]["DIFFICULTY"].asString(), "1");
    EXPECT_EQ(rows("SELECT FAVORITE FROM userMusicInfo WHERE MUSIC_ID = '1'").size(), 1u);
    EXPECT_EQ(rowCount("userMissionSubInfo"), 1);
    EXPECT_EQ(rowCount("userCandyStatus"), 1);
    // Naming VALUE_10 in the query also checks that the column exists, since SQLite refuses a
    // query with an unknown column.
    RecordList log = rows("SELECT ID,VALUE_10,SYSTEM_FIRST_TIME FROM userLogData");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["ID"].asString(), "1");
    EXPECT_EQ(log[0]["SYSTEM_FIRST_TIME"].asString(), std::to_string(now_));
}

TEST_F(PlayerDbTest, FirstCardsWithAlbumRowsAndFiveTeams) {
    buildNewPlayer(now_);
    RecordList cards = du()->userChara_get();
    ASSERT_EQ(cards.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(cards[i]["ID"].asString(), std::to_string(i + 1));
        // Card n belongs to character 1000 + n, so card 1 is 1001 and card 7 is 1007.
        EXPECT_EQ(cards[i]["CHARA_ID"].asString(), std::to_string(1001 + i));
        EXPECT_EQ(cards[i]["LEVEL"].asString(), "1");
        EXPECT_EQ(cards[i]["SKILL_LEVEL"].asString(), "1");
        EXPECT_EQ(cards[i]["MEMBER"].asString(), "1");
        // The start cards count as known from the beginning, which means creation fills the album
        // along with the cards.
        EXPECT_FALSE(du()->userChara_isNew(1001 + i));
    }
    EXPECT_EQ(du()->userAlbum_get().size(), 7u);
    // 1008 is the first character after the seven start cards, so it must still be new.
    EXPECT_TRUE(du()->userChara_isNew(1008));

    RecordList teams = du()->userParty_get();
    ASSERT_EQ(teams.size(), 5u);
    // Card ids by position: the fourth position holds card 6 and the sixth card 7, and the eighth
    // stays empty with 0. All five teams start with the same cards.
    const char* slots[] = {"1", "2", "3", "6", "4", "7", "5", "0"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(teams[i]["ID"].asString(), std::to_string(i + 1));
        EXPECT_EQ(teams[i]["PARTY_NAME"].asString(), "チーム" + std::to_string(i + 1));
        // Exactly one team carries the main mark at the start, the first.
        EXPECT_EQ(teams[i]["PRIORITY"].asString(), i == 0 ? "1" : "0");
        for (int s = 0; s < 8; ++s) EXPECT_EQ(teams[i]["CHARA_ID_" + std::to_string(s + 1)].asString(), slots[s]);
    }
}

TEST_F(PlayerDbTest, FirstMemberTableSizeDecidesTheCards) {
    struct Case {
        std::vector<int> members;
        size_t cards;
    } cases[] = {
        {{1001, 1002, 1003}, 3},
        {{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009}, 7},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh file; on an existing database step 1 adds no rows, and the
        // second case would see the first one's cards.
        du()->deleteSqliteFile();
        // The member table has to be written before step 1, which reads it to decide the start
        // cards.
        writeMasterTables(c.members);
        du()->sqliteCreateTable8(static_cast<int>(now_));
        du()->sqliteCreateTable(static_cast<int>(now_));
        // One card is made per listed member, up to seven: three members give 3 cards, nine give
        // 7.
        EXPECT_EQ(du()->userChara_get().size(), c.cards);
        EXPECT_EQ(du()->userParty_get().size(), 5u);  // the teams still name cards 1 to 7
        // In the first case only cards 1 to 3 exist, yet team 1 still names card 7. Code that
        // reads teams must therefore cope with ids of cards that are not owned.
        EXPECT_EQ(du()->userParty_get(1)["CHARA_ID_6"].asString(), "7");
    }
}

TEST_F(PlayerDbTest, StepOneAgainAnswersFalseAndAddsNoRows) {
    buildNewPlayer(now_);
    // The row counts are added up over six tables that step 1 could fill twice; together with the
    // equal sum below, this shows that no start rows were added.
    const int before = rowCount("userInfo") + rowCount("userChara") + rowCount("userParty") +
                       rowCount("userMusic") + rowCount("userPersonalStoryProgress") + rowCount("userAlbum2");
    // False is the expected answer for a database that already exists, not a sign of damage.
    EXPECT_FALSE(du()->sqliteCreateTable(static_cast<int>(now_)));
    const int after = rowCount("userInfo") + rowCount("userChara") + rowCount("userParty") +
                      rowCount("userMusic") + rowCount("userPersonalStoryProgress") + rowCount("userAlbum2");
    EXPECT_EQ(before, after);
}

TEST_F(PlayerDbTest, StepsRunAgainOnAnExistingDatabase) {
    buildNewPlayer(now_);
    // Single CREATE steps fail harmlessly; the insert steps add their row once more.
    EXPECT_FALSE(du()->sqliteCreateTable2(0));
    EXPECT_FALSE(du()->sqliteCreateTable9(0));
    EXPECT_FALSE(du()->sqliteCreateTable104(0));
    EXPECT_FALSE(du()->sqliteCreateTable18(0));
    // Step 18 answered false above and left the log at its single row.
    EXPECT_EQ(rowCount("userLogData"), 1);
    // Step 106 on an existing table without rows: the CREATE fails, the row of zeros goes in.
    exec("DELETE FROM userCandyStatus");
    // The answer is that of the insert, not of the CREATE, so it is true although the table
    // already existed.
    EXPECT_TRUE(du()->sqliteCreateTable106(0));
    EXPECT_EQ(rowCount("userCandyStatus"), 1);
}

TEST_F(PlayerDbTest, StepsOnAnUnreadableDatabaseAnswerFalse) {
    // A file that is not a database of this key.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(std::string(4096, 'x'),
                                                                    userdb::UserDb::databasePath()));
    // With the master tables present, a false answer comes from the unreadable file and not from
    // missing master data.
    writeMasterTables();
    EXPECT_FALSE(du()->sqliteCreateTable(static_cast<int>(now_)));
    // Each listed step is called through its member pointer, and a failing one is named by its
    // number. A step must report the unusable file rather than answer true.
    for (const auto& step : DataUser::schemaSteps()) EXPECT_FALSE((du()->*step.run)(0)) << step.number;
}
