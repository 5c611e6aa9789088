#include "scenes/coop/NodeGameCoopEventMessage.h"

NodeGameCoopEventMessage* NodeGameCoopEventMessage::create() { return engine::createWithInit<NodeGameCoopEventMessage>(); }

NodeGameCoopEventMessage* NodeGameCoopEventMessage::createWithParent(Base* scene) {
    return BaseNode::createFor<NodeGameCoopEventMessage>(scene);
}

bool NodeGameCoopEventMessage::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameCoopEventMessage");
    return true;
}

void NodeGameCoopEventMessage::eventFromView(const std::string&, engine::Ref*) {}
