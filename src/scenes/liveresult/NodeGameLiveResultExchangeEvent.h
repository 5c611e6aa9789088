// NodeGameLiveResultExchangeEvent: the page of an exchange event after the gains page. After a
// 30-frame wait it counts the event points the live earned up from 0 (gain / 60 per frame, at least
// 1) beside the player's running total, with the gain-up mark when the live earned them under a
// gain-up. A tap during the count ends it; a tap after it slides the page out and sends
// "gotoResultLove". No touch is claimed while the page's nodes slide.
//
// step: 0 waiting, 20 starting the count-up, 21 counting, 999 finished, -1 leaving.
#pragma once

#include <string>

#include "framework/BaseNode.h"

namespace engine {
class Event;
class Label;
class LayerColor;
class Sprite;
class Touch;
}  // namespace engine

class NodeGameLiveResultExchangeEvent : public BaseNode {
public:
    static constexpr int kWaitFrames = 30;

    static NodeGameLiveResultExchangeEvent* createWithParent(Base* scene);
    static NodeGameLiveResultExchangeEvent* create();

    void onEnter() override;
    void update(float dt) override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // ---- members ----
    int startTotal = 0;
    int goalTotal = 0;
    int gainedPoints = 0;
    bool isGainUp = false;
    int step = 0;
    int frameCounter = 0;
    float shownPoints = 0;
    float shownTotal = 0;
    float increment = 0;
    engine::LayerColor* baseLayer = nullptr;
    engine::Sprite* frame = nullptr;
    engine::Label* gainedLabel = nullptr;
    engine::Label* totalLabel = nullptr;
};
