// NodeCommonAgreement: the terms-of-use panel, hosted by Base::showAgreementPopup.
// (Stand-in until the panel is built: see widgets/StandInPanel.h; closing it calls
// Base::closeAgreementPopup.)
#pragma once

#include "widgets/StandInPanel.h"

class NodeCommonAgreement : public StandInPanel {
public:
    static NodeCommonAgreement* createWithParent(Base* scene) {
        return make<NodeCommonAgreement>(scene, "NodeCommonAgreement",
                                         [](Base* owner) { owner->closeAgreementPopup(); });
    }
};
