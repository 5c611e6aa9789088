// The draw flow of the gacha top on the loopback server: the busy flag and the confirmation
// events, the log of a draw, the tutorial's prepared draw, a draw the player data cannot store,
// and the coop board announcement of UR cards with its completions in any order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GachaFixture.h"
#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "support/FaultSweep.h"

namespace gachatest {
namespace {

using testsupport::contains;

class DrawTest : public GachaSceneTest {
protected:
    // The base set-up has to come first: it writes the card and sheet tables that the gacha rows
    // refer to by name.
    void SetUp() override {
        GachaSceneTest::SetUp();
        writeStandardGachas();
        // The draw animation is counted, not run.
        SceneRegistry::set("GameGachaAnimationScene", [this] {
            // Counted when the registry builds the scene, which can be a frame after
            // currentSceneId changes. Tests therefore step once more before they read the counter.
            ++animations;
            return SceneRegistry::createStandIn("GameGachaAnimationScene");
        });
    }
    // Counts direct children instead of asking for one by tag, because several loading overlays
    // can be open at once under the same tag.
    int loadingOverlays(Base* scene) const {
        int n = 0;
        for (engine::Node* child : scene->getChildren())
            if (child->getTag() == OverlayTag::kLoading) ++n;
        return n;
    }
    // Confirms the open pop-up as its positive button would.
    static void confirm(Base* scene, const char* selector = "positiveSelector") {
        // The event name must be read before the pop-up closes, since popupOf gives an empty
        // record once no pop-up overlay is left.
        const std::string event = records::textOf(popupOf(scene), selector);
        scene->closePopup();
        scene->eventFromView(event, nullptr);
    }
    // The body of the i-th result log received so far. at() throws when fewer logs have arrived,
    // so wait for the request before calling this.
    json logOf(size_t i = 0) const { return json::parse(server.requestsTo("/api/v1/userlog/gacharesult/").at(i).body); }
    bool onAnimation() { return du()->currentSceneId == GachaDrawScene::kAnimationSceneId; }

    int animations = 0;
};

// Walks one button through tap, cancel, second tap and ticket shortage. The flag has to stay up
// while a pop-up waits for its answer and drop on each way out, or the button would stay dead.
TEST_F(DrawTest, BusyFlagGuardsTheConfirmationUntilItIsAnswered) {
    // 300 paid diamonds cover the 250 that an 11-draw costs in the standard rows, so the tap leads
    // to the confirmation and not to a shortage.
    setBalances(300, 0, 0);
    GameGachaTopScene* top = openTop();
    engine::Node* page = top->tabLayers.at(0);
    ASSERT_TRUE(press(page, "image/gacha/btn_gacha0_11.png"));
    // press reports that the button was found and activated, not that it had an effect, so it is
    // true here too. The single sound below is what shows that the tap was refused.
    ASSERT_TRUE(press(page, "image/gacha/btn_gacha0_11.png"));
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_positive"}) << "the second tap does nothing";
    EXPECT_TRUE(top->isBusy);
    EXPECT_EQ(records::intOf(popupOf(top), "type"), 6);
    EXPECT_EQ(records::textOf(popupOf(top), "positiveTicketSelector"), "onGachaWithTicket");

    // Values other than -1 are planted first, so that the checks after the cancel prove a reset
    // and not just an untouched default.
    du()->gachaSelectMode = 1;
    du()->gachaPendingIndex = 0;
    confirm(top, "negativeSelector");  // "onGachaCancel"
    EXPECT_FALSE(top->isBusy);
    EXPECT_EQ(du()->gachaSelectMode, -1);
    EXPECT_EQ(du()->gachaPendingIndex, -1);
    ASSERT_TRUE(press(page, "image/gacha/btn_gacha0_11.png"));
    EXPECT_EQ(records::intOf(popupOf(top), "type"), 6) << "the button works again";

    // Without a gacha ticket: the shortage pop-up; its shop button clears the flag and opens the
    // diamond shop.
    confirm(top, "positiveTicketSelector");
    const Record shortage = popupOf(top);
    EXPECT_EQ(records::intOf(shortage, "type"), 7);
    EXPECT_EQ(records::textOf(shortage, "title"), "チケット不足");
    EXPECT_EQ(records::textOf(shortage, "message"), "UR確定チケットを所持してません。\nショップで購入しますか？");
    EXPECT_EQ(records::textOf(shortage, "negativeSelector"), "onGachaCancelFromNotEnough");
    EXPECT_TRUE(top->isBusy);
    confirm(top);  // "onShopFromNotEnough"
    EXPECT_FALSE(top->isBusy);
    EXPECT_NE(top->getChildByTag(OverlayTag::kPurchase), nullptr);
    // Everything up to here is local: neither the pop-ups nor the cancelled draws may have reached
    // the server.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DrawTest, DailyDrawAsksForPaidDiamondsOnlyAndLeavesTheBusyFlag) {
    // One paid diamond short of the 20 needed. The 500 free ones must not make up the difference.
    setBalances(19, 500, 0);
    GameGachaTopScene* top = openTop();
    ASSERT_TRUE(press(top->tabLayers.at(0), "image/gacha/btn_gacha0_daily.png"));
    const Record popup = popupOf(top);
    EXPECT_EQ(records::intOf(popup, "type"), 8);
    EXPECT_EQ(records::textOf(popup, "title"), "ガチャ1");
    EXPECT_EQ(records::textOf(popup, "message"), "有償ダイヤが足りません。\n購入しますか？");
    EXPECT_EQ(records::textOf(popup, "positiveSelector"), "onShowPurchasePop");
    EXPECT_EQ(records::textOf(popup, "negativeSelector"), "");
    // The kind of draw is already recorded although the purchase question replaces the
    // confirmation, while the busy flag stays down. The next tap is therefore not blocked.
    EXPECT_EQ(du()->gachaDrawKind, 201);
    EXPECT_FALSE(top->isBusy);

    // Exactly the price: 20 is enough, which fixes the limit between 19 and 20. The scene is
    // opened again to work with the new balance.
    setBalances(20, 0, 0);
    top = openTop();
    ASSERT_TRUE(press(top->tabLayers.at(0), "image/gacha/btn_gacha0_daily.png"));
    EXPECT_EQ(records::textOf(popupOf(top), "message"), "有償ダイヤ20個で、\n1回ガチャを引きますか？");
}

TEST_F(DrawTest, FriendPointDrawIsLoggedThenAnimatedWithoutACoopRequest) {
    writeCoopEvent();
    // Two draws at 100 points each leave 250 - 200 = 50, the figure checked after the
    // confirmation.
    setBalances(0, 0, 250);
    GameGachaTopScene* top = openTop();
    ASSERT_TRUE(press(top->tabLayers.at(1), "image/gacha/btn_gacha1_2.png"));
    EXPECT_EQ(records::intOf(popupOf(top), "type"), 9);
    // The friend sheet's weights add up to 20, so 0 falls on card 1201 and 10 on card 1305. This
    // is also the order of the ids in the log's result.
    draws({0, 10});
    confirm(top);
    // Checked with no frame run since the confirmation, so the charge cannot depend on an answer
    // from the server.
    EXPECT_EQ(du()->userFriendPoint, 50) << "stored before any reply";
    ASSERT_TRUE(runUntil([&] { return onAnimation(); }));
    ASSERT_EQ(server.requestCount("/api/v1/userlog/gacharesult/"), 1u);
    const json log = logOf();
    EXPECT_EQ(log["gachaway"], "2");
    EXPECT_EQ(log["result"], "1201:1305");
    EXPECT_EQ(log["gachaid"], std::to_string(kFriend));
    EXPECT_EQ(log["gachacount"], "2");
    EXPECT_EQ(server.requestCount("/api/v1/coop/status/"), 0u);
    step(1);
    EXPECT_EQ(animations, 1);
}

TEST_F(DrawTest, TutorialDrawIsOnlyPreparedAndGoesStraightToTheAnimation) {
    du()->isTutorialEnd = false;
    du()->tutorialStep = 8;
    du()->tutorialSubStep = 2;
    // Counted before the scene opens, as the reference for showing that a prepared draw adds no
    // card to the player's data.
    const int cards = userdb::UserDb::readInt("SELECT count(*) FROM userChara");
    GameGachaTopScene* top = openTop();
    ASSERT_TRUE(press(top->tabLayers.at(0), "image/tutorial/btn_gacha_first.png"));
    EXPECT_EQ(records::intOf(popupOf(top), "type"), 41);
    EXPECT_EQ(du()->gachaDrawKind, 7);
    // In this pop-up the draw hangs on the negative button, so the usual positive selector would
    // not lead to the price confirmation.
    confirm(top, "negativeSelector");  // "onGacha7random": the price confirmation
    EXPECT_EQ(records::intOf(popupOf(top), "type"), 5);
    // Six values alternate between the N and the R card, and the seventh, 40, falls in the 40-49
    // range of SR 3002. That is why the last preview card must be 3002.
    draws({0, 10, 0, 10, 0, 10, 40});
    confirm(top);
    EXPECT_TRUE(onAnimation());
    ASSERT_EQ(du()->gachaPreviewCards.size(), 7u);
    EXPECT_EQ(records::intOf(du()->gachaPreviewCards.back(), "ID"), 3002);
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userChara"), cards) << "nothing stored yet";
    // A few frames are run first, so that a request sent late would still be counted.
    step(3);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DrawTest, TutorialDrawOfAnotherSubStepLeadsTheFirstTeamAndPostsItBeforeTheLog) {
    du()->isTutorialEnd = false;
    du()->tutorialStep = 8;
    du()->tutorialSubStep = 3;
    // Opening the top changes the sub step from 3 to 1, so this draw does not run under the value
    // set above.
    GameGachaTopScene* top = openTop();
    EXPECT_EQ(du()->tutorialSubStep, 1) << "the pages of the entry";
    // The onGacha event is sent directly, without the button and pop-ups that would normally
    // choose the gacha and the draw kind. Both must be set by hand first.
    du()->selectedGachaId = kTutorial;
    du()->gachaDrawKind = 7;
    draws({40, 0, 0, 0, 0, 0, 0});
    top->eventFromView("onGacha", nullptr);
    // The player's own id of the first drawn card, not its master id, is what the first team's
    // leading slot has to hold.
    const int first = records::intOf(du()->gachaResultCards.at(0), "USER_CHARA_ID");
    EXPECT_EQ(records::intOf(du()->userParty_get().at(0), "CHARA_ID_1"), first);
    ASSERT_TRUE(runUntil([&] { return onAnimation(); }));
    const std::vector<testsupport::ReceivedRequest> requests = server.requests();
    // Exactly two requests, and their order matters: the team goes out first, the draw log second.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/api/v1/user/party/");
    EXPECT_EQ(requests[1].path, "/api/v1/userlog/gacharesult/");
}

// Fails in the middle of a draw: the first card is inserted and the second refused. The first must
// disappear again, together with the charge.
TEST_F(DrawTest, ADrawThatCannotBeStoredChargesAndPostsNothing) {
    setBalances(0, 0, 250);
    const int cards = userdb::UserDb::readInt("SELECT count(*) FROM userChara");
    GameGachaTopScene* top = openTop();
    ASSERT_TRUE(press(top->tabLayers.at(1), "image/gacha/btn_gacha1_2.png"));
    int inserts = 0;
    // The hook returns false to refuse a statement. Other statements pass without touching the
    // counter because the || stops early; of the card inserts only number 2 fails.
    userdb::UserDb::setStatementHookForTesting(
        [&inserts](const std::string& sql) { return sql.rfind("INSERT INTO userChara", 0) != 0 || ++inserts != 2; });
    draws({0, 10});
    confirm(top);
    // Removed before the count below is read, and before the local counter that the hook holds by
    // reference goes out of scope.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userChara"), cards) << "nothing of the draw stays";
    du()->setUserStatus();
    EXPECT_EQ(du()->userFriendPoint, 250);
    EXPECT_FALSE(top->isBusy);
    EXPECT_EQ(records::textOf(popupOf(top), "title"), "保存エラー");
    EXPECT_EQ(records::textOf(popupOf(top), "message"),
              "データを保存できませんでした。\n端末の空き容量をご確認のうえ、\nもう一度お試しください。");
    step(5);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(onAnimation());
    EXPECT_TRUE(top->drawLog.empty());
}

// Every statement of a friend-point draw refused in turn: the draw is stored whole or not at all,
// and a draw that is not stored shows the notice and charges nothing.
TEST_F(DrawTest, EveryFaultPointOfADrawLeavesItWholeOrUndone) {
    // The sweep takes two steps: the first prepares a draw up to its confirmation, the second
    // performs it while statements are refused.
    setBalances(0, 0, 250);
    GameGachaTopScene* top = nullptr;
    const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints(
        [&] {
            // The pointer is captured by reference and renewed here, so the second step works on
            // the scene just opened.
            top = openTop();
            // A failed ASSERT inside a lambda leaves only that lambda, not the test around it.
            ASSERT_TRUE(press(top->tabLayers.at(1), "image/gacha/btn_gacha1_2.png"));
            draws({0, 10});
        },
        [&] {
            confirm(top);
            // An empty draw log marks a draw that was not stored; in that case the notice must be
            // open.
            if (top->drawLog.empty()) {
                EXPECT_EQ(records::textOf(popupOf(top), "title"), "保存エラー");
            }
        });
    EXPECT_GT(sweep.endedBefore, 0);
}

// Adds a running coop event and a view of the message board. Writes can be held, so that a test
// decides when, and in which order, their completions reach the scene.
class BoardTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        writeCoopEvent();
        setBalances(300, 0, 0);
        // Fetched here so that a test can start holding completions before its draw begins.
        db = board();
    }
    // An 11-draw whose first two cards are the URs 2001 and 2002, up to the board posts.
    GameGachaTopScene* drawTwoUrs(const std::string& statusReply) {
        server.replyJson("/api/v1/coop/status/", statusReply);
        GameGachaTopScene* top = openTop();
        EXPECT_TRUE(press(top->tabLayers.at(0), "image/gacha/btn_gacha0_11.png"));
        // By the premium sheet 20 gives UR 2001, 30 gives UR 2002 and the nine zeros give the N
        // card 1201. Eleven values serve eleven cards, two of which need announcing.
        draws({20, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        confirm(top);
        EXPECT_EQ(top->urCardNames, (std::vector<std::string>{"ユーアールA", "ユーアールB"}));
        // Waits for exactly one status request, so a test that draws repeatedly has to clear the
        // server's log in between.
        EXPECT_TRUE(runUntil([&] { return server.requestCount("/api/v1/coop/status/") == 1; }));
        return top;
    }
    std::vector<engine::DbValue> messages() {
        // Lets writes already under way finish first, otherwise the read could miss them. Writes
        // whose completions are held can be read here as well.
        db->waitIdle();
        // The room's key is the cid and tid of the status replies, 12 and 2, joined by an
        // underscore.
        engine::DbFuture read = db->getReference("message_board/12_2").getValue();
        read.wait();
        std::vector<engine::DbValue> out;
        for (const engine::DbSnapshot& child : read.result().children()) out.push_back(child.value());
        return out;
    }
    // Runs frames until n writes wait for their completion.
    bool heldWrites(size_t n) {
        // Goes idle on each pass, because frames may start further writes. The result is false
        // when the number is not reached in time.
        return runUntil([&] {
            db->waitIdle();
            return db->heldWriteCount() == n;
        });
    }
    static constexpr const char* kRunningRoom = R"({"status":"OK","cid":12,"tid":2,"started":1,"finished":0})";
    engine::RealtimeDatabase* db = nullptr;
};

TEST_F(BoardTest, TwoUrCardsPostTwoMessagesAndTheLastCompletionOpensTheAnimation) {
    // Must be on before the draw, or the completions could run before the test looks at the
    // overlays.
    db->holdWriteCompletions(true);
    GameGachaTopScene* top = drawTwoUrs(kRunningRoom);
    ASSERT_TRUE(heldWrites(2));
    EXPECT_EQ(server.lastRequest("/api/v1/coop/status/").body.find(R"("eventid":"9")") != std::string::npos, true);
    // One overlay for each post still waiting, which lets the test follow the completions one by
    // one.
    EXPECT_EQ(loadingOverlays(top), 2);

    const Record info = du()->userInfo_get();
    const std::string name = records::textOf(info, "USER_NAME");
    const std::vector<engine::DbValue> board = messages();
    ASSERT_EQ(board.size(), 2u);
    const char* cards[] = {"ユーアールA", "ユーアールB"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(board[k]["t"], 30);
        EXPECT_EQ(board[k]["tm"], 2);
        EXPECT_EQ(board[k]["ut"], "");
        EXPECT_EQ(board[k]["u"], records::textOf(info, "USER_ID"));
        EXPECT_EQ(board[k]["h"], name);
        EXPECT_EQ(board[k]["m"], name + "さんがUR " + cards[k] + "を引きました");
        EXPECT_EQ(board[k]["lc"], 1001) << "the leader of the main team";
        EXPECT_EQ(board[k]["ls"], 0);
        EXPECT_GE(board[k]["s"].get<long long>(), static_cast<long long>(testsupport::kPinnedTime));
    }

    // The first name's completion: one overlay closes half a second later, nothing else.
    ASSERT_TRUE(db->releaseHeldWrite(0));
    db->waitIdle();
    // 0.6 s goes beyond the half second delay, so a wrong switch to the animation would show by
    // now.
    stepSeconds(0.6);
    EXPECT_EQ(loadingOverlays(top), 1);
    EXPECT_FALSE(onAnimation());
    // The second's: the animation 0.5 s after it arrives.
    ASSERT_TRUE(db->releaseHeldWrite(0));
    // Index 0 was released again because the remaining write moved up after the first release.
    db->waitIdle();
    step(1);
    // One frame and 0.4 s stay below the 0.5 s limit; the further 0.15 s below takes the total
    // past it.
    stepSeconds(0.4);
    EXPECT_FALSE(onAnimation());
    stepSeconds(0.15);
    EXPECT_TRUE(onAnimation());
    step(1);
    EXPECT_EQ(animations, 1);
}

TEST_F(BoardTest, CompletionsInReverseOrderSwitchOnceAndLeaveTheReleasedSceneAlone) {
    db->holdWriteCompletions(true);
    // The returned pointer is dropped on purpose, as the top will be gone before the test ends.
    drawTwoUrs(kRunningRoom);
    ASSERT_TRUE(heldWrites(2));
    ASSERT_TRUE(db->releaseHeldWrite(1));  // the last name's first
    db->waitIdle();
    stepSeconds(0.6);
    EXPECT_TRUE(onAnimation());
    step(2);
    EXPECT_EQ(animations, 1);
    EXPECT_EQ(dynamic_cast<GameGachaTopScene*>(running()), nullptr) << "the top is released";
    // The first name's completion arrives after the top has gone: nothing runs on it.
    ASSERT_TRUE(db->releaseHeldWrite(0));
    db->waitIdle();
    // Twice the usual delay, enough for a second switch to show if the late completion still
    // started one.
    stepSeconds(1.0);
    EXPECT_EQ(animations, 1);
}

TEST_F(BoardTest, FixedMessageIsFilledOnlyThroughTheCheckedFormatter) {
    // Passed to a printf-like call, %n would write through an argument and %d would read one of
    // the wrong type. The text has to reach the board unchanged.
    writeCoopEvent("%s%n%d%s");
    drawTwoUrs(kRunningRoom);
    ASSERT_TRUE(runUntil([&] { return onAnimation(); }));
    const std::vector<engine::DbValue> board = messages();
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0]["m"], "%s%n%d%s") << "a format other than %s and %% stands as it is";
}

TEST_F(BoardTest, NoRunningRoomMeansNoPost) {
    struct Case {
        const char* name;
        const char* reply;
    } cases[] = {
        {"not started", R"({"status":"OK","cid":12,"tid":2,"started":0,"finished":0})"},
        {"finished", R"({"status":"OK","cid":12,"tid":2,"started":1,"finished":1})"},
        {"not entered", R"({"status":"INFO_NOT_ENTRY","cid":12,"tid":2,"started":1,"finished":0})"},
        {"entry too late", R"({"status":"INFO_OVERTIME_ENTRY"})"},
        {"event over", R"({"status":"INFO_EVENTEND_ENTRY"})"},
        {"no room", R"({"status":"NG_NO_ROOM"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's status request, since drawTwoUrs waits for a count of exactly
        // 1.
        server.clearLog();
        // Each draw costs 250, so the 50 left from the case before could not pay for another.
        setBalances(300, 0, 0);
        // Moves away from the animation's id. Otherwise the wait below would succeed at once on
        // the result of the previous case.
        du()->currentSceneId = 50;
        drawTwoUrs(c.reply);
        ASSERT_TRUE(runUntil([&] { return onAnimation(); }));
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(BoardTest, NoCoopEventRunningGoesStraightToTheAnimation) {
    AppData::setString("timeZone", "-0500");  // the event list is empty outside "+0900"
    GameGachaTopScene* top = openTop();
    ASSERT_TRUE(press(top->tabLayers.at(0), "image/gacha/btn_gacha0_11.png"));
    // The same two URs as in drawTwoUrs, so the lack of a status request comes from the event and
    // not from the cards. The helper itself cannot serve here because it waits for that request.
    draws({20, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    confirm(top);
    ASSERT_TRUE(runUntil([&] { return onAnimation(); }));
    EXPECT_EQ(server.requestCount("/api/v1/coop/status/"), 0u);
}

}  // namespace
}  // namespace gachatest
