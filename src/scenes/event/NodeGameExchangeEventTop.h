// NodeGameExchangeEventTop: the home panel of the exchange event. It shows the event points that
// the last "/exchangeevent/point/" reply reported, the deadline and the event's personal rewards
// with their price and how many more times each can be taken, trades points for a reward, shows
// the event's main reward cards (the showcase) and opens the event's rules.
//
// Period: [start, complete) from the event row's "START_" and "COMPLETE_" fields, local time,
// second 0, no daylight saving; outside it the panel leaves for the home screen at once. The
// "END_" fields play no part: exchanging stays open until the complete time.
//
// Limits: "NUM_EXCHANGE_MAX" 0 is unlimited, n >= 1 allows n exchanges, a negative value none. The
// count of each reward lives only on the device (userExchangeEventHistory); the server holds the
// points. A row is exchangeable when its max is 0, or at least 1 and above the count; the
// obtained mark shows once a max of 1 or more is reached. A row's button stays after the row
// reaches its limit (pressing it gives the limit pop-up) until the list is built again.
//
// A trade: the local checks (the limit first, then the points against the last reported points),
// then the post of -POINT; nothing is written before the server answers. On 300 the points label
// takes the reply's points; a campaign application (ITEM_TYPE 100) is then filed with
// "/campaign/point/" and counted only on its acceptance; any other reward goes into the present
// box ("EXCHANGE_EVENT_PERSONAL") with its count raised, in one batch committed through
// Base::commitOrShowSaveFailed. A batch that does not commit shows the save-failure notice and
// reports nothing received (no count, mark, effect or pop-up); the notice's button files the same
// present again without a new request ("onExchangeSaveRetry"), since the server has taken the
// points. Then the 1.0 s touch-swallowing mask with "se_mission_clear" and the particle at the
// cell's centre, then the obtained pop-up (tag 99999993).
//
// Tags that the result handling follows: on the page layer the points label 10 and the scroll
// view 0; in the scroll view the layout 0; in the layout the cell of row i 1000 + i; in the cell
// the obtained mark 2000 + i and the remaining label 3000 + i; the exchange button of row i has
// tag i (named "onExchange" for scripts, its menu "exchange"). The back button is named "onBack",
// the rule button "onRule", the card-info and close buttons "onCardInfo" and "onCardInfoClose",
// the pop-up's OK "onGainOk".
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Layer;
class LayerColor;
class MenuItemImage;
class Sprite;
}  // namespace engine

class NodeGameExchangeEventTop : public BaseNode {
public:
    static constexpr int kPointsLabelTag = 10;
    static constexpr int kCellTag = 1000;
    static constexpr int kMarkTag = 2000;
    static constexpr int kRemainingTag = 3000;
    static constexpr int kMaskTag = 99999994;
    static constexpr int kGainPopupTag = 99999993;
    static constexpr int kDetailFrameTag = 99999967;
    static constexpr int kCampaignItemType = 100;
    static constexpr int kShowcaseFrames = 302;
    static constexpr float kCardScale = 0.725f;

    static NodeGameExchangeEventTop* createWithParent(Base* owner);
    static NodeGameExchangeEventTop* create();

    ~NodeGameExchangeEventTop() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // False (and the home screen opened) outside [start, complete).
    bool initValues();
    void setUpUi();
    void setUpPersonalRewadList();
    void onExchange(engine::Ref* sender);
    void openMask();
    void showGainItemPop();
    void onBack(engine::Ref* sender);
    void onRule(engine::Ref* sender);

    // ---- showcase ----
    // The main reward frame, caption and cards A and B (only with main rewards).
    void setUpShowcase();
    void addCardDeatilView();
    void setCenterCharaInfo(int index);
    void changeRewardMain();
    void openCardDetail();
    void closeCardDetail();

    // The open period's two instants.
    static time_t startTime(const Record& eventRow);
    static time_t completeTime(const Record& eventRow);

    // ---- members ----
    engine::LayerColor* baseLayer = nullptr;
    engine::Layer* pageLayer = nullptr;
    Record eventRecord;
    Record exchangeRecord;
    RecordList personalRewards;
    RecordList mainRewards;
    int eventPoint = 0;
    int selectedIndex = 0;

    int mainRewardIndex = 0;
    float cardScale = kCardScale;
    engine::Vec2 framePosition;
    engine::Sprite* cardA = nullptr;
    engine::Sprite* cardB = nullptr;
    int showcaseCounter = kShowcaseFrames;
    int showcaseSide = 0;
    engine::Label* titleLabel = nullptr;
    engine::LayerColor* shade = nullptr;
    engine::MenuItemImage* cardInfoItem = nullptr;
    engine::MenuItemImage* closeItem = nullptr;
    engine::EventListenerTouchOneByOne* detailListener = nullptr;  // registered while the view is open

private:
    engine::Node* rowNode(int tagBase) const;
    // The present of the selected row with its count, in one batch; false when it did not commit.
    bool fileSelectedPresent();
    // The selected row's count raised; its mark, remaining label and the effect.
    void countSelected(bool withPresent);
    void showCounted(int count);
    int historyCount(const Record& row) const;
    void onGainOk(engine::Ref* sender);
};
