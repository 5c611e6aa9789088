// Data patches: only the schema's tables and columns are touched, values are bound verbatim.
#include <gtest/gtest.h>

#include "PlayerDbFixture.h"

namespace {

// Sends patch records, which name a table, a column, a new value and a condition, to patch_update
// and looks at what reaches the database. The tests start from a new player's database, with seven
// cards and five teams to patch. No answer of patch_update is checked, so a refusal shows in a
// dump of the whole data that stays the same.
Record patch(const char* table, const char* column, const char* set, const char* condition) {
    Record p;
    p["TABLE"] = table;
    p["COLUMN"] = column;
    p["SET"] = set;
    p["CONDITION"] = condition;
    return p;
}

class PatchTest : public PlayerDbTest {
protected:
    void SetUp() override {
        PlayerDbTest::SetUp();
        buildNewPlayer(now_);
    }
};

}  // namespace

TEST_F(PatchTest, UnknownTableColumnOrConditionChangesNothing) {
    const std::string before = du()->sqliteGetAllData();
    // Covers names outside the schema, SQLite's own tables, an unknown column in the condition, a
    // term that compares two constants, a second statement, an unclosed quote and extra SQL inside
    // a name. Each must be refused as a whole: the valid start of a condition must not be applied
    // alone.
    const Record refused[] = {
        patch("nope", "STATUS", "9", ""),
        patch("sqlite_sequence", "seq", "0", ""),
        patch("sqlite_master", "sql", "x", ""),
        patch("userChara", "NOPE", "9", ""),
        patch("userChara", "LEVEL", "9", "NOPE = '1'"),
        patch("userChara", "LEVEL", "9", "ID = 1 OR 1 = 1"),
        patch("userChara", "LEVEL", "9", "ID = 1; DELETE FROM userChara"),
        patch("userChara", "LEVEL", "9", "ID = '1"),
        patch("userChara; DROP TABLE userInfo", "LEVEL", "9", ""),
        patch("userChara", "LEVEL = 9, STATUS", "9", ""),
    };
    for (const Record& p : refused) du()->patch_update(p);
    // One dump after the loop covers all ten patches, as a change made by any of them would still
    // show.
    EXPECT_EQ(du()->sqliteGetAllData(), before);
}

TEST_F(PatchTest, ValuesAreStoredVerbatim) {
    // Holds both kinds of quote, semicolons and a comment sign, which must arrive in the column as
    // plain text.
    const char* awkward = "it's \"x\"; DROP TABLE userChara; --";
    du()->patch_update(patch("userChara", "EVO_ITEM", awkward, "ID = 2"));
    EXPECT_EQ(du()->userChara_get(2)["EVO_ITEM"].asString(), awkward);
    // Card 1 keeps its start value, so the condition ID = 2 did limit the change.
    EXPECT_EQ(du()->userChara_get(1)["EVO_ITEM"].asString(), "7");
    EXPECT_EQ(du()->userChara_get().size(), 7u);

    // Quoted condition values with a doubled quote, several terms, and != .
    Record team = du()->userParty_get(4);
    team["PARTY_NAME"] = "O'Neil";
    du()->userParty_update(team);
    // The doubled quote stands for one, so the term matches O'Neil. Only team 4 meets both terms.
    du()->patch_update(patch("userParty", "PRIORITY", "5", "PARTY_NAME = 'O''Neil' and ID != 1"));
    EXPECT_EQ(du()->userParty_get(4)["PRIORITY"].asString(), "5");
    // Team 3 satisfies ID != 1 but not the name, so it would have changed if the terms were not
    // joined by and.
    EXPECT_EQ(du()->userParty_get(3)["PRIORITY"].asString(), "0");

    // An empty condition changes every row of the table.
    du()->patch_update(patch("userChara", "FAVORITE", "1", ""));
    for (const Record& c : du()->userChara_get()) EXPECT_EQ(c.at("FAVORITE").asString(), "1");
}

TEST_F(PatchTest, HistoryKeepsTheFirstRecording) {
    EXPECT_TRUE(du()->patchHistory_get(3).empty());
    Record h;
    h["ID"] = 3;
    h["SYSTEM_FIRST_TIME"] = 1000;
    du()->patchHistory_insert(h);
    h["SYSTEM_FIRST_TIME"] = 2000;
    // The same ID again with a later time: the insert must leave the existing row alone, so the
    // history keeps 1000 as the time of the first recording.
    du()->patchHistory_insert(h);
    RecordList found = du()->patchHistory_get(3);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["ID"].asString(), "3");
    EXPECT_EQ(found[0]["SYSTEM_FIRST_TIME"].asString(), "1000");
}
