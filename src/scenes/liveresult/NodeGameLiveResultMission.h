// NodeGameLiveResultMission: the song-missions page: the song's missions with this live's clears.
// Stands in its least form (LiveResultLeastPage): OK leaves with "gotoResultGain".
#pragma once

#include "scenes/liveresult/LiveResultLeastPage.h"

class NodeGameLiveResultMission : public LiveResultLeastPage {
public:
    static NodeGameLiveResultMission* createWithParent(Base* scene) {
        return createPage<NodeGameLiveResultMission>(scene, "gotoResultGain");
    }
};
