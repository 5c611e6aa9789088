// NodeRankingEventChara: one idol's ranking in one cheer ranking event, opened by the cheer
// ranking event scene on "onGetCheersEventRankingCharaComplete" from the last idol ranking reply.
// This form carries the panel's way back: its back button ("btn_back") slides out with
// "gotoRankingBanner" when the ranking was opened from the event list
// (DataUser::rankingEventCharaMode 0, or 3, which becomes 0) and otherwise sends
// "gotoRankingBannerFromOther" at once; navigation events it gets are passed to the scene.
#pragma once

#include <string>

#include "framework/BaseNode.h"

class NodeRankingEventChara : public BaseNode {
public:
    static NodeRankingEventChara* createWithParent(Base* owner, BaseNode* parent);

    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void onBack(engine::Ref* sender);

    int girlId = 0;
    int eventId = 0;

protected:
    void onFirstEnter() override;
};
