/*
 * Shows one idol's ranking: a frame with the name, a link to the group, weekly and monthly
 * figures, and a list of users under two period tabs. setUpUi takes the idol and the way of entry
 * from DataUser, the names from the master and the totals from the server. setListData then picks
 * the user rows by list.listTab, so a tab must be chosen before it runs.
 */
#include "scenes/ranking/NodeRankingChara.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/Sprite.h"

using namespace engine;
using records::intOf;
using records::textOf;

NodeRankingChara* NodeRankingChara::createWithParent(Base* owner, BaseNode* parent) {
    auto* panel = createFor<NodeRankingChara>(owner);
    if (!panel) return nullptr;
    panel->parentNode = parent;
    panel->setName("NodeRankingChara");
    return panel;
}

// Old rows and request buttons are dropped first, so a tab other than 1 or 2 leaves the list
// empty; listShowKind then keeps its last value.
void NodeRankingChara::setListData() {
    DataServer* server = DataServer::getInstance();
    list.requestButtons.clear();
    list.userRows.clear();
    if (list.listTab == 1) {
        list.userRows = server->getCheersEventRankingWeeklyUserListData();
        listShowKind = 1;
    } else if (list.listTab == 2) {
        list.userRows = server->getCheersEventRankingMonthlyUserListData();
        listShowKind = 2;
    }
}

void NodeRankingChara::setUpUi() {
    DataUser* user = DataUser::getInstance();
    // NodeRankingBanner::choose sets 1 here; 2 adds the stepping through the favourites below.
    const int source = user->rankingCharaViewMode;
    addTop(1, source == 2, source == 1);
    const int girl = user->rankingGirlId;
    // Without an idol the page ends with this message: no frame, tabs or list are built, and
    // finishUi is not reached.
    if (girl < 1) return showNoFavorite("お気に入り登録しているアーティストはいません。");

    DataMaster* master = DataMaster::getInstance();
    girlInfo = master->getGirlInfo(girl);
    // If no group matches, groupName stays as it was.
    for (const Record& group : master->getGroupList())
        if (intOf(group, "ID") == intOf(girlInfo, "GROUP_ID")) {
            groupName = textOf(group, "NAME");
            break;
        }
    const Record totals = DataServer::getInstance()->getCheersEventRankingCharaData();
    Label* name = addFrame("image/ranking/frame_idolsolo.png", "image/ranking/frame_idolsolo_past.png", false, girl,
                           textOf(girlInfo, "NAME"));

    // The group's name, a link to its ranking, underlined.
    Label* link = Manager::getCommonLbl4(20);
    link->setTextColor(Manager::hexToColor("FC659D", 255));
    link->setString(groupName);
    const float width = link->getContentSize().width;
    // Measured after setString, as the width depends on the text: 364 gives a scale of 0.5.
    if (width > 182.0f) link->setScale(182.0f / width);
    // The item takes the scaled size, so the area that reacts matches the visible text: a label of
    // 364 by 24 gives 182 by 12.
    const Size shown(std::min(width, 182.0f), link->getContentSize().height * link->getScale());
    auto* item = MenuItem::create([this](Ref* s) { onGroup(s); });
    item->setContentSize(shown);
    item->setName("groupNameLink");
    link->setAnchorPoint(Vec2::ZERO);
    item->addChild(link, 1);
    ui::Scale9Sprite* underline = ui::Scale9Sprite::create("image/ranking/underline.png");
    // A missing picture is replaced by an empty sprite, so the calls below have an object to work
    // on.
    if (!underline) underline = ui::Scale9Sprite::create();
    underline->setAnchorPoint(Vec2::ZERO);
    underline->setContentSize(Size(shown.width, 10.0f));
    underline->setPosition(0.0f, -6.0f);
    item->addChild(underline, 0);
    Menu* linkMenu = Menu::create(item, nullptr);
    linkMenu->setPosition(name->getPosition() + Vec2(0.0f, -36.0f));
    frameSprite->addChild(linkMenu, 2);
    groupNameLink = item;

    addColumn(420.0f, "weekly", intOf(totals, "wcrank"), intOf(totals, "wcpoint"), intOf(totals, "wupoint"), 50, 1);
    addColumn(620.0f, "monthly", intOf(totals, "mcrank"), intOf(totals, "mcpoint"), intOf(totals, "mupoint"), 50, 2);
    addFrameButtons(intOf(user->userGirlInfo_get(girl), "FAVORITE") == 1);
    auto tabChange = [this](Ref* s) { onTabChange(s); };
    weeklyTabItem = addPeriodTab("weekly", 1, Vec2(660.0f, 340.0f), weeklyTabMenu, tabChange);
    monthlyTabItem = addPeriodTab("monthly", 2, Vec2(800.0f, 340.0f), monthlyTabMenu, tabChange);
    // These point to the same two items as weeklyTabItem and monthlyTabItem; no further tabs are
    // made.
    selfTabItem = weeklyTabItem;
    topTabItem = monthlyTabItem;
    showPeriodTabs();
    // The number of favourites is passed on, as it is they that are stepped through.
    if (source == 2) addStepping(int(user->userGirlInfo_get_is_favorite().size()), Manager::getCommonLbl(14));
    setListData();
    setUpList();
    finishUi();
}
