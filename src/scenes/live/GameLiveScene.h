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
//   GameLiveCost.cpp         guestHistoryCheck, consumeStamina, onDailySpecialPlayFlag
//   GameLiveScreen.cpp       setUpUi, updateLabels, the LiveScreen displays, autoplay switch
//   GameLiveChart.cpp        setUpNode, addLocus, addLocus2, sortNodes, lotNodeJudge
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/Base.h"
#include "platform/Geometry.h"
#include "scenes/live/LiveChart.h"
#include "scenes/live/LiveRules.h"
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

class GameLiveScene : public Base, public LiveScreen {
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
    void startMusic();
    void reloadSound();
    void onResume();

    // ---- cost (GameLiveCost.cpp) ----
    void guestHistoryCheck();
    void consumeStamina();
    void onDailySpecialPlayFlag(int flag);

    // ---- screen (GameLiveScreen.cpp) ----
    void setUpUi();
    void updateLabels();
    void onChangeAutoplay(engine::Ref* sender);
    void onChangeAutoplayDo(bool toggle);
    void showCombo(int combo) override;
    void showScore(int score, int band, float gaugeWidth) override;
    void showLife(int life, float ratio, bool low) override;

    // ---- notes (GameLiveChart.cpp) ----
    void setUpNode();
    void addLocus(int lane, float appear, float hit, float& opacity, bool last, int parentIndex, bool fast);
    void addLocus2(int fromLane, int toLane, int ticks, float appear, float hit, float& opacity, bool last,
                   int parentIndex);
    std::vector<Panel*> sortNodes(std::vector<Panel*> nodes);
    float lotNodeJudge(int lane, bool swipe);

    // ===================================================================== rules owned
    LiveChart chart;
    LiveLabels labels;
    LiveAutoplayLottery autoplay;

    // ===================================================================== state machine
    int liveState = LiveState::Latency;
    int resumeState = -1;
    int stateFrame = 0;
    int clockSyncFrame = 0;
    bool isFadeInDone = false;
    bool isChartReady = false;
    bool canStart = true;
    int liveStartTime = 0;
    bool isFirstStart = true;
    float coopTimerAccumulator = 1.0f;
    bool isLeaving = false;
    // Frames spent in Latency without a ready estimate.
    int latencyWaitFrames = 0;
    // A refused live shows its pop-up and waits; nothing more is read or built.
    bool isRefused = false;
    std::string refusalReason;

    bool postUserInfoPending = false;
    bool postScorePending = false;
    bool postPartyInfoPending = false;
    bool postScoreEventPending = false;
    bool postExchangeEventPending = false;
    bool postTeamScoreEventPending = false;
    bool postUserProfilePending = false;
    bool migrateUserMusicPending = false;
    bool postCoopEventPending = false;
    Record scorePostRecord;
    Record scoreEventPostRecord;
    Record exchangeEventPostRecord;
    Record teamScoreEventPostRecord;
    int coopEventId = 0;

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
    float missionScoreS = 0.0f;
    float missionScoreA = 0.0f;
    float missionScoreB = 0.0f;
    float missionScoreC = 0.0f;
    bool isAutoplay = false;
    engine::LayerColor* autoplayBlockLayer = nullptr;  // child while autoplay is on
    bool isSkillCutInOff = false;
    bool isSkillCutInOff2 = false;
    int makerBpm = 0;

    // ===================================================================== play values
    float musicTime = 0.0f;
    int musicPlaybackId = -999;
    int musicStartWait = -1;
    int musicWaitFrames = 0;
    bool musicEnded = false;
    int combo = 0;
    int maxCombo = 0;
    int& noteCount = chart.noteCount;
    float noteBaseScore = 0.0f;
    float score = 0.0f;
    std::array<int, 5> judgeCount = {};
    int life = 0;
    int lifeMax = 0;
    float totalVocal = 0.0f;
    float totalPerform = 0.0f;
    float totalVisual = 0.0f;
    int totalLuck = 0;
    int judgedCount = 0;
    int skillVoiceCooldown = 0;
    int judgeShowFrames = 0;
    std::array<int, 5> skillIndicatorFrames = {};
    int& shownCombo = labels.shownCombo;
    float& shownScore = labels.shownScore;
    int& shownLife = labels.shownLife;
    int& bestScoreRank = labels.bestScoreRank;
    int tapSoundIndex = 0;
    int tapSoundFrame = 0;
    int stickSoundVariant = 0;
    int clearParticleStep = 0;

    // Per-lane touch tables (lane 0..6).
    std::array<int, 7> laneTapState = {};
    std::array<int, 7> laneFlickState = {};
    std::array<int, 7> laneAnyFlick = {};
    std::array<int, 7> laneFastMove = {};
    std::array<int, 7> laneJudged = {};
    std::array<int, 7> laneHoldTouchId = {};
    std::array<int, 7> laneFlickTouchId = {};
    std::array<float, 7> laneFlickStartX = {};
    std::array<float, 7> laneFlickStartY = {};
    engine::Vec2 lastTouchPosition;

    // ===================================================================== unit stats and skills
    RecordList musicKeisuTable;
    float scoreCoefficient = 1.0f;
    RecordList comboTable;
    float comboRate = 1.0f;
    std::array<float, 5> judgeRate = {};
    PartySkill* partySkill = nullptr;           // owned
    std::vector<CharaSkill*> charaSkills;       // owned, one per filled slot in slot order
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
    std::vector<int> skipIntroLanes;
    std::array<engine::Label*, 7> laneAutoLabels = {};  // by lane
    std::vector<engine::ParticleSystemQuad*> longTapParticles;  // by slot
    std::vector<engine::ParticleSystemQuad*> touchParticles;    // by slot
    float touchParticleBase = 0.0f;
    engine::RenderTexture* pauseTexture = nullptr;
    engine::Rect pauseRect;
    engine::Rect autoplayRect;
    std::array<engine::Sprite*, 5> judgeSprites = {};
    std::array<engine::Sprite*, 5> skillIndicators = {};
    engine::Label* songInfoLabel = nullptr;
    engine::Label* coopTimerLabel = nullptr;

private:
    // The chart file name of the selected song and difficulty.
    static std::string chartFileName();
    // Whether a listed node is still one of this layer's children.
    bool isOwnChild(const engine::Node* node) const;
    void buildLaneButton(int slot, int lane, const Record& laneRow);
};
