// GameLiveScene: frame, state machine, reports, pause, exits, events and refusals.
#include "scenes/live/GameLiveScene.h"

#include <algorithm>
#include <cstdio>

#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/EntryScope.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Particle.h"
#include "platform/RenderTexture.h"
#include "platform/Sprite.h"
#include "scenes/live/LiveChartLoad.h"

// Sends the report of the live's chain (GameLiveReports.cpp).
void gameLiveSendReport(GameLiveScene* scene, LiveStateRules::Report report);

engine::Scene* GameLiveScene::createScene() { return SceneRegistry::wrap(create()); }

// The layer joins the autorelease pool after init has succeeded. Until then it is owned here, so a
// failed init deletes it directly and the caller gets nullptr.
GameLiveScene* GameLiveScene::create() {
    auto* layer = new GameLiveScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GameLiveScene::GameLiveScene() {
    // Hands over the addresses of the scene's own members, not copies, so both sides work on the
    // same state. The pointers hold as long as this scene does.
    reports.bind(this, {&liveState, &resumeState, &stateFrame, &life, &lifeMax}, &reportFlags);
    reports.musicRecord = &musicRecord;
    // The previous scene's pictures and frames are not needed any more.
    engine::Director::getInstance()->purgeCachedData();
    // Made while the scene changes: the rule tables the set-up reads are read now, so its frame
    // does not read them.
    DataMaster::getInstance()->readLiveTables();
}

bool GameLiveScene::init() {
    if (!Base::init()) return false;
    setName("GameLiveScene");
    return true;
}

// Builds the name from the user's current selection, not from a value kept by the scene: music 12
// at difficulty 3 gives "master_music12_3.json".
std::string GameLiveScene::chartFileName() {
    DataUser* user = DataUser::getInstance();
    char name[64];
    std::snprintf(name, sizeof name, "master_music%d_%d.json", user->selectedMusicId, user->selectedDifficulty);
    return name;
}

// Compares addresses and never reads through node, so it may be asked about a pointer whose node
// is already gone. Null gives false, and so does a node that hangs under another parent.
bool GameLiveScene::isOwnChild(const engine::Node* node) const {
    if (!node) return false;
    const auto& children = getChildren();
    return std::find(children.begin(), children.end(), node) != children.end();
}

GameLiveScene::~GameLiveScene() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    // The next live reads the chart file again.
    DataMaster* master = DataMaster::getInstance();
    const std::string chartName = chartFileName();
    master->memJsons.erase(chartName);
    master->nonJsons.erase(chartName);

    judgeTable.clear();
    swipeJudgeTable.clear();
    musicKeisuTable.clear();
    comboTable.clear();
    // Every note, trail piece and end marker, owned once by the chart.
    chart.clear();
    // The party skill and the character skills are plain heap objects owned by the scene, outside
    // the engine's reference counting, so they are deleted by hand.
    delete partySkill;
    partySkill = nullptr;
    for (auto it = charaSkills.rbegin(); it != charaSkills.rend(); ++it) delete *it;
    charaSkills.clear();

    // Detaches the listed nodes that are still direct children, then empties the list. The
    // isOwnChild test comes first because an entry may already have been removed during play, or
    // may be null.
    auto removeListed = [this](auto& list) {
        for (auto* node : list)
            if (isOwnChild(node)) node->removeFromParentAndCleanup(true);
        list.clear();
    };
    removeListed(skillIconSprites);
    removeListed(cutInCards);
    removeListed(skillNameSprites);
    removeListed(longTapParticles);
    removeListed(touchParticles);
    // Single members are gathered in a local list to go through the same check. Ones that were
    // never made are null and get skipped.
    std::vector<engine::Node*> targets = {staticLayer, pauseTexture};
    for (auto* rt : laneTextures) targets.push_back(rt);
    removeListed(targets);
    std::vector<engine::Node*> batches = {noteBatch, trailBatch, diagonalTrailBatch};
    removeListed(batches);
    if (engine::Node* overlay = getChildByTag(kResultOverlayTag)) overlay->removeFromParentAndCleanup(true);
}

// The order matters: either of the first two steps may refuse the live. A refused live returns
// before the UI, the touch listener, the audio lock and scheduleUpdate, and is left through its
// popup.
void GameLiveScene::onEnter() {
    Base::onEnter();
    EntryScope entry;  // the set-up's reads on one connection, its pictures looked up once
    initValues();
    if (!isRefused) initPartyData();
    if (isRefused) return;
    setUpUi();
    updateLabels();
    setTouchEffectDisable();
    setListener();
    CRIUtil::getInstance()->initilaize();
    // Taken here for the length of the live; exitGame and leaveRefusedLive give it back.
    CRIUtil::getInstance()->setCriManaLock(true);
    scheduleUpdate();
}

void GameLiveScene::setListener() {
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesBegan(t, e); };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesMoved(t, e); };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesEnded(t, e); };
    listener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesCancelled(t, e);
    };
    // The listener's callbacks capture this, so it must not outlive the scene; the destructor
    // removes the listeners registered for it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

namespace {
// Copies each touch's id and position into plain values, in the order received, so play does not
// have to hold engine touch objects.
std::vector<LivePlay::TouchPoint> touchPoints(const std::vector<engine::Touch*>& touches) {
    std::vector<LivePlay::TouchPoint> points;
    points.reserve(touches.size());
    for (engine::Touch* touch : touches) {
        const engine::Vec2 p = touch->getLocation();
        points.push_back({touch->getID(), p.x, p.y});
    }
    return points;
}
}  // namespace

// The lane tables (LiveInput through LivePlay).
void GameLiveScene::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    // With several touches in one event, the last in the list is the one remembered.
    for (engine::Touch* touch : touches) lastTouchPosition = touch->getLocation();
    play.onTouchesBegan(touchPoints(touches));
}
void GameLiveScene::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) lastTouchPosition = touch->getLocation();
    play.onTouchesMoved(touchPoints(touches));
}
void GameLiveScene::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    play.onTouchesEnded(touchPoints(touches));
}
// A touch the system takes away counts as lifted; otherwise play would never hear that it ended.
void GameLiveScene::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    onTouchesEnded(touches, event);
}

// ============================================================================ frame

void GameLiveScene::update(float dt) {
    // A frame that finds the flag false adds no time and just starts the clock, so its dt, which
    // may include the set-up, is left out.
    if (liveSecondsRunning) liveSeconds += dt;
    liveSecondsRunning = true;
    updateCoopTimer(dt);
    // Runs beside the state machine, so loading moves on during the latency wait and the fade.
    // Coming before the switch, it lets prepareUpdate see progress made in the same frame.
    if (!isChartReady && !isRefused) stepChartLoad();
    switch (liveState) {
        case LiveState::Latency: latencyProcessingUpdate(); break;
        case LiveState::Prepare: prepareUpdate(); break;
        case LiveState::Reporting: reportingUpdate(); break;
        case LiveState::AudioResync: audioResyncUpdate(); break;
        case LiveState::StartAnimation:
        case LiveState::FailedAnimation:
        case LiveState::FullComboAnimation:
        case LiveState::ClearAnimation:
            syncPlayConfig();
            play.update(dt);
            break;
        // The labels come last so that they show the values this frame's processing has just
        // produced.
        case LiveState::Playing:
            syncPlayConfig();
            processingUpdate(dt);
            updateLabels();
            break;
        // Waiting and unknown values do nothing.
        default: break;
    }
}

void GameLiveScene::updateCoopTimer(float dt) {
    DataUser* user = DataUser::getInstance();
    if (!user->isCoopEventLive || musicStartWait != 0) return;
    coopTimerAccumulator += dt;
    if (coopTimerAccumulator < 1.0f) return;
    // Subtracting keeps the fraction that a reset to zero would lose: 0.98 plus a frame of 0.05 is
    // 1.03, and 0.03 carries into the next second.
    coopTimerAccumulator -= 1.0f;
    // Taken from the clock on each tick rather than counted down, so long frames cause no drift.
    // It turns negative once the end time has passed, and is signed for that reason.
    long long remaining = (long long)user->coopEventBattleEndTime - (long long)engine::Clock::now();
    if (coopTimerLabel) coopTimerLabel->setString(LiveStateRules::coopTimerText(remaining));
}

// Wait returns and tries again next frame. Ready and GiveUp both go on to load the audio, so a
// missing estimate delays the live but does not stop it.
void GameLiveScene::latencyProcessingUpdate() {
    switch (LiveStateRules::latencyStep(CRIUtil::getInstance()->latencyState(), latencyWaitFrames)) {
        case LiveStateRules::LatencyStep::Wait: ++latencyWaitFrames; return;
        case LiveStateRules::LatencyStep::GiveUp:
            engine::log("live: no audio latency estimate after %d frames; starting without it", latencyWaitFrames);
            break;
        case LiveStateRules::LatencyStep::Ready: break;
    }
    loadAudio();
    // prepareUpdate uses this counter as its step marker and must find it at 0.
    stateFrame = 0;
    liveState = LiveState::Prepare;
}

// In this state stateFrame is a step, not a frame count: 1 once the fade-in has begun, 2 once the
// chart is being built, 3 once the scene is leaving the state.
void GameLiveScene::prepareUpdate() {
    engine::Node* cover = getChildByTag(kCoverTag);
    switch (LiveStateRules::prepareStart(stateFrame, isFadeInDone, canStart)) {
        case LiveStateRules::PrepareStart::FadeIn:
            stateFrame = 1;
            if (cover)
                cover->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f),
                                                          engine::CallFunc::create([this]() { isFadeInDone = true; })));
            else
                isFadeInDone = true;
            break;
        case LiveStateRules::PrepareStart::BuildChart:
            // Breaks without touching stateFrame, so the same choice can come up again next frame
            // until the load is done.
            if (chartLoad && !chartLoad->done()) break;  // pieces of the chart are left
            stateFrame = 2;
            setUpNode();
            // setUpNode can refuse the live, which sets Waiting. Going on could start the leave
            // action, whose callback would overwrite that with StartAnimation.
            if (isRefused) return;
            break;
        case LiveStateRules::PrepareStart::Nothing: break;
    }
    // The cast drops the fraction, so the start time is compared in whole seconds: 1000.25 plus
    // 4.5 gives 1004.
    if (LiveStateRules::prepareMayLeave((long long)(liveStartPrecise + liveSeconds), liveStartTime, isChartReady,
                                        canStart, stateFrame)) {
        // liveState remains Prepare through the 0.6 seconds of fade and delay, and this method
        // keeps running, so the step is marked before the action starts.
        stateFrame = 3;
        auto leave = engine::CallFunc::create([this]() {
            isFadeInDone = true;
            stateFrame = 0;
            liveState = LiveState::StartAnimation;
        });
        if (cover)
            cover->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f), engine::DelayTime::create(0.1f),
                                                      engine::RemoveSelf::create(true), leave));
        else
            runAction(leave);
    }
}

// Reads the position each frame while waiting, in milliseconds turned to seconds (61500 becomes
// 61.5), so the resumed state starts from where the audio really is.
void GameLiveScene::audioResyncUpdate() {
    CRIUtil* cri = CRIUtil::getInstance();
    musicTime = float(cri->getAudioTime(musicPlaybackId)) / 1000.0f;
    if (cri->getAudioState() == 2) liveState = resumeState;
}

// ============================================================================ reports

void GameLiveScene::reportingUpdate() {
    // From 0, sixty calls only count and the next one goes on. The counter then rests at 60, so
    // later reports of the chain do not wait again unless it is reset.
    if (stateFrame < 60) {
        ++stateFrame;
        return;
    }
    DataUser* user = DataUser::getInstance();
    // Tutorial and check plays leave before the pending flags are looked at, so neither sends a
    // report from here.
    if (!user->isTutorialEnd) {
        NativeLauncher::nativeLaunch("onTrackEvent", "tutorial", "endTutorial_3", "", 0, 0, 0);
        user->tutorialStep = 4;
        user->tutorialSubStep = 0;
        // Set before the scene change, so a further frame of this scene cannot repeat the launch
        // call or the change.
        liveState = LiveState::Waiting;
        Manager::gotoScene(3);
        return;
    }
    if (user->isCheckPlay) {
        liveState = LiveState::Waiting;
        Manager::gotoScene(234);
        return;
    }
    // nextReport knows the flags by position alone. The slots follow the order of the cases in
    // gameLiveSendReport, and a new report needs its place in both.
    std::array<bool, 9> pending = {postUserInfoPending,     postScorePending,        postPartyInfoPending,
                                   postScoreEventPending,   postExchangeEventPending, postTeamScoreEventPending,
                                   postUserProfilePending,  migrateUserMusicPending, postCoopEventPending};
    LiveStateRules::Report next = LiveStateRules::nextReport(pending);
    if (next == LiveStateRules::Report::None) {
        liveState = LiveState::Waiting;
        Manager::gotoScene(30);
        return;
    }
    if (next == LiveStateRules::Report::CoopEvent && coopEventId < 1) {
        // A coop report without an event is dropped; the chain goes on next frame.
        postCoopEventPending = false;
        return;
    }
    // Waiting is set before the send, so a state set by a reply during the call is not overwritten
    // afterwards.
    liveState = LiveState::Waiting;
    gameLiveSendReport(this, next);
}

// ============================================================================ pause and exits

void GameLiveScene::onPause() {
    syncPlayConfig();
    play.onPause();
}

void GameLiveScene::menu1Callback(engine::Ref*) {
    syncPlayConfig();
    play.menu1Callback();
}

// Playback stops before the audio is unloaded. This way out sends no reports.
void GameLiveScene::exitGame() {
    CRIUtil* cri = CRIUtil::getInstance();
    cri->stopAll();
    cri->unloadAudio();
    cri->setCriManaLock(false);
    Manager::gotoScene(10);
}

void GameLiveScene::showPausePopup() {
    syncPlayConfig();
    play.showPausePopup();
}

// ============================================================================ refusals

void GameLiveScene::refuseLive(const std::string& reason) {
    // The first refusal wins: a later one neither replaces the reason nor opens a second popup.
    if (isRefused) return;
    isRefused = true;
    refusalReason = reason;
    liveState = LiveState::Waiting;
    engine::log("live: refused (%s)", reason.c_str());
    Record popup;
    popup["type"] = 0;
    popup["title"] = std::string("読み込みエラー");
    popup["message"] = std::string("楽曲データを読み込めませんでした");
    // The popup's button sends this event back to eventFromView, which then calls
    // leaveRefusedLive.
    popup["positiveSelector"] = std::string(kRefusedEvent);
    showPopup(popup);
}

void GameLiveScene::leaveRefusedLive() {
    CRIUtil* cri = CRIUtil::getInstance();
    cri->stopAll();
    cri->unloadAudio();
    cri->setCriManaLock(false);
    DataUser* user = DataUser::getInstance();
    user->isPlayCountPending = false;  // a live never played counts nothing
    // The tutorial is tested first, as in reportingUpdate. A check play also gets back the music
    // and difficulty stored for its return before its scene opens.
    if (!user->isTutorialEnd) {
        Manager::gotoScene(3);
    } else if (user->isCheckPlay) {
        user->selectedMusicId = user->checkPlayReturnMusicId;
        user->selectedDifficulty = user->checkPlayReturnDifficulty;
        Manager::gotoScene(234);
    } else {
        Manager::gotoScene(10);
    }
}

// ============================================================================ events

void GameLiveScene::eventFromView(const std::string& event, engine::Ref* sender) {
    // The scene's own two events are tested first, then reports gets its turn. Its false result
    // means the event was not taken, and the base receives it along with the sender.
    if (event == kRefusedEvent) {
        leaveRefusedLive();
    } else if (event == kSettleAgainEvent) {
        settleLive();
    } else if (!reports.eventFromView(event)) {
        // Every other event of the live is LiveReports'; the rest reach the scene base.
        Base::eventFromView(event, sender);
    }
}
