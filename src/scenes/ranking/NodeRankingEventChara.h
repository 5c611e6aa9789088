// NodeRankingEventChara: one idol's standing in one cheer ranking event, made by the cheer ranking
// event scene on every idol ranking reply ("onGetCheersEventRankingCharaComplete") from what the
// client kept of it. It shows the idol's picture, name and group, her star stage in the event
// (stage number, the bar to the next stage, the points missing, her points P = max("totalpoint",
// "virtualpoint") and the player's own), the event's period with a drop-down of the other events
// featuring her (another event: one request and DataUser::rankingEventRewardGirlId), and the
// players who cheered her (RankingUserList through NodeRankingUserPanel).
//
// The back button ("btn_back") slides out with "gotoRankingBanner" when the ranking was opened
// from the event list (DataUser::rankingEventCharaMode 0, or 3, which becomes 0) and otherwise
// sends "gotoRankingBannerFromOther" at once. With no idol (no favourites) only the back button
// and the no-favourite frame show. Stepping through the favourites shows "<position/count>" and
// the arrows.
#pragma once

#include <string>

#include "data/Record.h"
#include "scenes/ranking/NodeRankingUserPanel.h"

class NodeCommonACList;

namespace engine {
class Sprite;
}  // namespace engine

class NodeRankingEventChara : public NodeRankingUserPanel {
public:
    static NodeRankingEventChara* createWithParent(Base* owner, BaseNode* parent);

    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void initValues();
    void setUpUi();
    void setUpInfo();
    void onBack(engine::Ref* sender);

    int girlId = 0;
    int eventId = 0;
    Record girlInfo;
    Record groupInfo;
    RecordList pickupEvents;  // featured events, from the last master row to the first
    Record currentEvent;
    Record charaTotals;
    int ownCheerPoints = 0;
    engine::Sprite* stageFrame = nullptr;
    NodeCommonACList* eventPicker = nullptr;
    engine::Sprite* noFavoriteFrame = nullptr;

protected:
    void onFirstEnter() override;
};
