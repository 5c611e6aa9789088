// NodeCommonInfo: the news panel, hosted by Base::showInfoPopup.
// (Stand-in until the panel is built: see widgets/StandInPanel.h; closing it calls
// Base::closeInfoPopup.)
#pragma once

#include "widgets/StandInPanel.h"

class NodeCommonInfo : public StandInPanel {
public:
    static NodeCommonInfo* createWithParent(Base* scene) {
        return make<NodeCommonInfo>(scene, "NodeCommonInfo", [](Base* owner) { owner->closeInfoPopup(); });
    }
};
