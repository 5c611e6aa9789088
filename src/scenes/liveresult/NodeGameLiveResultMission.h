// NodeGameLiveResultMission: the second page of the live result, over the score page. It shows the
// song's mission list in its result form, which stamps the missions this live cleared one after
// another. Once the last stamp has landed, or at the player's first tap, it opens the reward pop-up
// (once): every song-mission reward of the live (DataUser::liveGainMissionRewards) with the totals
// of coins, friend points and diamonds (free and paid together). After its button, the touch prompt
// shows and a tap slides the list out and sends "gotoResultGain". The page grants nothing: the
// live has already paid the rewards.
//
// pageState: 0 waiting for the stamps or the first tap, 999 ready to leave, -1 leaving.
#pragma once

#include <string>

#include "framework/BaseNode.h"

namespace engine {
class Event;
class LayerColor;
class Sprite;
class Touch;
}  // namespace engine

class NodeCommonMissionList;

class NodeGameLiveResultMission : public BaseNode {
public:
    static constexpr int kListTag = 400;
    static constexpr int kButtonTag = 200;
    static constexpr float kRowHeight = 46.0f;
    static constexpr float kListWidth = 400.0f;
    static constexpr float kViewHeight = 230.0f;

    static NodeGameLiveResultMission* createWithParent(Base* scene);
    static NodeGameLiveResultMission* create();

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setListener();
    void initValues();
    void setUpUi();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void showRewardsPopup();

    // ---- members ----
    int pageState = 0;
    int rewardsPopupOpened = 0;
    engine::LayerColor* dimLayer = nullptr;
    engine::Sprite* touchPrompt = nullptr;
    engine::Sprite* pageTitle = nullptr;
    NodeCommonMissionList* missionList = nullptr;
    // The pop-up's colour layer while it is open.
    engine::Node* rewardsPopup = nullptr;

private:
    void openRewardsOnce();
};
