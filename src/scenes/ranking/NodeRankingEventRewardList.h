// NodeRankingEventRewardList: the reward tables of the cheer ranking events ("スターステージ報酬";
// SceneRegistry panel "NodeRankingEventRewardList"). For the event chosen in its period menu
// (RankingPeriodMenu) three columns show the total user ranking's rewards by rank band, the idol
// user rankings' rewards by rank band and either the idol reward's description or, for an event
// with point rewards, the point rewards by threshold (with the idol reward's picture above).
//
// Normal mode (DataUser::rankingEventSceneMode 0): inside the cheer ranking event scene at z 1;
// the back button ("btn_back") stores the event shown in DataUser::rankingEventRewardGirlId and
// slides out with "onCloseRewardList". Overlay mode (1 or 2): above everything with the
// background "image/bg/bg14.png", a period list that cannot be dragged (row taps still select)
// with the other rows at opacity 120, and a back button that sends "onCloseRewardListFromOther"
// at once. The selection starts at the stored "EVENT_SELECT_POS" (the shown event,
// DataUser::rankingEventRewardGirlId2, wins); the panel never writes it. Every choice tells the
// owner "onGetCheersEventRewardInfo", and the owner answers with showDetail().
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "scenes/ranking/RankingPeriodMenu.h"

namespace engine {
class Node;
class Sprite;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeRankingEventRewardList : public BaseNode {
public:
    static constexpr int kBackButtonTag = 21;
    static constexpr float kColumnWidth = 290.0f;

    static NodeRankingEventRewardList* createWithParent(Base* owner);

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setListener();
    void setUpList(bool fromStart);
    void updateList(bool fromStart);
    void setUpDetailUi();
    // Draws the three columns of the selected event.
    virtual void showDetail();

    // Handlers of the period family that no control of this panel is bound to.
    void onListMode(engine::Ref* sender);
    void onShowReward(engine::Ref* sender);
    void onRankingVote(engine::Ref* sender);
    void onFavoriteList(engine::Ref* sender);
    void onResultPointDetail(engine::Ref* sender);

    // A column's content: rank bands ("RANK_NUM", headed "%d位" or "%d位〜%d位") or point bands
    // ("POINT", headed "%dPt"), frames of 98, 163 or 226 from the top with gaps of 20.
    static engine::Node* bandTable(const RecordList& rows, bool points);

    // ---- members ----
    RankingPeriodMenu menu;
    RecordList& events = menu.events;
    int eventCount = 8;
    int& selectedIndex = menu.selectedIndex;
    bool overlay = false;
    engine::Sprite* rewardFrame = nullptr;
    engine::ui::ScrollView* leftColumn = nullptr;
    engine::ui::ScrollView* middleColumn = nullptr;
    engine::ui::ScrollView* rightColumn = nullptr;
    engine::Node* leftContent = nullptr;
    engine::Node* middleContent = nullptr;
    engine::Node* rightContent = nullptr;

private:
    void onBack(engine::Ref* sender);
    void chooseSelected();
    void tellOwner(const std::string& event);
    engine::Node* fill(engine::ui::ScrollView* column, engine::Node* content);
};
