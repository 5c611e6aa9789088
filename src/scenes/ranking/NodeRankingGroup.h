// NodeRankingGroup: one idol group in the monthly ranking: its picture and name, its monthly rank
// and points with the player's own points for it, the players of its monthly list (the group
// reply's top players) and its member idols (those not hidden from the album; a tap opens the
// idol's ranking). With no group only the tabs, the back button and the no-favourite frame show.
// Member buttons are named "member<index in memberList>".
#pragma once

#include "scenes/ranking/NodeRankingWeeklyPanel.h"

namespace engine::ui {
class ScrollView;
}  // namespace engine::ui

class NodeRankingGroup : public NodeRankingWeeklyPanel {
public:
    static constexpr float kMemberWidth = 237.0f;
    static constexpr float kMemberMinHeight = 218.0f;
    static constexpr float kMemberPitch = 68.0f;

    static NodeRankingGroup* createWithParent(Base* owner, BaseNode* parent);

    void setListData() override;
    void setUpList4girl();
    void onChara(engine::Ref* sender);
    // The monthly tab, shown while the panel opened on the weekly tab.
    void onMonthlyTab(engine::Ref* sender);

    RecordList memberList;
    engine::ui::ScrollView* memberListView = nullptr;
    engine::Node* memberListContainer = nullptr;

protected:
    void setUpUi() override;
};
