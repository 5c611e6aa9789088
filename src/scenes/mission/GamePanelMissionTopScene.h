// GamePanelMissionTopScene: the panel missions (scene id 250): the background, the panel, the
// common header and the home button.
#pragma once

#include <string>

#include "framework/Base.h"

namespace engine {
class Scene;
}  // namespace engine

class NodeGamePanelMissionTop;

class GamePanelMissionTopScene : public Base {
public:
    static engine::Scene* createScene();
    static GamePanelMissionTopScene* create();

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues() {}
    void setUpUi();

    NodeGamePanelMissionTop* panel = nullptr;
};
