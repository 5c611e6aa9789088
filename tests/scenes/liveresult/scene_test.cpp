// The result scene itself: its page chain, its three ways out, the friend-request confirmation
// and the after-live music.
#include "platform/ActivityBridge.h"
#include "platform/audio/AudioEngine.h"
#include "app/Manager.h"
#include "platform/Menu.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "scenes/liveresult/LiveResultFixture.h"
#include "scenes/liveresult/NodeGameLiveResultLove.h"
#include "scenes/liveresult/NodeGameLiveResultMission.h"
#include "scenes/liveresult/NodeGameLiveResultScore.h"
#include "scenes/liveresult/NodeGameLiveResultScoreEvent.h"

using nlohmann::json;

namespace resulttest {
namespace {

class ResultSceneTest : public LiveResultTest {};

// Holds for a page that is a direct child of the scene, on layer 1 and exactly at the origin, so
// one still sliding in would fail. A null page gives false instead of a crash, which lets the
// tests pass the scene's page pointers unchecked.
bool onScene(GameLiveResultScene* scene, engine::Node* page) {
    return page && page->getParent() == scene && page->getLocalZOrder() == 1 && page->getPosition() == engine::Vec2::ZERO;
}

TEST_F(ResultSceneTest, TheMissionsPageIsSkippedOnlyAfterTheTutorialWithoutARewardStep) {
    struct Case {
        bool tutorialEnd;
        bool reward;
        bool missions;
    };
    // Only the first case skips the missions page, since both conditions must hold: the tutorial
    // is over and there is no reward. A reward alone, or a running tutorial alone, is enough to
    // show it.
    for (const Case& c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "tutorial over " << c.tutorialEnd << ", reward " << c.reward);
        DataUser* user = DataUser::getInstance();
        user->isTutorialEnd = c.tutorialEnd;
        user->tutorialStep = c.tutorialEnd ? -1 : 5;
        user->liveGainMissionRewards.clear();
        if (c.reward) user->liveGainMissionRewards.push_back({{"itemId", 1}, {"itemCount", 100}, {"title", "S"}});
        ASSERT_TRUE(start());
        ASSERT_TRUE(onScene(scene, scene->scorePage));

        scene->eventFromView("gotoResultMission", nullptr);
        if (c.missions) {
            EXPECT_TRUE(onScene(scene, scene->missionPage));
            EXPECT_TRUE(onScene(scene, scene->scorePage));  // stays underneath
            EXPECT_EQ(scene->gainPage, nullptr);
            // Leaving the missions page takes the score page underneath away too, so both ways end
            // in the same state below.
            scene->eventFromView("gotoResultGain", nullptr);
            EXPECT_EQ(scene->missionPage, nullptr);
        }
        EXPECT_EQ(scene->scorePage, nullptr);
        EXPECT_TRUE(onScene(scene, scene->gainPage));
        testsupport::resetEngine();
    }
}

TEST_F(ResultSceneTest, ThePagesStepsLeadFromTheScorePageThroughTheEventPageToTheAffectionPage) {
    ASSERT_TRUE(start());
    NodeGameLiveResultScore* score = scene->scorePage;
    // The step is 999 once the count-ups are over and OK is there. gotoNext stands for the press
    // of that button, so it is called only from then on.
    ASSERT_TRUE(runUntil([&] { return score->step == 999; }));
    // No reward was set here, so the scene goes past the missions page straight to the gains page.
    score->gotoNext(nullptr);  // its OK: passes "gotoResultMission" on
    ASSERT_NE(scene->gainPage, nullptr);

    scene->eventFromView("gotoResultScoreEvent", nullptr);
    EXPECT_EQ(scene->gainPage, nullptr);
    ASSERT_TRUE(onScene(scene, scene->scoreEventPage));
    NodeGameLiveResultScoreEvent* event = scene->scoreEventPage;
    // The tap counts only when the event page has finished its own show, hence the wait for 999.
    ASSERT_TRUE(runUntil([&] { return event->pageState == 999; }));
    tap(568, 320);  // slides out and passes "gotoResultLove" on
    step(15);
    EXPECT_EQ(scene->scoreEventPage, nullptr);
    ASSERT_TRUE(onScene(scene, scene->lovePage));
    // Events for a page that is not there make none.
    scene->eventFromView("showSelectIdol", nullptr);
    scene->eventFromView("onCloseCharaDetailPopup", nullptr);
    EXPECT_EQ(scene->gainPage, nullptr);
}

TEST_F(ResultSceneTest, GotoTopLeavesForTheTutorialTheCoopEventOrTheLiveSelectWithoutTransition) {
    // The co-op event 31 is found through this row: its ID 77 becomes the live event's id and its
    // TYPE 4 the live event's type, as checked for scene 4000.
    ASSERT_TRUE(content->writeTable("master_events.json",
                                    json::array({{{"ID", 77}, {"TYPE", 4}, {"EVENT_ID", 31}}})));
    struct Case {
        bool tutorialEnd;
        int tutorialStep;
        int coopStatus;
        int sceneId;
        const char* sceneName;
    };
    // The order of the rules shows in the table. Tutorial step 5 wins even over co-op status 2;
    // after the tutorial, status 1 or 2 leads to the co-op event and 0 to the live select. An
    // unfinished tutorial at step 4 does not lead back to the tutorial.
    const Case cases[] = {{false, 5, 2, 3, "TutorialScene"},
                          {true, -1, 2, 4000, "GameCoopEventTopScene"},
                          {true, -1, 1, 4000, "GameCoopEventTopScene"},
                          {true, -1, 0, 10, "GameLiveSelectScene"},
                          {false, 4, 0, 10, "GameLiveSelectScene"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneName + std::string(" from status ") + std::to_string(c.coopStatus));
        DataUser* user = DataUser::getInstance();
        user->isTutorialEnd = c.tutorialEnd;
        user->tutorialStep = c.tutorialStep;
        // The values set here differ from those expected afterwards, so a field that was left
        // alone cannot pass: sub-step 9 must become 0, room 8 must become 0 and event type 0 must
        // become 4.
        user->tutorialSubStep = 9;
        user->coopEventSentStatus = c.coopStatus;
        user->coopEventId = 31;
        user->coopEventRoomId = 8;
        user->liveEventType = 0;
        // The recorded calls are kept globally, so those of the round before must go before the
        // tracking events are counted.
        engine::ActivityBridge::clearCalls();
        ASSERT_TRUE(start());
        scene->eventFromView("gotoResultLove", nullptr);
        scene->eventFromView("gotoTop", nullptr);
        EXPECT_EQ(scene->lovePage, nullptr);
        // The scene is replaced in the coming frame, after which this pointer must not be used.
        scene = nullptr;
        step(1);
        EXPECT_EQ(user->currentSceneId, c.sceneId);
        Base* running = SceneRegistry::runningMainLayer();
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(running->getName(), c.sceneName);  // no transition scene in between

        std::vector<engine::ActivityBridge::Call> tracks;
        // All native calls share one log. The first argument names the native function, so the
        // event's own values start at index 1.
        for (const auto& call : engine::ActivityBridge::calls())
            if (call.method == "nativeLaunch" && call.args[0].asString() == "onTrackEvent") tracks.push_back(call);
        if (c.sceneId == 3) {
            ASSERT_EQ(tracks.size(), 1u);
            const engine::ValueVector& a = tracks[0].args;
            ASSERT_EQ(a.size(), 7u);
            EXPECT_EQ(a[1].asString(), "tutorial");
            // The event carries the step that has just ended, 5, although the player's step has
            // already moved on to 6.
            EXPECT_EQ(a[2].asString(), "endTutorial_5");
            EXPECT_EQ(a[3].asString(), "");
            EXPECT_EQ(a[4].asInt() + a[5].asInt() + a[6].asInt(), 0);
            EXPECT_EQ(user->tutorialStep, 6);
            EXPECT_EQ(user->tutorialSubStep, 0);
        } else {
            EXPECT_TRUE(tracks.empty());
        }
        if (c.sceneId == 4000) {
            EXPECT_EQ(user->liveEventType, 4);
            EXPECT_EQ(user->liveEventDetailId, 31);
            EXPECT_EQ(user->liveEventId, 77);
            EXPECT_EQ(user->coopEventRoomId, 0);
        }
        testsupport::resetEngine();
    }
}

TEST_F(ResultSceneTest, AFriendRequestIsConfirmedAndEndedOnlyOnAVisibleAffectionPage) {
    // The guest must not be a friend yet, or the affection page would have no request menu to end.
    DataUser::getInstance()->selectedGuestData = {{"USER_ID", "guest-1"}, {"USER_NAME", "GUEST"}, {"IS_FRIEND", "0"}};
    ASSERT_TRUE(start());
    scene->eventFromView("onPostFriendRequestComplete", nullptr);
    EXPECT_FALSE(scene->isPopupOpen);  // no affection page: nothing

    scene->eventFromView("gotoResultLove", nullptr);
    ASSERT_NE(scene->lovePage, nullptr);
    engine::Menu* request = scene->lovePage->friendRequestMenu;
    ASSERT_NE(request, nullptr);
    // Hiding the page separates the two effects of the event: the confirmation popup still opens,
    // but the request menu stays as it was.
    scene->lovePage->setVisible(false);
    scene->eventFromView("onPostFriendRequestComplete", nullptr);
    EXPECT_EQ(popupTitle(), "フレンド申請");
    EXPECT_TRUE(request->isVisible());  // not ended on a hidden page
    EXPECT_TRUE(request->isEnabled());
    // The first confirmation is closed so that the popup read below is surely the second one.
    scene->closePopup();

    scene->lovePage->setVisible(true);
    scene->eventFromView("onPostFriendRequestComplete", nullptr);
    EXPECT_FALSE(request->isVisible());
    EXPECT_FALSE(request->isEnabled());
    const Record shown = popup();
    EXPECT_EQ(records::intOf(shown, "type"), 0);
    EXPECT_EQ(records::textOf(shown, "message"), "フレンド申請が完了しました");
    EXPECT_EQ(records::textOf(shown, "positiveBtnTitle"), "OK");
    EXPECT_EQ(records::textOf(shown, "positiveSelector"), "");
    // The popup has a single button, at index 0.
    tapPopupButton(0);
    EXPECT_FALSE(scene->isPopupOpen);
    EXPECT_NE(scene->lovePage, nullptr);  // the button only closed it
}

TEST_F(ResultSceneTest, TheSecondTrackStartsOnceLoopingInTheFirstFrameAfterTheFirstStopsPlaying) {
    // The log holds full sound paths, so a track's name is turned into its path before comparing.
    // In each call returned, argument 0 is the path and argument 1 tells whether it loops.
    auto plays = [](const std::string& name) {
        std::vector<engine::RecordedCall> out;
        for (const auto& call : engine::AudioEngine::log().named("play2d"))
            if (call.args[0].asString() == Manager::soundPath(name, 0, false)) out.push_back(call);
        return out;
    };
    ASSERT_TRUE(start());
    ASSERT_EQ(plays("bgm_after_live1").size(), 1u);
    EXPECT_FALSE(plays("bgm_after_live1")[0].args[1].asBool());  // played once
    // Two seconds' worth of frames at sixty a second pass without the second track, so it is not
    // started by a short timer.
    step(120);
    EXPECT_TRUE(plays("bgm_after_live2").empty());  // never while the first plays

    // Pausing takes the track out of the playing state at once, which spares the test the wait for
    // its real end.
    engine::AudioEngine::pause(scene->firstTrackId);  // paused: neither initialising nor playing
    step(1);
    const auto second = plays("bgm_after_live2");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(second[0].args[1].asBool());
    EXPECT_TRUE(scene->musicSwitched);
    // With the current music stopped as well, the scene could take it for another ended track. The
    // switch is made once, so the count must still be 1 after 120 frames.
    engine::AudioEngine::stop(Manager::getCurrentBgmId());
    step(120);
    EXPECT_EQ(plays("bgm_after_live2").size(), 1u);
}

}  // namespace
}  // namespace resulttest
