// NodeGameShopCampaign: the pack panel of one campaign (SceneRegistry panel "NodeGameShopCampaign"
// with {"campaignId"}, z 1 over the live select). Its back button sends "backToTopFromCampaign";
// buying a pack keeps the pack's product id and sub id here and sends "onBuyFromCampaign". Its
// packs and buttons come with the shop screens.
#pragma once

#include <string>

#include "framework/BaseNode.h"

class NodeGameShopCampaign : public BaseNode {
public:
    static NodeGameShopCampaign* createWithParent(Base* scene, int campaignId);
    static NodeGameShopCampaign* create();
    bool init() override;
    void onEnter() override;

    int campaignId = 0;
    std::string productId;
    int subId = 0;
};
