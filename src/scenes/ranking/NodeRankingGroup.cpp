/*
 * Shows one idol group's ranking page: its totals, its players and a scrolling list of its
 * members. The group id and the way the page was reached come from DataUser, the figures from the
 * group reply held by DataServer, and the members from the master data. setUpUi loads the member
 * rows first, because setUpList4girl draws them and onChara later looks them up by index. Tapping
 * a member stores the idol's id and slides the page out towards the idol page.
 */
#include "scenes/ranking/NodeRankingGroup.h"

#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace engine;
using records::intOf;
using records::textOf;

NodeRankingGroup* NodeRankingGroup::createWithParent(Base* owner, BaseNode* parent) {
    auto* panel = createFor<NodeRankingGroup>(owner);
    if (!panel) return nullptr;
    panel->parentNode = parent;
    // Set before the panel enters the scene, so that the shared ranking code sees it when the page
    // is built.
    panel->showsGroup = true;
    panel->setName("NodeRankingGroup");
    return panel;
}

// Runs before each setUpList, at set-up and on a tab change. The stored request buttons belong to
// the rows about to be replaced, so they are forgotten first.
void NodeRankingGroup::setListData() {
    list.requestButtons.clear();
    // The group reply's own players (its top list), not those of the last idol ranking.
    list.userRows = DataServer::getInstance()->getCheersEventRankingGroupTotalUserListData();
    listShowKind = 3;
}

void NodeRankingGroup::setUpUi() {
    DataUser* user = DataUser::getInstance();
    const int source = user->rankingGroupViewMode;
    const int group = user->rankingGroupId;
    memberList = DataMaster::getInstance()->getGirlList(group);
    addTop(2, source == 2, source == 1);
    // Without a group there is nothing to rank: only the top part and the message are made, and
    // the frame, tab and lists below are skipped.
    if (group < 1) return showNoFavorite("お気に入り登録しているグループはありません。");

    const Record totals = DataServer::getInstance()->getCheersEventRankingGroupData();
    addFrame("image/ranking/frame_group.png", "image/ranking/frame_group_past.png", true, group,
             textOf(DataMaster::getInstance()->getGroupInfo(group), "NAME"));
    addColumn(420.0f, "monthly", intOf(totals, "mgrank"), intOf(totals, "mgpoint"), intOf(totals, "mupoint"), 20, 3);
    addFrameButtons(intOf(user->userGroupInfo_get(group), "FAVORITE") == 1);
    monthlyTabItem = addPeriodTab("monthly", 2, Vec2(800.0f, 340.0f), monthlyTabMenu,
                                  [this](Ref* s) { onMonthlyTab(s); });
    showPeriodTabs();
    // Stepping between groups is offered only in view mode 2, with the number of favourite groups
    // as its range.
    if (source == 2) addStepping(int(user->userGroupInfo_get_is_favorite().size()), Manager::getCommonLbl2(14));
    setListData();
    setUpList();
    setUpList4girl();
    finishUi();
}

void NodeRankingGroup::onMonthlyTab(Ref*) {
    Manager::playSE("se_btn_positive", true);
    // The list is already on this tab, so the tap only makes its sound and the rows are not
    // rebuilt.
    if (list.listTab == 2) return;
    list.listTab = 2;
    showPeriodTabs();
    setListData();
    setUpList();
}

// Can be called again: the container with the buttons is replaced, while the scroll view is made
// once and kept.
void NodeRankingGroup::setUpList4girl() {
    // Holds indices into memberList, not copies. If member 1 of 0, 1, 2 is hidden, shown is {0,
    // 2}: the second button takes row k = 1 but carries tag 2, so onChara still finds the right
    // member.
    std::vector<size_t> shown;
    for (size_t i = 0; i < memberList.size(); ++i)
        if (intOf(memberList[i], "IGNORE_ALBUM") != 1) shown.push_back(i);
    // Never lower than the view itself, so a short list starts at the top edge instead of the
    // bottom.
    const float height = std::max(kMemberMinHeight, kMemberPitch * float(shown.size()));
    if (memberListContainer) memberListContainer->removeFromParent();
    memberListContainer = Node::create();
    memberListContainer->setContentSize(Size(kMemberWidth, height));
    memberListContainer->setName("memberListContainer");
    for (size_t k = 0; k < shown.size(); ++k) {
        const Record& member = memberList[shown[k]];
        auto* button = NodeCommonScrollButton::createWithParams("image/ranking/frame_idol_member.png",
                                                                [this](Ref* s) { onChara(s); });
        button->setTag(int(shown[k]));
        button->setEffectEnable(false);
        button->setPosition(105.0f, height - 34.0f - kMemberPitch * float(k));
        button->setName("member" + std::to_string(shown[k]));
        memberListContainer->addChild(button, 1);
        Sprite* icon = rankingparts::iconSprite(false, intOf(member, "ID"), 60.0f);
        icon->setPosition(-70.0f, 0.0f);
        button->addChild(icon, 1);
        Label* name = rankingparts::idolNameLabel(textOf(member, "NAME"));
        name->setAnchorPoint(Vec2(0.0f, 0.5f));
        // A name label with a fixed width is placed 8 lower than one without.
        name->setPosition(-32.0f, name->getDimensions().width > 0.0f ? -8.0f : 0.0f);
        name->setName("name");
        button->addChild(name, 1);
    }
    if (!memberListView) {
        memberListView = ui::ScrollView::create();
        memberListView->setDirection(ui::ScrollView::Direction::VERTICAL);
        memberListView->setBounceEnabled(false);
        memberListView->setAnchorPoint(Vec2::ZERO);
        memberListView->setPosition(20.0f, 20.0f);
        memberListView->setContentSize(Size(kMemberWidth, kMemberMinHeight));
        memberListView->setScrollBarAutoHideEnabled(false);
        memberListView->setScrollBarColor(Color3B::WHITE);
        memberListView->setScrollBarOpacity(153);
        memberListView->setName("memberListView");
        contentLayer->addChild(memberListView, 1);
        // Added only when the view is created; a second entry would list the same node twice for
        // the slide.
        rightNodes.push_back(memberListView);
    }
    memberListView->addChild(memberListContainer, 1);
    memberListView->setInnerContainerSize(memberListContainer->getContentSize());
    memberListView->jumpToTop();
}

void NodeRankingGroup::onChara(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    // A sender that is not a node gives -1, which the range check rejects before any sound or
    // change of state.
    const int index = node ? node->getTag() : -1;
    if (index < 0 || index >= int(memberList.size())) return;
    Manager::playSE("se_btn_positive", true);
    DataUser* user = DataUser::getInstance();
    // The idol, the view mode and the first page are stored before the slide starts, because the
    // event name carries none of them.
    user->rankingCharaViewMode = 1;
    user->rankingGirlId = intOf(memberList[size_t(index)], "ID");
    user->rankingPage = 1;
    hideNodes("gotoRankingChara");
}
