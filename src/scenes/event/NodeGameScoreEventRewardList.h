// NodeGameScoreEventRewardList: what the current score event pays out, in place of the home panel.
// Four tabs on the right, each a scrolling list of one master table: personal point thresholds
// (reached ones marked, the list opened at the last reached row), the point-rank and high-score
// rank tiers ("集計中" in the tally period) and the all-players total thresholds. On the left the
// header, the back button and the main reward card, which turns to the next main reward every
// 302 updates (two card nodes taking turns, each keeping the rarity frame of the first reward) and
// opens a card information view (tag 99999999 on the base layer) that follows the card shown.
// Outside [START, COMPLETE) the panel only asks for the home screen and builds nothing.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Geometry.h"

class Base;

namespace engine {
class Label;
class Layer;
class LayerColor;
class MenuItemImage;
class Sprite;
namespace ui {
class ScrollView;
}
}  // namespace engine

class NodeGameScoreEventRewardList : public BaseNode {
public:
    static constexpr int kInfoFrameTag = 99999999;
    // The card picture inside a card node.
    static constexpr int kCardPictureTag = 1;
    static constexpr int kTurnFrames = 302;
    static constexpr float kCardScale = 0.725f;
    static constexpr float kThresholdRowHeight = 114;

    static NodeGameScoreEventRewardList* createWithParent(Base* owner);

    ~NodeGameScoreEventRewardList() override;
    void onEnter() override;
    void update(float dt) override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setUpPersonalRewadList();
    void setUpEventPointRankingList();
    void setUpHighScoreRankingList();
    void setUpTotalEventPointList();
    void addCardDeatilView();
    void setCenterCharaInfo(int index);
    void changeRewardMain();
    void onTabBtn(engine::Ref* sender);
    void onBack(engine::Ref* sender);

    // ---- members ----
    int phase = 0;
    Record eventRow;
    Record scoreEventRow;
    int totalEventPoint = 0;
    int pointRanking = 0;
    int highScoreRanking = 0;
    engine::MenuItemImage* tabButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::Layer* pages[4] = {nullptr, nullptr, nullptr, nullptr};
    // The main reward card.
    RecordList mainRewardRows;
    int mainIndex = 0;
    int countdown = kTurnFrames;
    int shownNode = 0;
    float cardScale = kCardScale;
    engine::Vec2 cardPosition;
    engine::Sprite* cardNodeA = nullptr;
    engine::Sprite* cardNodeB = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::MenuItemImage* infoButton = nullptr;
    engine::MenuItemImage* closeButton = nullptr;
    engine::LayerColor* infoDim = nullptr;
    // The scroll views of the pages, by tab.
    engine::ui::ScrollView* listViews[4] = {nullptr, nullptr, nullptr, nullptr};

protected:
    void onFirstEnter() override;

private:
    bool built_ = false;
    engine::ui::ScrollView* addListFrame(engine::Layer* page, float viewHeight, float contentHeight,
                                         engine::Node*& contentOut);
    void addThresholdRows(engine::Node* content, const RecordList& rows, float contentHeight, bool markReached);
    void addRankTiers(engine::Layer* page, const RecordList& rows, int place, int tab);
    void addCurrentFigure(engine::Layer* page, const char* frame, const std::string& text);
    void setInfoOpen(bool open);
};
