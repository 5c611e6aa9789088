#include "scenes/lesson/NodeGameLessonMemberList.h"

#include "data/user/DataUser.h"
#include "platform/Scene.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"

NodeGameLessonMemberList* NodeGameLessonMemberList::createWithParent(Base* owner) {
    return make<NodeGameLessonMemberList>(owner, "NodeGameLessonMemberList");
}

void NodeGameLessonMemberList::onEnter() {
    LessonPanelStandIn::onEnter();
    if (contentLayer) return;
    getSize();
    contentLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(contentLayer);
    DataUser::getInstance()->lessonListMode = 6;
    charaList = NodeGameLessonCharaList::createWithParent(ownerBase);
    if (!charaList) return;
    charaList->setAnchorPoint(engine::Vec2::ZERO);
    charaList->setPosition(engine::Vec2::ZERO);
    contentLayer->addChild(charaList);
}

void NodeGameLessonMemberList::eventFromView(const std::string& event, engine::Ref* sender) {
    LessonPanelStandIn::eventFromView(event, sender);
    if (event == "onSetSearchGirl" && charaList) charaList->eventFromView(event, sender);
}

void NodeGameLessonMemberList::onCharaFavorite(bool favorite, int userCharaId) {
    LessonPanelStandIn::onCharaFavorite(favorite, userCharaId);
    if (charaList) charaList->onCharaFavorite(favorite, userCharaId);
}
