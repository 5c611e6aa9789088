// GamePresentListScene: the present box (scene id 200). It draws the background, asks the game
// server for support presents (under the loading overlay) and builds the box panel only once that
// request succeeded, so a failing request leaves the alert with its retry and the way home, and
// no panel. "onReceived" and every tab change rebuild the whole scene (Manager::gotoScene(200)),
// so the box always shows the database with the tab and page of the working state.
#pragma once

#include <string>

#include "framework/Base.h"

namespace engine {
class Scene;
}  // namespace engine

class NodeGamePresentList;

class GamePresentListScene : public Base {
public:
    static engine::Scene* createScene();
    static GamePresentListScene* create();

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues() {}
    void setUpUi();

    // The box panel once the support request succeeded (a child of the scene), else null.
    NodeGamePresentList* panel = nullptr;
};
