/*
 * Turns the scene's entry, its requests and the taps on its panels into one chain of named events
 * that pass through eventFromView. The summary reply leads to the window list, and only that list
 * creates the top panel, so the screen shows just its background until both replies have come. The
 * idol and group panels replace each other while the top panel is hidden. What to ask for is read
 * from DataUser, so the view mode and the id must be set there before a ranking event is sent.
 */
#include "scenes/ranking/GameRankingScene.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/EventDispatcher.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/ranking/NodeRankingBanner.h"
#include "scenes/ranking/NodeRankingChara.h"
#include "scenes/ranking/NodeRankingGroup.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "scenes/ranking/RankingPanelParts.h"

using namespace engine;
using records::intOf;

engine::Scene* GameRankingScene::createScene() { return SceneRegistry::wrap(create()); }

GameRankingScene* GameRankingScene::create() { return createWithInit<GameRankingScene>(); }

// The false limits the removal to listeners bound to the scene itself and leaves those of its
// children alone.
GameRankingScene::~GameRankingScene() { getEventDispatcher()->removeEventListenersForTarget(this, false); }

bool GameRankingScene::init() {
    if (!Base::init()) return false;
    setName("GameRankingScene");
    return true;
}

void GameRankingScene::onEnter() {
    Base::onEnter();
    initValues();
    setUpUi();
    // The summary of the weekly and monthly rankings: no idols, no events asked for.
    DataServer::getInstance()->getCheersEventSummary({{"EVENT_ID", 0}, {"GIRLS", ""}, {"EVENTS", ""}});
}

void GameRankingScene::initValues() {
    charaPanel = nullptr;
    groupPanel = nullptr;
    // backToBanner compares this mode with the one the top panel was built in, so it is settled
    // before the first panel exists.
    DataUser::getInstance()->rankingSceneMode = 0;
    rankingparts::dropHiddenFavourites();
}

void GameRankingScene::setUpUi() {
    // A picture that cannot be loaded gives null, and the scene then goes on without a background.
    // The zero anchor pins the lower left corner to the scene's origin.
    if (Sprite* background = Sprite::create(Manager::getPathServerImage("image/bg/bg3.png"))) {
        background->setAnchorPoint(Vec2::ZERO);
        addChild(background, 0);
    }
}

// ============================================================================ panels

template <class T>
void GameRankingScene::attach(T*& slot, T* panel) {
    // Panels sit at z 1, above the background at 0.
    rankingparts::attachPanel(this, slot, panel, 1);
}

void GameRankingScene::showRankingSearchPopup() {
    NodeRankingSearch::openOnOverlay(this, 1, NodeRankingSearch::kTabSolo);
}

void GameRankingScene::closeRankingSearchPopup() {
    // The lookup lets the close event arrive when no picker is open.
    if (getChildByTag(kPickerLayerTag)) removeChildByTag(kPickerLayerTag);
}

void GameRankingScene::onRankingShowList() {
    DataUser* user = DataUser::getInstance();
    for (const Record& row : DataServer::getInstance()->getInfoRankingShowInfo()) {
        // Ten windows: an id the tables have no slot for is skipped.
        const int id = intOf(row, "ID");
        if (id < 0 || id >= int(std::size(user->rankingShowStart))) continue;
        user->rankingShowStart[id] = intOf(row, "START");
        user->rankingShowEnd[id] = intOf(row, "END");
    }
    showCommonHeader2();
    showHomeBtn();
    setHomeBtnVisible(true);
    // Removing first means a repeated list reply replaces the top panel instead of stacking a
    // second one on it.
    rankingparts::removePanel(bannerPanel);
    attach(bannerPanel, NodeRankingBanner::createWithParent(this, nullptr, 0));
}

// ============================================================================ router

void GameRankingScene::eventFromView(const std::string& event, Ref*) {
    // A handler may lead to the scene being released, so a reference is held until the last
    // comparison has run.
    RefPtr<GameRankingScene> keep(this);
    DataUser* user = DataUser::getInstance();
    // The new panel is an argument, so it already exists when the old ones are removed here. Both
    // slots are cleared, so going from an idol to a group does not leave the idol panel behind.
    auto openPanel = [this](auto*& slot, auto* panel) {
        if (bannerPanel) bannerPanel->setVisible(false);
        rankingparts::removePanel(charaPanel);
        rankingparts::removePanel(groupPanel);
        attach(slot, panel);
    };

    if (event == "onGetCheersEventSummaryComplete") DataServer::getInstance()->getInfoRankingShow();
    if (event == "onGetInfoRankingShowComplete") onRankingShowList();
    if (event == "onCloseBonusInfo") closeBonusPopup();
    if (event == "showRankingSearch") showRankingSearchPopup();
    // The picker's close button in mode 1: the overlay goes, or it would hold the screen.
    if (event == "closeGirlSearchPopup") closeRankingSearchPopup();
    if (event == "gotoRankingChara") {
        user->rankingViewMode = 0;
        user->rankingTab = 2;
        eventFromView("gotoRankingCharaDo", nullptr);
    }
    if (event == "gotoRankingCharaChange") {
        // Any mode other than 0 goes back to 0, so repeated events give 0, 1, 0. The tab is kept
        // here, while gotoRankingChara resets both.
        user->rankingViewMode = user->rankingViewMode == 0 ? 1 : 0;
        eventFromView("gotoRankingCharaDo", nullptr);
    }
    if (event == "gotoRankingCharaDo") requestCharaRanking();
    if (event == "onGetCheersEventRankingCharaComplete")
        openPanel(charaPanel, NodeRankingChara::createWithParent(this, nullptr));
    if (event == "gotoRankingGroup") {
        user->rankingViewMode = 0;
        user->rankingTab = 2;
        eventFromView("gotoRankingGroupDo", nullptr);
    }
    if (event == "gotoRankingGroupChange") {
        user->rankingViewMode = user->rankingViewMode == 0 ? 1 : 0;
        eventFromView("gotoRankingGroupDo", nullptr);
    }
    if (event == "gotoRankingGroupDo") requestGroupRanking();
    if (event == "onGetCheersEventRankingGroupComplete")
        openPanel(groupPanel, NodeRankingGroup::createWithParent(this, nullptr));
    if (event == "gotoRankingBanner") backToBanner();
    if (event == "onPostFriendRequestComplete") onFriendRequestDone();
}

// View mode 1 asks for the stored idol. Mode 2 steps from it through the favourites and stores the
// result, so the next call goes on from there. Any other mode leaves the id at 0, which takes the
// path without a request.
void GameRankingScene::requestCharaRanking() {
    DataUser* user = DataUser::getInstance();
    int girl = 0;
    if (user->rankingCharaViewMode == 1) {
        girl = user->rankingGirlId;
    } else if (user->rankingCharaViewMode == 2) {
        girl = rankingparts::stepFavourite(user->userGirlInfo_get_is_favorite(), "GIRL_ID", user->rankingGirlId);
        user->rankingGirlId = girl;
    }
    if (girl < 1) return eventFromView("onGetCheersEventRankingCharaComplete", nullptr);
    DataServer::getInstance()->getCheersEventRankingChara(
        {{"EVENT_ID", 0}, {"GIRL_ID", girl}, {"TIME", 0}, {"AS", user->rankingViewMode}});
}

// Follows the idol rule with the group's own view mode and id. rankingViewMode is shared by both
// rankings, which is why gotoRankingGroup resets it too.
void GameRankingScene::requestGroupRanking() {
    DataUser* user = DataUser::getInstance();
    int group = 0;
    if (user->rankingGroupViewMode == 1) {
        group = user->rankingGroupId;
    } else if (user->rankingGroupViewMode == 2) {
        group = rankingparts::stepFavourite(user->userGroupInfo_get_is_favorite(), "GROUP_ID", user->rankingGroupId);
        user->rankingGroupId = group;
    }
    if (group < 1) return eventFromView("onGetCheersEventRankingGroupComplete", nullptr);
    DataServer::getInstance()->getCheersEventRankingGroup(
        {{"EVENT_ID", 0}, {"GROUP_ID", group}, {"TIME", 0}, {"AS", user->rankingViewMode}});
}

void GameRankingScene::backToBanner() {
    rankingparts::removePanel(charaPanel);
    rankingparts::removePanel(groupPanel);
    // The top panel exists only after the window list has come; before that there is nothing to
    // return to.
    if (!bannerPanel) return;
    if (DataUser::getInstance()->rankingSceneMode != bannerPanel->modeAtBuild) {
        // A new display mode: the panel is built again around the same ranking.
        const int centred = bannerPanel->centredIndex;
        // The centred entry was copied out first, because its panel is given up here.
        rankingparts::removePanel(bannerPanel);
        attach(bannerPanel, NodeRankingBanner::createWithParent(this, nullptr, centred));
        if (!bannerPanel) return;
    }
    bannerPanel->setVisible(true);
    bannerPanel->showNodes("onEndShowNodes");
}

void GameRankingScene::onFriendRequestDone() { rankingparts::confirmFriendRequest(this, charaPanel, groupPanel); }
