// Base: the profile pop-up of another player.
#include "framework/Base.h"
#include "platform/Scene.h"
#include "scenes/friend/NodeGameProfile.h"

void Base::showProfilePopup(Record profile) {
    if (isProfileOpen) return;
    if (getChildByTag(OverlayTag::kProfile)) removeChildByTag(OverlayTag::kProfile);
    engine::LayerColor* layer = addDimmedLayer(OverlayTag::kProfile, 170);
    if (auto* panel = NodeGameProfile::createWithParent(this, std::move(profile)))
        layer->addChild(panel, OverlayTag::kOverlayZOrder, OverlayTag::kProfilePanel);
    isProfileOpen = true;
}

void Base::closeProfilePopup() {
    if (getChildByTag(OverlayTag::kProfile)) removeChildByTag(OverlayTag::kProfile);
    isProfileOpen = false;
}
