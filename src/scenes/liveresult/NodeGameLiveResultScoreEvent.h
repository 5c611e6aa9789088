// NodeGameLiveResultScoreEvent: the score-event page: the points and items of a score event. Stands
// in its least form (LiveResultLeastPage): OK leaves with "gotoResultLove".
#pragma once

#include "scenes/liveresult/LiveResultLeastPage.h"

class NodeGameLiveResultScoreEvent : public LiveResultLeastPage {
public:
    static NodeGameLiveResultScoreEvent* createWithParent(Base* scene) {
        return createPage<NodeGameLiveResultScoreEvent>(scene, "gotoResultLove");
    }
};
