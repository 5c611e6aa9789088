#include "scenes/ranking/NodeRankingEventTotal.h"

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/ranking/RankingPanelParts.h"

using namespace engine;

NodeRankingEventTotal* NodeRankingEventTotal::createWithParent(Base* owner, BaseNode* parent) {
    auto* panel = createFor<NodeRankingEventTotal>(owner);
    if (!panel) return nullptr;
    panel->parentNode = parent;
    panel->setName("NodeRankingEventTotal");
    return panel;
}

void NodeRankingEventTotal::onFirstEnter() {
    getSize();
    isClosing = false;
    eventId = DataUser::getInstance()->rankingEventRewardGirlId;
    Layer* content = rankingparts::addBlockingContent(this);
    Sprite* frame = rankingparts::pictureOrEmpty("image/ranking/popup_total_userrank.png");
    frame->setPosition(visibleSize.width / 2.0f, visibleSize.height / 2.0f);
    content->addChild(frame, 1);
    const Size size = frame->getContentSize();
    auto* close = rankingparts::pictureButton("image/another/btn_close.png", [this](Ref* s) { onClose(s); });
    content->addChild(rankingparts::buttonMenu(close, Vec2(frame->getPositionX() + size.width / 2.0f - 10.0f,
                                                           frame->getPositionY() + size.height / 2.0f - 10.0f)),
                      2);
}

void NodeRankingEventTotal::onClose(Ref*) {
    if (isClosing) return;
    isClosing = true;
    Manager::playSE("se_btn_negative", true);
    eventFromView("onCloseEventTotal", nullptr);
}

void NodeRankingEventTotal::eventFromView(const std::string& event, Ref*) {
    RefPtr<NodeRankingEventTotal> keep(this);
    if (event == "onCloseEventTotal" && ownerBase) ownerBase->eventFromView(event, nullptr);
    rankingparts::passNavigation(this, event);
}
