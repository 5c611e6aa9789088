// The application delegate: launch order, GL attributes, background and foreground, notices.
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/AppDelegate.h"
#include "app/BuildConfig.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "app/StoreHandler.h"
#include "data/user/DataUser.h"
#include "net/iap/TarnIap.h"
#include "platform/ActivityBridge.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundMiddleware.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "platform/sdk/PushService.h"
#include "platform/sdk/StorePlugin.h"
#include "support/FrameFixture.h"

namespace {

using engine::Director;

// Observes, after each launch step, what the services have newly recorded.
class ObservedDelegate : public AppDelegate {
public:
    // Facts in the order the launch steps made them true; a fact that held before a step ran is
    // not recorded for that step.
    std::vector<std::string> observed;

protected:
    void runLaunchStep(LaunchStep step) override {
        // The facts describe accumulated state, so a snapshot from before the step is needed to
        // tell what this step added. A fact already true before the first launch step would never
        // appear in the list.
        std::set<std::string> before = facts();
        AppDelegate::runLaunchStep(step);
        for (const std::string& fact : factList())
            if (!before.count(fact)) observed.push_back(fact);
    }

private:
    std::set<std::string> facts() {
        auto list = factList();
        // The set only serves the lookup; the order of observed comes from the vector that
        // factList() returns.
        return {list.begin(), list.end()};
    }
    // Reads the services' present state and call logs and names what it finds. Facts that first
    // appear within one step are listed in the order of the checks below, not in the order of the
    // calls, so the checks must stay in launch order for the comparison in the test to hold.
    std::vector<std::string> factList() {
        std::vector<std::string> out;
        if (auto* context = getSoundLibraryContext())
            if (context->config().outputSamplingRate == 48000 && context->config().rendererSamplingRate == 48000 &&
                context->config().optionSwitch)
                out.push_back("audio context 48000 Hz");
        if (getStoreHandler()) out.push_back("store bridge");
        // Adds one entry per matching call, so two such calls within one step would both land in
        // observed and fail the exact comparison. The push checks below count the same way.
        for (const auto& c : engine::StorePlugin::log().named("init"))
            if (c.args[0].asString().empty()) out.push_back("store init");
        for (const auto& c : engine::PushService::log().named("initialize"))
            if (c.args[0].asString() == buildconfig::kPushAppId && c.args[1].asString() == buildconfig::kPushCredentialKey &&
                c.args[2].asInt() == 2)
                out.push_back("push init");
        for (const auto& c : engine::PushService::log().named("requestDeviceToken"))
            if (c.args[0].asString() == buildconfig::kPushSenderId) out.push_back("push token request");
        // Mode and retry file path are checked together with the set-up flag, so a set-up with
        // another mode or path leaves this fact out of the list.
        TarnIap* iap = TarnIap::getInstance();
        if (iap->isSetUp() && iap->getAppMode() == 0 &&
            iap->getRetryFilePath() == engine::FileUtils::getInstance()->getWritablePath() + "iap.plist")
            out.push_back("purchase record mode 0");
        if (engine::DbApp* db = engine::DbApp::getInstance())
            if (engine::RealtimeDatabase::getInstance(db)->isPersistenceEnabled())
                out.push_back("realtime database with persistence");
        // No view exists during the earlier steps, hence the null check. The name and the design
        // resolution are separate facts, so a view with another name can still report its
        // resolution.
        if (app::GLView* view = app::GLView::current()) {
            if (view->getViewName() == "My Game") out.push_back("GL view My Game");
            if (view->getDesignResolutionSize().width == 1136 && view->getDesignResolutionSize().height == 640 &&
                view->getResolutionPolicy() == engine::ResolutionPolicy::SHOW_ALL)
                out.push_back("1136 x 640 show-all");
        }
        // The interval is compared exactly, which works only while both sides compute 1.0f / 60.0f
        // in float. Of the clear colour only red and alpha are looked at.
        engine::Color4F clear = app::Application::getClearColor();
        if (Director::getInstance()->getAnimationInterval() == 1.0f / 60.0f && clear.a == 0 && clear.r == 0 &&
            !app::Application::isDisplayStats())
            out.push_back("frame interval 1/60 s");
        // During launch the splash is only queued as the next scene; it becomes the running one
        // with the first frame. The main layer is therefore looked up in the next scene, and may
        // be null in earlier steps.
        Base* next = SceneRegistry::mainLayerOf(Director::getInstance()->getNextScene());
        if (next && next->getName() == "SplashScene" &&
            engine::AnimResourceManager::getInstance()->log().count("platformInit") == 1)
            out.push_back("splash scene running");
        return out;
    }
};

class LaunchTest : public testsupport::FrameTest {
protected:
    void writeMusic(const std::string& name) {
        std::string dir = assetsDir() + "sound/bgm/";
        engine::FileUtils::getInstance()->createDirectory(dir);
        std::ofstream(dir + name + ".mp3") << "mp3";
    }
};

TEST_F(LaunchTest, LaunchSetsUpEveryServiceInOrderAndRunsTheSplash) {
    // Starts from an interval other than 1/60 s; if it were 1/60 already, the fact could hold
    // before its step and would go unrecorded.
    Director::getInstance()->setAnimationInterval(0.5f);
    ObservedDelegate delegate;
    EXPECT_TRUE(delegate.run());
    EXPECT_EQ(delegate.observed,
              (std::vector<std::string>{"audio context 48000 Hz", "store bridge", "store init", "push init",
                                        "push token request", "purchase record mode 0",
                                        "realtime database with persistence", "GL view My Game", "1136 x 640 show-all",
                                        "frame interval 1/60 s", "splash scene running"}));

    // Colour and alpha have 8 bits each, depth 24 and stencil 8, with multisampling off.
    app::GLContextAttrs attrs = app::Application::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits, attrs.depthBits,
                                attrs.stencilBits, attrs.multisamplingCount}),
              std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
    // The context attributes are set before the view exists.
    auto names = app::Application::log().names();
    EXPECT_EQ(names.front(), "setGLContextAttrs");

    // One frame turns the queued splash into the running scene.
    step(1);
    ASSERT_NE(SceneRegistry::runningMainLayer(), nullptr);
    EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), "SplashScene");
}

TEST_F(LaunchTest, AViewAlreadyThereIsKept) {
    // With a current view in place, launch must reuse it instead of creating "My Game" over it.
    app::GLView::setCurrent(app::GLView::create("Existing"));
    AppDelegate delegate;
    delegate.run();
    EXPECT_EQ(app::GLView::current()->getViewName(), "Existing");
}

TEST_F(LaunchTest, SecondCriSetUpReplacesTheContext) {
    AppDelegate delegate;
    delegate.setUpCri(true);
    delegate.setUpCri(false);
    // The old context is destroyed before the new one is created, so two never exist side by side;
    // the live count of 1 confirms that none is left over.
    EXPECT_EQ(engine::SoundMiddleware::log().names(),
              (std::vector<std::string>{"createLibraryContext", "destroyLibraryContext", "createLibraryContext"}));
    EXPECT_EQ(engine::SoundLibraryContext::liveCount(), 1);
    // The argument of setUpCri ends up in optionSwitch, so false here shows that the second call's
    // configuration is in force.
    EXPECT_FALSE(delegate.getSoundLibraryContext()->config().optionSwitch);
}

TEST_F(LaunchTest, BackgroundWithoutMainLayerStillRebuildsNotifications) {
    AppDelegate delegate;
    // A bare scene has no main layer, so no screen can take the event; pausing the music, stopping
    // the animation and the cancel must not depend on one.
    runScene(engine::Scene::create());
    writeMusic("bgm_top");
    int music = Manager::playBGM("bgm_top", true, true);

    delegate.applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioEngine::AudioState::PAUSED);
    // The saved name stays while the music is paused, and the same audio id plays on after the
    // return.
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "bgm_top");
    EXPECT_EQ(nativeCommands(), std::vector<std::string>{"cancelLocalNotification"});

    delegate.applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioEngine::AudioState::PLAYING);
}

TEST_F(LaunchTest, BackgroundAndForegroundTellTheScreenInOrder) {
    AppDelegate delegate;
    auto* layer = runRecordingScene();
    std::vector<size_t> commandsAtEvent;
    // Records how many native commands had been sent when the screen was told: 0 means that the
    // screen heard first.
    layer->onEvent = [&](const std::string&) { commandsAtEvent.push_back(nativeCommands().size()); };

    delegate.applicationDidEnterBackground();
    EXPECT_EQ(layer->events, std::vector<std::string>{"applicationDidEnterBackground"});
    EXPECT_EQ(commandsAtEvent, std::vector<size_t>{0});  // notifications rebuilt after the event
    EXPECT_EQ(nativeCommands().size(), 1u);

    // The second round enters the foreground again without a background in between; the event, the
    // cancel and the flag must all come again, so the flag is set back to false first.
    for (int round = 0; round < 2; ++round) {
        DataUser::getInstance()->enteredForeground = false;
        engine::ActivityBridge::clearCalls();
        commandsAtEvent.clear();
        layer->events.clear();
        delegate.applicationWillEnterForeground();
        EXPECT_EQ(layer->events, std::vector<std::string>{"applicationWillEnterForeground"});
        EXPECT_EQ(commandsAtEvent, std::vector<size_t>{0});  // the event comes before the cancel
        EXPECT_EQ(nativeCommands(), std::vector<std::string>{"cancelLocalNotification"});
        EXPECT_TRUE(DataUser::getInstance()->enteredForeground);
    }
    // Compares with a list of null pointers of the same length, so each event must have arrived
    // without a sender.
    EXPECT_EQ(layer->senders, std::vector<engine::Ref*>(layer->senders.size(), nullptr));
}

TEST_F(LaunchTest, NoticesReachTheRunningScreen) {
    AppDelegate delegate;
    // Without any scene none of them has anyone to tell.
    delegate.applicationWillResignActive();
    delegate.applicationDidBecomeActive();
    delegate.onCallEnd();
    delegate.onCallIncoming();
    delegate.onBatteryLevel(0.25f);
    // The level is stored even when no screen is there to be told.
    EXPECT_FLOAT_EQ(DataUser::getInstance()->batteryLevel, 0.25f);

    // The same five calls again, now with a screen that must receive each of them once and in call
    // order.
    auto* layer = runRecordingScene();
    delegate.applicationWillResignActive();
    delegate.applicationDidBecomeActive();
    delegate.onCallEnd();
    delegate.onCallIncoming();
    delegate.onBatteryLevel(0.75f);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"applicationWillResignActive", "applicationDidBecomeActive",
                                                       "onCallEnd", "onCallIncoming", "onBatteryLevel"}));
    EXPECT_FLOAT_EQ(DataUser::getInstance()->batteryLevel, 0.75f);
}

}  // namespace

namespace {

TEST_F(LaunchTest, RunnerStartsTheApplication) {
    std::string text;
    // Status -1 stands for a runner that could not be started; any other value is its exit code,
    // which must be 0.
    int status = runRunnerDump("", text);
    ASSERT_NE(status, -1) << "the runner did not start";
    EXPECT_EQ(status, 0) << text;
    // The tree follows what the splash logged on the other stream.
    EXPECT_TRUE(text.rfind("Scene tag=-1", 0) == 0 || text.find("\nScene tag=-1") != std::string::npos) << text;
    // The two leading spaces are the indentation of the tree, so the splash must sit directly
    // below the scene and not deeper.
    EXPECT_NE(text.find("\n  SplashScene tag=-1 name=\"SplashScene\""), std::string::npos) << text;
    EXPECT_NE(text.find("NodeCommonTouchEffect tag=55555555"), std::string::npos) << text;
}

}  // namespace
