// NodeCommonReviewPop: the store-review request panel, hosted by Base::showReviewPopup.
// (Stand-in until the panel is built: see widgets/StandInPanel.h; closing it calls
// Base::closeReviewPopup.)
#pragma once

#include "widgets/StandInPanel.h"

class NodeCommonReviewPop : public StandInPanel {
public:
    static NodeCommonReviewPop* createWithParent(Base* scene) {
        return make<NodeCommonReviewPop>(scene, "NodeCommonReviewPop", [](Base* owner) { owner->closeReviewPopup(); });
    }
};
