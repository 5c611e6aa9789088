// Card growth: levels from experience up to the effective cap, the experience left below the
// cap, the card-list refresh and the beginner period.
#include "GrowthFixture.h"
#include "platform/Clock.h"

namespace growthtest {
namespace {

// Master cards of the shared fixture: 1001 is R (cap 40, evolved 50), 1004 is N (cap 30); every
// level-up adds 3 vocal, 4 perform and 5 visual. Level L needs 10 L (N) or 20 L (R).
struct LevelCase {
    const char* name;
    int charaId, status, level, levelExp, exp, tableRows;
    int level2, levelExp2, needExp, maxLv;
};

class GrowthTest : public Player3Test {
protected:
    Record cardAt(int charaId, int status, int level, int levelExp) {
        Record c = card(1, charaId);
        c["STATUS"] = std::to_string(status);
        c["LEVEL"] = std::to_string(level);
        c["LEVEL_EXP"] = std::to_string(levelExp);
        return c;
    }
};

TEST_F(GrowthTest, LevelUpCarriesExperienceAndStopsAtTheCap) {
    const std::vector<LevelCase> cases = {
        {"exactly the next need", 1001, 0, 1, 0, 20, 50, 2, 0, 40, 40},
        {"three levels and a remainder", 1001, 0, 1, 0, 20 + 40 + 60 + 5, 50, 4, 5, 80, 40},
        {"one below the cap, surplus lost", 1004, 0, 29, 0, 1000, 50, 30, 290, 290, 30},
        {"at the cap", 1004, 0, 30, 0, 500, 50, 30, 290, 290, 30},
        {"above the cap ends", 1004, 0, 45, 7, 500, 50, 45, 290, 290, 30},
        {"nothing to add, below the need", 1001, 0, 5, 10, 0, 50, 5, 10, 100, 40},
        {"nothing to add, need already reached", 1001, 0, 5, 100, 0, 50, 6, 0, 120, 40},
        {"level table shorter than the cap", 1001, 0, 9, 0, 100000, 10, 10, 180, 180, 10},
        {"evolved cap", 1001, 1, 49, 0, 100000, 60, 50, 980, 980, 50},
    };
    for (const LevelCase& c : cases) {
        levelTable(c.tableRows);
        const Record master = DataMaster::getInstance()->getCharaData(c.charaId);
        Record card = cardAt(c.charaId, c.status, c.level, c.levelExp);
        const int vocal = card["VOCAL"].asInt(), perform = card["PERFORM"].asInt(), visual = card["VISUAL"].asInt();
        du()->calcLvUp(card, master, c.exp);
        const int gained = c.level2 - (c.level > c.maxLv ? c.level2 : c.level);
        EXPECT_EQ(card["LEVEL"].asInt(), c.level2) << c.name;
        EXPECT_EQ(card["LEVEL_EXP"].asInt(), c.levelExp2) << c.name;
        EXPECT_EQ(card["NEED_EXP"].asInt(), c.needExp) << c.name;
        EXPECT_EQ(card["MAX_LV"].asInt(), c.maxLv) << c.name;
        EXPECT_EQ(card["VOCAL"].asInt(), vocal + 3 * gained) << c.name;
        EXPECT_EQ(card["PERFORM"].asInt(), perform + 4 * gained) << c.name;
        EXPECT_EQ(card["VISUAL"].asInt(), visual + 5 * gained) << c.name;
    }
}

TEST_F(GrowthTest, ExperienceToTheCapSumsTheNeedsLeft) {
    struct Case {
        int charaId, level, levelExp, tableRows, expected;
    };
    const std::vector<Case> cases = {
        {1004, 30, 290, 50, -290},       // at the cap: minus the bar
        {1004, 29, 100, 50, 290 - 100},  // one below
        {1001, 38, 0, 50, 760 + 780},
        {1001, 8, 0, 10, 160 + 180},     // cap lowered to the table's ten rows
        {1004, 45, 3, 50, -3},           // above the cap
    };
    for (const Case& c : cases) {
        levelTable(c.tableRows);
        EXPECT_EQ(du()->getMaxLvNeedExp(cardAt(c.charaId, 0, c.level, c.levelExp),
                                        DataMaster::getInstance()->getCharaData(c.charaId)),
                  c.expected)
            << c.charaId << " level " << c.level;
    }
}

TEST_F(GrowthTest, CardListRefreshAndBeginnerPeriod) {
    du()->setJoinUserCharaData();
    EXPECT_EQ(du()->userCharaList.size(), 7u);

    const long long created = du()->userInfo_get()["SYSTEM_FIRST_TIME"].asInt();
    ASSERT_GT(created, 0);
    engine::Clock::pin(static_cast<time_t>(created + 691200));
    EXPECT_TRUE(du()->isBeginerItemDrop());
    engine::Clock::pin(static_cast<time_t>(created + 691201));
    EXPECT_FALSE(du()->isBeginerItemDrop());
}

}  // namespace
}  // namespace growthtest
