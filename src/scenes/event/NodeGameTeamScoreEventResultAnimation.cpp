/*
 * Adapts the score event result animation to teams by replacing its event row lookup, top picture
 * and ranking layer, and leaves the rest to the base class.
 */
#include "scenes/event/NodeGameTeamScoreEventResultAnimation.h"

#include "data/master/DataMaster.h"
#include "scenes/event/EventParts.h"

using namespace engine;
using records::intOf;

NodeGameTeamScoreEventResultAnimation* NodeGameTeamScoreEventResultAnimation::createWithParent(Base* owner,
                                                                                             const Record& params) {
    auto* panel = BaseNode::createFor<NodeGameTeamScoreEventResultAnimation>(owner);
    // The record is handed over only after creation, so init cannot read it yet.
    if (panel) panel->params = params;
    return panel;
}

bool NodeGameTeamScoreEventResultAnimation::init() {
    if (!NodeGameScoreEventResultAnimation::init()) return false;
    setName("NodeGameTeamScoreEventResultAnimation");
    return true;
}

Record NodeGameTeamScoreEventResultAnimation::eventMasterRow(int id) {
    return DataMaster::getInstance()->getTeamScoreEvent(id);
}

std::string NodeGameTeamScoreEventResultAnimation::topPicture() const {
    return eventparts::serverPicture("image/event/team_score/%d/bg_event_top.png", eventId);
}

void NodeGameTeamScoreEventResultAnimation::fillRankingLayer() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    addRankingTitle("image/event/team_score/text_team_ranking.png", Vec2(w / 2, h / 2 + 90));
    const int teamRanking = intOf(params, "TEAM_RANKING");
    // A ranking of 0 leaves the left side empty; the player's figure below has no such test and is
    // added for any value.
    if (teamRanking >= 1) addRankFigure("font_team_ranking", teamRanking, -2, Vec2(-270, h / 2 - 110), "team_rank");
    addRankFigure("font_ranking", intOf(params, "ALL_POINT_RANKING"), -2, Vec2(240, h / 2 - 110), "all_rank");
}
