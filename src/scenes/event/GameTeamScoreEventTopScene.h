// GameTeamScoreEventTopScene: the team score event screen (scene id 3000), the twin of the score
// event screen. It checks the event's period itself (outside [START, COMPLETE) it sends the player
// home and asks nothing), makes sure of the song, asks for the team summary and builds the screen
// from the first one: the team choice for a player without a team in the play period, else the
// home panel. A chosen team is stored in the history, posted to the server, and the screen is
// entered anew. The member ranking follows a team cursor over the event's teams; both ranking
// cursors live as long as the layer.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "scenes/event/PointEventScene.h"

namespace engine {
class Scene;
}  // namespace engine

class NodeGameTeamScoreEventRankingList;
class NodeGameTeamScoreEventRewardList;
class NodeGameTeamScoreEventTop;
class NodeGameTeamScoreEventTeamSelect;

class GameTeamScoreEventTopScene : public PointEventScene {
public:
    static engine::Scene* createScene();
    static GameTeamScoreEventTopScene* create();

    ~GameTeamScoreEventTopScene() override;
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // False when the period check sent the player home.
    bool initValues();
    void checkServerData();
    void setUpUi();

    // ---- members ----
    int shownTeamIndex = 0;
    int phase = 0;
    bool isFirstSummary = true;
    RecordList teamRows;
    Record eventRow;
    Record teamScoreEventRow;
    NodeGameTeamScoreEventTeamSelect* teamSelect = nullptr;
    NodeGameTeamScoreEventTop* homePanel = nullptr;
    NodeGameTeamScoreEventRewardList* rewardList = nullptr;
    NodeGameTeamScoreEventRankingList* rankingList = nullptr;

protected:
    std::vector<BaseNode*> frontPanels() override;
    Record pointRankingMeta() override;
    Record highScoreRankingMeta() override;
    // The member page of the team at the cursor (none without teams), the high-score page.
    void requestPointPage() override;
    void requestHighScorePage() override;

private:
    // Stores the summary's values in the event's history: false (the notice shown) when not stored.
    bool saveSummary();
    // The team cursor one step on (+1) or back (-1), wrapping; the member page from its start.
    void stepTeam(int step);
    void onTeamDecided();
    void showResult() override;
};
