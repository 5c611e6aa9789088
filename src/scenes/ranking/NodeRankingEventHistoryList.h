// NodeRankingEventHistoryList: the player's past cheer ranking events, opened by the cheer ranking
// event scene on "onHistoryList". This form carries the panel's way back: its back button
// ("btn_back") slides out with "onCloseHistoryList", which goes on to the scene; showDetail() and
// the summary completion the scene forwards change nothing yet.
#pragma once

#include <string>

#include "framework/BaseNode.h"

class NodeRankingEventHistoryList : public BaseNode {
public:
    static NodeRankingEventHistoryList* createWithParent(Base* owner);

    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void showDetail();
    void onBack(engine::Ref* sender);

protected:
    void onFirstEnter() override;
};
