// Whole lives on the rules alone: a 200-note chart written by the content tool and read back
// through the master data, played by autoplay from the start caption to the end; scripted
// touches on a hold, a swipe chain and a multi-tap; and the finished notes whose trail pieces are
// still on screen (the chart keeps every note until the scene goes).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/master/DataMaster.h"
#include "platform/Clock.h"
#include "scenes/live/play/LivePlayRig.h"
#include "support/ContentFixture.h"
#include "support/Harness.h"

using namespace liveplay;
using json = nlohmann::json;

namespace {

json jsonRow(int tick, const std::array<std::string, 7>& cells) {
    json r = {{"BAR", tick / 48}, {"BEAT", tick % 48}};
    for (int lane = 0; lane < 7; ++lane) r["BUTTON" + std::to_string(lane + 1)] = cells[size_t(lane)];
    return r;
}
json jsonCell(int tick, int lane, const std::string& code) {
    std::array<std::string, 7> cells;
    cells[size_t(lane)] = code;
    return jsonRow(tick, cells);
}

// 33 bars of a single, a hold, a two-lane multi-tap and a swipe head, then a single and a swipe
// chain of three: 200 counted notes, every kind and subtype, and the end marker.
json twoHundredNotes() {
    const char* singles[] = {"1", "12", "13", "20", "40"};
    const char* holds[] = {"2", "8", "44", "9"};
    const char* multis[] = {"3", "30", "41"};
    json rows = json::array();
    for (int bar = 0; bar < 33; ++bar) {
        const int t = 48 + bar * 48;
        rows.push_back(jsonCell(t, 0, singles[bar % 5]));
        rows.push_back(jsonCell(t + 12, 1, holds[bar % 4]));
        rows.push_back(jsonCell(t + 18, 1, holds[bar % 4]));
        std::array<std::string, 7> multi;
        multi[5] = multi[6] = multis[bar % 3];
        rows.push_back(jsonRow(t + 24, multi));
        rows.push_back(jsonCell(t + 36, 3, "4"));
    }
    const int t = 48 + 33 * 48;
    rows.push_back(jsonCell(t, 0, "1"));
    rows.push_back(jsonCell(t + 12, 6, "6"));
    rows.push_back(jsonCell(t + 15, 5, "7"));
    rows.push_back(jsonCell(t + 18, 6, "15"));
    rows.push_back(jsonCell(t + 36, 0, "-1"));
    return rows;
}

struct Outcome {
    std::array<int, 5> counts;
    float score;
    int maxCombo;
    bool operator==(const Outcome&) const = default;
};

}  // namespace

class LiveWholeTest : public testsupport::EngineTest {
protected:
    // The chart through the content tool and the master data's chart reader.
    RecordList writeAndRead(const json& rows) {
        testsupport::ContentFixture content(testsupport::ContentFixture::Dirs::Current);
        EXPECT_TRUE(content.writeChart(1, 4, rows));
        DataMaster::getInstance()->clearCache();
        return DataMaster::getInstance()->getLiveScoreData(1, 4);
    }

    // An autoplay live from the start caption to the end of the song.
    Outcome autoplayLive(const RecordList& chartRows, Rig& rig) {
        rig.setWeights({{"PERFECT", 90}, {"GREAT", 10}});
        rig.build(chartRows);
        EXPECT_EQ(rig.chart.noteCount, 200);
        rig.play.isAutoplay = true;
        rig.play.score.comboTable = {{{"PERCENT", 0}, {"RATE", 1.0f}}, {{"PERCENT", 50}, {"RATE", 1.1f}}};
        rig.play.liveState = LiveState::StartAnimation;
        int stateAfterEndGame = -1;
        for (int f = 0; f < 6000 && rig.screen.endGameCalls == 0; ++f) {
            rig.frame();
            if (rig.screen.endGameCalls) stateAfterEndGame = rig.play.liveState;
        }
        EXPECT_EQ(rig.screen.endGameCalls, 1);
        EXPECT_EQ(stateAfterEndGame, LiveState::FullComboAnimation);
        return {rig.play.score.judgeCount, rig.play.score.score, rig.play.score.maxCombo};
    }
};

TEST_F(LiveWholeTest, AutoplayPlaysTheTwoHundredNoteChartWithoutGoodBadOrMiss) {
    const RecordList rows = writeAndRead(twoHundredNotes());
    ASSERT_EQ(rows.size(), twoHundredNotes().size());
    engine::Random::seed(42);
    Rig first;
    const Outcome a = autoplayLive(rows, first);
    EXPECT_EQ(a.counts[2] + a.counts[3] + a.counts[4], 0);
    EXPECT_GT(a.counts[0], a.counts[1]);
    EXPECT_GT(a.counts[1], 0);
    // Every note judged once: 200 counted notes, plus the chain's counted "15" piece.
    EXPECT_EQ(a.counts[0] + a.counts[1], 201);
    EXPECT_EQ(a.maxCombo, 201);
    EXPECT_EQ(first.screen.sprites, 0);
    EXPECT_EQ(first.screen.trailSprites, 0);
    EXPECT_TRUE(first.chart.activeTrail.empty());

    // The same pinned random source gives the same live.
    engine::Random::seed(42);
    Rig second;
    EXPECT_EQ(autoplayLive(rows, second), a);
}

// What an autoplay live judges against the notes it counts, on a hold of three cells (head and
// release), a chain 4 / 5 / 15 and a two-lane multi-tap: 5 notes. The chain's "15" piece is judged
// without being a note; a "5" piece drawn MISS is missed without damage but still counts a MISS; a
// hold whose head is drawn MISS is missed once, its release never judged; the pieces of a chain
// whose head is drawn MISS are still taken by autoplay before the head has passed.
TEST_F(LiveWholeTest, AutoplayJudgementsAgainstTheCountedNotes) {
    struct Case {
        const char* name;
        int missLane;  // the lane whose draws are MISS, -1 none
        int judged, misses, lifeLost;
    } cases[] = {{"every note taken", -1, 6, 0, 0},  {"hold head missed", 0, 5, 1, 2},
                 {"chain head missed", 2, 6, 1, 2},  {"5 piece missed", 3, 7, 1, 0},
                 {"15 piece missed", 4, 6, 1, 2},    {"multi-tap missed", 5, 6, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.setWeights({{"PERFECT", 1}});
        if (c.missLane >= 0) rig.lottery.laneAutoRatios[size_t(c.missLane)] = LiveUnitRules::withTotalLot({{"MISS", 1}});
        rig.build({cell(24, 0, "2"), cell(25, 0, "2"), cell(26, 0, "2"), cell(48, 2, "4"), cell(49, 3, "5"),
                   cell(50, 4, "15"), row(72, {"", "", "", "", "", "3", "3"}), cell(96, 0, "-1")});
        ASSERT_EQ(rig.chart.noteCount, 5);
        rig.play.isAutoplay = true;
        rig.startPlaying();
        for (int f = 0; f < 60 * 8 && rig.screen.endGameCalls == 0; ++f) rig.frame();
        EXPECT_EQ(rig.screen.endGameCalls, 1);
        const std::array<int, 5>& counts = rig.play.score.judgeCount;
        EXPECT_EQ(counts[0] + counts[1] + counts[2] + counts[3] + counts[4], c.judged);
        EXPECT_EQ(counts[4], c.misses);
        EXPECT_EQ(rig.play.score.lifeMax - rig.play.score.life, c.lifeLost);
    }
}

TEST_F(LiveWholeTest, ScriptedTouchesPlayAHoldAChainAndAMultiTap) {
    Rig rig;
    // Hold in lane 2 from 1.0 s to 1.5 s, chain 4 / 5 / 14 in lanes 4, 5, 6 at 2.0, 2.125,
    // 2.25 s, multi-tap in lanes 0 and 1 at 3.0 s; end marker at 4.0 + 3.0 s.
    rig.build({cell(24, 2, "2"), cell(36, 2, "2"), cell(48, 4, "4"), cell(51, 5, "5"), cell(54, 6, "14"),
               row(72, {"3", "3", "", "", "", "", ""}), cell(96, 0, "-1")});
    ASSERT_EQ(rig.chart.noteCount, 5);
    rig.startPlaying();
    // Frame by frame; the touch script keyed by the frame number (frame f runs at f / 60 s).
    for (int f = 0; f < 60 * 8 && rig.screen.endGameCalls == 0; ++f) {
        switch (f) {
            case 60: rig.press(2, 1); break;                     // hold head at 1.0 s
            case 90: rig.lift(2, 1); break;                      // release at 1.5 s
            case 120: rig.press(4, 2); break;                    // chain head at 2.0 s
            case 127: rig.moveTo(2, laneX(5), kLaneY); break;    // slides on at 2.117 s
            case 135: rig.moveTo(2, laneX(6), kLaneY); break;    // 2.25 s
            case 136: rig.up(2, laneX(6), kLaneY); break;
            case 180: rig.play.onTouchesBegan({{3, laneX(0), kLaneY}, {4, laneX(1), kLaneY}}); break;
            default: break;
        }
        rig.frame();
    }
    EXPECT_EQ(rig.screen.endGameCalls, 1);
    EXPECT_EQ(rig.play.score.judgeCount[4], 0);
    EXPECT_EQ(rig.play.score.judgeCount[3], 0);
    // head, release, chain head, the 14 piece, two multi-tap lanes
    EXPECT_EQ(rig.play.score.judgeCount[0] + rig.play.score.judgeCount[1] + rig.play.score.judgeCount[2], 6);
    EXPECT_EQ(rig.play.score.maxCombo, 6);
    EXPECT_EQ(rig.play.liveState, LiveState::FullComboAnimation);
}

// A hold released long before its end, an autoplay hold (its end taken on the early edge of its
// window) and a hold whose head is missed: each finishes while its trail is still on screen, and
// the trail keeps reading its parent note. Run under AddressSanitizer this reads no freed memory.
TEST_F(LiveWholeTest, FinishedHoldsKeepTheirTrailsParentAlive) {
    struct Case {
        const char* name;
        bool autoplay;
        int pressFrame, liftFrame;  // -1: never
    } cases[] = {{"early release", false, 60, 70}, {"autoplay", true, -1, -1}, {"missed head", false, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.setWeights({{"GOOD", 1}});  // autoplay takes on the GOOD window's early edge
        // A long hold in lane 3 from 1.0 s to 3.0 s (a run of one row per tick: trail all the way).
        RecordList rows;
        for (int t = 24; t <= 72; ++t) rows.push_back(cell(t, 3, "2"));
        rows.push_back(cell(120, 0, "-1"));
        rig.build(rows);
        ASSERT_FALSE(rig.chart.trailList.empty());
        rig.play.isAutoplay = c.autoplay;
        rig.startPlaying();
        bool finishedWithTrailOnScreen = false;
        auto inWalk = [&rig]() {
            return std::find(rig.chart.activeNotes.begin(), rig.chart.activeNotes.end(), rig.chart.noteList[0]) !=
                   rig.chart.activeNotes.end();
        };
        for (int f = 0; f < 60 * 10 && rig.screen.endGameCalls == 0; ++f) {
            if (f == c.pressFrame) rig.press(3);
            if (f == c.liftFrame) rig.lift(3);
            const bool wasInWalk = inWalk();
            const int trailBefore = rig.screen.trailSprites;
            rig.frame();
            // Finished in this frame while pieces of its trail were on screen.
            if (wasInWalk && !inWalk() && trailBefore > 0) finishedWithTrailOnScreen = true;
        }
        EXPECT_TRUE(finishedWithTrailOnScreen);
        EXPECT_EQ(rig.screen.trailSprites, 0);
        EXPECT_EQ(rig.screen.endGameCalls, 1);
    }
}

// CharaSkill::init on skill tables written by the content tool: no row gives kind 0, kind 8 stops
// before its condition, and the condition is time, else combo, else PERFECT count, else note count.
TEST_F(LiveWholeTest, SkillInitReadsTheSkillRow) {
    testsupport::ContentFixture content(testsupport::ContentFixture::Dirs::Current);
    auto table = [&content](int kind, const json& conditions) {
        json row = {{"ID", 3}, {"LEVEL", 2}, {"PERCENTAGE", 40}};
        row.update(conditions);
        ASSERT_TRUE(content.writeTable("master_skill" + std::to_string(kind) + ".json", json::array({row})));
    };
    table(1, {{"CONDITION_TIME", 10}, {"CONDITION_COMBO", 30}});
    table(2, {{"CONDITION_TIME", 0}, {"CONDITION_COMBO", 30}, {"CONDITION_PERFECT", 5}});
    table(3, {{"CONDITION_PERFECT", 5}, {"CONDITION_NODE_COUNT", 9}});
    table(4, {{"CONDITION_NODE_COUNT", 9}});
    table(5, {{"CONDITION_TIME", 0}});
    table(8, {{"CONDITION_TIME", 10}});
    DataMaster::getInstance()->clearCache();
    struct Case {
        int kind, subId, level;
        int skillKind, conditionKind, percentage;
    } cases[] = {{1, 3, 2, 1, 0, 40}, {2, 3, 2, 2, 1, 40}, {3, 3, 2, 3, 2, 40}, {4, 3, 2, 4, 3, 40},
                 {5, 3, 2, 0, 0, 40}, {6, 3, 2, 0, 0, 0},  {1, 3, 9, 0, 0, 0},  {8, 3, 2, 8, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.level);
        CharaSkill skill;
        skill.init(c.kind, c.subId, c.level, 501, 1);
        EXPECT_EQ(skill.skillKind, c.skillKind);
        EXPECT_EQ(skill.conditionKind, c.conditionKind);
        EXPECT_EQ(skill.percentage, c.percentage);
        EXPECT_EQ(skill.charaId, 501);
        EXPECT_EQ(skill.cardStatus, 1);
    }
}
