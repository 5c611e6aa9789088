/*
 * Runs the steps before a live as one event-driven scene. Entering resets the preview state and
 * asks for the server info; the background, header and song select are built only when
 * endCheckServerInfo comes back. From then on eventFromView looks each name up in eventTable and
 * calls a handler, which switches steps, passes the event to an open panel or leaves the scene.
 * Each panel lives in a RefPtr slot that openPanel fills and closePanel empties, and an empty slot
 * means the panel is not open. Handlers that change scene stop the preview first.
 */
#include "scenes/liveselect/GameLiveSelectScene.h"

#include <vector>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/LiveSelectSongs.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "scenes/liveselect/NodeGameLiveUnitSelect.h"
#include "scenes/ranking/NodeRankingEventRewardList.h"
#include "scenes/shop/NodeGameShopCampaign.h"
#include "widgets/NodeCommonMovieAnim.h"
#include "widgets/WidgetPictures.h"

using records::intOf;
using namespace liveselect;

engine::Scene* GameLiveSelectScene::createScene() { return SceneRegistry::wrap(create()); }

// Gives back an autoreleased layer, so the caller must attach or retain it. When init fails the
// layer is not yet in the autorelease pool and is deleted directly.
GameLiveSelectScene* GameLiveSelectScene::create() {
    auto* layer = new GameLiveSelectScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GameLiveSelectScene::GameLiveSelectScene() {
    // The scene starts from a clean texture cache.
    engine::Director::getInstance()->purgeCachedData();
}

GameLiveSelectScene::~GameLiveSelectScene() {
    // Listeners go first, so no dispatched event can reach the scene while it is being torn down.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    if (songSelectPanel && songSelectPanel->getParent()) songSelectPanel->removeFromParent();
    // The slots still hold their references here, so the panels stay valid while they are
    // detached; the references are dropped when the members are destroyed after this body.
    for (engine::RefPtr<BaseNode>* panel : {&guestSelectPanel, &unitConfirmPanel, &songRankingPanel}) {
        if (*panel && (*panel)->getParent()) (*panel)->removeFromParent();
    }
}

bool GameLiveSelectScene::init() {
    if (!Base::init()) return false;
    setName("GameLiveSelectScene");
    return true;
}

void GameLiveSelectScene::onEnter() {
    Base::onEnter();
    // Must come before getServerInfo, whose answer switches the preview on and builds the panels
    // from the state reset here.
    initValues();
    getServerInfo();
    // Starts the per-frame update that counts the preview delay; it does nothing until
    // previewEnabled is set.
    scheduleUpdate();
}

// The special song flag wins over the favourites flag when both are set. With neither set,
// liveType keeps the value it had.
void GameLiveSelectScene::restoreLiveType() {
    DataUser* user = DataUser::getInstance();
    if (user->selectedSpecialMusicKind >= 1) {
        user->liveType = LiveType::kDailySpecials;
    } else if (user->isFavoriteList) {
        user->liveType = LiveType::kFavourites;
    }
}

void GameLiveSelectScene::initValues() {
    DataUser* user = DataUser::getInstance();
    restoreLiveType();
    user->coopEventResultPending = false;
    user->isCheckPlay = false;
    previewSongName.clear();
    // Zero means a wait is already running, but with previewEnabled false it does not advance
    // until the server check ends.
    previewFrameCounter = 0;
    previewEnabled = false;
}

// Needs the liveType settled by restoreLiveType, since it picks the background: a still picture
// for the daily specials, a movie for the other types.
void GameLiveSelectScene::setUpUi() {
    DataUser* user = DataUser::getInstance();
    if (user->liveType == LiveType::kDailySpecials) {
        engine::Sprite* still = widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/bg13.png"));
        still->setAnchorPoint(engine::Vec2(0, 0));
        addChild(still);
    } else {
        Record params;
        params["MOVIE_TYPE"] = 0;
        if (NodeCommonMovieAnim* movie = NodeCommonMovieAnim::createWithParent(this, params)) {
            backgroundMovie = movie;
            addChild(movie);
        }
    }
    // The slot guards against a second song select, as this panel is hidden rather than closed
    // when the steps move on.
    if (!songSelectPanel) {
        NodeGameLiveMusicSelect* panel = NodeGameLiveMusicSelect::createWithParent(this);
        if (panel) {
            songSelectPanel = panel;
            panel->setAnchorPoint(engine::Vec2(0, 0));
            panel->setPosition(0, 0);
            addChild(panel, kPanelZ);
        }
    }
    showCommonHeader();
    // The button is added only after the tutorial and starts hidden on the song step;
    // gotoGuestSelect shows it and backToMusicSelect hides it again.
    if (user->isTutorialEnd) showHomeBtn();
    setHomeBtnVisible(false);
}

// ===================================================================================== panels

void GameLiveSelectScene::openPanel(const std::string& name, const Record& data, int z,
                                    engine::RefPtr<BaseNode>& slot) {
    // A panel that is not a BaseNode counts as none, because forward needs eventFromView on it. A
    // panel already in the slot is not detached here, so callers close it or check the slot first.
    auto* panel = dynamic_cast<BaseNode*>(SceneRegistry::createPanel(name, this, data));
    if (!panel) return;
    // Known to the scene before it enters: its entry may be answered at once (a cached guest list).
    slot = panel;
    panel->setAnchorPoint(engine::Vec2(0, 0));
    panel->setPosition(0, 0);
    addChild(panel, z);
}

void GameLiveSelectScene::closePanel(engine::RefPtr<BaseNode>& panel) {
    if (!panel) return;
    // The local reference keeps the panel alive until the end of the method. The slot is emptied
    // before the removal, so code that runs while the panel leaves the scene already sees it as
    // closed.
    engine::RefPtr<BaseNode> closing = panel;
    panel.reset();
    if (closing->getParent()) closing->removeFromParentAndCleanup(true);
}

// Takes a null panel, so handlers can pass a slot or a failed cast without a check. The panel gets
// no sender, only the name.
void GameLiveSelectScene::forward(BaseNode* panel, const std::string& event) {
    if (panel) panel->eventFromView(event, nullptr);
}

// ===================================================================================== events

const std::unordered_map<std::string, GameLiveSelectScene::EventHandler>& GameLiveSelectScene::eventTable() {
    using S = GameLiveSelectScene;
    // Built once, on the first call, and shared by every instance: the rows hold member pointers,
    // not objects. Handlers with several rows either treat the names alike or tell them apart by
    // the event argument.
    static const std::unordered_map<std::string, EventHandler> table = [] {
        std::unordered_map<std::string, EventHandler> t = {
            {"onGetCheersEventRankingCharaCompleteToResult", &S::onRankingEventResult},
            {"onCloseRankingEventNext", &S::onCloseRankingEventResult},
            {"onCloseRankingEventResult", &S::onCloseRankingEventResult},
            {"onShowRewardDetailFromResult", &S::onShowRewardDetail},
            {"onGetCheersEventRewardInfo", &S::onRewardInfo},
            {"onCloseRewardListFromOther", &S::onCloseRewardList},
            {"onGetResMusicSizeComplete", &S::forwardToSongSelect},
            {"onGetResMusic", &S::forwardToSongSelect},
            {"cancelGetResMusic", &S::forwardToSongSelect},
            {"onCheckUserRegComplete", &S::forwardToSongSelect},
            {"onPostUserInfoComplete", &S::forwardToSongSelect},
            {"gotoGuestSelect", &S::gotoGuestSelect},
            {"onGetGuestListComplete", &S::onGuestListComplete},
            {"onMultiSearchServerFriendInfoComplete", &S::onBestFriendSearchComplete},
            {"backToMusicSelect", &S::backToMusicSelect},
            {"gotoUnitSelect", &S::gotoUnitSelect},
            {"gotoLiveDone", &S::onGotoLiveDone},
            {"gotoLiveDoneOffAutoSwith", &S::onGotoLiveDone},
            {"backToGuestSelect", &S::backToGuestSelect},
            {"gotoLive", &S::gotoLive},
            {"onGetCoopEventStatusComplete", &S::onCoopEventStatus},
            {"onGetCoopEventStatusCancel", &S::onCoopEventStatus},
            {"onGetCoopEventEntryEnd", &S::onCoopEventStatus},
            {"onGetCoopEventStatusFaild", &S::onCoopEventStatus},
            {"onNewDiscPopClose", &S::onNewDiscPopClose},
            {"onRequestResourceComplete", &S::onResourceComplete},
            {"onGotoSale", &S::onGotoSale},
            {"endCheckServerInfo", &S::endCheckServerInfo},
            {"applicationWillEnterForeground", &S::onLifeCycle},
            {"applicationDidEnterBackground", &S::onLifeCycle},
            {"onPlaySampleMusic", &S::onPlaySampleMusic},
            {"onStopSampleMusic", &S::onStopSampleMusic},
            {"onHomeBtn", &S::onStopSampleMusic},
            {"onCancelUseStaminaRecoverItem", &S::onCancelUseStaminaRecoverItem},
            {"onPostFriendRequestComplete", &S::onPostFriendRequestComplete},
            {"onStaminaRecovered", &S::onStaminaRecovered},
            {"onStaminaRecoveredByItem", &S::onStaminaRecovered},
            {"onGetCheersEventUserCheerComplete", &S::onCheerComplete},
            {"onBuyCampaign", &S::onBuyCampaign},
            {"backToTopFromCampaign", &S::backToTopFromCampaign},
            {"onBuyFromCampaign", &S::onBuyFromCampaign},
            {"onCampaignPurchaseFinish", &S::onCampaignPurchaseFinish},
            // The store-failure box of the campaign's purchase agent.
            {"onGotoTop", &S::onGotoTop},
        };
        // The leaderboard names share one handler that reads the board and the move out of the
        // name itself. emplace does not replace a row, so a name already listed above would keep
        // its first handler.
        for (const char* name : {"onNormalRanking", "onClearCountRankingList", "onHighScoreRankingList",
                                 "onGetNormalClearCountRankingDataComplete", "onGetNormalHighScoreRankingDataComplete",
                                 "backToLiveSelectFromRanking", "onClearCountRankingLeft", "onClearCountRankingRight",
                                 "onClearCountRankingLeft2", "onClearCountRankingRight2", "onClearCountRankingMyPage",
                                 "onClearCountRankingTop", "onHighScoreRankingLeft", "onHighScoreRankingRight",
                                 "onHighScoreRankingLeft2", "onHighScoreRankingRight2", "onHighScoreRankingMyPage",
                                 "onHighScoreRankingTop"}) {
            t.emplace(name, &S::onSongRanking);
        }
        return t;
    }();
    return table;
}

void GameLiveSelectScene::eventFromView(const std::string& event, engine::Ref* sender) {
    // Names without a row are dropped silently, so a new event has no effect until it is added to
    // the table.
    auto row = eventTable().find(event);
    if (row == eventTable().end()) return;
    // A handler may change scene or remove the node that sent the event; this reference keeps the
    // scene alive until the handler has returned.
    engine::RefPtr<GameLiveSelectScene> keep(this);
    (this->*(row->second))(event, sender);
}

void GameLiveSelectScene::endCheckServerInfo(const std::string&, engine::Ref*) {
    // Lets update count on from the 0 left by initValues, so the first song plays on the 15th
    // update even without a request, unless a stop comes first and sets the counter to 9999.
    previewEnabled = true;
    setUpUi();
}

// ---- step switches ----

void GameLiveSelectScene::gotoGuestSelect(const std::string&, engine::Ref*) {
    if (songSelectPanel) songSelectPanel->setVisible(false);
    // Going forward always makes a new guest panel; a leftover one is detached first, as openPanel
    // would only overwrite the slot.
    closePanel(guestSelectPanel);
    openPanel("NodeGameLiveGuestSelect", Record(), kPanelZ, guestSelectPanel);
    setCommonHeaderVisible(false);
    setHomeBtnVisible(true);
}

void GameLiveSelectScene::backToMusicSelect(const std::string&, engine::Ref*) {
    // Works liveType out again from the two flags before the song select is shown.
    restoreLiveType();
    closePanel(guestSelectPanel);
    if (songSelectPanel) {
        songSelectPanel->setVisible(true);
        songSelectPanel->showNodes("onEndShowNodes");
    }
    setCommonHeaderVisible(true);
    setHomeBtnVisible(false);
}

void GameLiveSelectScene::gotoUnitSelect(const std::string&, engine::Ref*) {
    // The unit step is reached only from an open guest step, which stays in its slot, hidden, for
    // backToGuestSelect.
    if (!guestSelectPanel) return;
    guestSelectPanel->setVisible(false);
    closePanel(unitConfirmPanel);
    openPanel("NodeGameLiveUnitSelect", Record(), kPanelZ, unitConfirmPanel);
}

void GameLiveSelectScene::backToGuestSelect(const std::string&, engine::Ref*) {
    closePanel(unitConfirmPanel);
    if (guestSelectPanel) {
        guestSelectPanel->setVisible(true);
        guestSelectPanel->showNodes("onEndShowNodes");
    }
}

// The guest list may need a second request. When best friends are to be fetched and there are ids,
// the guest panel is not told yet; onBestFriendSearchComplete tells it once that answer is in.
// Otherwise it is told at once. Both paths send the panel the same name.
void GameLiveSelectScene::onGuestListComplete(const std::string&, engine::Ref*) {
    DataUser* user = DataUser::getInstance();
    if (user->serverBestFriendGetTime >= 1) {
        std::vector<std::string> ids;
        for (const Record& friendRow : user->userBestFriend_get()) ids.push_back(records::textOf(friendRow, "FRIEND_ID"));
        // With no ids no search is sent, so no answer would come to wake the guest panel; the code
        // falls through to the direct notice.
        if (!ids.empty()) {
            DataServer::getInstance()->multiSearchServerFriendInfo(ids);
            return;
        }
    }
    forward(guestSelectPanel.get(), "onGetGuestListComplete");
}

void GameLiveSelectScene::onBestFriendSearchComplete(const std::string&, engine::Ref*) {
    forward(guestSelectPanel.get(), "onGetGuestListComplete");
}

void GameLiveSelectScene::onGotoLiveDone(const std::string& event, engine::Ref*) {
    auto* unit = dynamic_cast<NodeGameLiveUnitSelect*>(unitConfirmPanel.get());
    if (!unit) return;
    // The call may lead back into the scene and close this panel, so a reference is held until it
    // returns.
    engine::RefPtr<BaseNode> keep(unit);
    if (event == "gotoLiveDone") {
        unit->gotoLiveDone();
    } else {
        unit->gotoLiveDoneOffAutoSwith();
    }
}

// ---- forwards and notices ----

void GameLiveSelectScene::forwardToSongSelect(const std::string& event, engine::Ref*) {
    // The name is passed on unchanged, so the song select panel must know each name routed here.
    forward(songSelectPanel.get(), event);
}

void GameLiveSelectScene::onStaminaRecovered(const std::string&, engine::Ref*) {
    // Sent only while the song step is showing. Both recovery names reach the panel as
    // "onStaminaRecovered".
    if (songSelectPanel && songSelectPanel->isVisible()) forward(songSelectPanel.get(), "onStaminaRecovered");
}

void GameLiveSelectScene::onCheerComplete(const std::string& event, engine::Ref*) {
    // The vote panel has no slot in the scene, so it is looked up by tag, overlay first and then
    // the panel inside it. If either is absent, the null ends in forward, which ignores it.
    engine::Node* layer = getChildByTag(OverlayTag::kRankingVote);
    engine::Node* panel = layer ? layer->getChildByTag(OverlayTag::kRankingVotePanel) : nullptr;
    forward(dynamic_cast<BaseNode*>(panel), event);
}

void GameLiveSelectScene::onResourceComplete(const std::string&, engine::Ref*) {
    forward(songSelectPanel.get(), "updateMusicProperty");
    // Goes through the table to requestSampleMusic and starts a new 15-frame wait. playSampleMusic
    // forgets the name of a song whose file was not there, so the song can now be played.
    eventFromView("onPlaySampleMusic", nullptr);
}

void GameLiveSelectScene::onCancelUseStaminaRecoverItem(const std::string&, engine::Ref*) { showUseItemListPopup(2); }

void GameLiveSelectScene::onPostFriendRequestComplete(const std::string&, engine::Ref*) {
    Record description;
    description["type"] = 0;
    description["title"] = "フレンド申請";
    description["message"] = "フレンド申請が完了しました";
    description["positiveSelector"] = "";
    description["positiveBtnTitle"] = "OK";
    showPopup(description);
}

// Both calls act on the stored playback id, so with no preview running (-1) neither does anything.
void GameLiveSelectScene::onLifeCycle(const std::string& event, engine::Ref*) {
    if (event == "applicationDidEnterBackground") {
        pauseSampleMusic();
    } else {
        resumeSampleMusic();
    }
}

// ---- scene changes ----

void GameLiveSelectScene::onNewDiscPopClose(const std::string&, engine::Ref*) {
    stopSampleMusic();
    // Scene 10 is this scene's own id, so the live select is entered again.
    Manager::gotoScene(10);
}

void GameLiveSelectScene::onGotoSale(const std::string&, engine::Ref*) {
    stopSampleMusic();
    Manager::gotoScene(60);
}

// ---- cheer ranking event overlays ----

void GameLiveSelectScene::onRankingEventResult(const std::string&, engine::Ref*) {
    closePanel(rankingEventResultPanel);
    openPanel("NodeRankingEventResult", Record(), OverlayTag::kOverlayZOrder, rankingEventResultPanel);
}

void GameLiveSelectScene::onCloseRankingEventResult(const std::string&, engine::Ref*) {
    // The sound and the closing depend on an open panel, but the song select is told in either
    // case, and under one name for both close events.
    if (rankingEventResultPanel) {
        Manager::playSE("se_btn_positive", true);
        closePanel(rankingEventResultPanel);
    }
    forward(songSelectPanel.get(), "onCloseRankingEventResult");
}

void GameLiveSelectScene::onShowRewardDetail(const std::string&, engine::Ref*) {
    closePanel(rankingEventRewardPanel);
    Manager::playSE("se_btn_positive", true);
    // Set before the panel is made, so the mode is in place when the panel's own code first runs.
    DataUser::getInstance()->rankingEventSceneMode = 2;
    openPanel("NodeRankingEventRewardList", Record(), OverlayTag::kOverlayZOrder, rankingEventRewardPanel);
}

void GameLiveSelectScene::onRewardInfo(const std::string&, engine::Ref*) {
    // The reward data may arrive after the list was closed; the cast then gives null and the
    // answer is dropped.
    if (auto* rewards = dynamic_cast<NodeRankingEventRewardList*>(rankingEventRewardPanel.get())) rewards->showDetail();
}

void GameLiveSelectScene::onCloseRewardList(const std::string&, engine::Ref*) {
    // Overwrites the stored event position with the one kept under the TMP key before the reward
    // list goes away.
    AppData::setInt("EVENT_SELECT_POS", AppData::getInt("EVENT_SELECT_POS_TMP"));
    closePanel(rankingEventRewardPanel);
}

// ---- campaign packs ----

void GameLiveSelectScene::onBuyCampaign(const std::string&, engine::Ref* sender) {
    // The sender must be the tapped node, because its tag carries the campaign id; any other
    // sender, or null, leaves everything as it is.
    auto* disc = dynamic_cast<engine::Node*>(sender);
    if (!disc) return;
    // An earlier popup and panel go first, so at most one campaign is open in the slot.
    closeCampaignPurchasePopup();
    closePanel(campaignPanel);
    Record data;
    data["campaignId"] = disc->getTag();
    openPanel("NodeGameShopCampaign", data, kPanelZ, campaignPanel);
    setCommonHeaderVisible(false);
}

void GameLiveSelectScene::backToTopFromCampaign(const std::string&, engine::Ref*) {
    closeCampaignPurchasePopup();
    closePanel(campaignPanel);
    // Undoes the hiding done by onBuyCampaign; the song select was never hidden, so it needs no
    // step of its own.
    setCommonHeaderVisible(true);
}

void GameLiveSelectScene::onBuyFromCampaign(const std::string&, engine::Ref*) {
    // The ids for the popup are read from the open panel, so without one there is nothing to buy.
    auto* campaign = dynamic_cast<NodeGameShopCampaign*>(campaignPanel.get());
    if (!campaign) return;
    showCampaignPurchasePopup(campaign->productId, campaign->campaignId, campaign->subId);
}

void GameLiveSelectScene::onGotoTop(const std::string&, engine::Ref*) {
    stopSampleMusic();
    Manager::gotoScene(0);
}

void GameLiveSelectScene::onCampaignPurchaseFinish(const std::string&, engine::Ref*) {
    // Popup and panel are taken down before the scene is entered again; the header is not
    // restored, as the scene is being left.
    closeCampaignPurchasePopup();
    closePanel(campaignPanel);
    stopSampleMusic();
    Manager::gotoScene(10);
}
