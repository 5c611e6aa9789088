/*
 * Loads one member's skill row from the master data, works out which condition triggers it, and
 * leaves the per-frame work to LiveSkillRules, which changes this object's fields directly.
 */
#include "scenes/live/LiveSkill.h"

#include "data/master/DataMaster.h"
#include "scenes/live/LiveSkillRules.h"

void CharaSkill::init(int skillId, int subId, int level, int chara, int status) {
    skillKind = skillId;
    skillSubId = subId;
    skillLevel = level;
    charaId = chara;
    cardStatus = status;
    skillRow = DataMaster::getInstance()->getSkill(skillKind, skillSubId, skillLevel);
    auto number = [this](const char* key) {
        auto it = skillRow.find(key);
        return it == skillRow.end() ? 0 : it->second.asInt();
    };
    auto id = skillRow.find("ID");
    if (id == skillRow.end() || id->second.asInt() == -1) {
        skillKind = 0;
        return;
    }
    // Kind 8 keeps its number but gets no condition or percentage; checkSkillCondition turns it
    // away before reading either.
    if (skillKind == 8) return;
    percentage = number("PERCENTAGE");
    // The first condition column of at least 1 wins, so a row with CONDITION_COMBO 20 and
    // CONDITION_PERFECT 10 triggers on combo alone.
    if (number("CONDITION_TIME") >= 1)
        conditionKind = 0;
    else if (number("CONDITION_COMBO") >= 1)
        conditionKind = 1;
    else if (number("CONDITION_PERFECT") >= 1)
        conditionKind = 2;
    else if (number("CONDITION_NODE_COUNT") >= 1)
        conditionKind = 3;
    else
        skillKind = 0;
}

bool CharaSkill::checkSkillCondition(float dt, int combo, int perfectCount, int noteCount) {
    return LiveSkillRules::checkSkillCondition(*this, dt, combo, perfectCount, noteCount);
}

void CharaSkill::initSkill() { LiveSkillRules::initSkill(*this); }

void CharaSkill::useSkill(float dt) { LiveSkillRules::useSkill(*this, dt); }
