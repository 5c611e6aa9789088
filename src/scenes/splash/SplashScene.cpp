#include "scenes/splash/SplashScene.h"

#include <sys/stat.h>

#include <functional>
#include <string>

#include "app/ActivityAccessor.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EditBox.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/UserDefault.h"
#include "platform/WebView.h"
#include "scenes/title/PlayerDatabaseRun.h"

namespace {

// The build number of this program, which the title shows and the review switch compares.
constexpr int kAppBuild = 12;

// One first-run step: its guard and what it writes, stored together or not at all.
struct FirstRunStep {
    const char* guard;
    std::function<void(DataUser*)> write;
    // The install is reported (once ever): its flag stored with the step, the reports sent once
    // both are stored.
    bool thenReportInstall = false;
};

void storeFloat(const char* key, float& mirror, float value) {
    mirror = value;
    AppData::setFloat(key, mirror);
}

// The five note speeds with their mirrors, by difficulty.
struct NoteSpeed {
    const char* key;
    float DataUser::*mirror;
};
constexpr NoteSpeed kNoteSpeeds[] = {
    {"userLiveNodeSpeedEasy", &DataUser::userLiveNodeSpeedEasy},
    {"userLiveNodeSpeedNormal", &DataUser::userLiveNodeSpeedNormal},
    {"userLiveNodeSpeedHard", &DataUser::userLiveNodeSpeedHard},
    {"userLiveNodeSpeedExpert", &DataUser::userLiveNodeSpeedExpert},
    {"userLiveNodeSpeedMother", &DataUser::userLiveNodeSpeedMother},
};

void sendInstallReports() {
    NativeLauncher::nativeLaunch("onSimplePartytrack", "install", "", "", 0, 0, 0);
    NativeLauncher::nativeLaunch("onAdbrixtrack", "install", "", "", 0, 0, 0);
}

const std::vector<FirstRunStep>& firstRunSteps() {
    static const std::vector<FirstRunStep> steps = {
        {"isInitAppData",
         [](DataUser* user) {
             storeFloat("userVolumeGameBgm", user->userVolumeGameBgm, 0.8f);
             storeFloat("userVolumeBgm", user->userVolumeBgm, 0.3f);
             storeFloat("userVolumeSe", user->userVolumeSe, 0.6f);
             storeFloat("userVolumeVoice", user->userVolumeVoice, 0.9f);
             user->storyMessageSpeed = 1;
             AppData::setInt("storyMessageSpeed", user->storyMessageSpeed);
         },
         true},
        {"isInitAppData2",
         [](DataUser* user) {
             storeFloat("userVolumeGameSe", user->userVolumeGameSe, 0.8f);
             storeFloat("userVolumeGameVoice", user->userVolumeGameVoice, 0.8f);
         }},
        {"isInitAppData3", [](DataUser*) { AppData::setInt("GUEST_SORT_TYPE_INDEX", 0); }},
        {"isInitAppData4",
         [](DataUser* user) {
             const float defaults[] = {0.5f, 0.6f, 0.7f, 0.7f, 0.8f};
             for (int i = 0; i < 5; ++i) AppData::setFloat(kNoteSpeeds[i].key, defaults[i]);
             for (const NoteSpeed& speed : kNoteSpeeds) user->*speed.mirror = AppData::getFloat(speed.key);
             // A new install has the new speed scale already: the conversion below is not for it.
             AppData::setBool("isInitAppData5", true);
         }},
        {"isInitAppData5",
         [](DataUser* user) {
             for (const NoteSpeed& speed : kNoteSpeeds) {
                 double stored = AppData::getFloat(speed.key);
                 float converted = static_cast<float>((stored + 0.2) / 1.5);
                 AppData::setFloat(speed.key, converted);
                 user->*speed.mirror = converted;
             }
         }},
        {"isInitAppData6", [](DataUser*) { Manager::removeLocalStoryResource(); }},
        {"isInitAppData7", [](DataUser*) { AppData::setInt("GUEST_SORT_TYPE_INDEX", 0); }},
        {"isInitAppData8",
         [](DataUser*) {
             AppData::setInt("AUTOPLAY_SWITCH", 1);
             AppData::setInt("AUTOPLAY_SWITCH_CONFIRM", 1);
             AppData::setBool("isAdjustUserData1001", false);
         }},
        {"isInitAppData9", [](DataUser*) { AppData::setInt("RES_DL_FLAG_OFF", 0); }},
        {"isInitAppData10", [](DataUser*) { AppData::setInt("EVENT_SELECT_POS", -1); }},
    };
    return steps;
}

int infoInt(const Record& info, const char* key) {
    auto it = info.find(key);
    return it == info.end() ? 0 : it->second.asInt();
}

}  // namespace

engine::Scene* SplashScene::createScene() { return SceneRegistry::wrap(create()); }

SplashScene* SplashScene::create() { return engine::createWithInit<SplashScene>(); }

SplashScene::~SplashScene() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool SplashScene::init() {
    if (!Base::init()) return false;
    setName("SplashScene");
    return true;
}

void SplashScene::showLoading() {}

void SplashScene::eventFromView(const std::string& event, engine::Ref*) {
    if (event != "onRetryProfile" || profileReady) return;
    if (!profileUsableOrShowSaveFailed("onRetryProfile")) return;
    // What was read while the profile could not be (the player data's copies of the settings)
    // is read again from it.
    DataUser::getInstance()->initialize();
    writeStartValues();
    if (splashFinished) Manager::gotoScene(1);
}

void SplashScene::onEnter() {
    Base::onEnter();
    initValues();
    showSplashPicture();

    offscreenEditBox = engine::ui::EditBox::create(engine::Size(336, 50), "image/btn_dmy.png");
    if (offscreenEditBox) {
        offscreenEditBox->setPosition(-9999, -9999);
        offscreenEditBox->setText("");
        addChild(offscreenEditBox);
    }

    // Never shown: the news page is fetched while the splash runs.
    newsWebView = engine::ui::WebView::create();
    if (newsWebView) {
        newsWebView->setContentSize(engine::Size(900, 420));
        newsWebView->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        newsWebView->setPosition(-9999, -9999);
        newsWebView->loadURL(Manager::getEnvStaticUrl("/news.html"));
        addChild(newsWebView);
    }
}

void SplashScene::initValues() {
    splashFinished = false;
    serverCheckDone = false;
    profileReady = false;
    // Nothing is written, and nothing read is taken for a new install's, before the profile can
    // be used.
    if (profileUsableOrShowSaveFailed("onRetryProfile")) writeStartValues();
}

void SplashScene::writeStartValues() {
    profileReady = true;
    makeResourceFolder();
    bool stored = Manager::setTimeZone();
    std::string model = ActivityAccessor::doStringFunction("getDeveiceName", "");
    log_d("modelName[%s]", model.c_str());
    // The first refused write stops the start: the notice's button writes them all again, and
    // what did not change since writes nothing.
    stored = stored && runFirstRunSteps() && writeEveryStartSettings();
    if (!settingsStoredOrShowSaveFailed(stored, "the start's settings", "onRetryProfile")) {
        profileReady = false;
        return;
    }
    std::string cause;
    if (!PlayerDatabaseRun::adoptPlayedDatabase(cause)) {
        engine::log("the played player's marks were not stored (%s)", cause.c_str());
        showSaveFailedPopup("onRetryProfile");
        profileReady = false;
        return;
    }
    serverCheckDone = true;
}

void SplashScene::makeResourceFolder() {
    std::string path = engine::FileUtils::getInstance()->getWritablePath() + "resource/";
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return;
    if (mkdir(path.c_str(), 0775) == 0)
        log_d("%s success", path.c_str());
    else
        log_d("%s failed", path.c_str());
}

bool SplashScene::runFirstRunSteps() {
    DataUser* user = DataUser::getInstance();
    for (const FirstRunStep& step : firstRunSteps()) {
        if (AppData::getBool(step.guard)) continue;
        // The guard with the step's values: a step is stored whole or runs again whole, never
        // twice (the note speeds' conversion) and never in part.
        const bool report = step.thenReportInstall && !AppData::getBool("isInstallTrackSend");
        engine::UserDefault::Batch together;
        AppData::setBool(step.guard, true);
        step.write(user);
        if (report) AppData::setBool("isInstallTrackSend", true);
        if (!together.commit()) return false;
        if (report) sendInstallReports();
    }
    return true;
}

bool SplashScene::writeEveryStartSettings() {
    {
        engine::UserDefault::Batch together;
        AppData::setString("APD_DIGEST", "");
        AppData::setString("SAVED_KEY_CURRENT_BGM", "");
        AppData::setBool("NOT_SHOW_EXCHANGE_INFO", false);
        AppData::setInt("PURCHASE_PAGE_TYPE", 1);
        AppData::setBool("IS_YET_COOP_LOGIN_MESSAGE", true);
        if (!together.commit()) return false;
    }
    // The coop screen's time marks: two teams, categories 1 to 3.
    DataUser* user = DataUser::getInstance();
    for (auto& team : user->coopEventBattleScore)
        for (int category = 1; category <= 3; ++category) team[category] = -1.0;
    return true;
}

void SplashScene::showSplashPicture() {
    auto* files = engine::FileUtils::getInstance();
    std::string path = Manager::getPathServerImage("image/bg/splash1.png");
    if (!files->isFileExist(path)) path = "image/bg/splash1.png";
    engine::Sprite* picture = engine::Sprite::create(path);
    // Without any picture an empty one keeps the timing, so the title still follows.
    if (!picture) picture = engine::Sprite::create();
    picture->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(picture);
    picture->setOpacity(0);
    picture->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::DelayTime::create(2.0f),
                                                engine::FadeOut::create(0.5f), engine::FadeOut::create(0.1f),
                                                engine::CallFunc::create([this]() { onSplashEnd(); })));
}

void SplashScene::onSplashEnd() {
    splashFinished = true;
    if (!profileReady) return;  // the notice's retry opens the title
    if (AppData::getBool("isTutorialEnd") || serverCheckDone) {
        Manager::gotoScene(1);
        return;
    }
    log_d("wait for request...");
}

void SplashScene::checkServerInfo() {
    Record info = DataServer::getInstance()->getLocalServerInfo();
    if (infoInt(info, "now_review") == 1 && infoInt(info, "version_app_ver") < kAppBuild)
        AppData::setInt("presystemMode", 2);
    serverCheckDone = true;
    if (splashFinished && profileReady) Manager::gotoScene(1);
}
