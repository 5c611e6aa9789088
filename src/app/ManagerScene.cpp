// Manager: scene switching by scene id, the ad banner and the scene stack.
#include <array>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Transition.h"
#include "platform/sdk/AdPlugin.h"

// Defined in ManagerSound.cpp, where the sound ids are private to the file; the reset at the end
// of this file calls it.
void manager_resetSoundStateForTesting();

namespace {

// The scene class of the home screen.
constexpr const char* kHomeScene = "Top";

// What a scene id opens.
enum class Music { Keep, Stop, Play, Title, TutorialStop };

// Everything gotoScene needs to know about one scene id. The strings point at literals, so a route
// owns nothing and can be copied freely. The bgm is set only for Music::Play.
struct SceneRoute {
    const char* scene;       // scene class; null: no scene (nothing more happens)
    int subMode;             // -1: left at 0
    Music music;
    const char* bgm;         // for Music::Play
    int banner;              // 0: the banner is left alone
    const char* screenName;
    int eventKind;           // pending event kind (1..4), 0 none
};

// Maps a scene id to its route. Several ids may open the same scene class and differ in the
// sub-mode: 61 and 62 both open GameLessonTopScene, with sub-modes 1 and 2. Banner 99 hides the
// icon ads, while 0 leaves them as they are. Id 220 is handled in gotoScene before this is asked.
SceneRoute routeFor(int id) {
    switch (id) {
        case 1: return {"TitleScene", -1, Music::Title, nullptr, 0, "TITLE", 0};
        case 2: return {"LoginScene", -1, Music::Play, "bgm_top", 0, "LOGIN", 0};
        case 3: return {"TutorialScene", -1, Music::TutorialStop, nullptr, 0, "TUTORIAL", 0};
        case 4: return {"LoginEventScene", -1, Music::Play, "bgm_top", 0, "LOGIN_EVENT", 0};
        case 7: return {"GameRankingEventScene", -1, Music::Play, "bgm_lesson", 2, "RANKING", 0};
        case 8: return {"GameExchangeScene", -1, Music::Play, "bgm_exchange", 2, "EXCHANGE", 0};
        case 10: return {"GameLiveSelectScene", -1, Music::Stop, nullptr, 2, "LIVE_SELECT", 0};
        case 20: return {"GameLiveScene", 5, Music::Stop, nullptr, 99, "LIVE", 0};
        case 30: return {"GameLiveResultScene", -1, Music::Keep, nullptr, 99, "LIVE_RESULT", 0};
        case 40:
        case 42:
        case 43:
        // These ids open nothing, but gotoScene has already recorded them as the current scene by
        // the time it sees the null.
        case 44: return {nullptr, -1, Music::Keep, nullptr, 0, "", 0};
        case 50: return {"GameGachaTopScene", -1, Music::Play, "bgm_gacha", 99, "GACHA_TOP", 0};
        case 51: return {"GameGachaAnimationScene", -1, Music::Play, "bgm_gacha_animation", 99, "GACHA_ANIMATION", 0};
        case 52: return {"GameGachaResultScene", -1, Music::Play, "bgm_gacha", 99, "GACHA_RESULT", 0};
        case 60: return {"GameLessonTopScene", 0, Music::Play, "bgm_lesson", 2, "LESSON_TOP", 0};
        case 61: return {"GameLessonTopScene", 1, Music::Play, "bgm_lesson", 0, "LESSON_TEAM", 0};
        case 62: return {"GameLessonTopScene", 2, Music::Play, "bgm_lesson", 0, "LESSON_BASE", 0};
        case 63: return {"GameLessonTopScene", 3, Music::Play, "bgm_lesson", 0, "LESSON_EVOLVE", 0};
        case 64: return {"GameLessonTopScene", 10, Music::Play, "bgm_lesson", 0, "LESSON_BASE_ON_SKILLUP_ITEM", 0};
        case 65: return {"GameLessonTopScene", 12, Music::Play, "bgm_lesson", 0, "LESSON_EVOLVE_ON_RAREUP_ITEM", 0};
        case 200: return {"GamePresentListScene", -1, Music::Play, "bgm_top", 99, "GAME_PRESENT", 0};
        case 210: return {"GameFriendTopScene", -1, Music::Play, "bgm_another", 99, "FRIEND_TOP", 0};
        case 230: return {"GameMenuTopScene", -1, Music::Play, "bgm_top", 3, "MENU_TOP", 0};
        case 234: return {"GameMenuTopScene", 4, Music::Play, "bgm_top", 0, "MENU_SETTINGS", 0};
        case 236: return {"GameMenuTopScene", 6, Music::Play, "bgm_top", 0, "MENU_PROFILE", 0};
        case 237: return {"GameMenuTopScene", 11, Music::Play, "bgm_top", 0, "MENU_ITEMBOX", 0};
        case 240: return {"GameMissionTopScene", -1, Music::Play, "bgm_top", 0, "MISSION_TOP", 0};
        case 250: return {"GamePanelMissionTopScene", -1, Music::Play, "bgm_top", 0, "PANEL_MISSION_TOP", 0};
        case 999: return {"ResourceManageScene", -1, Music::Stop, nullptr, 0, "RESOURCE_MANAGE", 0};
        case 1000: return {"GameScoreEventTopScene", -1, Music::Stop, nullptr, 0, "SCORE_EVENT_TOP", 1};
        case 2000: return {"GameExchangeEventTopScene", -1, Music::Stop, nullptr, 0, "EXCHANGE_EVENT_TOP", 2};
        case 3000: return {"GameTeamScoreEventTopScene", -1, Music::Stop, nullptr, 0, "TEAM_SCORE_EVENT_TOP", 3};
        case 4000: return {"GameCoopEventTopScene", -1, Music::Play, "bgm_teamvs", 2, "COOP_EVENT_TOP", 4};
        // The home screen has no case of its own: every id not listed above leads to it.
        default: return {kHomeScene, -1, Music::Play, "bgm_top", 1, "TOP", 0};
    }
}

// The pending event of an event scene becomes the current one.
void takePendingEvent(DataUser* user, int kind) {
    // A value below 1 means nothing is pending, and the current event stays as it was.
    if (user->sceneJumpParam < 1) return;
    user->liveEventType = kind;
    user->liveEventDetailId = user->sceneJumpParam;
    // The jump parameter holds the detail id; the event's own ID is looked up from it in the
    // master data.
    user->liveEventId = DataMaster::getInstance()->getEvent(kind, user->liveEventDetailId)["ID"].asInt();
    if (kind == 4) user->coopEventRoomId = 0;
    // Used up here, so that a later visit to an event scene doesn't take the same event again.
    user->sceneJumpParam = 0;
}

void playTitleMusic() {
    // Kind 0 is the music folder. The path follows the tutorial rule, so during the tutorial the
    // packaged tutorial copy is the one looked for; if there is none, the local file is played.
    std::string downloaded = Manager::soundPath("bgm_title", 0, false);
    if (engine::FileUtils::getInstance()->isFileExist(downloaded))
        Manager::playBGM("bgm_title", false, true);
    else
        Manager::playBGM("bgm_title", true, true);
}

// 1 fades, 2 slides in from the left and 3 from the right, each in half a second. Any other value
// returns the scene unwrapped, for an immediate change.
engine::Scene* withTransition(engine::Scene* scene, int transition) {
    switch (transition) {
        case 1: return engine::TransitionFade::create(0.5f, scene);
        case 2: return engine::TransitionSlideInL::create(0.5f, scene);
        case 3: return engine::TransitionSlideInR::create(0.5f, scene);
        default: return scene;
    }
}

// The four inline icon-ad spots (handles 0 until created).
std::array<int, 4> g_adSpots = {0, 0, 0, 0};

// The home scene has been created since the title last was.
bool g_homeReached = false;

}  // namespace

void Manager::gotoScene(int id) { gotoScene(id, 0); }

// Records the new id, looks up its route, creates the scene, adjusts music and banner, then hands
// the scene to the director. The order matters: the sub-mode and the pending event are stored
// before the scene is created, so it can read them while it is being built.
void Manager::gotoScene(int id, int transition) {
    DataUser* user = DataUser::getInstance();
    // Happens for every id, including 220 and those without a scene, so currentSceneId may name
    // something other than the running scene.
    user->previousSceneId = user->currentSceneId;
    user->currentSceneId = id;
    // Routes with sub-mode -1 rely on this reset; without it the last scene's sub-mode would carry
    // over.
    user->sceneSubMode = 0;

    if (id == 220) {
        // The shop pop-up on the running screen; no scene change and no report.
        if (Base* layer = SceneRegistry::runningMainLayer()) {
            layer->isBusy = false;
            layer->showPurchasePopup();
        }
        return;
    }

    SceneRoute route = routeFor(id);
    if (!route.scene) return;

    if (route.subMode >= 0) user->sceneSubMode = route.subMode;
    if (route.eventKind) takePendingEvent(user, route.eventKind);

    engine::Scene* scene = SceneRegistry::create(route.scene);
    // The scene keeps the sub-mode it was created with.
    if (route.subMode >= 0) user->sceneSubMode = route.subMode;

    switch (route.music) {
        case Music::Keep: break;
        case Music::Stop: pauseBGM(); break;
        case Music::Play: playBGM(route.bgm, false, true); break;
        case Music::Title: playTitleMusic(); break;
        case Music::TutorialStop:
            // Step 1 of the tutorial keeps the music that is already playing.
            if (user->tutorialStep != 1) pauseBGM();
            break;
    }
    if (route.banner) showIconBanner(route.banner, 0);
    std::string screenName = route.screenName;
    if (id == 10) user->musicSelectVisited = false;

    // Music, banner and the recorded ids have changed by now; a scene that wasn't created only
    // skips the home flag, the screen report and the switch.
    if (!scene) return;
    if (id == 1) g_homeReached = false;
    // Compared as strings, because comparing the two char pointers would compare addresses instead
    // of names.
    if (std::string(route.scene) == kHomeScene) g_homeReached = true;
    NativeLauncher::nativeLaunch("onGA", "wuq", "showScreen", screenName.c_str(), 1, 1, 0);

    engine::Director* director = engine::Director::getInstance();
    engine::Scene* next = withTransition(scene, transition);
    // If the transition couldn't be created, the scene is shown without one.
    if (!next) next = scene;
    // With no scene running or waiting there is nothing to replace, so the first scene has to
    // start the director.
    if (!director->getRunningScene() && !director->getNextScene())
        director->runWithScene(next);
    else
        director->replaceScene(next);
}

void Manager::pushScene(int) {}

void Manager::popScene() {
    // Returns to the music saved under this key. If it is already the current one, playBGM leaves
    // it running.
    playBGM(AppData::getString("SAVED_KEY_PRE_BGM"), false, true);
    engine::Director* director = engine::Director::getInstance();
    director->popScene();
    // The scene below becomes the running one at the start of the next frame; the notice goes
    // out in that frame's scheduler step, after the change (a nested frame here would run the
    // actions and timers of the frame in progress a second time).
    static int noticeTarget = 0;
    // The target is only an address to register the callback under; being static, it stays valid
    // after this method has returned.
    director->getScheduler()->schedule(
        [](float) {
            // The layer is looked up when the callback runs, so it belongs to the scene that has
            // come back and not to the popped one.
            if (Base* layer = SceneRegistry::runningMainLayer()) layer->eventFromView("onEndStory", nullptr);
        },
        &noticeTarget, 0.0f, 0, 0.0f, false, "onEndStory");
}

void Manager::showIconBanner(int type) { showIconBanner(type, 0); }

// Shows at most one of the four icon ads. Mode 0 depends on serverAdSpot1 and mode 1 on
// serverAdSpot2; a zero there turns the type into 99, which hides them all.
void Manager::showIconBanner(int type, int mode) {
    DataUser* user = DataUser::getInstance();
    if (mode == 0 && user->serverAdSpot1 == 0) type = 99;
    if (mode == 1 && user->serverAdSpot2 == 0) type = 99;

    static const int kAlign[4][2] = {{0, 2}, {2, 2}, {0, 0}, {2, 0}};
    engine::AdIconParams icon;
    icon.count = 1;
    icon.layoutWidth = -1;
    icon.size = -1;
    icon.titleShown = true;
    icon.titleFontSize = -1;
    icon.titleColor = "#FFFFFF";
    icon.titleOffset = -1;
    icon.titleShadowShown = true;
    icon.titleShadowColor = "#000000";
    icon.titleShadowDx = -1;
    icon.titleShadowDy = -1;
    for (int i = 0; i < 4; ++i) {
        // Spots are created on first use. One that still has handle 0 is tried again at the next
        // call.
        if (g_adSpots[i] != 0) continue;
        engine::AdPlugin::registerInlineSpot("000000", "000000", "000000");
        g_adSpots[i] = engine::AdPlugin::show("000000", 0, kAlign[i][0], kAlign[i][1], icon);
    }

    // Type 2 makes only spot 2 visible. 99 gives -1, which matches no index, and every other
    // unlisted type shows spot 0.
    int visibleSpot = type == 1 ? 1 : type == 2 ? 2 : type == 3 ? 3 : type == 99 ? -1 : 0;
    for (int i = 0; i < 4; ++i) engine::AdPlugin::setVisibility(g_adSpots[i], i == visibleSpot);
}

void Manager::showBanner() {}

void Manager::showInterstitial() {}

// Becomes true when the home scene is created and false again when the title scene is.
bool Manager::isHomeReached() { return g_homeReached; }

void Manager::resetSceneAndSoundStateForTesting() {
    // Only the handles are forgotten, so the next showIconBanner creates the spots anew.
    g_adSpots = {0, 0, 0, 0};
    g_homeReached = false;
    manager_resetSoundStateForTesting();
}
