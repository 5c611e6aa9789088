// Databases of the earlier layout: steps 10 and 13 bring them to the current one with the
// player's values kept; the album migration copies the first album form.
#include <gtest/gtest.h>

#include "PlayerDbFixture.h"
#include "data/user/UserDb.h"

namespace {

// The tables as the earlier form of step 1 made them: five status columns, the full-combo count
// and the card system status missing, and two story columns spelled with a full-width low line.
void buildOldLayout() {
    // The connection is local to this helper, so it is gone before the steps under test open the
    // database themselves.
    userdb::UserDb::Connection c;
    ASSERT_TRUE(c.ok());
    // These 25 columns and the five added by step 10 make the 30 that userInfo_get returns.
    ASSERT_TRUE(c.schemaStep(
        "CREATE TABLE userInfo (ID TEXT primary key, USER_ID TEXT, USER_DEVICE_ID TEXT, USER_NAME TEXT, "
        "USER_RANK TEXT, USER_RANK_EXP TEXT, USER_STAMINA TEXT, USER_COIN TEXT, USER_FREE_CANDY TEXT, "
        "USER_CANDY TEXT, USER_TICKET TEXT, USER_TICKET_USE_COUNT TEXT, USER_FRIEND_POINT TEXT, "
        "USER_STORY_POINT TEXT, USER_CHEER TEXT, USER_CHEER_MAX TEXT, USER_CHEER_TOTAL TEXT, "
        "USER_CARD_MAX TEXT, USER_FRIEND_MAX TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT, "
        "SYSTEM_STAMINA_UP_TIME TEXT, LAST_LOGIN_TIME TEXT, LAST_LOGIN_DAY TEXT, LOGIN_CONTINUE_COUNT TEXT)"));
    // The values have no column list, so they must keep the order of the CREATE above: the eighth,
    // 7890, is USER_COIN and the nineteenth, 25, is USER_FRIEND_MAX.
    ASSERT_TRUE(c.schemaStep(
        "INSERT INTO userInfo VALUES ('x00001','u-77','dev','古い名前','12','34','56','7890','5','6','7','8',"
        "'9','10','11','12','13','60','25','1000','1001','1002','1003','44','17')"));
    // The full-width low line in the two score columns is deliberate. Typing a plain one here
    // would make the table look current and leave step 13 nothing to convert.
    ASSERT_TRUE(c.schemaStep(
        "CREATE TABLE userMainStoryProgress (ID TEXT primary key, CURRENT_ID TEXT, CURRENT_STORY TEXT, "
        "CURRENT_STAGE TEXT, IS_CLEAR TEXT, USER_OPEN_EXP TEXT, USER_OPEN_DISC_NUM TEXT, "
        "USER_BATTLE＿SCORE TEXT, GAIN_OPEN_EXP TEXT, GAIN_OPEN_DISC_NUM TEXT, GAIN_BATTLE＿SCORE TEXT)"));
    ASSERT_TRUE(c.schemaStep(
        "INSERT INTO userMainStoryProgress VALUES ('x00001','21','3','4','1','500','6','7000','8','9','10000')"));
    ASSERT_TRUE(c.schemaStep(
        "CREATE TABLE userMusic (MUSIC_ID TEXT, DIFFICULTY TEXT, PLAY_COUNT TEXT, HIGH_SCORE TEXT, "
        "MAX_COMBO TEXT, CELAR_COUNT TEXT, MISSION_CLEAR TEXT, OTHER TEXT)"));
    ASSERT_TRUE(c.schemaStep("INSERT INTO userMusic VALUES ('3','2','5','123456','321','4','1','0')"));
    ASSERT_TRUE(c.schemaStep(
        "CREATE TABLE userChara (ID integer primary key autoincrement, CHARA_ID TEXT, STATUS TEXT, "
        "AWAKE_STATUS TEXT, LEVEL TEXT, LEVEL_EXP TEXT, LIFE TEXT, VOCAL TEXT, PERFORM TEXT, VISUAL TEXT, "
        "LOVE TEXT, LOVE_EXP TEXT, LUCK TEXT, SKILL_LEVEL TEXT, FAVORITE TEXT, MEMBER TEXT, GIRL_NO TEXT, "
        "TYPE TEXT, RARE TEXT, LEVEL_MAX TEXT, EVO_LEVEL_MAX TEXT, SINMITSU_MAX TEXT, EVO_SINMITSU_MAX TEXT, "
        "EVO_ITEM TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)"));
    // Card 5 is set up for the album check: STATUS 1, LEVEL 40 below its EVO_LEVEL_MAX of 50, and
    // LOVE 100 equal to its EVO_SINMITSU_MAX.
    ASSERT_TRUE(c.schemaStep(
        "INSERT INTO userChara VALUES (5,'1003','1','0','40','0','100','200','300','400','100','0','0','2','1',"
        "'1','3','1','2','50','50','50','100','7','1','2')"));
    ASSERT_TRUE(c.schemaStep("CREATE TABLE userAlbum (CHARA_ID integer primary key, STATUS TEXT)"));
    // 1003 belongs to the card above and starts with status 0; 1009 has no card, so its row can
    // come through just by being copied.
    ASSERT_TRUE(c.schemaStep("INSERT INTO userAlbum VALUES (1003, '0'), (1009, '1')"));
}

}  // namespace

TEST_F(PlayerDbTest, StepsTenAndThirteenUpgradeTheOldLayoutKeepingValues) {
    buildOldLayout();
    EXPECT_TRUE(du()->sqliteCreateTable10(0));
    EXPECT_TRUE(du()->sqliteCreateTable13(0));

    Record info = du()->userInfo_get();
    ASSERT_EQ(info.size(), 30u);
    EXPECT_EQ(info["USER_ID"].asString(), "u-77");
    EXPECT_EQ(info["USER_NAME"].asString(), "古い名前");
    EXPECT_EQ(info["USER_COIN"].asString(), "7890");
    // The old layout kept no highest or total coins, so both new columns start from the current
    // 7890.
    EXPECT_EQ(info["USER_COIN_MAX"].asString(), "7890");
    EXPECT_EQ(info["USER_COIN_TOTAL"].asString(), "7890");
    // The old row held 25 here; the upgrade sets this column to 0 instead of keeping it.
    EXPECT_EQ(info["USER_FRIEND_MAX"].asString(), "0");
    EXPECT_EQ(info["PLATE_ID"].asString(), "0");
    EXPECT_EQ(info["COMMENT"].asString(), "よろしくお願いします");
    EXPECT_EQ(info["LOGIN_CONTINUE_COUNT"].asString(), "17");
    // Seeded from the running count of 17 in the same way, as no earlier maximum is known.
    EXPECT_EQ(info["LOGIN_CONTINUE_COUNT_MAX"].asString(), "17");
    EXPECT_EQ(info["LAST_LOGIN_TIME"].asString(), "1003");
    // The added columns come last, with the "AFTER" words as part of their declared type.
    EXPECT_EQ(columnNames("userInfo").back(), "LOGIN_CONTINUE_COUNT_MAX");
    EXPECT_EQ(declaredType("userInfo", "PLATE_ID"), "TEXT AFTER USER_FRIEND_MAX");

    RecordList music = rows("SELECT MUSIC_ID,HIGH_SCORE,FULL_COMBO_COUNT FROM userMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["HIGH_SCORE"].asString(), "123456");
    // Old music rows get no value for the added column, so it reads "(null)" and not "0"; code
    // that counts full combos meets both forms.
    EXPECT_EQ(music[0]["FULL_COMBO_COUNT"].asString(), "(null)");

    RecordList cards = du()->userChara_get();
    ASSERT_EQ(cards.size(), 1u);
    // The card keeps id 5, which matters because teams refer to cards by id.
    EXPECT_EQ(cards[0]["ID"].asString(), "5");
    // Existing cards are given "0", the status of cards in the collection, which is also why the
    // read above finds this one.
    EXPECT_EQ(cards[0]["SYSTEM_STATUS"].asString(), "0");
    EXPECT_EQ(cards[0]["LEVEL"].asString(), "40");

    // The query spells the score columns with a plain low line, so it would fail if the table
    // still had the old names.
    RecordList story = rows(
        "SELECT ID,CURRENT_ID,CURRENT_STORY,CURRENT_STAGE,IS_CLEAR,USER_OPEN_EXP,USER_OPEN_DISC_NUM,"
        "USER_BATTLE_SCORE,GAIN_OPEN_EXP,GAIN_OPEN_DISC_NUM,GAIN_BATTLE_SCORE FROM userMainStoryProgress");
    ASSERT_EQ(story.size(), 1u);
    EXPECT_EQ(story[0]["ID"].asString(), "x00001");
    EXPECT_EQ(story[0]["CURRENT_ID"].asString(), "21");
    // 7000 and 10000 stood in the two renamed columns; finding them here shows that the values
    // moved along with the names.
    EXPECT_EQ(story[0]["USER_BATTLE_SCORE"].asString(), "7000");
    EXPECT_EQ(story[0]["GAIN_BATTLE_SCORE"].asString(), "10000");
    // No table under the Old name may remain after the conversion.
    EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE name = 'userMainStoryProgressOld'").size(), 0u);
}

TEST_F(PlayerDbTest, StepTenAgainRewritesTheStatusRowAndAnswersTrue) {
    buildNewPlayer(now_);
    Record info = du()->userInfo_get();
    // A comment of the player's own, to show that running step 10 again does overwrite it.
    info["COMMENT"] = "変えた";
    du()->userInfo_update(info);
    // Puts card 2 outside the collection, leaving six owned cards before the step.
    exec("UPDATE userChara SET SYSTEM_STATUS = '1' WHERE ID = 2");

    EXPECT_TRUE(du()->sqliteCreateTable10(0));  // every addition fails, the final update succeeds
    EXPECT_EQ(du()->userInfo_get()["COMMENT"].asString(), "よろしくお願いします");
    // Seven again: the step resets the status of existing cards to "0", which brings card 2 back.
    // It is therefore not neutral on a current database.
    EXPECT_EQ(du()->userChara_get().size(), 7u);
}

TEST_F(PlayerDbTest, StepThirteenLeavesACurrentTableAlone) {
    buildNewPlayer(now_);
    // Values that differ from the start row, so that a table rebuilt or filled anew would be
    // noticed.
    exec("UPDATE userMainStoryProgress SET CURRENT_STAGE = '9', USER_BATTLE_SCORE = '55'");
    // Answers true although there is nothing to convert, so a caller may run it on a current
    // database.
    EXPECT_TRUE(du()->sqliteCreateTable13(0));
    RecordList story = rows("SELECT CURRENT_STAGE,USER_BATTLE_SCORE FROM userMainStoryProgress");
    ASSERT_EQ(story.size(), 1u);
    EXPECT_EQ(story[0]["CURRENT_STAGE"].asString(), "9");
    EXPECT_EQ(story[0]["USER_BATTLE_SCORE"].asString(), "55");
}

TEST_F(PlayerDbTest, StepThirteenOnAnEmptyOldTableWritesNullTexts) {
    buildOldLayout();
    // The old table stays, still with its full-width column names, but has no row to carry over.
    exec("DELETE FROM userMainStoryProgress");
    EXPECT_TRUE(du()->sqliteCreateTable13(0));
    RecordList story = rows("SELECT ID,CURRENT_STAGE FROM userMainStoryProgress");
    // The conversion writes one row even so; its fields are the "(null)" texts that stand for a
    // missing row.
    ASSERT_EQ(story.size(), 1u);
    EXPECT_EQ(story[0]["ID"].asString(), "(null)");
}

TEST_F(PlayerDbTest, AlbumMigrationCopiesTheFirstFormAndChecksCardsAtTheirCaps) {
    buildOldLayout();
    ASSERT_TRUE(du()->sqliteCreateTable8(0));
    // Both steps come before the migration: the old card table has no SYSTEM_STATUS until step 10
    // adds it, and owned cards are told apart by that column.
    ASSERT_TRUE(du()->sqliteCreateTable10(0));
    du()->userAlbumToAlbum2();

    RecordList album = du()->userAlbum_get();
    // Both old rows arrive, including 1009, which no card would have brought in.
    ASSERT_EQ(album.size(), 2u);
    EXPECT_EQ(album[0]["CHARA_ID"].asString(), "1003");
    // Card 5 is evolved, at level 40 of its cap 50 and affection 100 of 100: the check raises the
    // album status and sets the affection flag only.
    EXPECT_EQ(album[0]["STATUS"].asString(), "1");
    EXPECT_EQ(album[0]["STATUS_EVO_LV_MAX"].asString(), "0");
    // One pass is enough for the flag here, unlike a first card write: the copied row already
    // exists when the card is checked.
    EXPECT_EQ(album[0]["STATUS_EVO_LOVE_MAX"].asString(), "1");
    EXPECT_EQ(album[1]["CHARA_ID"].asString(), "1009");
    // No card checks this row, so its status 1 is the copied value.
    EXPECT_EQ(album[1]["STATUS"].asString(), "1");
    EXPECT_EQ(du()->userAlbumOld_get().size(), 2u);  // the old table keeps its rows
}
