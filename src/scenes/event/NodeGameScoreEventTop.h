// NodeGameScoreEventTop: the score event's home panel. On entering it places the moment in the
// event's schedule (eventrules::phaseOf; outside it the home screen is asked for and the panel is
// built from zero values), reads the player's standing from the summary the screen received and:
//   play period   - the daily login check, with its pop-up on the first visit of the game day;
//   tally period  - "集計中" in place of the figures, the ranking and go places inert;
//   result period - the final rewards filed once per event (each kind all or none; a kind that
//                   could not be kept stops the delivery and shows the save-failure notice), the
//                   final figures kept in the history, then "toShowResult" to the screen.
// Two columns slide in and out: the totals, the personal board (ranks / points, turning every 182
// frames), the story entry and the three buttons on the left; the event item and the go button on
// the right. "onRankingList" and "onRewardList" go to the screen after the slide-out; the rule
// pages open on the panel with the header and home button hidden until "onRuleEnd".
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

class Base;

namespace engine {
class Label;
class Layer;
}  // namespace engine

class NodeGameScoreEventTop : public BaseNode {
public:
    // The pop-ups' dim layer (next reward, login bonus).
    static constexpr int kPopupTag = 99999993;
    // The OK button's tag in a pop-up.
    static constexpr int kPopupOkTag = 200;
    // Frames between two turns of the personal board.
    static constexpr int kBoardTurnFrames = 182;

    static NodeGameScoreEventTop* createWithParent(Base* owner);

    ~NodeGameScoreEventTop() override;
    void onEnter() override;
    void update(float dt) override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setNextRewardData();
    void setNextStoryData();
    void changePersonalBoard();
    void onNextReward(engine::Ref* sender);
    void onShowLoginBonus();
    void onEventStory(engine::Ref* sender);
    void onEventMusic(engine::Ref* sender);
    void onRanking(engine::Ref* sender);
    void onRewardList(engine::Ref* sender);
    void onRule(engine::Ref* sender);

    // ---- members ----
    int phase = 0;
    Record eventRow;
    Record scoreEventRow;
    RecordList personalRewardRows;
    Record nextRewardRow;
    bool showLoginBonus = false;
    Record loginCheckResult;
    bool toShowResult = false;
    int boardCountdown = 0;
    int boardPageIndex = 0;
    std::vector<engine::Node*> boardPages;  // children of the board frame
    int totalUserEventPoint = 0;
    int totalEventPoint = 0;
    int highScore = 0;
    int nextRewardPoint = 0;
    int nextStoryPoint = 0;
    int pointRanking = 0;
    int highScoreRanking = 0;
    int eventItemCount = 0;

protected:
    void onFirstEnter() override;

    // What the team score event's home panel changes (its twin shares the rest).
    virtual Record eventMasterRow();
    virtual RecordList personalRewards();
    // The standing from the summary the screen received.
    virtual void readSummary();
    virtual Record loginCheck();
    // The downloaded picture of the event's own folder.
    virtual std::string eventPicture(const char* file) const;
    // The personal board's frame (page -1) and its two pages.
    virtual std::string boardPicture(int page) const;
    // The ranks of the board's page 0, top to bottom.
    virtual std::vector<int> boardRanks() const;
    // The frame above the personal board (the all-players total), centred at (x, y) of the left column.
    virtual void addStandings(engine::Node* layer, float y);
    // Files every kind of final reward (false at the first kind that was not kept) and puts the kind's
    // figures into the history; the history of the event and its write.
    virtual bool fileFinalRewards(Record& history);
    virtual Record readHistory();
    virtual void writeHistory(const Record& history);
    // Whether a delivery is followed by the result animation.
    virtual bool resultToShow(const Record& history) const;

    // Layout of the two columns (points from the lower-left corner of the visible area).
    static constexpr float kLeftX = 300;
    static constexpr float kRightX = 860;
    static constexpr float kButtonRowY = 64;

private:
    // Files the final rewards once per event (result period).
    void deliverFinalRewards();
    void popupWith(const std::string& frame, engine::Node*& frameOut, engine::Layer*& innerOut);
    void sendToOwner(const char* event);
};
