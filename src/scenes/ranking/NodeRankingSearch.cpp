#include "scenes/ranking/NodeRankingSearch.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"

NodeRankingSearch* NodeRankingSearch::createWithParent(Base* owner, int mode) {
    auto* picker = engine::createWithInit<NodeRankingSearch>();
    if (!picker) return nullptr;
    picker->ownerBase = owner;
    picker->mode = mode;
    return picker;
}

bool NodeRankingSearch::init() {
    if (!BaseNode::init()) return false;
    setName("NodeRankingSearch");
    return true;
}

void NodeRankingSearch::onEnter() {
    BaseNode::onEnter();
    if (ready) return;
    getSize();
    initValues();
    setListData();
    ready = true;
}

void NodeRankingSearch::initValues() {
    ready = false;
    busy = false;
    currentTab = getTag();
    DataUser::getInstance()->gachaSelectGirlId = -1;
}

void NodeRankingSearch::setListData() {
    entries.clear();
    if (currentTab == 1) entries = DataMaster::getInstance()->getGirlListOrdebyInitial();
}

void NodeRankingSearch::onChara(engine::Ref* sender) {
    if (!ready || busy) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    const int index = node ? node->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    busy = true;
    engine::RefPtr<NodeRankingSearch> keep(this);  // the host closes the picker in answer
    const int girlId = records::intOf(entries[static_cast<size_t>(index)], "ID");
    if (mode == 3) {
        DataUser::getInstance()->charaListFilterPickedGirlId = girlId;
        eventFromView("onCloseSearch", nullptr);
    }
}

void NodeRankingSearch::onClose(engine::Ref*) { eventFromView("onCloseSearch", nullptr); }

void NodeRankingSearch::eventFromView(const std::string& event, engine::Ref*) {
    if (event != "onCloseSearch") return;
    engine::RefPtr<NodeRankingSearch> keep(this);
    Manager::playSE("se_btn_positive", true);
    if (mode >= 1 && mode <= 4 && ownerBase) ownerBase->eventFromView("closeGirlSearchPopup", nullptr);
}
