// The other menu over a real player against the loopback server: entering the menu by scene id,
// tapping its home panel's entries and reading what went to the phone.
#pragma once

#include <string>
#include <vector>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "platform/ActivityBridge.h"
#include "scenes/menu/GameMenuTopScene.h"
#include "scenes/menu/NodeGameMenuTop.h"
#include "support/ServedPlayerFixture.h"

namespace menutest {

// The nativeLaunch calls of a command: their texts joined by "|".
inline std::vector<std::string> launches(const std::string& command) {
    std::vector<std::string> out;
    for (const auto& call : engine::ActivityBridge::calls()) {
        if (call.method != "nativeLaunch" || call.args.empty() || call.args[0].asString() != command) continue;
        std::string joined;
        for (size_t i = 1; i < call.args.size(); ++i) joined += (i > 1 ? "|" : "") + call.args[i].asString();
        out.push_back(joined);
    }
    return out;
}

// The screens reported as shown ("onGA" "showScreen"), in order: one name per scene id.
inline std::vector<std::string> shownScreens() {
    std::vector<std::string> out;
    for (const auto& call : engine::ActivityBridge::calls())
        if (call.method == "nativeLaunch" && call.args.size() > 3 && call.args[0].asString() == "onGA" &&
            call.args[2].asString() == "showScreen")
            out.push_back(call.args[3].asString());
    return out;
}

class MenuSceneTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override {
        ServedPlayerTest::SetUp();
        engine::ActivityBridge::reset();
        writeButton("image/another/popup_1.png", 1000, 560);
        for (int i = 1; i <= 11; ++i) writeButton("image/another/btn_menu" + std::to_string(i) + ".png");
    }

    GameMenuTopScene* enterMenu(int sceneId = 230) {
        Manager::gotoScene(sceneId);
        step(1);
        EXPECT_TRUE(runUntil([] { return menu() != nullptr; }));
        step(2);
        return menu();
    }
    static GameMenuTopScene* menu() { return dynamic_cast<GameMenuTopScene*>(SceneRegistry::runningMainLayer()); }

    static void tapMenu(GameMenuTopScene* scene, int tag) {
        scene->homePanel->setTag(tag);
        scene->eventFromView("onMenu", scene->homePanel);
    }
};

}  // namespace menutest
