// NodeRankingWeeklyPanel: what the weekly and monthly idol panel (NodeRankingChara) and group panel
// (NodeRankingGroup) share on top of the ranking-panel family (NodeRankingUserPanel): the back
// button, the three list-mode tabs, the no-favourite frame, the header frame with the figure
// columns, the favourite, share, current / previous and vote buttons, the favourite stepping with
// "<position/count>" and the arrows, and the user list of their own form: rows 70 apart in a
// container 464 wide and at least 360 high, each with its place picture, the player's leader card,
// name, "Lv." rank, points (or the secret picture) and a friend-request button tagged with the row.
//
// The scene makes a new panel for every ranking reply; a panel only rebuilds its user list (period
// tabs). Buttons by name: "btn_back", "tab_menu1" to "tab_menu3", "btn_favorite", "btn_twitter_off",
// "btn_pastresult2" / "btn_nowresult2", "btn_vote2", "btn_banner_left", "btn_banner_right",
// "tab_weekly", "tab_monthly"; the user rows "row<i>" with their "request" buttons.
#pragma once

#include <functional>
#include <string>

#include "scenes/ranking/NodeRankingUserPanel.h"

namespace engine {
class Label;
class Menu;
class Sprite;
}  // namespace engine

class NodeRankingWeeklyPanel : public NodeRankingUserPanel {
public:
    static constexpr float kListWidth = 464.0f;
    static constexpr float kListMinHeight = 360.0f;
    static constexpr float kRowPitch = 70.0f;

    // The rank text of a header column: "%d位" for ranks 1 to limit, else "%d位以下" with limit + 1.
    static std::string rankText(int rank, int limit);

    void setUpList() override;
    // The current / previous button: no sound, DataUser::rankingListIndex 0, then the scene shows
    // the other period ("gotoRankingCharaChange" or "gotoRankingGroupChange").
    void onViewModeChange(engine::Ref* sender);
    void onVote(engine::Ref* sender);
    void onBack(engine::Ref* sender);

    // The kind asked of DataUser::isRankingShow for the user rows (1 weekly, 2 monthly, 3 groups).
    int listShowKind = 0;
    engine::Sprite* frameSprite = nullptr;
    engine::Sprite* noFavoriteFrame = nullptr;
    engine::MenuItemImage* monthlyTabItem = nullptr;
    engine::Menu* monthlyTabMenu = nullptr;
    engine::MenuItemImage* weeklyTabItem = nullptr;
    engine::Menu* weeklyTabMenu = nullptr;

protected:
    void onFirstEnter() override;
    virtual void setUpUi() = 0;

    // The blocking layers, the back button and the list-mode tabs (tab `onTab` shows "on" and takes
    // no taps while `onDisabled`; tab 3 shows "on" while `searchOn`).
    void addTop(int onTab, bool onDisabled, bool searchOn);
    // The frame "image/ranking/frame_favorite0.png" with the message, then the slide-in.
    void showNoFavorite(const std::string& message);
    // frameSprite (the past picture while DataUser::rankingViewMode is not 0) with the icon and the
    // name fitted to 222; answers the name label.
    engine::Label* addFrame(const std::string& picture, const std::string& pastPicture, bool group, int id,
                            const std::string& name);
    // One figure column at x on the frame: the rank, the points of the idol or group (shown for
    // ranks 1 to limit), the player's own points; names "<prefix>Rank", "<prefix>Points",
    // "<prefix>Own".
    void addColumn(float x, const std::string& prefix, int rank, int points, int own, int limit, int showKind);
    // The favourite, share, current / previous and vote buttons on the frame.
    void addFrameButtons(bool favourite);
    // A period tab (tag 1 weekly, 2 monthly) in a menu of its own on the frame.
    engine::MenuItemImage* addPeriodTab(const std::string& period, int tag, const engine::Vec2& position,
                                        engine::Menu*& menu, const std::function<void(engine::Ref*)>& callback);
    // Shows the period tab of listTab in its normal picture without taps, the other selected.
    void showPeriodTabs();
    // "<position/count>" and the arrows while stepping through `count` favourites.
    void addStepping(int count, engine::Label* label);
    void finishUi();
};
