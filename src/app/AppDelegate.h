// AppDelegate: the one object the engine creates when the activity starts. At launch it sets up
// every outside service (audio middleware, store, push notifications, the purchase-record service,
// the realtime database), configures the display and runs the first scene; on going to the
// background it pauses the music, tells the running screen and rebuilds the local notifications;
// on coming back it resumes the music, tells the running screen and cancels them.
//
// "Telling the running screen" is eventFromView on the running scene's main layer (its second
// child) with a null sender.
#pragma once

#include <memory>
#include <string>

#include "app/AppPlatform.h"

class StoreHandler;
namespace engine {
class SoundLibraryContext;
}

class AppDelegate : public app::Application {
public:
    // The launch steps, in their order.
    enum class LaunchStep {
        AudioContext,      // setUpCri(true)
        StoreBridge,       // a new StoreHandler
        StoreInit,         // the store plug-in, no configuration text
        PushInit,          // push SDK: application id, credential key, environment 2
        PushToken,         // the device-token request with the sender project number
        PurchaseRecord,    // TarnIap::setUp(key, 0)
        RealtimeDatabase,  // the app and its database with persistence on
        GLView,            // "My Game" when the director has none
        DesignResolution,  // 1136 x 640, show all
        Display,           // clear colour, frame statistics off, frame interval 1/60 s
        FirstScene,        // the splash scene, the animation player's platform set-up, run
    };

    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Builds the audio middleware plug-in's library context (48000 Hz output); a context held
    // already is destroyed first.
    void setUpCri(bool optionSwitch);
    // Cancels and rebuilds the local-notification schedule.
    void checkLocalNotifications();
    // Schedules the next five days of daily-event starts.
    void onDailyNotify(bool withNight);

    // Notices from the platform; each is sent to the running screen.
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void onCallEnd();
    void onCallIncoming();
    void onBatteryLevel(float level);

    StoreHandler* getStoreHandler() const { return storeHandler_.get(); }
    engine::SoundLibraryContext* getSoundLibraryContext() const { return soundContext_.get(); }

protected:
    virtual void runLaunchStep(LaunchStep step);

private:
    void sendToRunningScene(const std::string& event);

    std::unique_ptr<StoreHandler> storeHandler_;  // kept for the delegate's life
    std::unique_ptr<engine::SoundLibraryContext> soundContext_;
};
