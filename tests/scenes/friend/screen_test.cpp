// The friends screen: the summary counts and the friend cap, the home panel's menu labels, NEW marks
// and voices, the id search pop-up and the invitation button, and the router's forwards, re-creations
// and notices.
#include <string>
#include <vector>

#include "FriendFixture.h"
#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/EditBox.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "scenes/friend/GameFriendTopScene.h"
#include "scenes/friend/NodeGameFriendList.h"
#include "scenes/friend/NodeGameFriendSearch.h"
#include "scenes/friend/NodeGameFriendTop.h"
#include "support/FaultSweep.h"
#include "support/PlayerFrameFixture.h"

using friendtest::FriendTest;
using friendtest::json;
using friendtest::player;
using records::intOf;
using records::textOf;

namespace {

// Builds one row of the summary answer. Who made the row is told by "userinfoid" alone; in the
// expectations below, status 2 counts as a friend and status 1 as a request still open.
json summaryRow(const std::string& from, const std::string& to, int status) {
    return {{"userinfoid", from}, {"friendid", to}, {"status", status}};
}

// The texts of the labels of a menu button under tags 3, 2 and 1, and whether tag 4 is there.
std::vector<std::string> menuLabels(NodeGameFriendTop* top, int menu) {
    // A missing button gives an empty vector, so a comparison with the three expected texts fails
    // with a readable difference.
    std::vector<std::string> out;
    engine::MenuItem* button = top->menuButton(menu);
    if (!button) return out;
    // The order puts the caption first, the number second and the unit last, as in {"フレンド", "3",
    // "人"}. Tests that need only the number therefore read index 1.
    for (int tag : {3, 2, 1}) {
        auto* label = dynamic_cast<engine::Label*>(button->getChildByTag(tag));
        out.push_back(label ? label->getString() : "<none>");
    }
    int sets = 0;
    for (engine::Node* child : button->getChildren())
        if (child->getTag() == 3) ++sets;
    // getChildByTag returns a single child, so labels left behind by an earlier call would go
    // unnoticed. A fourth entry such as "sets=2" makes both the exact comparisons and the size
    // check of 3 fail when old labels were not removed.
    if (sets != 1) out.push_back("sets=" + std::to_string(sets));
    return out;
}

// A missing button also reads as unmarked, so the tests look at the labels of the same button
// before they rely on a false result.
bool hasNewMark(NodeGameFriendTop* top, int menu) {
    engine::MenuItem* button = top->menuButton(menu);
    return button && button->getChildByTag(NodeGameFriendTop::kNewMarkTag);
}

}  // namespace

TEST_F(FriendTest, TheSummaryCountsOnlyTheRowsThePlayerMadeAndRaisesTheFriendCap) {
    // The player's own rows give 3 friends and 1 request sent; the status 1 rows of "5" and "6"
    // give 2 waiting for approval. The row of "7" has status 2 but was made by the other side, so
    // it must not lift the friend count to 4.
    answerSummary(json::array({summaryRow(friendtest::kSelfId, "1", 2), summaryRow(friendtest::kSelfId, "2", 2),
                               summaryRow(friendtest::kSelfId, "3", 2), summaryRow(friendtest::kSelfId, "4", 1),
                               summaryRow("5", friendtest::kSelfId, 1), summaryRow("6", friendtest::kSelfId, 1),
                               summaryRow("7", friendtest::kSelfId, 2)}));
    // The cap starts below the 3 friends of the answer, so opening the screen has to raise it from
    // 2 to 3.
    setUserInfo({{"USER_FRIEND_MAX", "2"}});
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    ASSERT_NE(friends->topNode, nullptr);
    EXPECT_EQ(menuLabels(friends->topNode, 0), (std::vector<std::string>{"フレンド", "3", "人"}));
    EXPECT_EQ(menuLabels(friends->topNode, 1), (std::vector<std::string>{"申請中", "1", "人"}));
    EXPECT_EQ(menuLabels(friends->topNode, 2), (std::vector<std::string>{"承認待ち", "2", "人"}));
    EXPECT_EQ(intOf(du()->userInfo_get(), "USER_FRIEND_MAX"), 3);
    // Both voices were pending: the summary played the new-friend one.
    EXPECT_EQ(voices(), (std::vector<std::string>{"friend/friendnew4_1"}));
    // One voice plays per call, so the offer flag is still set after the opening and the next
    // playSound() uses it up.
    EXPECT_TRUE(friends->topNode->isFriendOfferVoice);
    friends->topNode->playSound();
    EXPECT_EQ(voices(), (std::vector<std::string>{"friend/friendnew4_1", "friend/friendoffer4_1"}));
    friends->topNode->playSound();
    EXPECT_EQ(voices().size(), 2u) << "nothing left to play";

    // A higher cap stays.
    setUserInfo({{"USER_FRIEND_MAX", "5"}});
    // Handles the same answer again on the open screen: 3 friends are below the cap of 5, so
    // nothing may lower it.
    send("onGetFriendSummaryComplete");
    EXPECT_EQ(intOf(du()->userInfo_get(), "USER_FRIEND_MAX"), 5);
}

TEST_F(FriendTest, AFriendCapThatCannotBeStoredShowsTheSaveFailureNotice) {
    answerSummary(json::array({summaryRow(friendtest::kSelfId, "1", 2), summaryRow(friendtest::kSelfId, "2", 2),
                               summaryRow(friendtest::kSelfId, "3", 2)}));
    // Stored before the fault begins, because this write has to succeed. A cap of 2 against 3
    // friends then forces the write that fails.
    setUserInfo({{"USER_FRIEND_MAX", "2"}});
    GameFriendTopScene* friends = nullptr;
    testsupport::withSaveFault(testsupport::SaveFault::LockedFile, [&] { friends = openScreen(); });
    ASSERT_NE(friends, nullptr);
    // rfind with position 0 tests for a prefix, so only the title of the notice is fixed here and
    // its body may vary.
    EXPECT_EQ(popupShown().rfind("保存エラー", 0), 0u) << popupShown();
    // The failed write leaves the old cap in place, while the labels still show the 3 friends of
    // the answer.
    EXPECT_EQ(intOf(du()->userInfo_get(), "USER_FRIEND_MAX"), 2);
    ASSERT_NE(friends->topNode, nullptr);
    EXPECT_EQ(menuLabels(friends->topNode, 0), (std::vector<std::string>{"フレンド", "3", "人"}));
}

TEST_F(FriendTest, AnEmptySummaryShowsZerosAndWritesNothing) {
    setUserInfo({{"USER_FRIEND_MAX", "0"}});
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    for (int menu = 0; menu < 3; ++menu) {
        EXPECT_EQ(menuLabels(friends->topNode, menu)[1], "0") << menu;
        EXPECT_FALSE(hasNewMark(friends->topNode, menu)) << menu;
    }
    // Compared as text, so the column must still hold exactly the string that was set; a count of
    // 0 does not exceed a cap of 0.
    EXPECT_EQ(textOf(du()->userInfo_get(), "USER_FRIEND_MAX"), "0");
    EXPECT_EQ(AppData::getInt("PAST_FRIEND_COUNT0"), 0);
    EXPECT_TRUE(voices().empty());
}

TEST_F(FriendTest, MenuLabelsMarkARiseOverTheStoredCount) {
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    NodeGameFriendTop* top = friends->topNode;
    struct Case {
        int menu, stored, count;
        bool mark;
        int storedAfter;
        bool newVoice, offerVoice;
    };
    // A mark needs a count above the stored one: 3 to 5 marks, 3 to 3 and 3 to 2 do not. The new
    // count is stored in every case, even after a fall, so a later return from 2 to 3 would be a
    // rise again. Menu 0 raises the new-friend voice, menu 2 the offer voice, and menu 1 is marked
    // without a voice.
    for (const Case& c : {Case{0, 3, 5, true, 5, true, false}, Case{0, 3, 3, false, 3, false, false},
                          Case{0, 3, 2, false, 2, false, false}, Case{1, 0, 4, true, 4, false, false},
                          Case{2, 1, 2, true, 2, false, true}}) {
        SCOPED_TRACE("menu " + std::to_string(c.menu) + " count " + std::to_string(c.count));
        const std::string key = "PAST_FRIEND_COUNT" + std::to_string(c.menu);
        AppData::setInt(key, c.stored);
        top->isFriendNewVoice = top->isFriendOfferVoice = false;
        top->setMenuLabel(c.menu, c.count);
        top->setMenuLabel(c.menu, c.count);  // a second call replaces the labels and keeps the mark only if it rises again
        EXPECT_EQ(menuLabels(top, c.menu).size(), 3u);
        EXPECT_EQ(menuLabels(top, c.menu)[1], std::to_string(c.count));
        EXPECT_FALSE(hasNewMark(top, c.menu)) << "the second call saw no rise";
        // The two calls above have overwritten the stored count and may have set the voice flags,
        // so both are reset to observe a single call from the case's starting point.
        AppData::setInt(key, c.stored);
        top->isFriendNewVoice = top->isFriendOfferVoice = false;
        top->setMenuLabel(c.menu, c.count);
        EXPECT_EQ(hasNewMark(top, c.menu), c.mark);
        EXPECT_EQ(AppData::getInt(key), c.storedAfter);
        EXPECT_EQ(top->isFriendNewVoice, c.newVoice);
        EXPECT_EQ(top->isFriendOfferVoice, c.offerVoice);
    }
    // The last case left menu 2 marked with a stored count of 2, so there is a mark to remove
    // here.
    top->clearNewLabel(2);
    EXPECT_FALSE(hasNewMark(top, 2));
    EXPECT_EQ(AppData::getInt("PAST_FRIEND_COUNT2"), 2) << "clearing the mark keeps the count";
}

TEST_F(FriendTest, TheIdSearchOpensOnceSearchesTheTypedTextAndCopiesTheOwnId) {
    // Queued before the screen opens, so the answer is ready when the search at the end of the
    // test sends its request.
    server.replyJson(friendtest::kSearchPath,
                     json{{"status", "OK"}, {"userinfo", json::array({player("12345")})}}.dump());
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    NodeGameFriendTop* top = friends->topNode;
    tapNode(top->menuButton(3));
    tapNode(top->menuButton(3));
    int layers = 0;
    for (engine::Node* child : top->getChildren())
        if (child->getTag() == NodeGameFriendTop::kSearchPopupTag) ++layers;
    EXPECT_EQ(layers, 1);

    // The own id: copied and noticed; the pop-up stays.
    tapNode(named(top, "onCopyId"));
    EXPECT_EQ(nativeCommands().back(), "onClipBoard");
    EXPECT_EQ(popupShown(), "あなたのID / コピーしました");
    pressPopup(friends, "positiveSelector");

    // An empty text: nothing.
    const size_t effects = playedEffects().size();
    // The number of effects was taken after the copy, so this tap alone is measured: with no text
    // it sends no request, plays no effect and leaves the pop-up open.
    tapNode(named(top, "onSearch"));
    EXPECT_EQ(apiRequests("/friend/search/"), 0u);
    EXPECT_EQ(playedEffects().size(), effects);
    ASSERT_NE(top->getChildByTag(NodeGameFriendTop::kSearchPopupTag), nullptr);

    ASSERT_NE(top->idEditBox, nullptr);
    top->idEditBox->setText("12345");
    tapNode(named(top, "onSearch"));
    // The pop-up goes away on the tap itself, before the server has answered.
    EXPECT_EQ(top->getChildByTag(NodeGameFriendTop::kSearchPopupTag), nullptr);
    ASSERT_TRUE(waitRequests(friendtest::kSearchPath));
    EXPECT_EQ(bodies(friendtest::kSearchPath).back(), (json{{"searchuserid", "12345"}}));
    // Gives the answer and the change of panels time to run. The top panel is then hidden, not
    // removed, which is why it can still be queried.
    testsupport::stepSeconds(0.3);
    settle();
    ASSERT_NE(friends->searchNode, nullptr);
    EXPECT_FALSE(top->isVisible());
}

TEST_F(FriendTest, TheInvitationButtonCountsTheOpenRewards) {
    json rewards = json::array();
    // Eight rewards less the three invited friends inserted below leave 5 open.
    for (int i = 1; i <= 8; ++i) rewards.push_back({{"ID", i}, {"ITEM_TYPE", 1}, {"ITEM_ID", 1}, {"ITEM_NUM", 1}});
    ASSERT_TRUE(content->writeTable("master_reward_friend_detail_1.json", rewards));
    // The table was just rewritten on disk; dropping the cached tables makes the next read see the
    // new rows.
    DataMaster::getInstance()->clearCache();
    for (int i = 0; i < 3; ++i)
        du()->userFriendInvite_insert({{"EVENT_ID", "1"}, {"FRIEND_ID", std::to_string(900 + i)},
                                       {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
    du()->serverFriendInvite = 1;
    EXPECT_EQ(NodeGameFriendTop::openInviteRewards(), 5);
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    engine::Node* invite = named(friends->topNode, "onFriendInvite");
    ASSERT_NE(invite, nullptr);
    auto* count = dynamic_cast<engine::Label*>(invite->getChildByTag(1));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "5");

    // From here each condition is broken alone and restored before the next: the server switch,
    // the cleared flag, and a reward table without rows. Each gives -1, which stays distinct from
    // a count of 0.
    du()->serverFriendInvite = 0;
    EXPECT_EQ(NodeGameFriendTop::openInviteRewards(), -1);
    du()->serverFriendInvite = 1;
    AppData::setBool("IS_SHOW_FRIEND_INVITE_CLEAR_1", true);
    EXPECT_EQ(NodeGameFriendTop::openInviteRewards(), -1);
    AppData::setBool("IS_SHOW_FRIEND_INVITE_CLEAR_1", false);
    ASSERT_TRUE(content->writeTable("master_reward_friend_detail_1.json", json::array()));
    DataMaster::getInstance()->clearCache();
    EXPECT_EQ(NodeGameFriendTop::openInviteRewards(), -1);
}

TEST_F(FriendTest, TheRouterForwardsOnlyToOpenVisiblePanelsAndReCreatesAfterARemoval) {
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    // Neither the list nor the search panel is open yet, so the message has no receiver and no
    // request may leave.
    send("onFriendRemove");
    EXPECT_EQ(apiRequests("/friend/remove/"), 0u);

    // A removal completed from the search panel: only the notice.
    send("onSearchServerFriendInfoComplete");
    ASSERT_NE(friends->searchNode, nullptr);
    EXPECT_FALSE(friends->topNode->isVisible());
    send("onpostFriendRemoveComplete");
    EXPECT_EQ(popupShown(), "フレンド解除 / フレンド登録を解除しました");
    // With no list open, the completed removal must not create one.
    EXPECT_EQ(friends->listNode, nullptr);
    pressPopup(friends, "positiveSelector");
    send("backToTopFromSearchFriend");
    EXPECT_EQ(friends->searchNode, nullptr);
    EXPECT_TRUE(friends->topNode->isVisible());

    send("onList");
    ASSERT_NE(friends->listNode, nullptr);
    ASSERT_TRUE(waitRequests(friendtest::kListPath));
    NodeGameFriendList* first = friends->listNode;
    // Keeps the old list alive after the scene lets go of it. Without this reference, reading its
    // parent would touch freed memory, and a new list could be given the same address and defeat
    // the comparison.
    engine::RefPtr<NodeGameFriendList> keepFirst(first);
    send("onpostFriendRemoveComplete");
    ASSERT_NE(friends->listNode, nullptr);
    EXPECT_NE(friends->listNode, first);
    EXPECT_EQ(first->getParent(), nullptr);
    // The total of two requests shows that the re-created list loaded its rows again instead of
    // taking over the old ones.
    EXPECT_TRUE(waitRequests(friendtest::kListPath, 2));
    EXPECT_EQ(popupShown(), "フレンド解除 / フレンド登録を解除しました");
    pressPopup(friends, "positiveSelector");

    // The pop-up answers reach the list only while it shows.
    friends->listNode->setVisible(false);
    // A row is selected on purpose, so that the missing request is explained by the hidden panel
    // and not by an empty selection.
    friends->listNode->selectIndex = 0;
    send("onFriendRemove");
    EXPECT_EQ(apiRequests("/friend/remove/"), 0u);
}

TEST_F(FriendTest, ClosingTheInvitationWithNoneOpenShowsTheHeader) {
    GameFriendTopScene* friends = openScreen();
    ASSERT_NE(friends, nullptr);
    engine::Node* header = friends->getChildByTag(OverlayTag::kHeader);
    ASSERT_NE(header, nullptr);
    // Hidden first, so that the visible header at the end can only come from the message, which
    // must also cope with inviteNode being null.
    friends->setCommonHeaderVisible(false);
    send("closeInviteNode");
    EXPECT_EQ(friends->inviteNode, nullptr);
    EXPECT_TRUE(header->isVisible());
}
