// Owned cards with their computed keys, the album check that follows every card write, and teams.
#include <gtest/gtest.h>

#include <optional>

#include "PlayerDbFixture.h"
#include "data/user/UserDb.h"

namespace {

// Writes cards, album rows and teams through the player database's accessors and reads them back
// the same way, so an expectation covers both directions. SetUp leaves a database with five teams
// and no cards, but deleting cards does not touch the album, so tests that need an unknown
// character empty the album first. A card write also updates the album row of the card's
// character, which is why the album tests act through userChara_update. The last test also uses
// the process-wide statement hook, which must be cleared before the next read.
class CardsTest : public PlayerDbTest {
protected:
    void SetUp() override {
        PlayerDbTest::SetUp();
        writeMasterTables();
        ASSERT_TRUE(du()->sqliteCreateTable8(0));
        du()->sqliteCreateTable(static_cast<int>(now_));
        // Step 1 gives out start cards under low ids; without this call they would mix with the
        // cards 1, 2, 3 that the tests write themselves.
        du()->userChara_deleteAll();
    }
};

}  // namespace

TEST_F(CardsTest, TotalIsTheIntegerSumOfVocalPerformAndVisual) {
    Record c = card(1, 1001);
    // The parts add up to 1200 + 800 + 1000 = 3000. LIFE is set to 500 so that a sum wrongly
    // including it would show as 3500.
    c["VOCAL"] = "1200";
    c["PERFORM"] = 800;  // integers in the record are stored as their text
    c["VISUAL"] = "1000";
    c["LIFE"] = "500";
    du()->userChara_update(c);

    Record one = du()->userChara_get(1);
    // The stored columns read back as text, but TOTAL is computed on reading and carries an
    // integer type, so the type is checked before the value.
    ASSERT_EQ(one["TOTAL"].getType(), RecordValue::Type::INTEGER);
    EXPECT_EQ(one["TOTAL"].asInt(), 3000);
    EXPECT_EQ(one["PERFORM"].asString(), "800");
    RecordList all = du()->userChara_get();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]["TOTAL"].asInt(), 3000);
}

TEST_F(CardsTest, MissingCardReadsTwentySevenNullKeysWithTotalZero) {
    Record none = du()->userChara_get(42);
    ASSERT_EQ(none.size(), 28u);  // 27 columns and TOTAL
    for (const auto& [k, v] : none) {
        // TOTAL is left out because it is computed: the three parts read "(null)", count as 0 and
        // give 0 rather than a null text.
        if (k != "TOTAL") {
            EXPECT_EQ(v.asString(), "(null)") << k;
        }
    }
    EXPECT_EQ(none["TOTAL"].asInt(), 0);
    // "(null)" converts to 0, so asInt cannot tell a missing card from one with ID 0; compare the
    // text form for that.
    EXPECT_EQ(none["ID"].asInt(), 0);
    // Unlike the one-id read, which makes up a record of nulls, the list and the summary are empty
    // when no card is owned.
    EXPECT_TRUE(du()->userChara_get().empty());
    EXPECT_TRUE(du()->userCharaCardSummary_get().empty());
}

TEST_F(CardsTest, TargetIndexFollowsTheListAndSkipsRowsOutsideTheCollection) {
    for (int id = 1; id <= 4; ++id) du()->userChara_update(card(id, 1000 + id));
    Record sold = du()->userChara_get(2);
    // SYSTEM_STATUS "1" takes card 2 out of the collection while its row stays in the table.
    sold["SYSTEM_STATUS"] = "1";
    du()->userChara_update(sold);

    RecordList owned = du()->userChara_get();
    ASSERT_EQ(owned.size(), 3u);
    const char* ids[] = {"1", "3", "4"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(owned[i]["ID"].asString(), ids[i]);
        // The index counts positions in the returned list, not rows or ids: card 3 gets 1 here
        // because card 2 is skipped.
        EXPECT_EQ(owned[i]["_TARGET_INDEX"].asInt(), i);
    }
    EXPECT_EQ(du()->userChara_get_all().size(), 4u);
    // The same card 4 has index 3 in this list and 2 in the owned one, so an index is valid only
    // for the list it came with.
    EXPECT_EQ(du()->userChara_get_all()[3]["_TARGET_INDEX"].asInt(), 3);
    EXPECT_EQ(du()->userChara_get(2)["ID"].asString(), "(null)");  // not owned reads as missing

    // Drops the rows outside the collection, here card 2, which takes the table from four rows to
    // three.
    du()->userChara_delete_by_status();
    EXPECT_EQ(du()->userChara_get_all().size(), 3u);
}

TEST_F(CardsTest, WriteReplacesDeleteRemovesExactlyTheGivenIds) {
    // All six cards share character 1001, since a card is identified by its ID and a character may
    // be owned several times.
    for (int id = 1; id <= 6; ++id) du()->userChara_update(card(id, 1001));
    Record c = du()->userChara_get(3);
    c["LEVEL"] = 25;
    du()->userChara_update(c);  // TOTAL and the other computed keys are not columns
    EXPECT_EQ(du()->userChara_get(3)["LEVEL"].asString(), "25");
    // Still six: writing an existing ID replaces that row instead of adding one.
    EXPECT_EQ(du()->userChara_get().size(), 6u);

    du()->userChara_delete({3, 5}, 1);
    // An empty id list must delete nothing, not everything; with 3 and 5 gone, four of the six
    // cards remain.
    du()->userChara_delete({}, 2);
    RecordList left = du()->userChara_get();
    ASSERT_EQ(left.size(), 4u);
    // The remaining ids are 1, 2, 4 and 6, so position 2 holds card 4.
    EXPECT_EQ(left[2]["ID"].asString(), "4");

    // A record whose ID does not read as an integer is refused and teaches the album nothing.
    Record bad = card(0, 1010);
    // This is the ID text a read of a missing card returns, so writing such a record back must not
    // create a row.
    bad["ID"] = "(null)";
    du()->userChara_update(bad);
    EXPECT_EQ(du()->userChara_get_all().size(), 4u);
    // The refusal comes before the album check, so character 1010 still counts as new.
    EXPECT_TRUE(du()->userChara_isNew(1010));
}

TEST_F(CardsTest, SummaryCountsOwnedCardsPerRarity) {
    Record r1 = card(1, 1001), r2 = card(2, 1001), sr = card(3, 1001);
    r1["RARE"] = "2";
    r2["RARE"] = "2";
    sr["RARE"] = "3";
    du()->userChara_update(r1);
    du()->userChara_update(r2);
    du()->userChara_update(sr);
    RecordList summary = du()->userCharaCardSummary_get();
    // Rarities come in ascending order, and one without owned cards has no row at all: two cards
    // of rarity 2 and one of rarity 3 make two rows.
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(summary[0]["RARE"].asString(), "2");
    EXPECT_EQ(summary[0]["CARD_COUNT"].asString(), "2");
    EXPECT_EQ(summary[1]["RARE"].asString(), "3");
    EXPECT_EQ(summary[1]["CARD_COUNT"].asString(), "1");
}

TEST_F(CardsTest, CharacterIsNewUntilItsFirstCardAndStaysKnownAfterItGoes) {
    du()->userAlbum_deleteAll();
    EXPECT_TRUE(du()->userChara_isNew(1005));
    du()->userChara_update(card(9, 1005));
    EXPECT_FALSE(du()->userChara_isNew(1005));
    du()->userChara_delete({9}, 1);
    // Newness is answered from the album, not from the owned cards, so removing the card changes
    // nothing.
    EXPECT_FALSE(du()->userChara_isNew(1005));
    du()->userChara_deleteAll();
    EXPECT_FALSE(du()->userChara_isNew(1005));
    du()->userAlbum_deleteAll();
    EXPECT_TRUE(du()->userChara_isNew(1005));
}

TEST_F(CardsTest, AlbumOnlyGrowsAndSetsItsFlagsForEvolvedCardsAtTheirCaps) {
    du()->userAlbum_deleteAll();
    Record c = card(1, 1002);  // EVO_LEVEL_MAX of its rarity is 70, EVO_SINMITSU_MAX 100
    c["STATUS"] = "1";
    // LEVEL takes the cap from the record itself, so the card stays exactly at its limit if the
    // master data changes.
    c["LEVEL"] = c["EVO_LEVEL_MAX"].asString();
    c["LOVE"] = "100";
    du()->userChara_update(c);
    // A new row takes the card's status and both flags 0, even at the caps.
    Record a = du()->userAlbum_get(1002);
    EXPECT_EQ(a["STATUS"].asString(), "1");
    EXPECT_EQ(a["STATUS_EVO_LV_MAX"].asString(), "0");
    EXPECT_EQ(a["STATUS_EVO_LOVE_MAX"].asString(), "0");

    // The identical record is written again on purpose: the album row now exists, and only an
    // existing row gets its flags raised.
    du()->userChara_update(c);  // the next write sets both
    a = du()->userAlbum_get(1002);
    EXPECT_EQ(a["STATUS_EVO_LV_MAX"].asString(), "1");
    EXPECT_EQ(a["STATUS_EVO_LOVE_MAX"].asString(), "1");

    // A lower copy lowers nothing.
    Record low = card(2, 1002);
    du()->userChara_update(low);
    a = du()->userAlbum_get(1002);
    EXPECT_EQ(a["STATUS"].asString(), "1");
    EXPECT_EQ(a["STATUS_EVO_LV_MAX"].asString(), "1");

    // One level below the cap sets no flag; a status other than exactly 1 sets none either.
    Record other = card(3, 1003);
    // Creates the album row for 1003 first; otherwise the next write would insert it with flags 0
    // and the level check would not be tested.
    du()->userChara_update(other);
    other["STATUS"] = "1";
    // A cap of 70 would give level 69, the highest level that must not set the flag.
    other["LEVEL"] = std::to_string(other["EVO_LEVEL_MAX"].asInt() - 1);
    du()->userChara_update(other);
    a = du()->userAlbum_get(1003);
    EXPECT_EQ(a["STATUS"].asString(), "1");
    EXPECT_EQ(a["STATUS_EVO_LV_MAX"].asString(), "0");
    other["STATUS"] = "2";
    // Affection is now at 100 and the album row exists, so the status 2 is what keeps the flag at
    // 0.
    other["LOVE"] = "100";
    du()->userChara_update(other);
    EXPECT_EQ(du()->userAlbum_get(1003)["STATUS_EVO_LOVE_MAX"].asString(), "0");

    // A character without an album row reads as an empty record, in contrast to the null-filled
    // record of a missing card.
    EXPECT_TRUE(du()->userAlbum_get(4242).empty());
    du()->userAlbum_delete({1002});
    EXPECT_EQ(du()->userAlbum_get().size(), 1u);
}

TEST_F(CardsTest, TeamsReadAndWrite) {
    // The teams have ids 1 to 5, so 6 and 0 lie just outside; a missing team is an empty record.
    EXPECT_TRUE(du()->userParty_get(6).empty());
    EXPECT_TRUE(du()->userParty_get(0).empty());

    // Move the main mark to team 3.
    for (Record t : du()->userParty_get()) {
        // Rewriting the mark of all five teams, 1 for team 3 and 0 for the others, takes it away
        // from team 1, which holds it at the start.
        t["PRIORITY"] = t["ID"].asInt() == 3 ? 1 : 0;
        if (t["ID"].asInt() == 3) {
            t["PARTY_NAME"] = "本命 ユニット";
            t["CHARA_ID_4"] = 0;
        }
        du()->userParty_update(t);
    }
    RecordList teams = du()->userParty_get();
    ASSERT_EQ(teams.size(), 5u);
    int mains = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(teams[i]["ID"].asString(), std::to_string(i + 1));
        // The comparison adds 1 for a marked team, so the sum must end at exactly 1.
        mains += teams[i]["PRIORITY"].asString() == "1";
    }
    EXPECT_EQ(mains, 1);
    Record three = du()->userParty_get(3);
    // Eleven columns: ID, PARTY_NAME, PRIORITY and CHARA_ID_1 to CHARA_ID_8.
    EXPECT_EQ(three.size(), 11u);
    EXPECT_EQ(three["PRIORITY"].asString(), "1");
    EXPECT_EQ(three["PARTY_NAME"].asString(), "本命 ユニット");
    EXPECT_EQ(three["CHARA_ID_4"].asString(), "0");
}

// The teams written together: a write that fails leaves every team as it was, in a batch (a
// savepoint of its transaction) or on a connection of its own.
TEST_F(CardsTest, TeamsWrittenTogetherAreAllOrNothing) {
    struct Case {
        const char* name;
        bool inBatch;
        int failingWrite;  // 0: none
    } cases[] = {{"alone, stored", false, 0}, {"alone, third fails", false, 3},
                 {"in a batch, stored", true, 0}, {"in a batch, last fails", true, 5}};
    int name = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew in each case, because a stored case changes the teams the next one starts
        // from.
        const RecordList before = du()->userParty_get();
        RecordList teams = before;
        // A name not used before ("team 1" to "team 4") makes stored rows differ from the earlier
        // ones, so the final comparison can tell both outcomes apart.
        const std::string newName = "team " + std::to_string(++name);
        for (Record& t : teams) t["PARTY_NAME"] = newName;
        // A false answer makes the statement fail. Statements other than team writes pass without
        // raising n, since || stops at the first true operand. With failingWrite 3, n runs 1, 2, 3
        // and the third write is refused; with 0, ++n never matches and nothing fails.
        userdb::UserDb::setStatementHookForTesting([n = 0, c](const std::string& sql) mutable {
            return sql.rfind("REPLACE INTO userParty", 0) != 0 || ++n != c.failingWrite;
        });
        bool stored = false;
        {
            // The optional lets one block serve both ways of writing; the batch ends with the
            // block, before the teams are read back.
            std::optional<userdb::Batch> batch;
            if (c.inBatch) batch.emplace();
            stored = du()->userParty_updateAll(teams);
            if (batch) {
                // After a failed write inside the batch, commit must answer false too, so the
                // caller learns of it in either place.
                EXPECT_EQ(batch->commit(), c.failingWrite == 0);
            }
        }
        // Cleared before the comparison, so that the read and the next case run without the
        // counter.
        userdb::UserDb::setStatementHookForTesting(nullptr);
        EXPECT_EQ(stored, c.failingWrite == 0);
        EXPECT_EQ(du()->userParty_get(), c.failingWrite == 0 ? teams : before);
    }
}
