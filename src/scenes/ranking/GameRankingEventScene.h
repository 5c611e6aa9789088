// GameRankingEventScene: the cheer ranking events (scene id 7). The scene draws only the
// background; the event list (NodeRankingEventBanner) stays for the whole visit, and the scene
// creates, removes and connects the other views by the events they send:
//
//   event list ──"gotoRankingChara"──▶ idol ranking request ──▶ NodeRankingEventChara
//              ──"gotoRankingGroupDo"──▶ NodeRankingEventTotal (the list hidden) ──"onCloseEventTotal"
//              ──"onRewardList"──▶ NodeRankingEventRewardList ──"onCloseRewardList"
//              ──"onHistoryList"──▶ NodeRankingEventHistoryList ──"onCloseHistoryList"
//              ──"showRankingSearch(ToFavorite)"──▶ the idol picker (mode 8, tab 1 or 3)
//   "onShowRankingEventReward" ──▶ the result request ──▶ NodeRankingEventResult (z 999999999)
//
// The router acts on every matching line in table order; an event the scene sends itself is
// handled to its end before the comparison goes on. When no request can be made (no idol, no
// event) the scene sends itself the completion at once, so the view opens from the data held.
#pragma once

#include <string>

#include "framework/Base.h"

namespace engine {
class Scene;
}  // namespace engine

class NodeRankingEventBanner;
class NodeRankingEventChara;
class NodeRankingEventTotal;
class NodeRankingEventRewardList;
class NodeRankingEventHistoryList;
class NodeRankingEventResult;

class GameRankingEventScene : public Base {
public:
    static constexpr int kPickerLayerTag = 99999960;

    static engine::Scene* createScene();
    static GameRankingEventScene* create();

    ~GameRankingEventScene() override;
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // The idol picker in mode 8 on its first tab (1 single idols, 3 favourites).
    void showRankingSearchPopup(int firstTab);
    void closeRankingSearchPopup();

    // ---- panels (children of the scene; null when not shown) ----
    NodeRankingEventBanner* bannerPanel = nullptr;
    NodeRankingEventChara* charaPanel = nullptr;
    NodeRankingEventTotal* totalPanel = nullptr;
    NodeRankingEventRewardList* rewardListPanel = nullptr;
    NodeRankingEventHistoryList* historyListPanel = nullptr;
    NodeRankingEventResult* resultPanel = nullptr;

private:
    void buildEventList();
    // The idol of "gotoRankingCharaDo" (stepping through the favourites), then its request.
    void requestCharaRanking();
    void requestResult();
    void requestTotals();
    void onFriendRequestDone();
    void openRewardList(int zOrder);
    template <class T>
    void attach(T*& slot, T* panel, int zOrder);
    template <class T>
    void removePanel(T*& panel);
};
