// GameFriendTopScene: the friends screen (scene id 210). It shows the background, the leader card
// of the current team (when its first member is a card) and the home panel, asks the game server
// for the friend summary on entering and routes every event of its panels, their pop-ups and the
// friend requests' completions.
//
// One pointer per panel; at most one of each. The list, request and search panels replace the
// hidden home panel; the invitation pop-up lies over it. A pop-up's answer reaches its panel only
// while that panel is open and visible; the list completions reach their panel whenever it is open
// and then update the home panel's count. A completed remove, cancel, accept or refuse re-creates
// its visible panel (which loads its list again) and shows its notice.
#pragma once

#include <string>

#include "framework/Base.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class NodeGameFriendInvite;
class NodeGameFriendList;
class NodeGameFriendSearch;
class NodeGameFriendTop;
class NodeGameRequestedFriendList;
class NodeGameRequestingFriendList;

class GameFriendTopScene : public Base {
public:
    static engine::Scene* createScene();
    static GameFriendTopScene* create();
    ~GameFriendTopScene() override;

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues() {}
    void setUpUi();
    void showLeaderCharaImg();
    void hideLeaderCharaImg();

    // ---- members ----
    engine::Sprite* leaderCharaImg = nullptr;
    NodeGameFriendTop* topNode = nullptr;
    NodeGameFriendList* listNode = nullptr;
    NodeGameRequestingFriendList* requestingNode = nullptr;
    NodeGameRequestedFriendList* requestedNode = nullptr;
    NodeGameFriendSearch* searchNode = nullptr;
    NodeGameFriendInvite* inviteNode = nullptr;

private:
    // Creates the panel at (0, 0), z 1.
    template <class P>
    P* open(P*& member);
    template <class P>
    void backToTop(P*& member);
    template <class P>
    void remove(P*& member);
    template <class P>
    void forward(P* member, const std::string& event);
    template <class P>
    void recreate(P*& member);
    void headerVisible(bool visible);
    void notice(const char* title, const char* message);
    void countSummary();
    bool entered_ = false;
};
