// The board panel on the real coop screen: when it listens and where, its first load under the
// scene's overlay, the end of listening, the addressees it offers, and the messages of other
// members that reach the home panel through the scene (a gift for the player rings and raises the
// stock only after the first load).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "CoopFixture.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "platform/Label.h"
#include "platform/MainThread.h"
#include "platform/Menu.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/coop/GameCoopEventTopScene.h"
#include "scenes/coop/NodeGameCoopEventMessage.h"
#include "scenes/coop/NodeGameCoopEventTop.h"
#include "widgets/NodeCommonACScrollList.h"

namespace {

using namespace cooptest;
using records::intOf;
using records::textOf;

class CoopBoardTest : public CoopTest {
protected:
    void SetUp() override {
        CoopTest::SetUp();
        std::ofstream(assetsDir() + "sound/se/se_message_log.mp3") << "mp3";
        du()->userCoopEventHistory_insert({{"EVENT_ID", kEvent}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", 0}});
    }
    void TearDown() override {
        FirebaseDatabaseController::getInstance()->removeAllHandle("message_board", "");
        CoopTest::TearDown();
    }
    static engine::RealtimeDatabase* db() { return engine::RealtimeDatabase::getInstance(engine::DbApp::getInstance()); }
    NodeGameCoopEventMessage* board() const { return scene() ? scene()->coopMessageNode : nullptr; }
    static json posts(const std::string& key) { return CoopTest::board(key); }
    static json gift(const std::string& to) {
        return {{"s", 100}, {"t", 20}, {"tm", 2}, {"u", "u9"}, {"ut", to}, {"h", "Nine"},
                {"m", "gift"}, {"lc", 1003}, {"ls", 0}};
    }
    int ownStock() {
        for (const Record& row : panel()->memberListData)
            if (textOf(row, "userid") == "me") return intOf(row, "stock");
        return -1;
    }
    size_t logged(const std::string& call, const std::string& path) {
        size_t n = 0;
        for (const auto& entry : db()->log().named(call))
            if (!entry.args.empty() && entry.args[0].asString() == path) ++n;
        return n;
    }
};

TEST_F(CoopBoardTest, APlayerWhoIsNotEnteredHasABoardThatDoesNotListen) {
    GameCoopEventTopScene* coop = open();
    EXPECT_EQ(board()->boardState, 1);
    EXPECT_TRUE(coop->isOkMessageBoard());
    EXPECT_FALSE(FirebaseDatabaseController::getInstance()->isListening());
    EXPECT_EQ(board()->addressees.size(), 1u);
    EXPECT_EQ(textOf(board()->addressees[0], "username"), "全員");
}

TEST_F(CoopBoardTest, AnEnteredPlayersBoardListensAndLoadsItsHistoryFirst) {
    insertBattle(12, 2);
    db()->remotePush("message_board/12_2", gift("me"));  // history: no sound, no stock
    answerStatus(statusReply("OK", 12, 2, 1, 0, now - 60,
                             {{"me", 2, {0, 0, 0}, 30, 2}, {"u9", 2}, {"u3", 1}}));
    GameCoopEventTopScene* coop = open();
    NodeGameCoopEventMessage* panelBoard = board();
    EXPECT_EQ(panelBoard->boardState, 2);
    EXPECT_EQ(panelBoard->teamKey, "12_2");
    EXPECT_TRUE(FirebaseDatabaseController::getInstance()->isListening());
    EXPECT_EQ(logged("addChildListener", "message_board/12_2"), 1u);
    std::vector<std::string> keys;
    for (const Record& column : FirebaseDatabaseController::getInstance()->columnData())
        keys.push_back(textOf(column, "key"));
    EXPECT_EQ(keys, (std::vector<std::string>{"s", "t", "tm", "u", "ut", "h", "m", "lc", "ls"}));
    // The own team's other members after the whole team.
    ASSERT_EQ(panelBoard->addressees.size(), 2u);
    EXPECT_EQ(textOf(panelBoard->addressees[1], "userid"), "u9");
    EXPECT_EQ(panelBoard->chosenAddresseePosition, 1);

    // The first load: done half a second after the read, the overlay closed then.
    ASSERT_TRUE(runUntil([&] { return panelBoard->isFirstLoadDone(); }));
    EXPECT_EQ(panelBoard->receivedMessages.size(), 1u);
    EXPECT_EQ(coop->getChildByTag(OverlayTag::kLoading), nullptr);
    ASSERT_TRUE(runSteps());
    EXPECT_EQ(ownStock(), 2);
    EXPECT_FALSE(testsupport::contains(playedEffects(), "se_message_log"));

    // After it, a gift for the player rings 15 frames later and raises the stock at once; one for
    // another member does neither.
    db()->remotePush("message_board/12_2", gift("u3"));
    ASSERT_TRUE(runUntil([&] { return panelBoard->receivedMessages.size() == 2; }));
    step(20);
    EXPECT_FALSE(testsupport::contains(playedEffects(), "se_message_log"));
    db()->remotePush("message_board/12_2", gift("me"));
    ASSERT_TRUE(runUntil([&] { return panelBoard->receivedMessages.size() == 3; }));
    EXPECT_EQ(ownStock(), 7);
    int frames = 0;
    while (!testsupport::contains(playedEffects(), "se_message_log") && frames < 60) {
        step(1);
        ++frames;
    }
    EXPECT_GE(frames, 13);
    EXPECT_LE(frames, 16);
}

TEST_F(CoopBoardTest, TheFirstLoadWaitsHalfASecondAfterTheRead) {
    insertBattle(12, 2);
    answerStatus(statusReply("OK", 12, 2, 1, 0, now - 60, {{"me", 2}}));
    open();
    NodeGameCoopEventMessage* panelBoard = board();
    ASSERT_TRUE(runUntil([&] { return panelBoard->isFirstLoadDone(); }));
    // The load again, its read's completion handed over at a known frame.
    panelBoard->firstLoadDone = false;
    panelBoard->setUpData();
    EXPECT_NE(scene()->getChildByTag(OverlayTag::kLoading), nullptr);
    db()->waitIdle();
    engine::MainThread::drain();  // the read's completion is handed over: the wait starts
    step(29);
    EXPECT_FALSE(panelBoard->isFirstLoadDone());
    step(2);
    EXPECT_TRUE(panelBoard->isFirstLoadDone());
    EXPECT_EQ(scene()->getChildByTag(OverlayTag::kLoading), nullptr);
}

TEST_F(CoopBoardTest, EndingTheListeningDetachesTheBoard) {
    insertBattle(12, 2);
    answerStatus(statusReply("OK", 12, 2, 1, 0, now - 60, {{"me", 2}}));
    GameCoopEventTopScene* coop = open();
    ASSERT_TRUE(runUntil([&] { return board()->isFirstLoadDone(); }));
    coop->eventFromView("onEndFirebaseDatabaseListen", nullptr);
    EXPECT_FALSE(FirebaseDatabaseController::getInstance()->isListening());
    EXPECT_EQ(logged("removeAllChildListeners", "message_board/12_2"), 1u);
    db()->remotePush("message_board/12_2", gift("me"));
    settle();
    EXPECT_TRUE(board()->receivedMessages.empty());

    // A message handed over after the panel has gone touches nothing.
    NodeGameCoopEventMessage* gone = board();
    gone->setListData({{"t", 20}, {"ut", "me"}});
    coop->eventFromView("onReload", nullptr);
    settle();
    EXPECT_NE(scene(), coop);
}

TEST_F(CoopBoardTest, EveryWayOutDetachesTheBoardAndTheNextBoardHearsItsMessages) {
    for (const char* name : {"Top", "TitleScene", "GameLiveSelectScene", "GameGachaTopScene"})
        SceneRegistry::setStandIn(name);
    insertBattle(12, 2);
    insertBattle(13, 2);
    // Entered in room 12, team 2, then (the next time) in room 13, team 1.
    auto openBoard = [&](int room, int team) {
        answerStatus(statusReply("OK", room, team, 1, 0, now - 60, {{"me", team}}));
        GameCoopEventTopScene* coop = open();
        EXPECT_TRUE(runUntil([&] { return board() && board()->isFirstLoadDone(); }));
        return coop;
    };
    // The board at key hears a message written there now.
    auto hears = [&](const std::string& key, const std::string& text) {
        json message = gift("u3");
        message["m"] = text;
        db()->remotePush("message_board/" + key, message);
        return runUntil([&] { return !board()->receivedMessages.empty() && textOf(board()->receivedMessages.back(), "m") == text; });
    };
    struct Case {
        const char* what;
        std::function<void(GameCoopEventTopScene*, NodeGameCoopEventTop*)> leave;
    } cases[] = {
        {"the alert's way home", [](GameCoopEventTopScene* s, NodeGameCoopEventTop*) { s->takeWayHome(); }},
        {"a scene change from outside (the title)", [](GameCoopEventTopScene*, NodeGameCoopEventTop*) { Manager::gotoScene(1); }},
        {"the home panel's back", [](GameCoopEventTopScene*, NodeGameCoopEventTop* top) { top->eventFromView("onHomeBtn", nullptr); }},
        {"the gacha", [](GameCoopEventTopScene*, NodeGameCoopEventTop* top) { top->gotoGacha(nullptr); }},
        {"the live", [](GameCoopEventTopScene*, NodeGameCoopEventTop* top) { top->gotoLive(nullptr); }},
        {"a refused status", [](GameCoopEventTopScene* s, NodeGameCoopEventTop*) { s->eventFromView("onGetCoopEventStatusFaild", nullptr); }},
        {"a reload", [](GameCoopEventTopScene* s, NodeGameCoopEventTop*) { s->eventFromView("onReload", nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameCoopEventTopScene* coop = openBoard(12, 2);
        ASSERT_TRUE(runSteps());
        c.leave(coop, panel());
        step(2);
        EXPECT_NE(SceneRegistry::runningMainLayer(), coop);
        // Off the coop screen nothing listens (a reload's new screen may listen already).
        if (!scene()) EXPECT_FALSE(FirebaseDatabaseController::getInstance()->isListening());
        openBoard(13, 1);
        EXPECT_TRUE(hears("13_1", std::string("after ") + c.what));
    }
    // A board rebuilt by a new status reply listens again too.
    scene()->eventFromView("onGetCoopEventStatusComplete", nullptr);
    ASSERT_TRUE(runUntil([&] { return board()->isFirstLoadDone(); }));
    EXPECT_TRUE(hears("13_1", "after a rebuilt board"));
}

TEST_F(CoopBoardTest, TheComposerSendsOnePreparedTextToTheTeamOrOneMember) {
    std::ofstream(assetsDir() + "sound/se/se_message.mp3") << "mp3";
    writeResource("image/event/coop/btn_teamvs_message.png", 200, 50);
    writeResource("image/event/coop/btn_messagesend.png", 100, 60);
    ASSERT_TRUE(content->writeTable("master_coop_fixed_message.json",
                                    json::array({{{"TYPE", 2}, {"SUB_ID", 1}, {"MESSAGE", "Go!"}},
                                                 {{"TYPE", 2}, {"SUB_ID", 2}, {"MESSAGE", "Thanks"}}})));
    DataMaster::getInstance()->clearCache();
    insertBattle(12, 2);
    Member bob{"u9", 2};
    bob.name = "Bob";
    answerStatus(statusReply("OK", 12, 2, 1, 0, now - 60, {{"me", 2}, bob, {"u3", 1}}));
    open();
    ASSERT_TRUE(runSteps());
    NodeGameCoopEventMessage* b = board();
    ASSERT_NE(b->sendButton, nullptr);
    const engine::Color3B tint(255, 180, 180);

    // Nothing chosen: no sound, no post, the tint kept.
    b->sendMessage(nullptr);
    settle();
    EXPECT_FALSE(testsupport::contains(playedEffects(), "se_message"));
    EXPECT_EQ(posts("12_2").size(), 0u);
    EXPECT_EQ(b->sendButton->getColor(), tint);

    // The choices: position p is entry count - 1 - p; the addressee opens on "全員".
    EXPECT_EQ(b->chosenAddresseePosition, 1);
    b->onShowAcList4Message(nullptr);
    ASSERT_NE(b->messageChoice, nullptr);
    b->messageChoice->touchIndex = 1;  // entry 0: "Go!"
    b->eventFromView("onACListClose4Message", nullptr);
    EXPECT_EQ(b->messageLabel->getString(), "Go!");
    EXPECT_EQ(b->messageChoice, nullptr);
    b->onShowAcList4To(nullptr);
    ASSERT_NE(b->addresseeChoice, nullptr);
    b->addresseeChoice->touchIndex = 0;  // entry 1: Bob
    b->eventFromView("onACListClose4To", nullptr);
    EXPECT_EQ(b->addresseeLabel->getString(), "Bob");
    EXPECT_EQ(b->sendButton->getColor(), engine::Color3B(255, 255, 255));

    // Two quick presses give one child; the write fails, and the composer resets all the same.
    db()->failNextWrite();
    b->sendMessage(nullptr);
    b->sendMessage(nullptr);
    EXPECT_TRUE(testsupport::contains(playedEffects(), "se_message"));
    settle();
    EXPECT_TRUE(b->sending);  // until half a second after the answer
    stepSeconds(0.55);
    EXPECT_EQ(b->messageLabel->getString(), "送信メッセージ");
    EXPECT_EQ(b->addresseeLabel->getString(), "全員");
    EXPECT_EQ(b->sendButton->getColor(), tint);
    EXPECT_FALSE(b->sending);
    EXPECT_EQ(posts("12_2").size(), 0u);

    b->chosenMessagePosition = 1;
    b->chosenAddresseePosition = 0;
    b->sendMessage(nullptr);
    settle();
    stepSeconds(0.55);
    const json posted = posts("12_2");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["t"], 999);
    EXPECT_EQ(posted[0]["tm"], 2);
    EXPECT_EQ(posted[0]["ut"], "u9");
    EXPECT_EQ(posted[0]["m"], "Bobさん\nGo!");
}

TEST_F(CoopBoardTest, AfterTheEventNoComposerIsBuilt) {
    writeEvent(now - 86400 * 2, now - 86400, now - 3600);
    insertBattle(12, 2);
    answerStatus(statusReply("OK", 12, 2, 1, 1, now - 7200, {{"me", 2}}));
    open();
    EXPECT_EQ(board()->phase, -1);
    EXPECT_EQ(board()->sendButton, nullptr);
    EXPECT_EQ(board()->messageFrame, nullptr);
}

}  // namespace
