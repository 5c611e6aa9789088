// NodeGameLiveResultExchangeEvent: the exchange-event page: the items of an exchange event. Stands
// in its least form (LiveResultLeastPage): OK leaves with "gotoResultLove".
#pragma once

#include "scenes/liveresult/LiveResultLeastPage.h"

class NodeGameLiveResultExchangeEvent : public LiveResultLeastPage {
public:
    static NodeGameLiveResultExchangeEvent* createWithParent(Base* scene) {
        return createPage<NodeGameLiveResultExchangeEvent>(scene, "gotoResultLove");
    }
};
