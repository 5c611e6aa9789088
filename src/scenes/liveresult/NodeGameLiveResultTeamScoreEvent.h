// NodeGameLiveResultTeamScoreEvent: the team-score-event page: the points of a team score event.
// Stands in its least form (LiveResultLeastPage): OK leaves with "gotoResultLove".
#pragma once

#include "scenes/liveresult/LiveResultLeastPage.h"

class NodeGameLiveResultTeamScoreEvent : public LiveResultLeastPage {
public:
    static NodeGameLiveResultTeamScoreEvent* createWithParent(Base* scene) {
        return createPage<NodeGameLiveResultTeamScoreEvent>(scene, "gotoResultLove");
    }
};
