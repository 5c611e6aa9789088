// GameLiveResultScene (scene id 30): the screen after every live. It plays the two after-live
// tracks, shows the results as a chain of pages, one at a time, and leaves for the live select,
// the coop event or, in the tutorial, back to the tutorial.
//
// Page chain (each page sends the next step when the player presses its next button):
//   score ──"gotoResultMission"──▶ song missions (over the score page) ──"gotoResultGain"──▶ gains
//     (after the tutorial with no song-mission reward the missions page is skipped)
//   gains ──"gotoResultScoreEvent" / "gotoResultExchangeEvent" / "gotoResultTeamScoreEvent"──▶ event page
//   gains or event page ──"gotoResultLove"──▶ affection ──"gotoTop"──▶ leave
// Every page is made by its class's createWithParent(this) and placed by makePage (anchor (0, 0)
// at (0, 0), z 1); dropPage removes one. The scene passes events to a page through the page's
// eventFromView with a null sender.
//
// Besides routing, the scene builds the star-point send (the rarity bonus of the team for the
// chosen idol and the final count), the cheer summary request that feeds the idol picker, and
// confirms a friend request to the guest. The idol picker (NodeRankingSearch, mode 7) lives in a
// transparent layer with tag kPickerLayerTag while the gains page distributes the star points.
#pragma once

#include <string>

#include "framework/Base.h"

class NodeCommonMovieAnim;
class NodeGameLiveResultExchangeEvent;
class NodeGameLiveResultGain;
class NodeGameLiveResultLove;
class NodeGameLiveResultMission;
class NodeGameLiveResultScore;
class NodeGameLiveResultScoreEvent;
class NodeGameLiveResultTeamScoreEvent;

class GameLiveResultScene : public Base {
public:
    static constexpr int kPickerLayerTag = 99999960;
    static constexpr int kPickerTag = 1;
    static constexpr int kPageZOrder = 1;

    static engine::Scene* createScene();
    static GameLiveResultScene* create();

    // Asks the engine to drop the caches the live left behind.
    GameLiveResultScene();
    ~GameLiveResultScene() override;

    void onEnter() override;
    void initValues();
    void setUpUi();
    // The switch to the second track, once the first is over.
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // ---- the steps of the event table ----
    void gotoResultMission();
    void gotoResultGain();
    void gotoResultEvent(const std::string& event);
    void gotoResultLove();
    // Removes the affection page and leaves the results.
    void gotoTop();
    void onPostFriendRequestComplete();
    // The star points to the idol of the DataUser::cheerSend… members (tutorial: the local answer).
    void sendCheers();
    void onCheersSent();
    // The cheer summary for the team's idols (tutorial: the local answer).
    void requestCheerSummary();
    void openPicker();
    void closePicker();

    // ---- members, in declaration order ----
    int firstTrackId = -1;
    bool musicSwitched = false;
    NodeGameLiveResultScore* scorePage = nullptr;
    NodeGameLiveResultMission* missionPage = nullptr;
    NodeGameLiveResultGain* gainPage = nullptr;
    NodeGameLiveResultScoreEvent* scoreEventPage = nullptr;
    NodeGameLiveResultExchangeEvent* exchangeEventPage = nullptr;
    NodeGameLiveResultTeamScoreEvent* teamScoreEventPage = nullptr;
    NodeGameLiveResultLove* lovePage = nullptr;
    NodeCommonMovieAnim* movie = nullptr;

private:
    template <class Page>
    Page* makePage();
    template <class Page>
    void dropPage(Page*& page);
    // The event to the gains page, when there is one.
    void toGainPage(const std::string& event);
};
