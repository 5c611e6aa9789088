/*
 * Replaces the random source with a scripted list of numbers and compares the drawn IDs with those
 * worked out by hand. A test writes its tables first, then the script, then makes the draws, and
 * the expected row follows from the number modulo the weight sum or pool size. The script is
 * shared and used up in call order, so a draw that takes one number more or fewer shifts the
 * results of those after it.
 */
#include "RulesFixture.h"

namespace rulestest {
namespace {

using engine::Random;

RecordList weighted(const std::vector<int>& weights) {
    RecordList rows;
    for (size_t i = 0; i < weights.size(); ++i) {
        Record r;
        r["ID"] = static_cast<float>(i + 1);
        r["PER"] = static_cast<float>(weights[i]);
        rows.push_back(r);
    }
    return rows;
}

class DrawRules : public RulesTest {
protected:
    // Draws once per scripted roll and gives the drawn IDs (0 for nothing).
    static std::vector<int> drawEach(const RecordList& rows, const std::vector<uint32_t>& rolls) {
        Random::scriptArc4(rolls);
        std::vector<int> out;
        for (size_t i = 0; i < rolls.size(); ++i) {
            const Record r = DataMaster::drawByWeight(rows);
            out.push_back(r.empty() ? 0 : r.at("ID").asInt());
        }
        return out;
    }
};

TEST_F(DrawRules, WeightedDrawBands) {
    // The weights add up to 100 and the roll is taken modulo that sum, which gives the bands 0-9,
    // 10-39 and 40-99. So 100 wraps to 0 and draws ID 1, while 4294967295 leaves 95 and draws ID
    // 3.
    EXPECT_EQ(drawEach(weighted({10, 30, 60}), {0, 9, 10, 39, 40, 99, 100, 4294967295u}),
              (std::vector<int>{1, 1, 2, 2, 3, 3, 1, 3}));
    EXPECT_EQ(drawEach(weighted({0, 5, 0}), {0, 1, 4, 5, 4294967295u}), (std::vector<int>(5, 2)));
    EXPECT_EQ(drawEach(weighted({1}), {0, 77}), (std::vector<int>{1, 1}));
}

TEST_F(DrawRules, NothingToDrawTakesNoRandomNumber) {
    // The weights -3 and 2 add up to -1, which counts as nothing to draw just as a sum of 0 does,
    // although one row has a positive weight.
    for (const RecordList& rows : {RecordList(), weighted({0}), weighted({0, 0, 0}), weighted({-3, 2})}) {
        Random::scriptArc4({5});
        EXPECT_TRUE(DataMaster::drawByWeight(rows).empty());
        EXPECT_EQ(Random::scriptedArc4Left(), 1u);
    }
}

TEST_F(DrawRules, RarityChanceWinsInPPlusOneOfAHundred) {
    json cards = json::array();
    for (int id = 1; id <= 4; ++id) cards.push_back({{"ID", id}, {"RARE", id <= 2 ? 1 : 2}});
    table("master_chara.json", cards);
    table("master_ignore_live_reward.json", json::array({{{"ID", 4}}}));
    struct Case {
        // A roll wins when it is at most p, so p = 37 wins on 0 to 37, which is 38 rolls. With p =
        // 0 the roll 0 still wins; it takes -1 to rule a win out.
        int p, wins;
    } cases[] = {{0, 1}, {37, 38}, {99, 100}, {100, 100}, {-1, 0}};
    for (const Case& c : cases) {
        std::vector<uint32_t> rolls;
        // Adding 300 leaves the remainder modulo 100 unchanged, so the 100 calls cover the rolls 0
        // to 99 once. A call takes two numbers, the second one picking the card within the chosen
        // rarity.
        for (uint32_t roll = 0; roll < 100; ++roll) rolls.insert(rolls.end(), {roll + 300, 0});  // roll, index
        Random::scriptArc4(rolls);
        int wins = 0;
        for (int i = 0; i < 100; ++i) {
            const Record card = master->getRandomCharaByRarePer(c.p);
            if (intAt(card, "RARE") == 2) {
                ++wins;
                EXPECT_EQ(intAt(card, "ID"), 3);  // 4 is on the ignore list
            }
        }
        EXPECT_EQ(wins, c.wins) << "p " << c.p;
    }
}

TEST_F(DrawRules, CardPickFallsBackToTheWholeTable) {
    table("master_chara.json", json::array({{{"ID", 1}, {"RARE", 1}}, {{"ID", 2}, {"RARE", 2}}, {{"ID", 3}, {"RARE", 2}}}));
    table("master_ignore_live_reward.json", json::array({{{"ID", 2}}, {{"ID", 3}}}));
    // Both RARE 2 cards are ignored, so the first call finds its pool empty. In the second call
    // the pool is card 1 alone and index 1 wraps to 0; over the whole table it would have given ID
    // 2.
    Random::scriptArc4({0, 6, 0, 1});  // R roll, index 6 % 3 = 0 over all cards; N roll, index 0
    EXPECT_EQ(intAt(master->getRandomCharaByRarePer(50), "ID"), 1);
    EXPECT_EQ(intAt(master->getRandomCharaByRarePer(-1), "ID"), 1);

    content.removeTable("master_chara.json");
    master->clearCache();
    Random::scriptArc4({0, 0});
    EXPECT_TRUE(master->getRandomCharaByRarePer(50).empty());
}

TEST_F(DrawRules, TutorialCardAndRareSubItem) {
    json cards = json::array();
    for (int id = 8; id <= 17; ++id) cards.push_back({{"ID", id}, {"RARE", 1}});
    table("master_chara.json", cards);
    // The draw gives 9 plus the roll modulo 8: 8 wraps back to ID 9, and 4294967295 leaves 7 and
    // gives 16. Cards 8 and 17 lie just outside that range.
    Random::scriptArc4({0, 7, 8, 4294967295u});
    // A braced list is evaluated from left to right, so the four calls take the scripted numbers
    // in the order written.
    EXPECT_EQ(column({master->getRandomCharaInTutorial(), master->getRandomCharaInTutorial(),
                      master->getRandomCharaInTutorial(), master->getRandomCharaInTutorial()},
                     "ID"),
              (std::vector<int>{9, 16, 9, 16}));

    table("master_sub_item.json", json::array({{{"ID", 1}, {"PLAY_RARE_FRAG", 0}},
                                               {{"ID", 2}, {"PLAY_RARE_FRAG", 1}},
                                               {{"ID", 3}, {"PLAY_RARE_FRAG", 0}}}));
    Random::scriptArc4({10, 5, 11, 5});  // roll 10 <= 10: rare class; roll 11: common, index 5 % 2
    EXPECT_EQ(intAt(master->getRandomSubItemByRarePer(10), "ID"), 2);
    EXPECT_EQ(intAt(master->getRandomSubItemByRarePer(10), "ID"), 3);
}

TEST_F(DrawRules, LiveItemRewardByPositionAndDifficulty) {
    json levels = json::array();
    for (int pos = 0; pos < 5; ++pos)
        levels.push_back({{"EASY_LV", 1}, {"NORMAL_LV", 2}, {"HARD_LV", 3}, {"EXPERT_LV", 4}, {"MOTHER", pos == 4 ? 9 : 5}});
    table("master_gain_level_itemtable.json", levels);
    json items = json::array();
    for (int t = 1; t <= 5; ++t) items.push_back({{"ID", t}, {"PER", 1}, {"ITEM_ID", 100 + t}});
    items.push_back({{"ID", 9}, {"PER", 0}, {"ITEM_ID", 101}});  // its table's only row
    items.push_back({{"ID", 1}, {"PER", 1}, {"ITEM_ID", 404}});  // no such sub item
    table("master_item_table.json", items);
    json subItems = json::array();
    for (int id = 101; id <= 105; ++id) subItems.push_back({{"ID", id}, {"NAME", "s"}, {"PLAY_RARE_FRAG", 0}});
    table("master_sub_item.json", subItems);

    // Position picks a level row, difficulty its column, and the value there is the item-table ID
    // to draw from. Difficulty 3 reads HARD_LV = 3, whose row leads to sub item 103; 0 and 6 fall
    // back to EASY_LV.
    const std::pair<int, int> difficultyToItem[] = {{0, 101}, {1, 101}, {2, 102}, {3, 103}, {4, 104}, {5, 105}, {6, 101}};
    for (const auto& [difficulty, item] : difficultyToItem) {
        Random::scriptArc4({0});
        const Record r = master->getItemByTable(0, difficulty, "item_table");
        EXPECT_EQ(intAt(r, "ID"), item) << difficulty;
        EXPECT_EQ(textAt(r, "NAME"), "s");  // the sub-item row, not the item-table row
    }
    Random::scriptArc4({1});
    EXPECT_TRUE(master->getItemByTable(0, 1, "item_table").empty());  // drew the row without a sub item
    Random::scriptArc4({0, 0, 0});
    EXPECT_TRUE(master->getItemByTable(4, 5, "item_table").empty());  // weight-0 row only
    EXPECT_TRUE(master->getItemByTable(5, 1, "item_table").empty());
    EXPECT_TRUE(master->getItemByTable(-1, 1, "item_table").empty());
    EXPECT_EQ(Random::scriptedArc4Left(), 3u);
}

TEST_F(DrawRules, GachaDrawsBySheetAndRarity) {
    table("master_gacha_main.json", json::array({{{"ID", 3}, {"SHEET", "sheet_a"}, {"SHEET_DAILY", "sheet_daily"}}}));
    table("master_sheet_a.json", json::array({{{"ID", 11}, {"RARE", 1}, {"PER", 50}},
                                              {{"ID", 12}, {"RARE", 2}, {"PER", 30}},
                                              {{"ID", 13}, {"RARE", 3}, {"PER", 20}}}));
    table("master_sheet_daily.json", json::array({{{"ID", 21}, {"RARE", 3}, {"PER", 1}}}));

    // The eight draws down to getGachaResultRareSet(3, 4, 3) take one number apiece. Over the full
    // sheet 79 lies in the band 50-79 of ID 12; in the daily sheet, with a weight sum of 1, it
    // wraps to 0.
    Random::scriptArc4({79, 79, 79, 0, 60, 0, 79, 0});
    EXPECT_EQ(intAt(master->getGachaResult(3, 0), "ID"), 12);
    EXPECT_EQ(intAt(master->getGachaResult(3, 2), "ID"), 12);
    EXPECT_EQ(intAt(master->getGachaResult(3, 1), "ID"), 21);
    EXPECT_EQ(intAt(master->getGachaResultSrSet(3), "ID"), 13);
    EXPECT_EQ(intAt(master->getGachaResultNRSet(3), "ID"), 12);     // 60 of N 50 + R 30: the R band
    EXPECT_EQ(intAt(master->getGachaResultRareSet(3, 2), "ID"), 12);
    EXPECT_EQ(intAt(master->getGachaResultUrSet(3), "ID"), 12);     // no UR rows: the whole sheet
    // The pool takes both rarities. No row has RARE 4, but the RARE 3 row keeps the pool from
    // being empty, so the whole sheet, where roll 0 would give ID 11, is not used.
    EXPECT_EQ(intAt(master->getGachaResultRareSet(3, 4, 3), "ID"), 13);
    EXPECT_EQ(intAt(master->getGachaResultFromCharaId(3, 13), "PER"), 20);
    EXPECT_TRUE(master->getGachaResultFromCharaId(3, 14).empty());
    EXPECT_TRUE(master->getGachaResult(4, 0).empty());
    EXPECT_TRUE(master->getGachaResultFromCharaId(4, 11).empty());
}

}  // namespace
}  // namespace rulestest
