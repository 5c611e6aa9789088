// The card list's grid: cells, widths, hiding and reordering, the per-mode enabling, team marks,
// the evolve tabs and the card-count label.
#include <algorithm>
#include <map>

#include "LessonFixture.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/NodePath.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"

namespace lessontest {
namespace {

using engine::Vec2;

class GridTest : public LessonTest {
protected:
    // Scrolls the grid to show from x on, as a drag does.
    static void scrollTo(NodeGameLessonCharaList* list, float x) {
        list->listView->jumpToPercentHorizontal(x / list->scrollableWidth() * 100);
    }
    static engine::Node* made(NodeGameLessonCharaList* list, int id) {
        return list->listContainer->getChildByName(NodeGameLessonCharaList::cardButtonName(id));
    }
};

TEST_F(GridTest, ButtonsFillColumnsTopDownAtTheirCells) {
    addCards(1, 9);
    du()->charaListSortType = 0;
    du()->charaListSortOrder = 0;  // ID up: card i stands at cell i - 1
    NodeGameLessonCharaList* list = openList(2);
    for (int i = 0; i < 9; ++i) {
        NodeCommonCharaButton* button = buttonOf(list, i + 1);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), i) << "tagged with the row's _TARGET_INDEX";
        const int column = i / 4, row = i % 4;
        EXPECT_EQ(button->getPosition(), Vec2(67.0f + 134 * column, 439.0f - 124 * row)) << "card " << i + 1;
        EXPECT_EQ(button->getParent(), list->listContainer);
    }
    EXPECT_EQ(list->listView->getChildByTag(NodeGameLessonCharaList::kListContainerTag), list->listContainer);
}

TEST_F(GridTest, GridWidthIsWholeColumnsPlusMarginAndAtLeastTheView) {
    struct Case {
        int cards;
        float width;
    };
    for (Case c : {Case{0, 939}, Case{24, 939}, Case{25, 948}, Case{28, 948}, Case{29, 1082}}) {
        clearCardsAndTeams();
        addCards(1, c.cards);
        NodeGameLessonCharaList* list = openList(6);
        EXPECT_FLOAT_EQ(list->listContainer->getContentSize().width, c.width) << c.cards << " cards";
        EXPECT_FLOAT_EQ(list->listView->getInnerContainerSize().width, c.width) << c.cards << " cards";
        list->removeFromParent();
        dismissPopup(layer);  // the notice of an empty list
    }
}

TEST_F(GridTest, FilteringHidesButtonsAndSortingMovesTheSameButtons) {
    addCards(1, 6, {{"TYPE", 1}});
    addCards(7, 3, {{"TYPE", 2}});
    du()->charaListSortType = 0;
    du()->charaListSortOrder = 1;  // newest first
    NodeGameLessonCharaList* list = openList(6);
    std::vector<NodeCommonCharaButton*> before;
    for (int id = 1; id <= 9; ++id) before.push_back(buttonOf(list, id));
    EXPECT_EQ(before[8]->getPosition(), Vec2(67, 439)) << "card 9 first";

    // Hide the cool cards: their buttons stand out of sight, the width follows the shown ones.
    list->pendingFilterCoolOff = true;
    list->onSortConditionChange();
    EXPECT_EQ(shownIds(list), (std::vector<int>{6, 5, 4, 3, 2, 1}));
    for (int id = 7; id <= 9; ++id) EXPECT_EQ(buttonOf(list, id)->getPosition(), Vec2(0, -99999)) << id;
    EXPECT_EQ(buttonOf(list, 6)->getPosition(), Vec2(67, 439));

    // Ascending: the same objects, moved.
    list->pendingFilterCoolOff = false;
    list->pendingSortOrder = 0;
    list->onSortConditionChange();
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(buttonOf(list, id), before[static_cast<size_t>(id - 1)]) << id;
    EXPECT_EQ(buttonOf(list, 1)->getPosition(), Vec2(67, 439));
    EXPECT_EQ(buttonOf(list, 5)->getPosition(), Vec2(201, 439));
    EXPECT_EQ(list->listContainer->getChildrenCount(), 9) << "no button made again";
}

// Enabled cards of a mode, with cards 1..6: 1 in the chosen team (team 2) slot 3, 2 in the chosen
// team, 3 in another team, 4 a favourite, 5 evolved, 6 plain; the lesson base is card 6.
TEST_F(GridTest, EachModeGreysItsCards) {
    addCards(1, 4);
    addCard({{"ID", 4}, {"FAVORITE", 1}});
    addCard({{"ID", 5}, {"STATUS", 1}});
    addCard({{"ID", 6}});
    setTeam(2, {0, 2, 1});
    setTeam(4, {3});
    du()->selectedPartyId = 2;
    du()->selectedPartyPos = 2;
    du()->selectedPartyCharaId = 1;
    du()->selectedLessonCharaId = 6;
    struct Case {
        int mode;
        std::vector<bool> enabled;  // cards 1 .. 6
    };
    const Case cases[] = {
        {1, {false, false, true, true, true, true}},  {2, {true, true, true, true, true, true}},
        {3, {false, false, false, false, true, false}}, {5, {false, false, false, false, true, true}},
        {6, {true, true, true, true, true, true}},    {7, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        NodeGameLessonCharaList* list = openList(c.mode);
        for (int id = 1; id <= 6; ++id)
            EXPECT_EQ(buttonOf(list, id)->isEnabled, c.enabled[static_cast<size_t>(id - 1)]) << "mode " << c.mode << " card " << id;
        list->removeFromParent();
    }
    for (int mode : {4, 8}) {
        NodeGameLessonCharaList* list = openList(mode);
        list->evolveFilter = 0;
        list->onSortConditionChange();
        for (int id = 1; id <= 6; ++id) EXPECT_EQ(buttonOf(list, id)->isEnabled, id != 5) << "mode " << mode << " card " << id;
        list->removeFromParent();
    }
}

TEST_F(GridTest, ChosenPartnersAreNumberedAgainAfterARebuild) {
    addCards(1, 5);
    du()->selectedLessonCharaId = 1;
    du()->lessonPartnerIds = {4, 2};
    NodeGameLessonCharaList* list = openList(3);
    // Numbered as the grid is built, in the order of the cached cards.
    EXPECT_TRUE(buttonOf(list, 4)->isSelected);
    EXPECT_EQ(buttonOf(list, 2)->selectedOrder, 1);
    EXPECT_EQ(buttonOf(list, 4)->selectedOrder, 2);
    EXPECT_FALSE(buttonOf(list, 4)->toShowFavoriteBtn) << "a chosen partner offers no favourite switch";
    EXPECT_FALSE(buttonOf(list, 3)->isSelected);

    list->updateList();
    EXPECT_EQ(buttonOf(list, 2)->selectedOrder, 1) << "numbers start again with the new buttons";
    EXPECT_EQ(buttonOf(list, 4)->selectedOrder, 2);
    EXPECT_FALSE(buttonOf(list, 1)->isEnabled) << "the base";
}

TEST_F(GridTest, ACardInTwoTeamsHasOneTeamMark) {
    addCards(1, 2, {{"TYPE", 2}});
    setTeam(1, {1});
    setTeam(3, {1, 2});
    NodeGameLessonCharaList* list = openList(6);
    auto marks = [](NodeCommonCharaButton* button) {
        int n = 0;
        for (engine::Node* child : button->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && child->getPosition() == Vec2(20, -24)) ++n;
        return n;
    };
    EXPECT_EQ(marks(buttonOf(list, 1)), 1);
    EXPECT_EQ(marks(buttonOf(list, 2)), 1);
    EXPECT_EQ(std::count(list->teamMemberIds.begin(), list->teamMemberIds.end(), 1), 2) << "both teams are read";
}

// Mode 4: card 1 unevolved at full affection, with `copies` other cards of its master card.
TEST_F(GridTest, EvolveModeOpensOnTheTabItsCardsCanUse) {
    struct Case {
        int copies;
        bool fullAffection;
        int tab;
    };
    for (Case c : {Case{2, true, 1}, Case{1, true, 2}, Case{0, true, 2}, Case{2, false, 0}}) {
        clearCardsAndTeams();
        addCard({{"ID", 1}, {"CHARA_ID", masterCard(3)}, {"LOVE", c.fullAffection ? 50 : 49}});
        addCards(10, c.copies, {{"CHARA_ID", masterCard(3)}});
        addCard({{"ID", 20}, {"CHARA_ID", masterCard(7)}, {"STATUS", 1}, {"LOVE", 100}});
        NodeGameLessonCharaList* list = openList(4);
        EXPECT_EQ(list->evolveFilter, c.tab) << c.copies << " copies";
        EXPECT_EQ(du()->evolveFilterType, c.tab);
        for (int id : shownIds(list)) EXPECT_TRUE(c.tab == 0 || id != 20) << "an evolved card on tab " << c.tab;
        list->removeFromParent();
        if (openPopup(layer).size()) dismissPopup(layer);
    }
}

TEST_F(GridTest, RarityUpModeCountsTheLastItemOfEachRarityInOrder) {
    addCard({{"ID", 1}, {"RARE", 1}, {"LOVE", 50}});
    addCard({{"ID", 2}, {"RARE", 2}, {"LOVE", 50}});
    // Item 502 comes first in "ORDER", 501 after it: 501's count stands for rarity 1.
    giveSubItem(502, 3);
    giveSubItem(501, 0);
    giveSubItem(503, 2);
    NodeGameLessonCharaList* list = openList(8);
    EXPECT_EQ(list->evolveFilter, 1) << "card 2 can use item 503";
    EXPECT_FALSE(records::cell(du()->userCharaList[0], "EVOLVE_ITEM_ENOUGH").asBool());
    EXPECT_TRUE(records::cell(du()->userCharaList[1], "EVOLVE_ITEM_ENOUGH").asBool());
    EXPECT_EQ(shownIds(list), (std::vector<int>{2}));
    list->removeFromParent();

    giveSubItem(503, 0);
    list = openList(8);
    EXPECT_EQ(list->evolveFilter, 2) << "items held 0 times: full affection only";
}

TEST_F(GridTest, TabOneNeverListsEvolvedCardsAndTabsKeepIdOrder) {
    addCard({{"ID", 3}, {"CHARA_ID", masterCard(2)}, {"LOVE", 50}});
    addCards(1, 2, {{"CHARA_ID", masterCard(2)}, {"STATUS", 1}, {"LOVE", 100}});
    addCard({{"ID", 4}, {"CHARA_ID", masterCard(2)}, {"STATUS", 2}});
    du()->charaListSortType = 4;  // the key plays no part in the evolve modes
    du()->charaListSortOrder = 0;
    NodeGameLessonCharaList* list = openList(4);
    EXPECT_EQ(list->evolveFilter, 1);
    EXPECT_EQ(shownIds(list), (std::vector<int>{3, 4}));
    list->evolveFilter = 0;
    list->onSortConditionChange();
    EXPECT_EQ(shownIds(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list->evolveTabPictures[0], "image/lesson/btn_lecture_top_left_on.png");
    EXPECT_EQ(list->evolveTabPictures[1], "image/lesson/btn_lecture_top_center_off.png");
}

TEST_F(GridTest, CountLabelTurnsPinkAboveTheCap) {
    setUserInfo({{"USER_CARD_MAX", 3}});
    addCards(1, 3);
    NodeGameLessonCharaList* list = openList(6);
    EXPECT_EQ(list->cardCountLabel->getString(), "3");
    EXPECT_EQ(list->cardMaxLabel->getString(), "/3");
    EXPECT_EQ(list->cardCountLabel->getTextColor(), Manager::hexToColor("333333", 255));
    const float left = list->cardCountLabel->getPositionX();
    const float right = list->cardMaxLabel->getPositionX() + list->cardMaxLabel->getContentSize().width;
    EXPECT_FLOAT_EQ((left + right) / 2, 61.5f) << "the pair is centred";
    addCard({{"ID", 4}});
    list->updateList();
    EXPECT_EQ(list->cardCountLabel->getString(), "4");
    EXPECT_EQ(list->cardCountLabel->getTextColor(), Manager::hexToColor("ff5a98", 255));
}

TEST_F(GridTest, StatusTextFollowsTheSortKey) {
    addCard({{"ID", 1}, {"LEVEL", 7}, {"LEVEL_MAX", 30}, {"EVO_LEVEL_MAX", 40}, {"LOVE", 12}, {"RARE", 3}});
    struct Case {
        int key;
        const char* level;
        const char* status;  // null: no status text
    };
    for (Case c : {Case{0, "Lv.7/30", nullptr}, Case{2, "Lv.7/40", "3"}, Case{4, "Lv.7/40", "12/50"},
                   Case{5, "Lv.7/40", "300"}, Case{12, "Lv.7/30", nullptr}}) {
        du()->charaListSortType = c.key;
        NodeGameLessonCharaList* list = openList(6);
        NodeCommonCharaButton* button = buttonOf(list, 1);
        EXPECT_EQ(button->levelLabel->getString(), c.level) << "key " << c.key;
        EXPECT_EQ(button->hasStatusText, c.status != nullptr) << "key " << c.key;
        if (c.status) {
            EXPECT_EQ(button->statusLabel->getString(), c.status) << "key " << c.key;
        }
        list->removeFromParent();
    }
}

// A box of many cards: the entry makes the buttons in and near the view only, a scroll makes the
// far end's at once (each at the cell the whole-grid build gives it) and lets the far ones go; the
// buttons made late take turns with those of the entry, also after a long wait; the rebuild after
// a team change lets the old grid go across frames.
TEST_F(GridTest, AFullBoxIsMadeNearTheViewAndStaysInStep) {
    constexpr int kCards = 600;
    addCards(1, kCards);
    du()->charaListSortType = 0;
    du()->charaListSortOrder = 0;  // ID up: card i stands at cell i - 1
    du()->lessonListMode = 6;
    du()->setJoinUserCharaData();
    auto cellOf = [](int slot) { return Vec2(67.0f + 134 * (slot / 4), 439.0f - 124 * (slot % 4)); };
    auto count = [](NodeGameLessonCharaList* list) { return static_cast<int>(list->listContainer->getChildrenCount()); };

    NodeGameLessonCharaList* list = NodeGameLessonCharaList::createWithParent(layer);
    layer->addChild(list, 1);
    step(1);
    EXPECT_LT(count(list), 64) << "the entry makes only what is near the view";
    for (int slot = 0; slot < 28; ++slot) {  // the view's seven columns
        engine::Node* button = made(list, slot + 1);
        ASSERT_NE(button, nullptr) << "card " << slot + 1 << " is in view";
        EXPECT_EQ(button->getPosition(), cellOf(slot));
    }
    step(60);
    EXPECT_LT(count(list), 64) << "no button is made away from the view";

    // The far end is there at once; the entry's buttons are gone.
    list->listView->jumpToPercentHorizontal(100);
    for (int slot = kCards - 28; slot < kCards; ++slot) {
        engine::Node* button = made(list, slot + 1);
        ASSERT_NE(button, nullptr) << "card " << slot + 1 << " is in view";
        EXPECT_EQ(button->getPosition(), cellOf(slot));
        EXPECT_EQ(button->getTag(), slot);
    }
    EXPECT_EQ(made(list, 1), nullptr);
    EXPECT_LT(count(list), 64);

    // The status strips of buttons made late take turns with those still standing from earlier,
    // through the level strip's fade-out and the badges' fade-in: after a short wait and after one
    // of several whole cycles.
    auto strip = [&](int id, int tag) { return made(list, id)->getChildByTag(tag)->getOpacity(); };
    auto inStep = [&](int firstId, int lastId) {
        int apart = 0;
        for (int frame = 0; frame < 240; ++frame) {
            step(1);
            if (frame < 170) continue;
            for (int tag : {NodeCommonCharaButton::kTagLevelStrip, NodeCommonCharaButton::kTagStatusStrip,
                            NodeCommonCharaButton::kTagBadgeStrip}) {
                const int expected = strip(lastId, tag);
                for (int id = firstId; id <= lastId; ++id) apart += strip(id, tag) != expected;
            }
        }
        return apart;
    };
    list->listView->jumpToPercentHorizontal(0);
    step(30);
    scrollTo(list, 134 * 3);  // three columns on: 12 new cards
    ASSERT_NE(made(list, 25), nullptr);
    ASSERT_NE(made(list, 48), nullptr);
    EXPECT_EQ(inStep(25, 48), 0) << "strips out of step after a short wait";
    step(1500);
    scrollTo(list, 134 * 6);  // made after several cycles
    ASSERT_NE(made(list, 37), nullptr);
    ASSERT_NE(made(list, 60), nullptr);
    EXPECT_EQ(inStep(37, 60), 0) << "strips out of step after a long wait";

    // The rebuild after a team change: a new grid made as at the entry; the old one released a
    // share each frame.
    engine::Node* old = list->listContainer;
    old->retain();
    setTeam(1, {41, 42});
    list->updateList();
    EXPECT_NE(list->listContainer, old);
    EXPECT_LT(count(list), 64);
    for (int frame = 0; frame < 10 && old->getChildrenCount() > 0; ++frame) step(1);
    EXPECT_EQ(old->getChildrenCount(), 0u);
    old->release();
    ASSERT_NE(made(list, 41), nullptr) << "the view stays where it was";
    EXPECT_NE(made(list, 41)->getChildrenCount(), made(list, 43)->getChildrenCount()) << "card 41 carries its team mark";
}

// A 600-card list scrolled from one end to the other and back, a column at a time, holds a bounded
// number of buttons, and every button made again shows what its card's first showed: team mark,
// greying, selection mark and its number (those chosen before the list opened, and one chosen on
// the way), favourite. For the partners and the sale.
TEST_F(GridTest, ScrollingEndToEndKeepsFewButtonsAndEveryCardsMarks) {
    constexpr int kCards = 600;
    addCards(1, kCards);
    setTeam(1, {2, 299, 598});
    du()->charaListSortType = 0;
    du()->charaListSortOrder = 0;  // ID up
    du()->selectedLessonCharaId = 1;
    auto teamMarks = [](NodeCommonCharaButton* button) {
        int n = 0;
        for (engine::Node* child : button->getChildren())
            if (dynamic_cast<engine::Sprite*>(child) && child->getPosition() == Vec2(20, -24)) ++n;
        return n;
    };
    struct Look {
        int marks;
        bool enabled, selected, favourite;
        int order;
        bool operator==(const Look&) const = default;
    };
    auto lookOf = [&](NodeCommonCharaButton* b) {
        engine::Node* fav = b->getChildByTag(NodeCommonCharaButton::kTagFavorite);
        return Look{teamMarks(b), b->isEnabled, b->isSelected, fav && fav->isVisible(), b->selectedOrder};
    };
    struct Case {
        int mode;
        std::vector<int> chosenBefore;  // the partners chosen before the list opens
    };
    for (const Case& c : {Case{3, {590, 3}}, Case{5, {}}}) {
        SCOPED_TRACE(c.mode);
        du()->lessonPartnerIds = c.chosenBefore;
        NodeGameLessonCharaList* list = openList(c.mode);
        const float end = list->scrollableWidth();
        std::map<int, Look> first;  // by card ID, as first seen
        int most = 0;
        bool tapped = false, favoured = false;
        auto visit = [&](float x) {
            scrollTo(list, std::clamp(x, 0.0f, end));
            step(1);
            most = std::max(most, static_cast<int>(list->listContainer->getChildrenCount()));
            for (engine::Node* child : list->listContainer->getChildren()) {
                auto* b = dynamic_cast<NodeCommonCharaButton*>(child);
                if (!b || b->getPositionY() < 0) continue;
                auto [seen, fresh] = first.emplace(b->userCharaId, lookOf(b));
                if (!fresh) EXPECT_EQ(seen->second, lookOf(b)) << "card " << b->userCharaId;
            }
            // On the way: card 300 chosen, card 400 made a favourite while its button is away.
            if (!tapped && first.count(300)) {
                tapCard(list, 300);
                first[300] = lookOf(buttonOf(list, 300));
                tapped = true;
            }
            if (!favoured && first.count(100) && !made(list, 400)) {
                list->onCharaFavorite(true, 400);
                favoured = true;
            }
        };
        for (float x = 0; x < end + 134; x += 134) visit(x);
        for (float x = end; x > -134; x -= 134) visit(x);
        EXPECT_EQ(first.size(), static_cast<size_t>(kCards)) << "every card was shown";
        // A script reaches a shown card's button by its name where it is not made yet.
        ASSERT_EQ(made(list, 590), nullptr);
        engine::Node* byPath = engine::findNodeByPath(layer, "NodeGameLessonCharaList/card590");
        ASSERT_NE(byPath, nullptr);
        EXPECT_EQ(byPath, made(list, 590));
        EXPECT_EQ(byPath->getPosition(), Vec2(67.0f + 134 * (589 / 4), 439.0f - 124 * (589 % 4)));
        EXPECT_LE(most, 64) << "buttons near the view only";
        EXPECT_EQ(first[299].marks, 1);
        EXPECT_EQ(first[300].marks, 0);
        EXPECT_TRUE(first[300].selected);
        EXPECT_TRUE(first[400].favourite);
        EXPECT_FALSE(first[400].enabled) << "a favourite is greyed in both modes";
        if (c.mode == 3) {
            EXPECT_EQ(first[3].order, 1) << "numbered in list order at the entry";
            EXPECT_EQ(first[590].order, 2);
            EXPECT_EQ(first[300].order, 3);
            EXPECT_EQ(first[1].order, -1) << "the base is no partner";
            EXPECT_FALSE(first[1].enabled);
        } else {
            EXPECT_EQ(first[300].order, 1);
            EXPECT_FALSE(first[3].selected);
        }
        list->onCharaFavorite(false, 400);
        list->removeFromParent();
    }
}

}  // namespace
}  // namespace lessontest
