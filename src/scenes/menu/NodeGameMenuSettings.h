// NodeGameMenuSettings: the live settings page of the other menu. The player sets how the live
// looks and sounds (skill cut-ins on, light or off; live effects; the note speed of four
// difficulties; the note icon design; the timing offset; the game volumes; the tap sounds) and
// may start a timing check play of the fixed song 9999.
//
// The fifteen settings, in the order saveSettings writes them (each stored key, then its mirror):
//   isSkillEffectDisable, isSkillEffectLight, isLiveEffectDisable, userLiveNodeSpeed (no control,
//   written back as read), userLiveNodeSpeedEasy / Normal / Hard / Expert, userLiveNodeSpeedMother
//   (no control), userLiveIconDesign, isLiveSeDisable, userLiveTiming, userVolumeGameBgm / Se /
//   Voice.
// The cut-in choice is two flags, never both true: on (both false), off (disable), light (light);
// the page reads the disable flag first.
//
// Control tags (the handler branches on the sender's tag):
//   onCutIn on 0, off 1, light 2; onEffect and onSe on 0, off 1; onSpeed reset 2; onIconDesign 0-2;
//   onTiming minus 0, plus 1; onMenu previews music 0, effect 1, voice 2, volume reset 3;
//   sliders ("onSlide"): volumes 0-2, timing 10, speeds Easy-Expert 101-104.
//
// The owner scene hands on by name, with a null sender: "onGotoCheckPlay", "onGetResMusic" and
// "cancelGetResMusic" (the page's pop-ups), "onGetResMusicSizeComplete" and
// "onRequestResourceComplete" (the game-server client). The page sends the owner
// "backToTopFromSettings" once it has slid out.
#pragma once

#include <array>
#include <string>

#include "scenes/menu/MenuSettingsPage.h"

namespace engine {
class Label;
}

class NodeGameMenuSettings : public MenuSettingsPage {
public:
    static constexpr int kCheckPlayMusicId = 9999;
    static constexpr int kCheckPlayDifficulty = 1;
    static constexpr float kContentWidth = 919;
    static constexpr float kContentHeight = 1618;

    static NodeGameMenuSettings* createWithParent(Base* owner);
    static NodeGameMenuSettings* create();

    void initValues() override;
    void setUpUi() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void onCutIn(engine::Ref* sender);
    void onEffect(engine::Ref* sender);
    void onSpeed(engine::Ref* sender);
    void onIconDesign(engine::Ref* sender);
    void onTimingCheck(engine::Ref* sender);
    void onTimingReset(engine::Ref* sender);
    void onTiming(engine::Ref* sender);
    void onMenu(engine::Ref* sender);
    void onSe(engine::Ref* sender);
    void onOk(engine::Ref* sender) override;

    void saveSettings();
    // (timing + 50) / 100
    static float convertToSliderValue(int timing);
    // The nearest integer to position x 100 (halves away from zero), minus 50.
    static int convertToTimingValue(float position);
    // "+%d" from 0 up, "%d" below.
    static std::string timingText(int timing);

    // ---- working copy ----
    bool isSkillEffectDisable = false;
    bool isSkillEffectLight = false;
    bool isLiveEffectDisable = false;
    int userLiveNodeSpeed = 0;
    float userLiveNodeSpeedEasy = 0.0f;
    float userLiveNodeSpeedNormal = 0.0f;
    float userLiveNodeSpeedHard = 0.0f;
    float userLiveNodeSpeedExpert = 0.0f;
    float userLiveNodeSpeedMother = 0.0f;
    int userLiveIconDesign = 0;
    float userVolumeGameBgm = 0.0f;
    float userVolumeGameSe = 0.0f;
    float userVolumeGameVoice = 0.0f;
    bool isLiveSeDisable = false;
    int userLiveTiming = 0;

    // ---- controls (null where a section was left out) ----
    std::array<engine::MenuItemImage*, 3> cutInButtons{};   // on, light, off
    std::array<engine::MenuItemImage*, 2> effectButtons{};  // on, off
    std::array<NodeCommonSlider*, 4> speedSliders{};        // Easy .. Expert
    std::array<engine::MenuItemImage*, 3> designButtons{};  // design 0 .. 2
    std::array<engine::MenuItemImage*, 2> seButtons{};      // on, off
    engine::Label* timingLabel = nullptr;
    NodeCommonSlider* timingSlider = nullptr;
    std::array<NodeCommonSlider*, 3> volumeSliders{};       // music, effects, voices
    // The section pictures by their tops in the scroll content (the icon design may be null).
    std::array<engine::Node*, 6> sections{};  // cut-in, speed, icon design, timing, volumes, live sound

private:
    const char* backEvent() const override { return "backToTopFromSettings"; }
    void showCutIn();
    void showEffect();
    void showDesign();
    void showSe();
    void showTiming(bool moveKnob);
    // "se_btn_light", then for tag 0 (on) or 1 (off) the switch set; false for other tags.
    bool chooseOnOff(engine::Ref* sender, bool& off);
    void gotoCheckPlay();
};
