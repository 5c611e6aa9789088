#include "scenes/friend/NodeGameProfile.h"

NodeGameProfile* NodeGameProfile::createWithParent(Base* scene, Record profile) {
    NodeGameProfile* node = make<NodeGameProfile>(
        scene, "NodeGameProfile", [](Base* owner) { owner->closeProfilePopup(); }, profile);
    if (node) node->profileRecord = std::move(profile);
    return node;
}
