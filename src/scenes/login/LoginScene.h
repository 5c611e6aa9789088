// LoginScene: the daily login bonus (scene id 2). The home's check chain opens it on the first
// home visit of a day with the day's login check in DataUser::loginBonusResult and the login
// stamp check in DataUser::loginEventResult; the rewards are already in the present box. The scene
// shows the picture and voice of the day, drops in the panel with today's consecutive-login reward
// and the total-login reward, stamps them, reports the login on the player's tap and goes on to
// the login stamp scene (4) or home (0).
//
// Voice steps (per frame): 0 start the greeting cue -> 1 greeting (at most 301 frames, or until
// its time reads negative) -> 2 voice of the day (at most 361 frames) -> 3 done, the panel drops.
// A tap in step 1 or 2 stops the audio and jumps to 3. Bonus steps: 0 -> 10 panel and stamps ->
// 999 waiting for the tap that sends the login report (every further tap sends it again).
//
// A stamp that does not exist (no consecutive-login row reaches "CONTINUE_DAY", or no total-login
// reward was given today) skips its sequence and the next step follows at once, so step 999 is
// always reached.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "framework/Base.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

class LoginScene : public Base {
public:
    // The duration of every panel and stamp step once skipped.
    static constexpr float kSkipDuration = 0.0000001f;
    // Frames after which the greeting and the voice of the day give way at the latest.
    static constexpr int kGreetingFrames = 300;
    static constexpr int kVoiceFrames = 360;

    static engine::Scene* createScene();
    static LoginScene* create();

    ~LoginScene() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    // Only onTouchBegan acts; it always claims the touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // "onPostLoginInfoComplete": scene 4 when "DAY" or "START_ID" of loginEventResult is not 0,
    // else home. Every other event is ignored.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    // The picks of the day, the three background sprites and the leader card.
    void setUpUi();
    void setListener();
    // The pictures of the three background sprites.
    void setUpUi2();
    // The bonus panel, above the screen; clears loginBonusResult.
    void setUpUiLater();
    void showLoginBonus();
    void showContinueBonusAnimation();
    void showLoginBonusAnimation();

    // Kept with the class; no part of the flow calls them.
    // Hides and disables the node; in voice step 1 or 2 ends the voice part with every panel and
    // stamp step at kSkipDuration.
    void onSkip(engine::Node* node);
    // Stops the audio, unloads the cue sheets and pops the scene.
    void exit();
    void loadL2dModel(const std::string& name);
    static int getEmId(int id);
    static int getMotionId(int id);
    static int getBgId(int id);

    // The name and count text of a reward, as both lines show it.
    struct RewardText {
        std::string name;
        std::string count;
    };
    static RewardText rewardText(int itemType, int itemId, int itemNum);

    // ---- members ----
    int voiceStep = 0;
    int frameCount = 0;
    int voicePlayback = -1;
    int bonusStep = 0;
    int dailyCharaId = 1;
    int dailyVoiceId = 1;
    bool isLoginBonusToday = false;
    std::array<engine::Sprite*, 3> backgroundLayers{};
    engine::Sprite* bonusPanel = nullptr;
    engine::Sprite* continueStamp = nullptr;
    engine::Sprite* loginStamp = nullptr;
    bool isSkipped = false;
    float skipDuration = kSkipDuration;

private:
    // The stamp sequence on the stamp, then next (at once when there is no stamp).
    void runStamp(engine::Sprite* stamp, const std::function<void()>& next);
    // A step of the panel or a stamp: its own duration, or skipDuration once skipped.
    float stepDuration(float normal) const;
    // Ends the voice part (tap or skip): audio stopped and unloaded, step 3, the panel drops.
    void endVoicePart();
    // One line of three labels from x at y of the panel, moved left by half its width.
    void addLine(const std::array<std::string, 3>& texts, const std::array<const char*, 3>& colours, float x,
                 float y);
    // The reward icon of a row at the place in the panel.
    engine::Sprite* addRewardIcon(int itemType, int itemId, const engine::Vec2& position);
    // A stamp that meets the icon once the panel has dropped: on the scene, hidden, transparent,
    // at scale 10.
    engine::Sprite* makeFallingStamp(engine::Sprite* icon);
};
