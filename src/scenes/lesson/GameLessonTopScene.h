// GameLessonTopScene: the scene of the lesson and teams menu (scene ids 60 to 65; the sub-mode
// that Manager::gotoScene leaves says which view opens first). The scene draws the background,
// the leader card's picture and the common header; every other part is a panel that the scene
// creates, hides, shows and removes in answer to event names (eventFromView, one table).
//
// Every panel is made with the scene as owner, at anchor and position (0, 0), z-order 1. The card
// list, the partner list and the member list are made only while the scene holds no reference to
// one, and their back events forget it, so the next forward event builds them afresh in the mode
// just written. A removed panel is always forgotten, so no event reaches a panel that is gone.
//
// view (a LessonTopView) says which panel is in front: 0 menu, 1 teams, 2 team position change,
// 3 card list, 4 lesson confirm, 5 partner list, 7 evolve, 9 member list, 10 item use on a lesson
// base card, 11 item use on an evolve card. Only the forward events set it (and
// "backToLessonBaseFromSozaiSelect", which sets 4); "onPostPartyInfoComplete" reads it.
#pragma once

#include <string>

#include "framework/Base.h"

namespace engine {
class Node;
class Scene;
class Sprite;
}  // namespace engine

class NodeGameLessonTop;
class NodeGameLessonPartyTop;
class NodeGameLessonPartyPosChange;
class NodeGameLessonCharaList;
class NodeGameLessonLessonBase;
class NodeGameLessonEvolveList;
class NodeGameLessonUseItem;
class NodeGameLessonAnimation;
class NodeGameLessonMemberList;

class GameLessonTopScene : public Base {
public:
    // The tag of the idol picker's layer.
    static constexpr int kGirlSearchTag = 99999960;

    static engine::Scene* createScene();
    static GameLessonTopScene* create();

    ~GameLessonTopScene() override;
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void onCharaFavorite(bool favorite, int userCharaId) override;
    virtual void showGirlSearchPopup();
    virtual void closeGirlSearchPopup();

    void setUpUi();
    void setLeaderChara();
    void showLeaderCharaImg();
    void hideLeaderCharaImg();

    // ---- members, in order (panels are children of the scene; null when there is none) ----
    engine::Sprite* leaderImage = nullptr;
    NodeGameLessonTop* menu = nullptr;
    NodeGameLessonPartyTop* partyTop = nullptr;
    NodeGameLessonPartyPosChange* posChange = nullptr;
    NodeGameLessonCharaList* charaList = nullptr;
    NodeGameLessonLessonBase* lessonBase = nullptr;
    NodeGameLessonCharaList* sozaiList = nullptr;
    NodeGameLessonEvolveList* evolveList = nullptr;
    NodeGameLessonUseItem* useItem = nullptr;
    NodeGameLessonAnimation* animation = nullptr;
    NodeGameLessonMemberList* memberList = nullptr;
    int view = 0;

private:
    // The action of an event of the table; null for a name the table does not list.
    using Action = void (*)(GameLessonTopScene&);
    static Action actionOf(const std::string& event);

    // Panel handling.
    template <class T>
    T* addPanel(T* panel);
    template <class T>
    void removePanel(T*& panel);
    void showAndSlideIn(engine::Node* panel);
    // Remove the panel named, forget it, show the menu and slide it in, show the leader picture
    // and the common header.
    template <class T>
    void backToMenu(T*& panel);
    // The card list in a mode (made unless one is held), for a forward event from the menu.
    void openCardList(int mode, bool fromMenu);
    void emptyPartners();
    void openUseItem(int mode);
    void onTeamReset();
    void onMemberUp();
    void onPostPartyInfoComplete();
    void gotoLessonAnimation();
    void cancelUseItem();
};
