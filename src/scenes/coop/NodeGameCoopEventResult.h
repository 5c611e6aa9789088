// NodeGameCoopEventResult: a cheer ranking event's result pop-up under the coop event's name. It is
// NodeRankingEventResult with two differences: no top three rows (its list operations do nothing,
// and it leaves DataUser::rankingListIndex as it was), and "endRequest" clears the pending
// friend request only when that index names one of its request buttons (it has none, so it never
// does). Its buttons, count-up, rank-up effect and reward box are the result pop-up's. No screen
// opens it.
#pragma once

#include "scenes/ranking/NodeRankingEventResult.h"

class NodeGameCoopEventResult : public NodeRankingEventResult {
public:
    static NodeGameCoopEventResult* createWithParent(Base* owner, BaseNode* parent);

    bool init() override;
    void setListData() override {}
    void setUpList() override {}
    void onShowChange(engine::Ref*) override {}
    void onShowChangeFromMode(int) override {}
};
