// NodeGameLiveUnitSelect: the unit confirm page of the live select scene, opened when a guest is
// chosen (SceneRegistry panel "NodeGameLiveUnitSelect", z 1). The scene calls gotoLiveDone (the
// autoplay confirmation's yes) and gotoLiveDoneOffAutoSwith (its no during the tutorial); the
// chain ends in gotoLiveStart, which sends "gotoLive" to the scene once. The team page, the boost
// items and the start checks and counters come with the unit confirm's own work.
#pragma once

#include "framework/BaseNode.h"

class NodeGameLiveUnitSelect : public BaseNode {
public:
    static NodeGameLiveUnitSelect* createWithParent(Base* scene);
    static NodeGameLiveUnitSelect* create();
    bool init() override;
    void onEnter() override;

    // With no boost item owned the live starts at once.
    virtual void gotoLiveDone();
    // "AUTOPLAY_SWITCH" off, then gotoLiveDone.
    virtual void gotoLiveDoneOffAutoSwith();
    // Sends "gotoLive" to the scene; a second call while busy does nothing.
    virtual void gotoLiveStart();

    // Owned counts of the boost items 11, 12 and 13.
    int boostItemCounts[3] = {0, 0, 0};
};
