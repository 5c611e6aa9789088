// NodeGameTeamScoreEventResultAnimation: the final result of a team score event, the score event's
// result animation with the team's pictures and its ranks: the team's rank among the teams (only
// when it has one) on the left and the player's rank among all players on the right, both "%sr".
// Parameters: "EVENT_ID", "TEAM_RANKING", "POINT_RANKING" (the rank in the team, not shown),
// "POINT" and "ALL_POINT_RANKING".
#pragma once

#include "scenes/event/NodeGameScoreEventResultAnimation.h"

class NodeGameTeamScoreEventResultAnimation : public NodeGameScoreEventResultAnimation {
public:
    static NodeGameTeamScoreEventResultAnimation* createWithParent(Base* owner, const Record& params);
    bool init() override;

protected:
    Record eventMasterRow(int id) override;
    std::string topPicture() const override;
    void fillRankingLayer() override;
};
