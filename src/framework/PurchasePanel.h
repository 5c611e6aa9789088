// PurchasePanel: what the frame asks of the shop's purchase panel (NodeCommonPurchase). The
// diamond shop page and the campaign shop page each add one, hidden, to the scene's main layer;
// Base::showShopPurchasePopup and Base::showCampaignPurchasePopup write the purchase context into
// the stored settings and then start the store purchase through it.
#pragma once

#include <string>

class PurchasePanel {
public:
    virtual ~PurchasePanel() = default;
    // The head of the purchase context: "PURCHASE_PRODUCT_ID", "PURCHASE_SCR_TYPE",
    // "PURCHASE_CAMPAIN_ID" and "PURCHASE_SUB_ID" in the stored settings.
    static void storeContext(const std::string& productId, int screenType, int campaignId, int subId);
    // Runs the store purchase of the context in the stored settings.
    virtual void onPurchase() = 0;
};
