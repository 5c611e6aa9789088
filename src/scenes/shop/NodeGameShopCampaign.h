// NodeGameShopCampaign: the pack panel of one campaign, hosted by the live select (its campaign
// banners) and the shop screen (its rotating banners) at z 1. It shows the campaign's header and
// picture and the packs still to be bought, each with the campaign's time left and a buy button
// (a large pack as one picture button); it places a new hidden purchase agent on its host
// (tag 99999965) when it is set up.
//
// Events to the host: "onBuyFromCampaign" (sender the panel; the host reads campaignId,
// productId and subId and starts the purchase with Base::showCampaignPurchasePopup; a weekly large
// pack tapped on a Sunday asks first, and the host's pop-up sends the event on its yes) and
// "backToTopFromCampaign" once the back button's slide-out has ended.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

class NodeGameShopCampaign : public BaseNode {
public:
    static constexpr int kListTag = 10;  // the scroll view of the packs

    static NodeGameShopCampaign* createWithParent(Base* scene, int campaignId);
    static NodeGameShopCampaign* create();
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues() {}
    void setUpUi();
    // A card's buy button: the pack of the button's tag is chosen and the host told.
    void onBuy(engine::Ref* sender);
    // A large pack: on a Sunday a weekly one asks first.
    void onConfirm(engine::Ref* sender);
    void onBack(engine::Ref* sender);

    int campaignId = 0;
    int subId = 0;
    std::string productId;
    RecordList packs;
    // The campaign's time left as shown on the cards, computed once.
    std::string timeLeft;

private:
    // The row of the button's tag (null for a tag outside the list); it becomes the chosen pack.
    const Record* choose(engine::Ref* sender);
};
