// The evolve panel: its candidates, the list and the slider, the choice of two partners, the
// status frame and the start button, the start checks and the confirmation, the evolve's writes
// and log, and an evolve whose card cannot be stored.
#include <algorithm>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/lesson/NodeGameLessonEvolveList.h"
#include "scenes/lesson/TrainingFixture.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonSlider.h"

namespace lessontest {
namespace {

using records::intOf;
using records::textOf;

// The base: card 1 of master 2003 (SR: caps 50 and 60), affection full (50) unless given.
class EvolveTest : public TrainingTest {
protected:
    // Given columns replace the defaults, so LOVE 49 alone turns the full base into one just below
    // its cap. LEVEL_EXP 40 stays under the 100 a level needs.
    void addBase(const Record& columns = {}) {
        Record base = {{"LOVE", 50}, {"LEVEL", 10}, {"LEVEL_EXP", 40}};
        for (const auto& [key, value] : columns) base[key] = value;
        addTrainingCard(1, 3, base);
    }
    // Hides the fixture's buttonOf for the card list: inside this class the name looks through the
    // evolve panel's candidates. Null when the card is not listed.
    static NodeCommonCharaButton* buttonOf(NodeGameLessonEvolveList* panel, int userCharaId) {
        for (NodeCommonCharaButton* button : panel->candidateButtons())
            if (button->userCharaId == userCharaId) return button;
        return nullptr;
    }
    // Sends the tap event straight to the panel, past the button's own enabled flag, which lets a
    // test try a greyed copy. It also hides the fixture's tap at a screen position.
    static void tap(NodeGameLessonEvolveList* panel, int userCharaId) {
        panel->eventFromView("onCommonCharaTap", buttonOf(panel, userCharaId));
    }
    // The start button holds its menu item under tag 1, and the picture is that item's normal
    // image. A failed cast gives an empty name, so the mismatch shows up in the comparison.
    static std::string startPicture(NodeGameLessonEvolveList* panel) {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(panel->startButton->getChildByTag(1));
        auto* sprite = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
        return sprite ? sprite->getResourceName() : "";
    }
    static std::vector<int> candidateIds(NodeGameLessonEvolveList* panel) {
        std::vector<int> ids;
        for (const Record& row : panel->evolveCandidates) ids.push_back(intOf(row, "ID"));
        return ids;
    }
};

// Runs three setups one after another, each with a fresh panel after the cards are emptied, since
// leftover copies would be listed as candidates.
TEST_F(EvolveTest, CandidatesOnlyAtFullAffectionAndTwoToStart) {
    // Below the master's plain cap: nothing, and the start never acts.
    addBase({{"LOVE", 49}});
    addCards(2, 3, {{"CHARA_ID", masterCard(3)}, {"RARE", 3}});
    NodeGameLessonEvolveList* panel = openEvolve(1);
    EXPECT_TRUE(panel->evolveCandidates.empty());
    EXPECT_FALSE(panel->canEvolve);
    // With no candidates there is no button to tap, so the choice is written directly to reach the
    // check inside onSalePopup.
    du()->lessonPartnerIds = {2, 3};
    panel->onSalePopup(nullptr);
    EXPECT_EQ(popupTitle(), "アイテム不足") << "guarded once more";
    dismissPopup(layer);
    panel->removeFromParent();

    // An evolved base reads the plain cap as well: 50 of 100 lists its copies.
    clearCardsAndTeams();
    addBase({{"STATUS", 1}});
    addTrainingCard(2, 3, {{"STATUS", 1}});
    // Master card 2007 has rarity 3 too (1 + 6 % 4), so leaving it out shows that copies are
    // matched by card and not by rarity.
    addTrainingCard(3, 7);  // another card
    addTrainingCard(4, 3);
    panel = openEvolve(1);
    EXPECT_EQ(candidateIds(panel), (std::vector<int>{2, 4})) << "in list order, evolved copies included";
    EXPECT_TRUE(panel->canEvolve);
    // canEvolve is true here in spite of the base's status, so the refusal for an evolved base
    // comes when the start is pressed with two chosen.
    tap(panel, 2);
    tap(panel, 4);
    panel->onSalePopup(nullptr);
    EXPECT_EQ(popupTitle(), "覚醒済み");
    EXPECT_EQ(textOf(openPopup(layer), "message"), "既に進化済です");
    dismissPopup(layer);
    panel->removeFromParent();

    // One copy: listed, but the evolve cannot start.
    clearCardsAndTeams();
    addBase();
    addTrainingCard(2, 3);
    panel = openEvolve(1);
    EXPECT_EQ(candidateIds(panel), std::vector<int>{2});
    EXPECT_FALSE(panel->canEvolve);
    tap(panel, 2);
    panel->onSalePopup(nullptr);
    EXPECT_EQ(popupTitle(), "") << "fewer than two chosen: nothing";
    EXPECT_EQ(startPicture(panel), "image/lesson/btn_evo_start_off.png");
}

TEST_F(EvolveTest, TeamAndFavouriteCopiesAreGreyedAndTheListIsLaidOutInColumnsOfThree) {
    addBase();
    for (int id = 2; id <= 8; ++id) addTrainingCard(id, 3);
    // The lambda reads the whole stored row, changes FAVORITE and hands it back, so the other
    // columns keep their values. The favourite and the team must be set before the panel opens and
    // greys its buttons.
    du()->userChara_update([&] {
        Record favourite = du()->userChara_get(4);
        favourite["FAVORITE"] = 1;
        return favourite;
    }());
    setTeam(2, {5});
    NodeGameLessonEvolveList* panel = openEvolve(1);
    ASSERT_EQ(panel->candidateButtons().size(), 7u);
    EXPECT_TRUE(buttonOf(panel, 2)->isEnabled);
    EXPECT_FALSE(buttonOf(panel, 4)->isEnabled) << "favourite";
    EXPECT_FALSE(buttonOf(panel, 5)->isEnabled) << "in a team";
    // A sprite child at exactly this position counts as the team mark, so moving the mark means
    // changing it here too.
    auto hasMark = [](NodeCommonCharaButton* button) {
        for (engine::Node* child : button->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
                sprite && sprite->getPosition() == engine::Vec2(20, -24))
                return true;
        return false;
    };
    EXPECT_TRUE(hasMark(buttonOf(panel, 5)));
    EXPECT_FALSE(hasMark(buttonOf(panel, 4)));
    tap(panel, 5);
    EXPECT_TRUE(du()->lessonPartnerIds.empty()) << "a greyed copy sends no tap; none reaches the choice";

    // Seven candidates: three columns, buttons from the top of each column.
    EXPECT_EQ(buttonOf(panel, 2)->getPosition(), engine::Vec2(67, 318));
    // Column and row follow from the list position: card 4 is the third candidate and closes the
    // first column, 248 below its top; card 5 opens the second column at 67 + 134 = 201.
    EXPECT_EQ(buttonOf(panel, 4)->getPosition(), engine::Vec2(67, 70));
    EXPECT_EQ(buttonOf(panel, 5)->getPosition(), engine::Vec2(201, 318));
    EXPECT_EQ(buttonOf(panel, 8)->getPosition(), engine::Vec2(335, 318));
    // Three columns need 3 x 134 + 10 = 412, less than the view, so the container takes the width
    // 540.
    EXPECT_EQ(panel->listView->getInnerContainerSize(), engine::Size(540, 390)) << "at least the view's width";
    EXPECT_FLOAT_EQ(panel->listView->getScale(), 0.84f);
    // The view does not scroll (content as wide as the view): the slider stays at its start.
    panel->slider->setValue(0.5f);
    panel->onListScrolled();
    EXPECT_FLOAT_EQ(panel->slider->value, 0.0f);
    EXPECT_EQ(buttonOf(panel, 2)->getTag(), intOf(du()->userCharaList[1], "_TARGET_INDEX"));
}

TEST_F(EvolveTest, WideListMovesTheSlider) {
    addBase();
    for (int id = 2; id <= 13; ++id) addTrainingCard(id, 3);  // twelve: four columns
    NodeGameLessonEvolveList* panel = openEvolve(1);
    // 4 x 134 + 10 = 546 is just wider than the view's 540, so four columns are the fewest that
    // scroll; the right end must read as 1 on the slider.
    EXPECT_EQ(panel->listView->getInnerContainerSize(), engine::Size(4 * 134 + 10, 390));
    panel->listView->jumpToRight();
    EXPECT_FLOAT_EQ(panel->slider->value, 1.0f);
}

TEST_F(EvolveTest, ChoiceOrderIsTheOrderOfThePartnerIds) {
    addBase();
    addCards(2, 3, {{"CHARA_ID", masterCard(3)}, {"RARE", 3}});  // A 2, B 3, C 4
    addTrainingCard(5, 3);
    NodeGameLessonEvolveList* panel = openEvolve(1);
    EXPECT_TRUE(panel->currentStatusLayer->isVisible());
    tap(panel, 2);
    tap(panel, 3);
    EXPECT_EQ(startPicture(panel), "image/lesson/btn_evo_start_on.png");
    EXPECT_TRUE(panel->evolvedStatusLayer->isVisible());
    EXPECT_FALSE(panel->currentStatusLayer->isVisible());
    tap(panel, 2);
    EXPECT_EQ(startPicture(panel), "image/lesson/btn_evo_start_off.png");
    EXPECT_TRUE(panel->currentStatusLayer->isVisible());
    EXPECT_TRUE(buttonOf(panel, 2)->toShowFavoriteBtn);
    tap(panel, 4);
    // The number on a button is not its rank in the ids: card 3 has 2 and card 4 gets the 1 left
    // free by card 2, while the ids list 3 first. The evolve goes by the ids.
    EXPECT_EQ(buttonOf(panel, 3)->selectedOrder, 2);
    EXPECT_EQ(buttonOf(panel, 4)->selectedOrder, 1);
    EXPECT_FALSE(buttonOf(panel, 4)->toShowFavoriteBtn);
    EXPECT_EQ(du()->lessonPartnerIds, (std::vector<int>{3, 4}));

    tap(panel, 5);
    EXPECT_EQ(popupTitle(), "レクチャー相手");
    EXPECT_EQ(textOf(openPopup(layer), "message"), "進化レクチャーの相手に\n必要なカードは2枚です。");
    EXPECT_EQ(du()->lessonPartnerIds, (std::vector<int>{3, 4}));
    EXPECT_FALSE(buttonOf(panel, 5)->isSelected);
    dismissPopup(layer);

    // The evolved values: each stat with its raise, the cap raised by 10.
    EXPECT_FALSE(labelsWithText(panel->evolvedStatusLayer, "120").empty()) << "VOCAL 100 + 20";
    EXPECT_FALSE(labelsWithText(panel->evolvedStatusLayer, "/60").empty());
    const auto raise = labelsWithText(panel->evolvedStatusLayer, "+10");
    ASSERT_FALSE(raise.empty());
    EXPECT_EQ(colourOf(raise[0]), "d6006b");
    EXPECT_EQ(colourOf(labelsWithText(panel->evolvedStatusLayer, "120")[0]), "101010");

    // The confirmation: one pop-up at a time; its decision evolves with B first and C second.
    panel->onSalePopup(nullptr);
    panel->onSalePopup(nullptr);
    int popups = 0;
    for (engine::Node* child : panel->getChildren()) popups += child->getTag() == NodeGameLessonEvolveList::kConfirmPopupTag;
    EXPECT_EQ(popups, 1);
    ASSERT_TRUE(tapPicture("image/lesson/btn_team_decision.png"));
    EXPECT_EQ(panel->getChildByTag(NodeGameLessonEvolveList::kConfirmPopupTag), nullptr);
    EXPECT_FALSE(panel->isPopupOpen);
    // The partners' rows stay in the user data after the evolve, so the order of choice can be
    // read here.
    EXPECT_EQ(intOf(du()->evolvePartner1, "ID"), 3);
    EXPECT_EQ(intOf(du()->evolvePartner2, "ID"), 4);
}

TEST_F(EvolveTest, EvolveStoresTheEvolvedCardAndGivesUpThePartners) {
    struct Case {
        const char* what;
        int level, levelExp, storedExp;
    };
    // SR: plain cap 50.
    for (const Case& c : {Case{"at the cap", 50, 100, 0}, Case{"below the cap", 12, 40, 40}}) {
        // At the cap, the full 100 of level 50 is stored as 0; below it, the 40 of level 12 is
        // kept. The level stays the same in both cases.
        clearCardsAndTeams();
        addBase({{"LEVEL", c.level}, {"LEVEL_EXP", c.levelExp}, {"LOVE_EXP", 7}, {"LUCK", 3}, {"SKILL_LEVEL", 4}});
        addTrainingCard(2, 3);
        addTrainingCard(3, 3);
        NodeGameLessonEvolveList* panel = openEvolve(1);
        tap(panel, 3);
        tap(panel, 2);
        server.clearLog();
        // The counter is reset after the panel has opened, so it covers the database work of
        // doEvolve alone.
        userdb::UserDb::resetCounters();
        panel->doEvolve();
        EXPECT_EQ(userdb::UserDb::counters().opens, 0) << c.what << ": the reads and writes on the kept connection";

        const Record stored = du()->userChara_get(1);
        EXPECT_EQ(intOf(stored, "STATUS"), 1) << c.what;
        EXPECT_EQ(intOf(stored, "LOVE"), 0) << c.what;
        // Each stat starts at 100 and gains its own raise: 10, 20, 30 and 40.
        EXPECT_EQ(intOf(stored, "LIFE"), 110) << c.what;
        EXPECT_EQ(intOf(stored, "VOCAL"), 120) << c.what;
        EXPECT_EQ(intOf(stored, "PERFORM"), 130) << c.what;
        EXPECT_EQ(intOf(stored, "VISUAL"), 140) << c.what;
        EXPECT_EQ(intOf(stored, "LEVEL_MAX"), 60) << c.what;
        EXPECT_EQ(intOf(stored, "LEVEL_EXP"), c.storedExp) << c.what;
        EXPECT_EQ(intOf(stored, "LEVEL"), c.level) << c.what;
        for (const char* kept : {"LOVE_EXP", "LUCK", "SKILL_LEVEL"})
            EXPECT_EQ(intOf(stored, kept), intOf(du()->lessonBaseBefore, kept)) << kept;
        // The card before is a mix: it carries the stored experience and the emptied affection,
        // but the old status and cap.
        EXPECT_EQ(intOf(du()->lessonBaseBefore, "LEVEL_EXP"), c.storedExp) << c.what;
        EXPECT_EQ(intOf(du()->lessonBaseBefore, "LOVE"), 0) << c.what;
        EXPECT_EQ(intOf(du()->lessonBaseBefore, "STATUS"), 0) << c.what;
        EXPECT_EQ(intOf(du()->lessonBaseBefore, "LEVEL_MAX"), 50) << c.what;
        EXPECT_EQ(intOf(du()->lessonResult, "RESULT_TYPE"), 1) << c.what;
        EXPECT_EQ(intOf(du()->lessonResult, "GIRL_NO"), 3) << c.what;
        EXPECT_EQ(intOf(du()->evolvePartner1, "ID"), 3) << c.what;
        EXPECT_EQ(intOf(du()->evolvePartner2, "ID"), 2) << c.what;
        // Master ids, not owned ids: both partners are copies of card 2003, so it appears twice.
        EXPECT_EQ(du()->lessonSkillRateIds, (std::vector<int>{masterCard(3), masterCard(3)}));
        EXPECT_TRUE(du()->lessonPartnerIds.empty());
        EXPECT_EQ(intOf(du()->userChara_get(2), "ID"), 0);
        EXPECT_EQ(intOf(du()->userChara_get(3), "ID"), 0);
        // The log may arrive some frames later, so the request is awaited before it is read.
        ASSERT_TRUE(runUntil([&] { return server.requestCount("/api/v1/userlog/deletedchra/") == 1; }));
        const auto logs = deletedLogs();
        ASSERT_EQ(logs.size(), 1u);
        ASSERT_EQ(logs[0].size(), 2u);
        for (const Record& card : logs[0]) EXPECT_EQ(textOf(card, "rid"), "4");
        panel->removeFromParent();
        // Waits out the reports still in flight, which could otherwise count in the next case's
        // log.
        settle();
    }
}

TEST_F(EvolveTest, UnstoredCardKeepsThePartnersAndPostsNothing) {
    addBase();
    addTrainingCard(2, 3);
    addTrainingCard(3, 3);
    NodeGameLessonEvolveList* panel = openEvolve(1);
    tap(panel, 2);
    tap(panel, 3);
    const int coins = du()->userCoin;
    server.clearLog();
    failCardWrites();
    panel->doEvolve();
    clearStatementHook();
    EXPECT_EQ(popupTitle(), "保存エラー");
    EXPECT_EQ(intOf(du()->userChara_get(1), "STATUS"), 0);
    EXPECT_EQ(intOf(du()->userChara_get(1), "LOVE"), 50);
    EXPECT_EQ(intOf(panel->baseUserCharaData, "STATUS"), 0) << "the panel's card is unchanged";
    EXPECT_EQ(intOf(du()->userChara_get(2), "ID"), 2);
    EXPECT_EQ(intOf(du()->userChara_get(3), "ID"), 3);
    EXPECT_EQ(du()->lessonPartnerIds, (std::vector<int>{2, 3}));
    EXPECT_EQ(du()->userCoin, coins);
    // A count of zero means something only once no request is in flight.
    settle();
    EXPECT_EQ(server.requestCount("/api/v1/userlog/deletedchra/"), 0u);

    dismissPopup(layer);
    panel->doEvolve();
    EXPECT_EQ(intOf(du()->userChara_get(1), "STATUS"), 1) << "the same evolve goes through once it can be stored";
    // A raise already applied to the panel's card by the failed attempt would give 100 + 20 + 20 =
    // 140 here.
    EXPECT_EQ(intOf(du()->userChara_get(1), "VOCAL"), 120) << "raised once";
}

TEST_F(EvolveTest, BackSlidesOutOnceAndReportsToTheScene) {
    addBase();
    NodeGameLessonEvolveList* panel = openEvolve(1);
    panel->eventFromView("onSlide", panel->slider);
    panel->onBack(nullptr);
    panel->onBack(nullptr);
    stepSeconds(0.3);
    // The whole event list is compared, so it also shows that the slide was not passed on to the
    // scene and that the second back added nothing.
    EXPECT_EQ(layer->events, std::vector<std::string>{"backToCharaListFromEvolve"});
}

}  // namespace
}  // namespace lessontest
