// Set-up start values, unit rules, the autoplay draw, state decisions and screen figures.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "scenes/live/LiveRules.h"

// A positive timing setting gives a negative offset. One tick is 60 / 120 / 12 = 0.0417 s at 120
// BPM. The travel times fit 2 - 1.5 * speed: 0.8 gives 0.8 s, while 1.2 would give 0.2 s and is
// held at 0.5 s. Exact comparisons pin the float rounding, as in 0.79999995.
TEST(LiveSetupRules, StartValues) {
    EXPECT_EQ(LiveSetupRules::timingOffsetFor(0), 0.0f);
    EXPECT_FLOAT_EQ(LiveSetupRules::timingOffsetFor(5), -0.2f);
    EXPECT_FLOAT_EQ(LiveSetupRules::timingOffsetFor(-5), 0.2f);
    EXPECT_FLOAT_EQ(LiveSetupRules::tickSecondsFor(120.0f), 0.041666668f);
    EXPECT_EQ(LiveSetupRules::travelTimeFor(0.8f), 0.79999995f);
    EXPECT_EQ(LiveSetupRules::travelTimeFor(0.0f), 2.0f);
    EXPECT_EQ(LiveSetupRules::travelTimeFor(1.2f), 0.5f);
    EXPECT_EQ(LiveSetupRules::noteSpeedFor(3, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f), 0.3f);
    // Difficulty 3 picks the third speed; 7 is outside the five and falls back to the first.
    EXPECT_EQ(LiveSetupRules::noteSpeedFor(7, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f), 0.1f);
}

TEST(LiveSetupRules, SongListAndRefusals) {
    using L = LiveSetupRules::SongList;
    // The event type matters only for live type 2, where type 2 has no list at all. Live type 3
    // with event type 1 still reads the regular list, and so does an unknown live type such as 9.
    struct Case {
        int liveType, eventType;
        L list;
    } cases[] = {{1, 0, L::Daily}, {2, 1, L::ScoreEvent}, {2, 3, L::TeamScoreEvent}, {2, 2, L::None},
                 {0, 0, L::Regular}, {3, 1, L::Regular}, {9, 0, L::Regular}};
    for (const Case& c : cases) EXPECT_EQ(LiveSetupRules::songListFor(c.liveType, c.eventType), c.list);

    // These checks answer with the reason for a refusal, or with no text when the data is
    // accepted.
    EXPECT_NE(LiveSetupRules::checkSongRow({}), "");
    EXPECT_EQ(LiveSetupRules::checkSongRow({{"ID", 1}}), "");
    // The BPM must be above zero, since the tick length is divided by it; a fraction such as 0.5
    // is enough.
    EXPECT_NE(LiveSetupRules::checkBpm(0.0f), "");
    EXPECT_NE(LiveSetupRules::checkBpm(-120.0f), "");
    EXPECT_EQ(LiveSetupRules::checkBpm(0.5f), "");
    // The tap table needs at least five rows and the swipe table at least four. Each refusal below
    // is one row short in one table.
    RecordList five(5), four(4), three(3);
    EXPECT_EQ(LiveSetupRules::checkJudgeTables(five, four), "");
    EXPECT_NE(LiveSetupRules::checkJudgeTables(four, four), "");
    EXPECT_NE(LiveSetupRules::checkJudgeTables(five, three), "");

    // The third slot is empty. The same unit is refused or accepted depending on the second
    // argument alone.
    std::array<bool, 7> gap = {true, true, false, true, true, true, true};
    EXPECT_NE(LiveSetupRules::checkUnit(gap, true), "");
    EXPECT_EQ(LiveSetupRules::checkUnit(gap, false), "");
    // With the first argument true, the second one decides. With both false the step decides: 3
    // reaches settlement and 2 does not.
    EXPECT_TRUE(LiveSetupRules::reachesSettlement(true, false, -1));
    EXPECT_FALSE(LiveSetupRules::reachesSettlement(true, true, -1));
    EXPECT_TRUE(LiveSetupRules::reachesSettlement(false, false, 3));
    EXPECT_FALSE(LiveSetupRules::reachesSettlement(false, false, 2));
}

TEST(LiveUnitRules, CoefficientRatesAndWeights) {
    // Level 5 stands twice and the later row wins, giving 2.5 and not 1.5. A level without a row
    // gets the neutral 1.0.
    RecordList keisu = {{{"LV", 5}, {"KEISU", 1.5f}}, {{"LV", 6}, {"KEISU", 9.0f}}, {{"LV", 5}, {"KEISU", 2.5f}}};
    EXPECT_EQ(LiveUnitRules::scoreCoefficientFor(keisu, 5), 2.5f);
    EXPECT_EQ(LiveUnitRules::scoreCoefficientFor(keisu, 7), 1.0f);
    RecordList judge;
    // Rates are taken by row position, from index 0 for PERFECT to index 4 for MISS.
    for (float r : {1.0f, 0.8f, 0.5f, 0.2f, 0.0f}) judge.push_back({{"RATE", r}});
    auto rates = LiveUnitRules::judgeRatesFrom(judge);
    EXPECT_EQ(rates[1], 0.8f);
    EXPECT_EQ(rates[4], 0.0f);
    // The total is 70 + 20 + 5 + 3 + 2 = 100. ORG_GREAT stays out of it, or it would be 118.
    Record ratio = LiveUnitRules::withTotalLot({{"PERFECT", 70}, {"GREAT", 20}, {"GOOD", 5}, {"BAD", 3}, {"MISS", 2},
                                                {"ORG_GREAT", 18}});
    EXPECT_EQ(ratio["TOTAL_LOT"].asInt(), 100);
    // The prefix chooses which set of columns is read, so index 1 comes from ORG_GREAT and not
    // from GREAT.
    EXPECT_EQ(LiveUnitRules::weights(ratio, "ORG_")[1], 18);
}

TEST(LiveAutoplayLottery, DrawsByWeightAndMissesWithoutWeights) {
    // Scripted random values are shared by the whole process, so the source is reset before and
    // after use.
    engine::Random::reset();
    LiveAutoplayLottery lot;
    lot.judgeWindow = {0.03f, 0.06f, 0.09f, 0.12f};
    lot.swipeJudgeWindow = {0.05f, 0.1f, 0.15f, 0.2f};
    lot.laneAutoRatios[0] = LiveUnitRules::withTotalLot({{"PERFECT", 90}, {"GREAT", 10}});
    // Lane 1 has no weights, so its total is zero and there is nothing to divide by.
    lot.laneAutoRatios[1] = LiveUnitRules::withTotalLot({});
    // Remainders 89 and 90 fall on both sides of the PERFECT band; 99 is the last GREAT.
    engine::Random::scriptRand({89, 90, 199});
    EXPECT_EQ(lot.draw(0, false), 0.03f);
    EXPECT_EQ(lot.draw(0, false), 0.06f);
    // 199 % 100 = 99 falls in the GREAT band from 90 to 99. The swipe flag then picks 0.1 from the
    // swipe windows instead of the tap window 0.06.
    EXPECT_EQ(lot.draw(0, true), 0.1f);
    // Counts are indexed by judge first and lane second; the swipe draw is counted together with
    // the taps.
    EXPECT_EQ(lot.autoJudgeCount[0][0], 1);
    EXPECT_EQ(lot.autoJudgeCount[1][0], 2);
    // Zero weights: MISS, window 0, and no remainder is taken.
    EXPECT_EQ(lot.draw(1, false), 0.0f);
    EXPECT_EQ(lot.autoJudgeCount[4][1], 1);
    // Remainder 1 lies past PERFECT's single weight. GREAT and GOOD have no weight and take no
    // remainder, so it falls to BAD, index 3.
    EXPECT_EQ(LiveAutoplayLottery::judgeFor({{"PERFECT", 1}, {"BAD", 1}}, 1), 3);
    engine::Random::reset();
}

// The chart's lottery reads each lane's weights once and draws as draw() does, value for value.
TEST(LiveAutoplayLottery, TheChartsLotteryDrawsAsDrawDoes) {
    // Builds equal lotteries with their own counters. Only lanes 0 and 3 have weights, so the loop
    // also meets lanes that miss without drawing.
    auto lottery = [] {
        LiveAutoplayLottery lot;
        lot.judgeWindow = {0.03f, 0.06f, 0.09f, 0.12f};
        lot.swipeJudgeWindow = {0.05f, 0.1f, 0.15f, 0.2f};
        lot.laneAutoRatios[0] = LiveUnitRules::withTotalLot({{"PERFECT", 80}, {"GREAT", 10}, {"GOOD", 5}, {"BAD", 3}, {"MISS", 2}});
        lot.laneAutoRatios[3] = LiveUnitRules::withTotalLot({{"GREAT", 1}, {"BAD", 1}});
        return lot;
    };
    LiveAutoplayLottery one = lottery(), many = lottery();
    // Draws made through the chart's lottery are counted in the object it came from, which is why
    // the counters of many are compared below.
    const auto chart = many.chartLottery();
    // Each side from the same random stream: the same windows, and the stream left at the same place.
    std::vector<float> windows[2];
    uint32_t next[2];
    for (int side = 0; side < 2; ++side) {
        engine::Random::reset();
        for (int i = 0; i < 300; ++i) {
            // i % 9 - 1 runs from -1 to 7, covering the seven lanes and one value beyond each end.
            const int lane = i % 9 - 1;  // -1 and 7 are no lanes
            windows[side].push_back(side == 0 ? one.draw(lane, i % 4 == 0) : chart(lane, i % 4 == 0));
        }
        // One more value taken after the draws is equal on both sides only if each consumed the
        // same amount of the stream.
        next[side] = engine::Random::arc4random();
    }
    EXPECT_EQ(windows[1], windows[0]);
    EXPECT_EQ(next[1], next[0]);
    for (int j = 0; j < 5; ++j)
        for (int lane = 0; lane < 7; ++lane) EXPECT_EQ(many.autoJudgeCount[j][lane], one.autoJudgeCount[j][lane]);
    engine::Random::reset();
}

TEST(LiveStateRules, LatencyPrepareAndReports) {
    using S = LiveStateRules;
    // A negative estimate means none has come yet. The wait ends at frame count 180, and an
    // estimate of 0 is a valid one.
    EXPECT_EQ(S::latencyStep(0, 0), S::LatencyStep::Ready);
    EXPECT_EQ(S::latencyStep(-1, 179), S::LatencyStep::Wait);
    EXPECT_EQ(S::latencyStep(-1, 180), S::LatencyStep::GiveUp);

    // Frame 0 starts the fade-in. At 1 the chart is built only when the fade is done and starting
    // is allowed.
    EXPECT_EQ(S::prepareStart(0, false, true), S::PrepareStart::FadeIn);
    EXPECT_EQ(S::prepareStart(1, false, true), S::PrepareStart::Nothing);
    EXPECT_EQ(S::prepareStart(1, true, true), S::PrepareStart::BuildChart);
    EXPECT_EQ(S::prepareStart(1, true, false), S::PrepareStart::Nothing);
    // Leaving needs at least 3 s since set-up: 102 - 100 is too early, 103 - 100 is enough. The
    // last two calls fail on the third argument and on a state frame other than 2.
    EXPECT_FALSE(S::prepareMayLeave(102, 100, true, true, 2));
    EXPECT_TRUE(S::prepareMayLeave(103, 100, true, true, 2));
    EXPECT_FALSE(S::prepareMayLeave(109, 100, false, true, 2));
    EXPECT_FALSE(S::prepareMayLeave(109, 100, true, true, 3));

    std::array<bool, 9> flags = {};
    EXPECT_EQ(S::nextReport(flags), S::Report::None);
    // The pending report with the lowest index goes first: 7 comes before 8, and setting 1
    // overtakes both.
    flags[7] = flags[8] = true;
    EXPECT_EQ(S::nextReport(flags), S::Report::MigrateUserMusic);
    flags[1] = true;
    EXPECT_EQ(S::nextReport(flags), S::Report::Score);

    EXPECT_EQ(S::coopCategoryValue(1, 2, 300, 40), 2.0);
    EXPECT_EQ(S::coopCategoryValue(3, 2, 300, 40), 40.0);
    // An unknown category is worth 0 and is not an error.
    EXPECT_EQ(S::coopCategoryValue(9, 2, 300, 40), 0.0);
    EXPECT_EQ(S::coopTimerText(-1), "SR");
    EXPECT_EQ(S::coopTimerText(0), "AT0B");
    // 3725 = 1 * 3600 + 2 * 60 + 5, and 1, 2 and 5 stand in the text in that order. At 0 only the
    // last part is written.
    EXPECT_EQ(S::coopTimerText(3725), "AT1JK2H5B");
}

TEST(LiveScreenRules, GaugeBandsAndLife) {
    LiveScreenRules::Marks m{1000, 2000, 3000, 4000};
    // A mark belongs to the band it opens. Within a band the width grows linearly: 2500 lies
    // halfway from 2000 to 3000, so (341.1 + 401.85) / 2 = 371.475. From the last mark on it stays
    // at 449.
    struct Case {
        float score;
        int band;
        float width;
    } cases[] = {{0, 0, 0.0f},       {500, 0, 127.575f}, {1000, 1, 255.15f}, {2000, 2, 341.1f},
                 {2500, 2, 371.475f}, {3000, 3, 401.85f}, {4000, 4, 449.0f},  {9999, 4, 449.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        int band = LiveScreenRules::scoreBand(c.score, m);
        EXPECT_EQ(band, c.band);
        EXPECT_NEAR(LiveScreenRules::scoreGaugeWidth(c.score, band, m), c.width, 1e-3);
    }
    // The low limit includes a ratio of 0.2: 20 of 100 is low, 21 is not.
    EXPECT_FALSE(LiveScreenRules::isLifeLow(LiveScreenRules::lifeRatio(21, 100)));
    EXPECT_TRUE(LiveScreenRules::isLifeLow(LiveScreenRules::lifeRatio(20, 100)));
    // A maximum life of 0 gives ratio 0 instead of a division by zero.
    EXPECT_EQ(LiveScreenRules::lifeRatio(5, 0), 0.0f);
}

namespace {
// Screen that draws nothing and keeps each call as text, so a test can compare both which labels
// were touched and in what order.
struct ScreenRecorder : LiveScreen {
    std::vector<std::string> calls;
    void showCombo(int c) override { calls.push_back("combo " + std::to_string(c)); }
    void showScore(int s, int band, float w) override {
        calls.push_back("score " + std::to_string(s) + " band " + std::to_string(band) + " w " + std::to_string(int(w)));
    }
    void showLife(int l, float, bool low) override {
        calls.push_back("life " + std::to_string(l) + (low ? " low" : ""));
    }
};
}  // namespace

TEST(LiveLabels, ChangesOnlyWhatChanged) {
    LiveScreenRules::Marks m{1000, 2000, 3000, 4000};
    LiveLabels labels;
    ScreenRecorder screen;
    labels.update(0, 0.0f, 50, 50, m, screen);
    // The score is missing because 0 counts as already shown, whereas combo and life are written
    // on the first update even at their start values.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"combo 0", "life 50"}));
    screen.calls.clear();
    labels.update(0, 0.0f, 50, 50, m, screen);
    EXPECT_TRUE(screen.calls.empty());
    // 2500.7 is shown as 2500. The width is 341.1 + 0.5007 * 60.75 = 371.5, which the recorder
    // cuts to 371. Life 10 of 50 is exactly 0.2 and so low.
    labels.update(1, 2500.7f, 10, 50, m, screen);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"combo 1", "score 2500 band 2 w 371", "life 10 low"}));
    EXPECT_EQ(labels.bestScoreRank, 2);
    labels.update(1, 100.0f, 10, 50, m, screen);
    EXPECT_EQ(labels.bestScoreRank, 2);  // the best band stays
}
