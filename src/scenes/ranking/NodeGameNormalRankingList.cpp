#include "scenes/ranking/NodeGameNormalRankingList.h"

NodeGameNormalRankingList* NodeGameNormalRankingList::createWithParent(Base* scene) {
    NodeGameNormalRankingList* panel = create();
    if (panel) panel->ownerBase = scene;
    return panel;
}

NodeGameNormalRankingList* NodeGameNormalRankingList::create() {
    return engine::createWithInit<NodeGameNormalRankingList>();
}

bool NodeGameNormalRankingList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameNormalRankingList");
    return true;
}

void NodeGameNormalRankingList::onEnter() {
    BaseNode::onEnter();
    getSize();
}
