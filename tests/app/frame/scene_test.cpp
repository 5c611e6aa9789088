// Scene switching by scene id: the scene, its sub-mode, its music, its ad banner, the screen-name
// report and the transition; the special ids and the pending event of the event screens.
#include <fstream>

#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/ActivityBridge.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Transition.h"
#include "platform/audio/AudioEngine.h"
#include "platform/sdk/AdPlugin.h"
#include "support/ContentFixture.h"
#include "support/FrameFixture.h"

namespace {

class SceneSwitchTest : public testsupport::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        DataUser* user = DataUser::getInstance();
        // The first ad switch is on, so a hidden banner in a test comes from the scene and not
        // from the server setting.
        user->serverAdSpot1 = 1;
        user->isTutorialEnd = true;
        // Any step but the first makes the tutorial scene stop the music, which the row for id 3
        // relies on.
        user->tutorialStep = 9;
    }
    static std::string runningName() {
        Base* layer = SceneRegistry::runningMainLayer();
        // An empty name stands for a scene without a main layer, or for no scene.
        return layer ? layer->getName() : "";
    }
    // The screen names reported so far.
    static std::vector<std::string> reports() {
        std::vector<std::string> out;
        for (const auto& c : engine::ActivityBridge::calls())
            if (c.method == "nativeLaunch" && c.args.size() == 7 && c.args[0].asString() == "onGA") {
                // Only the screen name in argument 3 differs between reports; the other arguments
                // are checked here for each report that any test reads.
                EXPECT_EQ(c.args[1].asString(), "wuq");
                EXPECT_EQ(c.args[2].asString(), "showScreen");
                EXPECT_EQ(c.args[4].asInt(), 1);
                EXPECT_EQ(c.args[5].asInt(), 1);
                EXPECT_EQ(c.args[6].asInt(), 0);
                out.push_back(c.args[3].asString());
            }
        return out;
    }
    // Index of the one visible ad spot; -1 none visible; -2 when no spot was touched.
    static int visibleSpot() {
        auto spots = engine::AdPlugin::spots();
        // Keeps a switch that left the banner alone (-2) apart from one that hid it (-1); this
        // works only when the plugin was reset beforehand. Were several spots visible, the last
        // one would be returned.
        if (spots.empty()) return -2;
        int visible = -1;
        for (size_t i = 0; i < spots.size(); ++i)
            if (spots[i].visible) visible = static_cast<int>(i);
        return visible;
    }
};

TEST_F(SceneSwitchTest, EveryIdOpensItsSceneWithMusicBannerAndReport) {
    // No scene has a track of this name, so finding it after the switch means that the scene did
    // not touch the music.
    const char* kKeep = "bgm_previous";
    struct Row {
        int id;
        const char* scene;
        int subMode;
        const char* music;  // the music name afterwards ("" stopped)
        int spot;           // visible spot index (type 1 is spot 2, index 1), -1 none, -3 left alone
        const char* report;
    } rows[] = {
        {1, "TitleScene", 0, "bgm_title", -3, "TITLE"},
        {2, "LoginScene", 0, "bgm_top", -3, "LOGIN"},
        {3, "TutorialScene", 0, "", -3, "TUTORIAL"},
        {4, "LoginEventScene", 0, "bgm_top", -3, "LOGIN_EVENT"},
        {7, "GameRankingEventScene", 0, "bgm_lesson", 2, "RANKING"},
        {8, "GameExchangeScene", 0, "bgm_exchange", 2, "EXCHANGE"},
        {10, "GameLiveSelectScene", 0, "", 2, "LIVE_SELECT"},
        {20, "GameLiveScene", 5, "", -1, "LIVE"},
        {30, "GameLiveResultScene", 0, kKeep, -1, "LIVE_RESULT"},
        {50, "GameGachaTopScene", 0, "bgm_gacha", -1, "GACHA_TOP"},
        {51, "GameGachaAnimationScene", 0, "bgm_gacha_animation", -1, "GACHA_ANIMATION"},
        {52, "GameGachaResultScene", 0, "bgm_gacha", -1, "GACHA_RESULT"},
        {60, "GameLessonTopScene", 0, "bgm_lesson", 2, "LESSON_TOP"},
        {61, "GameLessonTopScene", 1, "bgm_lesson", -3, "LESSON_TEAM"},
        {62, "GameLessonTopScene", 2, "bgm_lesson", -3, "LESSON_BASE"},
        {63, "GameLessonTopScene", 3, "bgm_lesson", -3, "LESSON_EVOLVE"},
        {64, "GameLessonTopScene", 10, "bgm_lesson", -3, "LESSON_BASE_ON_SKILLUP_ITEM"},
        {65, "GameLessonTopScene", 12, "bgm_lesson", -3, "LESSON_EVOLVE_ON_RAREUP_ITEM"},
        {200, "GamePresentListScene", 0, "bgm_top", -1, "GAME_PRESENT"},
        {210, "GameFriendTopScene", 0, "bgm_another", -1, "FRIEND_TOP"},
        {230, "GameMenuTopScene", 0, "bgm_top", 3, "MENU_TOP"},
        {234, "GameMenuTopScene", 4, "bgm_top", -3, "MENU_SETTINGS"},
        {236, "GameMenuTopScene", 6, "bgm_top", -3, "MENU_PROFILE"},
        {237, "GameMenuTopScene", 11, "bgm_top", -1, "MENU_ITEMBOX"},  // the item box asks for its spot (off here)
        {240, "GameMissionTopScene", 0, "bgm_top", -3, "MISSION_TOP"},
        {250, "GamePanelMissionTopScene", 0, "bgm_top", -3, "PANEL_MISSION_TOP"},
        {999, "ResourceManageScene", 0, "", -3, "RESOURCE_MANAGE"},
        {1000, "GameScoreEventTopScene", 0, "", -3, "SCORE_EVENT_TOP"},
        {2000, "GameExchangeEventTopScene", 0, "", -3, "EXCHANGE_EVENT_TOP"},
        {3000, "GameTeamScoreEventTopScene", 0, "", -3, "TEAM_SCORE_EVENT_TOP"},
        {4000, "GameCoopEventTopScene", 0, "bgm_teamvs", 2, "COOP_EVENT_TOP"},
        {0, "Top", 0, "bgm_top", 1, "TOP"},
        {41, "Top", 0, "bgm_top", 1, "TOP"},
        {5, "Top", 0, "bgm_top", 1, "TOP"},
        {231, "Top", 0, "bgm_top", 1, "TOP"},
        {12345, "Top", 0, "bgm_top", 1, "TOP"},
    };
    // The result scene starts its own after-live tracks on entering, the draw animation without a
    // draw goes on to the result at once, and the start-up screens act at once (the tutorial's
    // music, the login stamp scene's check that goes on home, the login bonus's voices, the
    // repair's question, the panel missions' way home without an open panel, the exchange event's
    // way home without its event rows, the team score event's way home outside its period); what
    // is checked here is what the switch itself leaves.
    for (const char* acting : {"GameLiveResultScene", "GameGachaAnimationScene", "LoginScene", "TutorialScene",
                               "LoginEventScene", "ResourceManageScene", "GamePanelMissionTopScene",
                               "GameExchangeEventTopScene", "GameTeamScoreEventTopScene"})
        SceneRegistry::setStandIn(acting);
    DataUser* user = DataUser::getInstance();
    // The fixture's own scene id is the first expected previous id; after that each row hands its
    // id to the next one.
    int previous = user->currentSceneId;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Each row starts with the same foreign track playing, whatever the row before it left
        // behind.
        Manager::playBGM(kKeep, true, true);
        engine::ActivityBridge::clearCalls();
        // Removes the spots, so that a scene which does not ask for a banner is seen as -2.
        engine::AdPlugin::resetForTests();
        Manager::resetSceneAndSoundStateForTesting();
        // No row expects 77, so the switch itself must set the sub-mode, back to 0 for scenes
        // without one.
        user->sceneSubMode = 77;

        Manager::gotoScene(row.id);
        // The ids and the sub-mode change inside the call, before the new scene runs; the scene
        // itself takes over only with the next frame.
        EXPECT_EQ(user->previousSceneId, previous);
        EXPECT_EQ(user->currentSceneId, row.id);
        EXPECT_EQ(user->sceneSubMode, row.subMode);
        step(1);
        EXPECT_EQ(runningName(), row.scene);
        EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), row.music);
        // The table's -3 for a banner left alone corresponds to -2 from visibleSpot(), since the
        // spots were reset for this row.
        EXPECT_EQ(visibleSpot(), row.spot == -3 ? -2 : row.spot);
        EXPECT_EQ(reports(), std::vector<std::string>{row.report});
        previous = row.id;
        Manager::pauseBGM();
    }
}

TEST_F(SceneSwitchTest, StoryIdsAndTheShopIdChangeNoScreen) {
    auto* layer = runRecordingScene();
    for (int id : {40, 42, 43, 44, 220}) {
        SCOPED_TRACE(id);
        layer->isBusy = true;
        Manager::gotoScene(id);
        step(1);
        EXPECT_EQ(SceneRegistry::runningMainLayer(), layer);
        // The id is recorded as current although the screen stays, so later code that reads the
        // previous id sees 40 to 44 as well.
        EXPECT_EQ(DataUser::getInstance()->currentSceneId, id);
        EXPECT_TRUE(reports().empty());
    }
    // 220 cleared the busy flag and opened the shop on the running layer.
    EXPECT_FALSE(layer->isBusy);
    // The overlay is used as proof that the shop opened, and a missing one ends the test before
    // the last check.
    ASSERT_NE(layer->getChildByTag(OverlayTag::kPurchase), nullptr);
    EXPECT_EQ(DataUser::getInstance()->previousSceneId, 44);
}

TEST_F(SceneSwitchTest, ShopIdBeforeTheTutorialEndsOpensNothing) {
    auto* layer = runRecordingScene();
    // The tutorial gate applies to the shop only: the busy flag is cleared either way, so the
    // screen does not stay blocked.
    DataUser::getInstance()->isTutorialEnd = false;
    layer->isBusy = true;
    Manager::gotoScene(220);
    EXPECT_FALSE(layer->isBusy);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kPurchase), nullptr);
}

TEST_F(SceneSwitchTest, PendingEventBecomesCurrentOnlyWhenGiven) {
    testsupport::ContentFixture content;
    // A pending event is found by its EVENT_ID and the scene's type: 7 with type 1 gives row 31,
    // and 9 with type 4 gives row 44.
    content.writeTable("master_events.json", nlohmann::json::array({
        {{"ID", 31}, {"TYPE", 1}, {"EVENT_ID", 7}},
        {{"ID", 44}, {"TYPE", 4}, {"EVENT_ID", 9}},
    }));
    DataUser* user = DataUser::getInstance();
    // The starting values match neither row, so any change can be traced to a pending event.
    user->liveEventType = 3;
    user->liveEventDetailId = 2;
    user->liveEventId = 5;
    user->coopEventRoomId = 12;

    // Zero means that no event is pending; both event scenes then leave the current event and the
    // room as they are.
    user->sceneJumpParam = 0;
    Manager::gotoScene(1000);
    Manager::gotoScene(4000);
    EXPECT_EQ(user->liveEventType, 3);
    EXPECT_EQ(user->liveEventDetailId, 2);
    EXPECT_EQ(user->liveEventId, 5);
    EXPECT_EQ(user->coopEventRoomId, 12);

    user->sceneJumpParam = 7;
    Manager::gotoScene(1000);
    EXPECT_EQ(user->liveEventType, 1);
    EXPECT_EQ(user->liveEventDetailId, 7);
    EXPECT_EQ(user->liveEventId, 31);
    // The pending id is used up by the switch, so opening the scene again does not apply it a
    // second time.
    EXPECT_EQ(user->sceneJumpParam, 0);
    // The score event keeps the co-op room; only the co-op scene clears it when it takes over a
    // pending event, as checked below.
    EXPECT_EQ(user->coopEventRoomId, 12);

    user->sceneJumpParam = 9;
    Manager::gotoScene(4000);
    EXPECT_EQ(user->liveEventType, 4);
    EXPECT_EQ(user->liveEventId, 44);
    EXPECT_EQ(user->coopEventRoomId, 0);
    EXPECT_EQ(user->sceneJumpParam, 0);
}

TEST_F(SceneSwitchTest, SameMusicIsNotRestartedAndLiveSelectClearsItsVisit) {
    Manager::gotoScene(230);
    step(1);
    // Scenes 230 and 240 both ask for bgm_top. The unchanged audio id and the unchanged number of
    // played files together show that the track ran on instead of being started again.
    int music = Manager::getCurrentBgmId();
    size_t plays = playedPaths().size();
    Manager::gotoScene(240);
    step(1);
    EXPECT_EQ(Manager::getCurrentBgmId(), music);
    EXPECT_EQ(playedPaths().size(), plays);

    DataUser::getInstance()->musicSelectVisited = true;
    Manager::gotoScene(10);
    // The flag is cleared within the call, before the live-select scene gets its first frame.
    EXPECT_FALSE(DataUser::getInstance()->musicSelectVisited);
}

TEST_F(SceneSwitchTest, TutorialKeepsItsMusicOnlyAtTheFirstStep) {
    DataUser* user = DataUser::getInstance();
    Manager::playBGM("bgm_tutorial", true, true);
    // At step 1 the tutorial track that is already playing goes on; from step 2 the same switch
    // stops it, and the saved name becomes empty.
    user->tutorialStep = 1;
    Manager::gotoScene(3);
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "bgm_tutorial");
    user->tutorialStep = 2;
    Manager::gotoScene(3);
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "");
}

TEST_F(SceneSwitchTest, TitleMusicPrefersTheDownloadedCopy) {
    Manager::gotoScene(1);
    // Without a downloaded file the path is the relative one, which means the track shipped with
    // the assets.
    EXPECT_EQ(playedPaths().back(), "sound/bgm/bgm_title.mp3");
    Manager::pauseBGM();

    // Downloads mirror the asset layout below resource/ in the writable directory. Here the full
    // path is expected, so the two copies can be told apart.
    std::string downloaded = writableDir() + "resource/sound/bgm/bgm_title.mp3";
    engine::FileUtils::getInstance()->createDirectory(writableDir() + "resource/sound/bgm");
    std::ofstream(downloaded) << "mp3";
    Manager::gotoScene(1);
    EXPECT_EQ(playedPaths().back(), downloaded);
}

TEST_F(SceneSwitchTest, TransitionsByCode) {
    runRecordingScene();
    // Code 1 fades, 2 slides in from the left and 3 from the right. 0 and 7 stand for no
    // transition and an unknown code, and both switch directly.
    struct {
        int transition;
        bool fade, left, right;
    } cases[] = {{1, true, false, false}, {2, false, true, false}, {3, false, false, true}, {0, false, false, false},
                 {7, false, false, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.transition);
        Manager::gotoScene(230, c.transition);
        step(1);
        // While a transition runs, it is itself the running scene, so its class tells which effect
        // was chosen.
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(running) != nullptr, c.fade);
        // The right slide is tested first and ruled out for the left one, because an object that
        // can be cast to both must count as a right slide.
        bool slideRight = dynamic_cast<engine::TransitionSlideInR*>(running) != nullptr;
        bool slideLeft = !slideRight && dynamic_cast<engine::TransitionSlideInL*>(running) != nullptr;
        EXPECT_EQ(slideLeft, c.left);
        EXPECT_EQ(slideRight, c.right);
        // The incoming screen is the one the frame talks to, and it runs alone after 0.5 s.
        EXPECT_EQ(runningName(), "GameMenuTopScene");
        // The extra frame after the 0.5 s lets the director replace the finished transition with
        // the new scene.
        stepSeconds(0.5);
        step(1);
        EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    }
}

TEST_F(SceneSwitchTest, BannerFollowsTheServerSwitches) {
    DataUser* user = DataUser::getInstance();
    Manager::showIconBanner(2);
    EXPECT_EQ(visibleSpot(), 2);
    ASSERT_EQ(engine::AdPlugin::spots().size(), 4u);
    // Each pair is the horizontal and the vertical alignment of one spot, so the four spots take
    // the four corners.
    int aligns[4][2] = {{0, 2}, {2, 2}, {0, 0}, {2, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(engine::AdPlugin::spots()[i].hAlign, aligns[i][0]);
        EXPECT_EQ(engine::AdPlugin::spots()[i].vAlign, aligns[i][1]);
        EXPECT_EQ(engine::AdPlugin::spots()[i].icon.count, 1);
    }
    user->serverAdSpot1 = 0;
    // Mode 0 follows the first switch, so turning that off hides the spot which was visible
    // before.
    Manager::showIconBanner(2, 0);
    EXPECT_EQ(visibleSpot(), -1);
    Manager::showIconBanner(3, 1);  // mode 1 follows the second switch
    // Mode 1 looks at the second switch: spot 3 shows while the first switch is still off.
    user->serverAdSpot2 = 1;
    Manager::showIconBanner(3, 1);
    EXPECT_EQ(visibleSpot(), 3);
    EXPECT_EQ(engine::AdPlugin::spots().size(), 4u);  // created once
}

TEST_F(SceneSwitchTest, FailingFactoryChangesNothing) {
    auto* layer = runRecordingScene();
    // Replaces the registered factory of scene 230 with one that yields no scene. The old screen
    // must keep running, and no screen name may be reported for a scene that never opened.
    SceneRegistry::set("GameMenuTopScene", []() -> engine::Scene* { return nullptr; });
    Manager::gotoScene(230);
    step(1);
    EXPECT_EQ(SceneRegistry::runningMainLayer(), layer);
    EXPECT_TRUE(reports().empty());
}

TEST_F(SceneSwitchTest, PopSceneSendsEndStoryToTheSceneBelow) {
    auto* below = runRecordingScene();
    auto* above = testsupport::RecordingBase::create();
    engine::Director::getInstance()->pushScene(SceneRegistry::wrap(above));
    step(1);
    // Makes sure that the pushed layer is on top; otherwise the pop below would prove nothing.
    ASSERT_EQ(SceneRegistry::runningMainLayer(), above);
    Manager::popScene();
    // The scene below is running again after one more frame.
    step(1);
    EXPECT_EQ(SceneRegistry::runningMainLayer(), below);
    // The event must go to the uncovered layer, and exactly once.
    EXPECT_EQ(below->events, std::vector<std::string>{"onEndStory"});
}

}  // namespace
