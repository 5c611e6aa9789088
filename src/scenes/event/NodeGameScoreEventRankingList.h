// NodeGameScoreEventRankingList: the ranking page of the score event screen. Two tabs, the point
// ranking (page 0) and the high-score ranking (page 1), each one server page at a time as a grid of
// two columns of player rows; it draws only what the server client kept and never asks the server
// itself. Every paging wish goes to the screen by the pressed button's tag:
//
//   arrows          10 point page, 20 high-score page
//   jump button     10 / 20 point page (to the own page / to the top), 30 / 40 high-score page
//
// The first tap on either tab asks the screen for the high-score page ("onHighScoreRankingList"),
// once per panel. The screen answers each new page with "onPointRankingUpdate" or
// "onHighScoreRankingUpdate", which rebuild only that page.
#pragma once

#include <string>

#include "data/Record.h"
#include "scenes/event/PointEventRankingList.h"

class Base;

namespace engine {
class Layer;
class MenuItemImage;
}  // namespace engine

class NodeGameScoreEventRankingList : public PointEventRankingList {
public:
    static constexpr int kPointArrowTag = 10;
    static constexpr int kHighScoreArrowTag = 20;
    static constexpr int kPointMyPageTag = 10;
    static constexpr int kPointTopTag = 20;
    static constexpr int kHighScoreMyPageTag = 30;
    static constexpr int kHighScoreTopTag = 40;
    // The page layers' children: the page number label and the jump button's menu.
    static constexpr int kPageNumberTag = 3;  // as eventranking's
    static constexpr int kJumpMenuTag = 4;
    static constexpr float kListHeightMin = 424;
    static constexpr float kRowHeight = 118;

    static NodeGameScoreEventRankingList* createWithParent(Base* owner);

    ~NodeGameScoreEventRankingList() override;
    bool init() override;

    void initValues() override;
    void setUpUi() override;
    void setUpEventPointRankingList() override;
    void setUpHighScoreRankingList() override;

    // ---- members ----
    Record scoreEventRow;
    bool isHighScorePending = false;
    engine::MenuItemImage* tabButtons[2] = {nullptr, nullptr};
    engine::Layer* pages[2] = {nullptr, nullptr};

protected:
    Tabs tabs() override { return {tabButtons, pages}; }
    std::string tabPicture(int tab, bool on) const override;
    // Any first tap asks for the high-score page.
    void onTabChosen(int tab) override;

private:
    void buildPage(bool highScore);
};
