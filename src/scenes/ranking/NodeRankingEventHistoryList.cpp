#include "scenes/ranking/NodeRankingEventHistoryList.h"

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "scenes/ranking/RankingPanelParts.h"

using namespace engine;

NodeRankingEventHistoryList* NodeRankingEventHistoryList::createWithParent(Base* owner) {
    auto* panel = createFor<NodeRankingEventHistoryList>(owner);
    if (panel) panel->setName("NodeRankingEventHistoryList");
    return panel;
}

void NodeRankingEventHistoryList::onFirstEnter() {
    getSize();
    Layer* content = rankingparts::addBlockingContent(this);
    auto* back = rankingparts::pictureButton("image/system/btn_back.png", [this](Ref* s) { onBack(s); });
    Menu* menu = rankingparts::buttonMenu(back, Vec2(50.0f, visibleSize.height - 43.0f));
    content->addChild(menu, 3);
    leftNodes.push_back(menu);
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeRankingEventHistoryList::showDetail() {}

void NodeRankingEventHistoryList::onBack(Ref*) {
    if (isAnimating) return;
    Manager::playSE("se_btn_positive", true);
    hideNodes("onCloseHistoryList");
}

void NodeRankingEventHistoryList::eventFromView(const std::string& event, Ref*) {
    RefPtr<NodeRankingEventHistoryList> keep(this);
    if (event == "onCloseHistoryList" && ownerBase) ownerBase->eventFromView(event, nullptr);
    rankingparts::passNavigation(this, event);
}
