// One unit member's live skill (CharaSkill) and the summary of the skill effects active in the
// current frame (PartySkill). The live scene creates one CharaSkill per filled unit slot and one
// PartySkill per live, and owns them.
#pragma once

#include "data/Record.h"

class CharaSkill {
public:
    CharaSkill() = default;
    virtual ~CharaSkill() = default;

    // Stores the five values and reads the skill row; a missing row or one without a usable
    // condition leaves the skill as kind 0 (never fires).
    void init(int skillId, int skillSubId, int skillLevel, int charaId, int cardStatus);
    // The frame's trigger test (a roll on every call; true when the skill fires now), the start
    // of a fired skill's duration and its count-down (LiveSkillRules).
    bool checkSkillCondition(float dt, int combo, int perfectCount, int noteCount);
    void initSkill();
    void useSkill(float dt);
    bool isSkillEnable() const { return active; }

    int skillKind = 0;
    int skillSubId = 0;
    int skillLevel = 0;
    int charaId = 0;
    int series = 0;
    int cardStatus = 0;
    int conditionKind = 0;  // 0 time, 1 combo, 2 PERFECT count, 3 note count
    int rarity = 0;
    int girlNo = 0;
    Record skillRow;
    bool active = false;
    float remainingTime = 0.0f;
    float remainingFrames = 0.0f;
    float timeAccumulator = 0.0f;
    int lastComboStep = 0;
    int lastPerfectStep = 0;
    int lastNoteStep = 0;
    int percentage = 0;
};

class PartySkill {
public:
    PartySkill() = default;
    virtual ~PartySkill() = default;

    void clearValues() { *this = PartySkill(); }
    PartySkill& operator=(const PartySkill&) = default;
    PartySkill(const PartySkill&) = default;

    bool greatUp = false;
    bool goodUp = false;
    bool badUp = false;
    bool missUp = false;
    bool comboKeep = false;
    float comboRateBonus = 0.0f;
    bool badGuard = false;
    bool missGuard = false;
};
