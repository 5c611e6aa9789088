#include "scenes/liveselect/NodeGameLiveUnitSelect.h"

#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"

NodeGameLiveUnitSelect* NodeGameLiveUnitSelect::createWithParent(Base* scene) {
    NodeGameLiveUnitSelect* panel = create();
    if (panel) panel->ownerBase = scene;
    return panel;
}

NodeGameLiveUnitSelect* NodeGameLiveUnitSelect::create() { return engine::createWithInit<NodeGameLiveUnitSelect>(); }

bool NodeGameLiveUnitSelect::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLiveUnitSelect");
    return true;
}

void NodeGameLiveUnitSelect::onEnter() {
    BaseNode::onEnter();
    getSize();
}

void NodeGameLiveUnitSelect::gotoLiveDone() {
    if (boostItemCounts[0] + boostItemCounts[1] + boostItemCounts[2] < 1) gotoLiveStart();
}

void NodeGameLiveUnitSelect::gotoLiveDoneOffAutoSwith() {
    AppData::setInt("AUTOPLAY_SWITCH", 0);
    gotoLiveDone();
}

void NodeGameLiveUnitSelect::gotoLiveStart() {
    if (isAnimating) return;
    isAnimating = true;
    DataUser::getInstance()->isCheckPlay = false;
    engine::RefPtr<NodeGameLiveUnitSelect> keep(this);
    if (ownerBase) ownerBase->eventFromView("gotoLive", nullptr);
}
