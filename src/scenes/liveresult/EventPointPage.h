// EventPointPage: the page of a score event or a team score event after the gains page. It
// replays what the live already did: it counts up the event items gained, then the event points
// gained with the running total, shows the next personal reward with the points still missing,
// opens a pop-up for every reward threshold the new total has passed (one after another, in
// table order), and on a tap sends "gotoResultLove". The two event kinds differ only in their
// reward table and item icon (NodeGameLiveResultScoreEvent, NodeGameLiveResultTeamScoreEvent).
//
// pageState, one per frame:
//     0  30 frames' wait            → 1
//     1  no items gained → 20; else the item step and the count-up sound → 10
//    10  item count-up (a tap ends it) → 11
//    11  30 frames' wait            → 20
//    20  the point step and the count-up sound → 21
//    21  point count-up (a tap ends it); a threshold reached → 22, else at the end → 999
//    22  a reward pop-up is open; its OK opens the next passed one or goes back to 20
//   999  waits for a tap;  -1 leaving
// A count-up adds gain / 60 (rounded down, at least 1) per frame. The reward check runs before the
// end check, so a threshold reached on the last counting frame still opens its pop-up. The page
// claims no touch while its nodes slide.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Event;
class Label;
class LayerColor;
class Sprite;
class Touch;
}  // namespace engine

class EventPointPage : public BaseNode {
public:
    static constexpr int kPopupTag = 99999993;
    static constexpr int kPopupButtonTag = 200;
    static constexpr int kWaitFrames = 30;

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setListener();
    void initValues();
    void setUpUi();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    // Chooses and shows the next personal reward: the first row above the shown total.
    void setNextRewardInfo();
    // The reward-reached pop-up for nextReward.
    void showGainItemPop();
    // After a pop-up: the first later row whose threshold the shown total has passed becomes
    // nextReward and its pop-up opens (true); false when there is none.
    bool checkGainRewards();

    // ---- members ----
    int pageState = 0;
    int waitFrames = 0;
    int startItemCount = 0;
    int itemGain = 0;
    int startTotalPoint = 0;
    int pointGain = 0;
    float shownItemGain = 0;
    float shownPointGain = 0;
    float shownTotalPoint = 0;
    float itemStep = 0;
    float pointStep = 0;
    RecordList rewardRows;
    int nextRewardIndex = -1;
    Record nextReward;
    int nextRewardPoint = 0;
    engine::LayerColor* baseLayer = nullptr;
    engine::Sprite* frame = nullptr;
    engine::Label* itemGainLabel = nullptr;
    engine::Label* itemTotalLabel = nullptr;
    engine::Label* pointGainLabel = nullptr;
    engine::Label* pointTotalLabel = nullptr;
    engine::Label* nextRewardRestLabel = nullptr;
    engine::Label* nextRewardTitleLabel = nullptr;
    engine::Sprite* nextRewardIcon = nullptr;

protected:
    // The kind's personal reward rows of the event, in table order.
    virtual RecordList rewardTable(int eventDetailId) const = 0;
    // The kind's small item icon, a format with the event id.
    virtual const char* itemIconFormat() const = 0;

private:
    void countItems();
    void countPoints();
    void showItemCounts();
    void openRewardPopup(int index);
};
