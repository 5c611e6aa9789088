// LivePlay: the live while it plays, as rules free of nodes. It owns the play clock, the lane
// tables, life, combo and score, the cut-in sides and the flow values of the state machine, and
// runs the playing frame (processingUpdate, nine steps), the touch handlers, the skill step, the
// note checks (LiveJudge), the start, failure, full-combo and clear sequences, autoplay and the
// live's pop-ups. Everything it asks of the world goes through LivePlayScreen.
//
// GameLiveScene owns one and keeps the operation and member names other code calls; a test
// drives one alone with a recording screen, frame by frame, with scripted touches.
//
// The chart (LiveChart) is the scene's and owns every note: the frame takes finished notes out of
// the active lists only, so the trail pieces of a hold always read a live parent note.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/Record.h"
#include "platform/Geometry.h"
#include "scenes/live/LiveChart.h"
#include "scenes/live/LiveClock.h"
#include "scenes/live/LiveCutIn.h"
#include "scenes/live/LiveInput.h"
#include "scenes/live/LiveJudge.h"
#include "scenes/live/LivePlayScreen.h"
#include "scenes/live/LiveRules.h"
#include "scenes/live/LiveScore.h"
#include "scenes/live/LiveSkill.h"

// What the play reads of the working state (constant through one live).
struct LivePlayConfig {
    bool isTutorialEnd = true;
    bool isCheckPlay = false;
    int tutorialStep = 0;
    int selectedBoostItemId = 0;
    int selectedSpecialMusicKind = 0;
    int selectedDifficulty = 1;
    std::string songTitle;
    bool isLiveSeDisable = false;
    bool isLiveEffectDisable = false;
    float visibleWidth = 1136.0f;
    float visibleHeight = 640.0f;
};

class LivePlay {
public:
    struct TouchPoint {
        int id = 0;
        float x = 0.0f;
        float y = 0.0f;
    };

    // Sequence durations (the end calls of the captions' action chains).
    static constexpr float kStartCaptionSeconds = 1.7f;
    static constexpr float kFailedCaptionSeconds = 2.25f;
    static constexpr float kFullComboSeconds = 1.7f;
    static constexpr float kClearSeconds = 2.5f;
    static constexpr float kPauseAndResumeSeconds = 0.5f;
    static constexpr int kSkillVoiceCooldown = 120;

    explicit LivePlay(LivePlayScreen* screen = nullptr);
    LivePlay(const LivePlay&) = delete;
    LivePlay& operator=(const LivePlay&) = delete;

    void setScreen(LivePlayScreen* screen) { screen_ = screen; }
    LivePlayScreen& screen() { return *screen_; }
    // The built chart (not owned); its note count becomes the combo base.
    void bindChart(LiveChart* chart);
    // Lane centres ("BUTTON_CENTER_X", visible height - "BUTTON_CENTER_Y") and the row count the
    // start step walks.
    void setLaneTable(const RecordList& lanes);

    // The work of the states this class runs: StartAnimation, FailedAnimation,
    // FullComboAnimation, ClearAnimation and Playing. Answers false for any other state.
    bool update(float dt);
    void processingUpdate(float dt);

    // ---- touches ----
    void onTouchesBegan(const std::vector<TouchPoint>& touches);
    void onTouchesMoved(const std::vector<TouchPoint>& touches);
    void onTouchesEnded(const std::vector<TouchPoint>& touches);
    void onTouchesCancelled(const std::vector<TouchPoint>& touches) { onTouchesEnded(touches); }
    // The autoplay blocking layer's touch-began: pause and autoplay buttons only; the touch is
    // taken whatever it hits.
    void blockLayerTouchBegan(float x, float y);
    void playStickSound();

    // ---- judgement, score and effects ----
    int setJudge(int judge, int count, int damage);
    int setJudge(int judge) { return setJudge(judge, 1, 1); }
    int setJudge(int judge, int count) { return setJudge(judge, count, 1); }
    void checkScore(int judge) { score.checkScore(judge, charaSkills); }
    void showPartcle(int lane, int judge);
    void showLongTapPartcle(int lane);
    void stopLongTapPartcle(int lane);
    void playTapSound(int judge);
    void playSwipSound(int);
    void showSkillEffect(int member, int lane, int index, int rarity);

    // ---- state operations ----
    void onPause();
    void menu1Callback();
    void onChangeAutoplay();
    void onChangeAutoplayDo(bool toggle);
    void onPauseAndResume();
    // "onResume": the start caption plays again and the song resumes.
    void onResumeEvent();
    // The live's end (the first steps of endGame): stateFrame 0, then FullComboAnimation when
    // GOOD, BAD and MISS are all 0, else ClearAnimation. Answers whether it is a full combo.
    bool endGameState();

    // ---- sequences ----
    void startAnimationUpdate();
    void failedAnimationUpdate();
    void fullComboAnimationUpdate();
    void clearAnimationUpdate();
    void showClearPartcle();

    // ---- pop-ups ----
    void showPausePopup();
    void showConfirmPopup(int fromContinue);
    void showContinuePopup();
    void showTutorialEndConfirmPop();
    void showCheckPlayEndConfirmPop();

    // ===================================================================== state
    LivePlayConfig config;
    int liveState = LiveState::Latency;
    int resumeState = -1;
    int stateFrame = 0;
    bool isFirstStart = true;
    int clearParticleStep = 0;
    bool isAutoplay = false;
    // The blocking layer is up (autoplay applied on).
    bool autoplayBlocking = false;

    LiveClock clock;
    LiveInput input;
    LiveScore score;
    LiveCutIn cutIn;
    LiveJudge judge{*this};

    LiveChart* chart = nullptr;
    std::array<float, 4> judgeWindow = {};
    std::array<float, 4> swipeJudgeWindow = {};
    float travelTime = 0.5f;

    int judgedCount = 0;
    int tapSoundIndex = 0;
    int tapSoundFrame = 0;
    int stickSoundVariant = 0;
    float touchParticleBase = 0.0f;

    // Skills: the scene owns the CharaSkill objects and the PartySkill.
    std::vector<CharaSkill*> charaSkills;
    PartySkill* partySkill = &ownPartySkill_;
    int skillVoiceCooldown = 0;
    std::array<int, 5> skillIndicatorFrames = {};
    std::vector<int> skipIntroLanes;
    float totalVocal = 0.0f;
    float totalPerform = 0.0f;
    float totalVisual = 0.0f;
    float scoreCoefficient = 1.0f;

    // Autoplay weights per lane (the chart build's lottery records), read by the start step.
    const std::array<Record, 7>* laneAutoRatios = nullptr;
    int laneTableRows = 7;
    engine::Rect pauseRect;
    engine::Rect autoplayRect;

    // Work counters of the walks (notes handed to a check, trail pieces stepped).
    long long notesChecked = 0;
    long long trailStepped = 0;

private:
    void skillStep(float dt);
    void walkNotes();
    void walkTrail();
    void songOver();
    void fail();
    void startStep();
    void enterEndSequence();
    std::array<float, 3> drawStarPeriods();

    LivePlayScreen* screen_ = nullptr;
    PartySkill ownPartySkill_;
    std::array<bool, 5> indicatorShown_ = {};
    std::vector<int> iconShown_;  // -1 unknown, 0 hidden, 1 shown, per member
};
