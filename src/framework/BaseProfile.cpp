// Base: the profile pop-up of another player.
#include "app/SceneRegistry.h"
#include "framework/Base.h"
#include "platform/Scene.h"

void Base::showProfilePopup(Record profile) {
    if (isProfileOpen) return;
    if (getChildByTag(OverlayTag::kProfile)) removeChildByTag(OverlayTag::kProfile);
    engine::LayerColor* layer = addDimmedLayer(OverlayTag::kProfile, 170);
    // The profile page belongs to the friends screens; the scene table names its factory.
    if (engine::Node* panel = SceneRegistry::createPanel("NodeGameProfile", this, profile))
        layer->addChild(panel, OverlayTag::kOverlayZOrder, OverlayTag::kProfilePanel);
    isProfileOpen = true;
}

void Base::closeProfilePopup() {
    if (getChildByTag(OverlayTag::kProfile)) removeChildByTag(OverlayTag::kProfile);
    isProfileOpen = false;
}
