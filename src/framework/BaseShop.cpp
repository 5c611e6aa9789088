// Base: the diamond shop reached from any screen.
//
// Until the shop panel is in, the pop-up is the dimmed layer with an empty panel in the shop
// panel's place.
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "platform/Scene.h"

void Base::showPurchasePopup() {
    if (!DataUser::getInstance()->isTutorialEnd) return;
    engine::LayerColor* layer = addDimmedLayer(OverlayTag::kPurchase, 170);
    if (BaseNode* panel = BaseNode::create()) {
        panel->ownerBase = this;
        panel->setName("NodeCommonPurchase");
        layer->addChild(panel);
    }
}

void Base::closePurchasePopup() {
    if (getChildByTag(OverlayTag::kPurchase)) removeChildByTag(OverlayTag::kPurchase);
}
