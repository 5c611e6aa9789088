// The lesson confirm panel: the lesson button's checks and pop-ups, the labels and the status
// frame, the item rows with their held buttons, the tabs, the partner frame, the partner button
// and back.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "scenes/lesson/NodeGameLessonLessonBase.h"
#include "scenes/lesson/TrainingFixture.h"
#include "support/Harness.h"
#include "widgets/NodeCommonCharaButton.h"

namespace lessontest {
namespace {

using records::intOf;
using records::textOf;

// Each test opens the panel on base card 1 and reads its public fields and the events its layer
// records. Partners, costs and totals live in the shared user data, so a test can set them there
// and call updateSozaiInfo instead of going through the partner list.
class ConfirmTest : public TrainingTest {
protected:
    // Looks a row up by item id, so the tests need not fix the master order. It gives -1 when no
    // row holds the item, the same value that plusIndex and minusIndex use for no held button.
    static int rowOf(NodeGameLessonLessonBase* panel, int itemId) {
        for (size_t i = 0; i < panel->lessonItems.size(); ++i)
            if (intOf(panel->lessonItems[i], "ID") == itemId) return static_cast<int>(i);
        return -1;
    }
    // The screen centre of a row's plus or minus button.
    static engine::Vec2 buttonCentre(NodeGameLessonLessonBase* panel, int row, bool plus) {
        // The walk goes on after a match, so the last fitting widget in the tree is the one kept.
        engine::Node* found = nullptr;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                auto* widget = dynamic_cast<engine::ui::Widget*>(child);
                // Both buttons of a row carry the row number as their tag. Position tells them
                // apart: the plus button lies right of x 400 and the minus button does not.
                if (widget && widget->getTag() == row && widget->isTouchEnabled() &&
                    (widget->getPositionX() > 400) == plus)
                    found = widget;
                walk(child);
            }
        };
        walk(panel->itemContainer);
        // A negative position marks a missing button. The caller checks x before it touches the
        // screen there.
        if (!found) return engine::Vec2(-1, -1);
        const engine::Size size = found->getContentSize();
        // The point is half the button's size in its own space, turned into world space, so it
        // holds wherever the scroll view has placed the row.
        return found->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    // Names the picture a tab button shows in its normal state, which is how the tests tell the
    // chosen tab from the other. It is empty when the normal image is not a sprite.
    static std::string pictureOf(engine::MenuItemImage* item) {
        auto* sprite = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        return sprite ? sprite->getResourceName() : "";
    }
};

// Each part clears one obstacle and meets the next: no partner, then too few coins, then a partner
// of rarity 2. The last parts have no obstacle left, or move to the items tab.
TEST_F(ConfirmTest, LessonButtonChecksInOrder) {
    addTrainingCard(1, 1, {{"LEVEL", 2}});
    addTrainingCard(2, 1);   // N partner
    addTrainingCard(3, 2);   // R partner
    NodeGameLessonLessonBase* panel = openLessonBase(1);

    panel->onConfirmLesson(nullptr);
    EXPECT_EQ(popupTitle(), "相手がいません");
    EXPECT_EQ(textOf(openPopup(layer), "message"), "レッスン相手を選んでください。");
    EXPECT_EQ(intOf(openPopup(layer), "type"), 0);
    dismissPopup(layer);

    du()->lessonPartnerIds = {2};
    du()->lessonCoinCost = 100;
    // One coin short of the cost of 100, so the cost label turns red and the lesson stops at the
    // coin check.
    du()->userCoin = 99;
    panel->updateSozaiInfo();
    EXPECT_EQ(colourOf(panel->coinLabel), "d80000");
    panel->onConfirmLesson(nullptr);
    EXPECT_EQ(popupTitle(), "コイン不足");
    dismissPopup(layer);

    // The rare partner comes first and a common one last, so the warning must come from looking at
    // the whole list and not just its last entry.
    du()->lessonPartnerIds = {3, 2};
    du()->userCoin = 100;
    panel->updateSozaiInfo();
    EXPECT_EQ(colourOf(panel->coinLabel), "333333") << "coins equal to the cost";
    panel->onConfirmLesson(nullptr);
    const Record warning = openPopup(layer);
    EXPECT_EQ(textOf(warning, "title"), "警告");
    EXPECT_EQ(intOf(warning, "type"), 3);
    EXPECT_EQ(textOf(warning, "positiveSelector"), "onLessonConfirmed");
    EXPECT_EQ(intOf(du()->userChara_get(3), "ID"), 3) << "nothing done before the answer";
    dismissPopup(layer);

    // Only N partners go straight on, and coins equal to the cost pass.
    du()->lessonPartnerIds = {2};
    panel->updateSozaiInfo();
    panel->onConfirmLesson(nullptr);
    EXPECT_EQ(popupTitle(), "");
    // A card that is gone reads back as a record without an id, which intOf gives as 0.
    EXPECT_EQ(intOf(du()->userChara_get(2), "ID"), 0) << "the partner was used";
    // The cost of 100 was taken from exactly 100 coins.
    EXPECT_EQ(du()->userCoin, 0);

    // The items tab with nothing used.
    panel->onTabBtn(panel->itemsTabButton);
    panel->onConfirmLesson(nullptr);
    EXPECT_EQ(popupTitle(), "プログラム");
    EXPECT_EQ(textOf(openPopup(layer), "message"), "プログラムを選んでください。");
}

TEST_F(ConfirmTest, StatusFrameShowsTheChanceAndTheAfterLayerOnlyWithExperience) {
    // UR base 2004 at skill 2 with two kind-2 items: 2 x 6 x 10 / 3 = 40.
    addTrainingCard(1, 4, {{"SKILL_LEVEL", 2}});
    giveSubItem(kSkillItem, 2);
    NodeGameLessonLessonBase* panel = openLessonBase(1);
    EXPECT_EQ(panel->afterStatusLayer, nullptr);
    panel->onTabBtn(panel->itemsTabButton);
    // usePlusItem works on the row in plusIndex, so the row is set first. Going back to -1
    // afterwards stands for the lifted finger.
    panel->plusIndex = rowOf(panel, kSkillItem);
    panel->usePlusItem();
    panel->usePlusItem();
    panel->plusIndex = -1;
    // The status frame is built from the current totals when this is called, so it must follow the
    // item steps.
    panel->setBaseCharaInfo();
    const auto forty = labelsWithText(panel->statusFrame, "40");
    ASSERT_EQ(forty.size(), 1u);
    // The number is pink while there is a chance, and the percent sign beside it keeps the normal
    // text colour.
    EXPECT_EQ(colourOf(forty[0]), "ff5a98");
    const auto sign = labelsWithText(panel->statusFrame, "％");
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_EQ(colourOf(sign[0]), "333333");
    EXPECT_FALSE(labelsWithText(panel->statusFrame, "スキル4（Lv.2/10）").empty());
    EXPECT_EQ(panel->afterStatusLayer, nullptr) << "skill items give no experience";

    // At skill level 10 the chance shows 0; a card without a skill shows "なし".
    clearCardsAndTeams();
    addTrainingCard(1, 4, {{"SKILL_LEVEL", 10}});
    du()->selectedLessonCharaId = 1;
    // The card behind the panel was replaced, so its row and master data must be read again before
    // the frame is drawn.
    panel->initValues();
    panel->setBaseCharaInfo();
    ASSERT_EQ(labelsWithText(panel->statusFrame, "0").size(), 1u);
    EXPECT_EQ(colourOf(labelsWithText(panel->statusFrame, "0")[0]), "333333");
    clearCardsAndTeams();
    addTrainingCard(1, 30);
    panel->initValues();
    panel->setBaseCharaInfo();
    EXPECT_FALSE(labelsWithText(panel->statusFrame, "なし").empty());

    // With experience the after layer shows the new level in pink, fading in turn with the current.
    du()->lessonExpTotal = 250;
    panel->setBaseCharaInfo();
    ASSERT_NE(panel->afterStatusLayer, nullptr);
    EXPECT_EQ(colourOf(labelsWithText(panel->afterStatusLayer, "3")[0]), "ff5a98");
    // The after layer starts out transparent, and the two layers then trade places: first the
    // current one is gone and the new one full, then the other way round.
    EXPECT_EQ(panel->afterStatusLayer->getOpacity(), 0);
    stepSeconds(1.6);
    EXPECT_EQ(panel->currentStatusLayer->getOpacity(), 0);
    EXPECT_EQ(panel->afterStatusLayer->getOpacity(), 255);
    stepSeconds(1.5);
    EXPECT_EQ(panel->currentStatusLayer->getOpacity(), 255);
    EXPECT_EQ(panel->afterStatusLayer->getOpacity(), 0);
}

TEST_F(ConfirmTest, ItemRowsInMasterOrderInTheirWindow) {
    addTrainingCard(1, 1);
    // Only one of the five items is owned. The others must still get a row, with a stock of 0.
    giveSubItem(kBigExpItem, 7);
    NodeGameLessonLessonBase* panel = openLessonBase(1);
    std::vector<int> ids;
    for (const Record& item : panel->lessonItems) ids.push_back(intOf(item, "ID"));
    EXPECT_EQ(ids, (std::vector<int>{kExpItem, kBigExpItem, kSkillItem, kSmallSkillItem, kBothItem}));
    EXPECT_EQ(panel->stockLabels[0]->getString(), "0") << "never owned";
    EXPECT_EQ(panel->stockLabels[1]->getString(), "7");
    EXPECT_EQ(panel->usedCounts.size(), panel->lessonItems.size());
    // Five rows of 114 make 570, more than the window's 302, so the rows have to scroll.
    EXPECT_EQ(panel->itemContainer->getContentSize(), engine::Size(497, 5 * 114));
    EXPECT_EQ(panel->itemView->getContentSize(), engine::Size(497, 302));
    EXPECT_EQ(panel->itemView->getDirection(), engine::ui::ScrollView::Direction::VERTICAL);
    // Without a bounce the rows stop at the ends of the container.
    EXPECT_FALSE(panel->itemView->isBounceEnabled());
    EXPECT_EQ(panel->expPlusButtons.size(), 3u) << "601, 602 and 605 give experience";
    EXPECT_FALSE(panel->itemArea->isVisible()) << "the cards tab first";
}

// A stock of 10 and a level 1 card leave room for more than the four steps expected, so the timing
// alone decides the count.
TEST_F(ConfirmTest, HeldPlusStepsAtTheTouchThenAfterFifteenAndEveryThreeFrames) {
    addTrainingCard(1, 1);
    giveSubItem(kExpItem, 10);
    NodeGameLessonLessonBase* panel = openLessonBase(1);
    panel->onTabBtn(panel->itemsTabButton);
    const int row = rowOf(panel, kExpItem);
    const engine::Vec2 at = buttonCentre(panel, row, true);
    ASSERT_GE(at.x, 0);
    std::vector<int> stepFrames;
    testsupport::touchBegin(at.x, at.y);
    int last = 0;
    // Frame 0 is read before any frame has run, so a step found there was made by the touch
    // itself. The loop ends at 22, before the next step would fall due at 24.
    for (int frame = 0; frame <= 22; ++frame) {
        if (frame > 0) step(1);
        if (panel->usedCounts[row] != last) stepFrames.push_back(frame);
        last = panel->usedCounts[row];
    }
    testsupport::touchEnd(at.x, at.y);
    EXPECT_EQ(stepFrames, (std::vector<int>{0, 15, 18, 21}));
    // The lift resets the held row. Without that the steps would run on during the ten frames
    // below.
    EXPECT_EQ(panel->plusIndex, -1);
    // Four steps of 100 experience each.
    EXPECT_EQ(du()->lessonExpTotal, 400);
    EXPECT_EQ(panel->expLabel->getString(), "400");
    step(10);
    EXPECT_EQ(panel->usedCounts[row], 4) << "no steps after the lift";
}

TEST_F(ConfirmTest, ExperienceStepsStopAtTheCapAndCountsStayWithinTheStock) {
    // N card at level 28 with 50 experience: it needs 150 more to reach 30.
    addTrainingCard(1, 1, {{"LEVEL", 28}, {"LEVEL_EXP", 50}});
    giveSubItem(kExpItem, 5);
    giveSubItem(kSkillItem, 2);
    giveSubItem(kBothItem, 3);
    NodeGameLessonLessonBase* panel = openLessonBase(1);
    // Two levels of 100 each less the 50 already gained leave 150.
    ASSERT_EQ(panel->expCap, 150);
    panel->onTabBtn(panel->itemsTabButton);
    const int exp = rowOf(panel, kExpItem), skill = rowOf(panel, kSkillItem), both = rowOf(panel, kBothItem);
    const engine::Color3B normal = panel->normalPlusColor;
    // Plays one touch and lift for each count: the row is set, one step is made, and the index
    // goes back to -1.
    auto press = [&](int row, bool plus, int times) {
        for (int i = 0; i < times; ++i) {
            (plus ? panel->plusIndex : panel->minusIndex) = row;
            plus ? panel->usePlusItem() : panel->useMinusItem();
            (plus ? panel->plusIndex : panel->minusIndex) = -1;
        }
    };
    press(exp, true, 1);
    EXPECT_EQ(panel->expPlusButtons[0]->getColor(), normal);
    // The cap is compared with the total before the step, not after it. At 100 the step is still
    // allowed and brings the total to 200, and at 200 the next ones are refused.
    press(exp, true, 3);  // 100 < 150: the second step passes the cap, then none
    EXPECT_EQ(panel->usedCounts[exp], 2);
    EXPECT_EQ(du()->lessonExpTotal, 200);
    // The buttons of all three experience items change colour together, since the cap belongs to
    // the card and not to a row.
    for (engine::Node* button : panel->expPlusButtons) EXPECT_NE(button->getColor(), normal);
    press(both, true, 1);
    EXPECT_EQ(panel->usedCounts[both], 0) << "an item with experience waits below the cap too";
    press(skill, true, 3);
    EXPECT_EQ(panel->usedCounts[skill], 2) << "a skill item still steps at the cap, within its stock";
    // Taking one back leaves 100, below the cap of 150, so the plus buttons get their colour back.
    press(exp, false, 1);
    EXPECT_EQ(du()->lessonExpTotal, 100);
    for (engine::Node* button : panel->expPlusButtons) EXPECT_EQ(button->getColor(), normal);
    // This item adds 50, which brings 100 to exactly 150. Its skill value is left out of the rate
    // because it also gives experience.
    press(both, true, 1);
    EXPECT_EQ(du()->lessonExpTotal, 150) << "both values: experience only";
    EXPECT_FLOAT_EQ(panel->itemSkillRate, 180.0f) << "the two skill items alone (90 each)";
    // One item is still used at this point, so the first press brings it to 0 and the other two
    // change nothing.
    press(exp, false, 3);
    EXPECT_EQ(panel->usedCounts[exp], 0) << "never below 0";
}

TEST_F(ConfirmTest, TabsDropWhatTheOtherTabChose) {
    addTrainingCard(1, 1);
    // Adds two copies of the base's master card, with ids 2 and 3.
    addCards(2, 2, {{"CHARA_ID", masterCard(1)}});
    giveSubItem(kExpItem, 3);
    NodeGameLessonLessonBase* panel = openLessonBase(1);
    EXPECT_EQ(pictureOf(panel->cardsTabButton), "image/lesson/btn_lesson_left_on.png");
    // Each total gets a value other than 0, so the checks after the tab change show that all four
    // were cleared.
    du()->lessonPartnerIds = {2, 3};
    du()->lessonCoinCost = 14;
    du()->lessonExpTotal = 8;
    du()->lessonLuckTotal = 2;
    panel->updateSozaiInfo();
    EXPECT_TRUE(panel->filledSozaiFrame->isVisible());

    panel->onTabBtn(panel->itemsTabButton);
    EXPECT_TRUE(du()->lessonPartnerIds.empty());
    EXPECT_EQ(du()->lessonCoinCost, 0);
    EXPECT_EQ(du()->lessonExpTotal, 0);
    EXPECT_EQ(du()->lessonLuckTotal, 0);
    // Neither partner frame belongs to the items tab, so both are hidden, not just the filled one.
    EXPECT_FALSE(panel->filledSozaiFrame->isVisible());
    EXPECT_FALSE(panel->emptySozaiFrame->isVisible());
    EXPECT_TRUE(panel->itemArea->isVisible());
    EXPECT_EQ(pictureOf(panel->cardsTabButton), "image/lesson/btn_lesson_left_off.png");
    EXPECT_EQ(pictureOf(panel->itemsTabButton), "image/lesson/btn_lesson_right_on.png");

    panel->plusIndex = rowOf(panel, kExpItem);
    panel->usePlusItem();
    panel->plusIndex = -1;
    // A tap on the open tab must not count as a change, or it would clear the items already
    // chosen.
    panel->onTabBtn(panel->itemsTabButton);  // already on it
    EXPECT_EQ(panel->usedCounts[rowOf(panel, kExpItem)], 1);

    // Going back drops the items in the same way: the count, its label, the experience and the
    // skill rate all return to 0.
    panel->onTabBtn(panel->cardsTabButton);
    EXPECT_EQ(panel->usedCounts[rowOf(panel, kExpItem)], 0);
    EXPECT_EQ(panel->usedLabels[rowOf(panel, kExpItem)]->getString(), "0");
    EXPECT_EQ(du()->lessonExpTotal, 0);
    EXPECT_FLOAT_EQ(panel->itemSkillRate, 0.0f);
    EXPECT_FALSE(panel->itemArea->isVisible());
    EXPECT_TRUE(panel->emptySozaiFrame->isVisible());
    EXPECT_EQ(pictureOf(panel->cardsTabButton), "image/lesson/btn_lesson_left_on.png");
}

TEST_F(ConfirmTest, PartnerFrameHoldsElevenFixedSlotsAndTheRareFlag) {
    addTrainingCard(1, 1);
    for (int id = 2; id <= 12; ++id) addTrainingCard(id, 1);
    NodeGameLessonLessonBase* panel = openLessonBase(1);
    EXPECT_TRUE(panel->emptySozaiFrame->isVisible());
    // With no experience to gain the label is blank and does not show a 0.
    EXPECT_EQ(panel->expLabel->getString(), "");
    du()->lessonPartnerIds = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    du()->lessonExpTotal = 1234;
    panel->updateSozaiInfo();
    ASSERT_EQ(panel->sozaiIcons.size(), 11u);
    std::map<float, int> perRow;
    // A set of positions drops doubles, so eleven entries mean that no two icons share a slot.
    std::set<std::pair<float, float>> places;
    for (engine::Node* icon : panel->sozaiIcons) {
        ++perRow[icon->getPositionY()];
        places.insert({icon->getPositionX(), icon->getPositionY()});
        EXPECT_FLOAT_EQ(static_cast<NodeCommonCharaButton*>(icon)->iconSize, 98.0f);
    }
    EXPECT_EQ(places.size(), 11u);
    std::vector<int> rows;
    // The map is ordered by height from the lowest row, so it is read backwards to list the rows
    // from the top.
    for (auto it = perRow.rbegin(); it != perRow.rend(); ++it) rows.push_back(it->second);
    EXPECT_EQ(rows, (std::vector<int>{4, 3, 4}));
    EXPECT_FALSE(panel->hasRareSozai);
    EXPECT_EQ(panel->expLabel->getString(), "1,234");

    addTrainingCard(13, 2);
    // Swaps the last common partner for the rare one. The flag has to be worked out again on each
    // update, even when the number of partners stays the same.
    du()->lessonPartnerIds.back() = 13;
    panel->updateSozaiInfo();
    EXPECT_TRUE(panel->hasRareSozai) << "a partner of rarity 2";
    // A tap on an icon reaches the panel, which ignores it.
    panel->eventFromView("onCommonCharaTap", panel->sozaiIcons[0]);
    EXPECT_TRUE(layer->events.empty());
}

TEST_F(ConfirmTest, PartnerButtonAndBackSlideOutAndReportOnce) {
    addTrainingCard(1, 1);
    NodeGameLessonLessonBase* panel = openLessonBase(1);
    layer->showCharaDetailPopup({{"type", 25}, {"userCharaId", 1}});
    ASSERT_NE(layer->getChildByTag(OverlayTag::kCharaDetail), nullptr);
    // The card detail lies over the panel, so this tap must neither slide the panel out nor report
    // anything.
    panel->onSozaiSelectBtn(nullptr);
    stepSeconds(0.3);
    EXPECT_TRUE(layer->events.empty()) << "ignored under the card detail";
    layer->closeCharaDetailPopup();
    step(10);

    panel->onSozaiSelectBtn(nullptr);
    // The loading overlay is up as soon as the tap is taken, before the slide has ended.
    EXPECT_NE(layer->getChildByTag(OverlayTag::kLoading), nullptr);
    // A second tap during the slide must not report the selection twice. The event comes only when
    // the slide is over, hence the wait.
    panel->onSozaiSelectBtn(nullptr);
    stepSeconds(0.3);
    EXPECT_EQ(layer->events, std::vector<std::string>{"onLessonSozaiSelect"});

    layer->events.clear();
    // The panel has slid out, so it is brought back in and given time to settle before the back
    // button is tried, again with two taps.
    panel->showNodes("onEndShowNodes");
    stepSeconds(0.3);
    panel->onBack(nullptr);
    panel->onBack(nullptr);
    stepSeconds(0.3);
    EXPECT_EQ(layer->events, std::vector<std::string>{"backToCharaListFromLessonBase"});
}

}  // namespace
}  // namespace lessontest
