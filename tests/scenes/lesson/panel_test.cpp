// The card list panel: base choices, the partner choice with its limit and sums, clear, confirm
// and back, paging with the arrows and the slider, and the first-visit tutorials.
#include <algorithm>
#include <cmath>

#include "LessonFixture.h"
#include "app/Manager.h"
#include "platform/Sprite.h"
#include "support/TinyPng.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonSlider.h"
#include "widgets/NodeCommonTutorial.h"

namespace lessontest {
namespace {

// Drives the card list panel directly: a test gives the user cards, opens the panel in one mode on
// the layer, then taps cards or calls the handlers and steps frames. The layer logs the events it
// receives by name, so checks compare that log with the user data and the panel's own widgets.
// Leaving the panel takes a slide-out, so a choice or a back step sends its event only after about
// 0.3 s have been stepped. Tests that open several panels clear the log and remove the old panel
// between rounds.
class PanelTest : public LessonTest {
protected:
    // Counts how often the event stands in the log since it was last cleared. The cast to int
    // keeps comparisons with plain literals free of mixed signs.
    int count(const std::string& event) const {
        return static_cast<int>(std::count(layer->events.begin(), layer->events.end(), event));
    }
};

// Taps two cards in a row in each of the four modes that choose a base. The first tap must store
// its card at once and win; the event follows only when the slide-out is over.
TEST_F(PanelTest, BaseChoiceSendsItsEventAfterTheSlideOnce) {
    addCards(1, 3);
    struct Case {
        int mode;
        const char* event;
    };
    for (Case c : {Case{2, "onLessonBaseSelected"}, Case{4, "onEvolveCharaSelected"},
                   Case{7, "onLessonBaseSelectedOnSkillupItem"}, Case{8, "onEvolveCharaSelectedOnRareupItem"}}) {
        layer->events.clear();
        NodeGameLessonCharaList* list = openList(c.mode);
        // The filter has to be set before onSortConditionChange, which applies it to the grid that
        // the taps below use.
        list->evolveFilter = 0;
        list->onSortConditionChange();
        tapCard(list, 2);
        // No frame runs between the two taps, so this one must neither replace card 2 nor queue a
        // second event.
        tapCard(list, 3);  // during the slide-out
        EXPECT_EQ(du()->selectedLessonCharaId, 2) << c.mode;
        EXPECT_EQ(count(c.event), 0) << "only after the slide-out";
        // Long enough for the slide-out to end. A count of 1 rather than 2 also shows that the
        // second tap was dropped.
        stepSeconds(0.3);
        EXPECT_EQ(count(c.event), 1) << c.mode;
        list->removeFromParent();
    }
}

// Mode 6 only shows cards, so a tap sends nothing and selects nothing. The second half uses a mode
// that does react to taps, so there the silence comes from the tag alone.
TEST_F(PanelTest, MemberListTapsChangeNothingAndABadTagIsIgnored) {
    addCards(1, 2);
    NodeGameLessonCharaList* list = openList(6);
    tapCard(list, 1);
    stepSeconds(0.3);
    EXPECT_TRUE(layer->events.empty());
    EXPECT_FALSE(buttonOf(list, 1)->isSelected);
    list->removeFromParent();

    list = openList(2);
    NodeCommonCharaButton* button = buttonOf(list, 1);
    // Only two cards exist, so 57 matches none of them. The tap event is then sent by hand with
    // this button as its sender, and the handler has to drop it.
    button->setTag(57);
    list->eventFromView("onCommonCharaTap", button);
    stepSeconds(0.3);
    EXPECT_TRUE(layer->events.empty());
}

// Opens the partner choice on a base with known numbers, so that every sum can be worked out by
// hand. The base is at level 4, which makes each partner cost 7 x 4 = 28 coins.
class PartnerTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The base: card 1, master 2005 ("NO" 5, rarity 1) at level 4. Partners 2 .. 13.
        addCard({{"ID", 1}, {"CHARA_ID", masterCard(5)}, {"LEVEL", 4}});
        // Card 3 shares the base's master, card 4 has another one of the same rarity, and the rest
        // use master 2. Each level equals the card's ID, so partners add different amounts of
        // experience.
        for (int id = 2; id <= 13; ++id)
            addCard({{"ID", id}, {"CHARA_ID", masterCard(id == 3 ? 5 : id == 4 ? 9 : 2)}, {"LEVEL", id}});
        // The base and the coins are in place before the list opens, so the panel never starts
        // without them.
        du()->selectedLessonCharaId = 1;
        du()->userCoin = 50;
        list = openList(3);
    }
    NodeGameLessonCharaList* list = nullptr;
};

// Follows the sums through picks, an unpick and a clear. Three picks cost 3 x 28 = 84 and taking
// one back leaves 56, so an unpick has to subtract exactly what its pick added.
TEST_F(PartnerTest, PickAndUnpickRestoreTheSumsAndTheNumber) {
    tapCard(list, 2);  // master 2002: rarity 2, another idol
    EXPECT_EQ(du()->lessonPartnerIds, (std::vector<int>{2}));
    EXPECT_EQ(du()->lessonCoinCost, 28) << "7 x the base's level";
    EXPECT_EQ(du()->lessonExpTotal, 3 * 2 + 2) << "by the partner's level and rarity";
    EXPECT_EQ(du()->lessonLuckTotal, 0);
    tapCard(list, 3);  // the base's own master card: same "NO" and "RARE"
    tapCard(list, 4);  // master 2009: "NO" 9, rarity 1
    // Card 4 has the base's rarity but not its "NO", so the total stays at 1 and does not become
    // 2.
    EXPECT_EQ(du()->lessonLuckTotal, 1) << "same idol and rarity only";
    EXPECT_EQ(buttonOf(list, 4)->selectedOrder, 3);
    EXPECT_EQ(list->totalLabel->getString(), "84");
    // The colour depends on the cost against the coins held: 84 is more than 50 and turns the
    // label red. After the clear the cost is 0 and the normal colour returns.
    EXPECT_EQ(list->coinLabel->getTextColor(), Manager::hexToColor("d80000", 255)) << "84 coins above the 50 held";

    // A second tap on a selected card takes it back. The ids left keep the order in which they
    // were picked.
    tapCard(list, 3);
    EXPECT_EQ(du()->lessonPartnerIds, (std::vector<int>{2, 4}));
    EXPECT_EQ(du()->lessonCoinCost, 56);
    // Card 2 gives 3 x 2 + 2 = 8 and card 4 gives 3 x 4 + 1 = 13, so 21 remain once card 3 is
    // gone.
    EXPECT_EQ(du()->lessonExpTotal, 8 + 13);
    EXPECT_EQ(du()->lessonLuckTotal, 0);
    EXPECT_FALSE(buttonOf(list, 3)->isSelected);
    // -1 stands for a card without a number.
    EXPECT_EQ(buttonOf(list, 3)->selectedOrder, -1);
    EXPECT_TRUE(buttonOf(list, 3)->toShowFavoriteBtn);
    // Cards 2 and 4 hold the numbers 1 and 3. The new pick fills the gap at 2, so the cards still
    // selected are not renumbered, and a number can't be taken from the size of the id list.
    tapCard(list, 5);
    EXPECT_EQ(buttonOf(list, 5)->selectedOrder, 2) << "the freed number goes to the next pick";

    list->onClear(list);
    EXPECT_TRUE(du()->lessonPartnerIds.empty());
    EXPECT_EQ(du()->lessonCoinCost, 0);
    EXPECT_EQ(du()->lessonExpTotal, 0);
    EXPECT_EQ(buttonOf(list, 5)->selectedOrder, -1);
    EXPECT_EQ(list->coinLabel->getTextColor(), Manager::hexToColor("333333", 255));
    // After a clear the numbers start again at 1, whatever was given out before.
    tapCard(list, 6);
    EXPECT_EQ(buttonOf(list, 6)->selectedOrder, 1);
}

// The limit is eleven partners. Their cost of 11 x 28 = 308 is far above the 50 coins held, so a
// lack of coins does not stop a pick; only the count does.
TEST_F(PartnerTest, TheTwelfthPartnerIsRefused) {
    for (int id = 2; id <= 12; ++id) tapCard(list, id);
    ASSERT_EQ(du()->lessonPartnerIds.size(), 11u);
    const int cost = du()->lessonCoinCost;
    // Counts the tap sound over the whole list of played effects. The list is kept in a local so
    // that both iterators belong to the same vector.
    auto lightSounds = [] {
        const std::vector<std::string> played = playedEffects();
        return std::count(played.begin(), played.end(), "se_btn_light");
    };
    // Taken after the eleven accepted taps, so the comparison below sees only the sound of the
    // refused one.
    const auto light = lightSounds();
    tapCard(list, 13);
    EXPECT_EQ(lightSounds(), light + 1) << "the sound comes before the check";
    EXPECT_EQ(records::textOf(openPopup(layer), "message"), "レッスン相手は一度に\n11人までしか\n選べません。");
    EXPECT_EQ(records::textOf(openPopup(layer), "title"), "レッスン相手");
    // The refusal must come before any change: the ids, the cost and the button all stay as they
    // were.
    EXPECT_EQ(du()->lessonPartnerIds.size(), 11u);
    EXPECT_EQ(du()->lessonCoinCost, cost);
    EXPECT_FALSE(buttonOf(list, 13)->isSelected);
}

// Confirming sends two events at different times: the update at once and the back event after the
// slide-out.
TEST_F(PartnerTest, ConfirmSendsTheUpdateThenTheBackEventOnce) {
    tapCard(list, 2);
    list->onSozaiSelectOk(nullptr);
    // The second confirm and the back call both fall into the slide-out that the first confirm
    // started. Neither may add an event, or the owner would go back twice.
    list->onSozaiSelectOk(nullptr);
    list->onBack(nullptr);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"updateListByLessonSozaiSelect"}));
    stepSeconds(0.3);
    EXPECT_EQ(layer->events,
              (std::vector<std::string>{"updateListByLessonSozaiSelect", "backToLessonBaseFromSozaiSelect"}));
    EXPECT_EQ(du()->lessonPartnerIds, (std::vector<int>{2})) << "the choice stays for the lesson";
}

// Every mode has its own back event, and a second press during the slide-out must not send it
// again.
TEST_F(PanelTest, BackSendsTheModesBackEventOnce) {
    // Ordered by mode, with mode 1 at index 0, so a new mode needs its entry at the matching
    // place. The mode 3 event is the same one that a confirmed partner choice ends with.
    const char* events[] = {"backToPartyTopFromCharaList",   "backToPartyTopFromLesson",
                            "backToLessonBaseFromSozaiSelect", "backToPartyTopFromEvolve",
                            "backToPartyTopFromSale",        "backToPartyTopFromMemberList",
                            "backToLessonBaseFromSozaiSelectOnSkillupItem", "backToPartyTopFromEvolveOnRareupItem"};
    addCards(1, 2);
    for (int mode = 1; mode <= 8; ++mode) {
        layer->events.clear();
        NodeGameLessonCharaList* list = openList(mode);
        list->onBack(nullptr);
        list->onBack(nullptr);
        stepSeconds(0.3);
        EXPECT_EQ(layer->events, (std::vector<std::string>{events[mode - 1]})) << mode;
        list->removeFromParent();
    }
}

// Covers scrolling by the arrows and the slider, and the grids that have nothing to scroll.
class PagingTest : public PanelTest {
protected:
    // The scroll position from 0 at the left end to 100 at the right end, while the slider's value
    // runs from 0 to 1.
    float percent(NodeGameLessonCharaList* list) { return list->listView->getScrolledPercentHorizontal(); }
};

// The view is 939 wide and the grid 2154, which leaves 2154 - 939 = 1215 to scroll. One page is a
// full view width: 939 / 1215 = 77.28 percent. A second page would reach 1878 and is held at 1215.
TEST_F(PagingTest, ArrowsMovePageByPageWithinTheEnds) {
    addCards(1, 64);
    NodeGameLessonCharaList* list = openList(6);
    ASSERT_FLOAT_EQ(list->listView->getInnerContainerSize().width, 2154);
    // At the left end already, so the arrow must leave the position at 0.
    list->onLeft(nullptr);
    step(10);
    EXPECT_FLOAT_EQ(percent(list), 0);
    list->onRight(nullptr);
    step(10);
    EXPECT_NEAR(percent(list), 77.28f, 0.01f);
    EXPECT_NEAR(list->scrollX, 939, 0.1f);
    EXPECT_NEAR(list->slider->value, 0.7728f, 0.0001f) << "the scroll moves the knob";
    list->onRight(nullptr);
    step(10);
    EXPECT_FLOAT_EQ(percent(list), 100);
    // One press beyond the right end changes nothing.
    list->onRight(nullptr);
    step(10);
    EXPECT_FLOAT_EQ(percent(list), 100);
    // The saved position is in pixels, not percent, and equals the whole scroll range here.
    EXPECT_NEAR(list->savedScrollX, 1215, 0.1f);
}

TEST_F(PagingTest, SliderScrollsTheGrid) {
    addCards(1, 64);
    NodeGameLessonCharaList* list = openList(6);
    list->slider->setValue(0.5f);
    // The slider's event is sent by hand, with the slider as sender, so that the panel takes over
    // the value just set.
    list->eventFromView("onSlide", list->slider);
    step(2);
    EXPECT_NEAR(percent(list), 50, 0.01f);
}

// A grid that fits the view has a scroll range of 0, so a share worked out as position / range
// would be 0 / 0. Arrows, slider and rebuild must all come out at 0 instead.
TEST_F(PagingTest, AGridThatDoesNotScrollNeverDivides) {
    addCards(1, 20);
    NodeGameLessonCharaList* list = openList(6);
    list->onRight(nullptr);
    step(10);
    list->onLeft(nullptr);
    step(10);
    EXPECT_FLOAT_EQ(list->listView->getInnerContainerPosition().x, 0);
    list->eventFromView("onSlide", list->slider);
    step(2);
    EXPECT_FLOAT_EQ(list->slider->value, 0);
    // The rebuild has to give up this position, because the present grid has no room to scroll to
    // it.
    list->savedScrollX = 500;  // left from a wider grid, as before a sale
    list->updateList();
    step(2);
    EXPECT_FLOAT_EQ(list->listView->getInnerContainerPosition().x, 0);
    EXPECT_FLOAT_EQ(list->slider->value, 0);
    // The earlier checks look at the view and the slider only; a NaN could still hide in the saved
    // value and spoil a later rebuild.
    EXPECT_FALSE(std::isnan(list->savedScrollX));
}

TEST_F(PagingTest, FilteredGridOfFewCardsDoesNotScroll) {
    addCards(1, 30, {{"TYPE", 1}});
    addCards(31, 40, {{"TYPE", 2}});
    NodeGameLessonCharaList* list = openList(6);
    // Pages right before the filter changes, so a position left from the unfiltered grid must not
    // survive.
    list->onRight(nullptr);
    step(10);
    list->pendingFilterCoolOff = true;  // 30 left: 8 columns
    list->pendingFilterCuteOff = true;  // nothing left
    // Applies both pending flags together, so the arrow below acts on an empty grid.
    list->onSortConditionChange();
    dismissPopup(layer);
    list->onRight(nullptr);
    step(10);
    EXPECT_FLOAT_EQ(list->listView->getInnerContainerPosition().x, 0);
    EXPECT_FLOAT_EQ(list->slider->value, 0);
}

// Both flags start as false, since a flag that is already true keeps its tutorial from opening.
class TutorialTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        AppData::setBool("IS_SHOW_TUTORIAL_120", false);
        AppData::setBool("IS_SHOW_TUTORIAL_130", false);
        addCards(1, 2);
    }
    // Looks the page up afresh on each call, because moving on may replace or remove it. It gives
    // null when no page is open.
    NodeCommonTutorial* page() { return dynamic_cast<NodeCommonTutorial*>(layer->getChildByTag(66666666)); }
};

TEST_F(TutorialTest, LessonBaseShowsTwoPagesOnce) {
    NodeGameLessonCharaList* list = openList(2);
    // The flag is set on opening, not after the last page, so a visit broken off half way counts
    // as shown too.
    EXPECT_TRUE(AppData::getBool("IS_SHOW_TUTORIAL_120"));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(du()->tutorialStep, 120);
    EXPECT_EQ(du()->tutorialSubStep, 1);
    // The first call moves from page 1 to page 2; the same event on page 2 closes the tutorial.
    list->eventFromView("onTutorialNext", page());
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(du()->tutorialSubStep, 2);
    list->eventFromView("onTutorialNext", page());
    // One frame passes before the check that the page is gone.
    step();
    EXPECT_EQ(page(), nullptr);
    list->removeFromParent();
    openList(2);
    EXPECT_EQ(page(), nullptr) << "shown once";
}

// Mode 8 has its own tutorial step, 130, with a single page. Seeing it there also covers mode 4,
// while the flag of the base choice stays untouched.
TEST_F(TutorialTest, RarityUpShowsOnePageAndEvolveThenNone) {
    NodeGameLessonCharaList* list = openList(8);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(du()->tutorialStep, 130);
    list->eventFromView("onTutorialNext", page());
    step();
    EXPECT_EQ(page(), nullptr) << "no second page in mode 8";
    list->removeFromParent();
    openList(4);
    EXPECT_EQ(page(), nullptr);
    EXPECT_FALSE(AppData::getBool("IS_SHOW_TUTORIAL_120"));
}

}  // namespace
}  // namespace lessontest

namespace lessontest {
namespace {

// Checks the places that depend on the mode. Background, slider height, scale and bottom bar vary
// separately: mode 7 has the raised slider but neither the smaller grid nor the bar, and mode 5
// has the bar without a background.
TEST_F(PanelTest, LayoutByMode) {
    // The background is recognised by its file name, so a picture has to exist under that name
    // before a panel opens.
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/image/bg/bg11.png", 1136, 640));
    addCards(1, 30);
    struct Case {
        int mode;
        bool background;
        float sliderY, scale;
        bool bottomBar;
    };
    for (Case c : {Case{1, false, 36, 1.0f, false}, Case{2, true, 36, 1.0f, false}, Case{3, true, 81, 0.92f, true},
                   Case{5, false, 81, 0.92f, true}, Case{7, true, 81, 1.0f, false}}) {
        NodeGameLessonCharaList* list = openList(c.mode);
        bool hasBackground = false;
        // Only direct children of baseLayer are searched, and one match is enough to set the flag.
        for (engine::Node* child : list->baseLayer->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
                hasBackground |= sprite->getResourceName().find("image/bg/bg11.png") != std::string::npos;
        EXPECT_EQ(hasBackground, c.background) << c.mode;
        EXPECT_FLOAT_EQ(list->slider->getPositionY(), c.sliderY) << c.mode;
        EXPECT_FLOAT_EQ(list->listView->getScale(), c.scale) << c.mode;
        // A scaled grid is also shifted: at 0.92 it stands at 98.5 + 36 = 134.5 across and 40 + 44
        // = 84 up, at full size at 98.5 and 40.
        EXPECT_FLOAT_EQ(list->listView->getPositionX(), (1136 - 939) / 2.0f + (c.scale < 1 ? 36 : 0)) << c.mode;
        EXPECT_FLOAT_EQ(list->listView->getPositionY(), 40 + (c.scale < 1 ? 44 : 0)) << c.mode;
        EXPECT_EQ(list->coinLabel != nullptr, c.bottomBar) << c.mode;
        engine::ui::ScrollView* view = list->listView;
        // A rebuild must keep the same view and not shrink it again; a second factor of 0.92 would
        // give about 0.85.
        list->updateList();
        EXPECT_EQ(list->listView, view) << "made once per panel";
        EXPECT_FLOAT_EQ(list->listView->getScale(), c.scale);
        list->removeFromParent();
    }
}

TEST_F(PanelTest, BarLabelsShowCoinsAndTheTotal) {
    // Set before the list opens, because the label is checked straight after that without a
    // rebuild.
    du()->userCoin = 1234567;
    addCards(1, 2);
    NodeGameLessonCharaList* list = openList(5);
    EXPECT_EQ(list->coinLabel->getString(), "1,234,567");
    EXPECT_EQ(list->totalLabel->getString(), "0");
}

}  // namespace
}  // namespace lessontest
