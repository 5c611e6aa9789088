#include "scenes/ranking/NodeRankingEventChara.h"

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "scenes/ranking/RankingPanelParts.h"

using namespace engine;

NodeRankingEventChara* NodeRankingEventChara::createWithParent(Base* owner, BaseNode* parent) {
    auto* panel = createFor<NodeRankingEventChara>(owner);
    if (!panel) return nullptr;
    panel->parentNode = parent;
    panel->setName("NodeRankingEventChara");
    return panel;
}

void NodeRankingEventChara::onFirstEnter() {
    getSize();
    DataUser* user = DataUser::getInstance();
    girlId = user->rankingGirlId;
    eventId = user->rankingEventRewardGirlId;
    Layer* content = rankingparts::addBlockingContent(this);
    auto* back = rankingparts::pictureButton("image/system/btn_back.png", [this](Ref* s) { onBack(s); });
    Menu* menu = rankingparts::buttonMenu(back, Vec2(50.0f, visibleSize.height - 43.0f));
    content->addChild(menu, 2);
    leftNodes.push_back(menu);
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeRankingEventChara::onBack(Ref*) {
    if (isAnimating) return;
    Manager::playSE("se_btn_positive", true);
    DataUser* user = DataUser::getInstance();
    if (user->rankingEventCharaMode == 3) user->rankingEventCharaMode = 0;
    if (user->rankingEventCharaMode == 0)
        hideNodes("gotoRankingBanner");
    else if (ownerBase)
        ownerBase->eventFromView("gotoRankingBannerFromOther", nullptr);
}

void NodeRankingEventChara::eventFromView(const std::string& event, Ref*) {
    RefPtr<NodeRankingEventChara> keep(this);
    rankingparts::passNavigation(this, event);
}
