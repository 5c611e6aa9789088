// The material list: the grid of UR cards, its sort codes and filters, the cards that cannot be
// chosen, the numbered choice, clear, paging and the slider, its exits, and the sort and filter
// pop-up with its pending choice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "ExchangeFixture.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/exchange/NodeGameExchangeCharaList.h"
#include "support/Harness.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonSlider.h"

namespace {

using namespace exchangetest;
using records::intOf;

// Opens the material list on a recording layer and checks which cards it shows, in what order, and
// what it reports back. The list takes its sort, filter, target and earlier choice from du(), so a
// test sets these before openList(). Later changes go through the pending fields or the pop-up and
// take effect with onSortConditionChange() or the decide button. Taps write the choice straight
// back to du()->exchangeMaterialIds, which is why it outlives the list. The layer keeps its events
// and last pop-up between lists, so tests that open several must clear them.
class ListTest : public ExchangeTest {
protected:
    // The base set-up runs first, because the settings below are written into the user data it
    // provides.
    void SetUp() override {
        ExchangeTest::SetUp();
        du()->exchangeListSortType = 0;
        // 1 is descending and 0 ascending: with code 0, cards 1 to 5 show as 5, 4, 3, 2, 1.
        du()->exchangeListSortOrder = 1;
        du()->exchangeListFilterCharaId = 0;
        du()->exchangeListFilterPickedGirlId = 0;
        // These flags name what is hidden, so false for each of them shows everything.
        for (bool* flag : {&du()->exchangeListFilterCuteOff, &du()->exchangeListFilterCoolOff,
                           &du()->exchangeListFilterFineOff, &du()->exchangeListFilterBeforeEvolveOff,
                           &du()->exchangeListFilterAfterEvolveOff, &du()->exchangeListFilterAfterAwakeOff})
            *flag = false;
        du()->exchangeTargetCharaId = 1203;  // three materials
        du()->exchangeMaterialIds.clear();
    }
    // A material list on the recording layer, entered and slid in.
    NodeGameExchangeCharaList* openList() {
        // The layer is handed over as the parent that receives the list's events, and the list
        // still has to be added to it as a child.
        auto* l = NodeGameExchangeCharaList::createWithParent(layer);
        layer->addChild(l, 1);
        step(15);
        return l;
    }
    // The number drawn on a chosen card counts from 1; a card that is not chosen has -1.
    static int order(NodeGameExchangeCharaList* l, int id) { return buttonOf(l, id)->selectedOrder; }
};

TEST_F(ListTest, ButtonsForThePlacedCardsAndOnlyUrCardsPlaced) {
    for (int id = 1; id <= 5; ++id) own(id, id % 2 ? 101 : 305);
    own(6, 110);  // R
    NodeGameExchangeCharaList* l = openList();
    // Counted before buttonOf() is called for card 6, since asking for a hidden card's button
    // creates it.
    int buttons = 0;
    for (engine::Node* child : l->listContainer->getChildren()) buttons += dynamic_cast<NodeCommonCharaButton*>(child) != nullptr;
    EXPECT_EQ(buttons, 5) << "one per placed card; the hidden R card has none until asked for";
    // A fresh start: code 0, descending.
    EXPECT_EQ(shownIds(l), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(l->sortButtonPicture, "image/lesson/btn_sort_down2.png");
    // The grid fills downwards, four cards to a column. The rows are 124 apart (439, 315, 191,
    // 67), and the fifth card starts the next column 134 further right, at 201.
    const engine::Vec2 places[] = {{67, 439}, {67, 315}, {67, 191}, {67, 67}, {201, 439}};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(buttonOf(l, 5 - k)->getPosition(), places[k]) << k;
    // A card that is not placed is parked far below the screen instead of being removed.
    EXPECT_EQ(buttonOf(l, 6)->getPosition(), engine::Vec2(0, -99999));
    // The tag leads from a button back to its record in userCharaList.
    EXPECT_EQ(buttonOf(l, 1)->getTag(), intOf(du()->userCharaList[0], "_TARGET_INDEX"));
    EXPECT_EQ(l->requiredCount, 3);
    EXPECT_EQ(l->requiredCountLabel->getString(), "3");
}

TEST_F(ListTest, SortCodesOrderByTheirKeyThenTheFixedTieBreaks) {
    own(1, 306);                  // TYPE 3
    own(2, 305);                  // TYPE 2, before evolution
    own(3, 305, {{"STATUS", 1}});  // TYPE 2, evolved
    own(4, 101);                  // TYPE 1
    own(5, 101);                  // TYPE 1, the same card: owned order
    own(6, 1203);                 // TYPE 2, a larger master id
    NodeGameExchangeCharaList* l = openList();
    // With code 3 the levels are equal, so both directions give the same list: the direction turns
    // only the key, never the tie-breaks. With code 1 descending, TYPE 3 comes first, but within
    // TYPE 2 the evolved card 3 still stands before 2 and 6.
    struct Case {
        int code, order;
        std::vector<int> ids;
    } cases[] = {
        {3, 0, {4, 5, 3, 2, 6, 1}},  // equal levels: type, rarity, evolution, master id, owned order
        {3, 1, {4, 5, 3, 2, 6, 1}},
        {0, 0, {1, 2, 3, 4, 5, 6}},
        {0, 1, {6, 5, 4, 3, 2, 1}},
        {1, 1, {1, 3, 2, 6, 4, 5}},  // type descending
    };
    for (const Case& c : cases) {
        // One list serves the cases in turn, so a result must not depend on the order before it.
        // The fourth case shows 5 before 4, and the fifth must still bring 4 before 5, as owned.
        l->pendingSortType = c.code;
        l->pendingSortOrder = c.order;
        l->onSortConditionChange();
        EXPECT_EQ(shownIds(l), c.ids) << c.code << "/" << c.order;
    }
    // The text under each card by code: the level form for 0, 1 and 3, the status text else.
    l->pendingSortType = 5;
    l->onSortConditionChange();
    EXPECT_EQ(buttonOf(l, 1)->statusLabel->getString(), "150");  // 40 + 50 + 60
    // The picture number is the code plus 2: code 0 gave down2, and code 5 gives down7.
    EXPECT_EQ(l->sortButtonPicture, "image/lesson/btn_sort_down7.png");
}

TEST_F(ListTest, CardsThatCannotServeAreDisabledAndTeamMembersMarked) {
    // The mark's picture has to exist before the list opens, so that its sprite can be found by
    // name.
    writeButton("image/lesson/txt_team_2.png", 40, 20);
    own(1, 101);
    own(2, 305);                     // team member, TYPE 2
    own(3, 101, {{"FAVORITE", 1}});  // favourite
    own(4, 306);                     // lesson base card
    // Card 2 sits in the last of the seven places, so a search that stopped early would miss it.
    setTeam(2, {0, 0, 0, 0, 0, 0, 2});
    // The base card is named by its owned id, 4, not by its master id 306.
    du()->selectedLessonCharaId = 4;
    NodeGameExchangeCharaList* l = openList();
    // Card 1 is the same master card as the favourite 3 and stays enabled, because a favourite
    // blocks one owned card and not its twins.
    EXPECT_TRUE(buttonOf(l, 1)->isEnabled);
    for (int id : {2, 3, 4}) EXPECT_FALSE(buttonOf(l, id)->isEnabled) << id;
    EXPECT_EQ(testsupport::spritesOf(buttonOf(l, 2), "image/lesson/txt_team_2.png").size(), 1u);
    EXPECT_TRUE(testsupport::spritesOf(buttonOf(l, 1), "image/lesson/txt_team_2.png").empty());
}

TEST_F(ListTest, TheChoiceIsNumberedByTheLowestFreeNumberAndCapped) {
    for (int id = 1; id <= 5; ++id) own(id, 101);
    NodeGameExchangeCharaList* l = openList();
    // A, B, C = 4, 2, 5.
    for (int id : {4, 2, 5}) tapCard(l, id);
    EXPECT_EQ(order(l, 4), 1);
    EXPECT_EQ(order(l, 2), 2);
    EXPECT_EQ(order(l, 5), 3);
    tapCard(l, 2);  // B dropped
    EXPECT_EQ(order(l, 2), -1);
    tapCard(l, 1);  // D takes the freed number
    EXPECT_EQ(order(l, 1), 2);
    // The stored order is that of the taps, with dropped cards taken out: 4, 2, 5 becomes 4, 5,
    // and then 1 is appended. It differs from the drawn numbers, where card 1 has number 2.
    EXPECT_EQ(du()->exchangeMaterialIds, (std::vector<int>{4, 5, 1}));

    tapCard(l, 3);  // a fourth
    EXPECT_EQ(records::textOf(layer->popupDescription, "title"), "枚数オーバー");
    EXPECT_EQ(records::textOf(layer->popupDescription, "message"), "交換に必要な枚数をオーバーしています");
    EXPECT_EQ(du()->exchangeMaterialIds, (std::vector<int>{4, 5, 1}));
    // The refused card must not look chosen either.
    EXPECT_FALSE(buttonOf(l, 3)->isSelected);
    layer->closePopup();

    // Back, then a new visit: the same three, numbered in owned-card order.
    l->onBack(nullptr);
    step(15);
    EXPECT_EQ(layer->events.back(), "backToLessonBaseFromSozaiSelect");
    l->removeFromParent();
    l = openList();
    // A new list numbers the stored choice afresh by owned order, so cards 1, 4, 5 get 1, 2, 3.
    // The stored ids are left as they were.
    EXPECT_EQ(order(l, 1), 1);
    EXPECT_EQ(order(l, 4), 2);
    EXPECT_EQ(order(l, 5), 3);
    EXPECT_EQ(du()->exchangeMaterialIds, (std::vector<int>{4, 5, 1}));

    // Clear empties the choice and every number, also of a card the filter hides.
    du()->exchangeListFilterCharaId = 3;  // hides every card (idol 2's)
    // The pending value is what the next call applies, so it is set along with the stored one.
    l->pendingFilterCharaId = 3;
    l->onSortConditionChange();
    // The filter leaves no card to show, which brings up a pop-up that has to go before the next
    // step.
    layer->closePopup();
    l->onClear(nullptr);
    EXPECT_TRUE(du()->exchangeMaterialIds.empty());
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(order(l, id), -1) << id;
    // With no number in use, the lowest free one is 1 again.
    tapCard(l, 2);
    EXPECT_EQ(order(l, 2), 1) << "the numbers start again";
}

// Deciding sends its update immediately so that the receiver can refresh while the list is still
// moving out; both exits send the back event once the list is gone.
TEST_F(ListTest, DecisionReportsAtOnceAndBackOnlyAfterTheSlide) {
    own(1, 101);
    struct Case {
        bool decide;
        std::vector<std::string> atOnce, after;
    } cases[] = {
        {true, {"updateListByLessonSozaiSelect"}, {"updateListByLessonSozaiSelect", "backToLessonBaseFromSozaiSelect"}},
        {false, {}, {"backToLessonBaseFromSozaiSelect"}},
    };
    for (const Case& c : cases) {
        NodeGameExchangeCharaList* l = openList();
        // The layer is shared by the two rounds and would still hold the events of the first.
        layer->events.clear();
        if (c.decide)
            l->onSozaiSelectOk(nullptr);
        else
            l->onBack(nullptr);
        EXPECT_EQ(layer->events, c.atOnce);
        // Six steps lie within the slide, and the nine after them bring the total to 15, where it
        // has ended.
        step(6);
        EXPECT_EQ(layer->events, c.atOnce) << "not before the slide ends";
        step(9);
        EXPECT_EQ(layer->events, c.after);
        l->removeFromParent();
    }
}

TEST_F(ListTest, AGridNoWiderThanItsViewKeepsTheSliderAtTheStart) {
    // Twenty-four cards make six columns of four, which still fit the view.
    for (int id = 1; id <= 24; ++id) own(id, 101);
    NodeGameExchangeCharaList* l = openList();
    EXPECT_EQ(l->scrollableWidth(), 0.0f);
    l->onRight(nullptr);
    step(10);
    EXPECT_EQ(l->listView->getInnerContainerPosition().x, 0.0f);
    l->onLeft(nullptr);
    step(10);
    EXPECT_EQ(l->listView->getInnerContainerPosition().x, 0.0f);
    EXPECT_EQ(l->slider->value, 0.0f);
    // With nothing to scroll, position divided by width would be 0 / 0. The slider must give 0
    // here and not NaN.
    EXPECT_FALSE(std::isnan(l->slider->value));

    // A wider one pages to its end and back.
    for (int id = 25; id <= 40; ++id) own(id, 101);
    // The sixteen new cards need a new list, because the old one was built from 24.
    l->removeFromParent();
    l = openList();
    const float scrollable = l->scrollableWidth();
    ASSERT_GT(scrollable, 0.0f);
    l->onRight(nullptr);
    step(10);
    // Scrolling right moves the inner container to negative x, hence the sign. One page is enough
    // to reach the end for 40 cards, and the movement stops exactly there.
    EXPECT_FLOAT_EQ(-l->listView->getInnerContainerPosition().x, scrollable);
    EXPECT_FLOAT_EQ(l->slider->value, 1.0f);
    l->onLeft(nullptr);
    step(10);
    EXPECT_FLOAT_EQ(l->listView->getInnerContainerPosition().x, 0.0f);
}

// Adds the pop-up's pictures and one card each of TYPE 1, 2 and 3, so that each attribute toggle
// has one card to hide.
class ListSortPopupTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        for (const char* picture : {"image/another/popup_sort1.png", "image/another/popup_sort2.png"})
            writeButton(picture, 700, 450);
        std::vector<std::string> buttons = {"image/another/btn_kettei.png", "image/another/btn_close.png",
                                            "image/another/btn_reset.png", "image/another/btn_sort1_up.png",
                                            "image/another/btn_sort1_down.png", "image/another/frame_membername.png"};
        char name[64];
        // Ten filter toggles use the numbers 1 to 10. The ten sort keys use 2 to 11, so code 5 is
        // btn_sort1_7.png.
        for (int i = 1; i <= 10; ++i) {
            std::snprintf(name, sizeof name, "image/lesson/btn_sort2_on%d.png", i);
            buttons.push_back(name);
            std::snprintf(name, sizeof name, "image/lesson/btn_sort1_%d.png", i + 1);
            buttons.push_back(name);
        }
        for (const std::string& b : buttons) writeButton(b);
        own(1, 101);
        own(2, 305);
        own(3, 306, {{"STATUS", 1}, {"AWAKE_STATUS", 1}, {"VOCAL", 10}});  // "TOTAL" 120, the others 150
    }
    // The pop-up opens on its sort page; toFilterPage() turns to the filters and so needs
    // openSort() first.
    void openSort(NodeGameExchangeCharaList* l) {
        l->onSort(nullptr);
        step(10);
        ASSERT_NE(l->getChildByTag(NodeGameExchangeCharaList::kSortPopupTag), nullptr);
    }
    void toFilterPage() { ASSERT_TRUE(tapLabelled("--並び替え--")); }
};

TEST_F(ListSortPopupTest, TheFilterPageOffersNoRarityToggles) {
    NodeGameExchangeCharaList* l = openList();
    openSort(l);
    toFilterPage();
    for (int toggle : {1, 2, 3, 8, 9, 10})
        EXPECT_NE(l->filterPage->getChildByTag(NodeGameExchangeCharaList::kFilterMenuTagBase + toggle), nullptr) << toggle;
    // The list holds UR cards only, so a choice of rarity would have nothing to do.
    for (int toggle : {4, 5, 6, 7})
        EXPECT_EQ(l->filterPage->getChildByTag(NodeGameExchangeCharaList::kFilterMenuTagBase + toggle), nullptr) << toggle;
    // Either of the evolved and awakened flags hides the evolved, awakened card.
    ASSERT_TRUE(tapShown("image/lesson/btn_sort2_on10.png"));
    // The toggle alone changes nothing in du(); the decide button stores it and filters the list
    // again.
    ASSERT_TRUE(tapShown("image/another/btn_kettei.png"));
    EXPECT_TRUE(du()->exchangeListFilterAfterAwakeOff);
    EXPECT_FALSE(du()->charaListFilterAfterAwakeOff) << "the lesson lists' choice is another";
    EXPECT_EQ(shownIds(l), (std::vector<int>{2, 1}));
}

TEST_F(ListSortPopupTest, EveryAttributeHiddenGivesTheNoticeAndAnEmptyGrid) {
    NodeGameExchangeCharaList* l = openList();
    openSort(l);
    toFilterPage();
    for (int toggle : {1, 2, 3}) {
        char picture[64];
        std::snprintf(picture, sizeof picture, "image/lesson/btn_sort2_on%d.png", toggle);
        ASSERT_TRUE(tapShown(picture)) << toggle;
    }
    ASSERT_TRUE(tapShown("image/another/btn_kettei.png"));
    EXPECT_EQ(records::textOf(layer->popupDescription, "title"), "絞り込み結果");
    EXPECT_EQ(records::textOf(layer->popupDescription, "message"), "該当するメンバーがいません。\n条件を変えて下さい。");
    EXPECT_TRUE(shownIds(l).empty());
    // The buttons are kept and only parked, so a looser filter can place them again.
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(buttonOf(l, id)->getPosition(), engine::Vec2(0, -99999));
}

TEST_F(ListSortPopupTest, ResetAndCloseClearTheAppliedIdolOnlyAndKeepTheCards) {
    du()->exchangeListFilterCharaId = 2;
    // Set before the list opens, so that it counts as applied and not as an edit in the pop-up.
    du()->exchangeListFilterCoolOff = true;
    NodeGameExchangeCharaList* l = openList();
    const std::vector<int> before = shownIds(l);
    // Card 1 is idol 2's, and the hidden attribute is not its own, so it alone remains.
    ASSERT_EQ(before, (std::vector<int>{1}));
    openSort(l);
    toFilterPage();
    EXPECT_EQ(l->filterNameLabel->getString(), "アイドル2");
    // Reset works on two levels: the idol is cleared in the stored settings straight away, while
    // the toggles are reset only in the pop-up.
    ASSERT_TRUE(tapShown("image/another/btn_reset.png"));
    EXPECT_EQ(du()->exchangeListFilterCharaId, 0) << "at once";
    EXPECT_EQ(du()->exchangeListFilterPickedGirlId, 0);
    EXPECT_EQ(l->filterNameLabel->getString(), "ー");
    ASSERT_TRUE(tapShown("image/another/btn_close.png"));
    EXPECT_EQ(l->getChildByTag(NodeGameExchangeCharaList::kSortPopupTag), nullptr);
    // Closing does not filter again, so the grid still shows idol 2's card although the stored
    // idol is now 0.
    EXPECT_EQ(shownIds(l), before) << "the list keeps its cards";
    EXPECT_TRUE(du()->exchangeListFilterCoolOff) << "the flags wait for a decide";
}

TEST_F(ListSortPopupTest, ClosedEditsWaitForTheNextOpeningAndItsDecide) {
    NodeGameExchangeCharaList* l = openList();
    const std::vector<int> before = shownIds(l);
    openSort(l);
    ASSERT_TRUE(tapShown("image/lesson/btn_sort1_7.png"));  // code 5
    ASSERT_TRUE(tapShown("image/another/btn_sort1_up.png"));
    // The idol picker closed without a pick brings back the idol picked last for this list.
    du()->exchangeListFilterPickedGirlId = 3;
    // The picker reports through this event, and the list then takes the idol from
    // exchangeListFilterPickedGirlId.
    l->eventFromView("onSetSearchGirl", nullptr);
    EXPECT_EQ(l->filterNameLabel->getString(), "アイドル3");
    ASSERT_TRUE(tapShown("image/another/btn_close.png"));
    EXPECT_EQ(shownIds(l), before);
    // Closing keeps the edits in the list's pending fields and leaves the stored settings
    // untouched.
    EXPECT_EQ(du()->exchangeListSortType, 0);

    openSort(l);
    // The frames mark the pending choice, not the one the grid is sorted by.
    EXPECT_EQ(l->sortKeyFrame->getPosition(), l->sortKeyMenus[5]->getPosition());
    EXPECT_EQ(l->sortOrderFrame->getPosition(), l->sortUpMenu->getPosition());
    EXPECT_EQ(l->filterNameLabel->getString(), "アイドル3");
    ASSERT_TRUE(tapShown("image/another/btn_kettei.png"));
    EXPECT_EQ(du()->exchangeListSortType, 5);
    EXPECT_EQ(du()->exchangeListSortOrder, 0);
    EXPECT_EQ(du()->exchangeListFilterCharaId, 3);
    // Card 3 totals 10 + 50 + 60 = 120 and card 2 totals 150, so ascending puts 3 first.
    EXPECT_EQ(shownIds(l), (std::vector<int>{3, 2}));  // idol 3's cards by total, ascending
    EXPECT_EQ(l->sortButtonPicture, "image/lesson/btn_sort_up7.png");
}

}  // namespace
