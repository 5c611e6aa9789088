// NodeGameLessonMemberList: the member list (least form). Its set-up is the one the lesson scene
// relies on: a transparent layer of the visible size carrying the card list in mode 6, made for
// the owner scene; "onSetSearchGirl" and the favourite switch are handed on to that list.
#pragma once

#include "scenes/lesson/LessonPanelStandIn.h"

class NodeGameLessonCharaList;

class NodeGameLessonMemberList : public LessonPanelStandIn {
public:
    static NodeGameLessonMemberList* createWithParent(Base* owner);
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void onCharaFavorite(bool favorite, int userCharaId) override;

    NodeGameLessonCharaList* charaList = nullptr;  // a child of the layer
};
