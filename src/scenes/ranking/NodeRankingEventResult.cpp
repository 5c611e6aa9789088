#include "scenes/ranking/NodeRankingEventResult.h"

NodeRankingEventResult* NodeRankingEventResult::createWithParent(Base* scene, BaseNode* parent) {
    NodeRankingEventResult* panel = create();
    if (!panel) return nullptr;
    panel->ownerBase = scene;
    panel->parentNode = parent;
    return panel;
}

NodeRankingEventResult* NodeRankingEventResult::create() { return engine::createWithInit<NodeRankingEventResult>(); }

bool NodeRankingEventResult::init() {
    if (!BaseNode::init()) return false;
    setName("NodeRankingEventResult");
    return true;
}

void NodeRankingEventResult::onEnter() {
    BaseNode::onEnter();
    getSize();
}
