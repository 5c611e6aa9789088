// The end of a live whose settlement cannot be stored: a refused statement, a commit that cannot
// write the file, a file system that is full. Nothing of the live is shown or reported until it
// is stored; the notice's button settles the same live again, and a live settles only once.
#include <gtest/gtest.h>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/MainThread.h"
#include "scenes/live/LiveFixture.h"
#include "support/FaultSweep.h"
#include "support/KillTrial.h"

using namespace livetest;
using nlohmann::json;

namespace {

constexpr int kCoinGain = 150;

class LiveSaveFailureTest : public ServedLiveTest {
protected:
    void SetUp() override {
        ServedLiveTest::SetUp();
        json coins = json::array();
        for (int rank = 0; rank < 5; ++rank)
            coins.push_back({{"EASY", kCoinGain}, {"NORMAL", kCoinGain}, {"HARD", kCoinGain}, {"EXPERT", kCoinGain},
                             {"MOTHER", kCoinGain}});
        writeTitle("master_coin.json", coins);
        user = DataUser::getInstance();
        coinsBefore = user->userCoin;
    }
    void TearDown() override {
        userdb::UserDb::setStatementHookForTesting(nullptr);
        ServedLiveTest::TearDown();
    }
    // A running live whose song has just ended: ten PERFECT judgements.
    GameLiveScene* endedLive() {
        GameLiveScene* live = startLive();
        live->judgeCount = {10, 0, 0, 0, 0};
        live->maxCombo = 10;
        live->score = 5000.0f;
        live->liveState = LiveState::Playing;
        user->liveResult = Record();
        before = user->sqliteGetAllData();
        return live;
    }
    // What the player sees after a settlement that was not stored: the notice and nothing else.
    void expectNothingOfTheLive(GameLiveScene* live) {
        EXPECT_EQ(user->sqliteGetAllData(), before);
        EXPECT_EQ(live->liveState, LiveState::Waiting);
        ASSERT_TRUE(live->isPopupOpen);
        EXPECT_EQ(live->popupDescription["title"].asString(), "保存エラー");
        EXPECT_EQ(live->popupDescription["positiveSelector"].asString(), GameLiveScene::kSettleAgainEvent);
        EXPECT_EQ(user->userCoin, coinsBefore);
        EXPECT_EQ(user->liveResult.count("gainCoin"), 0u);
        EXPECT_FALSE(live->postScorePending || live->postUserInfoPending || live->postUserProfilePending);
        step(60);
        EXPECT_EQ(live->liveState, LiveState::Waiting);
        EXPECT_EQ(server.requestCount(), 0u);
    }
    void pressTheNotice(GameLiveScene* live) {
        ASSERT_TRUE(runUntil([&] {
            if (!live->isPopupOpen) return true;
            testsupport::tapPath(live->getChildByTag(OverlayTag::kPopup), "positive");  // once the pop-in lets it
            return false;
        }));
    }
    int savedCoins() {
        user->setUserStatus();
        return user->userCoin;
    }

    DataUser* user = nullptr;
    int coinsBefore = 0;
    std::string before;
};

}  // namespace

TEST_F(LiveSaveFailureTest, ANotStoredSettlementShowsNothingAndItsNoticeStoresTheLiveOnce) {
    for (testsupport::SaveFault fault : testsupport::kSaveFaults) {
        SCOPED_TRACE(testsupport::nameOf(fault));
        ASSERT_TRUE(runUntil([] { return engine::MainThread::workInFlight() == 0; }));
        server.clearLog();
        GameLiveScene* live = endedLive();
        testsupport::withSaveFault(fault, [&] { live->endGame(0); });
        expectNothingOfTheLive(live);

        // Space back: the notice's button stores this live, and the live goes on to its report.
        pressTheNotice(live);
        EXPECT_TRUE(live->isSettled);
        EXPECT_EQ(savedCoins(), coinsBefore + kCoinGain);
        EXPECT_EQ(user->liveResult["gainCoin"].asInt(), kCoinGain);
        const std::string stored = user->sqliteGetAllData();
        EXPECT_NE(stored, before);

        // Never a second settlement of one live: the event again, the end again.
        live->eventFromView(GameLiveScene::kSettleAgainEvent, nullptr);
        live->endGame(0);
        EXPECT_EQ(user->sqliteGetAllData(), stored);
        EXPECT_EQ(savedCoins(), coinsBefore + kCoinGain);
        EXPECT_TRUE(runUntil([&] { return server.requestCount("/api/v1/music/send/") > 0; }, 20.0));

        coinsBefore = savedCoins();
        kept = nullptr;
        testsupport::resetEngine();
    }
}

// The file system is full (the child may not write past the first 2 kB of any file): the child
// sees the notice and nothing of the live, and the database holds what it held, whole.
TEST_F(LiveSaveFailureTest, AFullDiskStoresNothingAndShowsTheNotice) {
    GameLiveScene* live = endedLive();
    const int code = testsupport::exitCodeWithFileLimit(2048, [&] {
        live->endGame(0);
        expectNothingOfTheLive(live);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the child's expectations failed (its output shows which)";
    EXPECT_EQ(user->sqliteGetAllData(), before);
    EXPECT_EQ(userdb::UserDb::readRow("PRAGMA integrity_check")["integrity_check"].asString(), "ok");
    EXPECT_EQ(server.requestCount(), 0u);

    // The same live in this process, with room to write: stored once.
    live->endGame(0);
    EXPECT_TRUE(live->isSettled);
    EXPECT_EQ(savedCoins(), coinsBefore + kCoinGain);
}

// Every statement of the settlement refused in turn: the live is stored whole or not at all, and
// one not stored shows the notice and none of its gains.
TEST_F(LiveSaveFailureTest, EveryFaultPointOfTheSettlementLeavesItWholeOrUndone) {
    GameLiveScene* live = endedLive();
    const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints(
        [&] {
            if (live->isPopupOpen) live->closePopup();
            live->isSettled = false;
            live->liveState = LiveState::Playing;
            user->liveResult = Record();
        },
        [&] {
            live->endGame(0);
            if (!live->isSettled) {
                EXPECT_EQ(live->popupDescription["title"].asString(), "保存エラー");
                EXPECT_EQ(user->liveResult.count("gainCoin"), 0u);
                EXPECT_EQ(live->liveState, LiveState::Waiting);
            }
        });
    EXPECT_GT(sweep.endedBefore, 0);
}
