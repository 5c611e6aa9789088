// Skills, the cut-in, the four sequences, autoplay and the pop-up descriptions.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "scenes/live/LiveAutoplay.h"
#include "scenes/live/LivePausePopups.h"
#include "scenes/live/LiveSkillRules.h"
#include "scenes/live/play/LivePlayRig.h"

using namespace liveplay;

namespace {
struct RandomGuard {
    RandomGuard() { engine::Random::reset(); }
    ~RandomGuard() { engine::Random::reset(); }
};
}  // namespace

TEST(LiveSkills, ConditionsRollEveryCallAndFireBelowThePercentage) {
    RandomGuard guard;
    CharaSkill combo;
    combo.skillKind = 2;
    combo.conditionKind = 1;
    combo.percentage = 50;
    combo.skillRow = {{"CONDITION_COMBO", 30}, {"DURATION", 5.0f}, {"COMBO_UP", 10}};
    // Combo 29, 30 (roll 49: fires), 31..59 (no roll counts), 0, 30 again (roll 50: no fire), 60
    // (roll 0: fires).
    std::vector<uint32_t> rolls(40, 99);
    rolls[1] = 149;  // 149 % 100 = 49
    engine::Random::scriptArc4(rolls);
    EXPECT_FALSE(LiveSkillRules::checkSkillCondition(combo, 0.0f, 29, 0, 0));
    EXPECT_TRUE(LiveSkillRules::checkSkillCondition(combo, 0.0f, 30, 0, 0));
    EXPECT_TRUE(combo.active);
    EXPECT_EQ(combo.remainingTime, 5.0f);
    for (int c = 31; c <= 59; c += 7) EXPECT_FALSE(LiveSkillRules::checkSkillCondition(combo, 0.0f, c, 0, 0));
    EXPECT_EQ(engine::Random::scriptedArc4Left(), rolls.size() - 7u);  // every call rolled
    engine::Random::scriptArc4({0, 50, 0});
    EXPECT_FALSE(LiveSkillRules::checkSkillCondition(combo, 0.0f, 0, 0, 0));
    EXPECT_FALSE(LiveSkillRules::checkSkillCondition(combo, 0.0f, 30, 0, 0));  // rolled 50
    EXPECT_TRUE(LiveSkillRules::checkSkillCondition(combo, 0.0f, 60, 0, 0));

    // Kinds 0 and 8 return before the roll.
    CharaSkill none;
    none.skillKind = 8;
    engine::Random::scriptArc4({7});
    EXPECT_FALSE(LiveSkillRules::checkSkillCondition(none, 1.0f, 30, 30, 30));
    EXPECT_EQ(engine::Random::scriptedArc4Left(), 1u);

    // A time condition counts frame time; durations run down in useSkill.
    CharaSkill timed;
    timed.skillKind = 1;
    timed.conditionKind = 0;
    timed.percentage = 100;
    timed.skillRow = {{"CONDITION_TIME", 0.05f}, {"DURATION", 0.04f}};
    engine::Random::scriptArc4({0, 0, 0, 0});
    EXPECT_FALSE(LiveSkillRules::checkSkillCondition(timed, 0.03f, 0, 0, 0));
    EXPECT_TRUE(LiveSkillRules::checkSkillCondition(timed, 0.03f, 0, 0, 0));
    EXPECT_EQ(timed.timeAccumulator, 0.0f);
    LiveSkillRules::useSkill(timed, 0.03f);
    EXPECT_TRUE(timed.active);
    LiveSkillRules::useSkill(timed, 0.03f);
    EXPECT_FALSE(timed.active);
    EXPECT_EQ(timed.remainingTime, 0.0f);
}

TEST(LiveSkills, StepAppliesEffectsCutInsAndOneVoice) {
    RandomGuard guard;
    Rig rig;
    rig.build({cell(2400, 0, "1")});
    rig.startPlaying();
    // Member 0 (lane 3) life up 5 in the song's group; member 1 (lane 4) score plus outside it;
    // both on a note-count condition of 1, so they fire as the first note comes on screen.
    rig.addSkill(4, {{"VALUE", 5}, {"CONDITION_NODE_COUNT", 1}, {"PERCENTAGE", 100}}, 4);
    rig.addSkill(7, {{"VALUE", 10}, {"CONDITION_NODE_COUNT", 1}, {"PERCENTAGE", 100}});
    rig.play.skipIntroLanes = {3};
    rig.play.totalVocal = 1000.0f;
    rig.play.totalPerform = 2000.0f;
    rig.play.totalVisual = 3000.0f;
    rig.play.scoreCoefficient = 1.5f;
    rig.play.score.life = 98;
    rig.play.judgedCount = 1;
    rig.frame();
    EXPECT_EQ(rig.play.score.life, 100);
    EXPECT_EQ(rig.play.score.score, std::ceil((10.0f / 100.0f) * ((1000.0f + 2000.0f + 3000.0f) * 1.5f)));
    EXPECT_EQ(rig.screen.count("cutin 0 left 12"), 1);
    EXPECT_EQ(rig.screen.count("cutin 1"), 0);  // outside the group: no cut-in and no voice
    EXPECT_EQ(rig.screen.count("se liveskill_girl1_"), 1);
    EXPECT_EQ(rig.play.skillVoiceCooldown, 120);
    EXPECT_EQ(rig.screen.count("icon 0 on"), 1);
    // The life-up indicator stays lit for 180 frames.
    int lit = 1;
    for (int f = 0; f < 200; ++f) {
        rig.frame();
        if (rig.screen.count("indicator 2 off") == 0) ++lit;
    }
    EXPECT_EQ(lit, 180);
    EXPECT_EQ(rig.screen.count("indicator 2 on"), 1);

    // Two skills shown in consecutive frames play one voice.
    Rig two;
    two.build({cell(2400, 0, "1")});
    two.startPlaying();
    two.play.skipIntroLanes = {3, 4};
    two.addSkill(2, {{"CONDITION_COMBO", 1}, {"PERCENTAGE", 100}, {"DURATION", 5.0f}});
    two.addSkill(2, {{"CONDITION_COMBO", 2}, {"PERCENTAGE", 100}, {"DURATION", 5.0f}});
    two.play.score.combo = 1;
    two.frame();
    two.play.score.combo = 2;
    two.frame();
    EXPECT_EQ(two.screen.count("cutin"), 2);  // member 0 left, member 1 right
    EXPECT_EQ(two.screen.count("se liveskill"), 1);
    // Both combo-up skills add their bonus to the frame's summary.
    EXPECT_EQ(two.party.comboRateBonus, 0.0f);  // COMBO_UP 0
}

TEST(LiveCutIns, SidesBusyTimeAndPieces) {
    RandomGuard guard;
    Rig rig;
    LiveCutIn& c = rig.play.cutIn;
    EXPECT_TRUE(c.show(0, 1, 1136, 640, rig.screen));
    EXPECT_TRUE(c.show(1, 1, 1136, 640, rig.screen));
    EXPECT_FALSE(c.show(2, 1, 1136, 640, rig.screen));  // a third within 1.7 s
    EXPECT_EQ(rig.screen.log, (std::vector<std::string>{"cutin 0 left 6", "cutin 1 right 6"}));
    for (int f = 0; f < 101; ++f) rig.screen.tick(kDt);  // 1.683 s
    EXPECT_TRUE(c.isSkillCutInOff);
    rig.screen.tick(kDt);
    EXPECT_FALSE(c.isSkillCutInOff);
    EXPECT_FALSE(c.isSkillCutInOff2);
    // Member 5 with the right side busy: nothing, even with the left free.
    c.isSkillCutInOff2 = true;
    EXPECT_FALSE(c.show(5, 1, 1136, 640, rig.screen));
    EXPECT_FALSE(c.isSkillCutInOff);

    // Pieces: UR 12 at 1.2; the draws in order texture, scale, opacity, x, y, fade-in, rise.
    engine::Random::scriptArc4({5, 49, 0, 1200, 400, 4, 299});
    std::vector<CutInPiece> ur = LiveCutIn::drawPieces(4, 1136, 640);
    ASSERT_EQ(ur.size(), 12u);
    EXPECT_EQ(ur[0].texture, 2);
    EXPECT_EQ(ur[0].scale, 1.2f * (49.0f / 100.0f + 0.5f));
    EXPECT_EQ(ur[0].opacity, 127);
    EXPECT_EQ(ur[0].x, float(1200 % 1136));
    EXPECT_EQ(ur[0].y, float(400 % 320));
    EXPECT_EQ(ur[0].fadeIn, 4.0f / 100.0f + 0.05f);
    EXPECT_EQ(ur[0].rise, 640.0f + 299.0f);
    EXPECT_EQ(LiveCutIn::piecesFor(2).count, 8);
    EXPECT_EQ(LiveCutIn::piecesFor(3).factor, 1.2f);
    EXPECT_EQ(LiveCutIn::piecesFor(1).count, 6);
    EXPECT_EQ(LiveCutIn::drawPieces(1, 0.0f, 0.0f)[0].x, 0.0f);  // no screen: no remainder by zero

    // Cut-ins switched off: both sides busy for the whole live.
    Rig off;
    off.play.cutIn.isSkillCutInOff = off.play.cutIn.isSkillCutInOff2 = true;
    EXPECT_FALSE(off.play.cutIn.show(0, 4, 1136, 640, off.screen));
    EXPECT_FALSE(off.play.cutIn.show(6, 4, 1136, 640, off.screen));
    EXPECT_TRUE(off.screen.log.empty());
}

TEST(LiveSequences, StartFailFullComboAndClear) {
    RandomGuard guard;
    Rig rig;
    rig.build({cell(2400, 0, "1")});
    rig.play.liveState = LiveState::StartAnimation;
    int frames = 0;
    while (rig.play.liveState == LiveState::StartAnimation && frames < 200) {
        rig.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 102);  // 1.7 s after the first frame
    EXPECT_EQ(rig.screen.log, (std::vector<std::string>{"startCaption first", "startMusic",
                                                        "firstStartNodes", "autoLabel 3 off", "autoLabel 4 off",
                                                        "autoLabel 2 off", "autoLabel 5 off", "autoLabel 1 off",
                                                        "autoLabel 6 off", "autoLabel 0 off"}));
    EXPECT_EQ(rig.play.liveState, LiveState::Playing);
    EXPECT_FALSE(rig.play.isFirstStart);

    // The failure's end call at 2.25 s, by the live's kind.
    struct Case {
        bool tutorialEnd, checkPlay;
        int step;
        const char* popup;
    } cases[] = {{true, false, 0, "popup 17"}, {false, false, 2, "popup 15"}, {false, false, 3, "popup 19"},
                 {true, true, 0, "popup 15"}};
    for (const Case& c : cases) {
        Rig f;
        f.play.config.isTutorialEnd = c.tutorialEnd;
        f.play.config.isCheckPlay = c.checkPlay;
        f.play.config.tutorialStep = c.step;
        f.play.liveState = LiveState::FailedAnimation;
        f.frame();
        EXPECT_EQ(f.play.liveState, LiveState::Waiting);
        EXPECT_EQ(f.play.resumeState, LiveState::FailedAnimation);
        EXPECT_EQ(f.screen.count("se livemiss_girl1_"), 1);
        f.frames(133);  // 2.233 s
        EXPECT_EQ(f.screen.count("popup"), 0);
        f.frame();
        EXPECT_EQ(f.screen.count(c.popup), 1) << c.popup;
        EXPECT_EQ(f.screen.count("grantContinueItem"), std::string(c.popup) == "popup 17" ? 1 : 0);
    }

    // Full combo lasts 1.7 s, then the clear sequence, whose end call at 2.5 s gives Reporting;
    // the clear particles show once.
    Rig end;
    end.play.liveState = LiveState::FullComboAnimation;
    int n = 0;
    while (end.play.liveState != LiveState::Reporting && n < 400) {
        end.frame();
        ++n;
    }
    EXPECT_EQ(end.play.liveState, LiveState::Reporting);
    EXPECT_EQ(n, 102 + 150);  // 1.7 s, then 2.5 s
    EXPECT_EQ(end.screen.count("simple se_full_combo"), 1);
    EXPECT_EQ(end.screen.count("clearParticles"), 1);
    EXPECT_EQ(end.screen.count("clearCaption"), 1);
}

TEST(LiveAutoplaySwitch, LabelsSwitchAndBlockingLayer) {
    RandomGuard guard;
    Rig rig;
    rig.setWeights({{"PERFECT", 70}, {"GREAT", 20}, {"GOOD", 5}, {"BAD", 3}, {"MISS", 2}});
    rig.build({cell(2400, 0, "1")});
    rig.play.isAutoplay = true;
    rig.play.liveState = LiveState::StartAnimation;
    rig.frames(102);
    EXPECT_EQ(rig.screen.count("autoLabel"), 7);
    EXPECT_EQ(rig.screen.labelTexts[3], (std::vector<std::string>{"PERFECT 70%", "GREAT 20%", "GOOD 5%", "BAD 3%",
                                                                  "MISS 2%", "コンボ継続 90%", "エナジー減少 5%"}));
    EXPECT_EQ(7.0f * (LiveAutoplay::kLabelFadeIn + LiveAutoplay::kLabelStay + LiveAutoplay::kLabelFadeOut), 21.0f);
    // An eight-row lane table walks seven rows only.
    Rig eight;
    eight.play.setLaneTable(laneTable(8));
    eight.play.isAutoplay = true;
    eight.play.liveState = LiveState::StartAnimation;
    eight.frames(102);
    EXPECT_EQ(eight.screen.count("autoLabel"), 7);

    // The switch acts only in Playing: it flips, applies, pauses; "onResume" follows 0.5 s later.
    Rig sw;
    sw.build({cell(2400, 0, "1")});
    sw.play.autoplayRect = engine::Rect(1000, 20, 60, 60);
    sw.play.pauseRect = engine::Rect(1060, 560, 60, 40);
    sw.play.liveState = LiveState::StartAnimation;
    sw.play.stateFrame = 1;
    sw.down(1, 1030, 50);
    EXPECT_FALSE(sw.play.isAutoplay);
    sw.startPlaying();
    sw.down(2, 1030, 50);
    EXPECT_TRUE(sw.play.isAutoplay);
    EXPECT_EQ(sw.play.liveState, LiveState::Waiting);
    EXPECT_EQ(sw.screen.count("autoplay on"), 1);
    EXPECT_EQ(sw.screen.count("pauseSong"), 1);
    sw.frames(29);
    EXPECT_EQ(sw.screen.count("event onResume"), 0);
    sw.frame();
    EXPECT_EQ(sw.screen.count("event onResume"), 1);
    EXPECT_EQ(sw.play.liveState, LiveState::StartAnimation);

    // With autoplay on the blocking layer takes every touch: no lane, no stick sound; the pause
    // button still pauses.
    sw.play.liveState = LiveState::Playing;
    sw.screen.log.clear();
    sw.down(3, laneX(2), kLaneY);
    sw.play.blockLayerTouchBegan(laneX(2), kLaneY);
    EXPECT_EQ(sw.play.input.tapState[2], 0);
    EXPECT_TRUE(sw.screen.log.empty());
    sw.play.blockLayerTouchBegan(1080, 580);
    EXPECT_EQ(sw.play.liveState, LiveState::Waiting);
    EXPECT_EQ(sw.screen.count("popup 12"), 1);
}

TEST(LivePopups, Descriptions) {
    Record check = LivePausePopups::pause(true, false, "T", 3);
    EXPECT_EQ(check.at("type").asInt(), 14);
    EXPECT_EQ(check.at("title").asString(), "一時停止");
    EXPECT_EQ(check.at("message").asString(), "確認演奏をやめますか？");
    EXPECT_EQ(check.at("negativeSelector").asString(), "onExitFromCheckPlay");
    Record pause = LivePausePopups::pause(false, true, "TITLE", 3);
    EXPECT_EQ(pause.at("type").asInt(), 12);
    EXPECT_EQ(pause.at("message").asString(), "TITLE\nHARD");
    EXPECT_EQ(pause.at("positiveSelector").asString(), "onResume");
    EXPECT_EQ(LivePausePopups::pause(false, false, "T", 1).at("type").asInt(), 13);

    Record plain = LivePausePopups::confirm(0, 0, 0);
    EXPECT_EQ(plain.at("type").asInt(), 20);
    EXPECT_EQ(plain.at("notice").asString(), "");
    EXPECT_EQ(plain.at("negativeSelector").asString(), "onPasue");
    Record both = LivePausePopups::confirm(1, 5, 1);
    EXPECT_EQ(both.at("notice").asString(),
              "※スターPt.ブーストも失われます。\n※本日分の課題楽曲としても再チャレンジできなくなります。\n");
    EXPECT_EQ(both.at("negativeSelector").asString(), "onContinuePop");
    EXPECT_EQ(both.at("positiveSelector").asString(), "exitGame");

    Record cont = LivePausePopups::continuePopup(true);
    EXPECT_EQ(cont.at("type").asInt(), 17);
    EXPECT_EQ(cont.at("message").asString(),
              "エナジーが0になってしまいました。\nダイヤを20個使用して\nエナジー全快で再開しますか？");
    Record tut = LivePausePopups::continuePopup(false);
    EXPECT_EQ(tut.at("type").asInt(), 19);
    EXPECT_EQ(tut.count("negativeSelector"), 0u);
    EXPECT_EQ(LivePausePopups::tutorialEnd().at("message").asString(),
              "ゲームの遊び方は分かったかな？\n「もう一度」で\n再度練習ができます。");
    EXPECT_EQ(LivePausePopups::checkPlayEnd().at("title").asString(), "確認演奏");
}
