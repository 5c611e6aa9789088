// The start of a live from the unit confirm panel: the member check, the play counters left to
// the live (it stores them with its cost; the press stores nothing), the analytics report, the
// friend-list counters,
// a press that comes twice, the autoplay confirmation through the scene, the coop battle check's
// last minute, and the whole way from the song disc to the live against the loopback game server
// (also after the entry's server check failed and its retry was answered).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/Menu.h"
#include "platform/ScriptConsole.h"
#include "platform/ScrollView.h"
#include "platform/network/HttpClient.h"
#include "platform/audio/SoundMiddleware.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "scenes/liveselect/NodeMusicSelector.h"
#include "scenes/liveselect/StartStepsFixture.h"
#include "support/ReadLock.h"
#include "support/ServerInfo.h"
#include "support/StatementLog.h"

namespace {

using namespace liveselecttest;
using records::intOf;
using records::textOf;
using userdb::UserDb;

// Width of the design screen; the pop-up's buttons are placed from its middle, 568.
constexpr float kW = 1136;
constexpr int kSong = 12;
constexpr int kLevel = 3;

// Counts over the whole life of the layer, so the expected value grows with each accepted press: 1
// after the first, 2 after the second.
int goneLive(const testsupport::RecordingBase* layer) {
    return static_cast<int>(std::count(layer->events.begin(), layer->events.end(), "gotoLive"));
}

// Drives the unit confirm panel in two ways: startOnce puts it alone on a recording layer, where
// "gotoLive" is merely noted, and openUnitStep reaches it in the real scene, where a start leads
// on to the live.
class LiveStartStepsTest : public StartStepsTest {
protected:
    void SetUp() override {
        StartStepsTest::SetUp();
        DataUser* user = DataUser::getInstance();
        user->selectedMusicId = kSong;
        user->selectedDifficulty = kLevel;
        recordPanels({"NodeGameLiveGuestSelect"});
    }
    // A fresh unit confirm panel on the recording scene (the one before goes) and a press of its
    // start button.
    NodeGameLiveUnitSelect* startOnce() {
        // The layer outlives the panels, so its event list carries on from one press to the next.
        if (unit) layer->removeChild(unit);
        unit = openUnitOnRecordingScene();
        tap(966, 74);
        return unit;
    }
    static std::string periodPlays(const char* table, int song, int level) {
        RecordList rows = UserDb::readRows(
            std::string("SELECT PLAY_COUNT FROM ") + table + " WHERE MUSIC_ID = ? AND DIFFICULTY = ?", {song, level});
        return rows.empty() ? "<none>" : textOf(rows.back(), "PLAY_COUNT");
    }
    // The live select scene on its unit confirm step.
    GameLiveSelectScene* openUnitStep() {
        GameLiveSelectScene* scene = openScene();
        if (!scene) return nullptr;
        // Sent directly, as if a song had been confirmed, so the song disc need not be operated.
        scene->eventFromView("gotoGuestSelect", nullptr);
        EXPECT_NE(openUnitSelect(scene), nullptr);
        return scene;
    }
    // Between scenes there may be no main layer, which counts as not running.
    static bool liveRunning() {
        Base* running = SceneRegistry::runningMainLayer();
        return running && running->getName() == "GameLiveScene";
    }
    // The panel of the last press; the next startOnce removes it from the layer, so pointers kept
    // from before must not be used after that.
    NodeGameLiveUnitSelect* unit = nullptr;
};

TEST_F(LiveStartStepsTest, MissingMemberRefusesAndCountsNothing) {
    addRecord(kSong, kLevel, 4);
    // Leaves team 1 one member short; team 2 stays full for the second half of the test.
    setTeamSlot(1, 4, 0);
    NodeGameLiveUnitSelect* panel = startOnce();
    EXPECT_EQ(layer->popupDescription["type"].asInt(), 0);
    EXPECT_EQ(textOf(layer->popupDescription, "title"), "メンバー不足");
    EXPECT_EQ(textOf(layer->popupDescription, "message"), "メンバーがかけているチームは\nライブに参加できません。");
    EXPECT_EQ(textOf(layer->popupDescription, "positiveSelector"), "");
    // A refused press leaves the button usable, whereas an accepted one hides it and sets
    // isAnimating.
    EXPECT_TRUE(panel->startButton->isVisible());
    EXPECT_TRUE(panel->startButton->isEnabled());
    EXPECT_FALSE(panel->isAnimating);
    EXPECT_EQ(goneLive(layer), 0);
    EXPECT_EQ(periodPlays("userMusic", kSong, kLevel), "4");
    // No weekly row at all, so the refusal did not even create one with a zero.
    EXPECT_EQ(periodPlays("userWeeklyMusic", kSong, kLevel), "<none>");
    EXPECT_FALSE(DataUser::getInstance()->isPlayCountPending);
    EXPECT_TRUE(analyticsCalls().empty());

    // Paging to a full team and pressing again starts.
    layer->closePopup();
    panel->onRight(nullptr);
    // Gives the page change time to finish before the button is pressed again.
    stepSeconds(0.25);
    tap(966, 74);
    EXPECT_EQ(goneLive(layer), 1);
    // The party stored is that of the page shown at the press, here the second.
    EXPECT_EQ(DataUser::getInstance()->selectedPartyId, 2);
}

// The press stores nothing, not even on a file that cannot be written: the play is counted by the
// live when its song starts, with its cost (a live refused before that counts nothing). Under the
// lock no commit can get through, so a second press on a file that can be written shows that the
// press does not try.
TEST_F(LiveStartStepsTest, ThePressLeavesThePlayCountersToTheLiveAndReportsIt) {
    addRecord(kSong, kLevel, 4);
    // The whole player data as one text, so a change in any table it covers shows up, not just in
    // the play counters.
    const std::string before = DataUser::getInstance()->sqliteGetAllData();
    // After addRecord, whose own insert would otherwise be counted.
    UserDb::resetCounters();
    unit = openUnitOnRecordingScene();
    {
        testsupport::ReadLock lock;  // no commit could write the file
        ASSERT_TRUE(lock.ok());
        tap(966, 74);
    }
    ASSERT_EQ(goneLive(layer), 1);
    EXPECT_EQ(UserDb::counters().writeTransactions, 0);
    EXPECT_EQ(DataUser::getInstance()->sqliteGetAllData(), before);
    EXPECT_EQ(periodPlays("userMusic", kSong, kLevel), "4");
    EXPECT_EQ(periodPlays("userWeeklyMusic", kSong, kLevel), "<none>");
    // The flag is what the press hands over: it tells the live that this play has yet to be
    // counted.
    EXPECT_TRUE(DataUser::getInstance()->isPlayCountPending);
    auto calls = analyticsCalls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 7u);
    EXPECT_EQ(calls[0][1].asString(), "wuq");
    EXPECT_EQ(calls[0][2].asString(), "playLive");
    // Song and difficulty joined: kSong 12 and kLevel 3.
    EXPECT_EQ(calls[0][3].asString(), "music12_3");
    EXPECT_EQ(calls[0][4].asInt(), 1);
    EXPECT_EQ(calls[0][5].asInt(), 1);
    EXPECT_EQ(calls[0][6].asInt(), 0);
    EXPECT_FALSE(DataUser::getInstance()->isCheckPlay);

    // Declared outside the block because the log lives only inside it. The log also covers the
    // opening of the new panel, so that must not write either.
    std::vector<std::string> writes;
    {
        testsupport::StatementLog log;
        startOnce();
        writes = log.writes();
    }
    ASSERT_EQ(goneLive(layer), 2);
    EXPECT_EQ(writes, std::vector<std::string>{});
    EXPECT_EQ(UserDb::counters().writeTransactions, 0);
    EXPECT_EQ(DataUser::getInstance()->sqliteGetAllData(), before);
}

// A list is dropped when its use count passes the server's number. With 3, starts 1 to 3 leave the
// counter at 1, 2 and 3 and keep the list; start 4 drops it and sets the counter back to 0. With
// 0, the first use already passes the limit.
TEST_F(LiveStartStepsTest, FriendListsAreDroppedAfterTheirNumberOfLives) {
    DataServer* ds = DataServer::getInstance();
    DataUser* user = DataUser::getInstance();
    user->serverFriendGetTime = 3;
    user->serverBestFriendGetTime = 0;
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        // Both lists are filled anew each round, so an empty one was emptied by this start and not
        // by an earlier one.
        ds->guestList = {{{"USER_ID", "g"}}};
        ds->multiSearchedfriendInfo = {{{"USER_ID", "b"}}};
        startOnce();
        ASSERT_EQ(goneLive(layer), start);
        EXPECT_EQ(user->guestListUseCount, start < 4 ? start : 0);
        EXPECT_EQ(ds->getGuestList().empty(), start == 4);
        EXPECT_EQ(user->bestFriendListUseCount, 0);
        EXPECT_TRUE(ds->getMultiSearchedfriendInfo().empty()) << "a server value of 0 drops it every time";
    }
    // During the tutorial both lists go at every start.
    user->isTutorialEnd = false;
    // With limits of 3 and 5 and counters at 1, both lists would outlast this start after the
    // tutorial; that they go shows the tutorial rule at work.
    user->serverBestFriendGetTime = 5;
    user->guestListUseCount = 1;
    user->bestFriendListUseCount = 1;
    ds->guestList = {{{"USER_ID", "g"}}};
    ds->multiSearchedfriendInfo = {{{"USER_ID", "b"}}};
    startOnce();
    EXPECT_EQ(user->guestListUseCount, 0);
    EXPECT_EQ(user->bestFriendListUseCount, 0);
    EXPECT_TRUE(ds->getGuestList().empty());
    EXPECT_TRUE(ds->getMultiSearchedfriendInfo().empty());
}

TEST_F(LiveStartStepsTest, TwoQuickPressesStartOnce) {
    addRecord(kSong, kLevel, 4);
    NodeGameLiveUnitSelect* panel = startOnce();
    tap(966, 74);
    // Calls the handler itself, since a tap cannot reach the button once it is hidden; the second
    // start has to be refused inside the method too.
    panel->gotoLiveStart();
    EXPECT_EQ(goneLive(layer), 1);
    EXPECT_EQ(analyticsCalls().size(), 1u);
    EXPECT_TRUE(DataUser::getInstance()->isPlayCountPending);
    EXPECT_TRUE(panel->isAnimating);
    EXPECT_FALSE(panel->startButton->isVisible());
}

// ------------------------------------------------------------------------------------ autoplay confirmation

class AutoplayConfirmTest : public LiveStartStepsTest {
protected:
    // Both values are needed for the question: the first turns autoplay on, the second makes the
    // start ask about it.
    void SetUp() override {
        LiveStartStepsTest::SetUp();
        AppData::setInt("AUTOPLAY_SWITCH", 1);
        AppData::setInt("AUTOPLAY_SWITCH_CONFIRM", 1);
    }
    // Presses start on the scene's unit confirm; whether the confirmation opened.
    bool pressStart(GameLiveSelectScene* scene) {
        tap(966, 74);
        // Read before any frame: without the confirmation the next frames replace the scene.
        const bool asked = scene->getChildByTag(OverlayTag::kPopup) != nullptr;
        if (asked) step(6);  // the pop-up has popped in
        return asked;
    }
    // The pop-up is laid out around the middle of the screen: the box is at x 396, yes at 688 and
    // no at 448.
    void tick() { tap(kW / 2 - 172, 234); }
    void yes() { tap(kW / 2 + 120, 130); }
    void no() { tap(kW / 2 - 120, 130); }
};

TEST_F(AutoplayConfirmTest, TickedYesStopsAskingAndStartsWithAutoplay) {
    addRecord(kSong, kLevel, 4);
    GameLiveSelectScene* scene = openUnitStep();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(pressStart(scene));
    // A reference into the scene, so it is read before the answer, which replaces that scene with
    // the live.
    const Record& d = scene->popupDescription;
    EXPECT_EQ(d.at("type").asInt(), 4);
    EXPECT_EQ(textOf(d, "bg"), "image/live/popup_auto_confirm.png");
    EXPECT_EQ(textOf(d, "check_off"), "image/live/btn_checkbox_off.png");
    EXPECT_EQ(textOf(d, "check_on"), "image/live/btn_checkbox_on.png");
    EXPECT_EQ(textOf(d, "key"), "AUTOPLAY_SWITCH_CONFIRM");
    // Yes sends this event to the scene; the empty negative selector below means that no just
    // closes the pop-up.
    EXPECT_EQ(textOf(d, "positiveSelector"), "gotoLiveDone");
    EXPECT_EQ(textOf(d, "negativeSelector"), "");
    EXPECT_FALSE(DataUser::getInstance()->isPlayCountPending) << "nothing to count before the answer";
    // The panel is not locked while the question is open, so the start can be pressed again after
    // a no.
    EXPECT_FALSE(scene->unitConfirmPanel->isAnimating);

    tick();
    yes();
    // The ticked box is stored under the pop-up's "key" when yes is pressed: 0 means do not ask
    // again.
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH_CONFIRM"), 0);
    ASSERT_TRUE(runUntil([] { return liveRunning(); }));
    EXPECT_EQ(live.autoplay, 1);
    EXPECT_TRUE(live.playCountPending);

    // Drops the running live and its scene but not the stored settings, which is why the second
    // start can find the 0.
    testsupport::resetEngine();
    scene = openUnitStep();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(pressStart(scene)) << "the next start does not ask";
    ASSERT_TRUE(runUntil([] { return liveRunning(); }));
    // Counts the lives over both starts, so the second one really was built anew.
    EXPECT_EQ(live.made, 2);
}

TEST_F(AutoplayConfirmTest, UntickedYesAsksAgainAndNoAfterTheTutorialStays) {
    GameLiveSelectScene* scene = openUnitStep();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(pressStart(scene));
    no();
    // The pop-up is gone one frame after the answer.
    step(1);
    EXPECT_EQ(scene->getChildByTag(OverlayTag::kPopup), nullptr);
    EXPECT_FALSE(liveRunning());
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH"), 1);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH_CONFIRM"), 1);
    ASSERT_TRUE(pressStart(scene)) << "start asks again";
    yes();
    ASSERT_TRUE(runUntil([] { return liveRunning(); }));
    // Yes with an empty box leaves the value at 1, so the start after the reset below asks once
    // more.
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH_CONFIRM"), 1);

    testsupport::resetEngine();
    scene = openUnitStep();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(pressStart(scene));
}

TEST_F(AutoplayConfirmTest, NoDuringTheTutorialSwitchesAutoplayOffAndStarts) {
    // Set before the scene opens; with the tutorial unfinished the pop-up gets a negative
    // selector, so no leads to the live as well instead of back to the panel.
    DataUser::getInstance()->isTutorialEnd = false;
    DataUser::getInstance()->tutorialStep = 5;
    GameLiveSelectScene* scene = openUnitStep();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(pressStart(scene));
    EXPECT_EQ(textOf(scene->popupDescription, "negativeSelector"), "gotoLiveDoneOffAutoSwith");
    no();
    ASSERT_TRUE(runUntil([] { return liveRunning(); }));
    // No turns the stored switch itself off, so it holds beyond this live.
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH"), 0);
    EXPECT_EQ(live.autoplay, 0);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH_CONFIRM"), 1) << "no does not store the box";
}

// ------------------------------------------------------------------------------------ coop battle check

TEST_F(LiveStartStepsTest, CoopEventCountsUntilSecond58OfItsLastMinute) {
    // The event row below points here through its EVENT_ID 42. BATTLE_TIME is in minutes and sets
    // the end of the battle checked further down.
    writeTable("master_coop_master.json", json::array({{{"ID", 42}, {"BATTLE_TIME", 30}}}));
    writeTable("master_events.json", json::array({{{"ID", 1},
                                                   {"TYPE", 4},
                                                   {"EVENT_ID", 42},
                                                   {"START_YEAR", 2024},
                                                   {"START_MONTH", 3},
                                                   {"START_DAY", 1},
                                                   {"START_HOUR", 0},
                                                   {"START_MINUTE", 0},
                                                   {"END_YEAR", 2024},
                                                   {"END_MONTH", 4},
                                                   {"END_DAY", 1},
                                                   {"END_HOUR", 20},
                                                   {"END_MINUTE", 0}}}));
    // The start time in this reply is the base of the battle's end: 1000 + 30 * 60 = 2800.
    server.replyJson("/api/v1/coop/status/", R"({"status":"OK","started":1,"finished":0,"startdate":1000})");
    const time_t lastMinute = testsupport::kPinnedTime + 8 * 3600;  // 20:00:00 in Japan
    // The two sides of the limit: at 20:00:58 the event still counts and the server is asked, at
    // 20:00:59 it is over although the minute is not.
    struct Case {
        int second;
        bool asked;
    } cases[] = {{58, true}, {59, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        GameLiveSelectScene* scene = openScene();
        ASSERT_NE(scene, nullptr);
        // Pinned after the scene has opened, so only the start of the live sees the last minute.
        engine::Clock::pin(lastMinute + c.second);
        // Emptied, so values handed over in the previous case cannot satisfy the checks of this
        // one.
        live = LiveHandOver();
        // The server's log runs on through both cases, so the difference is compared and not the
        // total.
        const size_t before = server.requestCount("/api/v1/coop/status/");
        scene->eventFromView("gotoLive", nullptr);
        if (c.asked) {
            // Read before any frame runs: the event id and the request's parameters are set within
            // the event itself.
            EXPECT_EQ(scene->coopEventId, 42);
            EXPECT_EQ(intOf(DataServer::getInstance()->getCoopEventStatusParams, "GET_LIST"), 0);
            EXPECT_EQ(intOf(DataServer::getInstance()->getCoopEventStatusParams, "MODIFY"), 0);
            ASSERT_TRUE(runUntil([] { return liveRunning(); }));
            const std::string body = server.lastRequest("/api/v1/coop/status/").body;
            EXPECT_NE(body.find(R"("eventid":"42")"), std::string::npos);
            EXPECT_NE(body.find(R"("list": 0, "mod": 0)"), std::string::npos);
            EXPECT_TRUE(live.isCoopEventLive);
            EXPECT_EQ(live.coopEventBattleEndTime, 2800);
        } else {
            // A single frame is enough because no reply has to be waited for.
            step(1);
            EXPECT_TRUE(liveRunning()) << "at once";
            EXPECT_FALSE(live.isCoopEventLive);
        }
        EXPECT_EQ(server.requestCount("/api/v1/coop/status/"), before + (c.asked ? 1 : 0));
        testsupport::resetEngine();
        // Back to the usual time, so the next case opens its scene under the same conditions.
        engine::Clock::pin(testsupport::kPinnedTime);
    }
}

// ------------------------------------------------------------------------------------ end to end

TEST_F(LiveStartStepsTest, FromTheSongDiscToTheLive) {
    // Takes off the recording panel set in SetUp, so the real guest select is built and can be
    // tapped.
    SceneRegistry::setPanel("NodeGameLiveGuestSelect", nullptr);
    // The preview needs the cue sheet on disk; without the file nothing would play and there would
    // be nothing to stop at the start.
    markDownloaded(kSong);
    replyGuests({{"g1", true, 1003, 10, 300, 300, 300}, {"g2", false, 1002, 10, 100, 100, 100}});
    // The order matters: the first row is tapped below and has to be "g1".
    AppData::setInt("GUEST_SORT_TYPE_INDEX", 4);
    GameLiveSelectScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    AppData::setInt("systemMode", 1);
    scene->eventFromView("onPlaySampleMusic", nullptr);
    // An id of -1 means that nothing is playing.
    ASSERT_TRUE(runUntil([&] { return scene->previewPlaybackId != -1; })) << "the preview plays";

    // OK on the disc at rest at the chosen difficulty.
    NodeGameLiveMusicSelect* songs = scene->songSelectPanel.get();
    ASSERT_TRUE(
        runUntil([&] { return songs->musicSelector && songs->musicSelector->canAction() && !songs->isAnimating; }));
    ASSERT_EQ(songs->musicSelector->musicId, kSong);
    // Set directly on the panel, as the difficulty shown is what OK confirms.
    songs->currentDifficulty = kLevel;
    engine::Node* ok = songs->musicSelector->getChildByTag(NodeMusicSelector::kOkTag);
    ASSERT_NE(ok, nullptr);
    // The position is taken from the node, so the tap follows the button if the layout changes.
    const engine::Vec2 okAt = ok->convertToWorldSpace(engine::Vec2(0, 0));
    tap(okAt.x, okAt.y);
    // The song select slides out, then the guest list arrives.
    ASSERT_TRUE(runUntil([&] { return guestPanel(scene) && guestPanel(scene)->isListBuilt; }));
    NodeGameLiveGuestSelect* guests = guestPanel(scene);
    EXPECT_FALSE(songs->isVisible());
    stepSeconds(0.25);
    engine::Node* row0 = guests->scrollView->getChildByTag(NodeGameLiveGuestSelect::kContainerTag)->getChildByTag(0);
    const engine::Vec2 at = row0->convertToWorldSpace(engine::Vec2(0, 0));
    tap(at.x, at.y);
    stepSeconds(0.45);  // the guest select slides out, the unit confirm in
    ASSERT_NE(scene->unitConfirmPanel.get(), nullptr);

    // Cleared just before the start, so the stop and the release counted at the end belong to the
    // press and the change to the live.
    engine::SoundMiddleware::log().clear();
    tap(966, 74);
    ASSERT_TRUE(runUntil([] { return liveRunning(); }));
    EXPECT_EQ(live.made, 1);
    EXPECT_EQ(live.musicId, kSong);
    EXPECT_EQ(live.difficulty, kLevel);
    EXPECT_EQ(live.guestId, "g1");
    // The status of "g1", the guest listed with true; "g2" was given false.
    EXPECT_EQ(intOf(live.guest, "GUEST_STATUS"), 1);
    EXPECT_EQ(live.partyId, 1);
    EXPECT_EQ(live.boostItemId, 0);
    EXPECT_FALSE(live.isCheckPlay);
    EXPECT_TRUE(live.playCountPending);
    EXPECT_EQ(live.autoplay, 0);
    // The preview runs on through the guest and unit steps and is stopped and unloaded just once,
    // not again when the scene goes.
    EXPECT_EQ(engine::SoundMiddleware::log().count("player.stop"), 1u);
    EXPECT_EQ(engine::SoundMiddleware::log().count("releaseCueSheet"), 1u);
}

// The entry's server check fails once in each way a reply can, and the network-error alert's retry
// is answered in the step that chooses the difficulty, as the road's scripts answer the pop-ups
// that may come (tapuntil): the song select built on the retry's answer takes the difficulty
// chosen on it, and the live starts with that difficulty.
TEST_F(LiveStartStepsTest, AfterAFailedEntryCheckTheDifficultyChosenIsTheOneThatPlays) {
    SceneRegistry::setPanel("NodeGameLiveGuestSelect", nullptr);
    markDownloaded(kSong);
    replyGuests({{"g1", true, 1003, 10, 300, 300, 300}});
    // The client is shared by the whole process, so its time-outs are kept here and put back at
    // the end. The getters give seconds and the setter takes milliseconds, hence the factor 1000.
    engine::network::HttpClient* http = engine::network::HttpClient::getInstance();
    const long connectMs = http->getTimeoutForConnect() * 1000L;
    const long readMs = http->getTimeoutForRead() * 1000L;
    const std::string info = testsupport::serverInfoReply(5, false);
    using testsupport::ScriptedReply;
    // A page sent with status 200: the status looks like success, so only the content shows that
    // the check failed.
    ScriptedReply html = ScriptedReply::text("<html><body>502 Bad Gateway</body></html>", 200);
    html.contentType = "text/html";
    const struct {
        const char* name;
        ScriptedReply failed;
    } cases[] = {
        {"500", ScriptedReply::json("", 500)},
        {"cut", ScriptedReply::json(info).dropped()},
        {"time-out", ScriptedReply::json(info).withDelay(2500)},  // past the read time-out
        {"garbled", ScriptedReply::json(info.substr(0, info.size() / 2) + "\x01\xff")},
        {"HTML", html},
        {"empty", ScriptedReply::json("")},
    };
    // The script presses difficulty 2 before OK, and answers the alert with retry if it is in the
    // way at either point.
    const std::string chooseAndConfirm = "tapuntil 20 " + std::to_string(OverlayTag::kAlert) +
                                         "/retry NodeGameLiveMusicSelect/difficulty2 NodeMusicSelector/onOK";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetEngine();
        // 2000 ms to connect and 300 ms to read, so the reply held back for 2500 ms runs into the
        // read limit.
        http->setTimeoutsMs(2000, 300);  // the time-out comes within a second, not after 30 s
        DataUser::getInstance()->selectedMusicId = kSong;
        // Starts from 1, so a 2 in the live can only come from the choice made on the rebuilt song
        // select.
        DataUser::getInstance()->selectedDifficulty = 1;
        live = LiveHandOver();
        // The first request gets the failure and the retry gets the valid reply.
        server.replySequence("/info/info_android.php", {c.failed, ScriptedReply::json(info)});
        // Not through openScene, which waits for the song select: that comes only once the alert
        // has been answered, and the script below does this.
        auto* scene = dynamic_cast<GameLiveSelectScene*>(
            SceneRegistry::mainLayerOf(runScene(GameLiveSelectScene::createScene())));
        ASSERT_NE(scene, nullptr);
        std::ostringstream out;
        engine::ScriptConsole console(out);
        console.execute(chooseAndConfirm);
        // Stops here with the console's output, as a script that failed leaves no confirmed song
        // for the steps below.
        ASSERT_FALSE(console.failed()) << out.str();
        ASSERT_NE(scene->songSelectPanel.get(), nullptr);
        EXPECT_EQ(scene->songSelectPanel->currentDifficulty, 2) << "the difficulty shown when the song was confirmed";

        ASSERT_TRUE(runUntil([&] { return guestPanel(scene) && guestPanel(scene)->isListBuilt; }));
        stepSeconds(0.25);
        engine::Node* row0 =
            guestPanel(scene)->scrollView->getChildByTag(NodeGameLiveGuestSelect::kContainerTag)->getChildByTag(0);
        const engine::Vec2 at = row0->convertToWorldSpace(engine::Vec2(0, 0));
        tap(at.x, at.y);
        stepSeconds(0.45);
        ASSERT_NE(scene->unitConfirmPanel.get(), nullptr);
        tap(966, 74);
        ASSERT_TRUE(runUntil([] { return liveRunning(); }));
        EXPECT_EQ(live.musicId, kSong);
        EXPECT_EQ(live.difficulty, 2);
        // The failed check and its one retry: the entry did not run again.
        EXPECT_EQ(server.requestCount("/info/info_android.php"), 2u);
        // The request log starts at zero for the next case, which again expects exactly two.
        server.clearLog();
        // Lets a request that is still running end before the next case resets the engine under
        // it.
        ASSERT_TRUE(runUntil([] { return engine::MainThread::workInFlight() == 0; }));
    }
    // Other tests in the same process get the former time-outs back.
    http->setTimeoutsMs(connectMs, readMs);
}

}  // namespace
