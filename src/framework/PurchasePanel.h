// PurchasePanel: what the frame asks of the shop's purchase panel (NodeCommonPurchase). The
// diamond shop page and the campaign shop page each add one, hidden, to the scene's main layer;
// Base::showShopPurchasePopup and Base::showCampaignPurchasePopup write the purchase context into
// the stored settings and then start the store purchase through it.
#pragma once

class PurchasePanel {
public:
    virtual ~PurchasePanel() = default;
    // Runs the store purchase of the context in the stored settings.
    virtual void onPurchase() = 0;
};
