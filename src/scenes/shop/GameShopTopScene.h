// GameShopTopScene: the shop screen. Three panels replace one another at z 1: the shop home
// (NodeGameShopTop: diamond packs, stamina recovery, member-cap raise, diamond breakdown and the
// rotating campaign banners), the diamond pack list (NodeGameShopJewel) and a campaign's pack
// panel (NodeGameShopCampaign); the party leader's card stands beside the home. Purchases run on
// the hidden purchase agents the two lists place on the scene (tags 99999964 and 99999965).
//
// No scene id opens it and no menu offers it (the game's purchases go through the shop pop-up);
// the scene table lists it under its name, so tests and the runner's "openscene" can open it. The
// first visit stamps the player's first-access time (from which limited-hour campaigns count)
// and shows the two pages of tutorial step 140.
#pragma once

#include <string>

#include "framework/Base.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class NodeGameShopCampaign;
class NodeGameShopJewel;
class NodeGameShopTop;

class GameShopTopScene : public Base {
public:
    static constexpr int kTutorialTag = 66666666;
    static constexpr int kTutorialStep = 140;
    static constexpr float kLeaderX = 270;
    static constexpr float kLeaderY = 280;

    static engine::Scene* createScene();
    static GameShopTopScene* create();

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();

    // ---- members (children of the scene; null when there is none) ----
    int campaignId = 0;
    engine::Node* leaderCard = nullptr;
    NodeGameShopTop* topPanel = nullptr;
    NodeGameShopJewel* jewelPanel = nullptr;
    NodeGameShopCampaign* campaignPanel = nullptr;

private:
    void openTop();
    void openJewel();
    void openCampaign();
    void moveLeader(float fromX, float toX, bool place);
    void showTutorialPage();
    void onTutorialNext();
    template <class T>
    void removePanel(T*& panel);
};
