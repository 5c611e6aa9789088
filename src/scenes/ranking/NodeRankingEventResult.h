// NodeRankingEventResult: the end-of-event result pop-up of a cheer ranking event, opened at z
// 999999999 by the cheer ranking event scene, the home and the live select (SceneRegistry panel
// "NodeRankingEventResult") once the ranking reply it shows has arrived. It reads the working
// state at entry and builds itself at once; it grants nothing and writes no player table.
//
// Three kinds, by the result request: an idol result (DataUser::rankingEventResultGirlId 1 or
// more, no point table), a total result (neither), a point-reward result
// (DataUser::rankingEventResultParam, the point table, 1 or more). The frame shows the period,
// the stage title, the icon, the points and the final rank (counted up frame by frame with the
// meter sound, then the rank-up effect: tints, the "particle/game_score.plist" burst, a scale of
// 5.0 back to 1.0), for an idol also her card with the stage progress, the reward box (every rank
// band holding the rank, or the point rewards just reached, or "今回報酬はありません"), the top
// three rows of the ranking and the buttons: next (flag 0) or close, and with flag 0 for an event
// of the date-arranged list the reward detail, tagged with that event's index there.
//
// An event id without a master row draws nothing on the frame but still gets its next or close
// button: the pop-up's dim layer takes every touch, and its owner waits for that button.
//
// NodeGameCoopEventResult (scenes/coop) is the same pop-up under another name; the two flags below
// are where it differs.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Label;
class LayerColor;
class Node;
class Sprite;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeRankingEventResult : public BaseNode {
public:
    // Tags of the buttons' menus on the frame.
    static constexpr int kNextButtonTag = 11;
    static constexpr int kRewardButtonTag = 12;

    static NodeRankingEventResult* createWithParent(Base* owner, BaseNode* parent);

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setListener();
    // The top three of the list of listTab (none in the coop form).
    virtual void setListData();
    virtual void setUpList();
    void showRankUpImage();

    void onNext(engine::Ref* sender);
    void onClose(engine::Ref* sender);
    void onRewardDetail(engine::Ref* sender);
    void onFriendRequest(engine::Ref* sender);
    void onTwitter(engine::Ref* sender);
    // The list handlers of the ranking panels (no control here): the list of the tab.
    virtual void onShowChange(engine::Ref* sender);
    virtual void onShowChangeFromMode(int mode);
    void setSoundEnable(bool enable) { soundEnable = enable; }

    // The rank bands holding the rank, each a run of rows with one "RANK_NUM" covering the ranks
    // from the previous band's "RANK_NUM" + 1 (from 1 for the first), in table order.
    static std::vector<RecordList> bandsHolding(const RecordList& table, int rank);
    // The point rows reached: for every reached record in order, each table row of its "POINT".
    static RecordList pointsReached(const RecordList& table, const RecordList& reached);

    // ---- members ----
    int girlId = 0;
    int eventId = 0;
    int pointRewardId = 0;
    Record eventRow;
    Record girlRow;
    Record groupRow;
    Record idolTotals;
    RecordList selfRows;
    RecordList topRows;
    int listTab = 2;
    RecordList userRows;
    int finalPoint = 0;
    int finalRank = 0;
    int countValue = 1;
    bool countDone = false;
    int friendRequestIndex = -1;
    std::vector<engine::Node*> requestButtons;
    bool soundEnable = false;
    engine::LayerColor* dimLayer = nullptr;
    engine::Sprite* frameSprite = nullptr;
    engine::Label* bigNumberLabel = nullptr;
    engine::Node* userListBox = nullptr;
    engine::ui::ScrollView* rewardBox = nullptr;

protected:
    // The coop form: no top rows and no DataUser::rankingListIndex := 0 at set-up.
    bool showsTopRows = true;
    // The coop form: "endRequest" clears the pending index only when it names a request button.
    bool checksRequestIndex = false;

private:
    void setUpInfo();
    void setUpIdolCard();
    void setUpRewards();
    void setUpButtons();
    void tellOwner(const char* event);
};
