// NodeRankingInfo: the cheer-event bonus explanation of a kind, hosted by Base::showBonusPopup.
// (Stand-in until the page is built: see widgets/StandInPanel.h; it keeps the kind under "kind",
// and closing it calls Base::closeBonusPopup.)
#pragma once

#include "widgets/StandInPanel.h"

class NodeRankingInfo : public StandInPanel {
public:
    static NodeRankingInfo* createWithParent(Base* scene, int kind) {
        return make<NodeRankingInfo>(scene, "NodeRankingInfo", [](Base* owner) { owner->closeBonusPopup(); },
                                     {{"kind", kind}});
    }
};
