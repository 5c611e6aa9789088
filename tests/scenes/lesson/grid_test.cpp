// The card list's grid: cells, widths, hiding and reordering, the per-mode enabling, team marks,
// the evolve tabs and the card-count label.
#include "LessonFixture.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"

namespace lessontest {
namespace {

using engine::Vec2;

class GridTest : public LessonTest {};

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

// A box of many cards: the entry makes the buttons in and near the view, later frames make the
// rest a share at a time (the far end at once when the player scrolls there), each at the cell the
// whole-grid build gave it; the rebuild after a team change lets the old grid go across frames.
TEST_F(GridTest, AFullBoxIsMadeNearTheViewFirstAndTheRestAcrossFrames) {
    constexpr int kCards = 600;
    addCards(1, kCards);
    du()->charaListSortType = 0;
    du()->charaListSortOrder = 0;  // ID up: card i stands at cell i - 1
    du()->lessonListMode = 6;
    du()->setJoinUserCharaData();
    auto cellOf = [](int slot) { return Vec2(67.0f + 134 * (slot / 4), 439.0f - 124 * (slot % 4)); };
    auto made = [](NodeGameLessonCharaList* list, int id) {
        return list->listContainer->getChildByName(NodeGameLessonCharaList::cardButtonName(id));
    };

    NodeGameLessonCharaList* list = NodeGameLessonCharaList::createWithParent(layer);
    layer->addChild(list, 1);
    step(1);
    const int first = static_cast<int>(list->listContainer->getChildrenCount());
    EXPECT_LT(first, 200) << "the entry makes only what is near the view";
    for (int slot = 0; slot < 28; ++slot) {  // the view's seven columns
        engine::Node* button = made(list, slot + 1);
        ASSERT_NE(button, nullptr) << "card " << slot + 1 << " is in view";
        EXPECT_EQ(button->getPosition(), cellOf(slot));
    }

    // The far end, scrolled to before the rest is made, is there at once.
    list->listView->jumpToPercentHorizontal(100);
    for (int slot = kCards - 28; slot < kCards; ++slot) {
        engine::Node* button = made(list, slot + 1);
        ASSERT_NE(button, nullptr) << "card " << slot + 1 << " is in view";
        EXPECT_EQ(button->getPosition(), cellOf(slot));
    }

    int count = static_cast<int>(list->listContainer->getChildrenCount());
    for (int frame = 0; frame < 100 && count < kCards; ++frame) {
        step(1);
        const int now = static_cast<int>(list->listContainer->getChildrenCount());
        EXPECT_LT(now - count, 100) << "a frame makes a share of the box";
        count = now;
    }
    ASSERT_EQ(count, kCards);
    for (int slot = 0; slot < kCards; ++slot) {
        engine::Node* button = made(list, slot + 1);
        ASSERT_NE(button, nullptr) << slot + 1;
        EXPECT_EQ(button->getPosition(), cellOf(slot)) << "card " << slot + 1;
        EXPECT_EQ(button->getTag(), slot);
    }

    // The status strips of the buttons made late take turns with those made at the entry, through
    // the level strip's fade-out and the badges' fade-in.
    auto strip = [&](int id, int tag) { return made(list, id)->getChildByTag(tag)->getOpacity(); };
    int apart = 0;
    for (int frame = 0; frame < 240; ++frame) {
        step(1);
        if (frame < 170) continue;
        for (int tag : {NodeCommonCharaButton::kTagLevelStrip, NodeCommonCharaButton::kTagStatusStrip,
                        NodeCommonCharaButton::kTagBadgeStrip}) {
            const int expected = strip(1, tag);
            for (int id = 2; id <= kCards; ++id) apart += strip(id, tag) != expected;
        }
    }
    EXPECT_EQ(apart, 0) << "strips out of step with the entry's";

    // The rebuild after a team change: a new grid made as at the entry; the old one released a
    // share each frame.
    engine::Node* old = list->listContainer;
    old->retain();
    setTeam(1, {5, 6});
    list->updateList();
    EXPECT_NE(list->listContainer, old);
    EXPECT_LT(static_cast<int>(list->listContainer->getChildrenCount()), 200);
    int left = static_cast<int>(old->getChildrenCount());
    for (int frame = 0; frame < 100 && left > 0; ++frame) {
        step(1);
        const int now = static_cast<int>(old->getChildrenCount());
        EXPECT_LT(left - now, 100) << "a frame releases a share of the old grid";
        left = now;
    }
    EXPECT_EQ(left, 0);
    old->release();
    for (int frame = 0; frame < 100 && static_cast<int>(list->listContainer->getChildrenCount()) < kCards; ++frame) step(1);
    ASSERT_EQ(static_cast<int>(list->listContainer->getChildrenCount()), kCards);
    EXPECT_NE(made(list, 5)->getChildrenCount(), made(list, 7)->getChildrenCount()) << "card 5 carries its team mark";
}

}  // namespace
}  // namespace lessontest
