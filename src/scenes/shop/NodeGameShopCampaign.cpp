#include "scenes/shop/NodeGameShopCampaign.h"

NodeGameShopCampaign* NodeGameShopCampaign::createWithParent(Base* scene, int campaignId) {
    NodeGameShopCampaign* panel = create();
    if (!panel) return nullptr;
    panel->ownerBase = scene;
    panel->campaignId = campaignId;
    return panel;
}

NodeGameShopCampaign* NodeGameShopCampaign::create() { return engine::createWithInit<NodeGameShopCampaign>(); }

bool NodeGameShopCampaign::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameShopCampaign");
    return true;
}

void NodeGameShopCampaign::onEnter() {
    BaseNode::onEnter();
    getSize();
}
