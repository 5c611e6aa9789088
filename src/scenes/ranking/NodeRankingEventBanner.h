// NodeRankingEventBanner: the event list of the cheer ranking event scene, the panel the scene
// starts with and returns to. On the left the period menu (RankingPeriodMenu) of every listed
// event; on the right the detail page of the selected one: its period strip with the total
// ranking, reward and cheer history buttons, and one card per featured idol ordered by cheer
// points with her star stage, the bar to the next stage and the points missing.
//
// Selection: the stored "EVENT_SELECT_POS" (a position beyond the list is forgotten: stored -1,
// every "EVENT_%i_X" 0.0), else the running event when it is -1, else the first row; a shown event
// (DataUser::rankingEventRewardGirlId2) that names a row wins. Every choice sets
// DataUser::rankingEventRewardGirlId and sends "onGetCheersEventTotalInfo" to the scene, which
// fetches the totals and answers with showDetail(). Every redraw stores "EVENT_SELECT_POS" and the
// shown event; each event keeps its idol list's scroll position under "EVENT_%i_X".
//
// Buttons by name: "btn_back" (home), "btn_search", "btn_favorite_off", on the strip
// "btn_total_userrank", "btn_reward", "btn_votehistory"; the idol cards are scroll buttons named
// "idol<pickup index>" in the idol list, the periods "period<row>" in the menu.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "scenes/ranking/RankingPeriodMenu.h"

namespace engine {
class LayerColor;
class Node;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeRankingEventBanner : public BaseNode {
public:
    static NodeRankingEventBanner* createWithParent(Base* owner, BaseNode* parent, int initialIndex);
    ~NodeRankingEventBanner() override;

    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setListener();
    void setUpList(bool fromStart);
    void updateList(bool fromStart);
    void updateNumberList(float dt);
    void setMainMenu();

    // Button handlers (the sender is the pressed button).
    void onListMode(engine::Ref* sender);
    void onFavoriteList(engine::Ref* sender);
    void onGroup(engine::Ref* sender);
    void onShowRanking(engine::Ref* sender);
    void onShowReward(engine::Ref* sender);
    void onRankingVote(engine::Ref* sender);
    void onChara(engine::Ref* sender);
    void setInfoVisible(bool visible);

    // The detail page.
    void setUpDetailUi();
    void showDetail();
    void showDetailFromEventId();

    // The card slot of each pickup row (by pickup index) from the totals reply's rows: highest
    // key first, equal keys the later pickup first, keys of 0 in pickup order, pickups missing
    // from the reply after them in pickup order.
    static std::vector<int> cardSlots(RecordList& pickups, const RecordList& serverRows, const RecordList& ownRows);

    // ---- members ----
    RankingPeriodMenu menu;
    RecordList& events = menu.events;
    RecordList eventsCopy;
    int eventCount = 8;
    int& selectedIndex = menu.selectedIndex;
    int initialIndex = 0;
    int showMode = 0;
    bool groupMode = false;
    RecordList girlList;
    RecordList groupList;
    RecordList groupRows;  // the rows onGroup indexes (never filled here)
    engine::LayerColor* dimLayer = nullptr;
    engine::ui::ScrollView* idolList = nullptr;
    engine::Node* idolListContent = nullptr;
    engine::Node* detailStrip = nullptr;

protected:
    void onFirstEnter() override;

private:
    // Stores the idol list's horizontal position under "EVENT_%i_X" of the shown event.
    void saveIdolListPosition();
    // DataUser::rankingEventRewardGirlId := the selected row's "ID", then the scene fetches it.
    void chooseSelected();
    void drawCard(const Record& pickup, int index, int slot, const Record& event);
    void tellScene(const std::string& event);
};
