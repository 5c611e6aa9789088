// NodeGameLiveResultScore: the score page: the live's score, judgements and combo. Stands in its
// least form (LiveResultLeastPage): OK leaves with "gotoResultMission".
#pragma once

#include "scenes/liveresult/LiveResultLeastPage.h"

class NodeGameLiveResultScore : public LiveResultLeastPage {
public:
    static NodeGameLiveResultScore* createWithParent(Base* scene) {
        return createPage<NodeGameLiveResultScore>(scene, "gotoResultMission");
    }
};
