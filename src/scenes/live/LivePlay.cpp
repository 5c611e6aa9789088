// LivePlay: the playing frame, the touch handlers, setJudge, the skill step and the state
// operations (sequences: LiveSequences.cpp; note checks: LiveJudge.cpp).
#include "scenes/live/LivePlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Clock.h"
#include "scenes/live/LivePausePopups.h"
#include "scenes/live/LiveSkillRules.h"

namespace {
using records::intOf;
using records::floatOf;
}  // namespace

LivePlay::LivePlay(LivePlayScreen* screen) : screen_(screen) {}

void LivePlay::bindChart(LiveChart* c) {
    // A null chart unbinds: the note count falls to 0 and both walks and the end marker step do
    // nothing.
    chart = c;
    score.noteCount = c ? c->noteCount : 0;
}

void LivePlay::setLaneTable(const RecordList& lanes) {
    // Holds the full row count even when the table has more rows than there are input lanes; the
    // loop below fills only lanes that exist on both sides.
    laneTableRows = int(lanes.size());
    for (int lane = 0; lane < LiveInput::kLanes && lane < int(lanes.size()); ++lane) {
        const Record& row = lanes[size_t(lane)];
        // The table's y is flipped against the visible height, so config must be filled before
        // this call. With a height of 640, a row at 540 gives a centre at 100.
        input.setLaneCentre(lane, float(intOf(row, "BUTTON_CENTER_X")),
                            config.visibleHeight - float(intOf(row, "BUTTON_CENTER_Y")));
    }
}

bool LivePlay::update(float dt) {
    // One state runs per call. A state set by a handler is picked up by the next call, and Waiting
    // falls to the default, which is how pop-ups hold the live still.
    switch (liveState) {
        case LiveState::StartAnimation: startAnimationUpdate(); return true;
        case LiveState::FailedAnimation: failedAnimationUpdate(); return true;
        case LiveState::FullComboAnimation: fullComboAnimationUpdate(); return true;
        case LiveState::ClearAnimation: clearAnimationUpdate(); return true;
        case LiveState::Playing: processingUpdate(dt); return true;
        default: return false;
    }
}

// ============================================================================ the playing frame

void LivePlay::processingUpdate(float dt) {
    // The order of the steps matters. Skills come before the notes because setJudge scores with
    // the PartySkill that skillStep rebuilds, and the lane input is closed only after both walks,
    // since the note checks read it.
    LivePlayScreen& s = screen();
    // 1. Music start: the live is charged in the first frame the song is seen playing.
    switch (clock.startStep(s.audioState())) {
        case LiveClock::Start::Started:
            // A live whose start was not stored is not played.
            if (!s.consumeStamina()) {
                // Waiting stops further playing frames, so the charge is not tried again on the
                // next one.
                liveState = LiveState::Waiting;
                return;
            }
            s.showSongLabels();
            break;
        case LiveClock::Start::Running: break;
        case LiveClock::Start::LoadError:
            s.openPopup(LivePausePopups::loadError());
            liveState = LiveState::Waiting;
            return;
        case LiveClock::Start::Waiting: return;
    }
    // 2. Play clock.
    if (clock.clockStep(dt, [&s]() { return s.audioTimeMs(); })) {
        // When the song has ended the rest of the frame is skipped, so no note is judged after the
        // closing step has started.
        songOver();
        return;
    }
    // 3. Skills.
    skillStep(dt);
    // 4, 5. Notes and trail.
    walkNotes();
    walkTrail();
    // 6. End marker.
    if (chart) clock.checkEndMarkers(chart->endMarkerList);
    // 7. Judgement picture.
    if (score.judgeShowFrames > 0 && --score.judgeShowFrames == 0) s.hideJudgePictures();
    // 8. Lane flags.
    input.endOfFrame();
    // 9. Skill durations.
    for (CharaSkill* skill : charaSkills)
        if (skill) skill->useSkill(dt);
}

void LivePlay::walkNotes() {
    if (!chart) return;
    std::vector<Panel*>& notes = chart->activeNotes;
    const float now = clock.musicTime;
    // Needs the list ordered with the earliest appearTime at the back. With times 3.0, 2.0, 1.0
    // and now at 1.5, the note at 1.0 is checked and the walk stops at 2.0. Going backwards also
    // makes the erase below harmless to the indices still to come.
    for (size_t i = notes.size(); i-- > 0;) {
        Panel* note = notes[i];
        if (note->appearTime > now) break;
        bool finished = false;
        switch (note->kind) {
            case PanelKind::kSingle:
                // This break leaves the switch, not the loop: the note is passed over with
                // finished still false, and the walk goes on.
                if (note->state != 0 && note->state != 1) break;
                ++notesChecked;
                judge.checkSinglePanel(note, now);
                finished = note->state == 2 || note->state == 3;
                break;
            case PanelKind::kLong:
                if (note->state == 3 || note->tailState == 3) break;
                ++notesChecked;
                judge.checkLongTapPanel(note, now);
                // A long note leaves the list when either end reaches state 3, or when both ends
                // are at 2. A head at 2 with its tail still open stays, so the tail can be judged
                // in later frames.
                finished = note->state == 3 || note->tailState == 3 || (note->state == 2 && note->tailState == 2);
                break;
            case PanelKind::kMultiTap:
            case PanelKind::kMultiFlick:
            case PanelKind::kMultiFast:
                if (note->multiDone) break;
                ++notesChecked;
                judge.checkMultiTapPanel(note, now);
                finished = note->multiDone;
                break;
            case PanelKind::kSwipe:
                // Swipe pieces stay in the list once hit or missed and are passed over.
                if (note->state != 0 && note->state != 1) break;
                ++notesChecked;
                judge.checkSwipePanel(note, now);
                break;
            default: break;
        }
        // Out of the walk only: the chart frees every note with the scene.
        if (finished) notes.erase(notes.begin() + std::ptrdiff_t(i));
    }
}

void LivePlay::walkTrail() {
    if (!chart) return;
    std::vector<Panel*>& trail = chart->activeTrail;
    const float now = clock.musicTime;
    // Same back-to-front order as the notes. Only pieces that reach state 3 in their step are
    // erased; those in any other settled state stay and are skipped by the test below.
    for (size_t i = trail.size(); i-- > 0;) {
        Panel* piece = trail[i];
        if (piece->appearTime > now) break;
        if (piece->state != 0 && piece->state != 1) continue;
        ++trailStepped;
        judge.checkLocus(piece, now);
        if (piece->state == 3) trail.erase(trail.begin() + std::ptrdiff_t(i));
    }
}

void LivePlay::songOver() {
    if (config.isTutorialEnd) {
        if (config.isCheckPlay)
            showCheckPlayEndConfirmPop();
        else
            screen().endGame(0);
    } else if (config.tutorialStep == 3) {
        // Tutorial step 3 settles like a normal live; the other unfinished steps offer a retry
        // instead.
        screen().endGame(0);
    } else {
        showTutorialEndConfirmPop();
    }
}

bool LivePlay::endGameState() {
    stateFrame = 0;
    // GREATs do not break a full combo, and neither does an empty tally: with no judgement at all
    // the three counts are 0 and the answer is true.
    const bool fullCombo = score.judgeCount[2] == 0 && score.judgeCount[3] == 0 && score.judgeCount[4] == 0;
    liveState = fullCombo ? LiveState::FullComboAnimation : LiveState::ClearAnimation;
    return fullCombo;
}

// ============================================================================ skills

void LivePlay::skillStep(float dt) {
    *partySkill = PartySkill();
    if (skillVoiceCooldown > 0) --skillVoiceCooldown;
    // A changed member count resets the cache to -1, which matches neither 0 nor 1, so each firing
    // skill's icon is sent to the screen once.
    if (iconShown_.size() != charaSkills.size()) iconShown_.assign(charaSkills.size(), -1);
    for (size_t i = 0; i < charaSkills.size(); ++i) {
        CharaSkill* skill = charaSkills[i];
        if (!skill) continue;
        const int lane = i < laneOrder.size() ? laneOrder[i] : -1;
        if (skill->checkSkillCondition(dt, score.combo, score.judgeCount[0], judgedCount)) {
            // The lane list decides only whether the cut-in and voice are played. A skill whose
            // lane is not in it still heals, scores and applies its effects.
            auto inGroup = std::find(skipIntroLanes.begin(), skipIntroLanes.end(), lane);
            const bool shown = inGroup != skipIntroLanes.end();
            if (shown) showSkillEffect(int(i), lane, int(inGroup - skipIntroLanes.begin()), skill->rarity);
            if (skill->skillKind == 4) {
                // Healing stops at the maximum: life 950 of 1000 with a VALUE of 100 ends at 1000.
                score.life += intOf(skill->skillRow, "VALUE");
                if (score.life > score.lifeMax) score.life = score.lifeMax;
            } else if (skill->skillKind == 7) {
                // VALUE is a percentage of the party's total, rounded up. With 50, totals of 1000
                // each and a coefficient of 1, the score gains 1500.
                score.score += std::ceil((floatOf(skill->skillRow, "VALUE") / 100.0f) *
                                         ((totalVocal + totalPerform + totalVisual) * scoreCoefficient));
            }
            // The cooldown counts frames, not seconds, and is shared by all members: when two
            // skills fire in the same frame only the first one speaks.
            if (shown && skillVoiceCooldown == 0) {
                skillVoiceCooldown = kSkillVoiceCooldown;
                char cue[48];
                std::snprintf(cue, sizeof cue, "liveskill_girl%d_%d", 1, int(engine::Random::arc4random() % 30u) + 1);
                screen().playSe(cue, 5);
            }
        }
        if (LiveSkillRules::firesAtAll(skill->skillKind)) {
            const int visible = skill->active ? 1 : 0;
            // The screen is told only when the state changes, not each frame.
            if (iconShown_[i] != visible) {
                iconShown_[i] = visible;
                screen().showSkillIcon(int(i), skill->active);
            }
        }
        // Runs for every member each frame because the PartySkill was reset at the top of this
        // step; it therefore holds only what this frame's skills put in.
        LiveSkillRules::applyEffects(*skill, *partySkill, skillIndicatorFrames);
    }
    for (size_t k = 0; k < skillIndicatorFrames.size(); ++k) {
        // The counter keeps the mark up for that many frames. At 2 it is shown now, stays for the
        // next frame and is hidden in the one after, unless an effect refills it.
        if (skillIndicatorFrames[k] > 0) {
            if (!indicatorShown_[k]) {
                indicatorShown_[k] = true;
                screen().showSkillIndicator(int(k), true);
            }
            --skillIndicatorFrames[k];
        } else if (indicatorShown_[k]) {
            indicatorShown_[k] = false;
            screen().showSkillIndicator(int(k), false);
        }
    }
}

void LivePlay::showSkillEffect(int member, int, int, int rarity) {
    cutIn.show(member, rarity, config.visibleWidth, config.visibleHeight, screen());
}

// ============================================================================ judgement

int LivePlay::setJudge(int judgement, int count, int damage) {
    LivePlayScreen& s = screen();
    LiveScore::Result r = score.setJudge(judgement, count, damage, *partySkill, charaSkills,
                                         [&s](int j) { s.showJudgePicture(j); });
    // The judgement is fully scored before the failure is handled, and the applied value is
    // returned either way.
    if (r.failed) fail();
    return r.applied;
}

void LivePlay::fail() {
    clock.clockSyncFrame = 0;
    // Remembers the state that was interrupted, so it must be read before liveState is
    // overwritten.
    resumeState = liveState;
    liveState = LiveState::FailedAnimation;
    stateFrame = 0;
    screen().pauseSong();
}

void LivePlay::showPartcle(int lane, int judgement) {
    // The range test also guards the slotOfLane lookup below.
    if (config.isLiveEffectDisable || lane < 0 || lane > 6) return;
    double factor;
    // The emission rate falls with the judgement: a base of 50 gives 50, 20 and 5. BAD and MISS
    // show no particles.
    switch (judgement) {
        case 0: factor = 1.0; break;
        case 1: factor = 0.4; break;
        case 2: factor = 0.1; break;
        default: return;
    }
    screen().showTouchParticle(slotOfLane[size_t(lane)], float(double(touchParticleBase) * factor));
}

void LivePlay::showLongTapPartcle(int lane) {
    if (config.isLiveEffectDisable || lane < 0 || lane > 6) return;
    screen().showLongTapParticle(slotOfLane[size_t(lane)]);
}

void LivePlay::stopLongTapPartcle(int lane) {
    if (config.isLiveEffectDisable || lane < 0 || lane > 6) return;
    screen().stopLongTapParticle(slotOfLane[size_t(lane)]);
}

void LivePlay::playTapSound(int judgement) {
    if (config.isLiveSeDisable) return;
    switch (judgement) {
        case 0: {
            static const char* const kPerfect[5] = {"live_perfect", "live_perfect2", "live_perfect3", "live_perfect4",
                                                    "live_perfect5"};
            // Successive PERFECTs step through the five cues and wrap: index 0 plays live_perfect,
            // 4 plays live_perfect5 and goes back to 0. An index outside 1 to 4 falls back to the
            // first cue, so the array is not overrun.
            const bool rotated = tapSoundIndex >= 1 && tapSoundIndex <= 4;
            screen().playSe(kPerfect[rotated ? tapSoundIndex : 0], 5);
            tapSoundIndex = tapSoundIndex == 4 ? 0 : tapSoundIndex + 1;
            break;
        }
        case 1: {
            static const char* const kGreat[3] = {"live_great", "live_great2", "live_great3"};
            // GREATs rotate over three cues with a counter of their own, so PERFECTs in between do
            // not disturb the order.
            const bool rotated = tapSoundFrame == 1 || tapSoundFrame == 2;
            screen().playSe(kGreat[rotated ? tapSoundFrame : 0], 3);
            tapSoundFrame = tapSoundFrame == 2 ? 0 : tapSoundFrame + 1;
            break;
        }
        case 2: screen().playSe("live_good", 2); break;
        case 3: screen().playSe("live_bad", 1); break;
        default: break;
    }
}

void LivePlay::playSwipSound(int) {
    if (config.isLiveSeDisable) return;
    screen().playSe("live_swipe", 4);
}

// ============================================================================ touches

void LivePlay::onTouchesBegan(const std::vector<TouchPoint>& touches) {
    // With autoplay on the blocking layer takes every touch.
    if (autoplayBlocking) return;
    for (const TouchPoint& t : touches) {
        input.began(t.id, t.x, t.y);
        const engine::Vec2 point(t.x, t.y);
        if (pauseRect.containsPoint(point)) menu1Callback();
        if (autoplayRect.containsPoint(point)) onChangeAutoplay();
    }
    // Relies on the numeric order of the LiveState values: the sound belongs to the states
    // numbered before FailedAnimation. It is tested after the buttons, so a pause made by this
    // same touch already counts.
    if (liveState < LiveState::FailedAnimation) playStickSound();
}

void LivePlay::onTouchesMoved(const std::vector<TouchPoint>& touches) {
    if (autoplayBlocking) return;
    for (const TouchPoint& t : touches) input.moved(t.id, t.x, t.y);
}

void LivePlay::onTouchesEnded(const std::vector<TouchPoint>& touches) {
    if (autoplayBlocking) return;
    // The callback lets the input stop the hold particles of a lane when a finger leaves it.
    for (const TouchPoint& t : touches) input.ended(t.id, t.x, t.y, [this](int lane) { stopLongTapPartcle(lane); });
}

void LivePlay::blockLayerTouchBegan(float x, float y) {
    // The touch is not passed to the input, so the lane tables stay untouched while autoplay is
    // on.
    const engine::Vec2 point(x, y);
    if (pauseRect.containsPoint(point)) menu1Callback();
    if (autoplayRect.containsPoint(point)) onChangeAutoplay();
}

void LivePlay::playStickSound() {
    const char* cue = stickSoundVariant == 1 ? "stick2" : stickSoundVariant == 2 ? "stick3" : stickSoundVariant == 3 ? "stick4" : "stick1";
    screen().playSe(cue, 5);
}

// ============================================================================ state operations

void LivePlay::onPause() {
    // Only a playing live can be paused, so a second press or a pause during a caption opens no
    // further pop-up.
    if (liveState != LiveState::Playing) return;
    clock.clockSyncFrame = 0;
    liveState = LiveState::Waiting;
    resumeState = LiveState::Playing;
    screen().pauseSong();
    showPausePopup();
}

void LivePlay::menu1Callback() {
    // Tested here as well as in onPause so that the sound and press effect come only with a real
    // pause.
    if (liveState != LiveState::Playing) return;
    screen().playSe("se_btn_game_stop", 5);
    screen().pausePressEffect();
    onPause();
}

void LivePlay::onChangeAutoplay() {
    if (liveState != LiveState::Playing) return;
    onChangeAutoplayDo(true);
}

void LivePlay::onChangeAutoplayDo(bool toggle) {
    // With toggle false the current setting is applied to the screen again without flipping it or
    // interrupting the song. With true the song stops briefly and comes back through the start
    // caption.
    if (toggle) isAutoplay = !isAutoplay;
    autoplayBlocking = isAutoplay;
    screen().applyAutoplay(isAutoplay);
    if (toggle) onPauseAndResume();
}

void LivePlay::onPauseAndResume() {
    clock.clockSyncFrame = 0;
    resumeState = liveState;
    liveState = LiveState::Waiting;
    screen().pauseSong();
    // Nothing runs in Waiting, so the live depends on this delayed event to go on.
    screen().sendEventLater(kPauseAndResumeSeconds, "onResume");
}

void LivePlay::onResumeEvent() {
    screen().playSe("se_btn_positive", 1);
    // The start sequence must begin at frame 0, otherwise it would carry on from the count of an
    // earlier one.
    stateFrame = 0;
    liveState = LiveState::StartAnimation;
}

// ============================================================================ pop-ups

void LivePlay::showPausePopup() {
    screen().openPopup(LivePausePopups::pause(config.isCheckPlay, config.isTutorialEnd, config.songTitle,
                                              config.selectedDifficulty));
}

void LivePlay::showConfirmPopup(int fromContinue) {
    screen().openPopup(
        LivePausePopups::confirm(fromContinue, config.selectedBoostItemId, config.selectedSpecialMusicKind));
}

void LivePlay::showContinuePopup() {
    // The grant comes before the pop-up opens, and the same flag selects the paid continue, so an
    // unfinished tutorial grants nothing.
    if (config.isTutorialEnd) screen().grantContinueItem();
    screen().openPopup(LivePausePopups::continuePopup(config.isTutorialEnd));
}

void LivePlay::showTutorialEndConfirmPop() {
    // Leaving Playing here keeps the next frame from reaching songOver again and opening a second
    // pop-up.
    liveState = LiveState::Waiting;
    screen().openPopup(LivePausePopups::tutorialEnd());
}

void LivePlay::showCheckPlayEndConfirmPop() {
    liveState = LiveState::Waiting;
    screen().openPopup(LivePausePopups::checkPlayEnd());
}
