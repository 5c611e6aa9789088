// NodeRankingEventRewardList: the reward tables of a cheer ranking event (SceneRegistry panel
// "NodeRankingEventRewardList", z 999999999). It sends "onGetCheersEventRewardInfo" when its
// tables are to be filled (the scene then calls showDetail) and "onCloseRewardListFromOther" when
// closed. Its tables come with the ranking screens.
#pragma once

#include <string>

#include "framework/BaseNode.h"

class NodeRankingEventRewardList : public BaseNode {
public:
    static NodeRankingEventRewardList* createWithParent(Base* scene);
    static NodeRankingEventRewardList* create();
    bool init() override;
    void onEnter() override;

    // Fills the reward tables of the selected event.
    virtual void showDetail();
};
