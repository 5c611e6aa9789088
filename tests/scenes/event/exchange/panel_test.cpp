// The exchange event home panel: the reward list (heights, rows by limit and count, deadline and
// points), the local checks before a trade, the accepted, refused and unanswered trades, the
// save failure of a trade's present, campaign entries, the obtained pop-up's two colours, and
// the rule pages.
#include <gtest/gtest.h>

#include "ExchangeFixture.h"
#include "app/Manager.h"
#include "data/user/UserDb.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "scenes/event/GameExchangeEventTopScene.h"
#include "scenes/event/NodeGameExchangeEventTop.h"
#include "widgets/NodeCommonRule.h"

namespace exchangetest {
namespace {

using records::intOf;
using records::textOf;

TEST_F(ExchangeEventTest, TheListIsAtLeastTheWindowHighAndGrowsBy114ARow) {
    // Three rows would need 3 × 114 = 342, so the window's height of 456 holds; five rows need 5 ×
    // 114 = 570, which is more and becomes the height.
    for (const auto& [rows, height] : {std::pair<int, float>{3, 456}, {5, 570}}) {
        SCOPED_TRACE(rows);
        std::vector<nlohmann::json> all;
        for (int i = 1; i <= rows; ++i) all.push_back(reward(i, 100, 0));
        writeRewards(all);
        ASSERT_NE(enter(), nullptr);
        ASSERT_NE(cell(0)->getParent(), nullptr);
        // The cell's parent is the layout that holds all rows, so its height is the list's.
        EXPECT_FLOAT_EQ(cell(0)->getParent()->getContentSize().height, height);
        EXPECT_NE(cell(rows - 1), nullptr);
        // writeRewards added a row of event 6 after these, so a list that ignored the event id
        // would show one more cell at this index.
        EXPECT_EQ(cell(rows), nullptr) << "another event's row is not listed";
        // Leaves the scene so that the next pass builds a new panel from the new table.
        Manager::gotoScene(0);
        step(2);
    }
}

// The remaining count is limit minus trades: 3 − 2 gives 1, 1200 − 0 gives 1,200 with its
// separator, 2 − 2 gives 0 with the mark and no button. Limit 0 means unlimited even after 7
// trades, and −1 gives neither mark nor button.
TEST_F(ExchangeEventTest, ARowShowsItsRemainingCountMarkAndButtonByItsLimit) {
    struct Case {
        int max;
        int count;
        // Null leaves the label unchecked for that row.
        const char* remaining;
        bool mark;
        bool button;
    };
    const Case cases[] = {
        {0, 7, "無制限", false, true},
        {3, 2, "1回", false, true},
        {1200, 0, "1,200回", false, true},
        {2, 2, "0回", true, false},
        {-1, 0, nullptr, false, false},
    };
    std::vector<nlohmann::json> rows;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // SUB_ID counts from 1 while the row index counts from 0, so reward 1 is row 0. The counts
        // are stored before enter(), since the list reads them while it is built.
        rows.push_back(reward(static_cast<int>(i) + 1, 100, cases[i].max));
        setCount(static_cast<int>(i) + 1, cases[i].count);
    }
    writeRewards(rows);
    ASSERT_NE(enter(), nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const int row = static_cast<int>(i);
        SCOPED_TRACE(::testing::Message() << "max " << c.max << " count " << c.count);
        if (c.remaining) { EXPECT_EQ(remaining(row), c.remaining); }
        // The mark's node is there on each of these rows, traded out or not; its visibility is
        // what changes.
        ASSERT_NE(mark(row), nullptr);
        EXPECT_EQ(mark(row)->isVisible(), c.mark);
        EXPECT_EQ(button(row) != nullptr, c.button);
    }
    EXPECT_EQ(pointsLabel(), "12,345");
    engine::Node* deadline = panel()->pageLayer->getChildByName("deadline");
    ASSERT_NE(deadline, nullptr);
    // Taken from the COMPLETE_ columns (June 30, 15:05) and not from END_ (April 1, 10:00):
    // trading stays open after the event itself has ended.
    EXPECT_EQ(static_cast<engine::Label*>(deadline)->getString(), "6月30日 15:05まで");
}

TEST_F(ExchangeEventTest, AnUnlimitedRewardIsTakenAgainAndAgainWithoutAMark) {
    writeRewards({reward(1, 100, 0)});
    ASSERT_NE(enter(), nullptr);
    // Scripted after enter(), so the entry got the fixture's 12345 points and this answer goes to
    // the trades. The 12000 points it reports each time still cover the price of 100.
    answerPoints(300, 12000);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        exchange(0);
        // Outlasts the effect that runs before the obtained pop-up opens.
        stepSeconds(1.1);
        ASSERT_TRUE(gainOpen());
        ASSERT_TRUE(tapShown("image/system/btn_ok.png"));
        step(2);
        // Trades are counted even without a limit; the count just doesn't reach the label or the
        // mark.
        EXPECT_EQ(count(1), round);
        EXPECT_EQ(remaining(0), "無制限");
        EXPECT_FALSE(mark(0)->isVisible());
    }
    EXPECT_EQ(presents().size(), 3u);
}

// Points equal to the price are enough (1500 against 1500), one less is not. The last case fails
// both checks and shows the limit's message, which proves that the limit is looked at before the
// points.
TEST_F(ExchangeEventTest, TheLocalChecksComeBeforeAnyRequest) {
    struct Case {
        const char* name;
        int points;  // reported on entry
        int price;
        int max;
        int taken;  // counted after the list was built
        const char* title;  // "" when the trade is posted
        const char* message;
    };
    const Case cases[] = {
        {"points equal to the price", 1500, 1500, 0, 0, "", ""},
        {"one point short", 1499, 1500, 0, 0, "ポイント不足", "ポイントが不足しています"},
        {"the limit reached, points short too", 0, 1500, 2, 2, "交換可能回数", "交換可能回数を\nオーバーしています"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeRewards({reward(1, c.price, c.max)});
        // The previous case's count must go before the list is built, or a reward with 2 of 2
        // taken would get no button to press.
        userdb::UserDb::write("DELETE FROM userExchangeEventHistory");
        answerPoints(200, c.points);
        ASSERT_NE(enter(), nullptr);
        // Set after the list was built, so the button exists although the limit is now reached.
        // The check at the press must read the stored count, not the one the row was drawn with.
        setCount(1, c.taken);
        // Lets the posted trade come back without an effect, so the checks for no present and an
        // unchanged count hold in all three cases.
        answerPoints(999, c.points);  // never a handled answer
        // The entry has already used this path, so requests are compared with this number and not
        // with zero.
        const size_t before = server.requestCount(kPointPath);
        exchange(0);
        EXPECT_EQ(popupTitle(), c.title);
        if (*c.title) {
            EXPECT_EQ(popupText(scene(), "message"), c.message);
            EXPECT_EQ(server.requestCount(kPointPath), before);
        } else {
            ASSERT_EQ(server.requestCount(kPointPath), before + 1);
            // The event id travels as a string and the price as a negative change of points.
            EXPECT_EQ(server.lastRequest(kPointPath).body, R"({"eventid":"5","eventpoint":-1500})");
        }
        EXPECT_TRUE(presents().empty());
        EXPECT_EQ(count(1), c.taken);
        closePopup();
        Manager::gotoScene(0);
        step(2);
    }
}

TEST_F(ExchangeEventTest, AnAcceptedTradeFilesThePresentCountsItAndShowsTheEffectThenThePopup) {
    writeRewards({reward(1, 1500, 3, {{"TITLE", "gold"}, {"MESSAGE", "well done"}, {"ITEM_ID", 2}, {"ITEM_NUM", 30}})});
    // Two of three taken, so this trade uses up the limit and the row must end at 0 with its mark.
    setCount(1, 2);
    ASSERT_NE(enter(), nullptr);
    testsupport::ScriptedReply slow = testsupport::ScriptedReply::json(
        R"({"status":"OK","exchagestatus":300,"eventpoint":10845})");
    // The delay leaves a gap between request and answer in which the test can see that nothing has
    // been written yet.
    slow.delayMs = 300;
    server.reply(kPointPath, slow);
    const size_t before = server.requestCount(kPointPath);
    // Not exchange(0), which would settle and so wait past the answer.
    button(0)->activate();
    ASSERT_TRUE(runUntil([&] { return server.requestCount(kPointPath) == before + 1; }));
    EXPECT_TRUE(presents().empty()) << "nothing is written before the answer";
    EXPECT_EQ(count(1), 2);
    settle();

    const RecordList rows = presents();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(textOf(rows[0], "EVENT"), "EXCHANGE_EVENT_PERSONAL");
    EXPECT_EQ(intOf(rows[0], "EVENT_ID"), 5);
    EXPECT_EQ(textOf(rows[0], "TITLE"), "gold");
    EXPECT_EQ(textOf(rows[0], "MESSAGE"), "well done");
    // The item's figures as whole numbers, as every other present stores them.
    EXPECT_EQ(textOf(rows[0], "ITEM_TYPE"), "0");
    EXPECT_EQ(textOf(rows[0], "ITEM_ID"), "2");
    EXPECT_EQ(textOf(rows[0], "ITEM_NUM"), "30");
    EXPECT_EQ(intOf(rows[0], "STATUS"), 0);
    EXPECT_EQ(count(1), 3);
    EXPECT_EQ(remaining(0), "0回");
    EXPECT_EQ(pointsLabel(), "10,845");
    ASSERT_TRUE(mark(0)->isVisible());
    // The mark fades in: nearly clear just after the answer, above 60 half a second later and full
    // at 1.1 seconds, when the mask is gone and the pop-up is open. The steps of 0.5 and 0.6 below
    // follow that timing.
    EXPECT_LT(mark(0)->getOpacity(), 60);
    EXPECT_TRUE(panel()->getChildByTag(NodeGameExchangeEventTop::kMaskTag));
    const size_t beforeTap = server.requestCount(kPointPath);
    // A real tap, unlike exchange(). With the limit now reached, a tap that got through would open
    // the limit's pop-up without a request, so both the request count and isPopupOpen are checked.
    ASSERT_TRUE(tapShown("image/event/btn_exchange.png"));  // the mask takes it
    stepSeconds(0.5);
    EXPECT_EQ(server.requestCount(kPointPath), beforeTap);
    EXPECT_FALSE(scene()->isPopupOpen);
    EXPECT_GT(mark(0)->getOpacity(), 60);
    EXPECT_FALSE(gainOpen());
    stepSeconds(0.6);
    EXPECT_EQ(mark(0)->getOpacity(), 255);
    EXPECT_EQ(panel()->getChildByTag(NodeGameExchangeEventTop::kMaskTag), nullptr);
    EXPECT_TRUE(gainOpen());
    EXPECT_TRUE(testsupport::contains(gainTexts(), "gold"));
    ASSERT_TRUE(tapShown("image/system/btn_ok.png"));
    step(2);
    EXPECT_FALSE(gainOpen());

    ASSERT_NE(button(0), nullptr) << "the button stays until the list is built again";
    // The row's button outlives the last trade, so the local limit check is what stops a second
    // one. After a new entry the list is built from the stored 3 of 3 and has no button.
    exchange(0);
    EXPECT_EQ(popupTitle(), "交換可能回数");
    closePopup();
    Manager::gotoScene(0);
    step(2);
    // The trade's 300 answer would otherwise also meet the request made on entry.
    answerPoints(200, 10845);
    ASSERT_NE(enter(), nullptr);
    EXPECT_EQ(button(0), nullptr);
    EXPECT_TRUE(mark(0)->isVisible());
}

// The answers report 50 points, yet the label must stay at 12,345. Had 50 been taken over, the
// next case would already fail the local check against the price of 100 and never reach the
// server.
TEST_F(ExchangeEventTest, RefusedAndUnhandledAnswersWriteNothing) {
    struct Case {
        int status;
        const char* title;
    };
    const Case cases[] = {{301, "ポイント不足"}, {201, ""}, {202, ""}, {400, "エラー"}};
    writeRewards({reward(1, 100, 0)});
    ASSERT_NE(enter(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        answerPoints(c.status, 50);
        exchange(0);
        // An accepted trade would have its pop-up open by now, so its absence means something.
        stepSeconds(1.1);
        EXPECT_EQ(popupTitle(), c.title);
        EXPECT_FALSE(gainOpen());
        EXPECT_TRUE(presents().empty());
        EXPECT_EQ(count(1), 0);
        EXPECT_EQ(pointsLabel(), "12,345");
        closePopup();
    }
}

TEST_F(ExchangeEventTest, APresentTheDatabaseRefusedIsNeverShownAsReceivedAndItsNoticeFilesItAgain) {
    writeRewards({reward(1, 100, 3)});
    ASSERT_NE(enter(), nullptr);
    answerPoints(300, 12245);
    // The hook refuses a statement by returning false. It matches the start of the text, so just
    // inserts into userPresent fail and the history could still be written; the count of 0 below
    // shows that the trade isn't counted without its present.
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.rfind("INSERT INTO userPresent", 0) != 0; });
    exchange(0);
    stepSeconds(1.1);
    EXPECT_EQ(popupTitle(), "保存エラー");
    EXPECT_TRUE(presents().empty());
    EXPECT_EQ(count(1), 0);
    EXPECT_EQ(remaining(0), "3回");
    EXPECT_FALSE(gainOpen());
    EXPECT_EQ(panel()->getChildByTag(NodeGameExchangeEventTop::kMaskTag), nullptr);

    // Must be removed before the notice is closed, because closing it is what files the present
    // again.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    const size_t requests = server.requestCount(kPointPath);
    closePopup();
    stepSeconds(1.1);
    // The retry is local. A second request would take the price from the player twice.
    EXPECT_EQ(server.requestCount(kPointPath), requests) << "the server took the points already";
    EXPECT_EQ(presents().size(), 1u);
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(remaining(0), "2回");
    EXPECT_TRUE(gainOpen());
}

// Two requests run one after the other: the exchange's points first, then the campaign entry, with
// ITEM_ID as campaignid and ITEM_NUM as campaignpoint. The count waits for the second answer, and
// no present is filed.
TEST_F(ExchangeEventTest, ACampaignEntryIsFiledWithTheServerAndCountedOnlyOnItsAcceptance) {
    writeRewards({reward(1, 100, 2, {{"ITEM_TYPE", 100}, {"ITEM_ID", 77}, {"ITEM_NUM", 3}})});
    ASSERT_NE(enter(), nullptr);
    testsupport::ScriptedReply slow = testsupport::ScriptedReply::json(
        R"({"status":"OK","campaignstatus":200,"campaignpoint":3})");
    // Holds the campaign's answer back long enough to read the count between the two answers.
    slow.delayMs = 300;
    server.reply(kCampaignPath, slow);
    answerPoints(300, 12245);
    button(0)->activate();
    ASSERT_TRUE(runUntil([this] { return server.requestCount(kCampaignPath) == 1; }));
    EXPECT_EQ(server.lastRequest(kCampaignPath).body, R"({"campaignid":"77","campaignpoint":3})");
    EXPECT_EQ(count(1), 0) << "not counted before the campaign answer";
    settle();
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(remaining(0), "1回");
    EXPECT_TRUE(presents().empty());
    stepSeconds(1.1);
    EXPECT_TRUE(gainOpen());
    ASSERT_TRUE(tapShown("image/system/btn_ok.png"));

    // One of two entries is used, so the second press passes the local limit check and it is the
    // campaign's answer that refuses it.
    answerCampaign(202);
    exchange(0);
    stepSeconds(1.1);
    EXPECT_EQ(popupTitle(), "応募失敗");
    EXPECT_EQ(popupText(scene(), "message"), "不正な操作が行われました。\n(200)");
    EXPECT_EQ(count(1), 1);
    EXPECT_FALSE(gainOpen());
    EXPECT_EQ(pointsLabel(), "12,245") << "the refused entry keeps the exchange's points";
}

TEST_F(ExchangeEventTest, TheObtainedPopupShowsThePriceInPinkAndTheRestInGrey) {
    writeRewards({reward(1, 1500, 0)});
    ASSERT_NE(enter(), nullptr);
    answerPoints(300, 10845);
    exchange(0);
    stepSeconds(1.1);
    ASSERT_TRUE(gainOpen());
    // The two colours are told apart by collecting the letters shown in each, while gainTexts
    // gives the labels' full texts.
    engine::Node* popup = panel()->getChildByTag(NodeGameExchangeEventTop::kGainPopupTag);
    // The blank after the digits has no letter of its own, so neither label shows it.
    EXPECT_EQ(testsupport::shownLettersIn(popup, "d6006b"), "1500");
    EXPECT_EQ(testsupport::shownLettersIn(popup, "363636"), "Pt交換");
    EXPECT_TRUE(testsupport::contains(gainTexts(), "1500 Pt交換")) << "no thousands separator";
}

TEST_F(ExchangeEventTest, TheRulePagesOpenAfterTheSlideAndTheirEndBringsTheNodesBack) {
    ASSERT_NE(enter(), nullptr);
    // The resting position, kept to show that the page layer moves away for the rules and returns
    // to the same place.
    const float x = panel()->pageLayer->getPositionX();
    ASSERT_TRUE(tapShown("image/event/btn_rule.png"));
    stepSeconds(0.3);
    bool ruleOpen = false;
    // Looks through the panel's direct children by type, as the rule node is added next to the
    // page layer.
    for (engine::Node* child : panel()->getChildren()) ruleOpen |= dynamic_cast<NodeCommonRule*>(child) != nullptr;
    EXPECT_TRUE(ruleOpen);
    EXPECT_NE(panel()->pageLayer->getPositionX(), x);
    // Sends the rule node's closing event straight to the panel, so what is tested is the panel's
    // answer to it and not the rule's own button.
    panel()->eventFromView("onRuleEnd", nullptr);
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(panel()->pageLayer->getPositionX(), x);
}

}  // namespace
}  // namespace exchangetest
