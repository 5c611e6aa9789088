// The item lesson inside the lesson scene (scenes 64 and 65): the unit grid, the taps and their
// notices, the running cost, the start checks and the item use on the player database.
#include <cmath>
#include <nlohmann/json.hpp>

#include "TrainingFixture.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/lesson/GameLessonTopScene.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "scenes/lesson/NodeGameLessonUseItem.h"
#include "widgets/NodeCommonItemButton.h"
#include "widgets/NodeCommonSlider.h"

namespace lessontest {
namespace {

using records::intOf;
using records::textOf;
using testsupport::contains;
using testsupport::labelTexts;

// Skill items 701 ("VALUE" 0, third in order), 702 ("VALUE" 1, first), 703 ("VALUE" 3, second);
// rare-up items 801 (rarity 1) and 802 (rarity 2).
constexpr int kNoValue = 701, kOneLevel = 702, kThreeLevels = 703, kRareOne = 801, kRareTwo = 802;

// Tests stock the player, open the panel (mostly through open()) and then drive it by calling its
// handlers or sending scene events, with no real touches. Results are read from three places that
// have to agree: the panel's nodes, the lesson fields of du() and the rows of the player database.
class UseItemTest : public TrainingTest {
protected:
    void SetUp() override {
        TrainingTest::SetUp();
        using nlohmann::json;
        // ORDER disagrees with the IDs in both groups: by ORDER the skill items run 702, 703, 701
        // and the rare-up items 802, 801, so a list sorted by ID would be noticed. SYSTEM carries
        // the same 3 or 8 that open() takes as its mode.
        ASSERT_TRUE(content->writeTable("master_sub_item.json",
                                        json::array({{{"ID", kNoValue}, {"ORDER", 3}, {"SYSTEM", 3}, {"NAME", "a"}},
                                                     {{"ID", kOneLevel}, {"ORDER", 1}, {"SYSTEM", 3}, {"NAME", "b"}},
                                                     {{"ID", kThreeLevels}, {"ORDER", 2}, {"SYSTEM", 3}, {"NAME", "c"}},
                                                     {{"ID", kRareTwo}, {"ORDER", 1}, {"SYSTEM", 8}, {"NAME", "d"}},
                                                     {{"ID", kRareOne}, {"ORDER", 2}, {"SYSTEM", 8}, {"NAME", "e"}}})));
        ASSERT_TRUE(content->writeTable("master_sub_item_detail3.json",
                                        json::array({{{"ID", kNoValue}, {"VALUE", 0}},
                                                     {{"ID", kOneLevel}, {"VALUE", 1}},
                                                     {{"ID", kThreeLevels}, {"VALUE", 3}}})));
        // RARE ties a rare-up item to a card rarity: for a card of rarity 1, mode 8 lists 801 and
        // leaves 802 out.
        ASSERT_TRUE(content->writeTable("master_sub_item_detail8.json",
                                        json::array({{{"ID", kRareOne}, {"RARE", 1}}, {{"ID", kRareTwo}, {"RARE", 2}}})));
        // Without this, tables cached before the writes above could hide the new rows.
        DataMaster::getInstance()->clearCache();
        provideAnimationProjects(600);
    }

    // The item lesson of card 1 (master n) in the mode, opened through the scene's card list.
    NodeGameLessonUseItem* open(int mode, const Record& columns = {}, int n = 1) {
        // The card is stored before the scene opens, so it is already there when the scene looks
        // for its cards.
        addTrainingCard(1, n, columns);
        scene = openScene(mode == 3 ? 64 : 65);
        // Returning null lets the caller's ASSERT_NE stop the test; going on would dereference a
        // missing scene.
        if (!scene) return nullptr;
        step(30);
        // The event below has no sender, so the card is chosen through this field instead of by a
        // tap in the list.
        du()->selectedLessonCharaId = 1;
        scene->eventFromView(mode == 3 ? "onLessonBaseSelectedOnSkillupItem" : "onEvolveCharaSelectedOnRareupItem",
                             nullptr);
        // Fifteen frames see the slide-in through. Until it ends the panel ignores onBack, as
        // BackWaitsForTheSlideIn checks.
        step(15);
        return scene->useItem;
    }
    // A fresh panel for the same card, as the cancel-all gives.
    NodeGameLessonUseItem* reopen() {
        // The scene swaps in a new panel here, which picks up stock changed by giveSubItem. Drop
        // pointers taken from the old panel and use the returned one.
        scene->eventFromView("cancelmUseItem", nullptr);
        step(15);
        return scene->useItem;
    }
    // Looked up at each call because the scene replaces its panel after a cancel or a skill item
    // use, and holds null after a rare-up or a completed back. Call it while a panel is open.
    NodeGameLessonUseItem* panel() { return scene->useItem; }
    // The unit is an index into icons, not an item ID; at() throws for an index past the last
    // unit. The icon goes along as the sender, which tells the panel what was tapped.
    void tapUnit(int unit) { panel()->eventFromView("onCommonItemTap", panel()->icons.at(static_cast<size_t>(unit))); }
    std::string popupMessage() { return textOf(openPopup(scene), "message"); }
    int held(int item) { return intOf(du()->userItem_get(item), "ITEM_NUM"); }
    int storedCoins() { return intOf(du()->userInfo_get(), "USER_COIN"); }

    // Null until open() or the test itself sets it. The helpers above use it unchecked, so a scene
    // has to be opened first.
    GameLessonTopScene* scene = nullptr;
};

TEST_F(UseItemTest, UnitsFillColumnsTopDownInItemOrder) {
    // Stock is given in another order than the list shows it. The three rare-up pieces must stay
    // out of the skill panel: 2 + 4 = 6 units, not 9.
    giveSubItem(kThreeLevels, 2);
    giveSubItem(kOneLevel, 4);
    giveSubItem(kRareOne, 3);
    ASSERT_NE(open(3), nullptr);
    ASSERT_EQ(panel()->icons.size(), 6u);
    // Three units to a column, columns 118 apart and rows 128 apart. Unit 4 is the second of the
    // second column: x = 59 + 118 = 177, y = 341 - 128 = 213.
    const engine::Vec2 places[6] = {{59, 341}, {59, 213}, {59, 85}, {177, 341}, {177, 213}, {177, 85}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(panel()->icons[i]->getPosition(), places[i]) << i;
        EXPECT_EQ(panel()->icons[i]->itemId, i < 4 ? kOneLevel : kThreeLevels) << i;
        EXPECT_EQ(panel()->icons[i]->getTag(), i);
    }
    EXPECT_FLOAT_EQ(panel()->listView->getInnerContainerSize().width, 540.0f);
    EXPECT_FLOAT_EQ(panel()->sliderValue(), 0.0f) << "a list no wider than its window";
    EXPECT_FLOAT_EQ(panel()->slider->value, 0.0f);

    // giveSubItem sets the count rather than adding to it. Twelve units fill four columns and keep
    // the width at 540; the thirteenth opens a fifth column and widens the list to 600.
    for (const auto& [stock, width] : {std::pair{8, 540.0f}, std::pair{9, 600.0f}}) {
        giveSubItem(kThreeLevels, stock);  // with the four of the other item: 12 and 13 units
        ASSERT_NE(reopen(), nullptr);
        EXPECT_EQ(panel()->units.size(), static_cast<size_t>(stock + 4));
        EXPECT_FLOAT_EQ(panel()->listView->getInnerContainerSize().width, width) << stock + 4;
    }
}

TEST_F(UseItemTest, ACardWithoutASkillListsNothing) {
    // Items are in stock, so the empty list can come from nothing but the missing skill.
    giveSubItem(kOneLevel, 2);
    ASSERT_NE(open(3, {}, 30), nullptr);  // master 2030 has no skill
    EXPECT_TRUE(panel()->icons.empty());
    EXPECT_TRUE(contains(labelTexts(panel()->listView), "強化できるスキルがありません。"));
    EXPECT_TRUE(contains(labelTexts(panel()->statusFrame), "なし"));
    // The handler still answers on a panel without units: with nothing selected it shows a notice
    // and no confirmation.
    panel()->onSalePopup(nullptr);
    EXPECT_EQ(popupMessage(), "アイテムを一つ以上選択してください。");
}

TEST_F(UseItemTest, SkillTapsStopAtTheTopAndCountTheCost) {
    giveSubItem(kOneLevel, 3);
    // Level 8 is two below the top of 10, so two units worth one level each fill the gap and the
    // third has to be refused.
    ASSERT_NE(open(3, {{"SKILL_LEVEL", 8}, {"LEVEL", 5}}), nullptr);
    tapUnit(0);
    tapUnit(1);
    EXPECT_EQ(du()->lessonPartnerIds, (std::vector<int>{0, 1}));
    EXPECT_EQ(du()->lessonExpTotal, 2);
    EXPECT_EQ(du()->lessonCoinCost, 2 * DataMaster::getInstance()->getLessonCoinByRare(5, 1));
    // The literal pins the table value as well. In these tests the fee of one unit at rarity 1 is
    // 7 coins per card level: 35 at level 5, 28 at level 4, 21 at level 3.
    EXPECT_EQ(du()->lessonCoinCost, 2 * 35);
    EXPECT_TRUE(contains(labelTexts(panel()->preview), "10")) << "the projected skill level";
    EXPECT_TRUE(openPopup(scene).empty());
    tapUnit(2);
    EXPECT_EQ(popupMessage(), "これ以上スキルレベルは上がりません。");
    EXPECT_EQ(textOf(openPopup(scene), "title"), "アイテム素材");
    EXPECT_EQ(du()->lessonPartnerIds.size(), 2u);
    dismissPopup(scene);

    // Dropping one takes its cost and value back and frees its number.
    tapUnit(0);
    // A second tap on a selected unit deselects it. The projected level falls back to 9, which is
    // why unit 2, refused a moment ago, is accepted below.
    EXPECT_EQ(du()->lessonPartnerIds, (std::vector<int>{1}));
    EXPECT_EQ(du()->lessonCoinCost, 35);
    // The remaining numbers are not closed up: unit 1 keeps 2, number 1 is free, and the next unit
    // selected takes it.
    EXPECT_EQ(panel()->icons[1]->selectedOrder, 2);
    tapUnit(2);
    EXPECT_EQ(panel()->icons[2]->selectedOrder, 1) << "the lowest free number";
}

TEST_F(UseItemTest, TheSelectionHasItsMaximum) {
    // An item of VALUE 0 never raises the projected level, so the level check cannot refuse a tap
    // before the limit of 11 units does.
    giveSubItem(kNoValue, 12);
    ASSERT_NE(open(3), nullptr);
    for (int unit = 0; unit < 11; ++unit) tapUnit(unit);
    EXPECT_TRUE(openPopup(scene).empty());
    tapUnit(11);
    EXPECT_EQ(popupMessage(), "アイテムは11個まで選択可能です。");
    EXPECT_EQ(du()->lessonPartnerIds.size(), 11u);
    // The refused twelfth tap must add nothing to the cost.
    EXPECT_EQ(du()->lessonCoinCost, 11 * DataMaster::getInstance()->getLessonCoinByRare(1, 1));
    dismissPopup(scene);

    giveSubItem(kRareOne, 2);
    giveSubItem(kRareTwo, 5);
    ASSERT_NE(open(8), nullptr);
    ASSERT_EQ(panel()->units.size(), 2u) << "only the items of the card's rarity";
    EXPECT_EQ(intOf(panel()->units[0], "ID"), kRareOne);
    tapUnit(0);
    EXPECT_TRUE(panel()->preview->isVisible()) << "exactly one unit: the evolved status";
    tapUnit(1);
    EXPECT_EQ(popupMessage(), "アイテムは1個まで選択可能です。");
    // One unit is still selected and the cost reads 0, because a rare-up is not paid in coins.
    EXPECT_EQ(du()->lessonCoinCost, 0);
}

TEST_F(UseItemTest, StartChecksTheCoins) {
    giveSubItem(kOneLevel, 3);
    ASSERT_NE(open(3, {{"LEVEL", 4}}), nullptr);
    tapUnit(0);
    tapUnit(1);
    const int cost = 2 * 28;
    ASSERT_EQ(du()->lessonCoinCost, cost);
    // The balance is changed after the taps, so the start check has to use the coins held at that
    // moment. One coin short, 55 of 56, is refused, and exactly 56 is enough.
    setUserInfo({{"USER_COIN", cost - 1}});
    panel()->onSalePopup(nullptr);
    EXPECT_EQ(textOf(openPopup(scene), "title"), "コイン不足");
    EXPECT_EQ(popupMessage(), "56必要です。\n所持コイン:55");
    dismissPopup(scene);
    setUserInfo({{"USER_COIN", cost}});
    panel()->onSalePopup(nullptr);
    const Record confirm = openPopup(scene);
    EXPECT_EQ(intOf(confirm, "type"), 3);
    EXPECT_EQ(textOf(confirm, "message"), "使用したアイテムは失われますが、\nよろしいでしょうか？");
    // This is the event that the item use tests send to the scene themselves, in place of the
    // popup's button.
    EXPECT_EQ(textOf(confirm, "positiveSelector"), "onUseItemFromLesson");
}

TEST_F(UseItemTest, SkillItemUseStoresTheCardCoinsAndItems) {
    giveSubItem(kThreeLevels, 2);
    setUserInfo({{"USER_COIN", 1000}});
    // Level 9 is below the top, so the tap is allowed although 9 + 3 = 12 overshoots; the stored
    // level stops at 10.
    ASSERT_NE(open(3, {{"SKILL_LEVEL", 9}, {"LEVEL", 3}}), nullptr);
    tapUnit(0);
    EXPECT_TRUE(openPopup(scene).empty()) << "the test looks at the level before the unit";
    scene->eventFromView("onUseItemFromLesson", nullptr);
    EXPECT_EQ(intOf(du()->userChara_get(1), "SKILL_LEVEL"), 10);
    // The stored row and the copy in memory are checked separately, since a use has to change
    // both.
    EXPECT_EQ(storedCoins(), 1000 - 21);
    EXPECT_EQ(du()->userCoin, 1000 - 21);
    EXPECT_EQ(held(kThreeLevels), 1);
    EXPECT_EQ(intOf(du()->lessonResult, "RESULT_TYPE"), 0);
    EXPECT_EQ(intOf(du()->lessonResult, "GIRL_NO"), 1) << "the master NO";
    // The record from before the use keeps the old level, so it must not follow the card's update.
    EXPECT_EQ(intOf(du()->lessonBaseBefore, "SKILL_LEVEL"), 9);
    EXPECT_TRUE(du()->lessonPartnerIds.empty());
    EXPECT_EQ(du()->lessonCoinCost, 0);
    ASSERT_NE(scene->animation, nullptr) << "gotoLessonAnimationFromUseItem";
    ASSERT_NE(scene->useItem, nullptr) << "a fresh panel";
    EXPECT_EQ(scene->useItem->units.size(), 1u);
}

TEST_F(UseItemTest, RareUpAtTheCapEvolvesTheCardWithoutCoins) {
    giveSubItem(kRareOne, 1);
    setUserInfo({{"USER_COIN", 500}});
    ASSERT_NE(open(8, {{"LEVEL", 30}, {"LEVEL_EXP", 50}, {"LOVE", 20}, {"LIFE", 100}, {"VOCAL", 100}}), nullptr);
    tapUnit(0);
    scene->eventFromView("onUseItemFromLesson", nullptr);
    const Record card = du()->userChara_get(1);
    EXPECT_EQ(intOf(card, "STATUS"), 1);
    EXPECT_EQ(intOf(card, "LIFE"), 110);
    EXPECT_EQ(intOf(card, "VOCAL"), 120);
    EXPECT_EQ(intOf(card, "LEVEL_MAX"), levelCap(1, 1));
    EXPECT_EQ(intOf(card, "LEVEL_EXP"), 0);
    // This record is no plain copy of the old card: its LOVE of 20 and LEVEL_EXP of 50 read 0
    // here, while STATUS still shows the value from before the evolution.
    EXPECT_EQ(intOf(du()->lessonBaseBefore, "LOVE"), 0);
    EXPECT_EQ(intOf(du()->lessonBaseBefore, "LEVEL_EXP"), 0);
    EXPECT_EQ(intOf(du()->lessonBaseBefore, "STATUS"), 0);
    EXPECT_EQ(intOf(du()->lessonResult, "RESULT_TYPE"), 2);
    EXPECT_EQ(storedCoins(), 500);
    EXPECT_EQ(held(kRareOne), 0);
    // Unlike a skill item use, a rare-up leaves no fresh panel behind.
    EXPECT_EQ(scene->useItem, nullptr) << "gotoLessonEvolveAnimationFromUseItem";
    EXPECT_NE(scene->animation, nullptr);
}

TEST_F(UseItemTest, AFailedCardWriteTakesNothing) {
    giveSubItem(kOneLevel, 2);
    setUserInfo({{"USER_COIN", 1000}});
    ASSERT_NE(open(3, {{"SKILL_LEVEL", 2}}), nullptr);
    tapUnit(0);
    // Set after the tap so that the preparing writes go through, and cleared before the checks so
    // that they run without the hook.
    failCardWrites();
    scene->eventFromView("onUseItemFromLesson", nullptr);
    clearStatementHook();
    EXPECT_EQ(intOf(du()->userChara_get(1), "SKILL_LEVEL"), 2);
    EXPECT_EQ(storedCoins(), 1000);
    EXPECT_EQ(du()->userCoin, 1000);
    EXPECT_EQ(held(kOneLevel), 2);
    EXPECT_EQ(textOf(openPopup(scene), "title"), "保存エラー");
    EXPECT_EQ(scene->animation, nullptr);
    EXPECT_EQ(du()->lessonPartnerIds, (std::vector<int>{0})) << "the choice stays";
    // Both records stay empty after a failed use, so nothing can show the result of a lesson that
    // did not happen.
    EXPECT_TRUE(du()->lessonResult.empty());
    EXPECT_TRUE(du()->lessonBaseBefore.empty());
}

TEST_F(UseItemTest, AFailedStatusWriteStoresNothingOfTheLesson) {
    giveSubItem(kOneLevel, 2);
    setUserInfo({{"USER_COIN", 1000}});
    ASSERT_NE(open(3, {{"SKILL_LEVEL", 2}}), nullptr);
    tapUnit(0);
    // This time the failure hits the coins and lasts just for the lambda. Card, items and coins
    // have to be stored together or not at all, so the level must still read 2.
    withStatusWriteFailing([&] { scene->eventFromView("onUseItemFromLesson", nullptr); });
    EXPECT_EQ(intOf(du()->userChara_get(1), "SKILL_LEVEL"), 2) << "the card goes with the coins";
    EXPECT_EQ(held(kOneLevel), 2);
    EXPECT_EQ(storedCoins(), 1000);
    EXPECT_EQ(du()->userCoin, 1000);
    EXPECT_EQ(textOf(openPopup(scene), "title"), "保存エラー");
    EXPECT_EQ(scene->animation, nullptr);
}

TEST_F(UseItemTest, ALevelWithoutANeedShowsAFullBar) {
    // Level 101 has no row in the level table: its need reads 0.
    giveSubItem(kRareOne, 1);
    // Dividing the 10 points by a need of 0 would give an infinite width. The status bar shows its
    // full 150 instead, and the preview bar has to stay finite.
    ASSERT_NE(open(8, {{"LEVEL", 101}, {"LEVEL_EXP", 10}}), nullptr);
    ASSERT_NE(panel()->statusBar, nullptr);
    EXPECT_FLOAT_EQ(panel()->statusBar->getTextureRect().size.width, 150.0f);
    EXPECT_TRUE(std::isfinite(panel()->previewBar->getTextureRect().size.width));
    EXPECT_FLOAT_EQ(panel()->sliderValue(), 0.0f);
}

TEST_F(UseItemTest, BackWaitsForTheSlideIn) {
    giveSubItem(kOneLevel, 1);
    addTrainingCard(1, 1);
    // The steps of open() are repeated by hand because open() runs 15 frames after the event, and
    // the slide-in would be over.
    scene = openScene(64);
    step(30);
    du()->selectedLessonCharaId = 1;
    scene->eventFromView("onLessonBaseSelectedOnSkillupItem", nullptr);
    step(1);
    scene->useItem->onBack(nullptr);  // sliding in: ignored
    tapUnit(0);                        // the icons are not
    EXPECT_EQ(du()->lessonPartnerIds.size(), 1u);
    step(15);
    // The panel is still there 15 frames later, so the early onBack was dropped and not merely put
    // off.
    ASSERT_NE(scene->useItem, nullptr);
    scene->useItem->onBack(nullptr);
    step(15);
    EXPECT_EQ(scene->useItem, nullptr);
    EXPECT_TRUE(scene->charaList->isVisible());
}

}  // namespace
}  // namespace lessontest
