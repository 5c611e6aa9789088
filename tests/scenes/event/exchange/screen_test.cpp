// The exchange event screen: its entry (the point query, the song download before it, the panel
// and the song), the period, the forwarded results, the way back and the song over the life cycle.
#include <algorithm>

#include <gtest/gtest.h>

#include "ExchangeFixture.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Transition.h"
#include "platform/audio/SoundMiddleware.h"
#include "scenes/event/GameExchangeEventTopScene.h"
#include "scenes/event/NodeGameExchangeEventTop.h"
#include "support/TimeHelpers.h"

namespace exchangetest {
namespace {

using engine::SoundMiddleware;
using testsupport::localAt;

// The song's start, in this order (other calls may come between them).
const std::vector<std::string> kSongStart = {"initialize",     "registerProject",   "loadCueSheet",
                                             "setCategoryVolume", "player.setCueName", "player.start",
                                             "startSoundOutput", "player.setStartTime"};

// A start while the middleware runs already (its start is reference counted).
const std::vector<std::string> kSongRestart(kSongStart.begin() + 1, kSongStart.end());

// Looks for the expected names as a subsequence of the calls: other calls may lie between them,
// but the order must hold. With calls {a, x, b}, {a, b} passes and {b, a} fails, and an empty
// expectation passes on any log.
bool inOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
    auto at = calls.begin();
    for (const std::string& name : expected) {
        at = std::find(at, calls.end(), name);
        if (at == calls.end()) return false;
        // Moving past the match keeps one call from serving two expected entries, so a name listed
        // twice must also be logged twice.
        ++at;
    }
    return true;
}

// An exact count can prove that a call did not happen, which inOrder() cannot.
size_t countOf(const std::vector<std::string>& calls, const std::string& name) {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), name));
}

// Looks at direct children and adds one for each that casts to the panel type, so two panels side
// by side count as 2.
int panelsOn(GameExchangeEventTopScene* s) {
    int n = 0;
    for (engine::Node* child : s->getChildren()) n += dynamic_cast<NodeGameExchangeEventTop*>(child) != nullptr;
    return n;
}

// The log is cleared before enter(), so the song start found afterwards belongs to this entry. The
// size check on the queries is an ASSERT because the next line reads queries[0].
TEST_F(ExchangeEventTest, EntryQueriesThePointsOnceThenBuildsThePanelAndPlaysTheSong) {
    SoundMiddleware::log().clear();
    NodeGameExchangeEventTop* p = enter();
    ASSERT_NE(p, nullptr);
    const auto queries = server.requestsTo(kPointPath);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].body, R"({"eventid":"5","eventpoint":0})");
    EXPECT_EQ(du()->liveEventType, 2);
    EXPECT_EQ(du()->liveEventId, 9);
    EXPECT_EQ(scene()->getChildByTag(OverlayTag::kLoading), nullptr) << "the panel closes the loading overlay";
    EXPECT_TRUE(inOrder(audioCalls(), kSongStart));
    EXPECT_EQ(pointsLabel(), "12,345");
    EXPECT_EQ(scene()->getChildByTag(OverlayTag::kHeader), nullptr);
    EXPECT_EQ(scene()->getChildByTag(OverlayTag::kHomeButton), nullptr);
}

TEST_F(ExchangeEventTest, AMissingSongIsDownloadedBeforeThePointQuery) {
    removeSong();
    serveSongPack(kSong);
    SoundMiddleware::log().clear();
    ASSERT_NE(enter(), nullptr);
    std::vector<std::string> paths;
    // Other requests of the entry are left out, so the comparison below fixes the order of the
    // download and the point query and nothing else.
    for (const auto& request : server.requests()) {
        if (request.path == testsupport::kServedOneTimeUrl || request.path == kPointPath) paths.push_back(request.path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{testsupport::kServedOneTimeUrl, kPointPath}));
    // The flag still reads true after the panel has been built, so it tells that a download took
    // place and not that one is running.
    EXPECT_TRUE(scene()->isDownloadPending);
    EXPECT_TRUE(inOrder(audioCalls(), kSongStart)) << "the downloaded song plays with the panel";
}

// The start belongs to the period and the complete time does not: 15:04:59 on 30 June still opens
// the panel, 15:05:00 leads to Top. The row at 15:04:59 also lies after the event's end, which
// shows that the end alone does not close the screen.
TEST_F(ExchangeEventTest, ThePanelOpensFromTheStartUntilTheCompleteTime) {
    struct Case {
        const char* name;
        time_t now;
        bool opens;
    };
    const Case cases[] = {
        {"one second before the start", localAt(2024, 3, 1, 0, 0) - 1, false},
        {"at the start", localAt(2024, 3, 1, 0, 0), true},
        {"after the end, before the complete time", localAt(2024, 6, 30, 15, 4, 59), true},
        {"at the complete time", localAt(2024, 6, 30, 15, 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock has to be pinned before the scene is entered, as the entry is what the row
        // judges.
        engine::Clock::pin(c.now);
        du()->sceneJumpParam = 5;
        Manager::gotoScene(2000);
        // The server keeps the requests of earlier rows, so the wait is for one more than the
        // present count. The query is expected in the closed rows too; they differ in the scene
        // that runs afterwards.
        ASSERT_TRUE(waitRequests(kPointPath, server.requestCount(kPointPath) + 1));
        stepSeconds(0.3);
        EXPECT_EQ(runningName(), c.opens ? "GameExchangeEventTopScene" : "Top");
        // Leaving for scene 0 makes the next row a new entry and not a visit to a screen that is
        // still open.
        Manager::gotoScene(0);
        step(2);
    }
}

// Scene 240 is opened first, because the way back leads to the scene that ran before this one,
// kept in previousSceneId.
TEST_F(ExchangeEventTest, BackOpensThePreviousSceneWithoutTransition) {
    SceneRegistry::setStandIn("GameMissionTopScene");
    Manager::gotoScene(240);
    step(2);
    ASSERT_NE(enter(), nullptr);
    EXPECT_EQ(scene()->previousSceneId, 240);
    ASSERT_TRUE(tapShown("image/system/btn_back.png"));
    stepSeconds(0.25);
    step(1);
    // During a transition the running scene would be the TransitionScene wrapping the two screens,
    // so the failed cast shows a direct change.
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(runningName(), "GameMissionTopScene");
}

TEST_F(ExchangeEventTest, TheSongFollowsTheLifeCycleAndStopsWithTheScene) {
    testsupport::ScriptedReply slow = testsupport::ScriptedReply::json(
        R"({"status":"OK","exchagestatus":200,"eventpoint":10})");
    // The late answer opens a gap in which the scene exists and its panel does not; the first half
    // of the test runs inside it.
    slow.delayMs = 400;
    server.reply(kPointPath, slow);
    du()->sceneJumpParam = 5;
    Manager::gotoScene(2000);
    ASSERT_TRUE(runUntil([] { return scene() != nullptr; }));
    SoundMiddleware::log().clear();
    scene()->eventFromView("applicationDidEnterBackground", nullptr);
    EXPECT_EQ(countOf(audioCalls(), "releaseCueSheet"), 0u) << "nothing was loaded before the panel";
    // Coming to the foreground starts the song by itself, without waiting for the point answer.
    // The whole start including initialize is expected here, as nothing has run before.
    scene()->eventFromView("applicationWillEnterForeground", nullptr);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(inOrder(audioCalls(), kSongStart)) << "the song starts before any panel";
    ASSERT_TRUE(runUntil([] { return panel() != nullptr; }));
    settle();

    // Clearing again limits the check to the stop and release caused by this one background event.
    SoundMiddleware::log().clear();
    scene()->eventFromView("applicationDidEnterBackground", nullptr);
    EXPECT_TRUE(inOrder(audioCalls(), {"player.stop", "releaseCueSheet"}));
    // The song has to play again here, or the scene's end below would have nothing to stop.
    scene()->eventFromView("applicationWillEnterForeground", nullptr);

    SoundMiddleware::log().clear();
    Manager::gotoScene(0);
    step(3);
    EXPECT_EQ(runningName(), "Top");
    EXPECT_TRUE(inOrder(audioCalls(), {"player.stop", "releaseCueSheet"})) << "the scene's end stops its song";
}

// The answer event is sent by hand to a screen that already has its panel. The first panel stays,
// a second is added beside it and panel() then finds the new one. The expected calls leave out
// initialize because the middleware is already running.
TEST_F(ExchangeEventTest, ALaterPlainPointAnswerRestartsTheSongAndAddsAPanel) {
    ASSERT_NE(enter(), nullptr);
    NodeGameExchangeEventTop* first = panel();
    SoundMiddleware::log().clear();
    scene()->eventFromView("onPostExchangeEventDataComplete", nullptr);
    step(2);
    EXPECT_EQ(panelsOn(scene()), 2);
    EXPECT_NE(panel(), first);
    EXPECT_TRUE(inOrder(audioCalls(), kSongRestart));
}

}  // namespace
}  // namespace exchangetest
