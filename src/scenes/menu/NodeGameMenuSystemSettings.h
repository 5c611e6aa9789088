// NodeGameMenuSystemSettings: the system settings page of the other menu: the volumes of the
// music, sound effects and voices outside the live (three sliders, tags 0 to 2, each with a test
// button), a reset to the preset 0.8 and the on/off switch of the local notifications.
//
// The five settings, in the order OK writes them (each stored key, then its mirror):
//   userVolumeBgm, userVolumeSe, userVolumeVoice, isLocalNotificationDisable, storyMessageSpeed
//   (no control; written back as read).
// The test buttons play at the working volumes; the reset and the notification buttons sound at
// the stored effect volume, OK already at the new one. The page sends the owner
// "backToTopFromSystemSettings" once it has slid out.
#pragma once

#include <array>
#include <string>

#include "scenes/menu/MenuSettingsPage.h"

class NodeGameMenuSystemSettings : public MenuSettingsPage {
public:
    static NodeGameMenuSystemSettings* createWithParent(Base* owner);
    static NodeGameMenuSystemSettings* create();

    void initValues() override;
    void setUpUi() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // Tests 0 music, 1 sound effect, 2 voice; 3 the reset.
    void onMenu(engine::Ref* sender);
    // 0 ON, 1 OFF.
    void onNotify(engine::Ref* sender);
    void onOk(engine::Ref* sender) override;

    // ---- working copy ----
    float userVolumeBgm = 0.0f;
    float userVolumeSe = 0.0f;
    float userVolumeVoice = 0.0f;
    bool isLocalNotificationDisable = false;
    int storyMessageSpeed = 0;

    std::array<NodeCommonSlider*, 3> sliders{};            // music, effects, voices
    std::array<engine::MenuItemImage*, 2> notifyButtons{};  // ON, OFF

private:
    const char* backEvent() const override { return "backToTopFromSystemSettings"; }
    void showNotify();
};
