// Base: the profile pop-up, of the player or of another player.
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Scene.h"

using records::intOf;
using records::textOf;

void Base::showProfilePopup() {
    DataUser* user = DataUser::getInstance();
    Record info = user->userInfo_get();
    // Without a team or without the card in its first slot the leader's values are 0; without a
    // plate in use so are the plate's.
    Record leader = DataServer::leaderCard();
    Record plate = user->userPlateItem_getActive();
    showProfilePopup({
        {"userid", textOf(info, "USER_ID")},
        {"userrank", intOf(info, "USER_RANK")},
        {"username", textOf(info, "USER_NAME")},
        {"plateid", intOf(info, "PLATE_ID")},
        {"lcharaid", intOf(leader, "CHARA_ID")},
        {"lcharastatus", intOf(leader, "STATUS")},
        {"p_eventid", intOf(plate, "EVENT_ID")},
        {"p_girlid", intOf(plate, "GIRL_ID")},
        {"p_ranknum", intOf(plate, "RANK_NUM")},
        {"p_plateid", intOf(plate, "PLATE_ID")},
    });
}

void Base::showProfilePopup(Record profile) {
    if (isProfileOpen) return;
    removeOverlay(OverlayTag::kProfile);
    engine::LayerColor* layer = addDimmedLayer(OverlayTag::kProfile, 170);
    // The profile page belongs to the friends screens; the scene table names its factory.
    if (engine::Node* panel = SceneRegistry::createPanel("NodeGameProfile", this, profile))
        layer->addChild(panel, OverlayTag::kOverlayZOrder, OverlayTag::kProfilePanel);
    isProfileOpen = true;
}

void Base::closeProfilePopup() {
    removeOverlay(OverlayTag::kProfile);
    isProfileOpen = false;
}
