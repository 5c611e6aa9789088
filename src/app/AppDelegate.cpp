/*
 * Brings the game up through a fixed sequence of launch steps, then passes platform notices on to
 * whichever screen is running. The steps fill the two owned members, the store bridge and the
 * audio context, and end by running the splash scene. Later notices go through sendToRunningScene
 * as an event name alone, so data that belongs to a notice, such as the battery level, is left in
 * DataUser for the screen to read.
 */
#include "app/AppDelegate.h"

#include "app/BuildConfig.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "app/StoreHandler.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/iap/TarnIap.h"
#include "platform/Director.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/audio/SoundMiddleware.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "platform/sdk/PushService.h"
#include "platform/sdk/StorePlugin.h"

// Defined here rather than in the header, where the types held by the unique_ptr members are only
// forward declared and could not be deleted.
AppDelegate::AppDelegate() = default;

// The store bridge lives as long as the process and is not freed.
AppDelegate::~AppDelegate() = default;

// Asks for 64 bits a pixel (32 of colour and alpha, 24 of depth, 8 of stencil) with multisampling
// off.
void AppDelegate::initGLContextAttrs() {
    app::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    app::Application::setGLContextAttrs(attrs);
}

void AppDelegate::setUpCri(bool optionSwitch) {
    engine::SoundLibraryConfig config(16, 32000000, 8, 8000000, 8);
    config.outputSamplingRate = 48000;
    config.rendererSamplingRate = 48000;
    config.optionSwitch = optionSwitch;
    // The old context is released before the new one is built; assignment alone would create the
    // second while the first was still alive.
    soundContext_.reset();
    soundContext_ = engine::SoundLibraryContext::create(config);
}

// The list sets the order, so a new LaunchStep runs only once it is added here as well as to the
// switch. Steps report no result, and the launch answers true whatever happened in them.
bool AppDelegate::applicationDidFinishLaunching() {
    for (LaunchStep step :
         {LaunchStep::AudioContext, LaunchStep::StoreBridge, LaunchStep::StoreInit, LaunchStep::PushInit,
          LaunchStep::PushToken, LaunchStep::PurchaseRecord, LaunchStep::RealtimeDatabase, LaunchStep::GLView,
          LaunchStep::DesignResolution, LaunchStep::Display, LaunchStep::FirstScene})
        runLaunchStep(step);
    return true;
}

void AppDelegate::runLaunchStep(LaunchStep step) {
    engine::Director* director = engine::Director::getInstance();
    switch (step) {
        case LaunchStep::AudioContext: setUpCri(true); break;
        case LaunchStep::StoreBridge: storeHandler_ = std::make_unique<StoreHandler>(); break;
        case LaunchStep::StoreInit: engine::StorePlugin::init(); break;
        case LaunchStep::PushInit:
            engine::PushService::initialize(buildconfig::kPushAppId, buildconfig::kPushCredentialKey, 2);
            break;
        case LaunchStep::PushToken: engine::PushService::requestDeviceToken(buildconfig::kPushSenderId); break;
        case LaunchStep::PurchaseRecord: TarnIap::getInstance()->setUp(buildconfig::kIapSecret, 0); break;
        case LaunchStep::RealtimeDatabase: {
            engine::DbApp* dbApp = engine::DbApp::create();
            engine::RealtimeDatabase::getInstance(dbApp)->setPersistenceEnabled(true);
            break;
        }
        case LaunchStep::GLView:
            // A view that already exists is kept. This step must precede DesignResolution, which
            // uses the current view without a null check.
            if (!app::GLView::current()) app::GLView::setCurrent(app::GLView::create("My Game"));
            break;
        case LaunchStep::DesignResolution: {
            // The check always answers 0; show-all is the policy (the engine has no "no policy"
            // form that an answer of 1 would ask for).
            NativeLauncher::nativeCheck("onCheckIphoneX", "", "", "", 0, 0, 0);
            // Show-all scales by the smaller ratio and leaves bars: on a 2048 x 1536 screen the
            // scale is 2048/1136, about 1.80, so the picture is about 1154 high with bars of about
            // 191 above and below.
            app::GLView::current()->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::SHOW_ALL);
            break;
        }
        case LaunchStep::Display:
            app::Application::setClearColor(engine::Color4F(0, 0, 0, 0));
            app::Application::setDisplayStats(false);
            director->setAnimationInterval(1.0f / 60.0f);
            break;
        case LaunchStep::FirstScene: {
            engine::Scene* splash = SceneRegistry::create("SplashScene");
            engine::AnimResourceManager::platformInit();
            // Without a splash scene nothing is run, yet the launch still counts as finished.
            if (splash) director->runWithScene(splash);
            break;
        }
    }
}

void AppDelegate::sendToRunningScene(const std::string& event) {
    // With no main layer the event is dropped, not kept for a later screen.
    if (Base* layer = SceneRegistry::runningMainLayer()) layer->eventFromView(event, nullptr);
}

void AppDelegate::applicationDidEnterBackground() {
    // The bridge is null until the StoreBridge step has run, hence the check.
    if (storeHandler_) storeHandler_->applicationDidEnterBackground();
    engine::Director::getInstance()->stopAnimation();
    Manager::pauseBGM2();
    sendToRunningScene("applicationDidEnterBackground");
    // Comes last, so whatever the screen changed while handling the event is in place before the
    // schedule is rebuilt.
    checkLocalNotifications();
}

void AppDelegate::applicationWillEnterForeground() {
    if (storeHandler_) storeHandler_->applicationWillEnterForeground();
    engine::Director::getInstance()->startAnimation();
    Manager::resumeBGM();
    sendToRunningScene("applicationWillEnterForeground");
    NativeLauncher::nativeLaunch("cancelLocalNotification", "", "", "", 0, 0, 0);
    // Set after the screen has been told, so a handler of that event still sees the flag's earlier
    // value.
    DataUser::getInstance()->enteredForeground = true;
}

void AppDelegate::applicationWillResignActive() { sendToRunningScene("applicationWillResignActive"); }

void AppDelegate::applicationDidBecomeActive() {
    if (engine::Director::getInstance()->getRunningScene()) sendToRunningScene("applicationDidBecomeActive");
}

void AppDelegate::onCallEnd() { sendToRunningScene("onCallEnd"); }

void AppDelegate::onCallIncoming() { sendToRunningScene("onCallIncoming"); }

void AppDelegate::onBatteryLevel(float level) {
    // Stored before the event is sent, because the event carries no level and a handler reading it
    // from DataUser must find the new one.
    DataUser::getInstance()->batteryLevel = level;
    sendToRunningScene("onBatteryLevel");
}
