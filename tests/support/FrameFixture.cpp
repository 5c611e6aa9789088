/*
 * Gives a test the game's application services on top of the bare engine. The process-wide
 * singletons are reset both before and after the test body, so what one test stored, played or
 * sent does not reach the next. Layers are wrapped by SceneRegistry before they run, and the
 * recording layer notes the events it receives. The command and sound queries filter the call logs
 * of the bridge and the audio engine, so their answers cover the time since the last reset.
 */
#include "support/FrameFixture.h"

#include "app/AppPlatform.h"
#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/iap/TarnIap.h"
#include "platform/ActivityBridge.h"
#include "platform/Config.h"
#include "platform/UserDefault.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "platform/sdk/AdPlugin.h"
#include "platform/sdk/PushService.h"
#include "platform/sdk/StorePlugin.h"
#include "support/TinyPng.h"

namespace testsupport {

RecordingBase* RecordingBase::create() {
    auto* layer = new RecordingBase();
    // The layer is not yet in the autorelease pool here, so a failed init is undone with a plain
    // delete.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->setName("RecordingBase");
    layer->autorelease();
    return layer;
}

// The event is stored before onEvent runs, so a callback already finds it in the lists. Senders
// are kept as raw pointers without a retain: compare them, but do not use one whose node may be
// gone.
void RecordingBase::eventFromView(const std::string& event, engine::Ref* sender) {
    events.push_back(event);
    senders.push_back(sender);
    if (onEvent) onEvent(event);
}

// Adds no sender and does not call onEvent, so after such an event the indexes of events and
// senders no longer match.
void RecordingBase::eventParamFromView(const std::string& event, Record) { events.push_back("param:" + event); }

namespace {
void resetServices() {
    engine::UserDefault::closeForRestart();
    engine::CredentialStore::closeForRestart();
    DataUser::resetForTesting();
    engine::ActivityBridge::reset();
    engine::AudioEngine::resetForTests();
    CRIUtil::resetForTesting();
    Manager::resetSceneAndSoundStateForTesting();
    SceneRegistry::reset();
    engine::AdPlugin::resetForTests();
    engine::StorePlugin::resetForTests();
    engine::PushService::resetForTests();
    engine::AnimResourceManager::getInstance()->resetForTests();
    engine::DbApp::destroyAll();
    app::Application::resetForTesting();
    TarnIap::getInstance()->resetForTesting();
}
}  // namespace

void FrameTest::SetUp() {
    EngineTest::SetUp();
    // Must follow the base SetUp, which makes the fresh directories current and turns placeholder
    // pictures off again.
    resetServices();
    // Fonts and most pictures are not in the test assets: labels measure all the same, and a
    // missing picture is an empty sprite. Buttons that tests tap get real pictures.
    engine::Config::setPlaceholderPictures(true);
}

void FrameTest::TearDown() {
    EngineTest::TearDown();
    // Runs after the base has dropped the scene and drained posted closures, which may still use
    // these services.
    resetServices();
}

engine::Scene* FrameTest::SceneRegistry_wrap(Base* layer) { return SceneRegistry::wrap(layer); }

RecordingBase* FrameTest::runRecordingScene() { return runLayer(RecordingBase::create()); }

void FrameTest::writePicture(const std::string& name, int width, int height) {
    ASSERT_TRUE(writeTinyPng(assetsDir() + name, width, height));
}

std::vector<std::string> FrameTest::nativeCommands() {
    std::vector<std::string> out;
    for (const auto& call : engine::ActivityBridge::calls())
        if (call.method == "nativeLaunch" && !call.args.empty()) out.push_back(call.args[0].asString());
    return out;
}

std::vector<std::string> FrameTest::playedPaths() {
    std::vector<std::string> out;
    for (const auto& call : engine::AudioEngine::log().named("play2d"))
        if (!call.args.empty()) out.push_back(call.args[0].asString());
    return out;
}

std::vector<std::string> FrameTest::playedEffects() {
    std::vector<std::string> out;
    const std::string prefix = "sound/se/";
    for (const std::string& path : playedPaths()) {
        // The last 4 characters are taken to be the extension: "sound/se/se_btn_positive.mp3" has
        // 28, less 9 for the prefix and 4 at the end, leaving the 15 of "se_btn_positive". The
        // size check keeps the unsigned subtraction from wrapping.
        if (path.rfind(prefix, 0) == 0 && path.size() > prefix.size() + 4)
            out.push_back(path.substr(prefix.size(), path.size() - prefix.size() - 4));
    }
    return out;
}

}  // namespace testsupport
