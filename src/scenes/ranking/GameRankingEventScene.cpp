/*
 * Runs the event ranking scene as a router of named events: eventFromView opens, replaces,
 * refreshes or closes the panels, keeping one member pointer per kind of panel. The request
 * methods send a query through DataServer, and the work goes on when the matching completion event
 * comes back to the router; some raise that event themselves when there is nothing to ask. Choices
 * such as the event, idol, view mode and tab travel through DataUser fields, so these have to be
 * set before the event that reads them is raised. The banner panel is the base view, which the
 * other views slide away from, hide or cover.
 */
#include "scenes/ranking/GameRankingEventScene.h"

#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/EventDispatcher.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/ranking/NodeRankingEventBanner.h"
#include "scenes/ranking/NodeRankingEventChara.h"
#include "scenes/ranking/NodeRankingEventHistoryList.h"
#include "scenes/ranking/NodeRankingEventResult.h"
#include "scenes/ranking/NodeRankingEventRewardList.h"
#include "scenes/ranking/NodeRankingEventTotal.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "scenes/ranking/RankingPanelParts.h"

using namespace engine;
using records::intOf;

engine::Scene* GameRankingEventScene::createScene() { return SceneRegistry::wrap(create()); }

GameRankingEventScene* GameRankingEventScene::create() { return createWithInit<GameRankingEventScene>(); }

GameRankingEventScene::~GameRankingEventScene() { getEventDispatcher()->removeEventListenersForTarget(this, false); }

bool GameRankingEventScene::init() {
    if (!Base::init()) return false;
    setName("GameRankingEventScene");
    return true;
}

void GameRankingEventScene::onEnter() {
    Base::onEnter();
    initValues();
    setUpUi();
    // Comes last because it runs straight through to buildEventList in the same call, which needs
    // the modes reset by initValues.
    eventFromView("onGetCheersEventSummaryComplete4EventTop", nullptr);
}

void GameRankingEventScene::initValues() {
    // These two pointers are only forgotten here, not removed from the scene.
    charaPanel = nullptr;
    totalPanel = nullptr;
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    user->rankingEventCharaMode = 0;
    user->rankingEventSceneMode = 0;
    user->rankingEventRewardGirlId2 = -1;
    user->rankingSceneMode = 0;

    rankingparts::dropHiddenFavourites();

    // The first visit after the title forgets every saved idol-list position.
    if (AppData::getInt("EVENT_SELECT_POS") == -1) {
        for (const Record& event : master->getRankingEventInfo()) {
            char key[32];
            // Event 12, for example, has its position under "EVENT_12_X"; 0 puts its list back at
            // the start.
            std::snprintf(key, sizeof key, "EVENT_%i_X", intOf(event, "ID"));
            AppData::setFloat(key, 0.0f);
        }
    }
}

void GameRankingEventScene::setUpUi() {
    // The background is optional: when the picture gives no sprite, the scene goes on without one.
    if (Sprite* background = Sprite::create(Manager::getPathServerImage("image/bg/bg14.png"))) {
        background->setAnchorPoint(Vec2::ZERO);
        addChild(background, 0);
    }
}

// ============================================================================ panels

template <class T>
void GameRankingEventScene::attach(T*& slot, T* panel, int zOrder) {
    rankingparts::attachPanel(this, slot, panel, zOrder);
}

// The router calls this without checking the pointer first, so a slot with no panel has to be
// acceptable.
template <class T>
void GameRankingEventScene::removePanel(T*& panel) {
    rankingparts::removePanel(panel);
}

void GameRankingEventScene::buildEventList() {
    // A null bannerPanel marks the first build, when the header and home button are created. Later
    // calls replace only the banner, so the header is not added twice.
    if (!bannerPanel) {
        showCommonHeader2();
        showHomeBtn();
        setHomeBtnVisible(true);
    } else {
        removePanel(bannerPanel);
    }
    attach(bannerPanel, NodeRankingEventBanner::createWithParent(this, nullptr, 0), 1);
}

void GameRankingEventScene::openRewardList(int zOrder) {
    attach(rewardListPanel, NodeRankingEventRewardList::createWithParent(this), zOrder);
}

void GameRankingEventScene::showRankingSearchPopup(int firstTab) {
    NodeRankingSearch::openOnOverlay(this, NodeRankingSearch::kModeRankingEvent, firstTab);
}

void GameRankingEventScene::closeRankingSearchPopup() {
    // The popup is found by its tag, and nothing happens when none is open.
    if (getChildByTag(kPickerLayerTag)) removeChildByTag(kPickerLayerTag);
}

// ============================================================================ router

void GameRankingEventScene::eventFromView(const std::string& event, Ref*) {
    // Holds a reference until the router returns, so a handler that leads to the scene's release
    // cannot destroy it while later lines still use its members. The tests below are separate ifs,
    // and a nested eventFromView call finishes completely before the outer one continues.
    RefPtr<GameRankingEventScene> keep(this);
    DataUser* user = DataUser::getInstance();
    auto slideBannerIn = [this] {
        if (bannerPanel) bannerPanel->showNodes("onEndShowNodes");
    };
    // Clears the views that stand in place of the banner; the banner itself and the result panel
    // stay.
    auto removeViews = [this] {
        removePanel(charaPanel);
        removePanel(totalPanel);
        removePanel(rewardListPanel);
        removePanel(historyListPanel);
    };
    auto hideHeader = [this] {
        setCommonHeader2Visible(false);
        setHomeBtnVisible(false);
    };

    if (event == "onGetCheersEventSummaryComplete4EventTop") eventFromView("onGetInfoRankingShowComplete", nullptr);
    // A summary that arrives after the history list was closed is dropped.
    if (event == "onGetCheersEventSummaryComplete4History" && historyListPanel)
        historyListPanel->eventFromView(event, nullptr);
    if (event == "onGetInfoRankingShowComplete") buildEventList();
    // Opens the reward list above the current view, which is left in place with its header, unlike
    // onRewardList below, which clears the other views and hides the header.
    if (event == "onRewardListFromOther") {
        removePanel(rewardListPanel);
        Manager::playSE("se_btn_positive", true);
        openRewardList(OverlayTag::kOverlayZOrder);
    }
    if (event == "onCloseRewardListFromOther") {
        removePanel(rewardListPanel);
        // Puts back the selection saved in EVENT_SELECT_POS_TMP, since the list may have been
        // opened for another event.
        AppData::setInt("EVENT_SELECT_POS", AppData::getInt("EVENT_SELECT_POS_TMP"));
    }
    if (event == "onShowRankingEventReward") requestResult();
    if (event == "onGetCheersEventRankingCharaCompleteToResult") {
        removePanel(resultPanel);
        attach(resultPanel, NodeRankingEventResult::createWithParent(this, nullptr), OverlayTag::kOverlayZOrder);
    }
    if (event == "onShowRewardDetailFromResult") {
        removePanel(rewardListPanel);
        Manager::playSE("se_btn_positive", true);
        // Mode 1 marks a reward list opened from the result, and onRewardList sets 0 again. The
        // result panel is not removed, so it is there when the list closes.
        user->rankingEventSceneMode = 1;
        openRewardList(OverlayTag::kOverlayZOrder);
    }
    // Testing the panel keeps a repeated close from playing the sound again.
    if (event == "onCloseRankingEventResult" && resultPanel) {
        Manager::playSE("se_btn_positive", true);
        removePanel(resultPanel);
    }
    if (event == "onRewardList") {
        removeViews();
        user->rankingEventSceneMode = 0;
        openRewardList(1);
        hideHeader();
    }
    if (event == "onCloseRewardList") {
        removePanel(rewardListPanel);
        slideBannerIn();
    }
    if (event == "onHistoryList") {
        removeViews();
        attach(historyListPanel, NodeRankingEventHistoryList::createWithParent(this), 1);
        hideHeader();
    }
    if (event == "onCloseHistoryList") {
        removePanel(historyListPanel);
        slideBannerIn();
    }
    if (event == "onCloseBonusInfo") closeBonusPopup();
    if (event == "showRankingSearch") showRankingSearchPopup(NodeRankingSearch::kTabSolo);
    if (event == "showRankingSearchToFavorite") showRankingSearchPopup(NodeRankingSearch::kTabMyList);
    // Entering from elsewhere resets the view mode and tab, while gotoRankingCharaChange flips
    // only the mode between 0 and 1 and keeps the tab. Both then go through gotoRankingCharaDo, so
    // the request is made in one place.
    if (event == "gotoRankingChara") {
        closeRankingVotePopup();
        user->rankingViewMode = 0;
        user->rankingTab = 2;
        eventFromView("gotoRankingCharaDo", nullptr);
    }
    if (event == "gotoRankingCharaChange") {
        user->rankingViewMode = user->rankingViewMode == 0 ? 1 : 0;
        eventFromView("gotoRankingCharaDo", nullptr);
    }
    if (event == "gotoRankingCharaDo") requestCharaRanking();
    // The old panels go only now that the data is in, so the screen is not empty during the
    // request. The history list is left alone because gotoRankingBannerFromOther returns to it.
    if (event == "onGetCheersEventRankingCharaComplete") {
        removePanel(charaPanel);
        removePanel(totalPanel);
        removePanel(rewardListPanel);
        attach(charaPanel, NodeRankingEventChara::createWithParent(this, nullptr), 1);
    }
    if (event == "gotoRankingGroup") {
        user->rankingViewMode = 0;
        user->rankingTab = 2;
        eventFromView("gotoRankingGroupDo", nullptr);
    }
    if (event == "gotoRankingGroupChange") {
        user->rankingViewMode = user->rankingViewMode == 0 ? 1 : 0;
        eventFromView("gotoRankingGroupDo", nullptr);
    }
    // Unlike the idol ranking, this panel is attached before any request is made. The banner is
    // hidden rather than removed, so onCloseEventTotal can show it again along with the header and
    // home button.
    if (event == "gotoRankingGroupDo") {
        hideHeader();
        if (bannerPanel) bannerPanel->setVisible(false);
        removeViews();
        attach(totalPanel, NodeRankingEventTotal::createWithParent(this, nullptr), 1);
    }
    if (event == "onGetCheersEventTotalInfo") requestTotals();
    // These three refresh a panel that is already open; a reply for one that has since closed is
    // ignored.
    if (event == "onGetCheersEventRankingGroupComplete" && bannerPanel) bannerPanel->showDetail();
    if (event == "onGetCheersEventRewardInfo" && rewardListPanel) rewardListPanel->showDetail();
    if (event == "onGetCheersEventHistoryInfo" && historyListPanel) historyListPanel->showDetail();
    if (event == "onCloseEventTotal") {
        removePanel(totalPanel);
        if (bannerPanel) bannerPanel->setVisible(true);
        setCommonHeader2Visible(true);
        setHomeBtnVisible(true);
    }
    if (event == "gotoRankingBanner") {
        removeViews();
        slideBannerIn();
    }
    if (event == "gotoRankingBannerFromOther") {
        removePanel(charaPanel);
        if (historyListPanel) historyListPanel->showNodes("onEndShowNodes");
    }
    if (event == "onPostFriendRequestComplete") onFriendRequestDone();
}

void GameRankingEventScene::requestCharaRanking() {
    DataUser* user = DataUser::getInstance();
    int girl = 0;
    // Mode 1 asks for the stored idol, mode 2 steps on from it to another favourite and stores
    // that, so repeated calls keep moving. Other modes leave girl at 0.
    if (user->rankingCharaViewMode == 1) {
        girl = user->rankingGirlId;
    } else if (user->rankingCharaViewMode == 2) {
        girl = rankingparts::stepFavourite(user->userGirlInfo_get_is_favorite(), "GIRL_ID", user->rankingGirlId);
        user->rankingGirlId = girl;
    }
    if (girl >= 1) {
        DataServer::getInstance()->getCheersEventRankingChara(
            {{"EVENT_ID", user->rankingEventRewardGirlId}, {"GIRL_ID", girl}});
    } else {
        // With no idol to ask about, the completion event is raised directly and the panel is
        // still built.
        eventFromView("onGetCheersEventRankingCharaComplete", nullptr);
    }
}

void GameRankingEventScene::requestResult() {
    DataUser* user = DataUser::getInstance();
    DataServer* server = DataServer::getInstance();
    const int eventId = user->rankingEventResultEventId;
    const std::string callback = "onGetCheersEventRankingCharaCompleteToResult";
    // A result param of 1 or more selects the group ranking even when an idol is set. Otherwise an
    // idol id of 1 or more selects the idol ranking, and an event alone the group ranking. All
    // three name the same callback, so one branch of the router opens the result; with no valid
    // event nothing is sent and no panel opens.
    if (user->rankingEventResultParam >= 1)
        server->getCheersEventRankingGroup({{"EVENT_ID", eventId}, {"CALLBACK", callback}});
    else if (eventId >= 1 && user->rankingEventResultGirlId >= 1)
        server->getCheersEventRankingChara(
            {{"EVENT_ID", eventId}, {"GIRL_ID", user->rankingEventResultGirlId}, {"CALLBACK", callback}});
    else if (eventId >= 1)
        server->getCheersEventRankingGroup({{"EVENT_ID", eventId}, {"CALLBACK", callback}});
}

void GameRankingEventScene::requestTotals() {
    const int eventId = DataUser::getInstance()->rankingEventRewardGirlId;
    if (eventId >= 1)
        DataServer::getInstance()->getCheersEventRankingGroup({{"EVENT_ID", eventId}});
    else
        eventFromView("onGetCheersEventRankingGroupComplete", nullptr);
}

// Passes both ranking panels, as the request may have come from either; one or both can be null.
void GameRankingEventScene::onFriendRequestDone() { rankingparts::confirmFriendRequest(this, charaPanel, totalPanel); }
