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

    // What the team score event's twin changes.
    virtual Record eventMasterRow();
    // The standing from the summary the screen received.
    virtual void readStanding();
    virtual RecordList mainRows();
    virtual RecordList personalRows();
    virtual int infoFrameTag() const { return kInfoFrameTag; }
    virtual std::string tabPicture(int tab, bool on) const;
    virtual std::string tabFramePicture() const;
    virtual std::string pageFramePicture(int tab) const;
    // Fills the page of the tab (its list and the standing above it).
    virtual void buildPage(int tab);

    // The list window of a page (530 × viewHeight at (W / 2 - 64, 44), tap catchers above and below)
    // over a content of the height; the view is kept as the tab's.
    engine::ui::ScrollView* addListFrame(int tab, float viewHeight, float contentHeight, engine::Node*& contentOut);
    // Threshold rows (personal or total points), reached ones marked; the view opens at the last
    // reached row when asked.
    void addThresholdList(int tab, const RecordList& rows, float viewHeight, bool markReached);
    // Rank tiers from the depth down into the tier layer (frames of the prefix with 1 to 3, captions
    // at x captionX, places from 1); answers the new depth.
    float layoutTiers(engine::Node* tierLayer, const RecordList& rows, float depth, const std::string& framePrefix,
                      float captionX);
    // A tier layer built downwards, placed into the tab's list window; the view shows its top.
    void addTierList(int tab, engine::Node* tierLayer, float height);
    // The standing frame above a list, with its figure; answers the frame.
    engine::Sprite* addCurrentFigure(int tab, const char* frame, const std::string& text,
                                     const engine::Vec2& at = engine::Vec2(769, -173));
    // A rank figure: "集計中" in the tally period, else the place with separators, or the text for 0.
    std::string rankFigure(int place, const char* zero) const;

private:
    bool built_ = false;
    void setInfoOpen(bool open);
};
