// NodeCommonCodeInput: the present-code entry panel, hosted by Base::showCodeInputPopup.
// (Stand-in until the panel is built: see widgets/StandInPanel.h; closing it calls
// Base::closeCodeInputPopup.)
#pragma once

#include "widgets/StandInPanel.h"

class NodeCommonCodeInput : public StandInPanel {
public:
    static NodeCommonCodeInput* createWithParent(Base* scene) {
        return make<NodeCommonCodeInput>(scene, "NodeCommonCodeInput",
                                         [](Base* owner) { owner->closeCodeInputPopup(); });
    }
};
