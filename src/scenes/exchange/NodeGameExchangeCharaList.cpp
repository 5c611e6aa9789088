/*
 * Adapts the lesson menu's card list to the exchange: it starts in the exchange-material mode and
 * answers a single event itself, the request for the idol picker. That event stops here, so the
 * lesson list does not handle it too; other events pass through.
 */
#include "scenes/exchange/NodeGameExchangeCharaList.h"

#include "app/Manager.h"
#include "scenes/exchange/GameExchangeScene.h"

NodeGameExchangeCharaList* NodeGameExchangeCharaList::createWithParent(Base* scene) {
    auto* list = engine::createWithInit<NodeGameExchangeCharaList>();
    if (!list) return nullptr;
    list->ownerBase = scene;
    list->listMode = kExchangeMaterialMode;
    return list;
}

bool NodeGameExchangeCharaList::init() {
    if (!NodeGameLessonCharaList::init()) return false;
    setName("NodeGameExchangeCharaList");
    return true;
}

void NodeGameExchangeCharaList::eventFromView(const std::string& event, engine::Ref* sender) {
    if (event == "onShowGirlSearchPopup") {
        Manager::playSE("se_btn_positive", true);
        if (auto* scene = dynamic_cast<GameExchangeScene*>(ownerBase)) scene->showGirlSearchPopup4List();
        return;
    }
    NodeGameLessonCharaList::eventFromView(event, sender);
}
