// GameLiveScene: the end of the live (endGame, through LiveSettlement), the scene side of the
// event handling (LiveEventScreen, for LiveReports) and the chart-check tool's BPM input.
#include <cstdio>

#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/live/GameLiveScene.h"
#include "scenes/liveselect/NodeMakerBpmInput.h"

// ============================================================================ end of the live

void GameLiveScene::settleLive() {
    // Set only after a successful commit, so a failed store can be settled again while a stored
    // live is not settled twice.
    if (isSettled) return;
    LiveSettlementInput in;
    in.judgeCount = judgeCount;
    in.maxCombo = maxCombo;
    in.score = score;
    in.bestScoreRank = bestScoreRank;
    in.musicRecord = musicRecord;
    in.partyRecord = partyRecord;
    in.totalLuck = totalLuck;
    for (const CharaSkill* skill : charaSkills) in.charaSkills.push_back(skill);
    DataUser* user = DataUser::getInstance();
    // settle changes these flags and the user's liveResult in memory, which the batch does not put
    // back; the copies are for the failure branch.
    const LiveReportFlags flagsBefore = reportFlags;
    const Record resultBefore = user->liveResult;
    // A fresh settlement each time: a second run starts from the live alone.
    settlement = LiveSettlement();
    // Assigned after the reset above, which would otherwise wipe it, and before settle runs.
    settlement.stopAudio = [this]() {
        CRIUtil* cri = CRIUtil::getInstance();
        cri->stopAll();
        cri->unloadAudio();
        stateFrame = 0;
    };
    // Opened before settle so that the writes made there fall into it and are stored or dropped
    // together.
    userdb::Batch batch;
    const int state = settlement.settle(in, reportFlags);
    // On failure the notice is given kSettleAgainEvent, and the live waits with isSettled still
    // false, which lets another call through.
    if (!commitOrShowSaveFailed(batch, "live end", kSettleAgainEvent)) {
        // Nothing of the live is stored: nothing of it is shown or reported until it is.
        reportFlags = flagsBefore;
        user->liveResult = resultBefore;
        user->setUserRankData();
        liveState = LiveState::Waiting;
        return;
    }
    // The state chosen by settle takes effect only here, once the results are stored.
    isSettled = true;
    liveState = state;
}

// ============================================================================ LiveEventScreen

void GameLiveScene::stopAudio() {
    // Unlike the settlement's stopAudio callback, this one also releases the Mana lock and leaves
    // stateFrame alone.
    CRIUtil* cri = CRIUtil::getInstance();
    cri->stopAll();
    cri->unloadAudio();
    cri->setCriManaLock(false);
}

void GameLiveScene::gotoScene(int id) { Manager::gotoScene(id); }

void GameLiveScene::exitToLiveSelect() { exitGame(); }

void GameLiveScene::openToBuyPopup() { showToBuyPopup(); }

void GameLiveScene::removeFailureOverlay() {
    // The failure and the clear caption both build their overlay under this tag, so either one is
    // removed; without one nothing happens.
    if (engine::Node* overlay = getChildByTag(kResultOverlayTag)) overlay->removeFromParentAndCleanup(true);
}

void GameLiveScene::openLoadingOverlay() { showLoading(); }

void GameLiveScene::closeLoadingOverlay() { closeLoading(); }

void GameLiveScene::postBoardMessage(const std::string& root, const std::string& key, const RecordList& fields,
                                     std::function<void(bool)> done) {
    FirebaseDatabaseController::getInstance()->postMessage(root, key, fields, std::move(done));
}

void GameLiveScene::runAfter(float seconds, std::function<void()> fn) {
    // An action of the scene: it goes with the scene.
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(fn))));
}

void GameLiveScene::openPopupMaker(const Record& description) { showPopupMaker(description); }

void GameLiveScene::hideSongCover() {
    // The cover is hidden, not removed, so it can still be found by its tag.
    if (engine::Node* cover = getChildByTag(kCoverTag)) {
        cover->setOpacity(0);
        cover->setVisible(false);
    }
}

void GameLiveScene::showMakerBpm(int value) {
    // Room for any 32-bit value: at most 11 characters with the sign, and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    if (makerBpmLabel) makerBpmLabel->setString(text);
    if (makerTouchLayer) {
        makerTouchLayer->setVisible(true);
        // Showing a node does not wake listeners that were paused for it, so the layer needs both
        // calls to take touches again.
        engine::Director::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(makerTouchLayer);
    }
}

// ============================================================================ chart-check tool

void GameLiveScene::menuMakerBpmSelectCallback(engine::Ref*) { reports.bpmInput.menuMakerBpmSelectCallback(canStart); }

void GameLiveScene::showMakerBpmInputPopup() {
    // The panel is a child of this layer, and the layer carries the tag closeBmpInputPopup looks
    // for, so removing the layer takes the panel and the touch blocker with it.
    engine::LayerColor* layer =
        engine::LayerColor::create(engine::Color4B(30, 30, 30, 170), visibleSize.width, visibleSize.height);
    addChild(layer, OverlayTag::kOverlayZOrder, LiveBpmInput::kLayerTag);
    addTouchBlocker(layer);
    if (NodeMakerBpmInput* panel = NodeMakerBpmInput::createWithParent(this)) layer->addChild(panel, 9, 1);
}

void GameLiveScene::closeBmpInputPopup() {
    if (getChildByTag(LiveBpmInput::kLayerTag)) removeChildByTag(LiveBpmInput::kLayerTag);
}

void GameLiveScene::menuMakerStartCallback(engine::Ref* sender) {
    // When the start is turned down the button stays visible and can be tapped again. It is hidden
    // only after an accepted start, and only if the sender is a node.
    if (!reports.bpmInput.menuMakerStartCallback(canStart, bpm, tickSeconds)) return;
    if (auto* node = dynamic_cast<engine::Node*>(sender)) node->setVisible(false);
}

void GameLiveScene::onPause2() { reports.bpmInput.onPause2(clockSyncFrame); }

void GameLiveScene::showPausePopup2() { reports.bpmInput.showPausePopup2(); }

void GameLiveScene::showPausePopup3() { reports.bpmInput.showPausePopup3(); }
