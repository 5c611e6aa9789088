// Base: the hosted pop-ups reached from the frame (the terms of use).
//
// Until the terms panel is in, the pop-up is the dimmed layer with an empty panel in its place.
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "platform/Scene.h"

void Base::showAgreementPopup() {
    engine::LayerColor* layer = addDimmedLayer(OverlayTag::kAgreement, 170);
    if (BaseNode* panel = BaseNode::create()) {
        panel->ownerBase = this;
        panel->setName("NodeCommonAgreement");
        layer->addChild(panel, 0, OverlayTag::kHostedPanel);
    }
}

void Base::closeAgreementPopup() {
    if (getChildByTag(OverlayTag::kAgreement)) removeChildByTag(OverlayTag::kAgreement);
}
