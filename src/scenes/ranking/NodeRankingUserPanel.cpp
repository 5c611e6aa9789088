/*
 * Turns presses on a ranked-player panel into changes of DataUser's working state, then either
 * rebuilds the row list in place or slides the panel out. The tab handlers stay on the panel: they
 * set list.listTab and call setListData before setUpList. The favourite and group handlers store
 * view mode, id, index or page first, then pass the navigation event to hideNodes. A friend
 * request is the one round trip: onFriendRequest remembers the row and eventFromView forgets it
 * when "endRequest" comes back.
 */
#include "scenes/ranking/NodeRankingUserPanel.h"

#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/ranking/RankingPanelParts.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr const char* kFavoriteOn = "image/ranking/btn_favorite_on.png";
constexpr const char* kFavoriteOff = "image/ranking/btn_favorite_off.png";

// Null for a null sender or one that is no Node, so a handler must test the result before it reads
// the tag.
Node* nodeOf(Ref* sender) { return dynamic_cast<Node*>(sender); }

// Each state gets a sprite of its own because a node can have only one parent. Both show the same
// picture, so the button does not change while held down. A null item is accepted, since the tab
// items stay null until addTabItems has run.
void setPictures(MenuItemImage* item, const std::string& picture) {
    if (!item) return;
    item->setNormalImage(Sprite::create(picture));
    item->setSelectedImage(Sprite::create(picture));
}

}  // namespace

void NodeRankingUserPanel::setListData() { list.setListData(); }

void NodeRankingUserPanel::setUpList() {
    // Bound on the first build only: later rebuilds keep the handler, and so does a panel that set
    // its own beforehand.
    if (!list.onFriendRequest) list.onFriendRequest = [this](Ref* sender) { onFriendRequest(sender); };
    list.setUpList(ownerBase, this, contentLayer);
}

void NodeRankingUserPanel::onShowChange(Ref* sender) {
    Node* node = nodeOf(sender);
    // The tab already shown is refused before the sound, so pressing it again is silent and does
    // not rebuild the list.
    if (!node || node->getTag() == list.listTab) return;
    Manager::playSE("se_btn_positive", true);
    onShowChangeFromMode(node->getTag());
}

// Both calls at the end are virtual, so a panel that builds its own list is switched from here
// too. A mode other than 1 or 2 is still stored in listTab and rebuilds the list, but leaves both
// tab pictures as they were.
void NodeRankingUserPanel::onShowChangeFromMode(int mode) {
    list.listTab = mode;
    DataUser::getInstance()->rankingListIndex = 0;
    if (mode == 1) {
        setPictures(selfTabItem, "image/ranking/btn_tab1_on.png");
        setPictures(topTabItem, "image/ranking/btn_tab2_off.png");
    } else if (mode == 2) {
        setPictures(selfTabItem, "image/ranking/btn_tab1_off.png");
        setPictures(topTabItem, "image/ranking/btn_tab2_on.png");
    }
    setListData();
    setUpList();
}

// Unlike onShowChange, this also keeps the tab in DataUser::rankingTab and switches the tabs'
// menus: the chosen tab's menu takes no presses until the other tab is picked. That needs each
// item in a menu of its own, as addTabItems makes them. With any other tag the state stays and the
// current list is just rebuilt.
void NodeRankingUserPanel::onTabChange(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    Node* node = nodeOf(sender);
    const int tag = node ? node->getTag() : 0;
    if (tag == 1 || tag == 2) {
        list.listTab = tag;
        DataUser::getInstance()->rankingTab = tag;
        MenuItemImage* shown = tag == 1 ? selfTabItem : topTabItem;
        MenuItemImage* other = tag == 1 ? topTabItem : selfTabItem;
        if (shown) {
            shown->unselected();
            if (auto* menu = dynamic_cast<Menu*>(shown->getParent())) menu->setEnabled(false);
        }
        if (other) {
            other->selected();
            if (auto* menu = dynamic_cast<Menu*>(other->getParent())) menu->setEnabled(true);
        }
    }
    setListData();
    setUpList();
}

// rankingListIndex carries the direction here, -1 for left and 1 for right, not a position in a
// list. View mode 2 is the favourites view, the same value onChangeFavorite tests at its end.
void NodeRankingUserPanel::stepFavourites(int step, Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(nodeOf(sender));
    DataUser* user = DataUser::getInstance();
    (showsGroup ? user->rankingGroupViewMode : user->rankingCharaViewMode) = 2;
    user->rankingListIndex = step;
    hideNodes(showsGroup ? "gotoRankingGroup" : "gotoRankingChara");
}

void NodeRankingUserPanel::onLeft(Ref* sender) { stepFavourites(-1, sender); }

void NodeRankingUserPanel::onRight(Ref* sender) { stepFavourites(1, sender); }

void NodeRankingUserPanel::onListMode(Ref* sender) { rankingparts::listMode(this, sender); }

void NodeRankingUserPanel::onChangeFavorite(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(nodeOf(sender));
    DataUser* user = DataUser::getInstance();
    const char* key = showsGroup ? "GROUP_ID" : "GIRL_ID";
    // A reference into DataUser: the assignment of -1 further down changes the working state
    // itself.
    int& shown = showsGroup ? user->rankingGroupId : user->rankingGirlId;
    Record row = showsGroup ? user->userGroupInfo_get(shown) : user->userGirlInfo_get(shown);
    // A row without its id means that nothing is stored yet for this idol or group. It is filled
    // in as not marked, so the first press adds the mark.
    if (intOf(row, key) == 0) {
        row[key] = shown;
        row["FAVORITE"] = 0;
    }
    const bool adding = intOf(row, "FAVORITE") == 0;
    const size_t marked =
        showsGroup ? user->userGroupInfo_get_is_favorite().size() : user->userGirlInfo_get_is_favorite().size();
    // The limit holds for adding only: with nine marked the tenth is accepted, with ten the next
    // is refused, and a mark can be taken off at any count. The refusal returns before the picture
    // or the stored row has changed.
    if (adding && int(marked) >= kFavoriteLimit) {
        char message[512];
        std::snprintf(message, sizeof message,
                      "お気に入りの登録条件(%d)に達しているため、これ以上お気に入りに登録できません。\n"
                      "他の個人/グループのお気に入り登録を解除してください。",
                      kFavoriteLimit);
        if (ownerBase)
            ownerBase->showPopup({{"type", 0}, {"title", "お気に入り登録"}, {"message", std::string(message)},
                                  {"positiveSelector", ""}});
        return;
    }
    // The favourite button is found by tags: the menu kFavoriteMenuTag directly under the holder,
    // and in it the item with tag 1. If either is not there, the mark is still stored and only the
    // picture stays.
    Node* holder = favoriteParent ? favoriteParent : contentLayer;
    if (Node* menu = holder ? holder->getChildByTag(kFavoriteMenuTag) : nullptr)
        setPictures(dynamic_cast<MenuItemImage*>(menu->getChildByTag(1)), adding ? kFavoriteOn : kFavoriteOff);
    row["FAVORITE"] = adding ? 1 : 0;
    if (showsGroup)
        user->userGroupInfo_insert(row);
    else
        user->userGirlInfo_insert(row);
    // In the favourites view the press has just changed the set being browsed, so the shown id is
    // dropped, the page goes back to 1 and the scene is asked for the ranking anew. In other view
    // modes the panel stays open.
    if ((showsGroup ? user->rankingGroupViewMode : user->rankingCharaViewMode) == 2) {
        shown = -1;
        user->rankingPage = 1;
        hideNodes(showsGroup ? "gotoRankingGroup" : "gotoRankingChara");
    }
}

void NodeRankingUserPanel::onGroup(Ref*) {
    DataUser* user = DataUser::getInstance();
    user->rankingGroupViewMode = 1;
    // The group comes from the master row of the idol now in rankingGirlId, so that id must still
    // be the shown idol's when the button is pressed.
    user->rankingGroupId = intOf(DataMaster::getInstance()->getGirlInfo(user->rankingGirlId), "GROUP_ID");
    user->rankingPage = 1;
    Manager::playSE("se_btn_positive", true);
    hideNodes("gotoRankingGroup");
}

void NodeRankingUserPanel::onFriendRequest(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    Node* node = nodeOf(sender);
    btnEffect(node);
    const int index = node ? node->getTag() : -1;
    // The button's tag is the row's index in userRows. The check also catches the -1 of a sender
    // that is no node, and nothing is posted then.
    if (index < 0 || index >= int(list.userRows.size())) return;
    // Remembered before the request goes out, so that the index is already in place when
    // "endRequest" arrives.
    list.friendRequestIndex = index;
    DataServer::getInstance()->postFriendRequest(textOf(list.userRows[size_t(index)], "userid"));
}

void NodeRankingUserPanel::onTwitter(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(nodeOf(sender));
}

void NodeRankingUserPanel::onDmy(Ref*) {}

void NodeRankingUserPanel::eventFromView(const std::string& event, Ref*) {
    // Holds the panel until the handler returns, as passing an event on may lead the scene to
    // replace it.
    RefPtr<NodeRankingUserPanel> keep(this);
    if (rankingparts::passNavigation(this, event)) return;
    if (event == "endRequest" && list.friendRequestIndex >= 0 &&
        list.friendRequestIndex < int(list.requestButtons.size()))
        list.friendRequestIndex = -1;
}

void NodeRankingUserPanel::setListener() { rankingparts::addPassiveTouchListener(this); }

// contentLayer lies inside dimLayer, so whatever moves or removes dimLayer takes the panel's
// content along.
void NodeRankingUserPanel::addBlockingLayers() {
    dimLayer = LayerColor::create(Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(dimLayer, 1);
    Base::addTouchBlocker(dimLayer);
    contentLayer = Layer::create();
    contentLayer->setContentSize(visibleSize);
    dimLayer->addChild(contentLayer, 1);
}

// Both tabs start with their "off" picture; onShowChangeFromMode lights the one in use. With
// rightList the menus, not the items, go into rightNodes, since the menus are what is added to the
// parent.
void NodeRankingUserPanel::addTabItems(Node* parent, const Vec2& self, const Vec2& top, bool rightList) {
    selfTabItem = rankingparts::pictureButton("image/ranking/btn_tab1_off.png", [this](Ref* s) { onShowChange(s); });
    selfTabItem->setTag(1);
    topTabItem = rankingparts::pictureButton("image/ranking/btn_tab2_off.png", [this](Ref* s) { onShowChange(s); });
    topTabItem->setTag(2);
    Menu* selfMenu = rankingparts::buttonMenu(selfTabItem, self);
    Menu* topMenu = rankingparts::buttonMenu(topTabItem, top);
    selfTabItem->setName("tab1");
    topTabItem->setName("tab2");
    parent->addChild(selfMenu, 1);
    parent->addChild(topMenu, 1);
    if (rightList) {
        rightNodes.push_back(selfMenu);
        rightNodes.push_back(topMenu);
    }
}

void NodeRankingUserPanel::addNotStartedText(Node* parent, const Vec2& centre) {
    Label* text = Manager::getCommonLbl(22);
    text->setTextColor(Manager::hexToColor("333333", 255));
    text->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    text->setDimensions(400.0f, 36.0f);
    text->setString("まだ開催されていません");
    text->setPosition(centre);
    text->setName("notStarted");
    parent->addChild(text, 1);
}
