// NodeGameLiveResultLove: the affection page: the team's affection gains and the friend request to
// the guest. Stands in its least form (LiveResultLeastPage): OK leaves with "gotoTop".
#pragma once

#include "scenes/liveresult/LiveResultLeastPage.h"

class NodeGameLiveResultLove : public LiveResultLeastPage {
public:
    static NodeGameLiveResultLove* createWithParent(Base* scene) {
        return createPage<NodeGameLiveResultLove>(scene, "gotoTop");
    }

    // "endRequest" (the scene, after the friend request went through) is kept in receivedEvents.
};
