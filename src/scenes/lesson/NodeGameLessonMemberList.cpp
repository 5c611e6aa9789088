/*
 * Wraps the lesson card list in a transparent layer and passes the scene's notices down to it. The
 * layer doubles as the mark that the view is built, so entering again builds nothing.
 */
#include "scenes/lesson/NodeGameLessonMemberList.h"

#include "data/user/DataUser.h"
#include "platform/Scene.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "framework/EntryScope.h"

NodeGameLessonMemberList* NodeGameLessonMemberList::createWithParent(Base* owner) {
    NodeGameLessonMemberList* list = engine::createWithInit<NodeGameLessonMemberList>();
    if (list) list->ownerBase = owner;
    return list;
}

bool NodeGameLessonMemberList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLessonMemberList");
    return true;
}

void NodeGameLessonMemberList::onEnter() {
    EntryScope entry;  // the entry's reads on one connection, its pictures looked up once
    BaseNode::onEnter();
    if (contentLayer) return;  // built once
    getSize();
    contentLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(contentLayer);
    // Set before the card list is made, so the list finds its mode in place.
    DataUser::getInstance()->lessonListMode = 6;
    charaList = NodeGameLessonCharaList::createWithParent(ownerBase);
    // The layer stays even when the list could not be made, so a later entry does not try again
    // and the forwarding methods below must test charaList.
    if (!charaList) return;
    charaList->setAnchorPoint(engine::Vec2::ZERO);
    charaList->setPosition(engine::Vec2::ZERO);
    contentLayer->addChild(charaList, 1);
}

void NodeGameLessonMemberList::eventFromView(const std::string& event, engine::Ref* sender) {
    // Other events are dropped here.
    if (event == "onSetSearchGirl" && charaList) charaList->eventFromView(event, sender);
}

void NodeGameLessonMemberList::onCharaFavorite(bool favorite, int userCharaId) {
    if (charaList) charaList->onCharaFavorite(favorite, userCharaId);
}
