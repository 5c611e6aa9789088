// NodeRankingEventResult: the end-of-event result pop-up of a cheer ranking event (SceneRegistry
// panel "NodeRankingEventResult", z 999999999 over the live select). Its next, close and reward
// buttons send "onCloseRankingEventNext", "onCloseRankingEventResult" and
// "onShowRewardDetailFromResult" to the scene, which removes it; its content comes with the
// ranking screens.
#pragma once

#include <string>

#include "framework/BaseNode.h"

class NodeRankingEventResult : public BaseNode {
public:
    static NodeRankingEventResult* createWithParent(Base* scene, BaseNode* parent);
    static NodeRankingEventResult* create();
    bool init() override;
    void onEnter() override;
};
