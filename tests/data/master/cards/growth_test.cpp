/*
 * Checks the numbers behind card growth: the percentage raise, the built-in skill coefficients,
 * and the level, skill and luck tables. The arithmetic is static and needs no tables, so those
 * tests run without the fixture, while the table queries first write small tables whose values
 * reveal which row and column were read. Much of the checking is about what comes back for a key
 * that does not exist.
 */
#include "RulesFixture.h"

namespace rulestest {
namespace {

using GrowthRules = RulesTest;

// The raise is value * percent / 100 rounded up and then added: 101 at 10 percent gives 10.1,
// rounded to 11, hence 112. Rounding goes towards positive infinity, so a raise of -1.5 becomes
// -1.
TEST(GrowthArithmetic, UpParamRaisesByTheCeilingOfThePercent) {
    struct Case {
        int value;
        float percent;
        int expected;
    } cases[] = {
        {101, 10.0f, 112}, {200, 2.5f, 205}, {3, 50.0f, 5}, {100, -15.0f, 85},
        {100, 0.0f, 100},  {0, 80.0f, 0},    {-10, 15.0f, -11},  // -10 + ceil(-1.5)
        {2000000000, 50.0f, INT_MAX},  // beyond the int range: kept at its edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataMaster::getUpParam(c.value, c.percent), c.expected) << c.value << " " << c.percent;
    }
}

TEST(GrowthArithmetic, BuiltInSkillLevelUpCoefficients) {
    // Rows: material rarity (by rare) or skill value (by item); columns: trained rarity N..UR.
    const float byRare[4][4] = {{0, 0, 0, 0}, {7, 5, 1.5f, 0.5f}, {12, 9, 6, 3}, {15, 12, 9, 6}};
    const int byItem[4][4] = {{0, 0, 0, 0}, {9, 9, 6, 2}, {18, 18, 9, 6}, {0, 0, 0, 0}};
    for (int row = 0; row < 4; ++row) {
        for (int trained = 1; trained <= 4; ++trained) {
            // The trained rarity is the first argument but the column here. Material rarity counts
            // from 1, hence row + 1, whereas the skill value in the next check counts from 0 and
            // is passed as it is.
            EXPECT_FLOAT_EQ(DataMaster::getLvUpKeisuByRare(trained, row + 1), byRare[row][trained - 1]);
            EXPECT_EQ(DataMaster::getLvUpKeisuByItem(trained, row), byItem[row][trained - 1]);
        }
    }
    // These two calls use the same numbers in swapped order and expect 0 and 15, so exchanging the
    // arguments would show.
    EXPECT_FLOAT_EQ(DataMaster::getLvUpKeisuByRare(4, 1), 0.0f);
    EXPECT_FLOAT_EQ(DataMaster::getLvUpKeisuByRare(1, 4), 15.0f);
    EXPECT_EQ(DataMaster::getLvUpKeisuByItem(4, 2), 6);
    // Outside the tables: 0, never a read past them.
    for (int bad : {-1, 0, 5, 99}) {
        EXPECT_FLOAT_EQ(DataMaster::getLvUpKeisuByRare(bad, 2), 0.0f);
        EXPECT_FLOAT_EQ(DataMaster::getLvUpKeisuByRare(2, bad), 0.0f);
        EXPECT_EQ(DataMaster::getLvUpKeisuByItem(bad, 1), 0);
    }
    EXPECT_EQ(DataMaster::getLvUpKeisuByItem(2, 4), 0);
    EXPECT_EQ(DataMaster::getLvUpKeisuByItem(2, -1), 0);
}

TEST_F(GrowthRules, LevelQueriesPickTheColumnByRarity) {
    json row = {{"LEVEL", 5}};
    const char* suffix[] = {"N", "R", "SR", "UR"};
    for (int i = 0; i < 4; ++i) {
        row[std::string("SELL_") + suffix[i]] = 100 + i;
        row[std::string("COIN_") + suffix[i]] = 200 + i;
        row[std::string("EXP_") + suffix[i]] = 300 + i;
    }
    // The level 4 row holds 1 in all its columns, so a query that stopped at the first row instead
    // of matching LEVEL would return 1, not a value from 100 up.
    table("master_level.json", json::array({{{"LEVEL", 4}, {"SELL_N", 1}, {"SELL_R", 1}, {"SELL_SR", 1}, {"SELL_UR", 1},
                                             {"COIN_N", 1}, {"COIN_R", 1}, {"COIN_SR", 1}, {"COIN_UR", 1},
                                             {"EXP_N", 1}, {"EXP_R", 1}, {"EXP_SR", 1}, {"EXP_UR", 1}},
                                            row}));
    table("master_give_exp.json",
          json::array({{{"LEVEL", 5}, {"GIVEEXP_N", 400}, {"GIVEEXP_R", 401}, {"GIVEEXP_SR", 402}, {"GIVEEXP_UR", 403}}}));
    // Rarities 1 to 4 select N, R, SR and UR; 0, 7 and -2 read the N column instead of failing.
    const std::pair<int, int> rarityToColumn[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 0}, {7, 0}, {-2, 0}};
    for (const auto& [rarity, col] : rarityToColumn) {
        EXPECT_EQ(master->getSaleByRare(5, rarity), 100 + col) << rarity;
        EXPECT_EQ(master->getLessonCoinByRare(5, rarity), 200 + col) << rarity;
        EXPECT_EQ(master->getNextExpByRare(5, rarity), 300 + col) << rarity;
        EXPECT_EQ(master->getGiveExpByRare(5, rarity), 400 + col) << rarity;
    }
    EXPECT_EQ(master->getSaleByRare(6, 2), 0);
    EXPECT_EQ(master->getLessonCoinByRare(6, 2), 0);
    EXPECT_EQ(master->getNextExpByRare(6, 2), 0);
    // Level 4 exists in the level table but not in the separate table for given experience, so the
    // result is 0.
    EXPECT_EQ(master->getGiveExpByRare(4, 2), 0);
}

TEST_F(GrowthRules, SkillsCaptainSkillsAndDefaults) {
    table("master_skill3.json", json::array({
                                    {{"ID", 2}, {"LEVEL", 1}, {"NAME", "a"}, {"DETAIL", ""}, {"PERCENTAGE", 10}},
                                    {{"ID", 2}, {"LEVEL", 2}, {"NAME", "b"}, {"DETAIL", ""}, {"PERCENTAGE", 20}},
                                }));
    json captain = {{"SKILL_ID", 4}, {"ID", 11}, {"NAME", "c"}, {"DETAIL", ""}};
    const char* attrs[] = {"CUTE_", "COOL_", "FINE_"};
    const char* stats[] = {"LIFE", "VOCAL", "PERFORM", "VISUAL"};
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 4; ++s) captain[std::string(attrs[a]) + stats[s]] = 10 * (a + 1) + s;
    table("master_captain_skill2.json", json::array({captain}));

    EXPECT_EQ(intAt(master->getSkill(3, 2, 2), "PERCENTAGE"), 20);
    // A missing skill is a record with ID -1, not an empty one, whether the row or the whole table
    // is absent. A caller has to test the ID, since empty() would be false.
    Record notFound;
    notFound["ID"] = -1;
    EXPECT_EQ(master->getSkill(3, 2, 3), notFound);
    EXPECT_EQ(master->getSkill(8, 2, 1), notFound);
    // The lookup goes by SKILL_ID 4; the row's own ID is 11.
    EXPECT_EQ(intAt(master->getCaptainSkill(2, 4), "ID"), 11);
    EXPECT_EQ(master->getCaptainSkill(2, 5), notFound);

    struct Case {
        int stat, attribute, expected;
    } cases[] = {
        {0, 1, 10}, {1, 1, 11}, {2, 2, 22}, {3, 3, 33},
        {9, 2, 20},  // any other stat reads LIFE
        {1, 0, 11},  // any other attribute reads CUTE_
    };
    for (const Case& c : cases) EXPECT_EQ(master->getCaptainSkillUp(2, 4, c.stat, c.attribute), c.expected);
    EXPECT_EQ(master->getCaptainSkillUp(2, 5, 1, 1), 0);

    table("master_luck.json", json::array({{{"LUCK", 3}, {"GET_COIN", 2}, {"GET_RARE", 4}}}));
    EXPECT_EQ(intAt(master->getLuckKeisu(3), "GET_RARE"), 4);
    Record luckDefault;
    luckDefault["GET_COIN"] = 1;
    luckDefault["GET_RARE"] = 1;
    EXPECT_EQ(master->getLuckKeisu(4), luckDefault);
    EXPECT_TRUE(master->getEvoItems(1).empty());
}

}  // namespace
}  // namespace rulestest
