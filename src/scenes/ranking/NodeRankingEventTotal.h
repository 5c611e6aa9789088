// NodeRankingEventTotal: the total ranking of one cheer ranking event, opened by the cheer ranking
// event scene on "gotoRankingGroupDo" over the hidden event list, from the last total ranking
// reply. This form carries the panel's way back: its close button ("btn_close") sends
// "onCloseEventTotal" once (isClosing), and navigation events it gets are passed to the scene.
#pragma once

#include <string>

#include "framework/BaseNode.h"

class NodeRankingEventTotal : public BaseNode {
public:
    static NodeRankingEventTotal* createWithParent(Base* owner, BaseNode* parent);

    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void onClose(engine::Ref* sender);

    int eventId = 0;
    bool isClosing = false;

protected:
    void onFirstEnter() override;
};
