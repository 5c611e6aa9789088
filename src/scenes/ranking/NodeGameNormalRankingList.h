// NodeGameNormalRankingList: the per-song leaderboard over the live select scene (SceneRegistry
// panel "NodeGameNormalRankingList", z 999999999). It reads the page rows and meta data of the
// last reply of each board from the game-server client; the scene tells it
// "onHighScoreRankingUpdate" / "onClearCountRankingUpdate" when a page arrives and removes it on
// "backToLiveSelectFromRanking". Its rows, tabs and paging buttons come with the ranking screens.
#pragma once

#include <string>

#include "framework/BaseNode.h"

class NodeGameNormalRankingList : public BaseNode {
public:
    static NodeGameNormalRankingList* createWithParent(Base* scene);
    static NodeGameNormalRankingList* create();
    bool init() override;
    void onEnter() override;
};
