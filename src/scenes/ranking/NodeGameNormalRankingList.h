// NodeGameNormalRankingList: the per-song leaderboard over the live select scene (SceneRegistry
// panel "NodeGameNormalRankingList", z 999999999). It reads the page rows and meta data of the
// last reply of each board from the game-server client; the scene tells it
// "onHighScoreRankingUpdate" / "onClearCountRankingUpdate" when a page arrives and removes it on
// "backToLiveSelectFromRanking". On each update it takes the page of that board from the client;
// drawing the rows, the tabs and the paging buttons comes with the ranking screens.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

class NodeGameNormalRankingList : public BaseNode {
public:
    static NodeGameNormalRankingList* createWithParent(Base* scene);
    static NodeGameNormalRankingList* create();
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // The board shown (true: high scores) and its last page with the meta data of its reply.
    bool showsHighScores = true;
    RecordList pageRows;
    Record pageMeta;
};
