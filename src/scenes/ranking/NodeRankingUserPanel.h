// NodeRankingUserPanel: the base of the panels that show ranked players (the idol and total
// rankings of the cheer ranking events, the weekly and monthly panels): the row list
// (RankingUserList) with its two tabs, the favourite mark of the shown idol with its limit of ten,
// stepping through the favourite idols, the list modes, the link to the idol's group, the friend
// request sent from a row, and the navigation events passed on to the owning scene.
//
// Every handler that leaves the panel writes the working state first and then slides the panel
// out with hideNodes; the scene replaces the panel when the event arrives.
#pragma once

#include <string>

#include "framework/BaseNode.h"
#include "scenes/ranking/RankingUserList.h"

namespace engine {
class LayerColor;
class MenuItemImage;
}  // namespace engine

class NodeRankingUserPanel : public BaseNode {
public:
    static constexpr int kFavoriteMenuTag = 402001;
    static constexpr int kFavoriteLimit = 10;

    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // The weekly and monthly panels build their own list.
    virtual void setListData();
    virtual void setUpList();
    // The list of the sender's tag, when it is not the one shown.
    void onShowChange(engine::Ref* sender);
    // listTab := mode, DataUser::rankingListIndex := 0, the tab pictures, the list rebuilt.
    void onShowChangeFromMode(int mode);
    void onTabChange(engine::Ref* sender);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void onListMode(engine::Ref* sender);
    void onChangeFavorite(engine::Ref* sender);
    void onGroup(engine::Ref* sender);
    void onFriendRequest(engine::Ref* sender);
    void onTwitter(engine::Ref* sender);
    void onDmy(engine::Ref* sender);
    void setSoundEnable(bool enable) { soundEnable = enable; }
    void setListener();

    RankingUserList list;
    engine::LayerColor* dimLayer = nullptr;
    engine::MenuItemImage* selfTabItem = nullptr;
    engine::MenuItemImage* topTabItem = nullptr;
    bool soundEnable = false;

protected:
    // The group panels step through and mark favourite groups (DataUser::rankingGroupViewMode,
    // rankingGroupId, userGroupInfo, "gotoRankingGroup") where the others use the idols'.
    bool showsGroup = false;
    // Where the favourite menu (kFavoriteMenuTag) lies; contentLayer when null.
    engine::Node* favoriteParent = nullptr;
    // The dimmed (transparent) layer that swallows every touch at priority -1, with contentLayer.
    void addBlockingLayers();
    // The two list switches (tags 1 and 2) in menus of their own, bound to onShowChange.
    void addTabItems(engine::Node* parent, const engine::Vec2& self, const engine::Vec2& top, bool rightList);
    // "まだ開催されていません" centred at the point.
    void addNotStartedText(engine::Node* parent, const engine::Vec2& centre);
    void stepFavourites(int step, engine::Ref* sender);
};
