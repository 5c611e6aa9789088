#include "scenes/liveselect/NodeGameLiveGuestSelect.h"

NodeGameLiveGuestSelect* NodeGameLiveGuestSelect::createWithParent(Base* scene) {
    NodeGameLiveGuestSelect* panel = create();
    if (panel) panel->ownerBase = scene;
    return panel;
}

NodeGameLiveGuestSelect* NodeGameLiveGuestSelect::create() { return engine::createWithInit<NodeGameLiveGuestSelect>(); }

bool NodeGameLiveGuestSelect::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLiveGuestSelect");
    return true;
}

void NodeGameLiveGuestSelect::onEnter() {
    BaseNode::onEnter();
    getSize();
}
