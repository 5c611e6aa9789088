// NodeRankingVote: the player's cheer (vote) history, hosted by Base::showRankingVotePopup.
// (Stand-in until the page is built: see widgets/StandInPanel.h; closing it calls
// Base::closeRankingVotePopup.)
#pragma once

#include "widgets/StandInPanel.h"

class NodeRankingVote : public StandInPanel {
public:
    static NodeRankingVote* createWithParent(Base* scene) {
        return make<NodeRankingVote>(scene, "NodeRankingVote", [](Base* owner) { owner->closeRankingVotePopup(); });
    }
};
