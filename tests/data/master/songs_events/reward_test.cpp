/*
 * Checks the DataMaster getters that turn a score, difficulty, rank or rarity into a reward
 * number. A test writes the rows with table(), which also empties the cache, and then calls the
 * getter with values inside and outside the table. Cell values mostly differ by row and column, so
 * a result shows which cell was read.
 */
#include "SongRulesFixture.h"

namespace songrulestest {
namespace {

// The reward tables read no player data: a plain fixture with a fresh directory is enough.
class RewardRules : public ::testing::Test {
protected:
    testsupport::ContentFixture content{testsupport::ContentFixture::Dirs::Fresh};
    DataMaster* master = DataMaster::getInstance();
    // The DataMaster instance is shared by the tests, so a table left in its cache could answer
    // for the next test's files.
    void TearDown() override { master->clearCache(); }
    void table(const std::string& name, const json& rows) {
        ASSERT_TRUE(content.writeTable(name, rows)) << name;
        // A table once read is kept, so rewriting its file counts only after this; the empty
        // master_shinmitsu.json below depends on it.
        master->clearCache();
    }
};

TEST_F(RewardRules, ThresholdScansTakeTheSmallestThresholdAtLeastTheValue) {
    json rows = json::array();
    for (int t : {49, 99, 199, 9999}) {
        // The offsets mark the column: 1199 is the row of 199 read from POINT, 2199 the same row
        // read from POINT_EASY.
        rows.push_back({{"COMBO", t}, {"SCORE", t}, {"SCORE_EASY", t}, {"POINT", t + 1000}, {"POINT_EASY", t + 2000}});
    }
    table("master_shinmitsu.json", rows);
    table("master_cheer_reward_score.json", rows);
    // In the plain form 120 passes 49 and 99 and stops at 199, giving 1199; 99 meets its own row,
    // giving 1099; 10000 is above the last threshold and gives 0. The easy form is expected to
    // give 0 for 10.
    struct Case {
        int value;
        int shinmitsu;   // single-column form
        int easy;        // by difficulty 1
    } cases[] = {
        {120, 1199, 2199}, {99, 1099, 2099}, {10, 1049, 0}, {10000, 0, 0}, {199, 1199, 2199},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(master->getMusicShinmitsu(c.value), c.shinmitsu) << c.value;
        EXPECT_EQ(master->getMusicCheerRewardScore(c.value), c.shinmitsu) << c.value;
        EXPECT_EQ(master->getMusicCheerRewardScore(c.value, 1), c.easy) << c.value;
    }
    // MOTHER (5) and anything else read the plain SCORE and POINT columns.
    EXPECT_EQ(master->getMusicCheerRewardScore(120, 5), 1199);
    table("master_shinmitsu.json", json::array());
    EXPECT_EQ(master->getMusicShinmitsu(5), 0);
}

TEST_F(RewardRules, PositionTablesPickTheDifficultyColumn) {
    json coin = json::array();
    json itemNum = json::array();
    for (int row = 0; row < 5; ++row) {
        coin.push_back({{"EASY", 10 + row}, {"NORMAL", 20 + row}, {"HARD", 30 + row}, {"EXPERT", 40 + row}, {"MOTHER", 50.5 + row}});
        // The fifth column is "MOTHER" without the _LV ending; a MOTHER_LV column is not it.
        itemNum.push_back({{"EASY_LV", 1}, {"NORMAL_LV", 2}, {"HARD_LV", 3}, {"EXPERT_LV", 4}, {"MOTHER", 5}, {"MOTHER_LV", 99}});
    }
    table("master_coin.json", coin);
    table("master_gain_level_itemnum.json", itemNum);
    table("master_cheer_reward.json", coin);
    // Difficulties outside 1 to 5 fall back to EASY. The 50.5 shows that the fraction survives.
    const std::pair<int, float> coinCases[] = {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50.5f}, {0, 10}, {6, 10}};
    for (const auto& [difficulty, expected] : coinCases) {
        EXPECT_FLOAT_EQ(master->getMusicCoin(0, difficulty), expected) << difficulty;
    }
    EXPECT_FLOAT_EQ(master->getMusicCoin(4, 2), 24);
    EXPECT_FLOAT_EQ(master->getMusicCoin(5, 2), 0);  // outside the table
    EXPECT_EQ(master->getMusicItemNum(0, 5), 5);
    EXPECT_EQ(master->getMusicItemNum(0, 4), 4);
    EXPECT_EQ(master->getCheerReward(1, 5), 41);     // EXPERT also for the fifth difficulty
}

TEST_F(RewardRules, GainTablesByRankAndCardCheerByRarity) {
    table("master_score_event_gain_point.json",
          json::array({{{"ID", 3}, {"RANK_C", 1}, {"RANK_B", 2}, {"RANK_A", 3}, {"RANK_S", 4}}}));
    // Ranks 1 to 4 select C, B, A and S, and any other tested rank reads RANK_C. An ID without a
    // row gives 0, whatever the rank.
    const std::pair<int, int> ranks[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 1}, {9, 1}};
    for (const auto& [rank, expected] : ranks) EXPECT_EQ(master->getScoreEventPointNum(rank, 3), expected) << rank;
    EXPECT_EQ(master->getScoreEventPointNum(4, 8), 0);

    table("master_cheer_reward_rare.json",
          json::array({{{"STATUS", 1}, {"CHEERS_N", 1.5}, {"CHEERS_R", 2.0}, {"CHEERS_SR", 2.5}, {"CHEERS_UR", 3.0}}}));
    // Rarity 3 reads CHEERS_SR, and the unknown rarity 7 falls back to CHEERS_N. A status without
    // a row gives 1.0, not the 0 that a missing event ID gives above.
    EXPECT_FLOAT_EQ(master->getMusicCheerRewardRare(1, 3), 2.5f);
    EXPECT_FLOAT_EQ(master->getMusicCheerRewardRare(1, 1), 1.5f);
    EXPECT_FLOAT_EQ(master->getMusicCheerRewardRare(1, 7), 1.5f);
    EXPECT_FLOAT_EQ(master->getMusicCheerRewardRare(2, 3), 1.0f);  // no row for the status

    table("master_friend_point.json", json::array({{{"FRIEND", 10}, {"OTHERS", 5}}}));
    EXPECT_EQ(master->getMusicFriendPoint(1), 10);
    EXPECT_EQ(master->getMusicFriendPoint(0), 5);
}

}  // namespace
}  // namespace songrulestest
