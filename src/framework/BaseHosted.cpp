// Base: the hosted pop-ups reached from the frame (the terms of use).
#include "framework/Base.h"
#include "platform/Scene.h"
#include "widgets/NodeCommonAgreement.h"

void Base::showAgreementPopup() {
    engine::LayerColor* layer = addDimmedLayer(OverlayTag::kAgreement, 170);
    if (auto* panel = NodeCommonAgreement::createWithParent(this)) layer->addChild(panel, 0, OverlayTag::kHostedPanel);
}

void Base::closeAgreementPopup() {
    if (getChildByTag(OverlayTag::kAgreement)) removeChildByTag(OverlayTag::kAgreement);
}
