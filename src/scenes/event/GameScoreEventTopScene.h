// GameScoreEventTopScene: the score event screen (scene id 1000). It makes sure the event's song is
// on the device, asks the server for the player's event summary and builds nothing before it has
// arrived; then it plays the event's song and hosts the home panel, which stays for the scene's
// life, and one page panel at a time in its place:
//
//   home ──"onRewardList"──▶ reward list ──"backToTopFromRewardList"──▶ home
//   home ──"onRankingList"──▶ (point page asked) ──complete──▶ ranking list ──"backToTopFromRankingList"──▶ home
//   home ──"toShowResult"──▶ result animation over everything ──"onEndResultAnimation"
//
// The scene keeps the two ranking page cursors for its whole life and makes every ranking request;
// the lists draw what the server client kept.
#pragma once

#include <string>

#include "data/Record.h"
#include "scenes/event/PointEventScene.h"

namespace engine {
class Scene;
}  // namespace engine

class NodeGameScoreEventTop;
class NodeGameScoreEventRankingList;
class NodeGameScoreEventRewardList;

class GameScoreEventTopScene : public PointEventScene {
public:
    static engine::Scene* createScene();
    static GameScoreEventTopScene* create();

    ~GameScoreEventTopScene() override;
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void checkServerData();
    void setUpUi();

    // ---- members ----
    Record scoreEventRow;
    // Children of the scene (the tree owns them); null while there is none.
    NodeGameScoreEventTop* homePanel = nullptr;
    NodeGameScoreEventRewardList* rewardList = nullptr;
    NodeGameScoreEventRankingList* rankingList = nullptr;

protected:
    std::vector<BaseNode*> frontPanels() override;
    Record pointRankingMeta() override;
    Record highScoreRankingMeta() override;
    void requestPointPage() override;
    void requestHighScorePage() override;
    void showResult() override;
};
