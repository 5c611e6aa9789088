#include "scenes/ranking/NodeRankingEventRewardList.h"

NodeRankingEventRewardList* NodeRankingEventRewardList::createWithParent(Base* scene) {
    NodeRankingEventRewardList* panel = create();
    if (panel) panel->ownerBase = scene;
    return panel;
}

NodeRankingEventRewardList* NodeRankingEventRewardList::create() {
    return engine::createWithInit<NodeRankingEventRewardList>();
}

bool NodeRankingEventRewardList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeRankingEventRewardList");
    return true;
}

void NodeRankingEventRewardList::onEnter() {
    BaseNode::onEnter();
    getSize();
}

void NodeRankingEventRewardList::showDetail() {}
