// setJudge and checkScore in single precision, and the four note checks with their windows.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/live/play/LivePlayRig.h"

using namespace liveplay;

namespace {
// PERCENT is the share of the chart's notes that the combo must reach. With 1000 notes, the 50 row
// applies from a combo of 500 and the 80 row from 800.
RecordList comboRows() {
    return {{{"PERCENT", 0}, {"RATE", 1.0f}}, {{"PERCENT", 50}, {"RATE", 1.1f}}, {{"PERCENT", 80}, {"RATE", 1.2f}}};
}
}  // namespace

TEST(LiveSetJudge, LifeGuardsUpgradesAndFailure) {
    // A MISS takes twice the damage and a BAD takes it once, so damage 1 turns life 5 into 3 or 4,
    // and life stops at 0. A guard saves the life but not the combo, while an upgrade changes the
    // judgement itself, so the MISS is counted as PERFECT and the combo grows. A count of 0 adds
    // nothing to the counters but still costs life and combo.
    struct Case {
        const char* name;
        int life;
        std::function<void(PartySkill&)> skills;
        int judge, count, damage;
        int lifeAfter, combo, counted;  // counted: the judgement the count went to
        bool failed;
    } cases[] = {
        {"life 1 + MISS", 1, [](PartySkill&) {}, 4, 1, 1, 0, 0, 4, true},
        {"life 2 + MISS", 2, [](PartySkill&) {}, 4, 1, 1, 0, 0, 4, true},
        {"life 5 + MISS", 5, [](PartySkill&) {}, 4, 1, 1, 3, 0, 4, false},
        {"MISS guard", 5, [](PartySkill& p) { p.missGuard = true; }, 4, 1, 1, 5, 0, 4, false},
        {"MISS upgrade", 5, [](PartySkill& p) { p.missUp = true; }, 4, 1, 1, 5, 11, 0, false},
        {"BAD", 5, [](PartySkill&) {}, 3, 1, 1, 4, 0, 3, false},
        {"BAD guard", 5, [](PartySkill& p) { p.badGuard = true; }, 3, 1, 1, 5, 0, 3, false},
        {"GOOD breaks", 5, [](PartySkill&) {}, 2, 1, 1, 5, 0, 2, false},
        {"GOOD with keep", 5, [](PartySkill& p) { p.comboKeep = true; }, 2, 1, 1, 5, 11, 2, false},
        {"GREAT adds", 5, [](PartySkill&) {}, 1, 3, 1, 5, 13, 1, false},
        {"count-0 release BAD", 5, [](PartySkill&) {}, 3, 0, 1, 4, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.build({cell(240, 0, "1")});
        rig.play.liveState = LiveState::Playing;
        rig.play.score.life = c.life;
        // Starting both at 10 tells a broken combo (0) from one that grew (11 or 13), and shows
        // that the maximum survives the break.
        rig.play.score.combo = rig.play.score.maxCombo = 10;
        c.skills(rig.party);
        // The returned value is the judgement after any upgrade, so callers must use it and not
        // the one they passed in.
        const int applied = rig.play.setJudge(c.judge, c.count, c.damage);
        EXPECT_EQ(rig.play.score.life, c.lifeAfter);
        EXPECT_EQ(rig.play.score.combo, c.combo);
        EXPECT_EQ(rig.play.score.judgeCount[size_t(c.counted)], c.count);
        EXPECT_EQ(applied, c.counted);
        EXPECT_EQ(rig.play.score.maxCombo, std::max(10, c.combo));
        EXPECT_EQ(rig.play.liveState == LiveState::FailedAnimation, c.failed);
        if (c.failed) {
            // Failing resets both frame counters. A sync frame of 0 makes the clock read the
            // playback time at its next playing frame, and a state frame of 0 starts the failure
            // sequence from its beginning.
            EXPECT_EQ(rig.play.clock.clockSyncFrame, 0);
            EXPECT_EQ(rig.play.stateFrame, 0);
            EXPECT_EQ(rig.play.resumeState, LiveState::Playing);
            EXPECT_EQ(rig.screen.count("pauseSong"), 1);
        }
    }
}

TEST(LiveSetJudge, ComboRateScoreRoundingAndOutOfRange) {
    Rig rig;
    rig.build({cell(240, 0, "1")});
    LiveScore& s = rig.play.score;
    s.comboTable = comboRows();
    s.noteCount = 1000;
    // The threshold is inclusive: 499 of 1000 is 49.9 percent and stays at 1.0, while 500 reaches
    // the 50 row. An empty table gives 1.0.
    EXPECT_EQ(s.comboRateFor(499), 1.0f);
    EXPECT_EQ(s.comboRateFor(500), 1.1f);
    EXPECT_EQ(s.comboRateFor(1000), 1.2f);
    s.comboTable.clear();
    EXPECT_EQ(s.comboRateFor(1000), 1.0f);

    // The combo rate is read with the combo already updated: PERFECT number 500 of 1000.
    s.comboTable = comboRows();
    s.combo = 499;
    s.noteBaseScore = 10.01f;
    rig.play.setJudge(0, 1, 1);
    EXPECT_EQ(s.comboRate, 1.1f);
    // 10.01 x 1.1 = 11.011 is raised to 12; with the rate of combo 499 it would be 11. The factors
    // are grouped in a fixed order because single precision can round another grouping
    // differently, and the ceiling would turn that into a whole point.
    EXPECT_EQ(s.score, std::ceil(1.0f * ((1.0f * 10.01f) * 1.1f)));
    // Each judgement is raised to a whole number: 10.01 adds 11, 10.0 adds 10.
    s.comboTable.clear();
    // setJudge left the rate at 1.1, so it is put back to 1.0 to make the next sums depend on the
    // base score alone.
    s.comboRate = 1.0f;
    s.score = 0.0f;
    s.noteBaseScore = 10.01f;
    rig.play.checkScore(0);
    EXPECT_EQ(s.score, 11.0f);
    s.noteBaseScore = 10.0f;
    rig.play.checkScore(0);
    EXPECT_EQ(s.score, 21.0f);

    // A judgement outside PERFECT..MISS shows no picture and counts nowhere.
    const auto before = s.judgeCount;
    const float scoreBefore = s.score;
    const int lifeBefore = s.life;
    rig.screen.log.clear();
    EXPECT_EQ(rig.play.setJudge(5, 1, 1), 5);
    EXPECT_EQ(s.judgeCount, before);
    EXPECT_EQ(s.score, scoreBefore);  // rate 0
    EXPECT_EQ(s.life, lifeBefore);
    // The log was cleared just before the call, so this comparison also shows that nothing else
    // reached the screen.
    EXPECT_EQ(rig.screen.log, std::vector<std::string>{"judge 5"});
}

TEST(LiveSetJudge, ScoreUpSkillsAddTheirPercentages) {
    Rig rig;
    rig.build({cell(240, 0, "1")});
    CharaSkill* a = rig.addSkill(1, {{"PERFECT_UP", 25}, {"GREAT_UP", 10}, {"CONDITION_TIME", 100}});
    CharaSkill* b = rig.addSkill(1, {{"PERFECT_UP", 50}, {"CONDITION_TIME", 100}});
    // The skills are switched on by hand, so no condition or random roll takes part.
    a->active = b->active = true;
    rig.play.score.noteBaseScore = 100.0f;
    rig.play.checkScore(0);
    // Percentages of active skills are added before they are applied: 1 + 0.75 gives 175.
    // Multiplying 1.25 by 1.5 would give 188.
    EXPECT_EQ(rig.play.score.score, std::ceil((1.0f + (25.0f + 50.0f) / 100.0f) * 100.0f));  // 175
    b->active = false;
    rig.play.score.score = 0.0f;
    rig.play.checkScore(1);
    // Only the first skill is still active and its GREAT_UP applies, not its PERFECT_UP: 1.1 x 0.8
    // x 100 = 88.
    EXPECT_EQ(rig.play.score.score, std::ceil((1.0f + 10.0f / 100.0f) * ((0.8f * 100.0f) * 1.0f)));
}

// ---------------------------------------------------------------------------- the checks

namespace {
// A single tap at tick 240 (10.0 s) in lane 2, checked at one instant with the lane pressed.
int judgeTapAt(float late) {
    // The result is the judgement index, -1 if the tap was not played (still waiting or missed),
    // or -2 if it was played without being counted. A new rig for each call starts the counters at
    // zero, so the first non-zero one belongs to this tap.
    Rig rig;
    rig.build({cell(240, 2, "1")});
    Panel* n = rig.chart.noteList[0];
    rig.press(2);
    const float now = n->hitTime + late;
    rig.play.judge.checkSinglePanel(n, now);
    if (n->state != 2) return -1;
    for (int j = 0; j < 5; ++j)
        if (rig.play.score.judgeCount[size_t(j)]) return j;
    return -2;
}
}  // namespace

TEST(LiveChecks, TapWindowsAreInclusive) {
    // This must equal the hit time of the tap that judgeTapAt builds: tick 240 at 24 ticks per
    // second is 10.0 s.
    const float hit = 10.0f;
    // The late distance as the check forms it, just inside and outside each window.
    auto lateFor = [hit](float window, bool inside) {
        // Near 10.0, single-precision values lie about a millionth apart, so 10 + 0.033 - 10 need
        // not give back 0.033. The loops move the offset by the smallest possible steps until the
        // distance, computed with that same rounding, lies just inside the window or just beyond
        // it.
        float late = window;
        while (std::fabs((hit + late) - hit) > window) late = std::nextafter(late, 0.0f);
        if (!inside) while (std::fabs((hit + late) - hit) <= window) late = std::nextafter(late, 1.0f);
        return late;
    };
    EXPECT_EQ(judgeTapAt(lateFor(0.033f, true)), 0);
    EXPECT_EQ(judgeTapAt(lateFor(0.033f, false)), 1);
    EXPECT_EQ(judgeTapAt(lateFor(0.066f, true)), 1);
    EXPECT_EQ(judgeTapAt(0.067f), 2);
    EXPECT_EQ(judgeTapAt(lateFor(0.15f, true)), 3);
    EXPECT_EQ(judgeTapAt(0.16f), -1);
    EXPECT_EQ(judgeTapAt(-0.05f), 1);  // early counts the same
}

TEST(LiveChecks, MissOncePastTheBadWindowAndTwoTapsNeedTwoPresses) {
    Rig rig;
    // Two taps 10 ms apart cannot lie on a tick grid of 1/24 s: the second is moved by hand.
    rig.build({cell(240, 2, "1"), cell(241, 2, "1")});
    Panel* first = rig.chart.noteList[0];
    Panel* second = rig.chart.noteList[1];
    second->hitTime = first->hitTime + 0.01f;
    // The appearance time is derived from the hit time, so both must move together. The active
    // list is then rebuilt so that it keeps no order made from the old times.
    second->appearTime = second->hitTime - rig.play.travelTime;
    rig.chart.activeNotes = LiveChart::sortNodes(rig.chart.noteList);
    rig.startPlaying();
    rig.screen.audioRuns = false;
    auto at = [&](float t) {
        // Rounding matters here: 9.99 in single precision is slightly less than 9.99, and cutting
        // off the fraction would give 9989 ms, not 9990.
        rig.screen.audioMs = int64_t(std::lround(double(t) * 1000.0));
        // A sync frame of 0 makes this frame take its time from the playback position just set.
        rig.play.clock.clockSyncFrame = 0;
        rig.frame();
    };
    at(9.99f);
    rig.press(2);
    at(10.0f);
    // Both taps are within their windows, but one press plays one note. The second needs a new
    // press, which the lift and second touch below provide.
    EXPECT_EQ(first->state, 2);
    EXPECT_EQ(second->state, 1);
    at(10.005f);  // still held: no press this frame
    EXPECT_EQ(second->state, 1);
    rig.lift(2);
    rig.press(2, 1);
    at(10.012f);
    EXPECT_EQ(second->state, 2);

    // An untouched tap is missed only once now passes hit + 0.15.
    Rig miss;
    miss.build({cell(240, 2, "1")});
    Panel* n = miss.chart.noteList[0];
    miss.play.judge.checkSinglePanel(n, 10.15f);
    EXPECT_EQ(n->state, 1);
    miss.play.judge.checkSinglePanel(n, 10.151f);
    EXPECT_EQ(n->state, 3);
    EXPECT_EQ(miss.play.score.judgeCount[4], 1);
}

TEST(LiveChecks, HoldReleasedEarlyIsBadWhenItsEndAppears) {
    Rig rig;
    // A hold from 10.0 s to 13.0 s in lane 1.
    rig.build({cell(240, 1, "2"), cell(312, 1, "2"), cell(320, 0, "1")});
    Panel* hold = rig.chart.noteList[1];  // lane 0's single is built first
    ASSERT_EQ(hold->kind, PanelKind::kLong);
    rig.press(1);
    rig.play.judge.checkLongTapPanel(hold, 10.0f);
    EXPECT_EQ(hold->state, 2);
    EXPECT_EQ(rig.play.score.judgeCount[0], 1);
    // The checks are called directly here, without a frame, so the test must age the lane tables
    // itself. This turns the fresh press into a held lane.
    rig.play.input.endOfFrame();
    rig.lift(1);  // 3 s early
    rig.play.input.endOfFrame();
    rig.play.judge.checkLongTapPanel(hold, 11.0f);
    EXPECT_EQ(hold->tailState, 0);
    EXPECT_EQ(rig.play.score.judgeCount[3], 0);
    // The end is due at 13.0 s and the travel time is 0.5 s, so it appears at 12.5 s. The early
    // release costs nothing until then, which is why the check at 11.0 s counts no BAD.
    rig.play.judge.checkLongTapPanel(hold, 12.5f);  // the end comes onto the screen
    EXPECT_EQ(hold->tailState, 2);
    EXPECT_EQ(rig.play.score.judgeCount[3], 1);
    EXPECT_EQ(rig.play.score.combo, 0);
}

TEST(LiveChecks, HoldIntoSwipeReleasedWithinGoodIsACountZeroBad) {
    Rig rig;
    // Hold 2,2 in lane 3 ending into a swipe head (4) in the next row.
    rig.build({cell(240, 3, "2"), cell(252, 3, "2"), cell(253, 3, "4"), cell(260, 4, "5")});
    Panel* hold = rig.chart.noteList[0];
    ASSERT_EQ(hold->holdJoin, 1);
    rig.press(3);
    rig.play.judge.checkLongTapPanel(hold, 10.0f);
    rig.play.input.endOfFrame();
    rig.lift(3);
    // Life is read after the head was judged, so the difference below belongs to the release
    // alone. The end time is taken from the note itself, which keeps the test independent of how
    // the join places it.
    const int life = rig.play.score.life;
    const float endHit = hold->endHitTime;
    rig.play.judge.checkLongTapPanel(hold, endHit - 0.09f);
    EXPECT_EQ(hold->tailState, 2);
    EXPECT_EQ(rig.play.score.judgeCount[3], 0);  // counted nowhere
    EXPECT_EQ(rig.play.score.life, life - 1);
    EXPECT_EQ(rig.play.score.combo, 0);
    EXPECT_EQ(rig.screen.count("se live"), 1);  // the head's sound only
}

TEST(LiveChecks, MultiTapCountsPerLaneScoresOnceWithTheWorst) {
    Rig rig;
    rig.build({row(240, {"", "3", "3", "3", "", "", ""})});
    Panel* multi = rig.chart.noteList[0];
    // A combo above zero is needed to make the break by the GOOD visible.
    rig.play.score.combo = 7;
    rig.press(1, 1);
    rig.press(2, 2);
    // Two of the three lanes are played here. The note stays open and nothing is scored until the
    // last lane has its judgement; then the worst one, GOOD, is counted for all three lanes.
    rig.play.judge.checkMultiTapPanel(multi, 10.0f);
    EXPECT_FALSE(multi->multiDone);
    rig.play.input.endOfFrame();
    rig.press(3, 3);
    rig.play.judge.checkMultiTapPanel(multi, 10.08f);  // GOOD in lane 3
    EXPECT_TRUE(multi->multiDone);
    EXPECT_EQ(rig.play.score.judgeCount[2], 3);
    EXPECT_EQ(rig.play.score.judgeCount[0], 0);
    EXPECT_EQ(rig.play.score.combo, 0);
    EXPECT_EQ(rig.screen.count("judge "), 1);
    EXPECT_EQ(rig.screen.count("se live_perfect"), 1);  // the best lane (PERFECT) sounds

    // All PERFECT: one ceilf(rate x base x comboRate) for the three lanes, not three.
    Rig perfect;
    perfect.build({row(240, {"", "3", "3", "3", "", "", ""})});
    perfect.play.score.noteBaseScore = 33.3f;
    for (int lane = 1; lane <= 3; ++lane) perfect.press(lane, lane);
    perfect.play.judge.checkMultiTapPanel(perfect.chart.noteList[0], 10.0f);
    // 33.3 is raised to 34 once. Scoring each lane separately would give 3 x 34 = 102. The counter
    // and the combo still go up by three.
    EXPECT_EQ(perfect.play.score.score, std::ceil(1.0f * ((1.0f * 33.3f) * 1.0f)));
    EXPECT_EQ(perfect.play.score.judgeCount[0], 3);
    EXPECT_EQ(perfect.play.score.combo, 3);
}

TEST(LiveChecks, ChainHeadHitBadTakesThePiecesOnScreenOff) {
    Rig rig;
    rig.build({cell(240, 3, "4"), cell(243, 4, "5"), cell(246, 5, "14")});
    Panel* head = rig.chart.noteList[0];
    Panel* p1 = head->chain[0];
    Panel* p2 = head->chain[1];
    // All three on screen, then the head is hit outside GOOD but inside BAD (0.15 < d <= 0.2).
    rig.play.judge.checkSwipePanel(p2, 9.9f);
    // The pieces are due at 10.125 s and 10.25 s, so with a travel time of 0.5 s both are on
    // screen by 9.9 s.
    rig.play.judge.checkSwipePanel(p1, 9.9f);
    ASSERT_EQ(p1->state, 1);
    rig.press(3);
    rig.play.judge.checkSwipePanel(head, 10.18f);
    EXPECT_EQ(head->state, 2);
    // Even a BAD on the head starts the chain, so the index moves from -1 to 0. The pieces then go
    // to the missed state without a judgement, so the whole chain costs one BAD.
    EXPECT_EQ(head->nextChainIndex, 0);
    EXPECT_EQ(rig.play.score.judgeCount[3], 1);
    EXPECT_EQ(p1->state, 3);
    EXPECT_EQ(p2->state, 3);
    EXPECT_EQ(rig.play.score.judgeCount[4], 0);  // unjudged

    // A missed head leaves nextChainIndex at -1: a held finger never plays the pieces.
    Rig missed;
    missed.build({cell(240, 3, "4"), cell(243, 4, "5")});
    Panel* h = missed.chart.noteList[0];
    missed.play.judge.checkSwipePanel(h, 9.9f);
    missed.play.judge.checkSwipePanel(h, 10.21f);
    EXPECT_EQ(h->state, 3);
    EXPECT_EQ(h->nextChainIndex, -1);
    Panel* piece = h->chain[0];
    missed.press(4);
    // The lane is pressed at the exact hit time, yet the piece stays on screen because its head
    // never started the chain. It is missed once the 0.2 s window has passed.
    missed.play.judge.checkSwipePanel(piece, piece->hitTime);
    EXPECT_EQ(piece->state, 1);
    missed.play.judge.checkSwipePanel(piece, piece->hitTime + 0.21f);
    EXPECT_EQ(piece->state, 3);
    EXPECT_EQ(missed.play.score.judgeCount[4], 2);  // the uncounted piece's miss takes no life
    // The head's MISS with damage 1 takes two points from the starting life of 100.
    EXPECT_EQ(missed.play.score.life, 100 - 2);
}

TEST(LiveChecks, SoundRotationsParticlesAndSwitches) {
    Rig rig;
    // PERFECT rotates through five sounds and GREAT through three, so the sixth and the fourth
    // call are back at the first. Each judgement keeps its own position: GREAT starts at its first
    // sound after six PERFECT ones.
    for (int i = 0; i < 6; ++i) rig.play.playTapSound(0);
    for (int i = 0; i < 4; ++i) rig.play.playTapSound(1);
    EXPECT_EQ(rig.screen.log, (std::vector<std::string>{
                                  "se live_perfect 5", "se live_perfect2 5", "se live_perfect3 5", "se live_perfect4 5",
                                  "se live_perfect5 5", "se live_perfect 5", "se live_great 3", "se live_great2 3",
                                  "se live_great3 3", "se live_great 3"}));
    rig.screen.log.clear();
    for (int j : {0, 1, 2, 3}) {
        rig.play.showPartcle(3, j);
        if (j < 3) {
            // The rates are 50, 20 and 5. The product is formed in double and then narrowed, so
            // the expected value goes through the same conversion to compare equal. BAD shows no
            // particles, hence three for four calls.
            EXPECT_EQ(rig.screen.lastRate, float(50.0 * (j == 0 ? 1.0 : j == 1 ? 0.4 : 0.1)));
        }
    }
    EXPECT_EQ(rig.screen.count("particle 0"), 3);  // lane 3 is slot 0
    // The two switches are independent: this one silences sounds, and the particles stop only with
    // the effect switch below, where the count stays at 3.
    rig.play.config.isLiveSeDisable = true;
    rig.play.playTapSound(2);
    rig.play.playSwipSound(0);
    rig.play.config.isLiveEffectDisable = true;
    rig.play.showPartcle(3, 0);
    EXPECT_EQ(rig.screen.count("se "), 0);
    EXPECT_EQ(rig.screen.count("particle"), 3);
}
