// NodeGameLiveResultGain: the gains page of the live result. On one screen: the star points the
// live earned with their bonus lines, the player's rank with the experience bar and the coin
// balance counting up, the boost item and special-song marks, the dropped cards and, for a coop
// battle, the coop panel. It then lets the player give the star points to one idol of the team.
//
// Files: layout and events here (NodeGameLiveResultGain.cpp); the per-frame sequence, taps and
// pop-ups (GainSequence.cpp); the bonus lines (GainBonusList.cpp); the coop panel and ending
// (GainCoopPanel.cpp); the star-point distribution and its send effect (GainStarPoints.cpp).
//
// States of the per-frame update (pageState):
//     0  count-up of experience, coins and base star points; a rank-up opens its pop-up (-1)
//    10  next dropped card ⇄ 11 its reveal (a new character's detail pop-up holds 11)
//    20  item drops (21 while their pop-up is open)
//   999  end of the gains → 1000 waiting for OK (tutorial: OK; coop battle: the points expire;
//        otherwise the star-point distribution starts)
//  2000 … 2060  the send effect of the star points (stage bar, stage-ups, place flashes), 3000 done
//    -1  waiting (a pop-up or an animation) or leaving
// The page leaves through hideNodes with "gotoResultLove" or one of the three event-page steps,
// which it passes on to the scene.
//
// Two ends that could stall are made sound: 0 star points left at the end of the gains still make
// the OK button (beside the "振り分け済みです" notice), and an experience maximum of 0 or less draws
// the bar full instead of dividing by it. The stage bar's width stays within 0 … 112.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Geometry.h"
#include "scenes/liveresult/StarPoints.h"

namespace engine {
class Event;
class Label;
class LayerColor;
class Menu;
class Sprite;
class Touch;
namespace ui {
class Layout;
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeCommonCustomLabel;

class NodeGameLiveResultGain : public BaseNode {
public:
    // Tags.
    static constexpr int kPopupTag = 99999993;        // the page's own pop-ups and the idol panel
    static constexpr int kTutorialTag = 66666666;     // the tutorial widget
    static constexpr int kPickerLayerTag = 99999960;  // the scene's idol picker layer
    static constexpr int kExpCountTag = 999;          // the experience count label in frameGet
    static constexpr int kPopupButtonTag = 200;       // the OK menu of the rank-up and item pop-ups
    static constexpr int kOkItemTag = 1;              // the OK item in okMenu
    // The idol panel's nodes.
    static constexpr int kIdolBaseTag = 50;
    static constexpr int kStageNumberTag = 100;
    static constexpr int kStageBarTag = 200;
    static constexpr int kStagePointsTag = 300;
    static constexpr int kUserPlaceTag = 320;
    static constexpr int kTotalPlaceTag = 330;
    static constexpr int kEventPointsTag = 340;
    static constexpr int kEventIconTag = 400;
    static constexpr int kQuestionTag = 500;
    static constexpr int kBackMenuTag = 1;
    static constexpr int kYesMenuTag = 2;
    static constexpr int kOkMenuTag = 3;
    static constexpr float kStageBarWidth = 112.0f;
    static constexpr int kStageUpFrames = 60;

    static NodeGameLiveResultGain* createWithParent(Base* scene);
    static NodeGameLiveResultGain* create();

    ~NodeGameLiveResultGain() override;
    void onEnter() override;
    // The nodes the page put on the scene (the OK button, the tutorial hint) go with it.
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // ---- layout (NodeGameLiveResultGain.cpp) ----
    void setListener();
    void initValues();
    void setUpUi();
    // The experience count of one bar segment, from start after delay frames.
    void setUpGainExpLabel(int start, int delay);
    // The bar's x scale for an amount of experience against currentExpMax: capped at 1; full
    // when the maximum is 0 or less.
    float expFill(int experience) const;

    // ---- sequence (GainSequence.cpp) ----
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void gotoNext(engine::Ref* sender);
    void showOkButton();
    void removeOkButton();
    void showRankUpPop();
    void showItemGetPop();
    void showBoostImage();
    void showUserRankupImage();
    void showTotalRankupImage();

    // ---- bonus lines (GainBonusList.cpp) ----
    void setUpList4calc();

    // ---- coop battle (GainCoopPanel.cpp) ----
    void setUpCoopPanel();
    void endCoopBattle();

    // ---- star points (GainStarPoints.cpp) ----
    void setUpList4girl();
    void onCharaFromGirlid(int eventId, int girlId);
    void onBackRankingSearch(engine::Ref* sender);
    void onLiveResultCheersSend(engine::Ref* sender);
    void onGetCheersEventSendFinish(engine::Ref* sender);
    void showPointSendEffect();
    void updatePointSendLabels();
    void showPointSendStageUpImage();
    void showPointSendEffectEnd();
    // The stage bar's width for the members' values, 0 … 112.
    float stageBarWidth() const;

    // ---- members, in declaration order ----
    int pageState = 0;
    int stageUpFrames = 0;
    int beforeUserCoin = 0;
    int currentRank = 0;
    int currentExp = 0;
    int currentExpMax = 0;
    int afterUserRank = 0;
    int gainExp = 0;
    int gainCoin = 0;
    bool rankUpPending = false;
    bool expBarMoving = false;
    int expBeforeRankUp = 0;
    int expLabelSeen = 0;
    int expCountedInRank = 0;
    int dropIndex = 0;
    int cheerUserRank = 0;
    int cheerTotalRank = 0;
    int cheerPointBefore = 0;
    int cheerPointShown = 0;
    int cheerUserRankAfter = 0;
    int cheerPointAfter = 0;
    int cheerTotalRankAfter = 0;
    engine::Sprite* frameGet = nullptr;
    engine::Sprite* frameReward = nullptr;
    engine::Label* rankLabel = nullptr;
    engine::Label* expLabel = nullptr;
    engine::Sprite* expBar = nullptr;
    engine::Label* coinLabel = nullptr;
    NodeCommonCustomLabel* expCountLabel = nullptr;
    NodeCommonCustomLabel* coinCountLabel = nullptr;
    NodeCommonCustomLabel* resultValueCountLabel = nullptr;
    std::vector<engine::Node*> dropCardNodes;
    std::vector<engine::Sprite*> dropNewIcons;
    engine::ui::ScrollView* bonusScrollView = nullptr;
    engine::ui::Layout* bonusListLayout = nullptr;
    engine::Sprite* touchHint = nullptr;
    engine::Sprite* boostIcon = nullptr;
    engine::Sprite* cheerPanel = nullptr;
    int cheerPointStep = 0;
    int cheerStage = 1;
    int cheerStagePointFrom = 0;
    int cheerStagePointTo = 0;
    int cheerPointToAdd = 0;
    int cheerStageAfter = 0;
    int cheerPointToAddEnd = 0;
    int cheerStageUps = 0;
    RecordList cheerStageList;
    engine::Label* cheerStageLabel = nullptr;
    engine::Color3B cheerColor = engine::Color3B(0, 0, 0);
    engine::Menu* okMenu = nullptr;
    // The full-screen picture layer (BaseNode::contentLayer).
    engine::LayerColor* pageLayer = nullptr;
    // The two labels of the five-letter star-point field: grey leading zeros, pink digits.
    engine::Label* starPointZeros = nullptr;
    engine::Label* starPointDigits = nullptr;

private:
    // The per-frame steps of the states.
    void updateCountUp();
    void updateDropCards();
    void updateSendCount();
    void revealCard(int index);
    void endOfGains();
    // The owner's data-driven pop-up (nothing without an owner).
    void showOwnerPopup(Record description);
    // A panel pop-up of the page: the dimmed layer (tag kPopupTag) with its inner layer.
    engine::Node* addPagePopup();
    // Removes it (and forgets the idol panel that it may hold).
    void removePagePopup();
    void showPlaceFlash(int tag, int place);
    // A place as shown: "%s位" with thousands separators, "-" below 1; on the label of the tag.
    static std::string placeText(int place);
    engine::Label* showPlaceText(int tag, int place);
    // The idol panel's parts.
    void buildIdolPanel(int girlId, const Record& girl, const Record& event, int score, int bonus,
                        const std::vector<starpoints::BonusCard>& cards);
    void readCheerSummary(int girlId, const Record& event);
    engine::Node* idolBase() const;
    engine::Node* panelNode(int tag) const;
    void setPanelButtons(bool backAndYes, bool ok);
};
