// NodeGameTeamScoreEventRewardList: the team score event's reward catalogue, the score event reward
// list with a team's tabs: personal points, the all-players rank tiers, the team rank × member rank
// blocks (a bar per block of teams, member places restarting at 1 in each) and the high-score rank
// tiers; the standing above each list ("---" for an unranked place on the team and high-score tabs),
// the team pictures of "image/event/team_score/", and the main reward cards with their information
// view under tag 99999967.
#pragma once

#include "scenes/event/NodeGameScoreEventRewardList.h"

class NodeGameTeamScoreEventRewardList : public NodeGameScoreEventRewardList {
public:
    static constexpr int kTeamInfoFrameTag = 99999967;
    static constexpr float kTeamBarGap = 20;
    static constexpr float kTeamBarStep = 43;

    static NodeGameTeamScoreEventRewardList* createWithParent(Base* owner);
    bool init() override;

    // ---- members (the twin's, and these) ----
    int teamPointRanking = 0;
    int teamRanking = 0;
    int teamHighScoreRanking = 0;
    int allPointRanking = 0;

protected:
    Record eventMasterRow() override;
    void readStanding() override;
    RecordList mainRows() override;
    RecordList personalRows() override;
    int infoFrameTag() const override { return kTeamInfoFrameTag; }
    std::string tabPicture(int tab, bool on) const override;
    std::string tabFramePicture() const override;
    std::string pageFramePicture(int tab) const override;
    void buildPage(int tab) override;

private:
    void setUpTeamBlocks();
};
