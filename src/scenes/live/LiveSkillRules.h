// LiveSkillRules: the trigger, start and count-down of one member's live skill (CharaSkill),
// and the kinds' effects on the frame's PartySkill summary.
//
// Kinds: 1 score up, 2 combo up, 3 combo keep, 4 life up, 5 judge up, 6 guard, 7 score plus;
// 0, 8 and any other never fire. Conditions: 0 time, 1 combo, 2 PERFECT count, 3 note count.
#pragma once

#include <array>

class CharaSkill;
class PartySkill;

class LiveSkillRules {
public:
    static constexpr int kFrameSkillFrames = 180;  // life up and score plus

    // Called every playing frame for every skill, active or not. Kinds 0 and 8 answer false
    // before the roll; every other kind rolls arc4random() % 100 on every call. A met
    // condition fires when the roll is below the skill's "PERCENTAGE"; a fire makes the skill
    // active and (re)starts its duration.
    static bool checkSkillCondition(CharaSkill& skill, float dt, int combo, int perfectCount, int noteCount);
    // Kinds 1, 2, 3, 5, 6: "DURATION" seconds; 4 and 7: 180 frames.
    static void initSkill(CharaSkill& skill);
    // Counts the duration down once per frame; at 0 the skill is idle again.
    static void useSkill(CharaSkill& skill, float dt);
    // Sets the active skill's effects into the frame's summary and lights its indicator
    // (indicatorFrames: score up, combo up, life up, life guard, score plus).
    static void applyEffects(const CharaSkill& skill, PartySkill& party, std::array<int, 5>& indicatorFrames);
    static bool firesAtAll(int kind) { return kind >= 1 && kind <= 7; }
};
