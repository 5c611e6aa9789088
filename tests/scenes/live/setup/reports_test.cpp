// The report chain after a live, against a loopback game server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "scenes/live/LiveFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/ActivityBridge.h"
#include "platform/MainThread.h"
#include "support/GameServer.h"

using namespace livetest;

namespace {
// Fixture that skips the song and puts a live straight into its reporting state. Manager's hosts
// point at the loopback server, and three report paths answer OK; a test that needs another path
// or a refusal registers that reply itself.
class LiveReportTest : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
        DataServer::getInstance()->resetForTesting();
        for (const char* path : {"/api/v1/user/update2/", "/api/v1/music/send/", "/api/v1/music/migrate/"})
            server.replyJson(path, R"({"status":"OK"})");
    }
    void TearDown() override {
        // Waits up to 2 s for request work to finish before the hosts and DataServer are reset, so
        // that a late completion does not run into the next test's state.
        runUntil([] { return engine::MainThread::workInFlight() == 0; }, 2.0);
        Manager::clearEnvHostsOverride();
        DataServer::getInstance()->resetForTesting();
        LiveTest::TearDown();
    }
    // A live that has just finished its end sequences.
    GameLiveScene* reportingLive() {
        GameLiveScene* live = startLive();
        live->liveState = LiveState::Reporting;
        // The wait before the first report is counted in stateFrame, so it has to start from zero
        // here.
        live->stateFrame = 0;
        live->postUserInfoPending = true;
        live->postScorePending = true;
        live->scorePostRecord = {{"EVENT_ID", "0"}, {"MUSIC_ID", kSong}, {"DIFFICULTY", kDifficulty},
                                 {"HIGHSCORE", 12345}, {"CLEAR_COUNT", 2}, {"FIRST", 1}};
        return live;
    }
    // Waits without running frames until a reply waits for the main thread.
    static bool waitPosted() {
        // At most 500 * 10 ms = 5 s. No frame runs meanwhile, so the reply stays queued and the
        // test chooses the frame that handles it.
        for (int i = 0; i < 500 && engine::MainThread::pendingCount() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return engine::MainThread::pendingCount() > 0;
    }
    testsupport::GameServer server;
};
}  // namespace

TEST_F(LiveReportTest, ReportsGoOneAfterAnotherThenTheLiveResult) {
    GameLiveScene* live = reportingLive();
    // Sixty frames send nothing; the first report leaves on the frame after them.
    step(60);
    EXPECT_EQ(server.requestCount(), 0u);
    step(1);  // the 61st frame
    EXPECT_EQ(live->liveState, LiveState::Waiting);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests()[0].path, "/api/v1/user/update2/");
    ASSERT_TRUE(waitPosted());
    step(1);  // the completion arrives and the same frame's update sends the score
    EXPECT_FALSE(live->postUserInfoPending);
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.requests()[1].path, "/api/v1/music/send/");
    // The record's numbers are sent as quoted strings under lower-case names without underscores.
    // The last two fields, autoplay and os, do not come from scorePostRecord.
    EXPECT_EQ(server.requests()[1].body,
              R"({"eventid":"0","musicid":"1","difficulty":"4","highscore":"12345","clearcount":"2","first":"1",)"
              R"("autoplay":"0","os":"2"})");
    // The score request is out but its reply is not handled yet, so the live must not have left
    // for scene 30.
    EXPECT_NE(DataUser::getInstance()->currentSceneId, 30);
    ASSERT_TRUE(waitPosted());
    step(1);
    EXPECT_EQ(DataUser::getInstance()->currentSceneId, 30);
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(LiveReportTest, MigrationGoesWhenTheRecordsAreNotMoved) {
    // Stored before the live is made, because set-up turns this value into
    // migrateUserMusicPending.
    AppData::setBool("SAVED_MIGRATE_USER_MUSIC_IS_END", false);
    GameLiveScene* live = reportingLive();
    EXPECT_TRUE(live->migrateUserMusicPending);
    ASSERT_TRUE(runUntil([&] { return DataUser::getInstance()->currentSceneId == 30; }, 10.0));
    std::vector<std::string> paths;
    for (const auto& r : server.requests()) paths.push_back(r.path);
    // Comparing the whole list checks the order and also that no report is sent twice.
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/v1/user/update2/", "/api/v1/music/send/", "/api/v1/music/migrate/"}));
    EXPECT_EQ(AppData::getInt("SAVED_MIGRATE_DIFFICULTY"), 1);
}

TEST_F(LiveReportTest, CoopFlagWithoutAnEventIsDropped) {
    GameLiveScene* live = reportingLive();
    live->postUserInfoPending = live->postScorePending = false;
    live->postCoopEventPending = true;
    live->coopEventId = 0;
    // Dropping the flag uses up a frame of its own: frame 61 clears it and stays in Reporting, and
    // frame 62 finds nothing pending and changes the scene.
    step(61);
    EXPECT_FALSE(live->postCoopEventPending);
    EXPECT_EQ(live->liveState, LiveState::Reporting);
    EXPECT_NE(DataUser::getInstance()->currentSceneId, 30);
    step(1);
    EXPECT_EQ(DataUser::getInstance()->currentSceneId, 30);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LiveReportTest, TutorialAndCheckPlayLeaveWithoutReports) {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = false;
    user->tutorialStep = 3;
    GameLiveScene* live = reportingLive();
    // Cleared after set-up, so that the search below sees only the calls made while leaving.
    engine::ActivityBridge::clearCalls();
    step(61);
    EXPECT_EQ(user->tutorialStep, 4);
    EXPECT_EQ(user->tutorialSubStep, 0);
    EXPECT_EQ(user->currentSceneId, 3);
    EXPECT_EQ(live->liveState, LiveState::Waiting);
    bool tracked = false;
    for (const auto& call : engine::ActivityBridge::calls()) {
        if (call.args.empty() || call.args[0].asString() != "onTrackEvent") continue;
        tracked = true;
        ASSERT_EQ(call.args.size(), 7u);
        EXPECT_EQ(call.args[1].asString(), "tutorial");
        // The event carries step 3, the step just finished, although tutorialStep already reads 4.
        EXPECT_EQ(call.args[2].asString(), "endTutorial_3");
        EXPECT_EQ(call.args[3].asString(), "");
        for (int i = 4; i < 7; ++i) EXPECT_EQ(call.args[size_t(i)].asInt(), 0);
    }
    // Without this flag the loop would pass even if no track event had been sent.
    EXPECT_TRUE(tracked);
    step(2);

    user->isTutorialEnd = true;
    user->tutorialStep = -1;
    user->isCheckPlay = true;
    // A check play takes its song from the local title list, so that list needs a row.
    writeLocalTitle(nlohmann::json::array({titleRow()}));
    reportingLive();
    step(61);
    EXPECT_EQ(user->currentSceneId, 234);
    step(2);
    // The count covers both lives, each of which had the user info and score reports pending.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LiveReportTest, CoopReportCarriesTheCategoryValues) {
    // Coop row 5 maps the three score fields to categories 1, 2 and 9. The category table below
    // holds rows 1 to 3 only, so the third field has no category to read.
    ASSERT_TRUE(content->writeTable("master_coop_master.json",
                                    nlohmann::json::array({{{"ID", 5}, {"CATEGORY_1", 1}, {"CATEGORY_2", 2}, {"CATEGORY_3", 9}}})));
    ASSERT_TRUE(content->writeTable("master_coop_category.json",
                                    nlohmann::json::array({{{"ID", 1}}, {{"ID", 2}}, {{"ID", 3}}})));
    server.replyJson("/api/v1/coop/send/", R"({"status":"NG_NO_ROOM"})");
    DataUser* user = DataUser::getInstance();
    // Category 1 is the rise in rank, here 5 - 3 = 2.
    user->liveResult["beforeUserRank"] = 3;
    user->liveResult["afterUserRank"] = 5;
    GameLiveScene* live = reportingLive();
    live->postUserInfoPending = live->postScorePending = false;
    live->postCoopEventPending = true;
    live->coopEventId = 5;
    live->maxCombo = 321;
    ASSERT_TRUE(runUntil([&] { return user->currentSceneId == 30; }, 10.0));
    // Exactly one request: the refused report is not sent again.
    ASSERT_EQ(server.requestCount("/api/v1/coop/send/"), 1u);
    const std::string body = server.lastRequest("/api/v1/coop/send/").body;
    // This body has a space after each colon, unlike the score report, and the searched text
    // depends on it.
    EXPECT_NE(body.find(R"("category_score_1": "2")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("category_score_2": "321")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("category_score_3": "0")"), std::string::npos) << body;  // no category row 9
    EXPECT_FALSE(live->postCoopEventPending);  // the refused report ends the chain normally
}
