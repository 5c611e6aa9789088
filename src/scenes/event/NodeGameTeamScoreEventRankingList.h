// NodeGameTeamScoreEventRankingList: the rankings of a team score event on three tabs: the team
// standings (the summary's per-team rows in reply order, the own team marked), the member point
// ranking of the team at the screen's team cursor (with the team's name and the team switch) and
// the high-score ranking of all players. It draws what the server client kept; every paging and
// team-switch wish goes to the screen by the pressed button's tag (10 member page, 20 high-score
// page; the jump button 10 / 20 and 30 / 40), the team switch whatever its tag. The first visit of
// the member and high-score tabs asks the screen for their page once per panel.
#pragma once

#include <string>

#include "data/Record.h"
#include "scenes/event/PointEventRankingList.h"

class Base;

namespace engine {
class Layer;
class MenuItemImage;
}  // namespace engine

class NodeGameTeamScoreEventRankingList : public PointEventRankingList {
public:
    static constexpr int kMemberTag = 10;
    static constexpr int kHighScoreTag = 20;
    static constexpr int kMemberMyPageTag = 10;
    static constexpr int kMemberTopTag = 20;
    static constexpr int kHighScoreMyPageTag = 30;
    static constexpr int kHighScoreTopTag = 40;
    static constexpr float kStandingRowHeight = 118;
    static constexpr float kMemberViewHeight = 354;
    static constexpr float kHighScoreViewHeight = 424;

    static NodeGameTeamScoreEventRankingList* createWithParent(Base* owner);

    ~NodeGameTeamScoreEventRankingList() override;
    bool init() override;
    // The shared events and "onTeamRankingUpdate", which rebuilds the standings.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues() override;
    void setUpUi() override;
    void setUpTeamRankingList();
    void setUpEventPointRankingList() override;
    void setUpHighScoreRankingList() override;
    void onLeft3(engine::Ref* sender);
    void onRight3(engine::Ref* sender);

    // ---- members ----
    Record teamScoreEventRow;
    RecordList teamRows;
    bool needsPointRanking = true;
    bool needsHighScoreRanking = true;
    engine::MenuItemImage* tabButtons[3] = {nullptr, nullptr, nullptr};
    engine::Layer* listLayers[3] = {nullptr, nullptr, nullptr};

protected:
    Tabs tabs() override { return {tabButtons, listLayers}; }
    std::string tabPicture(int tab, bool on) const override;
    // The first visit of the member tab asks for its page, that of the high-score tab for its own.
    void onTabChosen(int tab) override;

private:
    int ownTeam() const;
    // The team at the screen's cursor (0 when there is none).
    int shownTeamId() const;
};
