/*
 * Checks DataMaster's card rules: the starting record of a new card, the limits by rarity, the
 * answers for unknown ids and the weighted lottery. Tests share small rarity and card tables
 * written in SetUp, in which card 5 has rarity 3. Lookups join the two, so a record for card 5
 * mixes its own growth values with the level limits of rarity 3. Lottery tests add their own table
 * and script the random numbers, which makes each draw predictable.
 */
#include "RulesFixture.h"

namespace rulestest {
namespace {

class CardRules : public RulesTest {
protected:
    void SetUp() override {
        // The base has to run first: it resets the stores and pins the clock that the records take
        // their times from.
        RulesTest::SetUp();
        table("master_rare.json", json::array({
                                      {{"RARE", 1}, {"LEVEL_MAX", 30}, {"EVO_LEVEL_MAX", 40}, {"MAX_LUCK", 10}, {"CALC", 1.0}},
                                      {{"RARE", 2}, {"LEVEL_MAX", 40}, {"EVO_LEVEL_MAX", 50}, {"MAX_LUCK", 20}, {"CALC", 1.5}},
                                      {{"RARE", 3}, {"LEVEL_MAX", 60}, {"EVO_LEVEL_MAX", 70}, {"MAX_LUCK", 30}, {"CALC", 2.0}},
                                      {{"RARE", 4}, {"LEVEL_MAX", 80}, {"EVO_LEVEL_MAX", 90}, {"MAX_LUCK", 40}, {"CALC", 3.0}},
                                  }));
        table("master_chara.json", json::array({card(5, 3), card(6, 1), card(7, 2)}));
    }
    // NO is derived from the id so that it can be told apart from it: card 5 gets 45, which the
    // record later shows as GIRL_NO.
    static json card(int id, int rare) {
        return {{"ID", id},          {"TYPE", 2},          {"RARE", rare},         {"NO", 40 + id},
                {"NAME", "c"},       {"SKILL_ID", 1},      {"SKILL_SUB_ID", 1},    {"CAPTAIN_SKILL_ID", 1},
                {"CAPTAIN_SKILL_SUB_ID", 1},
                {"LIFE_INIT", 100},  {"VOCAL_INIT", 50},   {"PERFORM_INIT", 60},   {"VISUAL_INIT", 70},
                {"VOCAL_LVUP", 3},   {"PERFORM_LVUP", 4},  {"VISUAL_LVUP", 5},
                {"EVO_LIFE_UP", 40}, {"EVO_VOCAL_UP", 20}, {"EVO_PERFORM_UP", 30}, {"EVO_VISUAL_UP", 10},
                {"SINMITSU_MAX", 50}, {"EVO_SINMITSU_MAX", 90}, {"EVO_ITEM", 3},
                {"EVO_LOVE_LIFE_UP", 1}, {"EVO_LOVE_VOCAL_UP", 1}, {"EVO_LOVE_PERFORM_UP", 1}, {"EVO_LOVE_VISUAL_UP", 1}};
    }
};

TEST_F(CardRules, NewCardRecordStatsByStatusAndLevel) {
    // Stats grow by LVUP for each level above the first: vocal at level 10 is 50 + 9 * 3 = 77.
    // Status 1 then adds the EVO bonus, 77 + 20 = 97, and lifts the level limit from 60 to 70.
    // Life has no growth by level, so it changes just through the bonus, 100 + 40.
    struct Case {
        int status, level;
        const char *life, *vocal, *perform, *visual, *levelOut, *levelMax;
    } cases[] = {
        {1, 10, "140", "97", "126", "125", "10", "70"},  // evolved at level 10
        {0, 10, "100", "77", "96", "115", "10", "60"},
        {0, 0, "100", "50", "60", "70", "1", "60"},      // below 2: level 1 with the level-1 stats
        {0, -4, "100", "50", "60", "70", "1", "60"},
        {2, 10, "100", "77", "96", "115", "10", "60"},   // only status 1 counts as evolved
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "status " << c.status << " level " << c.level);
        const Record r = master->getInitialCharaData(5, c.status, c.level, 7);
        EXPECT_EQ(textAt(r, "LIFE"), c.life);
        EXPECT_EQ(textAt(r, "VOCAL"), c.vocal);
        EXPECT_EQ(textAt(r, "PERFORM"), c.perform);
        EXPECT_EQ(textAt(r, "VISUAL"), c.visual);
        EXPECT_EQ(textAt(r, "LEVEL"), c.levelOut);
        EXPECT_EQ(textAt(r, "LEVEL_MAX"), c.levelMax);
        EXPECT_EQ(textAt(r, "STATUS"), std::to_string(c.status));
    }
    const Record r = master->getInitialCharaData(5, 0, 1, 7);
    // The record names its card through CHARA_ID; it has no ID of its own yet.
    EXPECT_EQ(r.count("ID"), 0u);
    const std::vector<std::pair<const char*, std::string>> fixed = {
        {"CHARA_ID", "5"},     {"AWAKE_STATUS", "0"},  {"LEVEL_EXP", "0"},     {"LOVE", "0"},
        {"LOVE_EXP", "0"},     {"LUCK", "0"},          {"SKILL_LEVEL", "7"},   {"FAVORITE", "0"},
        {"MEMBER", "1"},       {"GIRL_NO", "45"},      {"TYPE", "2"},          {"RARE", "3"},
        {"EVO_LEVEL_MAX", "70"}, {"SINMITSU_MAX", "50"}, {"EVO_SINMITSU_MAX", "90"}, {"EVO_ITEM", "3"},
        {"SYSTEM_STATUS", "0"}, {"SYSTEM_FIRST_TIME", std::to_string(testsupport::kPinnedTime)},
        {"SYSTEM_ACCESS_TIME", std::to_string(testsupport::kPinnedTime)},
    };
    for (const auto& [key, value] : fixed) {
        EXPECT_EQ(textAt(r, key), value) << key;
        // Numbers are held as text too, so code that checks the value type depends on this.
        EXPECT_EQ(r.at(key).getType(), RecordValue::Type::STRING) << key;
    }
}

TEST_F(CardRules, CardKindsGiveStatusLevelSkillAndLove) {
    struct Case {
        int kind, status, level, skill;
        // Kept as a RecordValue and not as a number, because the comparison below covers the type
        // as well as the amount.
        RecordValue love;
    } cases[] = {
        {0, 0, 1, 1, "0"},    {2, 0, 1, 1, "0"},     {101, 0, 1, 10, "0"}, {102, 1, 1, 1, "0"},
        {103, 0, 60, 1, "0"}, {104, 1, 70, 1, "0"},  {105, 0, 60, 1, 50},  {106, 1, 70, 1, 90},
        {107, 0, 1, 1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // With two arguments the second is a card kind, not a status. Kind 101 raises the skill
        // level to 10, 102 evolves, 103 and 104 start at the level limit of 60 or 70, and 105 and
        // 106 add the love limit of 50 or 90. Kinds 0, 2 and 107 give a plain card.
        const Record r = master->getInitialCharaData(5, c.kind);
        EXPECT_EQ(intAt(r, "STATUS"), c.status);
        EXPECT_EQ(intAt(r, "LEVEL"), c.level);
        EXPECT_EQ(intAt(r, "SKILL_LEVEL"), c.skill);
        EXPECT_EQ(r.at("LOVE"), c.love);  // an integer for 105 and 106, text otherwise
        EXPECT_EQ(textAt(r, "LEVEL_MAX"), c.status == 1 ? "70" : "60");
    }
}

TEST_F(CardRules, UnknownCardAndRarityOutsideTheTable) {
    Record placeholder;
    for (const char* key : {"ID", "NO", "CAPTAIN_SKILL_ID", "CAPTAIN_SKILL_SUB_ID", "SKILL_ID", "SKILL_SUB_ID"})
        placeholder[key] = 0;
    placeholder["TYPE"] = 1;
    placeholder["RARE"] = 1;
    EXPECT_EQ(master->getCharaData(0), placeholder);
    EXPECT_EQ(master->getCharaData(999), placeholder);
    EXPECT_TRUE(master->getInitialCharaData(0, 101).empty());
    EXPECT_TRUE(master->getInitialCharaData(999, 1, 10, 1).empty());

    // The values lie on both sides of the table, with 5 just behind the last rarity.
    for (int rarity : {-1, 0, 5, 1000}) {
        EXPECT_TRUE(master->getRareData(rarity).empty()) << rarity;
        EXPECT_EQ(master->getMaxLevelByRare(rarity, 0), 0) << rarity;
    }
    EXPECT_EQ(intAt(master->getRareData(4), "MAX_LUCK"), 40);
    // The flag is read more loosely than the status of getInitialCharaData, where 2 still gives
    // the limit of 60.
    EXPECT_EQ(master->getMaxLevelByRare(3, 0), 60);
    EXPECT_EQ(master->getMaxLevelByRare(3, 2), 70);  // any non-zero flag counts as evolved
}

TEST_F(CardRules, CardLotteryDrawsByWeightAmongItsOwnRows) {
    // ID names a lottery and repeats across rows, PER is the weight. Lottery 1 has the weights 10,
    // 0, 30 and 5, with a row of lottery 2 in between.
    table("master_lottery_a.json", json::array({
                                       {{"ID", 1}, {"PER", 10}, {"CHARA_ID", 5}},
                                       {{"ID", 2}, {"PER", 50}, {"CHARA_ID", 6}},
                                       {{"ID", 1}, {"PER", 0}, {"CHARA_ID", 6}},
                                       {{"ID", 1}, {"PER", 30}, {"CHARA_ID", 7}},
                                       {{"ID", 1}, {"PER", 5}, {"CHARA_ID", 404}},
                                       {{"ID", 3}, {"PER", 0}, {"CHARA_ID", 5}},
                                   }));
    // The row of weight 0 drops out and the table order stays. Card 404 is kept although
    // master_chara has no such card.
    EXPECT_EQ(column(master->getCharasByTableId(1, "lottery_a"), "CHARA_ID"), (std::vector<int>{5, 7, 404}));

    // The last number, 89, is beyond the total and wraps: 89 modulo 45 is 44, which falls in the
    // third band.
    engine::Random::scriptArc4({9, 10, 39, 40, 45 + 44});  // total 45: bands 0-9, 10-39, 40-44
    // The calls use up the script in order, so they cannot be swapped. Rolls 9 and 10 sit on both
    // sides of the first border: 9 still draws card 5, 10 already card 7.
    EXPECT_EQ(intAt(master->getRareCharaByRarePer(1, "lottery_a"), "ID"), 5);
    EXPECT_EQ(intAt(master->getRareCharaByRarePer(1, "lottery_a"), "ID"), 7);
    EXPECT_EQ(intAt(master->getRareCharaByRarePer(1, "lottery_a"), "ID"), 7);
    // A drawn card without a row gives the placeholder card.
    EXPECT_EQ(intAt(master->getRareCharaByRarePer(1, "lottery_a"), "ID"), 0);
    EXPECT_EQ(intAt(master->getRareCharaByRarePer(1, "lottery_a"), "ID"), 0);

    // Only weight-0 rows, an unknown id or table: nothing, and no random number is taken.
    engine::Random::scriptArc4({1});
    EXPECT_TRUE(master->getRareCharaByRarePer(3, "lottery_a").empty());
    EXPECT_TRUE(master->getRareCharaByRarePer(9, "lottery_a").empty());
    EXPECT_TRUE(master->getRareCharaByRarePer(1, "no_such_table").empty());
    // The single scripted number is still there, which proves that the three empty answers came
    // before any draw.
    EXPECT_EQ(engine::Random::scriptedArc4Left(), 1u);
}

}  // namespace
}  // namespace rulestest
