// SplashScene: the first scene of the program. It writes the first-run defaults of the stored
// settings, resets the settings that must not outlive a run, shows the splash picture for about
// 3.1 s and then opens the title (scene id 1). It also holds the review switch that a
// server-information reply may set while it runs.
//
// A profile folder that cannot keep the player's data (Base::profileUsableOrShowSaveFailed) reads
// as a new install's: then the splash writes nothing and opens no title. It shows the save-failure
// notice, whose button ("onRetryProfile") checks again; once the profile can be used the player
// data is read afresh from it and the start goes on as it would have (the title at once when the
// picture has ended). A start's setting that is not stored (a full disk) stops the start at the
// same notice, with the cause logged: a first-run step is stored whole with its guard or not at
// all, and the retry writes what is missing. The notice has no way home here: the title would
// take a profile that cannot store into the game. A settings store that does not know the
// tutorial's end over a registered player's database takes it from there before the title
// (PlayerDatabaseRun::adoptPlayedDatabase).
#pragma once

#include "framework/Base.h"

namespace engine::ui {
class EditBox;
class WebView;
}  // namespace engine::ui

class SplashScene : public Base {
public:
    // Seconds from the start of the picture sequence to the title: fade in 0.5, wait 2.0, fade out
    // 0.5, a further fade of 0.1.
    static constexpr float kSequenceSeconds = 3.1f;

    static engine::Scene* createScene();
    static SplashScene* create();

    ~SplashScene() override;
    bool init() override;
    void onEnter() override;

    // The profile check, then the first-run steps and the every-start settings.
    void initValues();
    using Base::showLoading;
    // Nothing: the splash never shows a loading overlay.
    void showLoading() override;
    // Every event but "onRetryProfile" (the save-failure notice's button) is ignored.
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    // The review switch only (a reply that reaches the running splash); never the base check.
    void checkServerInfo() override;
    // False: the notice's button alone, which checks the profile again.
    bool saveNoticeOffersWayHome() const override { return false; }

    engine::ui::EditBox* offscreenEditBox = nullptr;
    engine::ui::WebView* newsWebView = nullptr;
    bool splashFinished = false;
    bool serverCheckDone = false;
    // The profile could be used and the start's values are written.
    bool profileReady = false;

private:
    void writeStartValues();
    // Each false at the first write that was not stored.
    bool runFirstRunSteps();
    bool writeEveryStartSettings();
    void makeResourceFolder();
    void showSplashPicture();
    void onSplashEnd();
};
