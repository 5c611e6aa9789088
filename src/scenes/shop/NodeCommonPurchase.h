// NodeCommonPurchase: the diamond shop panel, hosted by Base::showPurchasePopup and, hidden, by
// the shop pages for Base::showShopPurchasePopup and Base::showCampaignPurchasePopup.
// (Stand-in until the shop panel is built: see widgets/StandInPanel.h; it counts the purchases it
// was asked to run, and closing it calls Base::closePurchasePopup.)
#pragma once

#include "framework/PurchasePanel.h"
#include "widgets/StandInPanel.h"

class NodeCommonPurchase : public StandInPanel, public PurchasePanel {
public:
    static NodeCommonPurchase* createWithParent(Base* scene) {
        return make<NodeCommonPurchase>(scene, "NodeCommonPurchase", [](Base* owner) { owner->closePurchasePopup(); });
    }
    void onPurchase() override { ++purchases; }

    int purchases = 0;
};
