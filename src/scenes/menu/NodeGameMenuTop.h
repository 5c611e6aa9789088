// NodeGameMenuTop: the home page of the other menu. A frame of eleven menu buttons (each reports
// its index to the scene as the panel's own tag with "onMenu"), the back button to the home screen
// and at most one reward button: the follow button until the follow reward exists, then the weekly
// share button from the Saturday noon after the last share on. On its first frames it opens the
// page that the scene id asked for (DataUser::sceneSubMode 4, 6 or 11).
#pragma once

#include <ctime>
#include <string>

#include "framework/BaseNode.h"

namespace engine {
class LayerColor;
class MenuItemImage;
class Sprite;
}  // namespace engine

class NodeGameMenuTop : public BaseNode {
public:
    static NodeGameMenuTop* createWithParent(Base* owner) { return createFor<NodeGameMenuTop>(owner); }

    bool init() override;
    void onEnter() override;
    void update(float delta) override;
    void eventFromView(const std::string&, engine::Ref*) override {}

    void setUpUi();
    void onMenu(engine::Ref* sender);
    void onFollow(engine::Ref* sender);
    void onTweet(engine::Ref* sender);

    // The moment the weekly share comes back after a share at `lastShare` (local time): the
    // Saturday noon after it (a share on Saturday from noon on waits for the next Saturday).
    static time_t nextShareTime(time_t lastShare);

    engine::LayerColor* baseLayer = nullptr;
    engine::Sprite* frame = nullptr;
    // The reward button built (follow or weekly share), or null.
    engine::MenuItemImage* rewardButton = nullptr;

private:
    void addMenuButtons();
    void addRewardButton();
    engine::MenuItemImage* addFrameButton(const std::string& path, const engine::Vec2& position, int zOrder,
                                          void (NodeGameMenuTop::*handler)(engine::Ref*));
    // The twenty free diamonds of a reward, kept in the present box; false when the row was not
    // written (the save-failed pop-up then shows).
    bool storeReward(const char* eventId, const char* message);
};
