// Sorting and filtering the card list: the key table with its tie-breaks, the toggles and the idol
// filter, the empty-result notice, and the pop-up's pending choice, reset, decide and close.
#include <cstdio>

#include "LessonFixture.h"
#include "platform/Menu.h"
#include "platform/Widget.h"
#include "widgets/NodeCommonCharaButton.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"

namespace lessontest {
namespace {

// The sort and filter choice lives in DataUser and is read when a list is built. The tests
// therefore write it first, open a list in mode 6 and compare the ids in the order shown.
class SortTest : public LessonTest {
protected:
    // Ten crafted cards: "LOVE", "TYPE", "RARE", "STATUS" and master card number.
    void addCraftedCards() {
        struct Row {
            int id, love, type, rare, status, card;
        };
        // The rows are built to tie. Eight cards share "LOVE" 30, so the later keys have to decide
        // among them, and cards 6 and 8 agree in all of the sorted fields but level, which leaves
        // only the cache order between them. "GIRL_NO" equals the master card number and "LEVEL"
        // equals the id.
        const Row rows[] = {{1, 30, 2, 1, 0, 1}, {2, 50, 1, 1, 0, 1},  {3, 30, 1, 2, 0, 5}, {4, 30, 1, 3, 0, 2},
                            {5, 30, 1, 3, 1, 9}, {6, 30, 1, 3, 1, 3},  {7, 30, 3, 4, 0, 4}, {8, 30, 1, 3, 1, 3},
                            {9, 10, 1, 4, 1, 4}, {10, 30, 2, 4, 0, 8}};
        for (const Row& r : rows)
            addCard({{"ID", r.id}, {"LOVE", r.love}, {"TYPE", r.type}, {"RARE", r.rare}, {"STATUS", r.status},
                     {"CHARA_ID", masterCard(r.card)}, {"GIRL_NO", r.card}, {"LEVEL", r.id}});
    }
    std::vector<int> sortedBy(int key, int direction) {
        du()->charaListSortType = key;
        du()->charaListSortOrder = direction;
        NodeGameLessonCharaList* list = openList(6);
        std::vector<int> ids = shownIds(list);
        // Takes the list away so that the next case starts with one built under its own key. The
        // ids were copied before that.
        list->removeFromParent();
        return ids;
    }
    static std::string title(Base* layer) { return records::textOf(openPopup(layer), "title"); }
};

// The direction turns only the main key. For affection, card 2 with 50 and card 9 with 10 swap
// ends between down and up, while the eight cards with 30 between them keep the same order.
TEST_F(SortTest, KeysOrderByTheirFieldThenTheFixedTieBreaks) {
    addCraftedCards();
    struct Case {
        int key, direction;
        std::vector<int> ids;
    };
    const Case cases[] = {
        // Affection down: equal "LOVE" by "TYPE" up, "RARE" down, "STATUS" down, "CHARA_ID" up,
        // then the cache order (6 before 8).
        {4, 1, {2, 6, 8, 5, 4, 3, 10, 1, 7, 9}},
        // Any direction but 1 is up.
        {4, 0, {9, 6, 8, 5, 4, 3, 10, 1, 7, 2}},
        {4, 7, {9, 6, 8, 5, 4, 3, 10, 1, 7, 2}},
        // Rarity up: within a rarity "TYPE" up, then evolved first.
        {2, 0, {2, 1, 3, 6, 8, 5, 4, 9, 10, 7}},
        // Obtained order: newest first, and any unknown key is the same.
        {0, 1, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {42, 1, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        // Attribute down: "TYPE" 3, 2, 1, each by "RARE" down.
        {1, 1, {7, 10, 1, 9, 6, 8, 5, 4, 3, 2}},
        // Level up (the level is the ID here).
        {3, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) EXPECT_EQ(sortedBy(c.key, c.direction), c.ids) << "key " << c.key << " dir " << c.direction;
}

TEST_F(SortTest, TogglesHideTheirGroupsAndTheIdolFilterKeepsOneIdol) {
    // Card 1 is evolved and awakened, card 2 evolved only, and card 3 neither, with another type,
    // rarity and idol. Each toggle thus leaves a group that can be told from the full list.
    addCard({{"ID", 1}, {"STATUS", 1}, {"AWAKE_STATUS", 1}, {"GIRL_NO", 3}});
    addCard({{"ID", 2}, {"STATUS", 1}, {"AWAKE_STATUS", 0}, {"GIRL_NO", 3}});
    addCard({{"ID", 3}, {"STATUS", 0}, {"TYPE", 2}, {"RARE", 4}, {"GIRL_NO", 4}});
    du()->charaListSortOrder = 0;
    struct Case {
        // A pointer to the toggle's field lets one loop set and clear a different flag per case;
        // null means that no toggle is used.
        bool DataUser::*toggle;
        int idol;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {nullptr, 0, {1, 2, 3}},
        {&DataUser::charaListFilterAfterEvolveOff, 0, {3}},
        {&DataUser::charaListFilterAfterAwakeOff, 0, {2, 3}},
        {&DataUser::charaListFilterBeforeEvolveOff, 0, {1, 2}},
        {&DataUser::charaListFilterCoolOff, 0, {1, 2}},
        {&DataUser::charaListFilterCuteOff, 0, {3}},
        {&DataUser::charaListFilterRare4Off, 0, {1, 2}},
        {nullptr, 3, {1, 2}},
    };
    for (const Case& c : cases) {
        if (c.toggle) du()->*c.toggle = true;
        du()->charaListFilterCharaId = c.idol;
        NodeGameLessonCharaList* list = openList(6);
        EXPECT_EQ(shownIds(list), c.ids);
        list->removeFromParent();
        // The flag is put back so that the cases do not add up. The idol needs no such step, as
        // each case writes it, with 0 for no filter.
        if (c.toggle) du()->*c.toggle = false;
    }
}

TEST_F(SortTest, NothingLeftShowsTheNoticeAlsoOnTheFirstBuild) {
    addCards(1, 4);
    for (bool* off : {&du()->charaListFilterRare1Off, &du()->charaListFilterRare2Off, &du()->charaListFilterRare3Off,
                      &du()->charaListFilterRare4Off})
        *off = true;
    NodeGameLessonCharaList* list = openList(2);
    EXPECT_TRUE(list->shownCards.empty());
    EXPECT_EQ(title(layer), "絞り込み結果");
    EXPECT_EQ(records::textOf(openPopup(layer), "message"), "該当するメンバーがいません。\n条件を変えて下さい。");
    EXPECT_FLOAT_EQ(list->listContainer->getContentSize().width, 939);
    // Cards that are filtered out keep their buttons and are only moved far below the list, so
    // buttonOf still finds them.
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(buttonOf(list, id)->getPosition(), engine::Vec2(0, -99999));
    // The first notice has to go, so that the title read at the end comes from a later one.
    dismissPopup(layer);

    // An evolve tab without a card says so too.
    list->removeFromParent();
    list = openList(4);
    list->evolveFilter = 2;
    list->onSortConditionChange();
    EXPECT_EQ(title(layer), "絞り込み結果");
}

// Adds the pictures of the sort pop-up, since its buttons are found by picture path, and starts
// from the crafted cards in obtained order, newest first. The pop-up works on pending values in
// the list; DataUser changes when they are decided, apart from the idol, which reset clears
// directly.
class SortPopupTest : public SortTest {
protected:
    void SetUp() override {
        SortTest::SetUp();
        writePictures({"image/another/popup_sort1.png", "image/another/popup_sort2.png"}, 700, 450);
        std::vector<std::string> buttons = {"image/another/btn_kettei.png", "image/another/btn_close.png",
                                            "image/another/btn_reset.png", "image/another/btn_sort1_up.png",
                                            "image/another/btn_sort1_down.png", "image/another/frame_membername.png",
                                            "image/another/btn_sort_up1.png"};
        char name[64];
        for (int i = 1; i <= 10; ++i) {
            std::snprintf(name, sizeof name, "image/lesson/btn_sort2_on%d.png", i);
            buttons.push_back(name);
            // The number in the picture name is the sort key plus 2: key 0 has picture 2, key 4
            // has picture 6. The sort button in the list uses the same numbering, with up or down
            // in its name.
            std::snprintf(name, sizeof name, "image/lesson/btn_sort1_%d.png", i + 1);
            buttons.push_back(name);
        }
        writePictures(buttons);
        addCraftedCards();
        du()->charaListSortType = 0;
        du()->charaListSortOrder = 1;
    }
    void openSort(NodeGameLessonCharaList* list) {
        // Goes through the list's own handler, then lets the pop-up finish opening before a test
        // taps inside it.
        list->onSort(list->sortButton);
        step(10);
        ASSERT_NE(list->getChildByTag(NodeGameLessonCharaList::kSortPopupTag), nullptr);
    }
    void toFilterPage(NodeGameLessonCharaList* list) {
        ASSERT_TRUE(tapLabelled("--並び替え--"));
        ASSERT_TRUE(list->filterPage->isVisible());
    }
};

TEST_F(SortPopupTest, DecideAppliesThePendingChoiceAndTheButtonPicture) {
    NodeGameLessonCharaList* list = openList(6);
    EXPECT_EQ(list->sortButtonPicture, "image/lesson/btn_sort_down2.png");
    openSort(list);
    ASSERT_TRUE(tapShown("image/lesson/btn_sort1_6.png"));  // key 4
    ASSERT_TRUE(tapShown("image/another/btn_sort1_up.png"));
    EXPECT_EQ(list->pendingSortType, 4);
    EXPECT_EQ(list->pendingSortOrder, 0);
    EXPECT_EQ(du()->charaListSortType, 0) << "nothing applied before decide";
    toFilterPage(list);
    ASSERT_TRUE(tapShown("image/lesson/btn_sort2_on2.png"));  // hide the cool cards
    EXPECT_TRUE(list->pendingFilterCoolOff);
    ASSERT_TRUE(tapShown("image/another/btn_kettei.png"));
    step(2);
    EXPECT_EQ(list->getChildByTag(NodeGameLessonCharaList::kSortPopupTag), nullptr);
    EXPECT_EQ(du()->charaListSortType, 4);
    EXPECT_EQ(du()->charaListSortOrder, 0);
    EXPECT_TRUE(du()->charaListFilterCoolOff);
    // The order for affection up is 9, 6, 8, 5, 4, 3, 10, 1, 7, 2. Hiding the cool cards, "TYPE"
    // 2, takes out 10 and 1 and leaves the rest as it was.
    EXPECT_EQ(shownIds(list), (std::vector<int>{9, 6, 8, 5, 4, 3, 7, 2}));
    EXPECT_EQ(list->sortButtonPicture, "image/lesson/btn_sort_up6.png");
}

TEST_F(SortPopupTest, CloseKeepsThePendingChoiceForTheNextOpening) {
    NodeGameLessonCharaList* list = openList(6);
    // Taken before anything is chosen, to show that closing neither sorts nor filters the list
    // again.
    const std::vector<int> before = shownIds(list);
    openSort(list);
    ASSERT_TRUE(tapShown("image/lesson/btn_sort1_4.png"));  // key 2
    toFilterPage(list);
    ASSERT_TRUE(tapShown("image/lesson/btn_sort2_on5.png"));
    du()->charaListFilterPickedGirlId = 7;  // as the picker leaves it
    // The picker leaves the id in DataUser, and this event makes the list take it over as pending
    // and write the idol's name on the label.
    list->eventFromView("onSetSearchGirl", nullptr);
    EXPECT_EQ(list->filterNameLabel->getString(), "アイドル7");
    ASSERT_TRUE(tapShown("image/another/btn_close.png"));
    step(2);
    EXPECT_EQ(list->getChildByTag(NodeGameLessonCharaList::kSortPopupTag), nullptr);
    EXPECT_EQ(du()->charaListSortType, 0);
    EXPECT_FALSE(du()->charaListFilterRare2Off);
    EXPECT_EQ(du()->charaListFilterCharaId, 0);
    EXPECT_EQ(shownIds(list), before);

    // The next opening shows the choice left: the key frame on key 2, toggle 5 hiding, the idol.
    openSort(list);
    // The key menus are indexed by sort key, so the frame must stand on entry 2, the key chosen
    // before the pop-up was closed.
    EXPECT_EQ(list->sortKeyFrame->getPosition(), list->sortKeyMenus[2]->getPosition());
    EXPECT_EQ(list->filterNameLabel->getString(), "アイドル7");
    toFilterPage(list);
    // A toggle that hides its group shows another picture, so nothing with the "on" picture can be
    // found and the tap fails.
    EXPECT_FALSE(tapShown("image/lesson/btn_sort2_on5.png")) << "pictured as hiding";
    ASSERT_TRUE(tapShown("image/another/btn_kettei.png"));
    EXPECT_EQ(du()->charaListSortType, 2);
    EXPECT_TRUE(du()->charaListFilterRare2Off);
    EXPECT_EQ(du()->charaListFilterCharaId, 7);
    // No crafted card has idol number 7, so the decided filter leaves nothing.
    EXPECT_EQ(shownIds(list), (std::vector<int>{}));
}

TEST_F(SortPopupTest, ResetClearsTheTogglesAndTheAppliedIdolAtOnce) {
    du()->charaListFilterCharaId = 3;
    du()->charaListFilterCoolOff = true;
    NodeGameLessonCharaList* list = openList(6);
    // Cards 6 and 8 belong to idol 3 and have "TYPE" 1, so both filters together still leave them
    // and no notice opens.
    ASSERT_TRUE(openPopup(layer).empty()) << "cards of idol 3 are shown";
    openSort(list);
    ASSERT_TRUE(tapShown("image/lesson/btn_sort1_7.png"));  // key 5, pending
    toFilterPage(list);
    EXPECT_EQ(list->filterNameLabel->getString(), "アイドル3");
    ASSERT_TRUE(tapShown("image/another/btn_reset.png"));
    // Reset treats the two kinds of filter differently: the idol is cleared in DataUser and in the
    // pending state, the toggles in the pending state alone.
    EXPECT_EQ(du()->charaListFilterCharaId, 0) << "written at once";
    EXPECT_EQ(du()->charaListFilterPickedGirlId, 0);
    EXPECT_TRUE(du()->charaListFilterCoolOff) << "the toggles wait for decide";
    EXPECT_FALSE(list->pendingFilterCoolOff);
    EXPECT_EQ(list->pendingFilterCharaId, 0);
    EXPECT_EQ(list->pendingSortType, 5) << "key and direction stay";
    EXPECT_EQ(list->pendingSortOrder, 1);
    EXPECT_EQ(list->filterNameLabel->getString(), "ー");
    EXPECT_TRUE(tapShown("image/lesson/btn_sort2_on2.png")) << "shown as showing again";
}

}  // namespace
}  // namespace lessontest
