// The live's rules as plain classes, free of nodes, so tests run them alone. GameLiveScene owns
// and drives them and keeps the names other code calls (initValues, setUpNode, sortNodes, ...).
//
//   LiveSetupRules   the start values of the set-up and the checks that refuse a live the data
//                    cannot carry
//   LiveUnitRules    unit slots, score coefficient, judge rates and the autoplay weights
//   LiveAutoplayLottery  the per-note autoplay draw (lotNodeJudge)
//   LiveStateRules   when Latency and Prepare may move on, which report goes next
//   LiveScreenRules  gauge, band and life figures; LiveLabels, which asks the screen (LiveScreen)
//                    to change a display only when its value changed
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/Record.h"

// ---- live states (the scene's liveState) -------------------------------------------------------
namespace LiveState {
inline constexpr int Latency = 0;
inline constexpr int Prepare = 1;
inline constexpr int StartAnimation = 2;
inline constexpr int FailedAnimation = 3;
inline constexpr int FullComboAnimation = 4;
inline constexpr int ClearAnimation = 5;
inline constexpr int Playing = 6;
inline constexpr int Reporting = 7;
inline constexpr int Waiting = 8;
inline constexpr int AudioResync = 10;
}  // namespace LiveState

// Unit slot k (1..7) plays on lane laneOrder[k - 1]; slotOfLane gives the slot index of a lane.
inline constexpr std::array<int, 7> laneOrder = {3, 4, 2, 5, 1, 6, 0};
inline constexpr std::array<int, 7> slotOfLane = {6, 4, 2, 0, 1, 3, 5};

// ==================================================================== set-up and refusals
class LiveSetupRules {
public:
    // Where the song row comes from.
    enum class SongList { Regular, Daily, ScoreEvent, TeamScoreEvent, None };
    // LiveType 1 daily, 2 with event kind 1 score event / 3 team score event (another kind: None),
    // any other the regular list.
    static SongList songListFor(int liveType, int liveEventType);

    // timing x -0.04 in double precision, stored as float.
    static float timingOffsetFor(int timing);
    // 60 / bpm / 12.
    static float tickSecondsFor(float bpm);
    // (1 - speed) x 1.5 + 0.5 in double precision, stored as float, at least 0.5.
    static float travelTimeFor(float speed);
    // The note speed of the difficulty: 2 normal, 3 hard, 4 expert, 5 mother, any other easy.
    static float noteSpeedFor(int difficulty, float easy, float normal, float hard, float expert, float mother);
    // "SPAN" / 1000 of the first four rows.
    static std::array<float, 4> windowsFrom(const RecordList& table);

    // Whether a live reaches the settlement at its end: any but a check play, and in the tutorial
    // only the live of step 3.
    static bool reachesSettlement(bool isTutorialEnd, bool isCheckPlay, int tutorialStep);

    // The refusal checks; each answers why the live cannot go on, or "" when it can.
    static std::string checkSongRow(const Record& songRow);
    static std::string checkBpm(float bpm);
    static std::string checkMissionRow(const Record& missionRow);
    static std::string checkJudgeTables(const RecordList& judge, const RecordList& swipe);
    // filled: one flag per slot 1..7.
    static std::string checkUnit(const std::array<bool, 7>& filled, bool reachesSettlement);
};

// ==================================================================== unit
class LiveUnitRules {
public:
    // 1.0, replaced by "KEISU" of every row whose "LV" is the level (the last such row wins).
    static float scoreCoefficientFor(const RecordList& keisuTable, int level);
    // "RATE" of the first five rows (PERFECT..MISS); 0 for a missing row.
    static std::array<float, 5> judgeRatesFrom(const RecordList& judgeTable);
    // The ratio record with "TOTAL_LOT" = PERFECT + GREAT + GOOD + BAD + MISS added.
    static Record withTotalLot(Record ratio);
    // The autoplay weights of one lane: "ORG_PERFECT".."ORG_MISS" or "BONUS_PERFECT".."BONUS_MISS".
    static std::array<int, 5> weights(const Record& ratio, const std::string& prefix);
};

// ==================================================================== autoplay draw
class LiveAutoplayLottery {
public:
    // Judge 0 PERFECT .. 4 MISS for a remainder r below the lane's "TOTAL_LOT".
    static int judgeFor(const Record& ratio, int r);
    // One draw for the lane: seeds the generator with (arc4random() & 1023) + 1, takes
    // rand() mod "TOTAL_LOT", counts it and answers the window of the drawn judgement (0 for
    // MISS). A lane whose weights sum to 0 or less draws MISS without a remainder.
    float draw(int lane, bool swipe);
    // The same draws for the many notes of a chart: each lane's weights are read from its
    // record once, when the answer is made, instead of at every draw. Good while laneAutoRatios
    // stays as it was.
    std::function<float(int lane, bool swipe)> chartLottery();

    std::array<Record, 7> laneAutoRatios;
    int autoJudgeCount[5][7] = {};
    int autoOrgWeight[5][7] = {};
    int autoBonusWeight[5][7] = {};
    std::array<float, 4> judgeWindow = {};
    std::array<float, 4> swipeJudgeWindow = {};

private:
    // A lane's weights as the draw reads them: the upper bounds of PERFECT .. BAD, "TOTAL_LOT".
    struct LaneWeights {
        std::array<int, 4> bounds = {};
        int total = 0;
    };
    static LaneWeights weightsOf(const Record& ratio);
    float drawWith(const LaneWeights& weights, int lane, bool swipe);
};

// ==================================================================== state decisions
class LiveStateRules {
public:
    // Frames Latency waits for the output-latency estimate before going on without it.
    static constexpr int kLatencyBoundFrames = 180;
    enum class LatencyStep { Wait, Ready, GiveUp };
    // latencyState 0 is ready; waitedFrames counts the frames already spent waiting.
    static LatencyStep latencyStep(int latencyState, int waitedFrames);

    // Prepare, first check: what to start this frame.
    enum class PrepareStart { Nothing, FadeIn, BuildChart };
    static PrepareStart prepareStart(int stateFrame, bool isFadeInDone, bool canStart);
    // Prepare, second check: whether the cover's fade-out starts now.
    static bool prepareMayLeave(long long now, long long liveStartTime, bool isChartReady, bool canStart,
                                int stateFrame);

    // The reports in the order they go out.
    enum class Report {
        UserInfo, Score, PartyInfo, ScoreEvent, ExchangeEvent, TeamScoreEvent, UserProfile,
        MigrateUserMusic, CoopEvent, None
    };
    // flags in the order above (9 entries); None when no flag is set.
    static Report nextReport(const std::array<bool, 9>& pending);
    // The coop category value for a category row "ID": 1 ranks gained, 2 max combo, 3 star points.
    static double coopCategoryValue(int categoryId, int ranksGained, int maxCombo, int starPoint);
    // The coop battle label: "AT" + short time form 3 when remaining >= 0, else "SR".
    static std::string coopTimerText(long long remainingSeconds);
};

// ==================================================================== screen figures
class LiveScreenRules {
public:
    static constexpr float kScoreMeterWidth = 449.0f;
    static constexpr float kScoreMeterHeight = 51.0f;
    static constexpr float kLifeMeterWidth = 354.0f;
    static constexpr float kLifeMeterHeight = 19.0f;
    struct Marks {
        float c = 0, b = 0, a = 0, s = 0;
    };
    // 4 at S or above, 3 A, 2 B, 1 C, else 0.
    static int scoreBand(float score, const Marks& marks);
    // The gauge width inside the band.
    static float scoreGaugeWidth(float score, int band, const Marks& marks);
    // life / lifeMax as float (0 when lifeMax is 0); the low gauge shows at 0.2 or below.
    static float lifeRatio(int life, int lifeMax);
    static bool isLifeLow(float ratio) { return !(ratio > 0.2f); }
};

// What the label rules ask of the live screen. The scene implements it with its nodes; tests with
// a recorder.
class LiveScreen {
public:
    virtual ~LiveScreen() = default;
    virtual void showCombo(int combo) = 0;
    // The score text value, its band (only that band's label and meter shown), the gauge width;
    // the flash meter runs its short flash.
    virtual void showScore(int score, int band, float gaugeWidth) = 0;
    virtual void showLife(int life, float ratio, bool low) = 0;
};

// The displays' last drawn values; update() changes only what changed.
class LiveLabels {
public:
    int shownCombo = -1;
    float shownScore = 0.0f;
    int shownLife = 0;
    int bestScoreRank = 0;

    void update(int combo, float score, int life, int lifeMax, const LiveScreenRules::Marks& marks,
                LiveScreen& screen);
};
