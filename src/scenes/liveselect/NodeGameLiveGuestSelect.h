// NodeGameLiveGuestSelect: the guest select page of the live select scene, opened when a song is
// confirmed. The scene creates it (SceneRegistry panel "NodeGameLiveGuestSelect"), places it at z 1,
// tells it "onGetGuestListComplete" when the guest list (and the best-friend search) has arrived
// and "onEndShowNodes" after its slide back in, and removes it on "backToMusicSelect". Its list,
// sort and choice of a guest come with the guest select's own work.
#pragma once

#include "framework/BaseNode.h"

class NodeGameLiveGuestSelect : public BaseNode {
public:
    static NodeGameLiveGuestSelect* createWithParent(Base* scene);
    static NodeGameLiveGuestSelect* create();
    bool init() override;
    void onEnter() override;
};
