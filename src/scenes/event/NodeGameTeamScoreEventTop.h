// NodeGameTeamScoreEventTop: the team score event's home panel, the score event home panel with a
// team's differences: the team score event's rows and login check, the standings of the three
// leading teams in place of the all-players total, the ranks among all, in the team and by high
// score, the pictures of "image/event/team_score/", and final rewards by the own team's ranking
// (the last summary row of the team), with the result animation only for a player with a team.
#pragma once

#include "scenes/event/NodeGameScoreEventTop.h"

class NodeGameTeamScoreEventTop : public NodeGameScoreEventTop {
public:
    static NodeGameTeamScoreEventTop* createWithParent(Base* owner);

    bool init() override;

    // ---- members (the twin's, and these) ----
    RecordList teamRows;
    int teamPointRanking = 0;
    int teamHighScoreRanking = 0;
    int allPointRanking = 0;

protected:
    Record eventMasterRow() override;
    RecordList personalRewards() override;
    void readSummary() override;
    Record loginCheck() override;
    std::string eventPicture(const char* file) const override;
    std::string boardPicture(int page) const override;
    std::vector<int> boardRanks() const override;
    void addStandings(engine::Node* layer, float y) override;
    bool fileFinalRewards(Record& history) override;
    Record readHistory() override;
    void writeHistory(const Record& history) override;
    bool resultToShow(const Record& history) const override;
};
