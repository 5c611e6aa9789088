/*
 * Decides when a skill fires, runs its duration down and turns active skills into flags for the
 * frame. All state lives in the CharaSkill passed in, so the functions can be called for each
 * member in turn. A fire sets active and loads the remaining time or frames; useSkill clears
 * active when they run out, and applyEffects ignores a skill that is not active.
 */
#include "scenes/live/LiveSkillRules.h"

#include "platform/Clock.h"
#include "scenes/live/LiveSkill.h"

namespace {
using records::intOf;
using records::floatOf;
bool timed(int kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6; }
bool framed(int kind) { return kind == 4 || kind == 7; }

// A step condition: rolls once each time value / condition reaches a new non-zero multiple.
bool stepReached(int value, int condition, int& lastStep) {
    // Also keeps the division below from dividing by zero.
    if (condition < 1) return false;
    // With a condition of 20, values 20 to 39 give step 1 and 40 gives step 2, so the test passes
    // once at 20 and once at 40 even if the exact value is skipped.
    const int n = value / condition;
    if (n == 0) {
        // Forgetting the step lets a combo that broke and climbed back to 20 pass again.
        lastStep = 0;
        return false;
    }
    if (n == lastStep) return false;
    lastStep = n;
    return true;
}
}  // namespace

bool LiveSkillRules::checkSkillCondition(CharaSkill& s, float dt, int combo, int perfectCount, int noteCount) {
    if (s.skillKind == 0 || s.skillKind == 8) return false;
    // The roll is 0 to 99, so a percentage of 100 passes each time and 0 never does.
    const int roll = int(engine::Random::arc4random() % 100u);
    bool met = false;
    switch (s.conditionKind) {
        case 0:
            s.timeAccumulator += dt;
            if (s.timeAccumulator >= floatOf(s.skillRow, "CONDITION_TIME")) {
                // The timer restarts even when the roll then fails, so a failed chance costs a
                // whole further CONDITION_TIME.
                s.timeAccumulator = 0.0f;
                met = true;
            }
            break;
        case 1: met = stepReached(combo, intOf(s.skillRow, "CONDITION_COMBO"), s.lastComboStep); break;
        case 2: met = stepReached(perfectCount, intOf(s.skillRow, "CONDITION_PERFECT"), s.lastPerfectStep); break;
        case 3: met = stepReached(noteCount, intOf(s.skillRow, "CONDITION_NODE_COUNT"), s.lastNoteStep); break;
        default: break;
    }
    // Kinds without an effect roll like the others but never fire.
    if (!met || roll >= s.percentage || !firesAtAll(s.skillKind)) return false;
    s.active = true;
    initSkill(s);
    return true;
}

void LiveSkillRules::initSkill(CharaSkill& s) {
    if (timed(s.skillKind))
        s.remainingTime = floatOf(s.skillRow, "DURATION");
    else if (framed(s.skillKind))
        s.remainingFrames = float(kFrameSkillFrames);
}

void LiveSkillRules::useSkill(CharaSkill& s, float dt) {
    if (timed(s.skillKind)) {
        if (s.remainingTime > 0.0f) {
            s.remainingTime -= dt;
            if (s.remainingTime <= 0.0f) {
                s.remainingTime = 0.0f;
                s.active = false;
            }
        }
    } else if (framed(s.skillKind)) {
        if (s.remainingFrames > 0.0f) {
            // Counted in calls, not in dt: 180 calls last 3 seconds at 60 frames a second.
            s.remainingFrames -= 1.0f;
            if (s.remainingFrames <= 0.0f) {
                s.remainingFrames = 0.0f;
                s.active = false;
            }
        }
    }
}

void LiveSkillRules::applyEffects(const CharaSkill& s, PartySkill& party, std::array<int, 5>& frames) {
    if (!s.active) return;
    const Record& row = s.skillRow;
    switch (s.skillKind) {
        case 1: frames[0] = 1; break;
        case 2:
            frames[1] = 1;
            // Bonuses of several members add up: COMBO_UP 10 and 15 give 0.25. The summary has to
            // be cleared between frames or the sum keeps growing.
            party.comboRateBonus += floatOf(row, "COMBO_UP") / 100.0f;
            break;
        case 3:
            frames[1] = 1;
            party.comboKeep = true;
            break;
        case 4: frames[2] = 1; break;
        case 5:
            // Flags are only raised here, so one member's row cannot switch off what another
            // member's row turned on.
            if (intOf(row, "GREAT") == 1) party.greatUp = true;
            if (intOf(row, "GOOD") == 1) party.goodUp = true;
            if (intOf(row, "BAD") == 1) party.badUp = true;
            if (intOf(row, "MISS") == 1) party.missUp = true;
            break;
        case 6:
            frames[3] = 1;
            if (intOf(row, "BAD_SAFE") == 1) party.badGuard = true;
            if (intOf(row, "MISS_SAFE") == 1) party.missGuard = true;
            break;
        case 7: frames[4] = 1; break;
        default: break;
    }
}
