// NodeGameTeamScoreEventTeamSelect: the team choice of a team score event, shown in place of the
// home panel to a player without a team during the play period. A title cover with a rising
// tap-to-start button lies over `teamLayer`; under it the event's ranking, reward and rule buttons
// and one picture button per team (rows with "TEAM_ID" 0 get none but keep their place in the
// tags). A team's tap keeps its id in `selectedTeamId` and asks for confirmation through the
// owner's pop-up, whose yes sends "onTeamDecided" to the screen.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

class Base;

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

class NodeGameTeamScoreEventTeamSelect : public BaseNode {
public:
    static NodeGameTeamScoreEventTeamSelect* createWithParent(Base* owner, const Record& params);

    ~NodeGameTeamScoreEventTeamSelect() override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void tapToStart(engine::Ref* sender);
    void onTeam(engine::Ref* sender);
    void onRanking(engine::Ref* sender);
    void onRewardList(engine::Ref* sender);
    void onRule(engine::Ref* sender);

    // ---- members ----
    Record params;
    int selectedTeamId = 0;
    int eventId = 0;
    int phase = 999;
    Record eventRow;
    Record teamScoreEventRow;
    RecordList teamRows;
    engine::Sprite* coverSprite = nullptr;
    engine::LayerColor* teamLayer = nullptr;

protected:
    void onFirstEnter() override;
};
