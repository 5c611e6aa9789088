// GameLiveScene: the scene of one live (scene id 20). Its per-frame state machine waits for the
// audio latency estimate, loads the cue sheets, builds the notes behind the loading cover, plays
// the song and, after the end of the live, sends the reports one after another.
//
// The rules live in plain classes the scene owns (scenes/live/LiveRules.h, LiveChart.h); the
// scene keeps every operation and member under the name other code calls it by, and implements
// LiveScreen with its nodes. Bodies by area:
//   GameLiveScene.cpp        frame, state machine, reports, pause, exits, events, refusals
//   GameLiveSetup.cpp        initValues, initPartyData
//   GameLiveAudio.cpp        loadAudio, startMusic, onResume, reloadSound
//   GameLiveCost.cpp         consumeStamina (guestHistoryCheck, countPlay, useBoostItem,
//                            onDailySpecialPlayFlag)
//   GameLiveScreen.cpp       setUpUi, updateLabels, the LiveScreen displays, autoplay switch
//   GameLiveChart.cpp        stepChartLoad, setUpNode, addLocus, addLocus2, sortNodes, lotNodeJudge
//   GameLivePlay.cpp         the playing frame, touches, judgement, skills, sequences, cut-in and
//                            pop-ups: the scene's side of LivePlay (the play rules) and of
//                            LivePlayScreen
//   GameLiveEvents.cpp       endGame (LiveSettlement), the scene's side of the event handling
//                            (LiveReports, LiveEventScreen) and the chart-check BPM input
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/Record.h"
#include "framework/Base.h"
#include "platform/Geometry.h"
#include "scenes/live/LiveChart.h"
#include "scenes/live/LiveEventScreen.h"
#include "scenes/live/LivePlay.h"
#include "scenes/live/LiveReports.h"
#include "scenes/live/LiveRules.h"
#include "scenes/live/LiveSettlement.h"
#include "scenes/live/LiveSkill.h"
#include "scenes/live/Panel.h"

namespace engine {
class Event;
class Label;
class LayerColor;
class Node;
class ParticleSystemQuad;
class RenderTexture;
class Sprite;
class SpriteBatchNode;
class Texture2D;
class Touch;
}  // namespace engine
class LiveChartLoad;

class GameLiveScene : public Base, public LivePlayScreen, public LiveEventScreen {
public:
    // Tags of the scene's children.
    static constexpr int kCoverTag = 601;
    static constexpr int kResultOverlayTag = 602;
    static constexpr int kFullComboOverlayTag = 603;
    static constexpr int kLaneButtonTag = 100;      // + lane
    static constexpr int kLaneFrameTag = 2400;      // + lane
    static constexpr int kAutoplayBlockTag = 402002;
    static constexpr int kAutoplayButtonTag = 402003;
    // The event the refusal pop-up's button sends.
    static constexpr const char* kRefusedEvent = "onLiveRefused";
    // The event of the save-failure notice at the end of the live: the same settlement once more.
    static constexpr const char* kSettleAgainEvent = "onLiveSettleAgain";

    static engine::Scene* createScene();
    static GameLiveScene* create();

    GameLiveScene();
    ~GameLiveScene() override;

    void onEnter() override;
    void update(float dt) override;
    bool init() override;
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // ---- frame and states (GameLiveScene.cpp) ----
    void setListener();
    void latencyProcessingUpdate();
    void prepareUpdate();
    void reportingUpdate();
    void audioResyncUpdate();
    void updateCoopTimer(float dt);
    void onPause();
    void menu1Callback(engine::Ref* sender);
    static void exitGame();
    // The pause pop-up (type 12, 13 or 14 by the live's kind).
    void showPausePopup();
    // Refuses a live the data cannot carry: the type-0 pop-up, Waiting, nothing more is built.
    void refuseLive(const std::string& reason);
    // The refusal pop-up's button: audio stopped, then out by the live's kind.
    void leaveRefusedLive();

    // ---- set-up (GameLiveSetup.cpp) ----
    void initValues();
    void initPartyData();

    // ---- audio (GameLiveAudio.cpp) ----
    void loadAudio();
    void startMusic() override;
    void reloadSound();
    void onResume() override;

    // ---- cost (GameLiveCost.cpp) ----
    // What the start of the song stores, in one batch: the guest history, the stamina recovery
    // and the live's cost, the play counters of a live started from the unit confirm
    // (DataUser::isPlayCountPending, cleared once stored), the boost item and the daily special
    // play. When they cannot be stored: nothing of them, the save-failure notice, whose button
    // leaves the live, and false.
    bool consumeStamina() override;
    // The parts of it, each on the batch of the caller.
    void guestHistoryCheck();
    void countPlay();
    void useBoostItem(int itemId);
    void onDailySpecialPlayFlag(int flag);

    // ---- screen (GameLiveScreen.cpp) ----
    void setUpUi();
    void updateLabels();
    void onChangeAutoplay(engine::Ref* sender);
    void onChangeAutoplayDo(bool toggle);
    void showCombo(int combo) override;
    void showScore(int score, int band, float gaugeWidth) override;
    void showLife(int life, float ratio, bool low) override;

    // ---- play (GameLivePlay.cpp) ----
    void processingUpdate(float dt);
    void startAnimationUpdate();
    void failedAnimationUpdate();
    void fullComboAnimationUpdate();
    void clearAnimationUpdate();
    void showClearPartcle();
    void checkSinglePanel(Panel* note, float now);
    void checkLongTapPanel(Panel* note, float now);
    void checkMultiTapPanel(Panel* note, float now);
    void checkSwipePanel(Panel* note, float now);
    void checkLocus(Panel* piece, float now);
    int setJudge(int judge, int count, int damage);
    int setJudge(int judge);
    int setJudge(int judge, int count);
    void checkScore(int judge);
    void showSkillEffect(int member, int lane, int index, int rarity);
    void showPartcle(int lane, int judge);
    void showPartcle(const engine::Vec2& point, int value);
    void showLongTapPartcle(int lane);
    void stopLongTapPartcle(int lane);
    void playTapSound(int judge);
    void playSwipSound(int value);
    void playStickSound();
    bool isInBtnRect(int lane, const engine::Vec2& point) const;
    static double inQuad(double t, double duration, double to, double from);
    // The hit effect on a note sprite.
    void removeAction(engine::Node* noteSprite);
    void showConfirmPopup(int fromContinue);
    void showContinuePopup();
    void showTutorialEndConfirmPop();
    void showCheckPlayEndConfirmPop();
    void onPauseAndResume();
    // Stops the audio, then FullComboAnimation or ClearAnimation ("isFullCombo"); the gains come
    // with the end of the live.
    void endGame(int) override;
    // The working state the play reads, copied at the start of every frame.
    void syncPlayConfig();
    // Hands the built chart, the windows and the unit's values to the play rules.
    void bindPlay(const RecordList& lanes);

    // ---- LivePlayScreen (GameLivePlay.cpp) ----
    int audioState() override;
    int64_t audioTimeMs() override;
    void pauseSong() override;
    void playSe(const std::string& cue, int priority) override;
    void playSimpleSe(const std::string& name) override;
    void showSongLabels() override;
    void showFirstStartNodes() override;
    void openPopup(const Record& description) override;
    void grantContinueItem() override;
    void sendEventLater(float seconds, const std::string& event) override;
    void pausePressEffect() override;
    void createNoteSprite(int tag, int picture, bool visible) override;
    void placeNoteSprite(int tag, float x, float y, float scale) override;
    void removeNoteSprite(int tag) override;
    void noteHitEffect(int tag) override;
    void createTrailSprite(int tag, bool diagonal, int opacity, float rotation) override;
    void placeTrailSprite(int tag, bool diagonal, float x, float y, float width, float height) override;
    void removeTrailSprite(int tag, bool diagonal) override;
    void showJudgePicture(int judge) override;
    void hideJudgePictures() override;
    void showTouchParticle(int slot, float emissionRate) override;
    void showLongTapParticle(int slot) override;
    void stopLongTapParticle(int slot) override;
    void showSkillIcon(int member, bool visible) override;
    void showSkillIndicator(int index, bool visible) override;
    void showCutIn(int member, bool left, const std::vector<CutInPiece>& pieces, std::function<void()> done) override;
    void runStartCaption(bool firstStart, std::function<void()> done) override;
    void setAutoLabel(int lane, bool on, const std::vector<std::string>& texts) override;
    void runFailedCaption(std::function<void()> done) override;
    void runFullComboCaption(const std::array<float, 3>& starPeriods, std::function<void()> done) override;
    void runClearCaption(const std::array<float, 3>& starPeriods, std::function<void()> done) override;
    void showClearParticles() override;
    void applyAutoplay(bool on) override;

    // ---- end of the live, events, chart-check tool (GameLiveEvents.cpp) ----
    // The settlement of the live (endGame's body): stops the audio, full combo or clear, every
    // gain written, the report flags set, all committed in one batch. Not stored: the working
    // state and the report flags go back to what they were, the live waits under the
    // save-failure notice (nothing shown, nothing reported), and the notice's button runs the
    // settlement again from the same live. A live settles once: after it was stored, a further
    // call does nothing.
    void settleLive();
    void stopAudio() override;
    void gotoScene(int id) override;
    void exitToLiveSelect() override;
    void openToBuyPopup() override;
    void removeFailureOverlay() override;
    void openLoadingOverlay() override;
    void closeLoadingOverlay() override;
    void postBoardMessage(const std::string& root, const std::string& key, const RecordList& fields,
                          std::function<void(bool)> done) override;
    void runAfter(float seconds, std::function<void()> fn) override;
    void openPopupMaker(const Record& description) override;
    void hideSongCover() override;
    void showMakerBpm(int bpm) override;
    void menuMakerBpmSelectCallback(engine::Ref* sender);
    void showMakerBpmInputPopup() override;
    void closeBmpInputPopup() override;
    void menuMakerStartCallback(engine::Ref* sender);
    void onPause2();
    void showPausePopup2();
    void showPausePopup3();

    // ---- notes (GameLiveChart.cpp) ----
    // The chart is made in pieces over the live's first frames (stepChartLoad, one piece a frame
    // from the frame after the set-up's), so the frame that needs it (setUpNode, when the cover
    // has faded in) only takes it: Prepare waits there while pieces are left (a chart too large
    // for the fade-in), and setUpNode makes what is left itself when called before.
    void stepChartLoad();
    // Takes the chart (or refuses the live the data cannot carry), its pictures and batches, and
    // draws its autoplay windows.
    void setUpNode();
    void addLocus(int lane, float appear, float hit, float& opacity, bool last, int parentIndex, bool fast);
    void addLocus2(int fromLane, int toLane, int ticks, float appear, float hit, float& opacity, bool last,
                   int parentIndex);
    std::vector<Panel*> sortNodes(std::vector<Panel*> nodes);
    float lotNodeJudge(int lane, bool swipe);

    // ===================================================================== rules owned
    LiveChart chart;
    // The chart being made, until setUpNode takes it.
    std::unique_ptr<LiveChartLoad> chartLoad;
    LiveLabels labels;
    LiveAutoplayLottery autoplay;
    // The play rules; the play members below are references into it.
    LivePlay play{this};
    // The end of the live and the events after it; the report flags and bodies below are
    // references into reportFlags.
    LiveSettlement settlement;
    LiveReportFlags reportFlags;
    LiveReports reports;

    // ===================================================================== state machine
    int& liveState = play.liveState;
    int& resumeState = play.resumeState;
    int& stateFrame = play.stateFrame;
    int& clockSyncFrame = play.clock.clockSyncFrame;
    bool isFadeInDone = false;
    bool isChartReady = false;
    bool canStart = true;
    int liveStartTime = 0;
    // The set-up's moment with its fraction, and the frames' time since it: the preparation's wait
    // goes by the frames, as the play does, whatever pace the clock keeps beside them (fast frames).
    // The set-up's own frame (its update runs after it) does not count.
    double liveStartPrecise = 0.0;
    double liveSeconds = 0.0;
    bool liveSecondsRunning = false;
    bool& isFirstStart = play.isFirstStart;
    float coopTimerAccumulator = 1.0f;
    bool isLeaving = false;
    // Frames spent in Latency without a ready estimate.
    int latencyWaitFrames = 0;
    // A refused live shows its pop-up and waits; nothing more is read or built.
    bool isRefused = false;
    std::string refusalReason;
    // The settlement of this live was stored.
    bool isSettled = false;

    bool& postUserInfoPending = reportFlags.postUserInfoPending;
    bool& postScorePending = reportFlags.postScorePending;
    bool& postPartyInfoPending = reportFlags.postPartyInfoPending;
    bool& postScoreEventPending = reportFlags.postScoreEventPending;
    bool& postExchangeEventPending = reportFlags.postExchangeEventPending;
    bool& postTeamScoreEventPending = reportFlags.postTeamScoreEventPending;
    bool& postUserProfilePending = reportFlags.postUserProfilePending;
    bool& migrateUserMusicPending = reportFlags.migrateUserMusicPending;
    bool& postCoopEventPending = reportFlags.postCoopEventPending;
    Record& scorePostRecord = reportFlags.scorePostRecord;
    Record& scoreEventPostRecord = reportFlags.scoreEventPostRecord;
    Record& exchangeEventPostRecord = reportFlags.exchangeEventPostRecord;
    Record& teamScoreEventPostRecord = reportFlags.teamScoreEventPostRecord;
    int& coopEventId = reportFlags.coopEventId;
    int& previousHighScoreTotal = settlement.previousHighScoreTotal;

    // ===================================================================== song, timing, unit
    Record musicRecord;
    float bpm = 0.0f;
    int musicType = 0;
    float musicUp = 0.0f;
    int musicLevel = 0;
    float timingOffset = 0.0f;
    float tickSeconds = 0.0f;
    float travelTime = 0.0f;
    RecordList judgeTable;
    std::array<float, 4>& judgeWindow = autoplay.judgeWindow;
    RecordList swipeJudgeTable;
    std::array<float, 4>& swipeJudgeWindow = autoplay.swipeJudgeWindow;
    Record partyRecord;
    RecordList partyCards;  // the seven positions' cards (DataUser::userParty_getCards), read once
    float missionScoreS = 0.0f;
    float missionScoreA = 0.0f;
    float missionScoreB = 0.0f;
    float missionScoreC = 0.0f;
    bool& isAutoplay = play.isAutoplay;
    engine::LayerColor* autoplayBlockLayer = nullptr;  // child while autoplay is on
    bool& isSkillCutInOff = play.cutIn.isSkillCutInOff;
    bool& isSkillCutInOff2 = play.cutIn.isSkillCutInOff2;
    int& makerBpm = reports.bpmInput.makerBpm;
    // The chart-check tool's BPM label and touch layer (no control places them on the screen).
    engine::Label* makerBpmLabel = nullptr;
    engine::Node* makerTouchLayer = nullptr;

    // ===================================================================== play values
    float& musicTime = play.clock.musicTime;
    int musicPlaybackId = -999;
    int& musicStartWait = play.clock.musicStartWait;
    int& musicWaitFrames = play.clock.musicWaitFrames;
    bool& musicEnded = play.clock.musicEnded;
    int& combo = play.score.combo;
    int& maxCombo = play.score.maxCombo;
    int& noteCount = chart.noteCount;
    float& noteBaseScore = play.score.noteBaseScore;
    float& score = play.score.score;
    std::array<int, 5>& judgeCount = play.score.judgeCount;
    int& life = play.score.life;
    int& lifeMax = play.score.lifeMax;
    float& totalVocal = play.totalVocal;
    float& totalPerform = play.totalPerform;
    float& totalVisual = play.totalVisual;
    int totalLuck = 0;
    int& judgedCount = play.judgedCount;
    int& skillVoiceCooldown = play.skillVoiceCooldown;
    int& judgeShowFrames = play.score.judgeShowFrames;
    std::array<int, 5>& skillIndicatorFrames = play.skillIndicatorFrames;
    int& shownCombo = labels.shownCombo;
    float& shownScore = labels.shownScore;
    int& shownLife = labels.shownLife;
    int& bestScoreRank = labels.bestScoreRank;
    int& tapSoundIndex = play.tapSoundIndex;
    int& tapSoundFrame = play.tapSoundFrame;
    int& stickSoundVariant = play.stickSoundVariant;
    int& clearParticleStep = play.clearParticleStep;

    // Per-lane touch tables (lane 0..6).
    std::array<int, 7>& laneTapState = play.input.tapState;
    std::array<int, 7>& laneFlickState = play.input.flickState;
    std::array<int, 7>& laneAnyFlick = play.input.anyFlick;
    std::array<int, 7>& laneFastMove = play.input.fastMove;
    std::array<int, 7>& laneJudged = play.input.judged;
    std::array<int, 7>& laneHoldTouchId = play.input.holdFinger;
    std::array<int, 7>& laneFlickTouchId = play.input.flickFinger;
    std::array<float, 7>& laneFlickStartX = play.input.flickStartX;
    std::array<float, 7>& laneFlickStartY = play.input.flickStartY;
    engine::Vec2 lastTouchPosition;

    // ===================================================================== unit stats and skills
    RecordList musicKeisuTable;
    float& scoreCoefficient = play.scoreCoefficient;
    RecordList& comboTable = play.score.comboTable;
    float& comboRate = play.score.comboRate;
    std::array<float, 5>& judgeRate = play.score.judgeRate;
    PartySkill* partySkill = nullptr;           // owned
    std::vector<CharaSkill*>& charaSkills = play.charaSkills;  // owned, one per filled slot in slot order
    std::vector<engine::Sprite*> skillIconSprites;
    std::vector<engine::Node*> cutInCards;
    std::vector<engine::Sprite*> skillNameSprites;
    std::vector<std::array<engine::Texture2D*, 3>> skillEffectTextures;
    std::array<Record, 7>& laneAutoRatios = autoplay.laneAutoRatios;
    int (&autoJudgeCount)[5][7] = autoplay.autoJudgeCount;
    int (&autoOrgWeight)[5][7] = autoplay.autoOrgWeight;
    int (&autoBonusWeight)[5][7] = autoplay.autoBonusWeight;

    // ===================================================================== notes
    std::vector<Panel*>& noteList = chart.noteList;
    std::vector<Panel*>& trailList = chart.trailList;
    std::vector<Panel*>& activeNotes = chart.activeNotes;
    std::vector<Panel*>& activeTrail = chart.activeTrail;
    std::vector<Panel*>& endMarkerList = chart.endMarkerList;
    engine::SpriteBatchNode* noteBatch = nullptr;
    engine::SpriteBatchNode* trailBatch = nullptr;
    engine::SpriteBatchNode* diagonalTrailBatch = nullptr;
    std::vector<std::string> noteFrameNames;
    engine::Size trailPieceSize;
    engine::Size diagonalPieceSize;

    // ===================================================================== screen
    engine::RenderTexture* staticLayer = nullptr;
    int songGroupId = 0;
    std::array<engine::Label*, 5> scoreLabels = {};
    std::array<engine::Sprite*, 6> scoreMeters = {};
    float scoreMeterWidth = LiveScreenRules::kScoreMeterWidth;
    float scoreMeterHeight = LiveScreenRules::kScoreMeterHeight;
    engine::Label* lifeLabel = nullptr;
    engine::Sprite* lifeMeter = nullptr;
    engine::Sprite* lifeMeterLow = nullptr;
    float lifeMeterWidth = LiveScreenRules::kLifeMeterWidth;
    float lifeMeterHeight = LiveScreenRules::kLifeMeterHeight;
    engine::Label* comboLabel = nullptr;
    std::array<engine::Rect, 7> laneRects = {};     // by lane
    std::vector<engine::RenderTexture*> laneTextures;  // by slot
    std::vector<engine::Sprite*> laneSprites;       // by slot: frame background, card picture
    std::vector<int>& skipIntroLanes = play.skipIntroLanes;
    std::array<engine::Label*, 7> laneAutoLabels = {};  // by lane
    std::vector<engine::ParticleSystemQuad*> longTapParticles;  // by slot
    std::vector<engine::ParticleSystemQuad*> touchParticles;    // by slot
    float& touchParticleBase = play.touchParticleBase;
    engine::RenderTexture* pauseTexture = nullptr;
    engine::Rect& pauseRect = play.pauseRect;
    engine::Rect& autoplayRect = play.autoplayRect;
    std::array<engine::Sprite*, 5> judgeSprites = {};
    std::array<engine::Sprite*, 5> skillIndicators = {};
    engine::Label* songInfoLabel = nullptr;
    engine::Label* coopTimerLabel = nullptr;

    // Note sprites (in noteBatch) and trail sprites (in their batches) by tag.
    std::unordered_map<int, engine::Sprite*> noteSprites;
    std::unordered_map<int, engine::Sprite*> trailSprites;
    std::unordered_map<int, engine::Sprite*> diagonalTrailSprites;

private:
    // The chart file name of the selected song and difficulty.
    static std::string chartFileName();
    // The chart build's timing from the live's values.
    LiveChartTiming chartTiming() const;
    // Whether a listed node is still one of this layer's children.
    bool isOwnChild(const engine::Node* node) const;
    void buildLaneButton(int slot, int lane, const Record& laneRow);
    // The failure, clear and full-combo overlay: the visible size, cascading opacity, centred.
    engine::Node* makeOverlay(int tag);
    void addStars(engine::Node* caption, const char* kind, const std::array<engine::Vec2, 3>& places,
                  const std::array<float, 3>& periods);
};
