// The player rows, the sort and the three list panels: ages, captain-skill texts and level colours,
// the layout geometry, the sort keys and the stepping button, re-sorting in place, the friend list's
// guests and removal, the request lists' questions, the search result's buttons, the invitation
// pop-up, and the way home while a list keeps failing.
#include <string>
#include <vector>

#include "FriendFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/friend/FriendRows.h"
#include "scenes/friend/GameFriendTopScene.h"
#include "scenes/friend/NodeGameFriendInvite.h"
#include "scenes/friend/NodeGameFriendList.h"
#include "scenes/friend/NodeGameFriendSearch.h"
#include "scenes/friend/NodeGameFriendTop.h"
#include "scenes/friend/NodeGameRequestLists.h"
#include "support/FaultSweep.h"
#include "support/PlayerFrameFixture.h"
#include "widgets/NodeCommonACList.h"

using friendtest::FriendTest;
using friendtest::json;
using friendtest::player;
using records::intOf;
using records::textOf;

namespace {

// The texts of the row's captain-skill panel.
std::vector<std::string> skillTexts(engine::Node* row) {
    // The tests compare this list exactly, order included: the skill text comes first, then the
    // age's unit, its number and the caption. A row without an age has the skill text alone.
    return testsupport::labelTexts(row->getChildByTag(friendrows::kSkillPanelTag));
}

// The date text and the time stamp are set separately, so a test can vary the age while the text
// stays the same. The stamp is narrowed to int, which the value of about 1.7 billion used here
// still fits.
Record entry(const std::string& date, long long stamp) {
    Record r;
    r["USER_INFO_UPDATE_DATE"] = date;
    r["USER_INFO_UPDATE_TIME_STAMP"] = static_cast<int>(stamp);
    return r;
}

std::vector<std::string> idsOf(const RecordList& rows) {
    std::vector<std::string> out;
    for (const Record& r : rows) out.push_back(textOf(r, "USER_ID"));
    return out;
}

// The friend list panel opened from the home, once its list has arrived and slid in.
NodeGameFriendList* openList(FriendTest* test, GameFriendTopScene* friends);

}  // namespace

TEST(FriendRows, TheLoginAgeCountsWholeUnitsAndNeedsAFullDate) {
    const long long now = 1711940400;
    const std::string date = "2024-04-01 12:00:00";
    struct Case {
        long long ago;
        int number;
        const char* unit;
    };
    // The unit changes just past a full hour or day, not on it: 3600 s is still 60 minutes and
    // 3601 s is 1 hour, 86400 s is 24 hours and 86401 s is 1 day. Division drops the remainder
    // towards zero, so 59 s gives 0, and a login 30 s in the future gives 0 while one 120 s ahead
    // gives -2.
    for (const Case& c : {Case{59, 0, "分前"}, Case{3600, 60, "分前"}, Case{3601, 1, "時間前"}, Case{86400, 24, "時間前"},
                          Case{86401, 1, "日前"}, Case{-30, 0, "分前"}, Case{-120, -2, "分前"}}) {
        const friendrows::LoginAge age = friendrows::loginAge(entry(date, now - c.ago), now);
        EXPECT_TRUE(age.shown) << c.ago;
        EXPECT_EQ(age.number, c.number) << c.ago;
        EXPECT_EQ(age.unit, c.unit) << c.ago;
    }
    // These have 0, 10 and 18 characters, and a full date has 19. The last one lacks a single
    // digit, so a check for the date part alone would not be enough.
    for (const char* shortDate : {"", "2024-04-01", "2024-04-01 12:00:0"})
        EXPECT_FALSE(friendrows::loginAge(entry(shortDate, 0), now).shown) << shortDate;
}

TEST(FriendRows, TheSortTableAndTheLayoutGeometry) {
    struct Case {
        int type;
        const char* key;
        bool statsFirst;
    };
    // The stats panel comes first for the total, the rank and the last login, and the captain
    // skill comes first for a single stat. Type 6 is left out of the cases.
    for (const Case& c : {Case{0, "LEADER_CHARA_VISUAL", false}, Case{1, "LEADER_CHARA_PERFORM", false},
                          Case{2, "LEADER_CHARA_VOCAL", false}, Case{3, "LEADER_CHARA_LIFE", false},
                          Case{4, "LEADER_CHARA_TOTAL", true}, Case{5, "USER_RANK", true},
                          Case{7, "USER_INFO_UPDATE_TIME_STAMP", true}}) {
        EXPECT_STREQ(friendrows::sortChoice(c.type).key, c.key) << c.type;
        EXPECT_EQ(friendrows::sortChoice(c.type).statsFirst, c.statsFirst) << c.type;
    }
    // A row takes 110 and the layout is never lower than 450. Four rows need 440 and get 450, five
    // need 550, and sixty need 6600. A row's position is its middle, counted down from the top:
    // 450 - 55 = 395 for row 0 of the smallest layout.
    EXPECT_EQ(friendrows::layoutHeight(4), 450);
    EXPECT_EQ(friendrows::rowPosition(0, 450).y, 395);
    EXPECT_EQ(friendrows::layoutHeight(5), 550);
    EXPECT_EQ(friendrows::rowPosition(0, 550).y, 495);
    EXPECT_EQ(friendrows::layoutHeight(60), 6600);
}

namespace {

NodeGameFriendList* openList(FriendTest* test, GameFriendTopScene* friends) {
    // A null screen is passed on as a null panel, so the caller's ASSERT_NE on the result covers
    // both failures.
    if (!friends) return nullptr;
    friends->eventFromView("onList", nullptr);
    // The panel exists before its rows do: listLayout() stays null until the reply has been
    // handled. Waiting for the panel alone would let a test read a layout that is not there yet.
    testsupport::runUntil([&] { return friends->listNode && friends->listNode->listLayout(); });
    testsupport::stepSeconds(0.3);
    return friends->listNode;
}

}  // namespace

TEST_F(FriendTest, RowsShowAgesSkillsAndLevelColours) {
    const time_t now = engine::Clock::now();
    // Writes the moment as the 19-character local date the server sends, so the ages are measured
    // against the engine's clock and do not depend on the day the test runs.
    auto at = [&](long long ago) {
        std::tm tm = engine::Clock::localTime(now - ago);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
        return std::string(text);
    };
    // The ages fall on both sides of the unit limits: 59 s is 0 minutes, 3601 s is 1 hour and
    // 86401 s is 1 day. Players 4 and 5 have dates that are too short, so they get no age and must
    // still be listed, after the dated ones.
    server.replyJson(friendtest::kListPath,
                     friendtest::listReply(json::array({player("1", 1, 1001, at(59)), player("2", 1, 1002, at(3601)),
                                                        player("3", 1, 1003, at(86401)),
                                                        player("4", 1, 1001, "2024-04-01"),
                                                        player("5", 1, 1001, "2024-04-01 12:00:0")})));
    GameFriendTopScene* friends = openScreen();
    NodeGameFriendList* list = openList(this, friends);
    ASSERT_NE(list, nullptr);
    engine::Node* layout = list->listLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getContentSize().height, 550);
    EXPECT_EQ(idsOf(list->sortedListData), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    struct Case {
        int row;
        std::vector<std::string> skill;
        const char* colour;
    };
    const engine::Color3B cute = Manager::hexToColor("ff488d");
    // The level colour follows the card's type, 1 to 3 for cards 1001 to 1003. Card 1003 names a
    // skill table that does not exist, so its row shows the notice text instead of a skill, and
    // the rest of the row is built as usual.
    for (const Case& c :
         {Case{0, {"なし", "分前", "0", "最終ログイン"}, "ff488d"},
          Case{1, {"全員アップ", "時間前", "1", "最終ログイン"}, "1887ff"},
          Case{2, {"※このバージョンでは対応していません", "日前", "1", "最終ログイン"}, "ff8d00"},
          Case{3, {"なし"}, "ff488d"}, Case{4, {"なし"}, "ff488d"}}) {
        engine::Node* row = layout->getChildByTag(c.row);
        ASSERT_NE(row, nullptr) << c.row;
        // Rows are tagged by their index from the top while y grows upwards, so row 0 sits at 495
        // and row 4 at 55.
        EXPECT_EQ(row->getPosition().y, 550 - 110 * c.row - 55) << c.row;
        EXPECT_EQ(skillTexts(row), c.skill) << c.row;
        engine::Label* level = nullptr;
        // The level label is found by its text, which comes from the lcharalv of "10" that
        // player() gives. A change there makes this search come back empty.
        for (engine::Label* label : testsupport::labelsUnder(row))
            if (label->getString() == "Lv.10") level = label;
        ASSERT_NE(level, nullptr) << c.row;
        const engine::Color3B want = Manager::hexToColor(c.colour);
        EXPECT_EQ(level->getTextColor().r, want.r) << c.row;
        EXPECT_EQ(level->getTextColor().g, want.g) << c.row;
        EXPECT_EQ(level->getTextColor().b, want.b) << c.row;
    }
    (void)cute;
}

TEST_F(FriendTest, TheTwoInformationPanelsTakeTurnsForever) {
    server.replyJson(friendtest::kListPath, friendtest::listReply(json::array({player("1")})));
    GameFriendTopScene* friends = openScreen();
    NodeGameFriendList* list = openList(this, friends);
    ASSERT_NE(list, nullptr);
    engine::Node* row = list->listLayout()->getChildByTag(0);
    ASSERT_NE(row, nullptr);
    engine::Node* stats = row->getChildByTag(friendrows::kStatsPanelTag);
    engine::Node* skill = row->getChildByTag(friendrows::kSkillPanelTag);
    // From the row's build: the stats first; each turn lasts 3.6 s of a 7.0 s cycle.
    struct Moment {
        double at;
        int stats, skill;
    };
    double clock = 0.3;  // the slide-in that openList ran
    // Moments in later cycles repeat the first one: 7.3 is 0.3 s into the second cycle, 11.0 is
    // 4.0 s into it, and 21.2 is 0.2 s into the fourth. At 3.5 s both panels are at 0, so the old
    // one has faded out before the new one appears.
    for (const Moment& m : {Moment{1.0, 255, 0}, Moment{3.5, 0, 0}, Moment{4.0, 0, 255}, Moment{7.3, 255, 0},
                            Moment{11.0, 0, 255}, Moment{21.2, 255, 0}}) {
        // stepSeconds takes a duration, not a moment, so the time already run is subtracted: the
        // first step is 1.0 - 0.3 = 0.7 s.
        testsupport::stepSeconds(m.at - clock);
        clock = m.at;
        EXPECT_EQ(stats->getOpacity(), m.stats) << m.at;
        EXPECT_EQ(skill->getOpacity(), m.skill) << m.at;
    }
}

// Two hundred friends: an arrival makes the rows in and near the view, the frames after make the
// rest a share at a time (a scrolled-to end first), each at its place; the rows made late take
// their panels' turns in step with the first ones.
TEST_F(FriendTest, TwoHundredRowsAreMadeAcrossFramesAndTakeTurnsTogether) {
    constexpr int kRows = 200;
    json many = json::array();
    // The ranks repeat after fifty players and the dates are all the same. The ids are made unique
    // by the index.
    for (int i = 0; i < kRows; ++i) many.push_back(player("p" + std::to_string(i), 1 + i % 50));
    server.replyJson(friendtest::kListPath, friendtest::listReply(many));
    GameFriendTopScene* friends = openScreen();
    NodeGameFriendList* list = openList(this, friends);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->sortedListData.size(), size_t(kRows));

    // A later arrival of the same list rebuilds the layout.
    list->showArrivedList(list->listData);
    // The layout has to be fetched after the arrival, since the one built by openList has been
    // replaced. No frame has run since then, so the child count below is what the arrival made by
    // itself.
    engine::Node* layout = list->listLayout();
    ASSERT_NE(layout, nullptr);
    // The full height, 200 * 110 = 22000, is set at once although most rows are missing. It lets
    // the view scroll to the end straight away and gives late rows their final place.
    const float height = layout->getContentSize().height;
    EXPECT_LT(layout->getChildrenCount(), 20u) << "the arrival makes only what is near the view";
    for (int i = 0; i < 4; ++i) EXPECT_NE(layout->getChildByTag(i), nullptr) << "row " << i << " is in view";

    auto* view = dynamic_cast<engine::ui::ScrollView*>(list->baseLayer->getChildByTag(friendrows::kScrollViewTag));
    ASSERT_NE(view, nullptr);
    view->jumpToBottom();
    // A single frame must be enough for rows 196 to 199 after the jump, or the player would look
    // at an empty end of the list while the rows from the top are being filled in.
    testsupport::step(1);
    // Counts the time since the rebuild, because the panels' turns are measured from there. The
    // frame just run is already included.
    double clock = 1.0 / 60;
    for (int i = kRows - 4; i < kRows; ++i) EXPECT_NE(layout->getChildByTag(i), nullptr) << "row " << i << " is in view";

    size_t count = layout->getChildrenCount();
    // The limit of 100 frames ends the loop if rows stop being made, and the check after it then
    // fails. Fewer than 40 new rows a frame means that the work is really spread out.
    for (int frame = 0; frame < 100 && count < size_t(kRows); ++frame) {
        testsupport::step(1);
        clock += 1.0 / 60;
        // The subtraction is unsigned, so if rows were lost between two frames the difference
        // would wrap to a huge number and fail this check too.
        EXPECT_LT(layout->getChildrenCount() - count, 40u) << "a frame makes a share of the list";
        count = layout->getChildrenCount();
    }
    ASSERT_EQ(count, size_t(kRows));
    for (int i = 0; i < kRows; ++i) {
        engine::Node* row = layout->getChildByTag(i);
        ASSERT_NE(row, nullptr) << i;
        // Rows are made out of order, the scrolled-to end before the middle, so both tag and
        // position must come from the index in the sorted list and not from the order of making.
        EXPECT_EQ(row->getPosition(), friendrows::rowPosition(i, height)) << i;
    }

    // Inside the fades, where a row a frame behind would stand apart.
    engine::Node* firstRow = layout->getChildByTag(0);
    // At most 101 frames, about 1.7 s, have run by now, so the first step forward to 3.3 s is
    // always a positive duration.
    for (double at : {3.3, 7.1, 10.5}) {
        testsupport::stepSeconds(at - clock);
        clock = at;
        for (int tag : {friendrows::kStatsPanelTag, friendrows::kSkillPanelTag}) {
            const int expected = firstRow->getChildByTag(tag)->getOpacity();
            int apart = 0;
            // Rows that differ from row 0 are counted, so a failure prints one line for a panel
            // instead of up to 199.
            for (int i = 1; i < kRows; ++i) apart += layout->getChildByTag(i)->getChildByTag(tag)->getOpacity() != expected;
            EXPECT_EQ(apart, 0) << "rows out of step at " << at << " s, panel " << tag << " (row 0 at " << expected << ")";
        }
    }
}

TEST_F(FriendTest, TheFriendListSortsFromLastLoginAndReSortsInPlace) {
    json friendsJson = json::array();
    // Ids by server order; the values make every key order differ.
    friendsJson.push_back(player("a", 3, 1001, "2024-04-01 10:00:00", 10, 30, 20, 5));
    // The arguments run vocal, perform, visual, life. The totals are 60 for a, 50 for b, 70 for c
    // and 30 for the others. Life is 5 for all six, so sorting by it is one big tie.
    friendsJson.push_back(player("b", 9, 1001, "2024-04-01 11:00:00", 30, 10, 10, 5));
    friendsJson.push_back(player("c", 3, 1001, "2024-04-01 09:00:00", 20, 20, 30, 5));
    friendsJson.push_back(player("d", 1, 1001, "2024-04-01 08:00:00", 10, 10, 10, 5));
    friendsJson.push_back(player("e", 1, 1001, "2024-04-01 07:00:00", 10, 10, 10, 5));
    friendsJson.push_back(player("f", 1, 1001, "2024-04-01 06:00:00", 10, 10, 10, 5));
    // A rank that is not a number must neither stop the sort nor put the row ahead of d and e,
    // which have rank 1.
    friendsJson[5]["userrank"] = "abc";
    server.replyJson(friendtest::kListPath, friendtest::listReply(friendsJson));
    GameFriendTopScene* friends = openScreen();
    NodeGameFriendList* list = openList(this, friends);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->sortType, 7);
    EXPECT_EQ(idsOf(list->sortedListData), (std::vector<std::string>{"b", "a", "c", "d", "e", "f"}));

    auto* view = dynamic_cast<engine::ui::ScrollView*>(list->baseLayer->getChildByTag(friendrows::kScrollViewTag));
    ASSERT_NE(view, nullptr);
    // Counted before the sorts, because a sort should swap the layout inside the scroll view and
    // add nothing to the base layer.
    const size_t children = list->baseLayer->getChildren().size();
    // Moves the view off its starting place, so that keeping the position can be told apart from
    // setting it again.
    view->setInnerContainerPosition(engine::Vec2(0, -100));
    // Held so that its address cannot be reused by the new layout the sorts make.
    engine::Node* oldLayout = list->listLayout();
    oldLayout->retain();

    struct Step {
        int type;
        std::vector<std::string> order;
    };
    // Ties fall back to the server's order, not to the order on show. Equal lives give a, b, c
    // although b, c, a was shown before, and by rank a comes ahead of c, both having 3, although
    // the total had just put c first. A sort must therefore start from the received list.
    const std::vector<Step> steps = {{0, {"c", "a", "b", "d", "e", "f"}}, {1, {"a", "c", "b", "d", "e", "f"}},
                                     {2, {"b", "c", "a", "d", "e", "f"}}, {3, {"a", "b", "c", "d", "e", "f"}},
                                     {4, {"c", "a", "b", "d", "e", "f"}}, {5, {"b", "a", "c", "d", "e", "f"}},
                                     {0, {"c", "a", "b", "d", "e", "f"}}};
    for (const Step& s : steps) {
        // The button steps from the opening type 7 to 0, then up to 5 and round to 0 again. The
        // last login is the starting order and is not part of the round.
        list->acList->onButon(nullptr);
        settle();
        EXPECT_EQ(list->sortType, s.type);
        EXPECT_EQ(idsOf(list->sortedListData), s.order) << s.type;
        EXPECT_EQ(list->statsFirst, s.type >= 4) << s.type;
    }
    EXPECT_NE(list->listLayout(), oldLayout);
    // Gives back the reference taken above, after the comparison that needed the address to stay
    // in use.
    oldLayout->release();
    EXPECT_EQ(list->baseLayer->getChildren().size(), children) << "no new shields";
    EXPECT_EQ(view->getInnerContainerPosition().y, -100) << "the scroll position stays";
    // Sorting by a stat starts the rows on the captain-skill panel.
    engine::Node* row = list->listLayout()->getChildByTag(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getChildByTag(friendrows::kStatsPanelTag)->getOpacity(), 0);
}

TEST_F(FriendTest, TheFriendListDropsStaleGuestsAndCountsPastFifty) {
    // Guests are stored in the user database and friends on the server, so the two can drift
    // apart. The reply below has ids 0 to 59: "gone" is not among them and must be deleted, while
    // "7" must stay.
    du()->userBestFriend_insert({{"FRIEND_ID", "gone"}, {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
    du()->userBestFriend_insert({{"FRIEND_ID", "7"}, {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
    json many = json::array();
    for (int i = 0; i < 60; ++i) many.push_back(player(std::to_string(i)));
    server.replyJson(friendtest::kListPath, friendtest::listReply(many));
    GameFriendTopScene* friends = openScreen();
    NodeGameFriendList* list = openList(this, friends);
    ASSERT_NE(list, nullptr);
    // The number shown is the real length of the list and is not cut to the limit of 50, and the
    // layout has room for all sixty rows.
    EXPECT_EQ(list->friendNumLabel->getString(), "60/50");
    EXPECT_EQ(list->listLayout()->getContentSize().height, 6600);
    ASSERT_EQ(du()->userBestFriend_get().size(), 1u);
    EXPECT_EQ(textOf(du()->userBestFriend_get()[0], "FRIEND_ID"), "7");
    auto* count = dynamic_cast<engine::Label*>(friends->topNode->menuButton(0)->getChildByTag(2));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "60") << "the arrival updates the home's count";

    // An empty list deletes every guest.
    server.replyJson(friendtest::kListPath, friendtest::listReply(json::array()));
    // Confirming the notice that follows this event builds the list anew, which makes the screen
    // ask for the friends again and get the empty reply.
    friends->eventFromView("onpostFriendRemoveComplete", nullptr);
    pressPopup(friends, "positiveSelector");
    testsupport::runUntil([&] { return friends->listNode && friends->listNode->listLayout(); });
    ASSERT_NE(friends->listNode, nullptr);
    EXPECT_EQ(friends->listNode->friendNumLabel->getString(), "0/50");
    // With no rows the layout still exists at its smallest height, so waiting for listLayout()
    // also works for an empty list.
    EXPECT_EQ(friends->listNode->listLayout()->getContentSize().height, 450);
    EXPECT_TRUE(du()->userBestFriend_get().empty());
}

TEST_F(FriendTest, StaleGuestsThatCannotBeDroppedShowTheSaveNoticeAndItsButtonDropsThem) {
    du()->userBestFriend_insert({{"FRIEND_ID", "gone"}, {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
    du()->userBestFriend_insert({{"FRIEND_ID", "7"}, {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
    server.replyJson(friendtest::kListPath, friendtest::listReply(json::array({player("7")})));
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    // The fault lasts as long as the lambda runs, and it is aimed at the statement that deletes
    // guests. The pop-up must open inside it, so that the refused delete is the one that the
    // arrival of the list tries.
    testsupport::withSaveFault(
        testsupport::SaveFault::RefusedStatusWrite,
        [&] {
            friends->eventFromView("onList", nullptr);
            // This assertion leaves the lambda and not the test, so the checks after it run even
            // when no pop-up came.
            ASSERT_TRUE(testsupport::runUntil([&] { return friends->isPopupOpen; }));
        },
        "DELETE FROM userBestFriend");
    EXPECT_EQ(popupShown().rfind("保存エラー", 0), 0u) << popupShown();
    // Neither guest is gone after the refusal, not even the stale one, so the retry starts from
    // unchanged data.
    EXPECT_EQ(du()->userBestFriend_get().size(), 2u);
    ASSERT_NE(friends->listNode, nullptr);
    EXPECT_EQ(friends->listNode->listLayout(), nullptr) << "no list shown before its clean-up is stored";

    // The fault has ended by now, so the same clean-up succeeds when the button tries it again,
    // and the list is shown after that.
    pressPopup(friends, "positiveSelector");
    ASSERT_TRUE(testsupport::runUntil([&] { return friends->listNode && friends->listNode->listLayout(); }));
    ASSERT_EQ(du()->userBestFriend_get().size(), 1u);
    EXPECT_EQ(textOf(du()->userBestFriend_get()[0], "FRIEND_ID"), "7");
    EXPECT_EQ(server.requestCount(friendtest::kListPath), 1u) << "the kept list is passed on, not asked again";
}

TEST_F(FriendTest, GuestsRegisterUpToThreeAndReleaseExactly) {
    // An id with a quote and statement text must be stored, found and deleted as plain text. The
    // table is read again after the registration and after the release, so both directions are
    // covered.
    const std::string odd = "x'); DROP TABLE userBestFriend;--";
    server.replyJson(friendtest::kListPath,
                     friendtest::listReply(json::array({player("1"), player("2"), player("3"), player(odd)})));
    GameFriendTopScene* friends = openScreen();
    NodeGameFriendList* list = openList(this, friends);
    ASSERT_NE(list, nullptr);
    engine::Node* layout = list->listLayout();
    // Finds the switch through the sorted list, because a row's tag is its index there. The layout
    // is taken once, which works as long as a guest change alters the switch in place and does not
    // rebuild the rows.
    auto guestSwitch = [&](const std::string& id) -> engine::MenuItemImage* {
        for (size_t i = 0; i < list->sortedListData.size(); ++i)
            if (textOf(list->sortedListData[i], "USER_ID") == id)
                return dynamic_cast<engine::MenuItemImage*>(named(layout->getChildByTag(static_cast<int>(i)), "onBestFriend"));
        return nullptr;
    };

    // Starts from a number other than 0, so the reset that comes with a registration can be seen.
    // The same is done with 2 before the release.
    du()->bestFriendListUseCount = 4;
    tapNode(guestSwitch(odd));
    EXPECT_EQ(popupType(friends), 3);
    EXPECT_EQ(popupText(friends, "title"), "ゲスト登録");
    pressPopup(friends, "positiveSelector");
    RecordList guests = du()->userBestFriend_get();
    ASSERT_EQ(guests.size(), 1u);
    EXPECT_EQ(textOf(guests[0], "FRIEND_ID"), odd);
    // Both stamps are the clock's seconds written as text. The comparison needs the clock to be
    // within the same second as the registration.
    const std::string now = std::to_string(static_cast<long long>(engine::Clock::now()));
    EXPECT_EQ(textOf(guests[0], "SYSTEM_FIRST_TIME"), now);
    EXPECT_EQ(textOf(guests[0], "SYSTEM_ACCESS_TIME"), now);
    EXPECT_EQ(du()->bestFriendListUseCount, 0);
    EXPECT_TRUE(list->isBestFriend(odd));
    EXPECT_FALSE(testsupport::spritesOf(guestSwitch(odd), "image/friend/btn_friend_guest_on.png").empty());

    for (const char* id : {"1", "2"}) {
        tapNode(guestSwitch(id));
        pressPopup(friends, "positiveSelector");
    }
    ASSERT_EQ(du()->userBestFriend_get().size(), 3u);
    // A fourth guest is refused before any question is asked. The pop-up is the plain type 0
    // instead of the yes-or-no type 3, and its button leaves the three guests as they were.
    tapNode(guestSwitch("3"));
    EXPECT_EQ(popupShown(), "ゲスト登録 / ゲストの設定は最大3人までです");
    EXPECT_EQ(popupType(friends), 0);
    pressPopup(friends, "positiveSelector");
    EXPECT_EQ(du()->userBestFriend_get().size(), 3u);

    du()->bestFriendListUseCount = 2;
    tapNode(guestSwitch(odd));
    EXPECT_EQ(popupShown(), "ゲスト解除 / ゲスト解除をしますか？");
    pressPopup(friends, "positiveSelector");
    // The release must delete exactly the row with this id; the guests "1" and "2" remain.
    EXPECT_EQ(du()->userBestFriend_get().size(), 2u);
    EXPECT_FALSE(list->isBestFriend(odd));
    EXPECT_EQ(du()->bestFriendListUseCount, 0);
}

TEST_F(FriendTest, RemoveAsksAndSendsTheDisplayedRowAfterAReSort) {
    // By last login the order is 1, 2. By visual it turns round, because player 2 has 99 against
    // 5.
    server.replyJson(friendtest::kListPath,
                     friendtest::listReply(json::array({player("1", 1, 1001, "2024-04-01 11:00:00", 10, 10, 5),
                                                        player("2", 1, 1001, "2024-04-01 10:00:00", 10, 10, 99)})));
    server.replyJson("/api/v1/friend/remove/", R"({"status":"OK"})");
    GameFriendTopScene* friends = openScreen();
    NodeGameFriendList* list = openList(this, friends);
    ASSERT_NE(list, nullptr);
    list->acList->onButon(nullptr);  // last login, then visual
    settle();
    ASSERT_EQ(idsOf(list->sortedListData), (std::vector<std::string>{"2", "1"}));
    // Row 0 now shows player 2. A button that still used the index from before the sort would ask
    // the server to remove player 1.
    tapNode(named(list->listLayout()->getChildByTag(0), "onRemove"));
    EXPECT_EQ(popupShown(), "フレンド解除 / 本当にフレンドを解除しますか？");
    EXPECT_EQ(popupType(friends), 3);
    pressPopup(friends, "positiveSelector");
    ASSERT_TRUE(waitRequests("/api/v1/friend/remove/"));
    EXPECT_EQ(bodies("/api/v1/friend/remove/").back(), (json{{"searchuserid", "2"}}));
}

TEST_F(FriendTest, BackFromTheListShowsTheCardAndRemovesThePanelInItsOwnEvent) {
    GameFriendTopScene* friends = openScreen();
    NodeGameFriendList* list = openList(this, friends);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(friends->leaderCharaImg, nullptr);
    tapNode(named(list, "onBack"));
    // Leaves time for the panel to slide out. The screen drops its pointer when the panel goes, so
    // listNode is what shows that the removal took place.
    testsupport::stepSeconds(0.5);
    settle();
    EXPECT_EQ(friends->listNode, nullptr);
    EXPECT_TRUE(friends->topNode->isVisible());
    EXPECT_EQ(friends->leaderCharaImg->getPosition(), engine::Vec2(270, 280));
}

TEST_F(FriendTest, AListThatKeepsFailingOffersTheWayHome) {
    server.replyJson(friendtest::kListPath, "", 500);
    // The home has to be visited first, so that there is a scene for the alert's button to go back
    // to.
    Manager::gotoScene(0);  // the home reached before
    settle();
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    friends->eventFromView("onList", nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return friends->getChildByTag(OverlayTag::kAlert) != nullptr; }, 10));
    // The button is searched under the alert alone, so a node called "home" elsewhere on the
    // screen cannot be tapped by mistake.
    engine::Node* home = named(friends->getChildByTag(OverlayTag::kAlert), "home");
    ASSERT_NE(home, nullptr);
    tapNode(home);
    EXPECT_TRUE(testsupport::runUntil([] { return runningName() == "Top"; }));
}

TEST_F(FriendTest, SearchButtonsFollowTheRequestStatuses) {
    struct Case {
        const char* requesting;
        const char* requested;
        std::vector<std::string> buttons;
    };
    // The first text is requestingstatus and the second requestedstatus. 0 with 0 offers a
    // request, 1 with 0 its withdrawal, 0 with 1 the two answers, and 2 with 2 the removal. Pairs
    // that do not fit together, such as 1 with 1 or 2 with 0, get no button at all.
    for (const Case& c : {Case{"0", "0", {"onRequest"}}, Case{"1", "0", {"onCancel"}}, Case{"0", "1", {"onAccept", "onRefuse"}},
                          Case{"2", "2", {"onRemove"}}, Case{"1", "1", {}}, Case{"2", "0", {}}}) {
        json found = player("77");
        found["requestingstatus"] = c.requesting;
        found["requestedstatus"] = c.requested;
        server.replyJson(friendtest::kSearchPath, json{{"status", "OK"}, {"userinfo", json::array({found})}}.dump());
        GameFriendTopScene* friends = openScreen();
        ASSERT_NE(friends, nullptr);
        // Asks the data server directly instead of typing an id into the search field; the screen
        // makes its result panel when the reply arrives.
        DataServer::getInstance()->searchServerFriendInfo("77");
        ASSERT_TRUE(testsupport::runUntil([&] { return friends->searchNode != nullptr; }));
        testsupport::stepSeconds(0.3);
        engine::Node* row = friends->searchNode->listLayout()->getChildByTag(0);
        ASSERT_NE(row, nullptr);
        std::vector<std::string> shown;
        // named() skips hidden nodes, so this collects the buttons a player can see, in the order
        // of the names here.
        for (const char* name : {"onRequest", "onCancel", "onAccept", "onRefuse", "onRemove"})
            if (named(row, name)) shown.push_back(name);
        EXPECT_EQ(shown, c.buttons) << c.requesting << c.requested;
        EXPECT_EQ(row->getChildByTag(friendrows::kStatsPanelTag)->getOpacity(), 255);
        // Two buttons occur in the accept-and-refuse case alone, so the taps below run once in the
        // whole loop.
        if (shown.size() == 2) {
            for (const char* action : {"accept", "refuse"})
                server.replyJson(std::string("/api/v1/friend/") + action + "/", R"({"status":"OK"})");
            // The pointer is kept from before the tap, because named() would no longer find the
            // button once it is hidden.
            engine::Node* accept = named(row, "onAccept");
            tapNode(accept);
            EXPECT_FALSE(accept->isVisible());
            ASSERT_TRUE(waitRequests("/api/v1/friend/accept/"));
            EXPECT_EQ(bodies("/api/v1/friend/accept/").back(), (json{{"searchuserid", "77"}}));
            EXPECT_EQ(popupShown(), "フレンド申請 / フレンド申請を承認しました");
            pressPopup(friends, "positiveSelector");
            // Refusing is still possible after the notice is closed, since accepting hides just
            // its own button.
            tapNode(named(row, "onRefuse"));
            EXPECT_TRUE(waitRequests("/api/v1/friend/refuse/"));
        }
    }
}

TEST_F(FriendTest, RequestListsAskBeforeEachActionAndReloadSortedByRank) {
    server.replyJson(friendtest::kRequestedPath,
                     friendtest::listReply(json::array({player("low", 2), player("high", 9)})));
    for (const char* action : {"accept", "refuse", "cancel"})
        server.replyJson(std::string("/api/v1/friend/") + action + "/", R"({"status":"OK"})");
    GameFriendTopScene* friends = openScreen();
    friends->eventFromView("onRequested", nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return friends->requestedNode && friends->requestedNode->listLayout(); }));
    testsupport::stepSeconds(0.3);
    NodeGameRequestedFriendList* received = friends->requestedNode;
    // The server sent low before high, so this order comes from the opening sort by rank, 9 ahead
    // of 2.
    EXPECT_EQ(idsOf(received->sortedListData), (std::vector<std::string>{"high", "low"}));
    // The step goes from type 5 round to 0, a single stat, and the rows therefore start on the
    // captain-skill panel with the stats at 0.
    received->acList->onButon(nullptr);
    EXPECT_EQ(received->sortType, 0);
    EXPECT_EQ(received->listLayout()->getChildByTag(0)->getChildByTag(friendrows::kStatsPanelTag)->getOpacity(), 0);

    struct Case {
        const char* button;
        const char* title;
        const char* sound;
        const char* path;
        const char* notice;
    };
    // On this panel the button named onRemove refuses a request. It sends to the refuse path and
    // plays the negative sound, while accepting plays the positive one.
    for (const Case& c : {Case{"onAccept", "承認", "se_btn_positive", "/api/v1/friend/accept/", "フレンド申請を承認しました"},
                          Case{"onRemove", "拒否", "se_btn_negative", "/api/v1/friend/refuse/", "フレンド申請を拒否しました"}}) {
        NodeGameRequestedFriendList* panel = friends->requestedNode;
        // Held, so that the rebuilt list is never taken for this one at its freed address.
        engine::RefPtr<NodeGameRequestedFriendList> heldPanel(panel);
        ASSERT_NE(panel, nullptr);
        // The id is read from the list on show and not written into the test, because the first
        // round is sorted by visual and the second, after the reload, by rank. Row 1 need not be
        // the same player in both.
        const std::string id = textOf(panel->sortedListData[1], "USER_ID");
        tapNode(named(panel->listLayout()->getChildByTag(1), c.button));
        EXPECT_EQ(popupType(friends), 3);
        EXPECT_EQ(popupText(friends, "title"), c.title);
        EXPECT_EQ(playedEffects().back(), c.sound);
        pressPopup(friends, "negativeSelector");
        settle();
        // substr(7) cuts "/api/v1", so "/friend/accept/" is what gets counted. Zero is right in
        // the second round as well, because the first one sent nothing to the refuse path.
        EXPECT_EQ(apiRequests(std::string(c.path).substr(7)), 0u) << "no without a yes";
        tapNode(named(panel->listLayout()->getChildByTag(1), c.button));
        pressPopup(friends, "positiveSelector");
        ASSERT_TRUE(waitRequests(c.path));
        EXPECT_EQ(bodies(c.path).back(), (json{{"searchuserid", id}}));
        ASSERT_NE(friends->requestedNode, nullptr);
        // The panel is replaced by a new one after an answer and not refreshed, so
        // friends->requestedNode must be read again before the next use.
        EXPECT_NE(friends->requestedNode, panel);
        EXPECT_EQ(popupText(friends, "message"), c.notice);
        pressPopup(friends, "positiveSelector");
        ASSERT_TRUE(testsupport::runUntil([&] { return friends->requestedNode->listLayout() != nullptr; }));
        // The new panel starts from its own opening sort; the type 0 chosen on the old one is not
        // carried over.
        EXPECT_EQ(friends->requestedNode->sortType, 5);
        // Lets the new panel finish sliding in, because the next round taps by screen point and
        // needs the buttons in their final place.
        testsupport::stepSeconds(0.3);
    }

    // Goes back to the home panel before the other list is opened, the way a player would have to.
    send("backToTopFromRequestedFriendList");
    server.replyJson(friendtest::kRequestingPath, friendtest::listReply(json::array({player("sent", 3)})));
    friends->eventFromView("onRequesting", nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return friends->requestingNode && friends->requestingNode->listLayout(); }));
    testsupport::stepSeconds(0.3);
    // The sent requests offer a withdrawal, which asks first like the other actions and then sends
    // the id of the row.
    tapNode(named(friends->requestingNode->listLayout()->getChildByTag(0), "onCancel"));
    EXPECT_EQ(popupText(friends, "title"), "申請解除");
    pressPopup(friends, "positiveSelector");
    ASSERT_TRUE(waitRequests("/api/v1/friend/cancel/"));
    EXPECT_EQ(bodies("/api/v1/friend/cancel/").back(), (json{{"searchuserid", "sent"}}));
    EXPECT_EQ(popupText(friends, "message"), "フレンド申請を取り消しました");
}

TEST_F(FriendTest, TheInvitationPopupStampsBookedFriendsAndCompletesAtEight) {
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    const float h = friends->visibleSize.height;
    // Reads the positions from friends->inviteNode at the time of the call, so the same helper
    // serves each new opening of the pop-up.
    auto stamps = [&]() {
        std::vector<engine::Vec2> out;
        for (engine::Node* s : testsupport::spritesOf(friends->inviteNode, "image/friend/1/icon_get.png"))
            out.push_back(s->getPosition());
        return out;
    };
    send("showInviteNode");
    ASSERT_NE(friends->inviteNode, nullptr);
    EXPECT_TRUE(stamps().empty());
    EXPECT_FALSE(AppData::getBool("IS_SHOW_FRIEND_INVITE_CLEAR_1"));
    send("closeInviteNode");

    // The rows go straight into the user database, with no server involved. The pop-up is closed
    // while they are added and then opened again, so that it is built from the new bookings.
    for (int i = 0; i < 3; ++i)
        du()->userFriendInvite_insert({{"EVENT_ID", "1"}, {"FRIEND_ID", std::to_string(900 + i)},
                                       {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
    send("showInviteNode");
    // Stamps go from left to right, 130 apart: 587, 717, 847.
    EXPECT_EQ(stamps(), (std::vector<engine::Vec2>{{587, h - 344}, {717, h - 344}, {847, h - 344}}));
    send("closeInviteNode");

    for (int i = 3; i < 8; ++i)
        du()->userFriendInvite_insert({{"EVENT_ID", "1"}, {"FRIEND_ID", std::to_string(900 + i)},
                                       {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
    send("showInviteNode");
    EXPECT_EQ(stamps().size(), 8u);
    // The eight places form two rows of four. The last is the fourth of the lower row: 587 + 3 *
    // 130 = 977 across and 123 below the upper row, at h - 467.
    EXPECT_EQ(stamps().back(), engine::Vec2(977, h - 467));
    // The flag was still unset with no bookings and is set once the eighth stamp is shown.
    EXPECT_TRUE(AppData::getBool("IS_SHOW_FRIEND_INVITE_CLEAR_1"));

    NodeGameFriendInvite* invite = friends->inviteNode;
    // The first onBack takes the pop-up off the screen. This reference keeps the object alive, so
    // the second call reaches a node that still exists.
    engine::RefPtr<NodeGameFriendInvite> keep(invite);
    int closes = 0;
    engine::Node* close = named(invite, "onBack");
    invite->onBack(close);
    closes += friends->inviteNode == nullptr;
    invite->onBack(close);  // the second tap does nothing
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(friends->inviteNode, nullptr);
}
