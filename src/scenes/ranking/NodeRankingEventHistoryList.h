// NodeRankingEventHistoryList: the player's own cheer record ("履歴を確認"), opened by the cheer
// ranking event scene on "onHistoryList" and removed on "onCloseHistoryList".
//
// On entering it asks the server for the player's ranks in every event that has begun (one
// "/cheers/rankingsummary/" with "CALLBACK" "onGetCheersEventSummaryComplete4History", which the
// scene forwards; with no event begun it completes at once) and builds its screen only then: a
// period menu on the left (RankingPeriodMenu; the selection starts at "EVENT_SELECT_POS", the
// shown event DataUser::rankingShownEventId wins, and every choice sends
// "onGetCheersEventHistoryInfo") and on the right the record list, built once from the player's
// cheer points: per event a block (icon, title, period, points, total rank, the rank band's
// reward icons, the result or reward button) followed by its idols three to a line. The back
// button ("btn_back") keeps the selected event in DataUser::rankingEventId and slides out.
//
// Buttons for scripts: "btn_starstage_result_<event>" / "btn_reward_<event>" on a block,
// "cell_<index>" for an idol cell.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Geometry.h"
#include "scenes/ranking/RankingPeriodMenu.h"

namespace engine {
class Node;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeRankingEventHistoryList : public BaseNode {
public:
    static constexpr float kLinePitch = 110.0f;
    static constexpr float kBlockExtra = 120.0f;

    static NodeRankingEventHistoryList* createWithParent(Base* owner);

    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void requestSummary();
    void setUpUi();
    void setListener();
    void setUpDetailUi();
    void setUpList(bool fromStart);
    void updateList(bool fromStart);
    // Builds the record list once, when the cheer points are loaded and not empty.
    void showDetail();
    void loadCheerPoints();

    // Record-list buttons (the sender's tag: event id, cheer row "ID", event id, cheerRows index).
    void onResultDetail(engine::Ref* sender);
    void onResultGirlDetail(engine::Ref* sender);
    void onRewardDetail(engine::Ref* sender);
    void onChara(engine::Ref* sender);

    // Handlers of the period family that no control of this panel is bound to.
    void onListMode(engine::Ref* sender);
    void onShowReward(engine::Ref* sender);
    void onRankingVote(engine::Ref* sender);

    // The record list's height for cheer rows grouped by event: 120 per event, 110 per row, plus
    // 110, at least 513.
    static float contentHeight(const RecordList& rows);

    // ---- members ----
    RankingPeriodMenu menu;
    RecordList& events = menu.events;
    int eventCount = 0;
    int& selectedIndex = menu.selectedIndex;
    std::vector<int> eventIds;
    std::map<std::string, std::string> periodTexts;
    std::map<std::string, std::string> eventIcons;
    std::map<std::string, std::string> eventTitles;
    std::map<std::string, int> eventTotalPoints;
    RecordList cheerRows;
    bool cheerDataLoaded = false;
    RecordList idolUserRanks;
    RecordList totalUserRanks;
    engine::Size detailSize{924.0f, 513.0f};
    engine::ui::ScrollView* detailList = nullptr;
    engine::Node* detailLayout = nullptr;

protected:
    // Built once: the values, then the summary request, whose reply builds the screen.
    void onFirstEnter() override;

private:
    void onBack(engine::Ref* sender);
    void tellOwner(const std::string& event);
    const Record* selectedEvent() const;
    // `settled`: the event has its final ranks (its history row's "STATUS" 1).
    void drawEventBlock(int eventId, bool settled, float y);
    void drawIdolCell(int index, const Record& row, bool settled, float x, float y);
};
