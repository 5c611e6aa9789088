// GameRankingScene: the weekly and monthly cheer rankings (the weekly idol ranking, the monthly
// idol ranking and the monthly group ranking, each with its current and past results). No scene
// id opens it; the scene table names it for "openscene".
//
// Entry shows only the background and asks for the cheer summary ("EVENT_ID" 0), then for the
// ranking-show list ("/ranking_show.php"); on that list it stores each ranking's window
// (DataUser::rankingShowStart / rankingShowEnd by "ID", 0 to 9; other ids are skipped), shows the
// compact header and the home button and creates the top panel (NodeRankingBanner), which stays
// for the whole visit. The top panel and the ranking panels navigate by events:
//
//   "gotoRankingChara(Change)" ─▶ the idol (single, or a step through the favourites) ─▶
//       "/cheers/rankingidol/" ─▶ NodeRankingChara (the top panel hidden)
//   "gotoRankingGroup(Change)" ─▶ the group, the same way ─▶ "/cheers/rankingtotal/" ─▶ NodeRankingGroup
//   "gotoRankingBanner" ─▶ the top panel again (rebuilt when the display mode changed, same entry)
//   "showRankingSearch" ─▶ the idol and group picker (mode 1, single-idol tab) on overlay 99999960
//
// The requests carry "EVENT_ID" 0, "TIME" 0 and "AS" (DataUser::rankingViewMode). Without an idol
// or group the scene sends itself the completion, so the panel opens from the data held. The
// router acts on every matching line in table order.
#pragma once

#include <string>

#include "framework/Base.h"

namespace engine {
class Scene;
}  // namespace engine

class NodeRankingBanner;
class NodeRankingChara;
class NodeRankingGroup;

class GameRankingScene : public Base {
public:
    static constexpr int kPickerLayerTag = 99999960;

    static engine::Scene* createScene();
    static GameRankingScene* create();

    ~GameRankingScene() override;
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // The idol and group picker in mode 1 on its single-idol tab, over a dimmed layer.
    void showRankingSearchPopup();
    void closeRankingSearchPopup();

    // ---- panels (children of the scene; null when not shown) ----
    NodeRankingBanner* bannerPanel = nullptr;
    NodeRankingChara* charaPanel = nullptr;
    NodeRankingGroup* groupPanel = nullptr;

private:
    void onRankingShowList();
    void requestCharaRanking();
    void requestGroupRanking();
    void backToBanner();
    void onFriendRequestDone();
    template <class T>
    void attach(T*& slot, T* panel);
};
