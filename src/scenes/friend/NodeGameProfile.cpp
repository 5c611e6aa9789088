#include "scenes/friend/NodeGameProfile.h"

NodeGameProfile* NodeGameProfile::createWithParent(Base* scene, Record profile) {
    auto* node = new NodeGameProfile();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->ownerBase = scene;
    node->profileRecord = std::move(profile);
    node->setName("NodeGameProfile");
    node->autorelease();
    return node;
}

void NodeGameProfile::eventFromView(const std::string& event, engine::Ref*) { receivedEvents.push_back(event); }
