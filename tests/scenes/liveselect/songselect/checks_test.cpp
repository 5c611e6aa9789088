// The song select's per-frame checks (new songs, cheer ranking rewards, the store review), the
// tutorial name entry against the loopback game server, and the panel's buttons (the event-top
// button over the carousel too).
#include <gtest/gtest.h>

#include "scenes/liveselect/LiveSelectFixture.h"
#include "support/FaultSweep.h"
#include "app/AppPlatform.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/EditBox.h"
#include "platform/Menu.h"
#include "platform/NodePath.h"
#include "support/TinyPng.h"
#include "widgets/NodeCommonMissionList.h"

namespace {

using namespace liveselecttest;
using records::intOf;
using records::textOf;

// Helpers for reading what the recording scene has captured. The tests drive the panel by writing
// its selectState and stepping one frame, then look at the popup, the scene events and the sounds
// that the frame left behind.
class SongChecksTest : public LiveSelectTest {
protected:
    // Counts exact matches of the whole path over the entire play log. Tests that share the log
    // with earlier actions therefore take a count first and compare against it, as in opened + 1.
    int effects(const std::string& name) const {
        int n = 0;
        for (const std::string& path : playedPaths()) n += path == "sound/se/" + name + ".mp3" ? 1 : 0;
        return n;
    }
    // The open flag is checked first, so a description left behind by a closed popup is not
    // mistaken for a new one. With no scene or no open popup the result is an empty record.
    Record popup() const { return layer && layer->isPopupOpen ? layer->popupDescription : Record(); }
    // The scene events but the preview requests of the song info.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const std::string& event : layer->events)
            if (event != "onPlaySampleMusic") out.push_back(event);
        return out;
    }
    // The panel on the recording scene, its carousel at rest; the scene passes the name check's
    // answers on as the live select scene does.
    RecordingMusicSelect* openAtRest() {
        RecordingMusicSelect* panel = openPanel();
        // Only the two answers of the name entry go back to the panel; other events are merely
        // recorded. The lambda keeps a plain pointer to the panel, so it must not be called once
        // that panel is gone.
        layer->onEvent = [panel](const std::string& event) {
            if (event == "onCheckUserRegComplete" || event == "onPostUserInfoComplete")
                panel->eventFromView(event, nullptr);
        };
        // An EXPECT is used because gtest's ASSERT macros return without a value and cannot stand
        // in a function that returns a pointer. If the carousel never comes to rest, the failure
        // is recorded and the panel is still returned.
        EXPECT_TRUE(runUntil([&] { return panel->musicSelector && panel->musicSelector->canAction() && !panel->isAnimating; }));
        return panel;
    }
};

// ===================================================================================== new songs

TEST_F(SongChecksTest, NewSongCheckOpensOneSongWithItsMessage) {
    struct Case {
        const char* what;
        std::vector<int> levels;
        // The text depends on which difficulties of the song open together. Levels 1 and 2 give
        // the title alone, level 1 by itself adds EASY and level 4 by itself adds EXPERT. Level 5
        // by itself gives an empty message, yet the popup and its sound are still expected.
        const char* message;
    } cases[] = {
        {"two difficulties", {1, 2}, "「T」\nが開放されました"},
        {"EASY alone", {1}, "「T」\nEASY\nが開放されました"},
        {"EXPERT alone", {4}, "「T」\nEXPERT\nが開放されました"},
        {"MOTHER alone", {5}, ""},
    };
    DataUser* user = DataUser::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case stored songs 10 and 11. Without this delete they would already be
        // owned and the check would find nothing new.
        userdb::UserDb::write("DELETE FROM userMusic", {});
        json titles = json::array({titleRow(1, 1)});
        for (int level : c.levels) titles.push_back(titleRow(10, level, {{"TITLE", "T"}, {"OPEN_RANK", 5}}));
        titles.push_back(titleRow(11, 1, {{"OPEN_RANK", 5}}));
        titles.push_back(titleRow(9999, 1));
        writeTitles(titles);
        // Songs 10 and 11 need rank 5. Entering at rank 4 keeps them locked while the panel opens,
        // so the check under test is the one that finds them.
        user->userRank = 4;
        RecordingMusicSelect* panel = openAtRest();
        // The rank is raised between the entry and the check.
        user->userRank = 5;
        // Closes whatever the entry may have opened, so that the popup read below can only come
        // from the check.
        layer->closePopup();
        const int opened = effects("se_open_music");
        // State 1 makes the next frame look for new songs. A find opens the popup and sets the
        // state back to 0, so the next song waits until the state is 1 again. Finding nothing
        // moves on to state 6, the rewards, which falls to 0 when there are none.
        panel->selectState = 1;
        step(1);
        const Record shown = popup();
        EXPECT_EQ(intOf(shown, "type"), 24);
        EXPECT_EQ(intOf(shown, "id"), 10);
        EXPECT_EQ(textOf(shown, "positiveSelector"), "onNewDiscPopClose");
        EXPECT_EQ(textOf(shown, "message"), c.message);
        EXPECT_EQ(effects("se_open_music"), opened + 1);
        EXPECT_EQ(panel->selectState, 0);
        // One check stores each opened difficulty of the song: for levels 1 and 2, both rows of
        // song 10 must exist after a single frame.
        for (int level : c.levels) EXPECT_EQ(intOf(user->userMusic_get(10, level), "MUSIC_ID"), 10);
        EXPECT_EQ(intOf(user->userMusic_get(11, 1), "MUSIC_ID"), 0) << "the second song waits";
        layer->closePopup();

        // The next check opens the second song; then nothing is left and the rewards follow.
        panel->selectState = 1;
        step(1);
        EXPECT_EQ(intOf(popup(), "id"), 11);
        layer->closePopup();
        panel->selectState = 1;
        step(1);
        EXPECT_EQ(panel->selectState, 6);
        step(1);
        EXPECT_EQ(panel->selectState, 0);
        panel->removeFromParent();
    }
}

TEST_F(SongChecksTest, NewSongsThatCannotBeStoredShowTheSaveFailureInsteadOfTheNotice) {
    DataUser* user = DataUser::getInstance();
    writeTitles(json::array({titleRow(1, 1), titleRow(10, 1, {{"TITLE", "T"}, {"OPEN_RANK", 5}}), titleRow(9999, 1)}));
    user->userRank = 4;
    RecordingMusicSelect* panel = openAtRest();
    user->userRank = 5;
    layer->closePopup();
    const int opened = effects("se_open_music");
    // The file is locked only while the lambda runs, so the one frame that tries to store the song
    // fails and everything after it can write again.
    testsupport::withSaveFault(testsupport::SaveFault::LockedFile, [&] {
        panel->selectState = 1;
        step(1);
    });
    EXPECT_EQ(textOf(popup(), "title"), "保存エラー");
    EXPECT_EQ(effects("se_open_music"), opened) << "no new-song sound";
    EXPECT_EQ(panel->selectState, 0);
    // The failed store must leave no opened song pending, otherwise a later frame could still
    // announce a song that was never saved.
    EXPECT_FALSE(panel->songOpenedPending);
    EXPECT_EQ(intOf(user->userMusic_get(10, 1), "MUSIC_ID"), 0) << "not stored";
    layer->closePopup();
    // Once the file can be written again the next check opens the song with its notice (the failed
    // store put the working state back to the stored one, the rank among it).
    user->userRank = 5;
    panel->selectState = 1;
    step(1);
    EXPECT_EQ(intOf(popup(), "type"), 24);
    EXPECT_EQ(intOf(user->userMusic_get(10, 1), "MUSIC_ID"), 10);
}

TEST_F(SongChecksTest, StoreReviewOncePerPanelAndNeverInTheTutorial) {
    writeSongs({1, 2});
    DataUser* user = DataUser::getInstance();
    user->serverStoreReviewPop = 1;
    user->userRank = 20;
    RecordingMusicSelect* panel = openPanel();
    user->isTutorialEnd = false;
    step(5);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kReview), nullptr);
    // Frames spent in the tutorial must not use up the panel's single review check. If the flag
    // were set here, the review could not appear once the tutorial ends.
    EXPECT_FALSE(panel->reviewChecked);
    user->isTutorialEnd = true;
    step(1);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kReview), nullptr);
    layer->closeReviewPopup();
    // The conditions for the review still hold after it is closed, so these extra frames show that
    // the panel itself remembers having asked.
    step(5);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kReview), nullptr);
}

// ===================================================================================== cheer rewards

TEST_F(SongChecksTest, CheerRewardsOfEveryEventAreListedOnceAndTheLastIsAsked) {
    writeSongs({1, 2});
    auto event = [](int id, int reward) {
        return json{{"ID", id},           {"START_YEAR", 2024}, {"START_MONTH", 3},  {"START_DAY", 1},
                    {"START_HOUR", 0},    {"START_MINUTE", 0},  {"END_YEAR", 2024},  {"END_MONTH", 4},
                    {"END_DAY", 30},      {"END_HOUR", 0},      {"END_MINUTE", 0},   {"PICKUP_TYPE", 1},
                    {"ICON", "icon"},     {"TEXT", "text"},     {"POINTUSER_REWARD", reward}};
    };
    writeTable("master_ranking_event.json", json::array({event(3, 11), event(5, 12)}));
    DataUser* user = DataUser::getInstance();
    // Status 9 marks a reward already listed. Event 3 has one such row (100 points) and one open
    // row (200), and event 5 has one open row (50), so the expected list is 200, then 50. The
    // first element is spelled out as a tuple to give the braced list its element type.
    for (auto [eventId, point, status] : {std::tuple{3, 100, 9}, {3, 200, 0}, {5, 50, 0}}) {
        user->userRankingEventPointReward_insert(
            {{"EVENT_ID", eventId}, {"POINT", point}, {"STATUS", status}, {"SYSTEM_FIRST_TIME", 1}});
    }
    // The reply must be in place before the frame that sends the request.
    server.replyJson("/api/v1/cheers/rankingtotal/", R"({"status":"OK"})");
    RecordingMusicSelect* panel = openAtRest();
    // Starts directly at the reward step, skipping the search for new songs.
    panel->selectState = 6;
    step(1);
    ASSERT_EQ(user->rankingEventRewardList.size(), 2u);
    EXPECT_EQ(intOf(user->rankingEventRewardList[0], "POINT"), 200);
    EXPECT_EQ(intOf(user->rankingEventRewardList[1], "POINT"), 50);
    // Listing a reward also marks it with status 9, which is what keeps it from being listed again
    // on the next pass.
    for (int eventId : {3, 5})
        for (const Record& row : user->userRankingEventPointReward_get(eventId)) EXPECT_EQ(intOf(row, "STATUS"), 9);
    // Both events had open rewards, but the result fields hold a single event. The last one wins:
    // event 5 with its POINTUSER_REWARD of 12, not event 3 with 11.
    EXPECT_EQ(user->rankingEventResultEventId, 5);
    EXPECT_EQ(user->rankingEventResultParam, 12);
    EXPECT_EQ(user->rankingEventResultGirlId, 0);
    const Record& asked = DataServer::getInstance()->getCheersEventRankingGroupParams;
    EXPECT_EQ(intOf(asked, "EVENT_ID"), 5);
    EXPECT_EQ(textOf(asked, "CALLBACK"), "onGetCheersEventRankingCharaCompleteToResult");
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/api/v1/cheers/rankingtotal/") == 1; }));
    step(10);
    // State 7 holds while the result is on show. The server's answer and ten more frames do not
    // end it; only the close event below does.
    EXPECT_EQ(panel->selectState, 7);

    // Closing goes back to state 6 for another pass. Each row now has status 9, so that pass
    // empties the list, sends no second request and ends at state 0.
    panel->eventFromView("onCloseRankingEventResult", nullptr);
    EXPECT_EQ(panel->selectState, 6);
    step(1);
    EXPECT_EQ(panel->selectState, 0);
    EXPECT_TRUE(user->rankingEventRewardList.empty());
    step(5);
    EXPECT_EQ(server.requestCount("/api/v1/cheers/rankingtotal/"), 1u);
}

// ===================================================================================== name entry

TEST_F(SongChecksTest, TutorialNameEntryChecksStoresAndPostsTheTrimmedName) {
    writeSongs({1});
    DataUser* user = DataUser::getInstance();
    RecordingMusicSelect* panel = openAtRest();
    // The tutorial is switched on only after the panel is at rest. At step 3, sub-step 1, state 1
    // opens the name entry, and the sub-step moves to 2 as it appears.
    user->isTutorialEnd = false;
    user->tutorialStep = 3;
    user->tutorialSubStep = 1;
    panel->selectState = 1;
    step(1);
    EXPECT_EQ(user->tutorialSubStep, 2);
    ASSERT_NE(panel->nameInputLayer, nullptr);
    ASSERT_NE(panel->nameEditBox, nullptr);
    EXPECT_EQ(panel->nameInputLayer->getLocalZOrder(), 999999999);
    EXPECT_EQ(panel->nameEditBox->getMaxLength(), 10);
    EXPECT_EQ(panel->selectState, 0);
    // Holding a reference keeps the overlay alive after the panel lets go of it, so its parent can
    // still be read at the end. It also means an equal pointer really is the same node and not a
    // new one at a reused address.
    engine::RefPtr<engine::Node> overlay(panel->nameInputLayer);
    panel->selectState = 1;  // a second check opens nothing more
    step(1);
    EXPECT_EQ(panel->nameInputLayer, overlay.get());

    const int sounds = effects("se_btn_positive");
    // Nothing remains of this text after trimming, so the press is ignored: no sound, no request,
    // and the sub-step stays at 2.
    panel->nameEditBox->setText(" \t\r\n ");
    panel->onNameEdit(nullptr);
    step(2);
    EXPECT_EQ(effects("se_btn_positive"), sounds);
    EXPECT_EQ(server.requestCount("/api/v1/user/regcheck/"), 0u);
    EXPECT_EQ(user->tutorialSubStep, 2);

    // A refused name keeps the overlay at sub-step 3.
    const std::string before = textOf(user->userInfo_get(), "USER_NAME");
    // Any answer but OK would do for a refusal only if the panel treats it so; this test pins the
    // status 12112.
    server.replyJson("/api/v1/user/regcheck/", R"({"status":"12112"})");
    panel->nameEditBox->setText(" 名前 ");
    panel->onNameEdit(nullptr);
    EXPECT_EQ(panel->enteredName, "名前");
    // The refusal may show up as a recorded description or as a popup node on the scene, so either
    // one ends the wait.
    ASSERT_TRUE(runUntil([&] { return !popup().empty() || layer->getChildByTag(OverlayTag::kPopup); }));
    EXPECT_EQ(user->tutorialSubStep, 3);
    EXPECT_EQ(panel->nameInputLayer, overlay.get());
    EXPECT_EQ(textOf(user->userInfo_get(), "USER_NAME"), before);
    EXPECT_EQ(server.requestCount("/api/v1/user/update2/"), 0u);
    layer->closePopup();
    step(2);

    server.replyJson("/api/v1/user/regcheck/", R"({"status":"OK"})");
    server.replyJson("/api/v1/user/update2/", R"({"status":"OK"})");
    // The edit box was not touched since the refusal, so this retries the same name from sub-step
    // 3. The name check now passes, the update is posted after it, and only then is the start
    // popup of type 38 shown.
    panel->onNameEdit(nullptr);
    ASSERT_TRUE(runUntil([&] { return intOf(popup(), "type") == 38; }));
    EXPECT_NE(server.lastRequest("/api/v1/user/regcheck/").body.find("名前"), std::string::npos);
    EXPECT_NE(server.lastRequest("/api/v1/user/update2/").body.find(R"("username":"名前")"), std::string::npos);
    EXPECT_EQ(textOf(user->userInfo_get(), "USER_NAME"), "名前");
    EXPECT_EQ(user->tutorialSubStep, 4);
    EXPECT_EQ(panel->nameInputLayer, nullptr);
    EXPECT_EQ(overlay->getParent(), nullptr);
    const Record shown = popup();
    EXPECT_EQ(textOf(shown, "title"), "ライブ開始！");
    EXPECT_EQ(textOf(shown, "message"), "それでは名前さん、\nいざ練習ライブを始めましょう！\n準備はよろしいですか？");
    EXPECT_EQ(textOf(shown, "positiveSelector"), "onCloseTutorial3");
}

// ===================================================================================== buttons

TEST_F(SongChecksTest, ButtonsNeedTheCarouselAtRestAndASong) {
    writeSongs({1, 2});
    // Only song 1 has a store address, which is why the store button is later pressed with that
    // song in the centre.
    writeTable("master_music.json", json::array({{{"ID", 1}, {"GROUP_ID", 1}, {"STORE_ANDROID", "market://song1"}},
                                                 {{"ID", 2}, {"GROUP_ID", 1}}}));
    writeTable("master_mission.json", json::array({{{"ID", 1}, {"MISSION_SCORE_C", 1000}}}));
    RecordingMusicSelect* panel = openAtRest();
    DataUser* user = DataUser::getInstance();
    engine::RefPtr<engine::Node> favouritesTab(engine::Node::create());
    // The tab handler reads the tag of the pressed node to tell the tabs apart; 3 is the
    // favourites.
    favouritesTab->setTag(3);
    const std::vector<std::string> songButtons = {"onRanking", "onMission", "onInfo", "onStore",
                                                  "onGotoScoreEventTop"};

    // Refused: the carousel turning, or a campaign disc in the centre; no sound at all.
    const size_t played = playedPaths().size();
    panel->musicSelector->leftSteps = 2;
    for (const std::string& name : songButtons) panel->onButton(name, nullptr);
    panel->onButton("onLiveType", favouritesTab.get());
    panel->musicSelector->leftSteps = 0;
    const int centre = panel->musicSelector->musicId;
    panel->musicSelector->musicId = -1;
    for (const std::string& name : songButtons) panel->onButton(name, nullptr);
    EXPECT_EQ(playedPaths().size(), played);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(layer->getChildByTag(99999993), nullptr);

    // The favourites tab without a favourite: its sound and the notice, nothing else.
    user->liveType = 0;
    // The centre still holds -1 here, the value that blocked the song buttons. The tab works all
    // the same: it needs the carousel at rest but no song. The live type stays 0 because there is
    // nothing to switch to.
    panel->onButton("onLiveType", favouritesTab.get());
    EXPECT_EQ(effects("se_btn_positive"), 1);
    EXPECT_EQ(textOf(popup(), "title"), "未登録");
    EXPECT_EQ(textOf(popup(), "message"), "お気に入り登録している楽曲はありません。");
    EXPECT_EQ(textOf(popup(), "positiveSelector"), "onCloseFavoriteAlert");
    EXPECT_EQ(user->liveType, 0);
    layer->closePopup();
    panel->musicSelector->musicId = centre;

    panel->currentDifficulty = 3;
    panel->onButton("onRanking", nullptr);
    // The request is built from the centred song and the current difficulty, and asks for 20 rows
    // from the start.
    EXPECT_EQ(user->musicRankingRequest, (Record{{"EVENT_ID", 0}, {"MUSIC_ID", centre}, {"DIFFICULTY", 3},
                                                 {"OFFSET", 0}, {"COUNT", 20}}));
    // The event list has not been cleared since the panel opened, so this also shows that the
    // favourites notice sent no scene event.
    EXPECT_EQ(sent(), std::vector<std::string>{"onNormalRanking"});

    panel->onButton("onMission", nullptr);
    engine::Node* missions = layer->getChildByTag(99999993);
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(missions->getLocalZOrder(), 999999999);
    ASSERT_FALSE(missions->getChildren().empty());
    engine::Node* inner = missions->getChildren().front();
    NodeCommonMissionList* list = nullptr;
    engine::MenuItem* ok = nullptr;
    // The children are searched by type and tag rather than by position. The list is the first
    // child of its type, and the OK button is the first child of the node tagged 200.
    for (engine::Node* child : inner->getChildren()) {
        if (!list) list = dynamic_cast<NodeCommonMissionList*>(child);
        if (child->getTag() == 200 && !child->getChildren().empty())
            ok = dynamic_cast<engine::MenuItem*>(child->getChildren().front());
    }
    ASSERT_NE(list, nullptr);
    ASSERT_NE(ok, nullptr);
    // The window grows from scale 0 to 1 within 0.2 seconds, so its scale is read before and after
    // that time.
    EXPECT_FLOAT_EQ(inner->getScale(), 0.0f);
    stepSeconds(0.2);
    EXPECT_FLOAT_EQ(inner->getScale(), 1.0f);
    ok->activate();
    EXPECT_EQ(layer->getChildByTag(99999993), nullptr);
    EXPECT_EQ(effects("se_btn_negative"), 1);

    panel->onButton("onInfo", nullptr);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kMusicDetail), nullptr);
    EXPECT_EQ(intOf(layer->popupDescription, "MUSIC_ID"), centre);
    layer->closeMusicDetailPopup();

    // Empties the platform log so that the single openURL expected below belongs to this press.
    app::Application::log().clear();
    panel->musicSelector->musicId = 1;
    panel->onButton("onStore", nullptr);
    const auto opened = app::Application::log().named("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args[0].asString(), "market://song1");

    // The event-top button stops the preview first, then leaves for the event's top.
    SceneRegistry::setStandIn("GameExchangeEventTopScene");  // the event screen without its rows goes home
    // Drops the events of the earlier buttons, so the preview stop must be the only one this press
    // sends. The scene itself changes during the frames that follow.
    layer->events.clear();
    panel->onButton("onGotoExchangeEventTop", nullptr);
    EXPECT_EQ(sent(), std::vector<std::string>{"onStopSampleMusic"});
    step(2);
    Base* running = SceneRegistry::runningMainLayer();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->getName(), "GameExchangeEventTopScene");
}

// A song information frame as wide as the screen puts the event-top button (710, 153 in the frame)
// over the carousel's right disc. The button is shown on top of the carousel and takes the tap:
// each event's button leads into its screen, and the carousel does not turn.
TEST_F(SongChecksTest, TheEventButtonOverTheCarouselTakesItsTap) {
    writeSongs({1, 2, 3});
    writePicture("image/live/frame_info_music.png", 1136, 190);
    DataUser* user = DataUser::getInstance();
    const struct {
        int kind;
        const char* picture;
        const char* button;
        const char* scene;
    } cases[] = {
        {1, "image/event/score/4/btn_event_top.png", "onGotoScoreEventTop", "GameScoreEventTopScene"},
        {2, "image/event/exchange/4/btn_event_top.png", "onGotoExchangeEventTop", "GameExchangeEventTopScene"},
        {3, "image/event/team_score/4/btn_event_top.png", "onGotoTeamScoreEventTop", "GameTeamScoreEventTopScene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        testsupport::resetEngine();
        layer = nullptr;  // the last case's scene went with the switch
        SceneRegistry::setStandIn(c.scene);
        // The folder follows the event kind and the 4 is liveEventDetailId. The picture is written
        // before the panel opens so that the button can be built with it.
        ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/" + c.picture, 200, 80));
        user->liveType = 0;
        user->liveEventType = c.kind;
        user->liveEventDetailId = 4;
        RecordingMusicSelect* panel = openAtRest();
        engine::Node* button = engine::findNodeByPath(panel, c.button);
        ASSERT_NE(button, nullptr);
        const engine::Vec2 at = engine::worldCentre(button);
        // The position is checked before the tap: if the layout moved the button off the disc, the
        // tap would no longer show which of the two takes it.
        EXPECT_FLOAT_EQ(at.x, 710.0f);  // over the right disc
        EXPECT_FLOAT_EQ(at.y, 153.0f);
        const int centre = panel->musicSelector->musicId;
        tap(at.x, at.y);
        // Read straight after the tap, before any further frame, so a turn that had begun could
        // not already have finished and gone unnoticed.
        EXPECT_EQ(panel->musicSelector->leftSteps, 0) << "the carousel took the tap";
        EXPECT_EQ(panel->musicSelector->musicId, centre);
        step(2);
        Base* running = SceneRegistry::runningMainLayer();
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(running->getName(), c.scene);
    }
}

}  // namespace
