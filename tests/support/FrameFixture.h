// The application-frame test fixture: the engine harness plus fresh settings, player working
// state, audio, SDK and bridge records, and a scene whose main layer records the events it gets.
#pragma once

#include <string>
#include <vector>

#include "framework/Base.h"
#include "support/Harness.h"

namespace testsupport {

// A main layer that records every event sent to it (and lets a test react to one).
class RecordingBase : public Base {
public:
    static RecordingBase* create();
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void eventParamFromView(const std::string& event, Record params) override;

    std::vector<std::string> events;
    std::vector<engine::Ref*> senders;
    std::function<void(const std::string&)> onEvent;
};

class FrameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the layer in its own scene (second child) and makes that the running scene.
    template <class T>
    T* runLayer(T* layer) {
        runScene(SceneRegistry_wrap(layer));
        return layer;
    }
    RecordingBase* runRecordingScene();

    // A picture of that size in the packaged assets.
    void writePicture(const std::string& name, int width, int height);
    // The command names sent through NativeLauncher::nativeLaunch so far, in order.
    static std::vector<std::string> nativeCommands();
    // The paths the audio player was asked to play, in order.
    static std::vector<std::string> playedPaths();
    // The packaged sound effects played so far, by name ("se_btn_positive").
    static std::vector<std::string> playedEffects();

private:
    static engine::Scene* SceneRegistry_wrap(Base* layer);
};

}  // namespace testsupport
