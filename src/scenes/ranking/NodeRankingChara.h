// NodeRankingChara: one idol in the weekly and monthly rankings: her picture, name and group (a
// link to the group's ranking), her weekly and monthly rank and points with the player's own
// points for her, and the players of the weekly or monthly list (the period tabs). With no idol
// (the favourites asked for and none marked) only the tabs, the back button and the
// no-favourite frame show.
#pragma once

#include "scenes/ranking/NodeRankingWeeklyPanel.h"

class NodeRankingChara : public NodeRankingWeeklyPanel {
public:
    static NodeRankingChara* createWithParent(Base* owner, BaseNode* parent);

    void setListData() override;

    Record girlInfo;
    std::string groupName;
    engine::Node* groupNameLink = nullptr;

protected:
    void setUpUi() override;
};
