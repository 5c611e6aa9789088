// NodeCommonHelp: the help panel, hosted by Base::showHelpPopup.
// (Stand-in until the panel is built: see widgets/StandInPanel.h; closing it calls
// Base::closeHelpPopup.)
#pragma once

#include "widgets/StandInPanel.h"

class NodeCommonHelp : public StandInPanel {
public:
    static NodeCommonHelp* createWithParent(Base* scene) {
        return make<NodeCommonHelp>(scene, "NodeCommonHelp", [](Base* owner) { owner->closeHelpPopup(); });
    }
};
