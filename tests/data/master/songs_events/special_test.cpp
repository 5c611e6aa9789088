/*
 * Checks the daily bonus songs: a call without stored picks draws a song for each daily row of the
 * bonus table, stores the draws in userDailySpecialData and lists them, while later calls only
 * read them back. The pack row 1001 takes no part in the draw; its song is listed when a pick for
 * it is already stored. Random numbers are scripted, and the count of seeds left over tells
 * whether a call drew anything. The last tests check the bonus lookups and the pick records
 * themselves.
 */
#include "SongRulesFixture.h"

namespace songrulestest {
namespace {

class SpecialSongs : public Rules2Test {
protected:
    // Every test starts with daily rows 1 and 2, pack row 1001 and song 2 on the ignore list.
    // Tests that replace only master_title.json still depend on that ignore list.
    void SetUp() override {
        Rules2Test::SetUp();
        // Songs 1 to 4 with two difficulties each, song 9999 never listed after the tutorial.
        json titles = json::array();
        for (int id : {1, 2, 3, 4}) {
            titles.push_back({{"ID", id}, {"LEVEL", 1}});
            titles.push_back({{"ID", id}, {"LEVEL", 3}});
        }
        table("master_title.json", titles);
        table("master_special_music_bonus.json",
              json::array({
                  {{"ID", 1}, {"TYPE", 1}, {"ICON", "a.png"}, {"PACK_TYPE_ID", 0}, {"KEISU", 1.5}},
                  {{"ID", 2}, {"TYPE", 2}, {"ICON", ""}, {"PACK_TYPE_ID", 0}, {"KEISU", 2.0}},
                  {{"ID", 1001}, {"TYPE", 7}, {"ICON", "pack.png"}, {"PACK_TYPE_ID", 5}, {"KEISU", 1.0}},
              }));
        table("master_ignore_special_music.json", json::array({{{"ID", 2}}}));
    }
    // Stores a pick directly, without a draw. The fixed times of 1 keep it apart from drawn picks,
    // which carry the current time.
    void pick(int specialId, int musicId, int play) {
        du()->userDailySpecialData_insert({{"SPECIAL_ID", specialId}, {"MUSIC_ID", musicId}, {"PLAY", play},
                                           {"STATUS", 0}, {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    }
    // The songs of a result in order, one entry per song.
    static std::vector<int> songs(const RecordList& rows) {
        // Only neighbouring rows are merged: 3, 3, 1, 1, 4, 4 becomes 3, 1, 4, but a song that
        // came back later would be listed twice and fail the comparison.
        std::vector<int> out;
        for (const Record& r : rows) {
            const int id = r.at("ID").asInt();
            if (out.empty() || out.back() != id) out.push_back(id);
        }
        return out;
    }
};

TEST_F(SpecialSongs, OneDrawPerDayStoredAsPicksAndIgnoredSongsNeverDrawn) {
    pick(1001, 4, 0);  // a pack pick, kept over the days
    // Pool 1, 3, 4 (song 2 ignored): rand 4 -> 4 mod 3 = 1 -> song 3; then 1, 4 left: rand 2 -> song 1.
    engine::Random::scriptArc4({100, 200, 300});
    // Three seeds are scripted for two draws, so the one left over can show that the later calls
    // draw nothing.
    engine::Random::scriptRand({4, 2});
    RecordList first = master->getMusicTitleDailyMissionCanSelect();
    EXPECT_EQ(engine::Random::scriptedArc4Left(), 1u);  // one seed per daily row
    EXPECT_EQ(songs(first), (std::vector<int>{3, 1, 4}));  // daily rows' order, then the pack song
    EXPECT_EQ(first.size(), 6u);                           // every difficulty of each
    EXPECT_EQ(column(first, "SPECIAL_TYPE"), (std::vector<int>{1, 1, 2, 2, 7, 7}));
    EXPECT_EQ(textAt(first[0], "ICON"), "a.png");
    EXPECT_EQ(textAt(first[4], "ICON"), "pack.png");

    const RecordList picks = du()->userDailySpecialData_get();
    EXPECT_EQ(column(picks, "SPECIAL_ID"), (std::vector<int>{1, 1001, 2}));  // text order
    // In the same text order as the slots above: slot 1 holds song 3, slot 1001 the pack song 4
    // and slot 2 song 1.
    EXPECT_EQ(column(picks, "MUSIC_ID"), (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(column(picks, "SYSTEM_FIRST_TIME")[0], static_cast<int>(now_));

    // Later the same day: the stored picks, nothing drawn; the songs now in free-live order.
    at(now_ + 3600);
    RecordList second = master->getMusicTitleDailyMissionCanSelect();
    EXPECT_EQ(engine::Random::scriptedArc4Left(), 1u);
    EXPECT_EQ(songs(second), (std::vector<int>{1, 3, 4}));
    // The types follow their songs into the new order: song 1 came from daily row 2, so its type 2
    // now stands first.
    EXPECT_EQ(column(second, "SPECIAL_TYPE"), (std::vector<int>{2, 2, 1, 1, 7, 7}));

    // A played pick is left out; its song is not drawn again while the picks stand.
    du()->userDailySpecialData_update({{"SPECIAL_ID", 1}, {"MUSIC_ID", 3}, {"PLAY", 1}, {"STATUS", 0},
                                       {"SYSTEM_ACCESS_TIME", 5}});
    // The played song 3 disappears without a replacement, because its stored pick still fills slot
    // 1.
    EXPECT_EQ(songs(master->getMusicTitleDailyMissionCanSelect()), (std::vector<int>{1, 4}));
    EXPECT_EQ(engine::Random::scriptedArc4Left(), 1u);
}

TEST_F(SpecialSongs, IgnoredSongIsNotDrawnEvenWhenItIsTheOnlyOneLeft) {
    table("master_title.json", json::array({{{"ID", 2}, {"LEVEL", 1}}, {{"ID", 5}, {"LEVEL", 1}}}));
    // Song 5 is the whole pool: 1 mod 1 = 0 picks it and it leaves the pool. Daily row 2 then
    // stores no pick at all, rather than repeating song 5 or taking the ignored song 2.
    engine::Random::scriptRand({1, 1});
    RecordList rows = master->getMusicTitleDailyMissionCanSelect();
    EXPECT_EQ(songs(rows), (std::vector<int>{5}));  // the second daily row finds nothing to draw
    EXPECT_EQ(column(du()->userDailySpecialData_get(), "MUSIC_ID"), (std::vector<int>{5}));
}

TEST_F(SpecialSongs, EmptyPoolDrawsNothingAndStillListsThePackSongs) {
    table("master_title.json", json::array({{{"ID", 2}, {"LEVEL", 1}}, {{"ID", 2}, {"LEVEL", 2}}}));
    pick(1001, 2, 0);
    RecordList rows = master->getMusicTitleDailyMissionCanSelect();
    // The ignore list limits only the draw: song 2 cannot be drawn here, yet it is listed as the
    // pack song.
    EXPECT_EQ(column(rows, "ID"), (std::vector<int>{2, 2}));
    EXPECT_EQ(column(rows, "SPECIAL_TYPE"), (std::vector<int>{7, 7}));
    // The one record is the pack pick stored above; an empty pool leaves no placeholder pick
    // behind.
    EXPECT_EQ(rowCount("userDailySpecialData"), 1);

    table("master_title.json", json::array());
    // The pack pick is still stored, but with no title rows there is nothing to list for it.
    EXPECT_TRUE(master->getMusicTitleDailyMissionCanSelect().empty());
}

TEST_F(SpecialSongs, WithoutDailyRowsNothingIsDrawnAndThePackPicksStillList) {
    table("master_special_music_bonus.json",
          json::array({{{"ID", 1001}, {"TYPE", 7}, {"ICON", "pack.png"}, {"PACK_TYPE_ID", 5}, {"KEISU", 1.0}}}));
    engine::Random::scriptArc4({100});
    EXPECT_TRUE(master->getMusicTitleDailyMissionCanSelect().empty());
    // The scripted seed is untouched, so without daily rows the getter does not even seed a draw.
    EXPECT_EQ(engine::Random::scriptedArc4Left(), 1u);
    EXPECT_EQ(rowCount("userDailySpecialData"), 0);

    pick(1001, 3, 0);
    RecordList rows = master->getMusicTitleDailyMissionCanSelect();
    ASSERT_EQ(column(rows, "ID"), (std::vector<int>{3, 3}));
    EXPECT_EQ(column(rows, "SPECIAL_TYPE"), (std::vector<int>{7, 7}));
    EXPECT_EQ(textAt(rows[0], "ICON"), "pack.png");
}

TEST_F(SpecialSongs, BonusLookups) {
    // The two getters split the table: this one gives the daily rows, the Ex form the pack row.
    EXPECT_EQ(column(master->getSpecialMusicBonus(), "ID"), (std::vector<int>{1, 2}));
    EXPECT_EQ(column(master->getSpecialMusicBonusEx(), "ID"), (std::vector<int>{1001}));
    EXPECT_EQ(intAt(master->getSpecialMusicBonusFromType(7), "ID"), 1001);
    EXPECT_TRUE(master->getSpecialMusicBonus(3).empty());
    for (int packType : {0, 1, -1, 5}) EXPECT_TRUE(master->getSpecialMusicBonusFromPackTypeId(packType).empty());
}

TEST_F(SpecialSongs, PickRecordsOrderAndResets) {
    for (int id : {2, 10, 1001, 1000}) pick(id, id, 0);
    pick(2, 77, 0);  // the slot keeps its first row
    // SPECIAL_ID sorts as text, so 2 comes after 1001.
    EXPECT_EQ(column(du()->userDailySpecialData_get(), "SPECIAL_ID"), (std::vector<int>{10, 1000, 1001, 2}));
    // Slot 2 is last in that order and still holds song 2; the later insert of song 77 changed
    // nothing.
    EXPECT_EQ(intAt(du()->userDailySpecialData_get().back(), "MUSIC_ID"), 2);

    du()->userDailySpecialData_update({{"SPECIAL_ID", 10}, {"MUSIC_ID", 10}, {"PLAY", 1}, {"STATUS", 0},
                                       {"SYSTEM_ACCESS_TIME", 9}});
    // An update must match SPECIAL_ID and MUSIC_ID together. Slot 2 holds song 2, so naming song
    // 10 finds no row.
    du()->userDailySpecialData_update({{"SPECIAL_ID", 2}, {"MUSIC_ID", 10}, {"PLAY", 999}, {"STATUS", 999},
                                       {"SYSTEM_ACCESS_TIME", 9}});  // no such pair: nothing changes
    // Slot 10 is gone from both lists because its PLAY is now 1; its record stays in the table.
    EXPECT_EQ(column(du()->userDailySpecialData_getNew(), "SPECIAL_ID"), (std::vector<int>{1000, 1001, 2}));
    EXPECT_EQ(column(du()->userDailySpecialData_getEnabled(), "SPECIAL_ID"), (std::vector<int>{1000, 1001, 2}));

    // The limit compares numbers although the listing sorts as text: slot 2 goes as well, which a
    // text comparison with 1000 would keep.
    du()->userDailySpecialData_delete();  // up to 1000, 1000 included
    EXPECT_EQ(column(du()->userDailySpecialData_get(), "SPECIAL_ID"), (std::vector<int>{1001}));
    pick(3, 3, 0);
    // The weekly reset is the other half: it removes 1001 and leaves the daily slot 3.
    du()->userDailySpecialData_deleteWeekly();
    EXPECT_EQ(column(du()->userDailySpecialData_get(), "SPECIAL_ID"), (std::vector<int>{3}));
}

}  // namespace
}  // namespace songrulestest
