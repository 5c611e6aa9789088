// The main road in one process, in fast frames, over the generated content and the development
// server: splash, title, the idle home, the live select (the first song at normal difficulty), the
// guest and team steps, the live on autoplay to its end, the result pages, the live select again
// and, by its home button, the home again. The frames run through the script console, as in the
// runner, and it tells each scene reached. The guest and team steps are the least forms the live
// select has; the road goes on from them as the player would (the first guest, the team as it is).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "DevProfile.h"
#include "DevServer.h"
#include "app/AppData.h"
#include "app/AppDelegate.h"
#include "app/LiveSummary.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "framework/PopupTypes.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/Menu.h"
#include "platform/NodePath.h"
#include "platform/ScriptConsole.h"
#include "scenes/live/GameLiveScene.h"
#include "scenes/liveresult/GameLiveResultScene.h"
#include "scenes/liveresult/NodeGameLiveResultGain.h"
#include "scenes/liveresult/NodeGameLiveResultLove.h"
#include "scenes/liveresult/NodeGameLiveResultScore.h"
#include "scenes/liveselect/GameLiveSelectScene.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "scenes/liveselect/NodeGameLiveUnitSelect.h"
#include "scenes/liveselect/NodeMusicSelector.h"
#include "scenes/top/Top.h"
#include "support/FrameFixture.h"

namespace {

const std::string kBinary = SEVENLANE_BINARY_DIR;

class RoadTest : public testsupport::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        start();
    }
    void start() {
        engine::Clock::unpin();
        std::string error;
        ASSERT_TRUE(devserver::prepareProfile(writableDir(), kBinary + "/devcontent/", error)) << error;
        std::ifstream key(kBinary + "/devkeys/private.pem");
        devserver::DevServer::Options options;
        options.privateKeyPem.assign(std::istreambuf_iterator<char>(key), std::istreambuf_iterator<char>());
        server = std::make_unique<devserver::DevServer>(options);
        const std::string url = server->baseUrl();
        Manager::setEnvHostsOverride(url, url + "/resource/", url + "/web");
        DataServer::getInstance()->resetForTesting();
        engine::ScriptConsole::Options fast;
        fast.reportScenes = true;
        fast.frameClock = true;
        out.str("");
        console = std::make_unique<engine::ScriptConsole>(out, fast);
    }
    void TearDown() override {
        runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
        console.reset();
        Manager::clearEnvHostsOverride();
        DataServer::getInstance()->resetForTesting();
        server.reset();
        FrameTest::TearDown();
    }

    template <class T>
    static T* running() {
        return dynamic_cast<T*>(SceneRegistry::runningMainLayer());
    }
    // Runs console frames until the condition holds, at most the seconds of frames.
    bool frames(const std::function<bool()>& until, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (until()) return true;
            console->runFrames(1);
        }
        return until();
    }
    // The first item of a menu pressed as a tap would press it.
    static void press(engine::Node* menu) {
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->getChildren().empty());
        auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildren().front());
        ASSERT_NE(item, nullptr);
        item->activate();
    }
    // The answer of the open pop-up whose button has that action.
    void answerPopup(Base* base, PopupButtonAction action) {
        ASSERT_TRUE(base->isPopupOpen);
        console->runFrames(8);  // the pop-in
        const PopupTypeLayout* layout = popupTypeLayout(records::intOf(base->popupDescription, "type"));
        ASSERT_NE(layout, nullptr);
        std::vector<engine::Node*> menus;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (node->getTag() == OverlayTag::kPopupButtonMenu && !node->getChildren().empty()) menus.push_back(node);
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(base->getChildByTag(OverlayTag::kPopup));
        size_t index = 0;
        for (const PopupButtonLayout& button : layout->buttons) {
            if (button.action == action) break;
            index += button.action != PopupButtonAction::Negative ||
                     !records::textOf(base->popupDescription, "negativeSelector").empty();
        }
        ASSERT_LT(index, menus.size());
        press(menus[index]);
        console->runFrames(1);
    }

    struct Outcome {
        std::string summary;
        std::vector<std::string> scenes;
        std::vector<int> songRecord;  // HIGH_SCORE, MAX_COMBO, CELAR_COUNT
        int coins = 0;
        size_t currencyLog = 0;
        std::vector<std::string> log;  // the server's
        bool alerted = false;          // the network-error alert came
    };
    // The road from the start of the game to the home again; with stopDuringTheLive the server is
    // stopped while the live plays.
    void runRoad(bool stopDuringTheLive, Outcome& outcome);
    // A fresh profile, engine and server for another run.
    void restart() {
        runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
        testsupport::resetEngine();
        Manager::resetSceneAndSoundStateForTesting();
        std::filesystem::remove_all(writableDir());
        std::filesystem::create_directories(writableDir());
        start();
    }

    std::ostringstream out;
    std::unique_ptr<engine::ScriptConsole> console;
    std::unique_ptr<devserver::DevServer> server;
};

void RoadTest::runRoad(bool stopDuringTheLive, Outcome& outcome) {
    engine::Random::seed(1);
    AppDelegate delegate;
    delegate.run();
    console->runFrames(1);
    ASSERT_TRUE(console->execute("waitscene TitleScene 10")) << out.str();
    ASSERT_TRUE(console->execute("tap 568 320"));
    ASSERT_TRUE(console->execute("waitscene Top 20")) << out.str();
    Top* top = running<Top>();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(frames([top] { return top->checkStep == 200 && engine::MainThread::workInFlight() == 0; }, 20));
    DataUser* user = DataUser::getInstance();
    const Record statusBefore = user->userInfo_get();

    // The home's live button.
    press(top->getChildByTag(Top::kLiveButtonTag));
    ASSERT_TRUE(frames([] { return running<GameLiveSelectScene>() != nullptr; }, 10)) << out.str();
    GameLiveSelectScene* select = running<GameLiveSelectScene>();
    ASSERT_TRUE(frames(
        [select] {
            NodeGameLiveMusicSelect* songs = select->songSelectPanel.get();
            return songs && songs->musicSelector && songs->musicSelector->canAction() && !songs->isAnimating;
        },
        20));
    NodeGameLiveMusicSelect* songs = select->songSelectPanel.get();
    EXPECT_EQ(songs->musicSelector->musicId, 1);
    // The normal difficulty's button (tags count the difficulties from 0).
    for (engine::MenuItemImage* button : songs->difficultyButtons)
        if (button->getTag() == 1) button->activate();
    EXPECT_EQ(songs->currentDifficulty, 2);
    songs->eventFromView("onDiscTap", nullptr);
    EXPECT_EQ(user->selectedMusicResName, "song01");
    ASSERT_TRUE(frames([select] { return select->guestSelectPanel.get() != nullptr; }, 10));
    // The guest list as the guest select asks for it.
    DataServer::getInstance()->getServerGuestList();
    ASSERT_TRUE(frames([] { return !DataServer::getInstance()->getGuestList().empty(); }, 10)) << out.str();
    user->selectedGuestData = DataServer::getInstance()->getGuestList().front();
    select->eventFromView("gotoUnitSelect", nullptr);
    auto* team = dynamic_cast<NodeGameLiveUnitSelect*>(select->unitConfirmPanel.get());
    ASSERT_NE(team, nullptr);
    // The start waits for the team panel's slide-in.
    ASSERT_TRUE(frames([team] { return !team->isAnimating; }, 10));
    team->gotoLiveDone();
    ASSERT_TRUE(frames([user] { return user->currentSceneId == 20; }, 10)) << out.str();
    EXPECT_TRUE(user->isAutoPlay || AppData::getInt("AUTOPLAY_SWITCH") == 1);

    // The live to its end (two minutes of song), then the result's score page. With the server
    // stopped during the live, the first report after it fails with the network-error alert; the
    // server is started again and the alert's retry goes on.
    if (stopDuringTheLive) server->setStopped(true);
    int counted = 0;  // the notes the live counts in its chart
    ASSERT_TRUE(frames(
        [this, user, &counted, &outcome] {
            if (auto* live = running<GameLiveScene>()) counted = std::max(counted, live->noteCount);
            Base* base = SceneRegistry::runningMainLayer();
            engine::Node* alert = base ? base->getChildByTag(OverlayTag::kAlert) : nullptr;
            if (alert && !outcome.alerted) {
                outcome.alerted = true;
                server->setStopped(false);
                console->runFrames(6);  // the pop-in
                press(engine::findNodeByPath(alert, std::to_string(OverlayTag::kPopupButtonMenu)));
            }
            return user->currentSceneId == 30;
        },
        200))
        << out.str() << engine::dumpNodeTree(engine::Director::getInstance()->getRunningScene());
    console->runFrames(1);
    auto* result = running<GameLiveResultScene>();
    ASSERT_NE(result, nullptr);
    const LiveSummary summary = LiveSummary::read(statusBefore);
    outcome.summary = summary.line();
    EXPECT_GT(counted, 1000);
    // The judgements follow the draws, not the notes alone: every chain's "15" piece is judged but
    // is no note (100 here), a hold whose head is drawn MISS loses its release, a "5" piece drawn
    // MISS adds a MISS and a chain break takes pieces off unjudged; so at least the notes.
    EXPECT_GE(summary.notes(), counted) << summary.line();
    EXPECT_GT(summary.score, 0);
    EXPECT_EQ(summary.disagreements(), "") << summary.line();
    EXPECT_GT(summary.coinsGained, 0);

    ASSERT_TRUE(frames(
        [result] {
            NodeGameLiveResultScore* score = result->scorePage;
            return score && score->okMenu && score->step == 999 && !score->isAnimating;
        },
        30));
    press(result->scorePage->okMenu);
    // The gains page: the rank reached on the way shows its pop-up first, closed by its button.
    ASSERT_TRUE(frames([result] { return result->gainPage && result->gainPage->getChildByTag(NodeGameLiveResultGain::kPopupTag); },
                       30))
        << out.str();
    console->runFrames(10);
    press(engine::findNodeByPath(result->gainPage, std::to_string(NodeGameLiveResultGain::kPopupTag) + "/" +
                                                       std::to_string(OverlayTag::kPopupButtonMenu)));
    ASSERT_TRUE(frames([result] { return result->gainPage && result->gainPage->okMenu; }, 30))
        << out.str() << engine::dumpNodeTree(engine::Director::getInstance()->getRunningScene());
    press(result->gainPage->okMenu);
    console->runFrames(1);
    if (result->isPopupOpen) {
        EXPECT_EQ(records::textOf(result->popupDescription, "title"), "振り分けしていません");
        answerPopup(result, PopupButtonAction::Positive);
    }
    ASSERT_TRUE(frames([result] { return result->lovePage && result->lovePage->pageState == 999; }, 30)) << out.str();
    result->lovePage->eventFromView("gotoTop", nullptr);
    ASSERT_TRUE(frames([] { return running<GameLiveSelectScene>() != nullptr; }, 10)) << out.str();

    // Its home button.
    ASSERT_TRUE(frames([] { return running<GameLiveSelectScene>()->getChildByTag(OverlayTag::kHomeButton); }, 10));
    press(running<GameLiveSelectScene>()->getChildByTag(OverlayTag::kHomeButton));
    ASSERT_TRUE(frames([] { return running<Top>() != nullptr; }, 10)) << out.str();

    // Every scene in order, each once as it came.
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("scene ", 0) == 0) outcome.scenes.push_back(line.substr(6, line.find(" frame") - 6));

    // The stored song record and coins against the summary.
    const Record song = user->userMusic_get(1, 2);
    EXPECT_EQ(records::intOf(song, "HIGH_SCORE"), summary.score);
    EXPECT_EQ(records::intOf(user->userInfo_get(), "USER_COIN"), records::intOf(statusBefore, "USER_COIN") + summary.coinsGained);
    for (const char* column : {"HIGH_SCORE", "MAX_COMBO", "CELAR_COUNT"}) outcome.songRecord.push_back(records::intOf(song, column));
    outcome.coins = records::intOf(user->userInfo_get(), "USER_COIN");
    outcome.currencyLog = user->userCandyLog_getRange(0, 1000).size();
    outcome.log = server->logLines();
}

TEST_F(RoadTest, TheFirstSongPlaysOnAutoplayThroughItsResultAndTheRoadComesHome) {
    Outcome plain;
    runRoad(false, plain);
    if (HasFatalFailure()) return;
    EXPECT_EQ(plain.scenes, (std::vector<std::string>{"SplashScene", "TitleScene", "Top", "GameLiveSelectScene",
                                                      "GameLiveScene", "GameLiveResultScene", "GameLiveSelectScene", "Top"}))
        << out.str();
    EXPECT_FALSE(plain.alerted);
    auto count = [&plain](const std::string& line) { return std::count(plain.log.begin(), plain.log.end(), line); };
    EXPECT_EQ(count("POST /api/v1/music/send/"), 1);
    EXPECT_EQ(count("POST /api/v1/cheers/rankingsummary/"), 1);

    // Once more on a fresh profile, with the server stopped during the live: the same summary
    // and the same stored rows, each report sent once.
    restart();
    Outcome interrupted;
    runRoad(true, interrupted);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(interrupted.alerted);
    EXPECT_EQ(interrupted.summary, plain.summary);
    EXPECT_EQ(interrupted.scenes, plain.scenes);
    EXPECT_EQ(interrupted.songRecord, plain.songRecord);
    EXPECT_EQ(interrupted.coins, plain.coins);
    EXPECT_EQ(interrupted.currencyLog, plain.currencyLog);
    EXPECT_EQ(interrupted.log, plain.log);
}

}  // namespace
