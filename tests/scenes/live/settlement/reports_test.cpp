// The live's event handling: pop-up buttons, life cycle, the report completions with their
// bookkeeping, the refusal mend, the coop step and its team message, the chart-check tool.
#include "EventRecorder.h"
#include "SettlementFixture.h"

#include "app/AppData.h"
#include "net/DataServer.h"
#include "net/DataServerLiveEnd.h"
#include "scenes/live/LivePausePopups.h"
#include "scenes/live/LiveReports.h"
#include "scenes/live/LiveRules.h"

using namespace livesettle;

namespace {
// The object under test works on the fixture's own variables through pointers. A test sets a state
// by assigning a field, sends an event by name, and then reads the same fields and the recorder's
// log of screen calls.
class ReportsTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        // The server object is a singleton, so replies put into it by one test would reach the
        // next. It is reset before and after each test.
        DataServer::getInstance()->resetForTesting();
        // The flow pointers follow a fixed order: state, resume state, frame, life, life maximum.
        // The reports then change these fields in place.
        reports.bind(&screen, {&liveState, &resumeState, &stateFrame, &life, &lifeMax}, &flags);
    }
    void TearDown() override {
        DataServer::getInstance()->resetForTesting();
        SettlementTest::TearDown();
    }
    // The coop event 3 with categories 1 (ranks), 2 (combo) and 3 (star points).
    void writeCoopTables(const json& categories) {
        table("master_coop_master.json",
              json::array({{{"ID", 3}, {"CATEGORY_1", 1}, {"CATEGORY_2", 2}, {"CATEGORY_3", 3}, {"PERSONAL_REWARD_ID", 8}}}));
        table("master_coop_category.json", categories);
        // The three %s take the player name, the song title and the difficulty, in that order.
        // SUB_ID 11 comes back as a field of the posted message.
        table("master_coop_fixed_message.json",
              json::array({{{"TYPE", 3}, {"SUB_ID", 11}, {"MESSAGE", "%sさんが「%s」%sをクリア！"}}}));
    }
    // "[NULL]" as text stands for no addition. Against what the names suggest, SUFFIX is printed
    // in front of the number and PREFIX behind it, as in 最大12,345回.
    static json category(int id, const char* name, const char* suffix, const char* prefix, const char* valueType) {
        return {{"ID", id}, {"CATEGORY_NAME", name}, {"SUFFIX", suffix}, {"PREFIX", prefix}, {"VALUE_TYPE", valueType}};
    }
    // Room 12 and team 2 are fixed, and the three arguments choose the branch. Score 2 is 0 by
    // default, which keeps its category out of the message text.
    Record coopReply(int entry, int started, int finished) {
        return {{"ENTRY", entry}, {"cooproom_id", 12}, {"team_id", 2}, {"started", started}, {"finished", finished},
                {"startdate", 1715270000}, {"category_score_1", 1.0}, {"category_score_2", 0.0},
                {"category_score_3", 1234.0}};
    }
    // Inserts the row for event 3 and room 12 that the reply is meant to update. START_TIME is 0,
    // so a time taken from the reply is visible.
    void battleRow(int status) {
        du()->userCoopEventBattleHistory_insert({{"EVENT_ID", 3}, {"COOPROOM_ID", 12}, {"START_TIME", "0"},
                                                 {"STATUS", status}, {"STAMINA_COIN_CNT", 0}, {"CATEGORY_1_GET", 0.0},
                                                 {"CATEGORY_2_GET", 0.0}, {"CATEGORY_3_GET", 0.0},
                                                 {"SYSTEM_FIRST_TIME", 0}});
    }

    EventRecorder screen;
    LiveReports reports;
    int liveState = LiveState::Waiting;
    int resumeState = -1;
    // Not 0, so that a restart of the state's frame count can be seen.
    int stateFrame = 5;
    // Below lifeMax, so that the refill on a continue can be seen.
    int life = 3;
    int lifeMax = 100;
};
}  // namespace

TEST_F(ReportsTest, ContinueNeedsTwentyDiamondsTogether) {
    // The price of 20 may be paid from both balances together: 5 + 15 is enough, 4 + 15 = 19 is
    // not.
    struct Case {
        int paid, free;
        bool granted;
    } cases[] = {{5, 15, true}, {0, 20, true}, {20, 0, true}, {4, 15, false}};
    for (const Case& c : cases) {
        screen.log.clear();
        du()->userCandy = c.paid;
        du()->userFreeCandy = c.free;
        du()->updateUserStatus();
        // Set again in every pass because a granted continue overwrites all three.
        life = 3;
        liveState = LiveState::Waiting;
        resumeState = LiveState::FailedAnimation;
        EXPECT_TRUE(reports.eventFromView("onContinue"));
        // The button sound comes first, whether or not the balance is sufficient.
        EXPECT_EQ(screen.log.front(), "se se_btn_positive 1");
        if (c.granted) {
            EXPECT_EQ(du()->userCandy, 0);
            EXPECT_EQ(du()->userFreeCandy, 0);
            EXPECT_TRUE(screen.has("removeFailureOverlay"));
            EXPECT_EQ(life, lifeMax);
            // Play restarts through the start animation, with Playing as the state to follow. The
            // FailedAnimation set above must not survive, or the live would return to its failure.
            EXPECT_EQ(liveState, LiveState::StartAnimation);
            EXPECT_EQ(resumeState, LiveState::Playing);
            EXPECT_EQ(stateFrame, 0);
            // The price has to stay paid after setUserStatus() as well.
            du()->setUserStatus();
            EXPECT_EQ(du()->userCandy + du()->userFreeCandy, 0);
        } else {
            // Comparing the whole log also shows that the failure overlay was not removed.
            EXPECT_EQ(screen.log, (std::vector<std::string>{"se se_btn_positive 1", "showToBuyPopup"}));
            EXPECT_EQ(life, 3);
            EXPECT_EQ(liveState, LiveState::Waiting);
            EXPECT_EQ(du()->userCandy + du()->userFreeCandy, 19);
        }
    }
}

// Each event is matched with its complete list of screen calls in order. Where the audio is
// stopped before a scene change, stopAudio has to come before gotoScene.
TEST_F(ReportsTest, PopupButtonsAndLifeCycle) {
    // The song and difficulty to return to. The checks after the loop expect them as the current
    // selection.
    du()->checkPlayReturnMusicId = 44;
    du()->checkPlayReturnDifficulty = 3;
    struct Case {
        const char* event;
        std::vector<std::string> calls;
    } cases[] = {
        {"onPlayPositiveSound", {"se se_btn_positive 1"}},
        {"onPlayNegativeSound", {"se se_btn_negative 1"}},
        {"applicationDidEnterBackground", {"onPause"}},
        {"applicationWillEnterForeground", {}},
        {"onConfirmFromPause", {"se se_btn_negative 1", "showConfirmPopup 0"}},
        {"onPasue", {"se se_btn_negative 1", "showPausePopup"}},
        {"exitGame", {"simple se_btn_positive", "exitGame"}},
        {"onConfirmFromContinue", {"se se_btn_negative 1", "showConfirmPopup 1"}},
        {"onContinuePop", {"se se_btn_negative 1", "showContinuePopup"}},
        {"onToBuyYes", {"se se_btn_positive 1"}},
        {"onToBuyNo", {"se se_btn_negative 1", "showConfirmPopup 1"}},
        {"onClosePurchasePopup", {"showContinuePopup"}},
        {"onEndTutorial", {"simple se_btn_positive", "stopAudio", "gotoScene 3"}},
        {"onRetryTutorial", {"se se_btn_negative 1", "gotoScene 20"}},
        {"onEndCheckPlay", {"simple se_btn_positive", "stopAudio", "gotoScene 234"}},
        {"onRetryCheckPlay", {"se se_btn_negative 1", "gotoScene 20"}},
        {"onExitFromCheckPlay", {"simple se_btn_negative", "stopAudio", "gotoScene 234"}},
        {"onMusicLoadError", {"gotoScene 20"}},
        {"onReplayFromCheckPlay", {"stopAudio", "gotoScene 20"}},
        {"onBackFromCheckPlay", {"stopAudio", "gotoScene 1"}},
    };
    for (const Case& c : cases) {
        screen.log.clear();
        liveState = LiveState::Waiting;
        EXPECT_TRUE(reports.eventFromView(c.event)) << c.event;
        EXPECT_EQ(screen.log, c.calls) << c.event;
        // None of these events moves the live on. Even the pop-up buttons leave it in Waiting, and
        // only onResume, tested below, restarts it.
        EXPECT_EQ(liveState, LiveState::Waiting) << c.event;
    }
    EXPECT_EQ(du()->selectedMusicId, 44);
    EXPECT_EQ(du()->selectedDifficulty, 3);
    EXPECT_TRUE(du()->isBackToMakerList);
    // An unknown name returns false, which tells the caller that the event was not handled here.
    EXPECT_FALSE(reports.eventFromView("onSomethingElse"));

    screen.log.clear();
    // Kept out of the table because it changes the state: back to the start animation, with the
    // frame count set from 5 to 0.
    EXPECT_TRUE(reports.eventFromView("onResume"));
    EXPECT_EQ(screen.log, (std::vector<std::string>{"se se_btn_positive 1"}));
    EXPECT_EQ(liveState, LiveState::StartAnimation);
    EXPECT_EQ(stateFrame, 0);
}

TEST_F(ReportsTest, CompletionsClearTheirFlagAndGoBackToReporting) {
    // The pointer to member names the flag that the event has to clear, so one loop covers all the
    // reports. The exchange report has four completion names for a single flag.
    struct Case {
        const char* event;
        bool LiveReportFlags::*flag;
    } cases[] = {
        {"onPostUserInfoComplete", &LiveReportFlags::postUserInfoPending},
        {"onPostScoreComplete", &LiveReportFlags::postScorePending},
        {"onPostPartyInfoComplete", &LiveReportFlags::postPartyInfoPending},
        {"onPostUserProfileComplete", &LiveReportFlags::postUserProfilePending},
        {"onMigrateUserMusicComplete", &LiveReportFlags::migrateUserMusicPending},
        {"onPostScoreEventDataComplete", &LiveReportFlags::postScoreEventPending},
        {"onPostTeamScoreEventDataComplete", &LiveReportFlags::postTeamScoreEventPending},
        {"onPostExchangeEventDataComplete", &LiveReportFlags::postExchangeEventPending},
        {"onPostExchangeEventDataComplete20x", &LiveReportFlags::postExchangeEventPending},
        {"onPostExchangeEventDataComplete300", &LiveReportFlags::postExchangeEventPending},
        {"onPostExchangeEventDataComplete301", &LiveReportFlags::postExchangeEventPending},
    };
    for (const Case& c : cases) {
        flags.*c.flag = true;
        liveState = LiveState::Waiting;
        reports.eventFromView(c.event);
        EXPECT_FALSE(flags.*c.flag) << c.event;
        EXPECT_EQ(liveState, LiveState::Reporting) << c.event;
    }
    // The team message has no pending flag of its own, so its completion only changes the state.
    liveState = LiveState::Waiting;
    reports.eventFromView("onPostCoopEventMessageComplete");
    EXPECT_EQ(liveState, LiveState::Reporting);
}

TEST_F(ReportsTest, EventPointStepGrantsOnlyWhatTheDeviceHasNotCounted) {
    table("master_score_event_reward_personal.json",
          json::array({{{"ID", 9}, {"POINT", 1000}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 100}, {"TITLE", "a"}},
                       {{"ID", 9}, {"POINT", 1100}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 200}, {"TITLE", "b"}},
                       {{"ID", 9}, {"POINT", 1200}, {"ITEM_TYPE", 0}, {"ITEM_ID", 2}, {"ITEM_NUM", 5}, {"TITLE", "c"}},
                       {{"ID", 9}, {"POINT", 1300}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 300}, {"TITLE", "d"}}}));
    du()->liveEventDetailId = 9;
    // The server total is 1200 and this live gained 200, so the count normally starts at 1000. The
    // start itself is excluded and the total included, which grants the rewards at 1100 and 1200.
    // If the device already knows 1100, more than that start, the count begins at 1200 and grants
    // nothing.
    struct Case {
        int known;
        int start;
        size_t presents;
    } cases[] = {{900, 1000, 2}, {1100, 1200, 0}, {1000, 1000, 2}};
    for (const Case& c : cases) {
        // Presents of the pass before would be counted again otherwise.
        userdb::UserDb::write("DELETE FROM userPresent");
        Record history = du()->userScoreEventHistory_get(9);
        // The total the device has already counted, which decides where the granting starts.
        history["TEMP_TOTAL_EVENT_POINT"] = c.known;
        du()->userScoreEventHistory_update(history);
        DataServer::getInstance()->scoreEventData = {{"totaleventpoint", 1200}, {"highscore", 5}};
        flags.scoreEventPostRecord = {{"EVENT_ID", 9}, {"EVENT_POINT", 200}, {"SCORE", 0}};
        flags.postScoreEventPending = true;
        reports.eventFromView("onPostScoreEventDataComplete");
        EXPECT_FALSE(flags.postScoreEventPending);
        EXPECT_EQ(num(result(), "startTotalEventPoint"), c.start) << c.known;
        EXPECT_EQ(num(result(), "goalTotalEventPoint"), 1200);
        // Presents are found by a kind and the event id as text, so both strings have to match
        // what the grant wrote.
        const RecordList presents = du()->userPresent_get("SCORE_EVENT_PERSONAL", "9");
        ASSERT_EQ(presents.size(), c.presents) << c.known;
        if (c.presents) {
            // The reward at 1000 sits on the start value and is left out, so the first present is
            // the one at 1100.
            EXPECT_EQ(presents[0].at("TITLE").asString(), "b");
        }
        const Record after = du()->userScoreEventHistory_get(9);
        // The server's total becomes the known one, so the same points are not granted again
        // later.
        EXPECT_EQ(num(after, "TEMP_TOTAL_EVENT_POINT"), 1200);
        EXPECT_EQ(num(after, "SYSTEM_ACCESS_TIME"), int(now_));
    }
}

TEST_F(ReportsTest, TeamEventPointStepUsesTheTeamTables) {
    // The single reward at 50 lies between the start, 60 - 20 = 40, and the total of 60. It is
    // granted only if the team's own table and history are used.
    table("master_team_score_event_reward_person.json",
          json::array({{{"ID", 9}, {"POINT", 50}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 100}, {"TITLE", "t"}}}));
    du()->liveEventDetailId = 9;
    DataServer::getInstance()->teamScoreEventData = {{"totaleventpoint", 60}};
    flags.teamScoreEventPostRecord = {{"EVENT_ID", 9}, {"EVENT_POINT", 20}, {"SCORE", 0}, {"TEAM_ID", 1}};
    reports.eventFromView("onPostTeamScoreEventDataComplete");
    EXPECT_EQ(num(result(), "startTotalEventPoint"), 40);
    EXPECT_EQ(num(du()->userTeamScoreEventHistory_get(9), "TEMP_TOTAL_EVENT_POINT"), 60);
    EXPECT_EQ(du()->userPresent_get("TEAM_SCORE_EVENT_PERSONAL", "9").size(), 1u);
}

TEST_F(ReportsTest, ExchangeTotals) {
    // The start is the server's total minus this live's points, 1000 - 300 = 700. Only the 20x
    // completion starts at the total itself, so it shows no rise.
    struct Case {
        const char* event;
        int start;
    } cases[] = {{"onPostExchangeEventDataComplete", 700},
                 {"onPostExchangeEventDataComplete300", 700},
                 {"onPostExchangeEventDataComplete301", 700},
                 {"onPostExchangeEventDataComplete20x", 1000}};
    for (const Case& c : cases) {
        // Emptied so that the gain mark and totals of the pass before cannot satisfy this one.
        result() = Record();
        DataServer::getInstance()->exchangeEventData = {{"eventpoint", 1000}};
        flags.exchangeEventPostRecord = {{"EVENT_ID", 9}, {"EVENT_POINT", 300}};
        reports.eventFromView(c.event);
        EXPECT_TRUE(result()["toShowExchangeEventGain"].asBool()) << c.event;
        EXPECT_EQ(num(result(), "startTotalEventPoint"), c.start) << c.event;
        EXPECT_EQ(num(result(), "goalTotalEventPoint"), 1000) << c.event;
    }
}

// An empty event name stands for a refused report. It moves the live on only in Waiting, and only
// for the reports marked goesOn. A score or coop report that is out stays pending.
TEST_F(ReportsTest, EmptyEventAnswersOnlyARefusedReportOut) {
    struct Case {
        const char* name;
        int state;
        bool LiveReportFlags::*set;  // the report out (first flag set)
        bool goesOn;
    } cases[] = {
        {"user info refused", LiveState::Waiting, &LiveReportFlags::postUserInfoPending, true},
        {"exchange refused", LiveState::Waiting, &LiveReportFlags::postExchangeEventPending, true},
        {"profile refused", LiveState::Waiting, &LiveReportFlags::postUserProfilePending, true},
        {"score out", LiveState::Waiting, &LiveReportFlags::postScorePending, false},
        {"coop out", LiveState::Waiting, &LiveReportFlags::postCoopEventPending, false},
        {"during play", LiveState::Playing, &LiveReportFlags::postUserInfoPending, false},
        {"nothing out", LiveState::Waiting, nullptr, false},
    };
    for (const Case& c : cases) {
        flags = LiveReportFlags();
        if (c.set) flags.*c.set = true;
        // The exchange case gets a second pending report, the profile. Only the first one may be
        // given up.
        flags.postUserProfilePending = flags.postUserProfilePending || c.set == &LiveReportFlags::postExchangeEventPending;
        liveState = c.state;
        result() = Record();
        const LiveReportFlags before = flags;
        // The empty event counts as handled, even where it changes nothing.
        EXPECT_TRUE(reports.eventFromView(""));
        if (c.goesOn) {
            EXPECT_FALSE(flags.*c.set) << c.name;
            EXPECT_EQ(liveState, LiveState::Reporting) << c.name;
            // The exchange refusal shows no gain; the later profile report is still to go.
            EXPECT_FALSE(result().count("toShowExchangeEventGain")) << c.name;
            if (c.set == &LiveReportFlags::postExchangeEventPending) {
                EXPECT_TRUE(flags.postUserProfilePending);
            }
        } else {
            // Where the live does not go on, neither the state nor the flag may change.
            EXPECT_EQ(liveState, c.state) << c.name;
            if (c.set) {
                EXPECT_TRUE(flags.*c.set) << c.name;
            }
        }
    }
}

TEST_F(ReportsTest, CoopRunningBattleUpdatesTheRowAndPostsOneTeamMessage) {
    // Three categories with different formats. The reply gives them 1.0, 0.0 and 1234.0, so one of
    // them drops out of the text.
    writeCoopTables(json::array({category(1, "ランク", "[NULL]", "[NULL]", "%d"),
                                 category(2, "コンボ", "最大", "コンボ", "%d"),
                                 category(3, "スター", "[NULL]", "pt", "%.1f%%")}));
    Record info = du()->userInfo_get();
    info["USER_NAME"] = std::string("プレイヤー");
    du()->userInfo_update(info);
    du()->liveEventDetailId = 3;
    du()->selectedDifficulty = 3;
    const Record music = {{"TITLE", "曲名"}};
    // The reports keep only a pointer, so the record has to live until the event below has been
    // handled.
    reports.musicRecord = &music;
    // The row starts with status 1, and the accepted reply raises it to 2.
    battleRow(1);
    flags.coopEventId = 3;
    flags.postCoopEventPending = true;
    // Entered, started and not finished: the one combination in which a team message is written.
    DataServer::getInstance()->postCoopEventSendData = coopReply(1, 1, 0);

    reports.eventFromView("onPostCoopEventSendComplete");
    EXPECT_FALSE(flags.postCoopEventPending);
    EXPECT_EQ(du()->coopEventId, 3);
    EXPECT_EQ(du()->coopEventSentStatus, 1);
    EXPECT_TRUE(du()->coopEventResultPending);
    EXPECT_EQ(liveState, LiveState::Waiting);  // waits for the message
    const Record row = du()->userCoopEventBattleHistory_get(3, 12);
    EXPECT_EQ(num(row, "STATUS"), 2);
    // Taken from startdate in the reply, in place of the 0 the row was inserted with.
    EXPECT_EQ(num(row, "START_TIME"), 1715270000);

    ASSERT_EQ(screen.posts.size(), 1u);
    // The loading display appears before the write. The board's name joins the room and the team
    // of the reply, 12 and 2.
    EXPECT_EQ(screen.log, (std::vector<std::string>{"showLoading", "postBoardMessage message_board 12_2"}));
    const RecordList& fields = screen.posts[0].fields;
    const char* keys[] = {"s", "tm", "t", "u", "ut", "h", "m", "lc", "ls"};
    // Type 0 marks the fields compared as numbers and type 3 those compared as text. The order of
    // the fields is checked as well.
    const int types[] = {0, 0, 0, 3, 3, 3, 3, 0, 0};
    ASSERT_EQ(fields.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(fields[i].at("key").asString(), keys[i]);
        EXPECT_EQ(num(fields[i], "type"), types[i]) << keys[i];
    }
    EXPECT_EQ(num(fields[0], "val"), int(now_));
    EXPECT_EQ(num(fields[1], "val"), 2);
    EXPECT_EQ(num(fields[2], "val"), 11);
    EXPECT_EQ(fields[3].at("val").asString(), info.at("USER_ID").asString());
    EXPECT_EQ(fields[4].at("val").asString(), "");
    EXPECT_EQ(fields[5].at("val").asString(), "プレイヤー");
    // Difficulty 3 is written as HARD. Category 1 prints 1.0 through %d as 1, category 2 is left
    // out at 0, and category 3 prints 1234.0 with its percent sign, then the pt from PREFIX.
    EXPECT_EQ(fields[6].at("val").asString(), "プレイヤーさんが「曲名」HARDをクリア！\n【ランク】1【スター】1234.0%pt");
    EXPECT_EQ(num(fields[7], "val"), 1001);  // card 1 of the priority team
    EXPECT_EQ(num(fields[8], "val"), 0);

    screen.log.clear();
    screen.posts[0].done(false);  // a failed write ends the same way
    EXPECT_EQ(screen.log, (std::vector<std::string>{"runAfter 0.5"}));
    // The completion only starts a delay of 0.5. Until that has run, the loading display stays and
    // no further report may begin.
    EXPECT_EQ(liveState, LiveState::Waiting);
    // Runs the delayed step, which closes the loading display and then lets the reporting
    // continue.
    screen.fireLater();
    EXPECT_EQ(screen.log, (std::vector<std::string>{"runAfter 0.5", "closeLoading"}));
    EXPECT_EQ(liveState, LiveState::Reporting);
}

TEST_F(ReportsTest, CoopReplyStates) {
    writeCoopTables(json::array());
    du()->liveEventDetailId = 3;
    // A finished battle gives sent status 2 and no team message. A reply without entry or without
    // start resets everything, even if it says finished. The first case leaves 2, true and 3
    // behind, so the cases after it prove the reset.
    struct Case {
        int entry, started, finished;
        int sent;
        bool pending;
        int coopId;
        int rowStatus;
    } cases[] = {
        {1, 1, 1, 2, true, 3, 2},
        {0, 1, 0, 0, false, 0, 1},
        {1, 0, 0, 0, false, 0, 1},
        {1, 0, 1, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        // The row is inserted anew with status 1, so a status of 2 can only come from this pass.
        userdb::UserDb::write("DELETE FROM userCoopEventBattleHistory");
        battleRow(1);
        screen.log.clear();
        flags.coopEventId = 3;
        liveState = LiveState::Waiting;
        DataServer::getInstance()->postCoopEventSendData = coopReply(c.entry, c.started, c.finished);
        reports.eventFromView("onPostCoopEventSendComplete");
        EXPECT_EQ(du()->coopEventSentStatus, c.sent);
        EXPECT_EQ(du()->coopEventResultPending, c.pending);
        EXPECT_EQ(du()->coopEventId, c.coopId);
        // With no message to wait for, the live goes straight back to Reporting.
        EXPECT_EQ(liveState, LiveState::Reporting);
        EXPECT_TRUE(screen.posts.empty());
        EXPECT_EQ(num(du()->userCoopEventBattleHistory_get(3, 12), "STATUS"), c.rowStatus);
    }

    // The values of a running battle are put in place first, so the failure event has something to
    // clear.
    du()->coopEventSentStatus = 1;
    du()->coopEventResultPending = true;
    du()->coopEventId = 3;
    flags.postCoopEventPending = true;
    liveState = LiveState::Waiting;
    // The spelling of the event name is part of the contract, as events are matched by their text.
    reports.eventFromView("onPostCoopEventSendFaild");
    EXPECT_EQ(du()->coopEventSentStatus, 0);
    EXPECT_FALSE(du()->coopEventResultPending);
    EXPECT_EQ(du()->coopEventId, 0);
    EXPECT_FALSE(flags.postCoopEventPending);
    EXPECT_EQ(liveState, LiveState::Reporting);
}

TEST_F(ReportsTest, CoopMessageCompletionNeverReachesAGoneLive) {
    writeCoopTables(json::array());
    du()->liveEventDetailId = 3;
    DataServer::getInstance()->postCoopEventSendData = coopReply(1, 1, 0);
    std::function<void(bool)> done;
    std::function<void()> delayed;
    {
        LiveReports gone;
        int state = LiveState::Waiting;
        // Only the state pointer is set and the flags are null, so the reply has to be handled
        // without the other fields.
        LiveFlow flow;
        flow.liveState = &state;
        gone.bind(&screen, flow, nullptr);
        gone.eventFromView("onPostCoopEventSendComplete");
        ASSERT_EQ(screen.posts.size(), 1u);
        // A copy kept outside the block. It outlives the reports object, as a completion held by a
        // network request could.
        done = screen.posts[0].done;
        // Called once while the object still exists, to obtain the delayed step as the second
        // callback to keep.
        done(true);
        ASSERT_EQ(screen.later.size(), 1u);
        delayed = screen.later[0].second;
    }
    screen.log.clear();
    // Both callbacks now run after the object and its state variable are gone. They have to notice
    // that and do nothing, since writing the state would go through a dangling pointer.
    done(true);
    delayed();
    EXPECT_TRUE(screen.log.empty());
}

TEST_F(ReportsTest, CategoryLinesOfTheMessage) {
    writeCoopTables(json::array({category(1, "ランク", "[NULL]", "[NULL]", "%d"),
                                 category(2, "コンボ", "最大", "回", "%d"),
                                 category(3, "スター", "[NULL]", "[NULL]", "%dpt")}));
    table("master_coop_fixed_message.json", json::array());  // no fixed message: an empty first line
    flags.coopEventId = 3;
    Record reply = coopReply(1, 1, 0);
    reply["category_score_1"] = 0.0;  // not above 0: left out
    // A %d category is printed as a whole number with separators, so 12345.0 becomes 12,345,
    // between 最大 and 回.
    reply["category_score_2"] = 12345.0;
    reply["category_score_3"] = 12.0;
    // Without a fixed message the text still begins with the line break that separates it from the
    // category part.
    EXPECT_EQ(reports.coopMessageText(reply), "\n【コンボ】最大12,345回【スター】12pt");
}

TEST_F(ReportsTest, ChartCheckBpmInput) {
    LiveBpmInput& bpm = reports.bpmInput;
    bool canStart = false;
    float tempo = 120.0f, tick = 0.0f;
    // The start is refused as long as no BPM was entered. Neither a sound nor a screen call may
    // result.
    EXPECT_FALSE(bpm.menuMakerStartCallback(canStart, tempo, tick));  // no BPM yet
    EXPECT_FALSE(canStart);
    EXPECT_TRUE(screen.log.empty());

    // The argument tells whether the chart has already started. With false the entry opens, and
    // with true, further down, the button does nothing.
    bpm.menuMakerBpmSelectCallback(false);
    EXPECT_EQ(screen.log, (std::vector<std::string>{"simple se_btn_positive", "showMakerBpmInputPopup"}));
    AppData::setString("selectedExcel", "sheet01.xlsx");
    AppData::setInt("MAKER_BPM_sheet01.xlsx", 150);
    screen.log.clear();
    // Closing the entry reads the setting of the selected sheet again, shows the value and only
    // then removes the panel.
    reports.eventFromView("onCloseBpmInput");
    EXPECT_EQ(bpm.makerBpm, 150);
    EXPECT_EQ(screen.log, (std::vector<std::string>{"showMakerBpm 150", "closeBmpInputPopup"}));

    screen.log.clear();
    EXPECT_TRUE(bpm.menuMakerStartCallback(canStart, tempo, tick));
    EXPECT_TRUE(canStart);
    EXPECT_FLOAT_EQ(tempo, 150.0f);
    // Seconds for a twelfth of a beat: at 150 BPM a beat lasts 60 / 150 = 0.4 s, and 0.4 / 12 =
    // 0.0333 s.
    EXPECT_FLOAT_EQ(tick, 60.0f / 150.0f / 12.0f);
    EXPECT_NEAR(tick, 0.033333, 1e-6);
    EXPECT_EQ(screen.log, (std::vector<std::string>{"simple se_btn_positive", "hideSongCover"}));
    // canStart is true from the first call, so a second press neither starts the chart again nor
    // plays the sound.
    EXPECT_FALSE(bpm.menuMakerStartCallback(canStart, tempo, tick));  // released already
    screen.log.clear();
    bpm.menuMakerBpmSelectCallback(true);
    EXPECT_TRUE(screen.log.empty());

    int clockSync = 9;
    // The pause is ignored in the start animation, so the clock value of 9 has to survive this
    // call.
    liveState = LiveState::StartAnimation;
    bpm.onPause2(clockSync);
    EXPECT_TRUE(screen.log.empty());
    liveState = LiveState::Playing;
    // From Playing, the clock value is reset, the song is paused before the pop-up appears, and
    // Playing is noted as the state to resume.
    bpm.onPause2(clockSync);
    EXPECT_EQ(clockSync, 0);
    EXPECT_EQ(liveState, LiveState::Waiting);
    EXPECT_EQ(resumeState, LiveState::Playing);
    EXPECT_EQ(screen.log, (std::vector<std::string>{"pauseSong", "showPopupMaker"}));
    EXPECT_EQ(screen.popups[0], LiveBpmInput::pausePopup2());
    EXPECT_EQ(LiveBpmInput::pausePopup2().at("positiveSelector").asString(), "onReplayFromCheckPlay");
    EXPECT_EQ(LiveBpmInput::pausePopup3().at("message").asString(), "リストに戻りますか？");
    EXPECT_EQ(LiveBpmInput::pausePopup3().at("negativeSelector").asString(), "onResume");
}

TEST_F(ReportsTest, CoopScoreCompletionRecordsTheBattle) {
    // CATEGORY_2 names category 3 here, so the column number and the category id differ. The
    // points therefore have to be looked up by column.
    table("master_coop_master.json", json::array({{{"ID", 3}, {"CATEGORY_1", 1}, {"CATEGORY_2", 3}, {"PERSONAL_REWARD_ID", 8}}}));
    table("master_coop_category.json", json::array({{{"ID", 1}}, {{"ID", 3}}}));
    // Two rewards share the mark of 200, and the last one at 900 is out of reach. A total of 250
    // grants three presents at two different marks.
    table("master_coop_personal_reward.json",
          json::array({{{"ID", 8}, {"POINT", 100}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 10}, {"TITLE", "a"}},
                       {{"ID", 8}, {"POINT", 200}, {"ITEM_TYPE", 5}, {"ITEM_ID", 12}, {"ITEM_NUM", 1}, {"TITLE", "b"}},
                       {{"ID", 8}, {"POINT", 200}, {"ITEM_TYPE", 0}, {"ITEM_ID", 2}, {"ITEM_NUM", 3}, {"TITLE", "c"}},
                       {{"ID", 8}, {"POINT", 900}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 9}, {"TITLE", "d"}}}));
    du()->liveEventDetailId = 3;
    Record map = coopReply(1, 0, 0);
    // Without a start the missing row is created with status 2 and the start time, but nothing is
    // granted.
    coopsend::recordBattle(map);  // not started: the missing row only
    Record row = du()->userCoopEventBattleHistory_get(3, 12);
    EXPECT_EQ(num(row, "STATUS"), 2);
    EXPECT_EQ(num(row, "START_TIME"), 1715270000);
    EXPECT_EQ(rowCount("userPresent"), 0);

    map = coopReply(1, 1, 0);
    // This total is what the row stores in CATEGORY_2_GET and what the reward marks are compared
    // with, not the 0.0 in category_score_2.
    map["category_score_2t"] = 250.0;
    coopsend::recordBattle(map);
    coopsend::recordBattle(map);  // granted once per event and room
    EXPECT_FLOAT_EQ(du()->userCoopEventBattleHistory_get(3, 12).at("CATEGORY_2_GET").asFloat(), 250.0f);
    const RecordList points = du()->userCoopEventPointReward_get(3, 12);
    // One entry for each mark, not for each reward: 100 and 200.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(num(points[1], "POINT"), 200);
    // The kind is built from the event and the room, 3 and 12, and the second key is the mark.
    // Another room would therefore get its own presents.
    const RecordList plates = du()->userPresent_get("C_PT_3_12", "200");
    ASSERT_EQ(plates.size(), 2u);
    // A reward of type 5 is stored in another form: item 12 becomes "[0,12]", and the count of 1
    // from the table becomes 200.
    EXPECT_EQ(plates[0].at("ITEM_ID").asString(), "[0,12]");
    EXPECT_EQ(plates[0].at("ITEM_NUM").asString(), "200");
    EXPECT_EQ(rowCount("userPresent"), 3);
    // All three calls work on the same row, so updating it must not insert another.
    EXPECT_EQ(rowCount("userCoopEventBattleHistory"), 1);
}

// The selectors are event names that eventFromView() handles, so a changed spelling on either side
// would leave a button without effect.
TEST_F(ReportsTest, TutorialAndCheckPlayEndPopups) {
    const Record tutorial = LivePausePopups::tutorialEnd();
    EXPECT_EQ(num(tutorial, "type"), 15);
    EXPECT_EQ(tutorial.at("title").asString(), "LIVE完了！");
    EXPECT_EQ(tutorial.at("negativeSelector").asString(), "onRetryTutorial");
    EXPECT_EQ(tutorial.at("positiveSelector").asString(), "onEndTutorial");
    const Record check = LivePausePopups::checkPlayEnd();
    EXPECT_EQ(check.at("negativeSelector").asString(), "onRetryCheckPlay");
    EXPECT_EQ(check.at("positiveSelector").asString(), "onEndCheckPlay");
}
