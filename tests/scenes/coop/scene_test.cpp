// The coop event scene: which room it asks for, the waiting request, the entry with its joined
// messages on every team board of the room, the cancellation and match pop-ups with their battle
// rows, the board messages it relays to the home panel, and every way out.
#include <gtest/gtest.h>

#include <fstream>

#include "CoopFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "scenes/coop/GameCoopEventTopScene.h"
#include "scenes/coop/NodeGameCoopEventTop.h"
#include "support/FaultSweep.h"

namespace {

using namespace cooptest;
using records::intOf;
using records::textOf;

// The fixture adds what the sound checks need: files for the effects the scene plays and a way to
// measure, in frames, when an effect came. The tests drive the scene through eventFromView or a
// tap on a shown picture, then read the result back from the sent requests, the battle rows and
// the boards.
class CoopSceneTest : public CoopTest {
protected:
    void SetUp() override {
        CoopTest::SetUp();
        // The files hold three bytes of text and no audio, so the tests can ask which effects were
        // played but not how they sound.
        for (const char* effect : {"se_matching_complete", "se_message_log", "se_btn_negative", "se_btn_positive"}) {
            const std::string path = assetsDir() + "sound/se/" + effect + ".mp3";
            std::ofstream(path) << "mp3";
        }
    }
    // Frames until the played effects include the name; answers the frames it took.
    int framesUntilEffect(const std::string& name, int limit = 60) {
        // The list is looked at before the frame is stepped, so an effect that has already played
        // answers 0. Nothing here clears the list: a check that an effect stays silent has to come
        // before the step that plays it. When the name never comes, the loop has stepped limit + 1
        // frames, 61 for the default.
        for (int frame = 0; frame <= limit; ++frame) {
            if (testsupport::contains(playedEffects(), name)) return frame;
            step(1);
        }
        return -1;
    }
    // tapShown finds the entry button by the picture it shows, so this path must match the one the
    // panel uses.
    std::string entryPicture() const { return Manager::getPathServerImage("image/event/coop/btn_teamvs_entry.png"); }
};

// The order of choice is coopEventRoomId when it is not 0, then a row such as status 2, then a row
// of status 9, and "0" when there is none of these. With rows 3 (status 2) and 2 (status 9) the
// answer is "3", but a chosen room 7 that has no row at all still wins.
TEST_F(CoopSceneTest, TheRoomAskedForIsTheFirstThatApplies) {
    struct Case {
        const char* what;
        int roomId;
        std::vector<std::pair<int, int>> rows;  // room, status
        std::string cid;
    } cases[] = {
        {"nothing known", 0, {}, "0"},
        {"the chosen room wins", 7, {{3, 2}, {2, 9}}, "7"},
        {"the newest entered or matched room", 0, {{3, 2}, {2, 9}}, "3"},
        {"else the newest finished room", 0, {{2, 9}}, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one user database. Row 3 of the third case would otherwise still be
        // there in the fourth and turn its "2" into "3".
        du()->userCoopEventBattleHistory_deleteAll();
        for (auto [room, status] : c.rows) insertBattle(room, status);
        // This is set even when it is 0, because the 7 of the second case would otherwise win in
        // the later ones.
        du()->coopEventRoomId = c.roomId;
        open();
        const json body = lastStatusBody();
        // The room and event numbers travel as strings, while "list" and "mod" are plain numbers.
        // A change of type on either side fails here.
        EXPECT_EQ(body["cid"], c.cid);
        EXPECT_EQ(body["eventid"], "7");
        EXPECT_EQ(body["list"], 1);
        EXPECT_EQ(body["mod"], 1);
    }
}

TEST_F(CoopSceneTest, TheWaitingRequestAsksForNoRoomAndActsOnlyOnAStart) {
    insertBattle(3, 1);
    // The fourth argument of statusReply is the started flag and the fifth the finished flag. Here
    // both are 0: the room exists and is still waiting.
    answerStatus(statusReply("OK", 3, 1, 0, 0, now - 10, {{"me", 1}}));
    GameCoopEventTopScene* coop = open();
    NodeGameCoopEventTop* before = panel();
    // Opening the scene has already sent a status request, so the waiting request is recognised as
    // one more than this count.
    const size_t asked = server.requestCount(kStatusPath);
    coop->eventFromView("onGetCoopEventStatus4Entry", nullptr);
    ASSERT_TRUE(waitRequests(kStatusPath, asked + 1));
    // Room 3 is entered and its row is stored, yet the waiting request sends "0", unlike the
    // request made on opening.
    EXPECT_EQ(lastStatusBody()["cid"], "0");
    // "started" 0: the panel keeps waiting, nothing changes.
    EXPECT_EQ(panel(), before);
    EXPECT_EQ(intOf(battle(3), "STATUS"), 1);
    EXPECT_FALSE(coop->isPopupOpen);

    // A start: the row moves to 2, a pop-up reloads, and the sound follows 15 frames later.
    answerStatus(statusReply("OK", 3, 1, 1, 0, now - 5, {{"me", 1}}));
    coop->eventFromView("onGetCoopEventStatus4Entry", nullptr);
    ASSERT_TRUE(runUntil([&] { return coop->isPopupOpen; }));
    EXPECT_EQ(popupText(coop, "title"), "マッチング完了");
    EXPECT_EQ(intOf(battle(3), "STATUS"), 2);
    // The start time comes from the reply that reported the start, now - 5, and not from the
    // earlier one with now - 10.
    EXPECT_EQ(intOf(battle(3), "START_TIME"), now - 5);
    const int frames = framesUntilEffect("se_matching_complete");
    // The sound is due 15 frames after the pop-up. One frame either way is allowed, since runUntil
    // notices the pop-up between whole frames.
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 16);
}

// One tap runs the whole chain: the entry request, the new battle row, one message on each of the
// two team boards, and a waiting request after each post. The counts at the end show that no link
// of the chain ran twice.
TEST_F(CoopSceneTest, EntryPostsTheJoinedMessageToEveryTeamBoardOfTheRoom) {
    GameCoopEventTopScene* coop = open();
    ASSERT_TRUE(runSteps());
    answerEntry({{"status", "OK"}, {"cid", 12}, {"tid", 2}, {"match", 1}});
    // The test for short stamina uses 9, so the two together fix the limit at 10.
    du()->userStamina = 10;  // exactly what the entry needs
    // A score other than -1 is needed here, or the reset checked after the entry request could not
    // be seen.
    du()->coopEventBattleScore[0][0] = 5.0;
    const size_t asked = server.requestCount(kStatusPath);
    ASSERT_TRUE(tapShown(entryPicture()));
    ASSERT_TRUE(waitRequests(kEntryPath));
    EXPECT_EQ(du()->coopEventBattleScore[0][0], -1.0);
    EXPECT_EQ(du()->coopEventRoomId, 0);
    // A second press while the first is under way sends nothing.
    panel()->onEntry(nullptr);
    ASSERT_TRUE(runUntil([&] { return server.requestCount(kStatusPath) >= asked + 2; }, 10));
    // The wait above ends as soon as two status requests are in. Letting the scene settle gives a
    // surplus request time to arrive, so that the exact counts below would catch it.
    settle();
    EXPECT_EQ(server.requestCount(kEntryPath), 1u);
    // Once per board: each completion sends the waiting request ("match" 1).
    EXPECT_EQ(server.requestCount(kStatusPath), asked + 2);
    EXPECT_EQ(AppData::getInt("COOP_EVENT_MESSAGE_SHOW"), 3);

    const Record row = battle(12);
    EXPECT_EQ(intOf(row, "STATUS"), 1);
    // The row is stored as entered, status 1, with no start time even though the reply says
    // "match" 1. The time is filled in later, when a status reply reports the start.
    EXPECT_EQ(intOf(row, "START_TIME"), 0);
    // A board key is the room and the team, so room 12 has "12_1" and "12_2". The reply put the
    // player in team 2: board 12_2 therefore reads "joined our team" and board 12_1 "joined the
    // opposing team".
    for (auto [key, text] : {std::pair<std::string, std::string>{"12_1", "相手のチームに参加"},
                             {"12_2", "自分のチームに参加"}}) {
        SCOPED_TRACE(key);
        const json children = board(key);
        ASSERT_EQ(children.size(), 1u);
        const json& m = children[0];
        EXPECT_EQ(m["m"], text);
        EXPECT_EQ(m["t"], 1);
        // This is the team that was joined, so it is 2 on both boards, also on the one that
        // belongs to team 1.
        EXPECT_EQ(m["tm"], 2);
        // "ut" names the receiver of a message, as with the gifts in
        // BoardMessagesReachTheHomePanel. A joined message is meant for the whole board and leaves
        // it empty.
        EXPECT_EQ(m["ut"], "");
        EXPECT_EQ(m["u"], "me");
        EXPECT_EQ(m["h"], "Me");
        EXPECT_EQ(m["lc"], 1003);
        EXPECT_EQ(m["ls"], 1);
        EXPECT_GE(m["s"].get<int64_t>(), static_cast<int64_t>(now));
    }
    EXPECT_EQ(SceneRegistry::runningMainLayer(), coop);
}

TEST_F(CoopSceneTest, ADownloadedMessageIsPostedAsItStandsAndNoRoomRefusesTheEntry) {
    // The text carries %d and %s on purpose. It must reach the board unchanged; passed through a
    // printf-style call, it would read arguments that nobody supplied.
    ASSERT_TRUE(content->writeTable("master_coop_fixed_message.json",
                                    json::array({{{"TYPE", 3}, {"SUB_ID", 1}, {"MESSAGE", "%d人 %s"}}})));
    // Master tables are cached, so a newly written table needs the cache cleared before the scene
    // reads it.
    DataMaster::getInstance()->clearCache();
    GameCoopEventTopScene* coop = open();
    ASSERT_TRUE(runSteps());
    answerEntry({{"status", "OK"}, {"cid", 12}, {"tid", 1}, {"match", 1}});
    ASSERT_TRUE(tapShown(entryPicture()));
    ASSERT_TRUE(runUntil([&] { return board("12_1").size() == 1 && board("12_2").size() == 1; }));
    EXPECT_EQ(board("12_1")[0]["m"], "%d人 %s");

    // A reply without a room: no row, no post, the refusal.
    coop = open();
    ASSERT_TRUE(runSteps());
    // The status is still "OK" here. It is the room number 0 that makes the scene refuse the
    // entry, so the status alone does not decide it.
    answerEntry({{"status", "OK"}, {"cid", 0}, {"tid", 0}, {"match", 0}});
    ASSERT_TRUE(tapShown(entryPicture()));
    ASSERT_TRUE(runUntil([&] { return coop->isPopupOpen; }));
    EXPECT_EQ(popupText(coop, "title"), "エントリー不可");
    EXPECT_TRUE(battle(0).empty());
    EXPECT_EQ(board("0_1").size(), 0u);
}

TEST_F(CoopSceneTest, AnEntryWhoseRowCannotBeStoredShowsTheSaveNoticeAndPostsNothing) {
    GameCoopEventTopScene* coop = open();
    ASSERT_TRUE(runSteps());
    answerEntry({{"status", "OK"}, {"cid", 12}, {"tid", 2}, {"match", 1}});
    // The fault hits the statement that inserts the battle row and lasts as long as the lambda
    // runs, so the wait for the notice has to be inside it. An ASSERT in the lambda leaves just
    // the lambda; the checks after it still run.
    testsupport::withSaveFault(
        testsupport::SaveFault::RefusedStatusWrite,
        [&] {
            ASSERT_TRUE(tapShown(entryPicture()));
            ASSERT_TRUE(runUntil([&] { return coop->isPopupOpen; }));
        },
        "INSERT INTO userCoopEventBattleHistory");
    EXPECT_EQ(popupText(coop, "title"), "保存エラー");
    // Its button reloads the screen, whose status check makes the row.
    EXPECT_EQ(popupText(coop, "positiveSelector"), "onReload");
    EXPECT_EQ(coop->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_TRUE(battle(12).empty());
    // The boards are empty at first anyway, so a late post could be missed without this wait.
    settle();
    EXPECT_EQ(board("12_1").size(), 0u);
    EXPECT_EQ(board("12_2").size(), 0u);
}

TEST_F(CoopSceneTest, ShortStaminaAsksForARecoveryAndThePurchaseReturnFollowsItsMode) {
    GameCoopEventTopScene* coop = open();
    ASSERT_TRUE(runSteps());
    // One below the 10 an entry costs.
    du()->userStamina = 9;
    ASSERT_TRUE(tapShown(entryPicture()));
    settle();
    EXPECT_EQ(server.requestCount(kEntryPath), 0u);
    EXPECT_TRUE(testsupport::contains(playedEffects(), "se_btn_negative"));
    EXPECT_EQ(popupType(coop), 3);
    EXPECT_EQ(popupText(coop, "title"), "スタミナ不足");
    const std::string message = popupText(coop, "message");
    // Just the end of the message is compared, and both lengths are in bytes, which suits the
    // multi-byte text. A message shorter than the expected ending would wrap the unsigned
    // difference and make substr throw, which also fails the test.
    EXPECT_EQ(message.substr(message.size() - std::string("必要スタミナ：10").size()), "必要スタミナ：10");
    EXPECT_EQ(popupText(coop, "positiveSelector"), "onShowStaminaRecoverPopup");
    coop->closePopup();

    coop->eventFromView("onClosePurchasePopup", nullptr);  // mode 0: nothing
    EXPECT_EQ(coop->getChildByTag(OverlayTag::kStaminaShortage), nullptr);
    // Mode 2 brings the player back to the stamina pop-up after the purchase. The mode is still 2
    // afterwards, so showing the pop-up does not use it up.
    coop->purchaseReturnMode = 2;
    coop->eventFromView("onClosePurchasePopup", nullptr);
    step(1);
    EXPECT_NE(coop->getChildByTag(OverlayTag::kStaminaShortage), nullptr);
    EXPECT_EQ(coop->purchaseReturnMode, 2);
}

// A row already matched (status 2) stays at 2, an entered row (1) goes to 4, and where no row
// existed one is found at 4 in the end. The pop-up comes in each of these cases, and its button
// reloads the scene.
TEST_F(CoopSceneTest, CancellationsMoveOnlyAnEnteredRowAndAlwaysTellThePlayer) {
    struct Case {
        const char* event;
        int before, after;
        const char* message;
    } cases[] = {
        {"onGetCoopEventStatusCancel", 2, 2, "エントリー時間内にマッチングしなかったため\nエントリーがキャンセルされました"},
        {"onGetCoopEventStatusCancel", 1, 4, "エントリー時間内にマッチングしなかったため\nエントリーがキャンセルされました"},
        {"onGetCoopEventEntryEnd", 1, 4,
         "イベントエントリー時間内にマッチングしなかったため\nエントリーがキャンセルされました"},
        {"onGetCoopEventEntryEnd", 0, 4,
         "イベントエントリー時間内にマッチングしなかったため\nエントリーがキャンセルされました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " from " + std::to_string(c.before));
        du()->userCoopEventBattleHistory_deleteAll();
        // A starting status of 0 means no row at all, not a row with status 0.
        if (c.before) insertBattle(5, c.before);
        answerStatus(statusReply("INFO_NOT_ENTRY", 5, 1, 0, 0, now - 30));
        GameCoopEventTopScene* coop = open();
        // A pop-up opened by the visit itself is closed first, so that the texts read below belong
        // to the event under test.
        coop->closePopup();
        coop->eventFromView(c.event, nullptr);
        EXPECT_EQ(intOf(battle(5), "STATUS"), c.after);
        EXPECT_EQ(popupText(coop, "title"), "キャンセル");
        EXPECT_EQ(popupText(coop, "message"), c.message);
        EXPECT_EQ(popupText(coop, "positiveSelector"), "onReload");
        if (c.after == 4) {
            // A cancelled row takes its start time from the status reply, here now - 30.
            EXPECT_EQ(intOf(battle(5), "START_TIME"), now - 30);
        }
    }
}

TEST_F(CoopSceneTest, BoardMessagesReachTheHomePanel) {
    insertBattle(3, 2);
    // The last number given for "me" is the stock, 2. The two members listed here are the starting
    // point for the member count below.
    answerStatus(statusReply("OK", 3, 1, 1, 0, now - 60, {{"me", 1, {0, 0, 0}, 30, 2}, {"u2", 1}}));
    GameCoopEventTopScene* coop = open();
    ASSERT_TRUE(runSteps());
    // The answer is -1 when the player has no line in the list, so the first check of 2 also
    // proves that the line is there.
    auto ownStock = [&] {
        for (const Record& row : panel()->memberListData)
            if (textOf(row, "userid") == "me") return intOf(row, "stock");
        return -1;
    };
    ASSERT_EQ(ownStock(), 2);

    // A joined message adds its sender.
    coop->eventParamFromView("onSetMessageList", {{"t", 1}, {"u", "u9"}, {"tm", 2}, {"h", "Nine"}, {"s", int(now)}});
    // The two members of the reply and the new sender u9 make three.
    EXPECT_EQ(panel()->roomMemberList.size(), 3u);

    // A gift for another member: no sound, no stock.
    coop->eventParamFromView("onSetMessageList", {{"t", 20}, {"ut", "u2"}});
    // Thirty frames are twice the delay of the sound, so a sound wrongly started would show up.
    // This has to run before the player's own gift, because framesUntilEffect also finds effects
    // played earlier.
    EXPECT_EQ(framesUntilEffect("se_message_log", 30), -1);
    EXPECT_EQ(ownStock(), 2);
    // A gift for the player: the stock at once, the sound 15 frames later.
    coop->eventParamFromView("onSetMessageList", {{"t", 20}, {"ut", "me"}});
    // A gift adds 5 to the stock: 2 + 5 = 7.
    EXPECT_EQ(ownStock(), 7);
    const int frames = framesUntilEffect("se_message_log");
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 16);
}

TEST_F(CoopSceneTest, EveryWayOutLeavesForItsScene) {
    // These names are registered so that each way out can arrive at a scene with the expected
    // name. The reload goes to the coop scene itself and needs no entry here.
    for (const char* name : {"Top", "GameLiveSelectScene", "GameGachaTopScene"}) SceneRegistry::setStandIn(name);
    struct Case {
        const char* what;
        std::function<void(GameCoopEventTopScene*, NodeGameCoopEventTop*)> act;
        std::string scene;
    } cases[] = {
        {"back with a result pending",
         [this](GameCoopEventTopScene*, NodeGameCoopEventTop* top) {
             // This is set within the action because the loop clears the flag before it opens the
             // scene. The same home button then leads to the live selection instead of "Top".
             du()->coopEventResultPending = true;
             top->eventFromView("onHomeBtn", nullptr);
         },
         "GameLiveSelectScene"},
        {"back", [](GameCoopEventTopScene*, NodeGameCoopEventTop* top) { top->eventFromView("onHomeBtn", nullptr); },
         "Top"},
        {"status refused", [](GameCoopEventTopScene* s, NodeGameCoopEventTop*) { s->eventFromView("onGetCoopEventStatusFaild", nullptr); },
         "Top"},
        {"reload", [](GameCoopEventTopScene* s, NodeGameCoopEventTop*) { s->eventFromView("onReload", nullptr); },
         "GameCoopEventTopScene"},
        {"gacha", [](GameCoopEventTopScene*, NodeGameCoopEventTop* top) { top->gotoGacha(nullptr); }, "GameGachaTopScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        du()->coopEventResultPending = false;
        GameCoopEventTopScene* coop = open();
        ASSERT_TRUE(runSteps());
        c.act(coop, panel());
        step(2);
        EXPECT_EQ(runningName(), c.scene);
        // After a reload the scene name is the same as before, so the changed layer is what proves
        // that a new one was built.
        EXPECT_NE(SceneRegistry::runningMainLayer(), coop);
        // Leaving with a pending result also clears the flag; otherwise the next press of the home
        // button would lead to the live selection again.
        EXPECT_FALSE(du()->coopEventResultPending);
    }
}

}  // namespace
