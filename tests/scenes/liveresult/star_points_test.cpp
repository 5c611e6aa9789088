// The idol panel of the star-point distribution: the summary it reads, the stage rule, the send
// effect with its stage-ups and place flashes, and the ends that lead back to the idol list.
#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "scenes/liveresult/LiveResultFixture.h"

using nlohmann::json;

namespace resulttest {
namespace {

// Each test starts from the same team, event and star points, then opens the panel over a summary
// of its own. The expected numbers all follow from the values in SetUp.
class StarPointTest : public LiveResultTest {
protected:
    void SetUp() override {
        LiveResultTest::SetUp();
        setTeam({3, 3, 5, 5, 5, 5, 5}, {3, 2});
        setCheerRare(0, 0.0f, 5.0f, 10.0f, 0.0f);
        // The stage lengths 100, 200 and 300 add up to stage ends at 100, 300 and 600 points, on
        // which the expectations below rest.
        writeRunningEvent({3}, {100, 200, 300});
        // The team adds 15 per cent: 120 points and a bonus of 18 make the 138 that the panel
        // offers and the send reports.
        DataUser::getInstance()->liveStarPoint = 120;
    }
    static json idolRow(int total, int userPoint, int userRank) {
        return json::array(
            {{{"ei", kEvent}, {"gi", 3}, {"tp", total}, {"up", userPoint}, {"rk", userRank}, {"st", 1}}});
    }
    // Unlike an idol's row, this one names no idol: it holds the player's points and place over
    // the whole event.
    static json eventTotal(int userPoint, int userRank) {
        return json::array({{{"ei", kEvent}, {"up", userPoint}, {"rk", userRank}, {"st", 0}}});
    }
    // The gains page with the panel of idol 3 in event 12, over the summary reply given.
    NodeGameLiveResultGain* openPanel(const json& userPoints, const json& totals, int eventId = kEvent) {
        // The reply has to be ready before the scene starts, because the gains page asks for the
        // summary by itself.
        replySummaryOk(json::array({{{"ei", kEvent}, {"gi", 3}, {"tp", 0}, {"st", 1}}}), userPoints, totals);
        NodeGameLiveResultGain* page = startOnGains();
        // Null means that a step before the panel failed. A page returned does not prove an open
        // panel: for an event that no longer runs, cheerPanel stays null.
        if (!page || !runGainsToEnd() || !waitRequests(kSummaryPath, 1)) return nullptr;
        DataUser* user = DataUser::getInstance();
        // The idol list hands its choice over through these two fields, so they are set before the
        // event that closes the list and opens the panel.
        user->cheerTargetGirlId = 3;
        user->cheerTargetGirlId2 = eventId;
        scene->eventFromView("closeGirlSearchPopup4List", nullptr);
        return page;
    }
    // Some labels hang on the panel and others on the idol base within it, so both are searched. A
    // missing label gives a text that fails the comparison instead of a crash.
    static std::string text(NodeGameLiveResultGain* page, int tag) {
        Node* base = page->cheerPanel->getChildByTag(NodeGameLiveResultGain::kIdolBaseTag);
        engine::Node* node = page->cheerPanel->getChildByTag(tag);
        if (!node && base) node = base->getChildByTag(tag);
        auto* label = dynamic_cast<engine::Label*>(node);
        return label ? label->getString() : "<none>";
    }
    // Needs an open panel, as nothing here is checked for null.
    static float barWidth(NodeGameLiveResultGain* page) {
        Node* base = page->cheerPanel->getChildByTag(NodeGameLiveResultGain::kIdolBaseTag);
        return base->getChildByTag(NodeGameLiveResultGain::kStageBarTag)->getContentSize().width;
    }
    static engine::MenuItem* item(NodeGameLiveResultGain* page, int menuTag) {
        return dynamic_cast<engine::MenuItem*>(page->cheerPanel->getChildByTag(menuTag)->getChildByTag(1));
    }
    using Node = engine::Node;
};

TEST_F(StarPointTest, TheIdolsStageIsTheFirstWhoseRunningSumExceedsHerTotalWithThePlayersOwnShare) {
    struct Case {
        const char* what;
        json userPoints;
        int ownPoint;  // 0: no own row
        int from, stage, missing;
        const char* userPlace;
    };
    // A stage is left when its end is reached, not passed. A total of 100 does not lie below the
    // first end, so stage 2 applies with 300 - 100 = 200 missing; 99 stays in stage 1 with 1
    // missing. In the last case the summary's share of 30 gives way to the own 50: 100 - 30 + 50 =
    // 120, and 300 - 120 = 180.
    const Case cases[] = {
        {"no row for the idol: kept values and no places", json::array(), 0, 0, 1, 0, "-"},
        {"at a stage's end: the next stage", idolRow(100, 0, 5), 0, 100, 2, 200, "5位"},
        {"just below it", idolRow(99, 0, 5), 0, 99, 1, 1, "5位"},
        {"the own row replaces the summary's share", idolRow(100, 30, 1234), 50, 120, 2, 180, "1,234位"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.ownPoint) addCheerPoint(kEvent, 3, c.ownPoint);
        NodeGameLiveResultGain* page = openPanel(c.userPoints, eventTotal(700, 9));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->cheerPanel, nullptr);
        EXPECT_EQ(page->cheerStagePointFrom, c.from);
        EXPECT_EQ(page->cheerStage, c.stage);
        EXPECT_EQ(page->cheerPointToAdd, c.missing);
        EXPECT_EQ(text(page, NodeGameLiveResultGain::kStageNumberTag), std::to_string(c.stage));
        EXPECT_EQ(text(page, NodeGameLiveResultGain::kStagePointsTag), std::to_string(c.missing));
        EXPECT_EQ(text(page, NodeGameLiveResultGain::kUserPlaceTag), c.userPlace);
        // Without a row for the idol, the event's total row is not used either: its place stays a
        // dash and its points 0.
        const bool found = c.userPoints.size() > 0;
        EXPECT_EQ(text(page, NodeGameLiveResultGain::kTotalPlaceTag), found ? "9位" : "-");
        EXPECT_EQ(DataUser::getInstance()->cheerSendCurrentTotalPoint, found ? 700 : 0);
        // The target, the team's 15 per cent and the count.
        EXPECT_TRUE(hasText(page->cheerPanel, "15%"));
        EXPECT_TRUE(hasText(page->cheerPanel, "138"));
        EXPECT_TRUE(hasText(page->cheerPanel, "EVENT12ステージに参加中の\n「IDOL3」に138pt振り分けますか？"));
        EXPECT_EQ(DataUser::getInstance()->cheerSendGirlId, 3);
        EXPECT_EQ(DataUser::getInstance()->cheerSendEventId, kEvent);
        EXPECT_EQ(DataUser::getInstance()->cheerSendGroupId, 1);
        EXPECT_TRUE(item(page, NodeGameLiveResultGain::kYesMenuTag)->isVisible());
        EXPECT_FALSE(item(page, NodeGameLiveResultGain::kOkMenuTag)->isVisible());
        testsupport::resetEngine();
        // openPanel waits for the first summary request, and one left in the log from the round
        // before would end that wait too early.
        server.clearLog();
    }
}

TEST_F(StarPointTest, ASendAcrossTwoStageEndsFlashesTwiceThenShowsTheFinalValues) {
    // Place 0 stands for no place yet, so the first real place counts as an improvement.
    NodeGameLiveResultGain* page = openPanel(idolRow(50, 0, 0), eventTotal(50, 5));
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(barWidth(page), 56.0f);  // half of stage 1 reached
    // The server's answer decides what is shown, not the 138 sent: 300 points lift the idol from
    // 50 to 350, past the ends at 100 and 300.
    replySendOk(3, 300, 350, 12, 8);
    page->onLiveResultCheersSend(nullptr);
    EXPECT_FALSE(item(page, NodeGameLiveResultGain::kYesMenuTag)->isVisible());
    EXPECT_FALSE(item(page, NodeGameLiveResultGain::kBackMenuTag)->isEnabled());

    const std::string rankUp = Manager::soundPath("se_rank_up", 1, true);
    auto rankUps = [&] {
        const auto paths = playedPaths();
        return std::count(paths.begin(), paths.end(), rankUp);
    };
    const auto before = rankUps();
    int stageUpFrames = 0;
    // State and missing points of the previous frame are kept to compare frame by frame; the
    // condition below runs its checks as a side effect on every call.
    int previousState = page->pageState;
    int previousMissing = page->cheerPointToAdd;
    bool steppedEveryFrame = true;
    ASSERT_TRUE(runUntil([&] {
        if (page->pageState == 2020) ++stageUpFrames;
        // Counting down to the end of stage 1: at least one point in every frame.
        if (previousState == 2010 && page->cheerStage == 1)
            steppedEveryFrame &= page->cheerPointToAdd <= previousMissing - 1;
        previousState = page->pageState;
        previousMissing = page->cheerPointToAdd;
        return page->pageState == 3000;
    }, 20.0));
    EXPECT_EQ(lastBody(kSendPath)["score"], "138");
    EXPECT_TRUE(steppedEveryFrame);
    // State 2020 is the pause for a stage-up, and both of them together take 120 frames.
    EXPECT_EQ(stageUpFrames, 120);
    EXPECT_EQ(page->cheerStageUps, 2);
    EXPECT_EQ(page->cheerStage, 3);
    // The third stage ends at 600, and 600 - 350 = 250.
    EXPECT_EQ(page->cheerPointToAdd, 250);
    EXPECT_EQ(text(page, NodeGameLiveResultGain::kStageNumberTag), "3");
    EXPECT_EQ(text(page, NodeGameLiveResultGain::kStagePointsTag), "250");
    EXPECT_EQ(text(page, NodeGameLiveResultGain::kEventPointsTag), "350Pt.");
    // The last stage keeps stage 2's span of 200, which 250 missing points exceed: the bar is empty.
    EXPECT_FLOAT_EQ(barWidth(page), 0.0f);
    // Two stage-ups and the place from none to 12 flash; the total place, worse, only changes.
    EXPECT_EQ(rankUps() - before, 3);
    EXPECT_EQ(text(page, NodeGameLiveResultGain::kUserPlaceTag), "12位");
    EXPECT_EQ(text(page, NodeGameLiveResultGain::kTotalPlaceTag), "8位");
    EXPECT_TRUE(item(page, NodeGameLiveResultGain::kOkMenuTag)->isVisible());
    EXPECT_TRUE(item(page, NodeGameLiveResultGain::kOkMenuTag)->isEnabled());
    EXPECT_FALSE(item(page, NodeGameLiveResultGain::kYesMenuTag)->isVisible());
    // The points are spent, so they cannot be distributed a second time.
    EXPECT_EQ(DataUser::getInstance()->liveStarPoint, 0);

    // OK closes the panel and asks for the idol list again.
    page->onGetCheersEventSendFinish(nullptr);
    EXPECT_EQ(page->getChildByTag(NodeGameLiveResultGain::kPopupTag), nullptr);
    ASSERT_TRUE(waitRequests(kSummaryPath, 2));
    EXPECT_NE(scene->getChildByTag(GameLiveResultScene::kPickerLayerTag), nullptr);
    EXPECT_NE(page->okMenu, nullptr);
}

TEST_F(StarPointTest, WithinOneStageTheBarCountsAThirtiethOfItsFilledPartPerFrame) {
    NodeGameLiveResultGain* page = openPanel(idolRow(250, 0, 3), eventTotal(250, 4));
    ASSERT_NE(page, nullptr);
    // Of the 200 points in stage 2, 150 are filled at the start, and a thirtieth of that is 5 per
    // frame. From 50 missing the count goes down to 300 - 280 = 20, in six steps.
    EXPECT_EQ(page->cheerPointToAdd, 50);  // stage 2 spans 100 .. 300
    replySendOk(3, 30, 280, 3, 4);
    page->onLiveResultCheersSend(nullptr);
    std::vector<int> seen;
    ASSERT_TRUE(runUntil([&] {
        // Only changes are noted, so frames before the count starts or after it ends add no
        // repeated values.
        if (seen.empty() || seen.back() != page->cheerPointToAdd) seen.push_back(page->cheerPointToAdd);
        return page->pageState == 3000;
    }));
    EXPECT_EQ(seen, (std::vector<int>{50, 45, 40, 35, 30, 25, 20}));
    EXPECT_EQ(page->cheerStage, 2);
}

TEST_F(StarPointTest, AnEventThatNoLongerRunsEndsThePanelBeforeItOpens) {
    // Only kEvent was written as running, so 13 stands for an event that ended while the list was
    // open.
    NodeGameLiveResultGain* page = openPanel(idolRow(50, 0, 0), eventTotal(50, 5), 13);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cheerPanel, nullptr);
    EXPECT_EQ(popupTitle(), "終了");
    EXPECT_EQ(records::textOf(popup(), "message"), "イベントは終了しました");
    tapPopupButton(0);  // "onCloseCheerGirlPopup": the idol list again
    ASSERT_TRUE(waitRequests(kSummaryPath, 2));
    EXPECT_NE(scene->getChildByTag(GameLiveResultScene::kPickerLayerTag), nullptr);
}

TEST_F(StarPointTest, BackTakesThePlayerToTheIdolListAgain) {
    NodeGameLiveResultGain* page = openPanel(idolRow(50, 0, 0), eventTotal(50, 5));
    ASSERT_NE(page, nullptr);
    page->onBackRankingSearch(nullptr);
    EXPECT_EQ(page->getChildByTag(NodeGameLiveResultGain::kPopupTag), nullptr);
    EXPECT_EQ(page->cheerPanel, nullptr);
    ASSERT_TRUE(waitRequests(kSummaryPath, 2));
    // Going back distributes nothing: the list is asked for again, but no send is made.
    EXPECT_EQ(server.requestCount(kSendPath), 0u);
}

}  // namespace
}  // namespace resulttest
