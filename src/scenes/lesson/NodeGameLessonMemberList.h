// NodeGameLessonMemberList: the view of every owned card that the lesson menu's list entry opens.
// On entering it lays a transparent layer of the visible size and holds the lesson card list in
// its member-list mode (DataUser::lessonListMode 6), made for the owner scene, on it. The card
// list talks to the scene directly; the member list hands it the scene's idol-filter notice
// ("onSetSearchGirl") and every favourite change.
#pragma once

#include "framework/BaseNode.h"

class NodeGameLessonCharaList;

class NodeGameLessonMemberList : public BaseNode {
public:
    static NodeGameLessonMemberList* createWithParent(Base* owner);
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void onCharaFavorite(bool favorite, int userCharaId) override;

    NodeGameLessonCharaList* charaList = nullptr;  // a child of the layer
};
