/*
 * Works out the figures and choices a live runs on, from song set-up through the autoplay draw to
 * the labels on the screen. Outside the draw and the label update, the functions keep no state
 * between calls. A lane's ratio record must have its TOTAL_LOT summed before a draw, which takes
 * its remainder from that total and the judgement from running sums of the same columns. The label
 * update picks the score band first and then the gauge width inside it, so both have to use the
 * same marks.
 */
#include "scenes/live/LiveRules.h"

#include <cmath>

#include "app/Manager.h"
#include "platform/Clock.h"

namespace {
using records::intOf;
using records::floatOf;
const char* const kJudgeNames[5] = {"PERFECT", "GREAT", "GOOD", "BAD", "MISS"};
}  // namespace

// ==================================================================== set-up and refusals

LiveSetupRules::SongList LiveSetupRules::songListFor(int liveType, int liveEventType) {
    if (liveType == 1) return SongList::Daily;
    if (liveType == 2) {
        if (liveEventType == 1) return SongList::ScoreEvent;
        if (liveEventType == 3) return SongList::TeamScoreEvent;
        return SongList::None;
    }
    return SongList::Regular;
}

// A timing of 5 gives -0.2, so a larger timing moves the offset further below 0.
float LiveSetupRules::timingOffsetFor(int timing) { return float(double(timing) * -0.04); }

// One twelfth of a beat in seconds: at 120 BPM a beat is 0.5 s and a tick about 0.0417 s. A BPM of
// 0 would make the tick infinite, which checkBpm refuses.
float LiveSetupRules::tickSecondsFor(float bpm) { return 60.0f / bpm / 12.0f; }

// Speed 0 gives 2.0, speed 0.5 gives 1.25 and speed 1 gives 0.5. Above 1 the formula would go on
// falling, in the end below 0, so the result is held at 0.5.
float LiveSetupRules::travelTimeFor(float speed) {
    float t = float((1.0 - double(speed)) * 1.5 + 0.5);
    return t < 0.5f ? 0.5f : t;
}

float LiveSetupRules::noteSpeedFor(int difficulty, float easy, float normal, float hard, float expert,
                                   float mother) {
    switch (difficulty) {
        case 2: return normal;
        case 3: return hard;
        case 4: return expert;
        case 5: return mother;
        default: return easy;
    }
}

// A SPAN of 50 becomes 0.05. Rows missing from a short table leave their windows at 0.
std::array<float, 4> LiveSetupRules::windowsFrom(const RecordList& table) {
    std::array<float, 4> w = {};
    for (size_t i = 0; i < 4 && i < table.size(); ++i) w[i] = floatOf(table[i], "SPAN") / 1000.0f;
    return w;
}

// The tutorial flag decides which argument counts: the check-play flag is ignored during the
// tutorial, the step after it.
bool LiveSetupRules::reachesSettlement(bool isTutorialEnd, bool isCheckPlay, int tutorialStep) {
    return isTutorialEnd ? !isCheckPlay : tutorialStep == 3;
}

std::string LiveSetupRules::checkSongRow(const Record& songRow) {
    return songRow.empty() ? "no song row for the song and difficulty" : "";
}

std::string LiveSetupRules::checkBpm(float bpm) {
    // NaN already fails the comparison with 0; isfinite also turns away infinity, which would make
    // the tick length 0.
    return (std::isfinite(bpm) && bpm > 0.0f) ? "" : "the song's BPM is not above 0";
}

std::string LiveSetupRules::checkMissionRow(const Record& missionRow) {
    return missionRow.empty() ? "no mission row for the song" : "";
}

// The judge table needs a fifth row for the MISS rate, while the swipe table only supplies
// windows, and MISS has none.
std::string LiveSetupRules::checkJudgeTables(const RecordList& judge, const RecordList& swipe) {
    if (judge.size() < 5) return "the judge table has fewer than 5 rows";
    if (swipe.size() < 4) return "the swipe judge table has fewer than 4 rows";
    return {};
}

std::string LiveSetupRules::checkUnit(const std::array<bool, 7>& filled, bool reachesSettlement) {
    // A live that ends without settlement may run with gaps in the unit.
    if (!reachesSettlement) return {};
    for (size_t i = 0; i < filled.size(); ++i)
        if (!filled[i]) return "the unit has an empty slot " + std::to_string(i + 1);
    return {};
}

// ==================================================================== unit

float LiveUnitRules::scoreCoefficientFor(const RecordList& keisuTable, int level) {
    float coefficient = 1.0f;
    for (const Record& row : keisuTable)
        if (intOf(row, "LV") == level) coefficient = floatOf(row, "KEISU");
    return coefficient;
}

std::array<float, 5> LiveUnitRules::judgeRatesFrom(const RecordList& judgeTable) {
    std::array<float, 5> rates = {};
    for (size_t i = 0; i < 5 && i < judgeTable.size(); ++i) rates[i] = floatOf(judgeTable[i], "RATE");
    return rates;
}

// The record is taken by value, so the caller's copy stays without the total. Weights of 70, 20,
// 5, 3 and 2 give a TOTAL_LOT of 100.
Record LiveUnitRules::withTotalLot(Record ratio) {
    int total = 0;
    for (const char* name : kJudgeNames) total += intOf(ratio, name);
    ratio["TOTAL_LOT"] = total;
    return ratio;
}

std::array<int, 5> LiveUnitRules::weights(const Record& ratio, const std::string& prefix) {
    std::array<int, 5> w = {};
    for (int j = 0; j < 5; ++j) w[size_t(j)] = intOf(ratio, (prefix + kJudgeNames[j]).c_str());
    return w;
}

// ==================================================================== autoplay draw

int LiveAutoplayLottery::judgeFor(const Record& ratio, int r) {
    // With weights 70, 20, 5, 3 and 2 the bounds run 70, 90, 95, 98. A remainder of 89 is GREAT
    // (1), and 98 passes all four bounds and is MISS (4). The weight of MISS is never read here;
    // it counts only through TOTAL_LOT.
    int bound = 0;
    for (int j = 0; j < 4; ++j) {
        bound += intOf(ratio, kJudgeNames[j]);
        if (r < bound) return j;
    }
    return 4;
}

LiveAutoplayLottery::LaneWeights LiveAutoplayLottery::weightsOf(const Record& ratio) {
    LaneWeights w;
    int bound = 0;
    for (int j = 0; j < 4; ++j) w.bounds[size_t(j)] = bound += intOf(ratio, kJudgeNames[j]);
    w.total = intOf(ratio, "TOTAL_LOT");
    return w;
}

float LiveAutoplayLottery::drawWith(const LaneWeights& weights, int lane, bool swipe) {
    int judge = 4;  // a lane without weights plays every note as MISS
    if (weights.total > 0) {
        // The seed lies between 1 and 1024, and the rand() right after it decides the draw, so the
        // two calls belong together in this order.
        engine::Random::srand((engine::Random::arc4random() & 1023u) + 1u);
        const int r = engine::Random::rand() % weights.total;
        // the first band the remainder falls in, as judgeFor finds it
        for (int j = 0; j < 4 && judge == 4; ++j)
            if (r < weights.bounds[size_t(j)]) judge = j;
    }
    // Counted before the return below, so that drawn misses show up in the tally too.
    ++autoJudgeCount[judge][lane];
    // The window arrays have four entries, so MISS must leave before they are indexed.
    if (judge == 4) return 0.0f;
    return swipe ? swipeJudgeWindow[size_t(judge)] : judgeWindow[size_t(judge)];
}

float LiveAutoplayLottery::draw(int lane, bool swipe) {
    // Lanes outside 0..6 would index past the ratios and the tally; they answer 0 and are not
    // counted.
    if (lane < 0 || lane > 6) return 0.0f;
    return drawWith(weightsOf(laneAutoRatios[size_t(lane)]), lane, swipe);
}

std::function<float(int, bool)> LiveAutoplayLottery::chartLottery() {
    std::array<LaneWeights, 7> lanes;
    for (size_t lane = 0; lane < lanes.size(); ++lane) lanes[lane] = weightsOf(laneAutoRatios[lane]);
    // The weights are copied into the function but the tally and windows are reached through this,
    // so the lottery object must outlive the returned function.
    return [this, lanes](int lane, bool swipe) {
        if (lane < 0 || lane > 6) return 0.0f;
        return drawWith(lanes[size_t(lane)], lane, swipe);
    };
}

// ==================================================================== state decisions

LiveStateRules::LatencyStep LiveStateRules::latencyStep(int latencyState, int waitedFrames) {
    // Tested before the frame bound, so an estimate that arrives on frame 180 still counts as
    // ready.
    if (latencyState == 0) return LatencyStep::Ready;
    if (waitedFrames >= kLatencyBoundFrames) return LatencyStep::GiveUp;
    return LatencyStep::Wait;
}

// stateFrame serves as a step number that the caller advances: 0 starts the fade-in, 1 builds the
// chart once the fade is done, and 2 is the step prepareMayLeave waits for.
LiveStateRules::PrepareStart LiveStateRules::prepareStart(int stateFrame, bool isFadeInDone, bool canStart) {
    if (!isFadeInDone) return stateFrame == 0 ? PrepareStart::FadeIn : PrepareStart::Nothing;
    return (stateFrame == 1 && canStart) ? PrepareStart::BuildChart : PrepareStart::Nothing;
}

bool LiveStateRules::prepareMayLeave(long long now, long long liveStartTime, bool isChartReady, bool canStart,
                                     int stateFrame) {
    return now - liveStartTime >= 3 && isChartReady && canStart && stateFrame == 2;
}

// The index is cast straight to Report, so the flags and the enum must keep the same order. The
// lowest set flag wins, and the same report comes back until its flag is cleared.
LiveStateRules::Report LiveStateRules::nextReport(const std::array<bool, 9>& pending) {
    for (size_t i = 0; i < pending.size(); ++i)
        if (pending[i]) return Report(i);
    return Report::None;
}

double LiveStateRules::coopCategoryValue(int categoryId, int ranksGained, int maxCombo, int starPoint) {
    switch (categoryId) {
        case 1: return double(ranksGained);
        case 2: return double(maxCombo);
        case 3: return double(starPoint);
        default: return 0.0;
    }
}

std::string LiveStateRules::coopTimerText(long long remainingSeconds) {
    if (remainingSeconds < 0) return "SR";
    return "AT" + Manager::getShortTimeFormat(double(remainingSeconds), 3);
}

// ==================================================================== screen figures

int LiveScreenRules::scoreBand(float score, const Marks& m) {
    // Tested from the highest mark down, so a score exactly on a mark belongs to the higher band.
    if (score >= m.s) return 4;
    if (score >= m.a) return 3;
    if (score >= m.b) return 2;
    if (score >= m.c) return 1;
    return 0;
}

// Each segment starts where the one below ends: 255.15 + 85.95 = 341.1, and 341.1 + 60.75 =
// 401.85. With C at 1000 and B at 2000, a score of 1500 is halfway through band 1 and gives about
// 298.1. Two equal neighbouring marks cause no division by zero, because scoreBand never picks the
// empty band between them.
float LiveScreenRules::scoreGaugeWidth(float score, int band, const Marks& m) {
    switch (band) {
        case 0: return score / m.c * 255.15f;
        case 1: return (score - m.c) / (m.b - m.c) * 85.95f + 255.15f;
        case 2: return (score - m.b) / (m.a - m.b) * 60.75f + 341.1f;
        case 3: return (score - m.a) / (m.s - m.a) * 48.15f + 401.85f;
        default: return kScoreMeterWidth;
    }
}

float LiveScreenRules::lifeRatio(int life, int lifeMax) {
    return lifeMax == 0 ? 0.0f : float(life) / float(lifeMax);
}

void LiveLabels::update(int combo, float score, int life, int lifeMax, const LiveScreenRules::Marks& marks,
                        LiveScreen& screen) {
    // shownCombo starts at -1, so even a combo of 0 is drawn on the first update.
    if (combo != shownCombo) {
        shownCombo = combo;
        screen.showCombo(combo);
    }
    if (score != shownScore) {
        shownScore = score;
        int band = LiveScreenRules::scoreBand(score, marks);
        // The best band only rises, and only score changes reach this line.
        if (band > bestScoreRank) bestScoreRank = band;
        screen.showScore(int(score), band, LiveScreenRules::scoreGaugeWidth(score, band, marks));
    }
    // Only life is compared; a change of lifeMax alone does not redraw the gauge.
    if (life != shownLife) {
        shownLife = life;
        float ratio = LiveScreenRules::lifeRatio(life, lifeMax);
        screen.showLife(life, ratio, LiveScreenRules::isLifeLow(ratio));
    }
}
