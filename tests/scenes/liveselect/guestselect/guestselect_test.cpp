// The guest select against the loopback game server: the merge with the best-friend search, the
// friend status from today's guests, the sorts, their stored index and the sort button's picture, the list's rows and
// container, the row tap and its refusals, the back button and the tutorial form.
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/StartStepsFixture.h"
#include "widgets/NodeCommonACList.h"

namespace {

using namespace liveselecttest;
using records::intOf;
using records::textOf;

// Keeps the list's own order and any repeated id, so one comparison with a vector checks which
// guests are there, how many and in what sequence.
std::vector<std::string> ids(const RecordList& rows) {
    std::vector<std::string> out;
    for (const Record& row : rows) out.push_back(textOf(row, "USER_ID"));
    return out;
}

// Rows are found by tag, and a row's tag is its guest's index in sortedGuestList, not in
// guestList. After another sort the same tag therefore belongs to another guest, so look a row up
// again by id after each rebuild.
class GuestSelectTest : public StartStepsTest {
protected:
    void SetUp() override {
        StartStepsTest::SetUp();
        // The row tap test asks made() for this name to tell whether the scene has gone on to the
        // next panel.
        recordPanels({"NodeGameLiveUnitSelect"});
        // The badge and frame checks compare pictures by these names.
        for (const char* name : {"image/live/txt_friend5.png", "image/live/txt_friend10.png",
                                 "image/live/txt_friend30.png", "image/live/frame_info_friend_fav.png"})
            writePicture(name, 100, 40);
    }
    // Null while the panel has no scroll view, and also when the scroll view has no child with the
    // container tag.
    static engine::Node* container(NodeGameLiveGuestSelect* panel) {
        return panel->scrollView ? panel->scrollView->getChildByTag(NodeGameLiveGuestSelect::kContainerTag) : nullptr;
    }
    // The row of the guest with that id, or null.
    static engine::Node* rowOf(NodeGameLiveGuestSelect* panel, const std::string& id) {
        // The id is looked up in the sorted list because its index there is the row's tag. A guest
        // whose row is not built yet also gives null; the container itself must exist, as it is
        // used unchecked.
        for (size_t i = 0; i < panel->sortedGuestList.size(); ++i) {
            if (textOf(panel->sortedGuestList[i], "USER_ID") == id) return container(panel)->getChildByTag(int(i));
        }
        return nullptr;
    }
    // The friend badge of a row (the picture at the row's right end).
    std::string badge(engine::Node* row) const {
        // Children at this point that show no picture are passed over, and a row without a badge
        // gives an empty string, which fails the comparison with a picture name.
        for (engine::Node* child : childrenAt(row, engine::Vec2(450, 0))) {
            const std::string shown = picture(child);
            if (!shown.empty()) return shown;
        }
        return std::string();
    }
    // The screen point of the middle of row i, the list at its top.
    static engine::Vec2 rowPoint(NodeGameLiveGuestSelect* panel, int i) {
        engine::Node* row = container(panel)->getChildByTag(i);
        // A row's position is its centre (row 0 of a 660 high container stands at 605, which is
        // 660 - 55), so the local origin is the middle. The result holds for the moment of the
        // call: take it again once the list has moved or been rebuilt.
        return row->convertToWorldSpace(engine::Vec2(0, 0));
    }
};

TEST_F(GuestSelectTest, BestFriendsMergeAndTodaysGuestsGiveTheFriendStatus) {
    replyGuests({{"100", true, 1001}, {"200", false, 1002}, {"300", true, 1003}});
    // 300 is in both replies and must appear once; 400 and 500 come from the search alone.
    replyBestFriends({{"300", true, 1003}, {"400", true, 1004}, {"500", true, 0}});
    for (const char* id : {"300", "400", "500"}) addBestFriend(id);
    addGuestHistory("100");
    AppData::setInt("GUEST_SORT_TYPE_INDEX", 998);  // equal update times keep the merged order

    GameLiveSelectScene* scene = openGuestSelect(1);
    NodeGameLiveGuestSelect* panel = guestPanel(scene);
    ASSERT_NE(panel, nullptr);
    // 300 keeps its place among the guests. 400 and then 500 are each put in front, which leaves
    // the two in the reverse of the search's order.
    EXPECT_EQ(ids(panel->guestList), (std::vector<std::string>{"500", "400", "100", "200", "300"}));
    EXPECT_EQ(ids(panel->sortedGuestList), ids(panel->guestList));
    struct Expect {
        const char* id;
        int friendType, status, type;
        const char* badge;
    } expected[] = {
        {"500", 1, 1, 0, "image/live/txt_friend30.png"},  // no leader card: TYPE 0
        {"400", 1, 1, 2, "image/live/txt_friend30.png"}, {"100", 0, 2, 2, "image/live/txt_friend10.png"},
        {"200", 0, 0, 3, "image/live/txt_friend5.png"},  {"300", 1, 1, 1, "image/live/txt_friend30.png"},
    };
    // Must stop the test on a wrong size, since the loop below indexes five guests.
    ASSERT_EQ(panel->guestList.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].id);
        const Record& guest = panel->guestList[i];
        EXPECT_EQ(intOf(guest, "FRIEND_TYPE"), expected[i].friendType);
        EXPECT_EQ(intOf(guest, "GUEST_STATUS"), expected[i].status);
        EXPECT_EQ(intOf(guest, "TYPE"), expected[i].type);
        engine::Node* row = rowOf(panel, expected[i].id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(badge(row), expected[i].badge);
        // The best-friend frame marks the searched friends only.
        bool framed = false;
        for (engine::Node* child : childrenAt(row, engine::Vec2(0, 0)))
            framed = framed || picture(child) == "image/live/frame_info_friend_fav.png";
        EXPECT_EQ(framed, expected[i].friendType == 1);
    }
}

TEST_F(GuestSelectTest, WithoutTheSearchSettingNoBestFriendRequest) {
    replyGuests({{"100", true}, {"200", false}});
    replyBestFriends({{"300", true}});
    // A best friend is stored and the server has an answer ready, so the setting 0 passed below is
    // what keeps 300 out of the list.
    addBestFriend("300");
    NodeGameLiveGuestSelect* panel = guestPanel(openGuestSelect(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ids(panel->guestList), (std::vector<std::string>{"100", "200"}));
    // The list alone could not tell an unsent request from an ignored reply; the count can.
    EXPECT_EQ(server.requestCount("/api/v1/friend/msearch/"), 0u);
}

TEST_F(GuestSelectTest, SortsByTheChosenKeyStablyAndStoreTheIndex) {
    replyGuests({{"a", false, 1001, 10, 100, 100, 100, 30, "2024-03-01 10:00:00"},  // TYPE 2, total 300
                 {"b", false, 1002, 20, 200, 200, 100, 50, "2024-03-03 10:00:00"},  // TYPE 3, total 500
                 {"c", true, 1003, 30, 100, 100, 100, 40, "2024-03-02 10:00:00"},   // TYPE 1, total 300
                 {"d", false, 1004, 40, 300, 300, 300, 20, "2024-02-01 10:00:00"},  // TYPE 2, total 900
                 {"e", false, 1006, 50, 50, 50, 50, 10, "2024-03-04 10:00:00"}});   // TYPE 1, total 150
    // c is already a guest, so the merge does not move it. It does become a best friend, which
    // puts it first in sort 7.
    replyBestFriends({{"c", true, 1003, 30, 100, 100, 100, 40}});
    addBestFriend("c");
    // Sort 7 takes its leading group from this song type.
    DataUser::getInstance()->selectedMusicType = 2;
    NodeGameLiveGuestSelect* panel = guestPanel(openGuestSelect(1));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->guestSortList, nullptr);

    struct Case {
        int index;
        std::vector<std::string> order;
    } cases[] = {
        {4, {"d", "b", "a", "c", "e"}},  // equal totals keep the merged order
        {998, {"e", "b", "c", "a", "d"}},
        {3, {"e", "d", "c", "b", "a"}},
        {5, {"b", "c", "a", "d", "e"}},
        // The best friend first, then for a song of type 2 the groups 2, 1, 3.
        {7, {"c", "d", "a", "e", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Setting the index directly reaches sorts such as 998 and 7 without the button, and
        // leaves the button's own touchIndex untouched.
        panel->guestSortIndex = c.index;
        panel->onSort();
        EXPECT_EQ(ids(panel->sortedGuestList), c.order);
        EXPECT_EQ(AppData::getInt("GUEST_SORT_TYPE_INDEX"), c.index);
    }
    // The sort button steps to the next key and rebuilds the rows in place.
    engine::Node* view = panel->scrollView;
    // The loop left guestSortIndex at 7, but the button steps from its own touchIndex: from 3 it
    // goes to 4.
    panel->guestSortList->touchIndex = 3;
    panel->guestSortList->onButon(nullptr);
    EXPECT_EQ(panel->guestSortIndex, 4);
    EXPECT_EQ(AppData::getInt("GUEST_SORT_TYPE_INDEX"), 4);
    // The same scroll view must survive the rebuild; only what it holds is replaced.
    EXPECT_EQ(panel->scrollView, view);
    // a and c tie at 300, and the sort before this one had c ahead of a. Having a first again
    // shows that each sort starts from the merged guestList and not from the last sorted result.
    EXPECT_EQ(ids(panel->sortedGuestList), (std::vector<std::string>{"d", "b", "a", "c", "e"}));
}

TEST_F(GuestSelectTest, SortButtonShowsTheSortItApplies) {
    for (int i = 1; i <= 6; ++i) writePicture("image/live/btn_sort" + std::to_string(i) + ".png", 120, 40);
    // Each guest leads by one key only; TOTAL is vocal + perform + visual.
    replyGuests({{"vis", false, 1001, 50, 100, 100, 900},
                 {"voc", false, 1002, 50, 900, 100, 100},
                 {"per", false, 1003, 50, 100, 900, 100},
                 {"lif", false, 1004, 900, 100, 100, 100},
                 {"tot", false, 1005, 50, 800, 800, 800},
                 {"lv", false, 1006, 50, 100, 100, 100, 90}});
    // Starting from the last sort makes the first press wrap round to sort 0.
    AppData::setInt("GUEST_SORT_TYPE_INDEX", 5);
    NodeGameLiveGuestSelect* panel = guestPanel(openGuestSelect());
    ASSERT_NE(panel, nullptr);
    NodeCommonACList* sort = panel->guestSortList;
    ASSERT_NE(sort, nullptr);
    auto shown = [&] {
        auto* sprite = dynamic_cast<engine::Sprite*>(sort->button->getNormalImage());
        return sprite ? sprite->getResourceName() : std::string();
    };

    // The button's picture n stands for the sort n - 1 (and the stored index keeps that meaning).
    struct Case {
        const char* picture;
        int index;
        const char* first;
    } cases[] = {{"image/live/btn_sort6.png", 5, "lv"},  {"image/live/btn_sort1.png", 0, "vis"},
                 {"image/live/btn_sort2.png", 1, "voc"}, {"image/live/btn_sort3.png", 2, "per"},
                 {"image/live/btn_sort4.png", 3, "lif"}, {"image/live/btn_sort5.png", 4, "tot"},
                 {"image/live/btn_sort6.png", 5, "lv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The first case checks the panel as it opened, from the stored index. The six later cases
        // press once each, so the last one is back at the start after a full round.
        if (&c != cases) sort->onButon(nullptr);  // one step on from the stored sort
        EXPECT_EQ(shown(), c.picture);
        EXPECT_EQ(panel->guestSortIndex, c.index);
        EXPECT_EQ(AppData::getInt("GUEST_SORT_TYPE_INDEX"), c.index);
        ASSERT_FALSE(panel->sortedGuestList.empty());
        // "tot" has 2400 against 1100 for the guests with a single 900, yet its 800s lose to 900
        // in each single key, so the first row tells the sorts apart.
        EXPECT_EQ(textOf(panel->sortedGuestList.front(), "USER_ID"), c.first);
    }
}

TEST_F(GuestSelectTest, ContainerHoldsEveryGuestButTheTestServerBuildsThreeRows) {
    replyGuests({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}});
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        // Without this the client would answer the second pass from its cache.
        DataServer::getInstance()->clearGuestList();
        GameLiveSelectScene* scene = openScene();
        ASSERT_NE(scene, nullptr);
        AppData::setInt("systemMode", mode);  // after the server check, which stores its own
        scene->eventFromView("gotoGuestSelect", nullptr);
        NodeGameLiveGuestSelect* panel = guestPanel(scene);
        ASSERT_TRUE(panel && runUntil([&] { return panel->isListBuilt; }));
        engine::Node* rows = container(panel);
        ASSERT_NE(rows, nullptr);
        // The height is 110 for each guest, 6 * 110 = 660, in both modes, even where just three
        // rows are built.
        EXPECT_EQ(rows->getContentSize().height, 660.0f);
        EXPECT_EQ(panel->scrollView->getInnerContainerSize().height, 660.0f);
        EXPECT_EQ(rows->getChildren().size(), mode == 1 ? 6u : 3u);
        for (int i = 0; i < static_cast<int>(rows->getChildren().size()); ++i) {
            engine::Node* row = rows->getChildByTag(i);
            ASSERT_NE(row, nullptr);
            // Row centres go down from 660 - 55 = 605 in steps of 110; row 5 would stand at 55.
            EXPECT_EQ(row->getPosition(), engine::Vec2(535, 605 - 110 * i));
        }
        testsupport::resetEngine();
    }
    // A short list keeps the window's height.
    replyGuests({{"1"}});
    DataServer::getInstance()->clearGuestList();
    NodeGameLiveGuestSelect* panel = guestPanel(openGuestSelect());
    ASSERT_NE(panel, nullptr);
    // One row needs 110, so the height is raised to the window's 500. Five rows, 550, are the
    // first to exceed it.
    EXPECT_EQ(container(panel)->getContentSize().height, 500.0f);
}

// Two hundred guests: a build of the list makes the rows in and near the view, the frames after it
// the rest a share at a time, each at its place.
TEST_F(GuestSelectTest, TwoHundredRowsAreMadeAcrossFrames) {
    constexpr int kGuests = 200;
    std::vector<GuestRow> guests;
    for (int i = 0; i < kGuests; ++i) guests.push_back({"g" + std::to_string(i)});
    replyGuests(guests);
    GameLiveSelectScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    AppData::setInt("systemMode", 1);
    scene->eventFromView("gotoGuestSelect", nullptr);
    NodeGameLiveGuestSelect* panel = guestPanel(scene);
    ASSERT_TRUE(panel && runUntil([&] { return panel->isListBuilt; }));
    ASSERT_EQ(panel->sortedGuestList.size(), size_t(kGuests));

    panel->setUpList();  // the rebuild a sort makes
    engine::Node* rows = container(panel);
    ASSERT_NE(rows, nullptr);
    // No frame has run since setUpList, so this counts what the build itself made. The 500 high
    // window shows about five rows of 110.
    EXPECT_LT(rows->getChildrenCount(), 20u) << "the build makes only what is near the view";
    size_t count = rows->getChildrenCount();
    // The limit of 100 frames makes a stalled build fail at the count check below instead of
    // looping for ever.
    for (int frame = 0; frame < 100 && count < size_t(kGuests); ++frame) {
        step(1);
        // The difference is unsigned, so a falling row count wraps to a huge number and fails here
        // as well.
        EXPECT_LT(rows->getChildrenCount() - count, 40u) << "a frame makes a share of the list";
        count = rows->getChildrenCount();
    }
    ASSERT_EQ(count, size_t(kGuests));
    for (int i = 0; i < kGuests; ++i) {
        engine::Node* row = rows->getChildByTag(i);
        ASSERT_NE(row, nullptr) << i;
        // The container is 22000 high: row 0 stands at 21945 and row 199 at 55.
        EXPECT_EQ(row->getPosition(), engine::Vec2(535, 110.0f * kGuests - 55 - 110 * i)) << i;
    }
}

TEST_F(GuestSelectTest, RowTapStoresTheSortedGuestUnlessTheSortListCannotAct) {
    replyGuests({{"small", false, 1001, 10, 100, 100, 100},
                 {"large", true, 1002, 10, 400, 400, 400},
                 {"middle", false, 1003, 10, 200, 200, 200}});
    AppData::setInt("GUEST_SORT_TYPE_INDEX", 0);
    GameLiveSelectScene* scene = openGuestSelect();
    NodeGameLiveGuestSelect* panel = guestPanel(scene);
    ASSERT_NE(panel, nullptr);
    AppData::setInt("systemMode", 1);
    panel->guestSortList->touchIndex = 3;
    panel->guestSortList->onButon(nullptr);  // sort by the total
    ASSERT_EQ(panel->guestSortIndex, 4);
    const engine::Vec2 row0 = rowPoint(panel, 0);

    DataUser* user = DataUser::getInstance();
    // Cleared so that an empty record afterwards means the tap was refused.
    user->selectedGuestData.clear();
    panel->guestSortList->isOpen = true;
    tap(row0.x, row0.y);
    step(1);
    EXPECT_TRUE(user->selectedGuestData.empty()) << "the sort list is open";
    EXPECT_FALSE(panel->isAnimating);
    panel->guestSortList->isOpen = false;

    tap(row0.x, row0.y);
    // Row 0 is "large" in the sorted list but "small" in the merged one, so the tap has to read
    // sortedGuestList.
    EXPECT_EQ(textOf(user->selectedGuestData, "USER_ID"), "large");
    EXPECT_EQ(intOf(user->selectedGuestData, "GUEST_STATUS"), 1);
    EXPECT_EQ(intOf(user->selectedGuestData, "TYPE"), 3);
    // The stored guest carries the values worked out on the client side of the test's rows: 400 +
    // 400 + 400.
    EXPECT_EQ(intOf(user->selectedGuestData, "LEADER_CHARA_TOTAL"), 1200);
    EXPECT_TRUE(panel->isAnimating);
    // A second tap during the slide-out changes nothing.
    const engine::Vec2 row1 = rowPoint(panel, 1);
    tap(row1.x, row1.y);
    EXPECT_EQ(textOf(user->selectedGuestData, "USER_ID"), "large");
    EXPECT_EQ(made("NodeGameLiveUnitSelect"), nullptr);
    stepSeconds(0.25);
    EXPECT_NE(made("NodeGameLiveUnitSelect"), nullptr) << "the scene switched after the slide-out";
    // The panel is hidden and not destroyed here, so the pointer can still be used.
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(GuestSelectTest, DimmingWhileTheSortListIsOpen) {
    replyGuests({{"1"}});
    NodeGameLiveGuestSelect* panel = guestPanel(openGuestSelect());
    ASSERT_NE(panel, nullptr);
    panel->eventFromView("onACListOpen", nullptr);
    engine::Node* dim = panel->listLayer->getChildByTag(NodeGameLiveGuestSelect::kDimmingTag);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getLocalZOrder(), 3);
    EXPECT_EQ(dim->getContentSize(), panel->visibleSize);
    panel->eventFromView("onACListClose", nullptr);
    // Closing takes the layer away and does not just hide it, so opening again must create it
    // anew.
    EXPECT_EQ(panel->listLayer->getChildByTag(NodeGameLiveGuestSelect::kDimmingTag), nullptr);
}

TEST_F(GuestSelectTest, BackSlidesOutThenReturnsToTheSongSelect) {
    replyGuests({{"1"}});
    GameLiveSelectScene* scene = openGuestSelect();
    NodeGameLiveGuestSelect* panel = guestPanel(scene);
    ASSERT_NE(panel, nullptr);
    tap(50, panel->visibleSize.height - 43);
    EXPECT_EQ(playedEffects().back(), "se_btn_negative");
    // The sound comes at once, but the scene drops the panel after the slide. Once that has
    // happened the raw panel pointer must not be used.
    EXPECT_NE(scene->guestSelectPanel.get(), nullptr) << "still sliding out";
    stepSeconds(0.25);
    EXPECT_EQ(scene->guestSelectPanel.get(), nullptr);
    EXPECT_TRUE(scene->songSelectPanel->isVisible());
}

TEST_F(GuestSelectTest, CachedGuestListBuildsTheListOfTheNextVisit) {
    replyGuests({{"1"}, {"2"}});
    GameLiveSelectScene* scene = openGuestSelect();
    ASSERT_NE(guestPanel(scene), nullptr);
    scene->eventFromView("backToMusicSelect", nullptr);
    // The client answers from its cache before the panel has even entered the scene.
    scene->eventFromView("gotoGuestSelect", nullptr);
    NodeGameLiveGuestSelect* again = guestPanel(scene);
    ASSERT_NE(again, nullptr);
    // No step is run between the event and this check: the cached reply arrives inside the event,
    // so the list must be built without waiting for a frame.
    EXPECT_TRUE(again->isListBuilt);
    EXPECT_EQ(ids(again->guestList), (std::vector<std::string>{"1", "2"}));
    // One request for two visits proves that the second list came from the cache.
    EXPECT_EQ(server.requestCount("/api/v1/friend/guest/"), 1u);
}

TEST_F(GuestSelectTest, TutorialFormHasNoHeaderNorBackAndHidesTheSortList) {
    // Both tutorial values must be set before the panel opens, as its form is chosen while it is
    // built.
    DataUser::getInstance()->isTutorialEnd = false;
    DataUser::getInstance()->tutorialStep = 5;
    replyGuests({{"1", true}, {"2"}});
    NodeGameLiveGuestSelect* panel = guestPanel(openGuestSelect());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->guestList.size(), 1u) << "the client offers the first guest only";
    // The sort list still exists and is parked far off the screen, so code that uses guestSortList
    // needs no special case for the tutorial.
    EXPECT_EQ(panel->guestSortList->getPosition(), engine::Vec2(-99999, -99999));
    // The list layer and the two hint pictures only: no header, no back button.
    int menus = 0;
    // Looks at direct children alone; a menu inside the list layer would not be counted.
    for (engine::Node* child : panel->getChildren()) menus += dynamic_cast<engine::Menu*>(child) ? 1 : 0;
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(panel->getChildren().size(), 3u);
    // The hint blinks for ever.
    bool blinking = false;
    // The hint is known by its position, and a running action on it counts as blinking.
    for (engine::Node* child : panel->getChildren())
        blinking =
            blinking || (child->getPosition() == engine::Vec2(568, 480) && child->getNumberOfRunningActions() > 0);
    EXPECT_TRUE(blinking);
}

}  // namespace
