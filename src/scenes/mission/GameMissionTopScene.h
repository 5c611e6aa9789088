// GameMissionTopScene: the missions (scene id 240): the background, the leader card of the team
// in use (the last team with "PRIORITY" 1 becomes DataUser::selectedPartyId) and the mission
// panel. It sends no request.
#pragma once

#include <string>

#include "framework/Base.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class NodeGameMissionTop;

class GameMissionTopScene : public Base {
public:
    static engine::Scene* createScene();
    static GameMissionTopScene* create();

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues() {}
    void setUpUi();
    void setLeaderChara();
    void showLeaderCharaImg();
    void hideLeaderCharaImg();
    // Bound to no control.
    void onBack(engine::Ref* sender);
    void onMenu(engine::Ref* sender) {}

    engine::Sprite* leaderCard = nullptr;
    NodeGameMissionTop* panel = nullptr;
};
