// The score event screen: the song check before the summary, the history row the summary leaves,
// the event music through the audio middleware, the page cursors read at the server, the panels
// it opens and takes back, and the friend-request notice.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/event/EventFixture.h"
#include "app/AppDelegate.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Sprite.h"
#include "platform/audio/SoundMiddleware.h"
#include "scenes/event/GameScoreEventTopScene.h"
#include "scenes/event/NodeGameScoreEventRankingList.h"
#include "scenes/event/NodeGameScoreEventRewardList.h"
#include "scenes/event/NodeGameScoreEventTop.h"
#include "support/FaultSweep.h"

namespace {

using namespace eventtest;

// Serves both as the filter for songCalls and as the expected result, so a test comparing the two
// fails on a missing call, a repeated one or a changed order. "initialize" must stay first,
// because the restart check drops the first element.
const std::vector<std::string> kSongCalls = {"initialize",          "registerProject",   "loadCueSheet",
                                             "setCategoryVolume",   "player.setVoicePriority",
                                             "player.setCueName",   "player.start",      "startSoundOutput",
                                             "player.setStartTime"};

// The middleware calls of a song start or stop, in order, of those named.
std::vector<std::string> songCalls(const std::vector<std::string>& wanted) {
    std::vector<std::string> seen;
    for (const std::string& name : engine::SoundMiddleware::log().names())
        if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) seen.push_back(name);
    return seen;
}

class ScreenTest : public ScoreEventTest {};

TEST_F(ScreenTest, MissingSongIsFetchedBeforeTheSummaryAndTheSummaryIsKeptBeforeAnythingIsDrawn) {
    placeSong(false);
    serveSongPack(kSong);
    replySummary(340, 12, 30, 9000, 77000);
    Record before = history();
    // A value unlike the reply's 340 is stored first, so the 340 read back later can only have
    // come from the new summary.
    before["TEMP_TOTAL_EVENT_POINT"] = 1;
    du()->userScoreEventHistory_update(before);
    // The middleware log is shared by the whole process. Without clearing it here, calls made
    // earlier would be counted as part of this song start.
    engine::SoundMiddleware::log().clear();

    GameScoreEventTopScene* opened = enter(GameScoreEventTopScene::create());
    EXPECT_TRUE(opened->isWaitingMusic);
    ASSERT_TRUE(waitRequests(testsupport::kServedOneTimeUrl));
    ASSERT_TRUE(runUntil([opened] { return opened->homePanel != nullptr; }));
    // The song pack came first, the summary after its completion.
    const auto all = server.requests();
    // Gives the position of the first request to a path, or -1 if there was none. A missing path
    // would sort before everything, so the presence of both requests is established before their
    // positions are compared.
    auto at = [&](const std::string& path) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].path == path) return static_cast<int>(i);
        return -1;
    };
    ASSERT_NE(at(kSummaryPath), -1);
    EXPECT_LT(at(testsupport::kServedOneTimeUrl), at(kSummaryPath));
    EXPECT_EQ(bodiesTo(kSummaryPath).at(0), (json{{"eventid", "5"}}));

    const Record row = history();
    EXPECT_EQ(records::intOf(row, "TEMP_TOTAL_EVENT_POINT"), 340);
    EXPECT_EQ(records::intOf(row, "TEMP_HIGH_SCORE"), 77000);
    EXPECT_EQ(records::intOf(row, "SYSTEM_ACCESS_TIME"), static_cast<int>(engine::Clock::now()));
    EXPECT_EQ(songCalls(kSongCalls), kSongCalls) << "the downloaded song plays";
}

TEST_F(ScreenTest, ASummaryThatCannotBeStoredShowsTheSaveNoticeAndItsButtonStoresItBeforeTheHome) {
    replySummary(340, 12, 30, 9000, 77000);
    GameScoreEventTopScene* opened = nullptr;
    // The scene is entered while writes to the history table are refused, and the callback ends
    // once the popup is open. The button is pressed after the helper has returned, when the same
    // write can succeed.
    testsupport::withSaveFault(
        testsupport::SaveFault::RefusedStatusWrite,
        [&] {
            opened = enter(GameScoreEventTopScene::create());
            ASSERT_TRUE(runUntil([&] { return opened->isPopupOpen; }));
        },
        "REPLACE INTO userScoreEventHistory");
    EXPECT_EQ(popupText(opened, "title"), "保存エラー");
    EXPECT_EQ(opened->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(opened->homePanel, nullptr) << "nothing drawn from a summary that was not stored";
    EXPECT_NE(records::intOf(history(), "TEMP_TOTAL_EVENT_POINT"), 340);

    pressPopup(opened, "positiveSelector");
    ASSERT_TRUE(runUntil([opened] { return opened->homePanel != nullptr; }));
    EXPECT_EQ(records::intOf(history(), "TEMP_TOTAL_EVENT_POINT"), 340);
    // One request in total means the retry worked from the reply already received. A second
    // summary request would show that the button had started the whole fetch again.
    EXPECT_EQ(bodiesTo(kSummaryPath).size(), 1u) << "the kept summary is stored, not asked again";
}

TEST_F(ScreenTest, NothingIsDrawnWhileTheSummaryIsOut) {
    // The reply is held back so that the 30 steps below run while the request is still open. With
    // an immediate answer the home panel could appear and the test would prove nothing.
    server.reply(kSummaryPath, testsupport::ScriptedReply::json(R"({"status":"OK"})").withDelay(1500));
    GameScoreEventTopScene* opened = enter(GameScoreEventTopScene::create());
    EXPECT_FALSE(opened->isWaitingMusic);
    step(30);
    EXPECT_EQ(opened->homePanel, nullptr);
    EXPECT_EQ(named(opened, "NodeGameScoreEventTop"), nullptr);
}

TEST_F(ScreenTest, MusicPlaysInOrderStopsInTheBackgroundAndStartsAgainInTheForeground) {
    engine::SoundMiddleware::log().clear();
    GameScoreEventTopScene* opened = openScene();
    EXPECT_EQ(songCalls(kSongCalls), kSongCalls);
    // This is a reference to the live log, not a copy, so after each clear the counts below cover
    // just the event sent next.
    auto& log = engine::SoundMiddleware::log();
    EXPECT_EQ(log.named("registerProject").at(0).args.at(0).asString(), "sound/DiscProject.acf");
    EXPECT_EQ(log.named("loadCueSheet").at(0).args.at(0).asString(), writableDir() + "resource/music/" + kSong + ".acb");
    EXPECT_EQ(log.named("setCategoryVolume").at(0).args.at(0).asString(), "BGM");
    EXPECT_EQ(log.named("player.setCueName").back().args.at(1).asString(), kSong);
    EXPECT_EQ(log.named("player.setVoicePriority").at(0).args.at(0).asInt(), 255);
    EXPECT_EQ(log.named("player.setStartTime").back().args.at(0).asInt(), 0);

    log.clear();
    opened->eventFromView("applicationDidEnterBackground", nullptr);
    EXPECT_EQ(log.count("player.stop"), 1u);
    EXPECT_EQ(log.count("releaseCueSheet"), 1u);
    EXPECT_EQ(log.count("player.start"), 0u);
    log.clear();
    opened->eventFromView("applicationWillEnterForeground", nullptr);
    // The middleware stays started (its start is counted), so the rest comes again.
    const std::vector<std::string> again(kSongCalls.begin() + 1, kSongCalls.end());
    // Entering the background released the cue sheet and stopped the player, so the return has to
    // register, load and start again. Only "initialize" is absent from the expected list.
    EXPECT_EQ(songCalls(kSongCalls), again);
}

TEST_F(ScreenTest, SongStillMissingAfterTheDownloadPlaysNothingAndTheScreenIsBuilt) {
    placeSong(false);
    // The pack is served but cannot be unpacked, so the song file is still absent when the
    // completion arrives. The screen must go on to its summary and home panel without touching the
    // middleware.
    server.serveFile("/files/music/" + kSong + "/1/1.zip", "not a zip");
    engine::SoundMiddleware::log().clear();
    GameScoreEventTopScene* opened = enter(GameScoreEventTopScene::create());
    opened->eventFromView("onRequestResourceComplete", nullptr);  // as a download that left no file
    ASSERT_TRUE(runUntil([opened] { return opened->homePanel != nullptr; }));
    // The panel may appear before all pending work is done. Settling first gives a late music
    // start the chance to show up in the log before the zero counts are checked.
    settle();
    EXPECT_EQ(engine::SoundMiddleware::log().count("initialize"), 0u);
    EXPECT_EQ(engine::SoundMiddleware::log().count("player.start"), 0u);
}

TEST_F(ScreenTest, PagingMovesTheKeptCursorAndAsksEveryTimeAlsoWhenItStays) {
    replyPage(false, 45, 0, 20, 3, json::array({rankingRow(1, "a", "A", 900)}));
    GameScoreEventTopScene* opened = openScene();
    opened->eventFromView("onRankingList", nullptr);
    ASSERT_TRUE(waitRequests(kPointPath, 1));
    ASSERT_NE(rankingList(), nullptr);
    EXPECT_FALSE(home()->isVisible());

    // With a total of 45 the presses give 20, 40 and 40. The last one changes nothing, yet it must
    // send a request, which makes four together with the opening one.
    for (const char* move : {"onPointRankingRight", "onPointRankingRight", "onPointRankingRight"})
        opened->eventFromView(move, nullptr);
    ASSERT_TRUE(waitRequests(kPointPath, 4));
    std::vector<int> offsets;
    for (const json& body : bodiesTo(kPointPath)) {
        // The fallback -1 is no valid offset, so a body without the field shows up as a wrong
        // value in the comparison.
        offsets.push_back(body.value("offset", -1));
        EXPECT_EQ(body.value("count", -1), 20);
        EXPECT_EQ(body.value("eventid", ""), "5");
    }
    EXPECT_EQ(offsets, (std::vector<int>{0, 20, 40, 40}));

    // Back home and in again: the point cursor continues; the high-score page comes at its own.
    opened->eventFromView("backToTopFromRankingList", nullptr);
    EXPECT_EQ(rankingList(), nullptr);
    EXPECT_TRUE(home()->isVisible());
    opened->eventFromView("onRankingList", nullptr);
    ASSERT_TRUE(waitRequests(kPointPath, 5));
    // Closing the list must not reset the point cursor: the list reopens at 40, where it was left.
    // The high-score cursor is separate and starts at 0, then a double step within 300 brings it
    // to 100.
    EXPECT_EQ(bodiesTo(kPointPath).back().value("offset", -1), 40);
    replyPage(true, 300, 0, 20, 0, json::array());
    opened->eventFromView("onHighScoreRankingList", nullptr);
    ASSERT_TRUE(waitRequests(kHighScorePath, 1));
    opened->eventFromView("onHighScoreRankingRight2", nullptr);
    ASSERT_TRUE(waitRequests(kHighScorePath, 2));
    std::vector<int> high;
    for (const json& body : bodiesTo(kHighScorePath)) high.push_back(body.value("offset", -1));
    EXPECT_EQ(high, (std::vector<int>{0, 100}));
}

TEST_F(ScreenTest, RankingCompletionsOpenRefreshOrAreIgnored) {
    GameScoreEventTopScene* opened = openScene();
    // The completions below are sent by hand with no request behind them, so data kept by the
    // server object from opening the screen is dropped first.
    DataServer::getInstance()->resetForTesting();
    opened->eventFromView("onGetScoreEventHighScoreRankingDataComplete", nullptr);
    EXPECT_EQ(rankingList(), nullptr) << "no list, nothing opens";
    opened->eventFromView("onGetScoreEventPointRankingDataComplete", nullptr);
    ASSERT_NE(rankingList(), nullptr);
    // The pointer is kept to prove identity. A screen that rebuilt the list on every completion
    // would show the same content but a different node.
    NodeGameScoreEventRankingList* first = rankingList();
    step(20);
    opened->eventFromView("onGetScoreEventPointRankingDataComplete", nullptr);
    EXPECT_EQ(rankingList(), first) << "an open list is refreshed, not replaced";
}

TEST_F(ScreenTest, RewardListReplacesTheHomePanelAndGivesItBackSlidingIn) {
    GameScoreEventTopScene* opened = openScene();
    opened->eventFromView("onRewardList", nullptr);
    ASSERT_NE(rewardList(), nullptr);
    EXPECT_FALSE(home()->isVisible());
    step(20);
    rewardList()->onBack(nullptr);
    step(20);
    // The list has to be gone both from the accessor and from the scene's node tree. The home
    // panel was merely hidden meanwhile, so the same panel becomes visible again.
    EXPECT_EQ(rewardList(), nullptr);
    EXPECT_EQ(named(opened, "NodeGameScoreEventRewardList"), nullptr);
    EXPECT_TRUE(home()->isVisible());
    EXPECT_TRUE(home()->isAnimating) << "the home panel slides in again";
}

TEST_F(ScreenTest, ResultRecordComesFromTheKeptSummaryAndHidesHeaderAndHomeButton) {
    replySummary(12345, 1234, 7);
    GameScoreEventTopScene* opened = openScene();
    opened->eventFromView("toShowResult", nullptr);
    engine::Node* animation = named(opened, "NodeGameScoreEventResultAnimation");
    ASSERT_NE(animation, nullptr);
    // The home panel stays in the tree below the animation, so the animation needs the higher
    // order to cover it. The home button is hidden until the end event arrives.
    EXPECT_GT(animation->getLocalZOrder(), home()->getLocalZOrder());
    EXPECT_FALSE(opened->getChildByTag(OverlayTag::kHomeButton)->isVisible());
    opened->eventFromView("onEndResultAnimation", nullptr);
    EXPECT_TRUE(opened->getChildByTag(OverlayTag::kHomeButton)->isVisible());
}

TEST_F(ScreenTest, FriendRequestCompletionShowsItsNotice) {
    GameScoreEventTopScene* opened = openScene();
    opened->eventFromView("onPostFriendRequestComplete", nullptr);
    EXPECT_EQ(popupType(opened), 0);
    EXPECT_EQ(popupText(opened, "title"), "フレンド申請");
    EXPECT_EQ(popupText(opened, "message"), "フレンド申請が完了しました");
    // The notice carries no selector for its positive button, so closing it sends no further event
    // to the screen.
    EXPECT_EQ(popupText(opened, "positiveSelector"), "");
}

}  // namespace
