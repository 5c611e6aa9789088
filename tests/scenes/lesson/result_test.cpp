// The lesson result inside the lesson scene, stepped frame by frame: the phases of a lesson and of
// an evolve, the fill with its meter sound, the announcements, the skip and the close.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "TrainingFixture.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/MainThread.h"
#include "platform/Sprite.h"
#include "platform/audio/AudioEngine.h"
#include "scenes/lesson/GameLessonTopScene.h"
#include "scenes/lesson/NodeGameLessonResult.h"
#include "support/Harness.h"

namespace lessontest {
namespace {

using records::intOf;
using P = NodeGameLessonResult;

// Every level needs 240 experience but level 7, which has no row (its need reads 0).
constexpr int kNeed = 240;

// Builds a result from two records, the card before and after, and watches the panel frame by
// frame. SetUp gives the levels one equal need, so the frame counts in the tests can be worked out
// from the experience alone.
class ResultTest : public TrainingTest {
protected:
    void SetUp() override {
        TrainingTest::SetUp();
        nlohmann::json levels = nlohmann::json::array();
        for (int level = 1; level <= 100; ++level) {
            if (level == 7) continue;
            nlohmann::json row = {{"LEVEL", level}};
            for (const char* suffix : {"N", "R", "SR", "UR"}) {
                row[std::string("EXP_") + suffix] = kNeed;
                row[std::string("COIN_") + suffix] = 7 * level;
            }
            levels.push_back(row);
        }
        ASSERT_TRUE(content->writeTable("master_level.json", levels));
        // Must follow the writing of the table, or level rows already read would stay in use.
        DataMaster::getInstance()->clearCache();
        // The meter sound plays only when its file is there.
        std::filesystem::create_directories(assetsDir() + "sound/se");
        std::ofstream(assetsDir() + "sound/se/se_meter_up.mp3") << "meter";
    }

    // The card of master 2001 (rarity 1, caps 30 and 40; level-up raises 1, 2, 3) as it was.
    static Record before(const Record& columns = {}) {
        // A full set of columns comes first and the given ones replace it, so a case names only
        // what differs.
        Record row = {{"ID", 1},      {"CHARA_ID", masterCard(1)}, {"LEVEL", 1},     {"LEVEL_EXP", 0},
                      {"LIFE", 100},  {"VOCAL", 100},              {"PERFORM", 100}, {"VISUAL", 100},
                      {"LOVE", 20},   {"SKILL_LEVEL", 1},          {"STATUS", 0},    {"LEVEL_MAX", 30}};
        for (const auto& [key, value] : columns) row[key] = value;
        return row;
    }
    // Starts from the earlier card, so columns not named count as unchanged. That is why cases
    // with a special start pass the same changes to before() here too. The defaults, girl 1 and
    // result type 0 for a lesson, are set before the given columns and can be replaced by them.
    static Record after(const Record& from, const Record& columns) {
        Record row = from;
        row["GIRL_NO"] = 1;
        row["RESULT_TYPE"] = 0;
        for (const auto& [key, value] : columns) row[key] = value;
        return row;
    }

    // The result of the two records, made by the scene's owner as the animation's end makes it.
    P* open(const Record& was, const Record& is, Base* owner = nullptr) {
        // Both records have to be stored before the panel is created, since they are its only
        // input.
        du()->lessonBaseBefore = was;
        du()->lessonResult = is;
        if (!owner) {
            // The scene is opened once and kept, so later panels of the same test skip the wait. A
            // test that passes its own owner opens no scene.
            if (!scene) {
                scene = openScene(60);
                // The scene's own requests end before the result opens: a reply that came during
                // the result's frames would build the scene's screen over it.
                runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
            }
            owner = scene;
        }
        P* panel = P::createWithParent(owner);
        owner->addChild(panel, 5);
        return panel;
    }

    // The phase after each frame, as runs of (phase, frames), until the panel is done; watch sees
    // the panel after every frame.
    static std::vector<std::pair<int, int>> runs(P* panel, const std::function<void()>& watch = {}) {
        // Turns the frames into runs: 17 frames in phase 0 and then 60 in phase 1 become {0, 17},
        // {1, 60}. It stops at the first frame of kDone, so that run has length 1. The limit of
        // 2000 makes a panel that never ends fail the comparison instead of hanging the test.
        std::vector<std::pair<int, int>> out;
        for (int frame = 0; frame < 2000 && (out.empty() || out.back().first != P::kDone); ++frame) {
            testsupport::step();
            if (watch) watch();
            if (!out.empty() && out.back().first == panel->phase)
                ++out.back().second;
            else
                out.push_back({panel->phase, 1});
        }
        return out;
    }

    static int count(const std::vector<std::string>& list, const std::string& name) {
        return static_cast<int>(std::count(list.begin(), list.end(), name));
    }
    // Joins the row's labels in order, because one line such as "6/30(+5)" is made of several
    // labels with their own colours.
    static std::string rowText(const LabelRow& row) {
        std::string text;
        for (const engine::Label* label : row.labels) text += label->getString();
        return text;
    }

    // Null until open() is first called without an owner.
    GameLessonTopScene* scene = nullptr;
};

using Runs = std::vector<std::pair<int, int>>;

// Runs each case from opening to kDone and compares the complete list of phases, so one frame more
// or less fails. The check of each case then looks at the final values and at the sounds it
// played.
TEST_F(ResultTest, PhasesFrameByFrame) {
    struct Case {
        const char* name;
        Record was, is;
        Runs expected;
        std::function<void(ResultTest&, P*, const std::vector<std::string>& effects)> check;
    };
    // Each level fills for 60 frames and then shows its rise for 60. The tail is the one-frame
    // fill at level 6, which has no experience to add, then the skill check and the end.
    Runs fiveLevels = {{0, 17}};
    for (int i = 0; i < 5; ++i) {
        fiveLevels.push_back({1, 60});
        fiveLevels.push_back({2, 60});
    }
    for (const auto& tail : Runs{{1, 1}, {3, 1}, {8, 1}}) fiveLevels.push_back(tail);

    const Case cases[] = {
        {"one level from 30 to 150", before({{"LEVEL_EXP", 30}}), after(before({{"LEVEL_EXP", 30}}), {{"LEVEL_EXP", 150}}),
         {{0, 17}, {1, 60}, {3, 1}, {8, 1}},
         [](ResultTest&, P* p, const std::vector<std::string>& effects) {
             // The gain is 150 - 30 = 120, spread over 60 frames at 2 a frame. What remains is 240
             // - 150 = 90, and the bar is 150 x 150 / 240 = 93.75 wide.
             EXPECT_FLOAT_EQ(p->exp, 150.0f);
             EXPECT_EQ(count(effects, "se_meter_up"), 1);
             EXPECT_FALSE(p->lvUpImage->isVisible());
             EXPECT_EQ(rowText(p->remainingRow), "あと90");
             EXPECT_FLOAT_EQ(p->expBar->getTextureRect().size.width, 150.0f * 150 / kNeed);
         }},
        {"five levels", before(), after(before(), {{"LEVEL", 6}, {"VOCAL", 105}, {"PERFORM", 110}, {"VISUAL", 115}}),
         fiveLevels,
         [](ResultTest&, P* p, const std::vector<std::string>& effects) {
             // Five full levels and the empty stretch at level 6 each start the sound.
             EXPECT_EQ(count(effects, "se_meter_up"), 6) << "each stretch, the last one-frame one too";
             EXPECT_EQ(p->level, 6);
             EXPECT_EQ(rowText(p->levelRow), "6/30(+5)");
             EXPECT_EQ(p->levelRow.labels[3]->getString(), "+5");
             EXPECT_EQ(colourOf(p->levelRow.labels[3]), "ff5a98");
             EXPECT_EQ(colourOf(p->levelRow.labels[0]), "ff5a98");
             // Every level adds 1, 2 and 3 to the three stats, so five levels give 5, 10 and 15,
             // matching the later record.
             EXPECT_EQ(p->vocal, 100 + 5 * 1);
             EXPECT_EQ(rowText(p->vocalRow), "105(+5)");
             EXPECT_EQ(rowText(p->visualRow), "115(+15)");
             EXPECT_EQ(rowText(p->lifeRow), "100") << "no life gain in a lesson";
         }},
        {"skill rise of three", before({{"LEVEL_EXP", 30}}),
         after(before({{"LEVEL_EXP", 30}}), {{"SKILL_LEVEL", 4}}),
         {{0, 17}, {1, 1}, {3, 1}, {4, 60}, {3, 1}, {4, 60}, {3, 1}, {4, 60}, {3, 1}, {8, 1}},
         [](ResultTest&, P* p, const std::vector<std::string>& effects) {
             // Skill level 1 to 4 means three announcements of 60 frames, with one frame of the
             // skill check before each. A last check finds nothing left and ends the result.
             EXPECT_EQ(count(effects, "se_mission_clear"), 3);
             EXPECT_EQ(count(effects, "se_meter_up"), 1);
             EXPECT_EQ(rowText(p->skillRow), "スキル1（Lv.4/10)");
             EXPECT_EQ(colourOf(p->skillRow.labels[1]), "ff5a98");
             EXPECT_EQ(p->skillDetailLabel->getString(), "説明1-4");
             EXPECT_FALSE(p->lvUpImage->isVisible());
         }},
        {"evolve without a higher cap", before({{"STATUS", 0}, {"LEVEL_MAX", 40}}),
         after(before(), {{"RESULT_TYPE", 1}, {"STATUS", 1}, {"LEVEL_MAX", 40}, {"VOCAL", 400}}),
         {{0, 17}, {5, 1}, {8, 1}},
         [](ResultTest&, P* p, const std::vector<std::string>& effects) {
             // The record says 400, but with the cap at 40 before and after, phase 5 goes straight
             // to the end. The count is skipped and the old value stays on screen.
             EXPECT_EQ(p->vocal, 100);
             EXPECT_EQ(p->maxLevel, 40);
             EXPECT_EQ(count(effects, "se_mission_clear"), 0);
             EXPECT_EQ(rowText(p->levelRow), "1/40(+0)");
             EXPECT_EQ(rowText(p->remainingRow), "") << "no remaining experience in evolve mode";
         }},
        {"evolve adding 300 to VOCAL", before(),
         after(before(), {{"RESULT_TYPE", 1}, {"STATUS", 1}, {"LEVEL_MAX", 40}, {"LIFE", 110}, {"VOCAL", 400},
                          {"PERFORM", 130}, {"VISUAL", 140}}),
         {{0, 17}, {5, 1}, {6, 60}, {7, 301}, {8, 1}},
         [](ResultTest&, P* p, const std::vector<std::string>& effects) {
             // The largest gain sets the length: 300 points take 301 frames, while the gains of
             // 10, 30 and 40 must stop at their own targets.
             EXPECT_EQ(p->vocal, 400);
             EXPECT_EQ(p->life, 110);
             EXPECT_EQ(rowText(p->vocalRow), "400(+300)");
             EXPECT_EQ(rowText(p->lifeRow), "110(+10)");
             EXPECT_EQ(rowText(p->levelRow), "1/40(+10)");
             EXPECT_EQ(colourOf(p->levelRow.labels[1]), "ff5a98");
             EXPECT_EQ(count(effects, "se_mission_clear"), 1);
             EXPECT_TRUE(p->lvMaxUpImage->isVisible());
             EXPECT_FLOAT_EQ(p->lvMaxUpImage->getScale(), 1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of played sounds keeps growing across cases, so each case looks only at what
        // came after this mark.
        const size_t effectsBefore = playedEffects().size();
        P* panel = open(c.was, c.is);
        float firstStep = 0.0f;
        int meterId = -1;
        const Runs got = runs(panel, [&] {
            // Keeps the first step that is not 0, because the value may change later in the run.
            if (firstStep == 0.0f && panel->expStep != 0.0f) firstStep = panel->expStep;
            // Remembers the sound's id while it plays; by the end the stored id is back at -1 and
            // would be lost.
            if (du()->meterSoundId != -1) meterId = du()->meterSoundId;
            EXPECT_TRUE(std::isfinite(panel->expBar->getTextureRect().size.width));
        });
        EXPECT_EQ(got, c.expected);
        if (std::string(c.name) == "one level from 30 to 150") {
            EXPECT_FLOAT_EQ(firstStep, 2.0f);
        }
        EXPECT_EQ(du()->meterSoundId, -1) << "the meter sound is stopped";
        if (meterId != -1) {
            // A sound that has really been stopped no longer has a state under its id. Resetting
            // the stored id alone would not pass.
            EXPECT_EQ(engine::AudioEngine::getState(meterId), engine::AudioEngine::AudioState::ERROR);
        }
        const std::vector<std::string> all = playedEffects();
        c.check(*this, panel, std::vector<std::string>(all.begin() + static_cast<long>(effectsBefore), all.end()));
        // Removes the panel so that the next case runs alone in the same scene.
        panel->removeFromParent();
    }
}

// The girl's number picks the voice file, so girl 7 is searched for by name. Result type 2 counts
// as evolve mode just as type 1 does, and the voice has started by the time open() returns.
TEST_F(ResultTest, EvolveModePlaysTheVoiceFirst) {
    auto voices = [] {
        int n = 0;
        for (const std::string& path : playedPaths()) n += path.find("lecture_girl7_1") != std::string::npos;
        return n;
    };
    open(before(), after(before(), {{"GIRL_NO", 7}}))->removeFromParent();
    EXPECT_EQ(voices(), 0) << "no voice in lesson mode";
    open(before(), after(before(), {{"RESULT_TYPE", 2}, {"STATUS", 1}, {"GIRL_NO", 7}}));
    EXPECT_EQ(voices(), 1);
}

// Skipping must end with the same values as watching the five levels to the end, and must also
// stop the meter sound.
TEST_F(ResultTest, TouchDuringTheFillJumpsToTheEnd) {
    P* panel = open(before(), after(before(), {{"LEVEL", 6}, {"VOCAL", 105}, {"PERFORM", 110}, {"VISUAL", 115}}));
    // After the 17 opening frames this is about 23 frames into the first 60-frame fill.
    step(40);
    ASSERT_EQ(panel->phase, P::kExpFill);
    ASSERT_NE(du()->meterSoundId, -1);
    testsupport::touchBegin(100, 100);
    testsupport::touchEnd(100, 100);
    EXPECT_EQ(panel->phase, P::kSkillCheck);
    EXPECT_EQ(panel->level, 6);
    EXPECT_EQ(panel->levelUpCount, 5);
    EXPECT_FLOAT_EQ(panel->exp, 0.0f);
    EXPECT_EQ(panel->vocal, 105);
    EXPECT_EQ(panel->visualGain, 15);
    EXPECT_EQ(du()->meterSoundId, -1);
    // One frame for the skill check and one for the end.
    step(2);
    EXPECT_TRUE(panel->lvUpImage->isVisible());
    EXPECT_FLOAT_EQ(panel->lvUpImage->getScale(), 1.0f);
    EXPECT_EQ(panel->phase, P::kDone);
    // After the fill a touch changes nothing.
    testsupport::touchBegin(100, 100);
    testsupport::touchEnd(100, 100);
    EXPECT_EQ(panel->phase, P::kDone);
}

// Only the fill of a lesson can be skipped. The opening phases take 17 + 1 + 60 = 78 frames, so
// frame 100 lies well inside the count, which must not jump to 400.
TEST_F(ResultTest, TouchInEvolveModeChangesNothing) {
    P* panel = open(before(), after(before(), {{"RESULT_TYPE", 1}, {"STATUS", 1}, {"LEVEL_MAX", 40}, {"VOCAL", 400}}));
    step(100);
    ASSERT_EQ(panel->phase, P::kStatusCount);
    const int vocal = panel->vocal;
    testsupport::touchBegin(100, 100);
    testsupport::touchEnd(100, 100);
    EXPECT_EQ(panel->phase, P::kStatusCount);
    EXPECT_EQ(panel->vocal, vocal);
}

TEST_F(ResultTest, ALevelWithoutANeedIsDrawnFull) {
    // Level 7 has no row: its need reads 0.
    P* panel = open(before({{"LEVEL", 7}}), after(before({{"LEVEL", 7}}), {{"LEVEL_EXP", 0}}));
    // A width worked out as experience / need would divide by 0 here, so the bar is set to its
    // full 150 instead, both on opening and after the run.
    EXPECT_EQ(panel->nextExp, 0);
    EXPECT_FLOAT_EQ(panel->expBar->getTextureRect().size.width, 150.0f);
    runs(panel);
    EXPECT_FLOAT_EQ(panel->expBar->getTextureRect().size.width, 150.0f);
}

// Uses the layer as owner because its log shows which events the close sends.
TEST_F(ResultTest, OkDuringTheFillClosesOnce) {
    P* panel = open(before(), after(before(), {{"LEVEL", 3}}), layer);
    // Closing takes the panel off its parent, which may drop the last other reference. This one
    // keeps the panel alive for the checks that follow.
    engine::RefPtr<P> keep(panel);
    step(30);
    ASSERT_EQ(panel->phase, P::kExpFill);
    ASSERT_NE(du()->meterSoundId, -1);
    layer->events.clear();
    // The fill is still running, so the close itself has to stop the meter sound; no later phase
    // will.
    panel->onClose(nullptr);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"onCloseLessonResult"}));
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(du()->meterSoundId, -1);
    // A few more frames run while the closed panel is still held.
    step(5);
}

}  // namespace
}  // namespace lessontest
