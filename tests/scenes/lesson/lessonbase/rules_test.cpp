// The lesson rules: the skill-level chance of partners and items, the skill roll, luck and its cap,
// the lesson's writes in the player database with its log of partners, and a lesson whose card
// cannot be stored.
#include <algorithm>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "scenes/lesson/NodeGameLessonLessonBase.h"
#include "scenes/lesson/TrainingFixture.h"
#include "support/FaultSweep.h"

namespace lessontest {
namespace {

using records::intOf;

// Tests here call doLesson directly, without the confirm button and its checks, and compare the
// stored cards, items and coins with worked numbers. The skill rolls are scripted where a test
// depends on them.
class LessonRulesTest : public TrainingTest {
protected:
    // The panel's base card changed to card id (its row and master row read again).
    void rebase(NodeGameLessonLessonBase* panel, int id) {
        // initValues takes the base from the selected id, so the id must be set first.
        du()->selectedLessonCharaId = id;
        panel->initValues();
    }
    // Presses a row's plus button n times (a touch and its lift each).
    void plus(NodeGameLessonLessonBase* panel, int row, int n) {
        for (int i = 0; i < n; ++i) {
            panel->plusIndex = row;
            // Each call makes at most one step, and a press beyond the stock leaves the count as
            // it is.
            panel->usePlusItem();
            panel->plusIndex = -1;
        }
    }
    static int rowOf(NodeGameLessonLessonBase* panel, int itemId) {
        for (size_t i = 0; i < panel->lessonItems.size(); ++i)
            if (intOf(panel->lessonItems[i], "ID") == itemId) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(LessonRulesTest, PartnerChanceFollowsTheRarityTableAndTheSameCardRule) {
    struct Case {
        const char* what;
        int baseCard, baseSkill, partnerCard, partnerSkill;
        float chance;
    };
    // The cases cover the plain formula, the cut to 100, and the rule for partners of the same
    // master card, which gives 100 on an SR base but not on an R base.
    const Case cases[] = {
        {"UR base, SR partner: 2 x 30 / 2", 4, 1, 3, 1, 30.0f},
        {"N base, UR partner at 10: 825, used as 100", 1, 1, 8, 10, 100.0f},
        {"SR base, the same card: 100", 3, 5, 3, 1, 100.0f},
        {"R base, the same card: the formula 2 x 50 / 2", 2, 1, 2, 1, 50.0f},
        {"N partner: nothing", 2, 1, 1, 10, 0.0f},
    };
    addTrainingCard(1, 1);
    NodeGameLessonLessonBase* panel = openLessonBase(1);
    for (const Case& c : cases) {
        // The panel is kept for all cases and only the cards change, so rebase must run after the
        // new rows are in.
        clearCardsAndTeams();
        addTrainingCard(1, c.baseCard, {{"SKILL_LEVEL", c.baseSkill}});
        addTrainingCard(2, c.partnerCard, {{"SKILL_LEVEL", c.partnerSkill}});
        rebase(panel, 1);
        du()->lessonPartnerIds = {2};
        EXPECT_FLOAT_EQ(panel->getSkillLvUpPercent(), c.chance) << c.what;
        // The partner's master id is listed even when it adds nothing, as in the N partner case
        // with a chance of 0.
        EXPECT_EQ(du()->lessonSkillRateIds, std::vector<int>{masterCard(c.partnerCard)}) << c.what;
    }
    // Rarities and kinds outside the built-in tables count nothing.
    EXPECT_EQ(DataMaster::getLvUpKeisuByRare(5, 2), 0.0f);
    EXPECT_EQ(DataMaster::getLvUpKeisuByRare(2, 0), 0.0f);
    EXPECT_EQ(DataMaster::getLvUpKeisuByItem(2, 4), 0);
}

TEST_F(LessonRulesTest, ItemChanceHasNoCapOfItsOwnAndTheLessonUsesItWhole) {
    // R base at skill 4: one kind-2 item gives 18 x 10 / 5 = 36, three give 108.
    addTrainingCard(1, 2, {{"SKILL_LEVEL", 4}});
    giveSubItem(kSkillItem, 3);
    NodeGameLessonLessonBase* panel = openLessonBase(1);
    panel->onTabBtn(panel->itemsTabButton);
    const int row = rowOf(panel, kSkillItem);
    plus(panel, row, 1);
    EXPECT_FLOAT_EQ(panel->itemSkillRate, 36.0f);
    plus(panel, row, 2);
    EXPECT_FLOAT_EQ(panel->itemSkillRate, 108.0f);
    // The cap applies to the number on the screen. The rate kept for the lesson stays at 108.
    EXPECT_FLOAT_EQ(panel->shownSkillChance(), 100.0f) << "shown capped";

    // Fixes the next random number, so the outcome of the skill roll does not vary between runs.
    engine::Random::scriptArc4({99});
    panel->doLesson();
    EXPECT_EQ(intOf(du()->userChara_get(1), "SKILL_LEVEL"), 5) << "99 is below 108";
    // All three items were used, and the rate starts again from 0 for the next lesson.
    EXPECT_EQ(intOf(du()->userItem_get(kSkillItem), "ITEM_NUM"), 0);
    EXPECT_FLOAT_EQ(panel->itemSkillRate, 0.0f);
}

TEST_F(LessonRulesTest, OneRollPerLessonDecidesTheSkillLevel) {
    struct Case {
        const char* what;
        int baseCard, skillLevel;
        uint32_t roll;
        int after;
    };
    // UR base 2004 at skill 1 with an SR partner at skill 1: chance 30. Card 2030 has no skill
    // (its R base with a UR partner at 10 would have the chance 100).
    const Case cases[] = {
        {"remainder 29 rises", 4, 1, 29, 2}, {"remainder 30 does not", 4, 1, 30, 1},
        {"remainder 29 of 129", 4, 1, 129, 2}, {"level 10 stays", 4, 10, 0, 10},
        {"no skill never rises", 30, 1, 0, 1},
    };
    for (const Case& c : cases) {
        clearCardsAndTeams();
        addTrainingCard(1, c.baseCard, {{"SKILL_LEVEL", c.skillLevel}});
        // Card 2030 gets the strongest partner, so that the chance cannot be what keeps its level
        // down, only the missing skill.
        addTrainingCard(2, c.baseCard == 30 ? 8 : 3, {{"SKILL_LEVEL", c.baseCard == 30 ? 10 : 1}});
        NodeGameLessonLessonBase* panel = openLessonBase(1);
        du()->lessonPartnerIds = {2};
        // The second number is a spare. It must still be there after the lesson, which shows that
        // one roll was taken, also at level 10 and for a card without a skill.
        engine::Random::scriptArc4({c.roll, 7});
        panel->doLesson();
        EXPECT_EQ(intOf(du()->userChara_get(1), "SKILL_LEVEL"), c.after) << c.what;
        EXPECT_EQ(engine::Random::scriptedArc4Left(), 1u) << c.what << ": one roll taken";
        // Each case opens a panel of its own, so the old one is removed and its posts are allowed
        // to end first.
        panel->removeFromParent();
        settle();
    }
}

TEST_F(LessonRulesTest, LuckIsCutToTheRaritysMaximum) {
    // N card: "MAX_LUCK" 10. 8 + 3 ends at 10; 5 + 3 is 8.
    for (int start : {8, 5}) {
        clearCardsAndTeams();
        addTrainingCard(1, 1, {{"LUCK", start}});
        // Three copies of the base's master card, with ids 2 to 4. The luck they bring is set by
        // hand below.
        addCards(2, 3, {{"CHARA_ID", masterCard(1)}});
        NodeGameLessonLessonBase* panel = openLessonBase(1);
        du()->lessonPartnerIds = {2, 3, 4};
        du()->lessonLuckTotal = 3;
        panel->doLesson();
        EXPECT_EQ(intOf(du()->userChara_get(1), "LUCK"), std::min(start + 3, 10)) << start;
        panel->removeFromParent();
        settle();
    }
}

TEST_F(LessonRulesTest, ElevenPartnersCostElevenPricesAndAreLoggedAndGone) {
    // Base: N card 2005 at level 4 (price 7 x 4 = 28), 50 experience into it. Partners 2 .. 12.
    addTrainingCard(1, 5, {{"LEVEL", 4}, {"LEVEL_EXP", 50}});
    for (int id = 2; id <= 12; ++id) addTrainingCard(id, 2, {{"LEVEL", 1}});
    du()->selectedLessonCharaId = 1;
    NodeGameLessonCharaList* partners = openList(3);
    // The partners are tapped in the list itself, so the cost and the experience are the list's
    // own sums and not numbers set by the test.
    for (int id = 2; id <= 12; ++id) tapCard(partners, id);
    ASSERT_EQ(du()->lessonPartnerIds.size(), 11u);
    EXPECT_EQ(du()->lessonCoinCost, 11 * 28);
    // doLesson clears the pending totals, so the gain is kept here for the comparison afterwards.
    const int gain = du()->lessonExpTotal;
    ASSERT_GT(gain, 0);
    partners->removeFromParent();

    NodeGameLessonLessonBase* panel = openLessonBase(1);
    server.clearLog();
    const int coins = du()->userCoin;
    // The count starts just before the lesson, so a connection opened by the set-up does not show
    // in it.
    userdb::UserDb::resetCounters();
    panel->doLesson();
    EXPECT_EQ(userdb::UserDb::counters().opens, 0) << "the reads and writes on the kept connection";

    EXPECT_EQ(du()->userCoin, coins - 11 * 28);
    // Reads the coins from the database again. The check above covers the value in memory, the one
    // below the stored value.
    du()->setUserStatus();
    EXPECT_EQ(du()->userCoin, coins - 11 * 28) << "stored";
    for (int id = 2; id <= 12; ++id) EXPECT_EQ(intOf(du()->userChara_get(id), "ID"), 0) << id;
    Record stored = du()->userChara_get(1);
    // A copy of the base as it was before the lesson. Running calcLvUp on it with the same gain
    // gives the level and the remainder that the stored card must have, and the kept record itself
    // stays at level 4.
    Record expected = du()->lessonBaseBefore;
    du()->calcLvUp(expected, DataMaster::getInstance()->getCharaData(masterCard(5)), gain);
    EXPECT_EQ(intOf(stored, "LEVEL"), intOf(expected, "LEVEL"));
    EXPECT_EQ(intOf(stored, "LEVEL_EXP"), intOf(expected, "LEVEL_EXP"));
    EXPECT_EQ(intOf(du()->lessonBaseBefore, "LEVEL"), 4);
    EXPECT_EQ(intOf(du()->lessonResult, "RESULT_TYPE"), 0);
    EXPECT_EQ(intOf(du()->lessonResult, "GIRL_NO"), 5) << "the master card's NO";
    EXPECT_TRUE(du()->evolvePartner1.empty());
    EXPECT_TRUE(du()->lessonPartnerIds.empty());
    EXPECT_EQ(du()->lessonCoinCost, 0);
    EXPECT_EQ(du()->lessonExpTotal, 0);
    EXPECT_EQ(du()->lessonLuckTotal, 0);
    // The cap must follow the new level, or the next lesson would be limited by what the card
    // needed before this one.
    EXPECT_EQ(panel->expCap, du()->getMaxLvNeedExp(stored, DataMaster::getInstance()->getCharaData(masterCard(5))));

    // The log is posted in the background, so the test runs frames until the server has received
    // it.
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/api/v1/userlog/deletedchra/") == 1; }));
    const std::vector<RecordList> logs = deletedLogs();
    ASSERT_EQ(logs.size(), 1u);
    ASSERT_EQ(logs[0].size(), 11u);
    for (const Record& card : logs[0]) {
        // The log carries its values as text, so they are compared as strings.
        EXPECT_EQ(records::textOf(card, "rid"), "2");
        EXPECT_EQ(records::textOf(card, "cid"), std::to_string(masterCard(2)));
    }
}

TEST_F(LessonRulesTest, ItemLessonConsumesTheUsedCountsAndSendsAnEmptyLog) {
    addTrainingCard(1, 1);
    giveSubItem(kExpItem, 5);
    giveSubItem(kBigExpItem, 1);
    NodeGameLessonLessonBase* panel = openLessonBase(1);
    panel->onTabBtn(panel->itemsTabButton);
    plus(panel, rowOf(panel, kExpItem), 3);
    // The second press is refused because the stock is 1, so this item counts once in the 800
    // below.
    plus(panel, rowOf(panel, kBigExpItem), 2);  // one in stock
    EXPECT_EQ(du()->lessonExpTotal, 3 * 100 + 500);
    server.clearLog();
    panel->doLesson();

    EXPECT_EQ(intOf(du()->userItem_get(kExpItem), "ITEM_NUM"), 2);
    EXPECT_EQ(intOf(du()->userItem_get(kBigExpItem), "ITEM_NUM"), 0);
    // 800 experience at 100 a level raises the card by eight levels, from 1 to 9.
    EXPECT_EQ(intOf(du()->userChara_get(1), "LEVEL"), 1 + 800 / kExpPerLevel);
    // The panel's own copy of the stock must be read again too: 5 less the 3 used.
    EXPECT_EQ(intOf(panel->itemStocks[rowOf(panel, kExpItem)], "ITEM_NUM"), 2);
    EXPECT_EQ(panel->usedCounts, std::vector<int>(panel->lessonItems.size(), 0));
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/api/v1/userlog/deletedchra/") == 1; }));
    ASSERT_EQ(deletedLogs().size(), 1u);
    EXPECT_TRUE(deletedLogs()[0].empty()) << "sent also when empty";

    // The panel shows what is left once the posts are done.
    settle();
    layer->events.clear();
    // Refreshes the labels and then reports two events. The list update comes before the change to
    // the animation.
    panel->gotoAnimation();
    EXPECT_EQ(panel->stockLabels[rowOf(panel, kExpItem)]->getString(), "2");
    EXPECT_EQ(panel->usedLabels[rowOf(panel, kExpItem)]->getString(), "0");
    EXPECT_EQ(layer->events, (std::vector<std::string>{"updateListByLesson", "gotoLessonAnimation"}));
}

TEST_F(LessonRulesTest, UnstoredCardTakesNothingAndPostsNothing) {
    addTrainingCard(1, 1, {{"LEVEL", 3}});
    addCards(2, 2, {{"CHARA_ID", masterCard(2)}, {"RARE", 2}});
    giveSubItem(kExpItem, 4);
    NodeGameLessonLessonBase* panel = openLessonBase(1);

    // Partners on the cards tab.
    du()->lessonPartnerIds = {2, 3};
    du()->lessonCoinCost = 42;
    du()->lessonExpTotal = 120;
    const int coins = du()->userCoin;
    server.clearLog();
    // Writes of the card are refused from here until clearStatementHook, which must run before the
    // checks so that they read the database undisturbed.
    failCardWrites();
    panel->doLesson();
    clearStatementHook();
    EXPECT_EQ(popupTitle(), "保存エラー");
    EXPECT_EQ(intOf(du()->userChara_get(1), "LEVEL"), 3);
    EXPECT_EQ(intOf(panel->baseCharaData, "LEVEL"), 3) << "the panel's card is unchanged too";
    EXPECT_EQ(intOf(du()->userChara_get(2), "ID"), 2);
    EXPECT_EQ(intOf(du()->userChara_get(3), "ID"), 3);
    EXPECT_EQ(du()->userCoin, coins);
    // Reads the status again, so a cost that had reached the database but not the memory would
    // show.
    du()->setUserStatus();
    EXPECT_EQ(du()->userCoin, coins);
    // The partners and totals are kept, so the player can try the same lesson again.
    EXPECT_EQ(du()->lessonPartnerIds, (std::vector<int>{2, 3})) << "the pending lesson stays";
    EXPECT_EQ(du()->lessonCoinCost, 42);
    EXPECT_EQ(du()->lessonExpTotal, 120);
    dismissPopup(layer);

    // Items on the items tab.
    panel->onTabBtn(panel->itemsTabButton);
    plus(panel, rowOf(panel, kExpItem), 2);
    failCardWrites();
    panel->doLesson();
    clearStatementHook();
    EXPECT_EQ(popupTitle(), "保存エラー");
    EXPECT_EQ(intOf(du()->userItem_get(kExpItem), "ITEM_NUM"), 4);
    EXPECT_EQ(panel->usedCounts[rowOf(panel, kExpItem)], 2);
    // Gives a late post the time to arrive. Counting at once could miss it.
    settle();
    EXPECT_EQ(server.requestCount("/api/v1/userlog/deletedchra/"), 0u);

    // Once the card can be stored the same lesson goes through.
    dismissPopup(layer);
    // Nothing is chosen again: the two items kept from the refused lesson are used. Their 200
    // experience takes the card from level 3 to 5.
    panel->doLesson();
    EXPECT_EQ(intOf(du()->userItem_get(kExpItem), "ITEM_NUM"), 2);
    EXPECT_EQ(intOf(du()->userChara_get(1), "LEVEL"), 5);
}

// Every statement of a lesson with two partners refused in turn: the card, the coins and the
// partners are stored together or not at all.
TEST_F(LessonRulesTest, EveryFaultPointOfALessonLeavesItWholeOrUndone) {
    addTrainingCard(1, 1, {{"LEVEL", 3}});
    addCards(2, 2, {{"CHARA_ID", masterCard(2)}, {"RARE", 2}});
    // Declared outside because the first function opens the panel and the second one uses it.
    NodeGameLessonLessonBase* panel = nullptr;
    const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints(
        [&] {
            panel = openLessonBase(1);
            du()->lessonPartnerIds = {2, 3};
            du()->lessonCoinCost = 42;
            du()->lessonExpTotal = 120;
        },
        [&] {
            panel->doLesson();
            // The partner list tells how the lesson ended. It is emptied when the lesson is stored
            // and kept when it is not, and in the second case the player must have been told.
            if (!du()->lessonPartnerIds.empty()) {
                EXPECT_EQ(popupTitle(), "保存エラー");
            }
        });
    EXPECT_GT(sweep.endedBefore, 0);
}

}  // namespace
}  // namespace lessontest
