/*
 * Creates the pop-up and gives it its owner and parent after creation has succeeded; init sets the
 * two flags last, once the base init has passed.
 */
#include "scenes/coop/NodeGameCoopEventResult.h"

NodeGameCoopEventResult* NodeGameCoopEventResult::createWithParent(Base* owner, BaseNode* parent) {
    auto* panel = engine::createWithInit<NodeGameCoopEventResult>();
    if (!panel) return nullptr;
    panel->ownerBase = owner;
    panel->parentNode = parent;
    return panel;
}

bool NodeGameCoopEventResult::init() {
    if (!NodeRankingEventResult::init()) return false;
    setName("NodeGameCoopEventResult");
    showsTopRows = false;
    checksRequestIndex = true;
    return true;
}
