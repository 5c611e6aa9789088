// The live scene's end against a loopback game server and the realtime database: the report
// chain never waits for ever, the coop team message, the continue and the life cycle on the
// running scene.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/MainThread.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "scenes/live/LiveFixture.h"
#include "support/GameServer.h"

using namespace livetest;
using nlohmann::json;

namespace {
// Drives a live scene through its reports and then checks the scene id, the user's records and the
// message board. A test sets the server's replies, takes a live from reportingLive, raises the
// pending flag of the report it wants and lets runToResult carry the chain to the result. The two
// save tests refuse one SQL statement through the hook, check that the chain is held, lift the
// hook and let the notice's button finish the work. The last two tests need no chain: they take
// startLive and send view events. DataUser is a singleton, so what one case leaves there is seen
// by the next unless reset.
class LiveChainTest : public ServedLiveTest {
protected:
    void TearDown() override {
        // Work still in flight gets a limit of 2.0 to finish before destroyAll takes the database
        // apps away. The outcome is ignored on purpose, so teardown goes on even when the limit is
        // reached.
        runUntil([] { return engine::MainThread::workInFlight() == 0; }, 2.0);
        engine::DbApp::destroyAll();
        ServedLiveTest::TearDown();
    }
    // A live that has just finished its end sequences, with only the given reports to send.
    GameLiveScene* reportingLive() {
        // Puts the scene straight into Reporting without calling endGame, so no settlement runs
        // and liveResult holds just what the test and the chain put there. The score report is
        // pending in each live made here; callers raise further flags before the first frame is
        // stepped.
        GameLiveScene* live = startLive();
        live->liveState = LiveState::Reporting;
        live->stateFrame = 0;
        live->postScorePending = true;
        // The same six keys that the settlement writes, with EVENT_ID as text.
        live->scorePostRecord = {{"EVENT_ID", "0"}, {"MUSIC_ID", kSong}, {"DIFFICULTY", kDifficulty},
                                 {"HIGHSCORE", 100}, {"CLEAR_COUNT", 1}, {"FIRST", 0}};
        return live;
    }
    // Runs the chain to the live result, pressing the OK of every pop-up shown on the way.
    bool runToResult(GameLiveScene* live, int* popups) {
        // The last pop-up counted, compared by node. A pop-up stays up for several passes while it
        // ignores taps, and without this each pass would count it again.
        engine::Node* seen = nullptr;
        return runUntil(
            [&] {
                // Scene id 30 stands for the live result. A caller that has already reached it
                // must set another id first, or this returns at once with no pop-up counted.
                if (DataUser::getInstance()->currentSceneId == 30) return true;
                engine::Node* popup = live->getChildByTag(OverlayTag::kPopup);
                if (popup && popup != seen) {
                    seen = popup;
                    // Only adds to the caller's counter, which therefore has to start at 0.
                    ++*popups;
                }
                if (popup) testsupport::tapPath(popup, "positive");  // its OK, once the pop-in lets it take the tap
                return false;
            },
            10.0);
    }
};
}  // namespace

// A refused report costs the player one pop-up and the chain still goes on. Exchange statuses 300
// and 301 carry points and set the gain flag; 400 and 401 show a pop-up and leave it false.
TEST_F(LiveChainTest, EveryExchangeStatusAndRefusalEndsInTheLiveResult) {
    struct Case {
        const char* path;
        const char* reply;
        // Pointer to member, so that one loop can raise a different pending flag for each case.
        bool LiveReportFlags::*flag;
        int popups;
        bool exchangeGain;
    } cases[] = {
        {"/api/v1/exchangeevent/point/", R"({"status":"OK","exchagestatus":300,"eventpoint":900})",
         &LiveReportFlags::postExchangeEventPending, 0, true},
        {"/api/v1/exchangeevent/point/", R"({"status":"OK","exchagestatus":301,"eventpoint":900})",
         &LiveReportFlags::postExchangeEventPending, 0, true},
        {"/api/v1/exchangeevent/point/", R"({"status":"OK","exchagestatus":400})",
         &LiveReportFlags::postExchangeEventPending, 1, false},
        {"/api/v1/exchangeevent/point/", R"({"status":"OK","exchagestatus":401})",
         &LiveReportFlags::postExchangeEventPending, 1, false},
        {"/api/v1/user/update2/", R"({"status":"12302"})", &LiveReportFlags::postUserInfoPending, 1, false},
        {"/api/v1/user/profupdate/", R"({"status":"12502"})", &LiveReportFlags::postUserProfilePending, 1, false},
    };
    for (const Case& c : cases) {
        server.replyJson(c.path, c.reply);
        // The previous case ended on scene 30 and may have left a gain flag in liveResult; both
        // would make this case pass without running its chain.
        DataUser::getInstance()->currentSceneId = 20;
        DataUser::getInstance()->liveResult = Record();
        GameLiveScene* live = reportingLive();
        live->reportFlags.*c.flag = true;
        live->exchangeEventPostRecord = {{"EVENT_ID", 9}, {"EVENT_POINT", 300}};
        int popups = 0;
        ASSERT_TRUE(runToResult(live, &popups)) << c.reply;
        EXPECT_EQ(popups, c.popups) << c.reply;
        EXPECT_EQ(DataUser::getInstance()->liveResult["toShowExchangeEventGain"].asBool(), c.exchangeGain) << c.reply;
        if (c.exchangeGain) {
            // The total before the live is worked out from the reply: 900 points now, less the 300
            // this live sent, gives 600.
            EXPECT_EQ(DataUser::getInstance()->liveResult["startTotalEventPoint"].asInt(), 600) << c.reply;
        }
        // Puts a plain OK back, so the refusal does not reach later cases that use another path.
        server.replyJson(c.path, R"({"status":"OK"})");
        kept = nullptr;
        testsupport::resetEngine();
    }
}

// The live brings 200 points and the reply's total is 1200, so the count goes from 1000 to 1200
// and passes the personal reward at 1100. That reward is a userPresent row, which is the write
// being refused.
TEST_F(LiveChainTest, EventPointsThatCannotBeStoredHoldTheChainOnTheSaveNoticeUntilItsButtonStoresThem) {
    ASSERT_TRUE(content->writeTable("master_score_event_reward_personal.json",
                                    json::array({{{"ID", 9}, {"POINT", 1100}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1},
                                                  {"ITEM_NUM", 200}, {"TITLE", "b"}}})));
    DataMaster::getInstance()->clearCache();
    server.replyJson("/api/v1/scoreevent/score/", R"({"status":"OK","totaleventpoint":1200,"highscore":5})");
    DataUser* user = DataUser::getInstance();
    user->currentSceneId = 20;
    user->liveEventDetailId = 9;
    GameLiveScene* live = reportingLive();
    live->postScoreEventPending = true;
    live->scoreEventPostRecord = {{"EVENT_ID", 9}, {"EVENT_POINT", 200}, {"SCORE", 0}};
    auto counted = [&] { return user->userScoreEventHistory_get(9)["TEMP_TOTAL_EVENT_POINT"].asInt(); };

    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.rfind("INSERT INTO userPresent", 0) != 0; });
    const bool noticed = runUntil([&] { return live->isPopupOpen; });
    // Lifted before the ASSERT, which would otherwise leave the test with the hook still refusing
    // presents.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    ASSERT_TRUE(noticed);
    EXPECT_EQ(live->popupDescription["title"].asString(), "保存エラー");
    // The failure comes as a pop-up with a button, not as an alert.
    EXPECT_EQ(live->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_TRUE(user->userPresent_get("SCORE_EVENT_PERSONAL", "9").empty());
    EXPECT_NE(counted(), 1200) << "the rewards and the count go together";
    step(30);
    EXPECT_NE(user->currentSceneId, 30) << "the chain waits for the points to be stored";

    // The notice is still open, so runToResult counts it as its first pop-up. A total of 1 means
    // that nothing else was shown after the retry.
    int popups = 0;
    ASSERT_TRUE(runToResult(live, &popups));
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(user->userPresent_get("SCORE_EVENT_PERSONAL", "9").size(), 1u);
    EXPECT_EQ(counted(), 1200);
    EXPECT_EQ(user->liveResult["startTotalEventPoint"].asInt(), 1000);
    EXPECT_EQ(server.requestCount("/api/v1/scoreevent/score/"), 1u) << "stored again, not sent again";
}

// No battle row exists beforehand; the reply's started flag leads to a row with STATUS 2 and the
// reply's start time. The board's key is the reply's cid and tid, 12 and 2, joined as 12_2.
TEST_F(LiveChainTest, CoopBattleRunningPostsTheTeamMessageBeforeTheResult) {
    engine::RealtimeDatabase* db = engine::RealtimeDatabase::getInstance(engine::DbApp::create());
    ASSERT_TRUE(content->writeTable("master_coop_master.json",
                                    json::array({{{"ID", 3}, {"CATEGORY_1", 2}, {"PERSONAL_REWARD_ID", 8}}})));
    // Prefix and suffix hold the text [NULL], which must not show up in the message: the value
    // comes out as a bare 1,500.
    ASSERT_TRUE(content->writeTable("master_coop_category.json",
                                    json::array({{{"ID", 2}, {"CATEGORY_NAME", "コンボ"}, {"SUFFIX", "[NULL]"},
                                                  {"PREFIX", "[NULL]"}, {"VALUE_TYPE", "%d"}}})));
    ASSERT_TRUE(content->writeTable("master_coop_fixed_message.json",
                                    json::array({{{"TYPE", 3}, {"SUB_ID", 11}, {"MESSAGE", "%s:%s:%s"}}})));
    DataMaster::getInstance()->clearCache();
    server.replyJson("/api/v1/coop/send/",
                     R"({"status":"OK","cid":12,"tid":2,"started":1,"startdate":1715270000,"finished":0,)"
                     R"("cs1":1500,"cs2":0,"cs3":0,"cs1t":3000,"cs2t":0,"cs3t":0})");
    DataUser* user = DataUser::getInstance();
    user->liveEventDetailId = 3;
    GameLiveScene* live = reportingLive();
    live->postCoopEventPending = true;
    live->coopEventId = 3;
    live->maxCombo = 1500;
    // Both conditions must hold in the same pass: the loading overlay is up while the one coop
    // request has reached the server.
    ASSERT_TRUE(runUntil([&] { return live->getChildByTag(OverlayTag::kLoading) != nullptr &&
                                      server.requestCount("/api/v1/coop/send/") == 1; }, 10.0));
    ASSERT_TRUE(runUntil([&] { return user->currentSceneId == 30; }, 10.0));
    EXPECT_EQ(user->coopEventSentStatus, 1);
    EXPECT_TRUE(user->coopEventResultPending);
    EXPECT_EQ(user->coopEventId, 3);
    const Record row = user->userCoopEventBattleHistory_get(3, 12);
    EXPECT_EQ(row.at("STATUS").asInt(), 2);
    EXPECT_EQ(row.at("START_TIME").asInt(), 1715270000);

    // The message is posted apart from the scene change, so the database has to be idle before the
    // board is read.
    db->waitIdle();
    engine::DbFuture read = db->getReference("message_board/12_2").getValue();
    read.wait();
    const engine::DbSnapshot board = read.result();
    ASSERT_EQ(board.childrenCount(), 1u);
    const engine::DbValue message = board.children()[0].value();
    EXPECT_EQ(message["t"], 11);
    EXPECT_EQ(message["tm"], 2);
    EXPECT_EQ(message["ut"], "");
    const std::string name = user->userInfo_get().at("USER_NAME").asString();
    // The fixed message's three %s take the user name, the song name and the difficulty. The
    // category name and the combo, with a thousands separator, follow on a second line.
    EXPECT_EQ(message["m"], name + ":曲名:EXPERT\n【コンボ】1,500");
    EXPECT_EQ(message["h"], name);
    EXPECT_EQ(message["lc"], 1001);
}

// The message tells the team about a running battle, so it must wait until the row says so. Only
// the number of messages is checked here; the test above covers the text.
TEST_F(LiveChainTest, ACoopBattleRowThatCannotBeStoredHoldsTheTeamMessageOnTheSaveNotice) {
    engine::RealtimeDatabase* db = engine::RealtimeDatabase::getInstance(engine::DbApp::create());
    ASSERT_TRUE(content->writeTable("master_coop_master.json",
                                    json::array({{{"ID", 3}, {"CATEGORY_1", 2}, {"PERSONAL_REWARD_ID", 8}}})));
    DataMaster::getInstance()->clearCache();
    server.replyJson("/api/v1/coop/send/",
                     R"({"status":"OK","cid":12,"tid":2,"started":1,"startdate":1715270000,"finished":0,)"
                     R"("cs1":1500,"cs2":0,"cs3":0,"cs1t":3000,"cs2t":0,"cs3t":0})");
    DataUser* user = DataUser::getInstance();
    user->liveEventDetailId = 3;
    // Entered: the live's reply moves the row from 1 to 2.
    user->userCoopEventBattleHistory_insert({{"EVENT_ID", 3}, {"COOPROOM_ID", 12}, {"START_TIME", "0"}, {"STATUS", 1},
                                             {"STAMINA_COIN_CNT", 0}, {"CATEGORY_1_GET", 0.0}, {"CATEGORY_2_GET", 0.0},
                                             {"CATEGORY_3_GET", 0.0}, {"SYSTEM_FIRST_TIME", 0}});
    GameLiveScene* live = reportingLive();
    live->postCoopEventPending = true;
    live->coopEventId = 3;
    // The score report's totals are stored; the move after them is refused.
    int updates = 0;
    userdb::UserDb::setStatementHookForTesting([&updates](const std::string& sql) {
        // The counter moves only for updates of this table, because || stops at the first true
        // operand. Update 1 passes, update 2 is refused, and update 3 and later would pass again.
        return sql.rfind("UPDATE userCoopEventBattleHistory", 0) != 0 || ++updates != 2;
    });
    const bool noticed = runUntil([&] { return live->isPopupOpen; }, 10.0);
    // The hook holds a reference to the local counter, so it has to go before an ASSERT can end
    // the test.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    ASSERT_TRUE(noticed);
    EXPECT_EQ(live->popupDescription["title"].asString(), "保存エラー");
    // Still the STATUS inserted above: the refused move left the row as it was.
    EXPECT_EQ(user->userCoopEventBattleHistory_get(3, 12).at("STATUS").asInt(), 1);
    db->waitIdle();
    engine::DbFuture before = db->getReference("message_board/12_2").getValue();
    before.wait();
    EXPECT_EQ(before.result().childrenCount(), 0u) << "no message for a battle that was not stored";

    int popups = 0;
    ASSERT_TRUE(runToResult(live, &popups));
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(user->userCoopEventBattleHistory_get(3, 12).at("STATUS").asInt(), 2);
    db->waitIdle();
    engine::DbFuture after = db->getReference("message_board/12_2").getValue();
    after.wait();
    EXPECT_EQ(after.result().childrenCount(), 1u);
    // The button repeats the storing from the reply already received; a second send would be a
    // second report of the same live.
    EXPECT_EQ(server.requestCount("/api/v1/coop/send/"), 1u);
}

// Coming back to the foreground does not resume the live: a paused one stays in Waiting behind its
// pop-up, and the other states pass through both events unchanged.
TEST_F(LiveChainTest, BackgroundPausesOnlyAPlayingLive) {
    struct Case {
        int state;
        bool pauses;
    } cases[] = {{LiveState::Playing, true}, {LiveState::StartAnimation, false}, {LiveState::Reporting, false}};
    for (const Case& c : cases) {
        GameLiveScene* live = startLive();
        live->liveState = c.state;
        live->eventFromView("applicationDidEnterBackground", nullptr);
        EXPECT_EQ(live->getChildByTag(OverlayTag::kPopup) != nullptr, c.pauses) << c.state;
        EXPECT_EQ(live->liveState, c.pauses ? LiveState::Waiting : c.state);
        live->eventFromView("applicationWillEnterForeground", nullptr);
        EXPECT_EQ(live->liveState, c.pauses ? LiveState::Waiting : c.state);
        kept = nullptr;
        testsupport::resetEngine();
    }
}

// The overlay is added by hand because no failure sequence runs here. Play does not restart at
// once: the scene goes to StartAnimation and keeps Playing in resumeState.
TEST_F(LiveChainTest, ContinueRefillsTheLiveAndRemovesTheFailureOverlay) {
    DataUser* user = DataUser::getInstance();
    user->userCandy = 5;
    user->userFreeCandy = 15;
    GameLiveScene* live = startLive();
    live->addChild(engine::Node::create(), 10, GameLiveScene::kResultOverlayTag);
    live->liveState = LiveState::Waiting;
    live->life = 0;
    live->eventFromView("onContinue", nullptr);
    EXPECT_EQ(live->getChildByTag(GameLiveScene::kResultOverlayTag), nullptr);
    EXPECT_EQ(live->life, live->lifeMax);
    EXPECT_EQ(live->liveState, LiveState::StartAnimation);
    EXPECT_EQ(live->resumeState, LiveState::Playing);
    // The sum is checked because the price may be split over both kinds: 5 + 15 = 20 before, 0
    // after.
    EXPECT_EQ(user->userCandy + user->userFreeCandy, 0);
}
