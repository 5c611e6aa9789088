/*
 * Applies one judgement to combo, score and life, in steps that setJudge calls in a fixed order.
 * The skill upgrade comes first and the later steps take its result, so a MISS raised to PERFECT
 * extends the combo and costs no life. The combo changes before its rate is picked, so a note
 * scores at the rate of the combo it has just reached.
 */
#include "scenes/live/LiveScore.h"

#include <cmath>

namespace {
float floatOf(const Record& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? 0.0f : it->second.asFloat();
}
}  // namespace

int LiveScore::upgrade(int judge, const PartySkill& party) const {
    if (judge == Judge::Great && party.greatUp) return Judge::Perfect;
    if (judge == Judge::Good && party.goodUp) return Judge::Perfect;
    if (judge == Judge::Bad && party.badUp) return Judge::Perfect;
    if (judge == Judge::Miss && party.missUp) return Judge::Perfect;
    return judge;
}

void LiveScore::applyCombo(int j, int count, const PartySkill& party) {
    if (j == Judge::Perfect || j == Judge::Great)
        combo += count;
    else if (j == Judge::Good)
        combo = party.comboKeep ? combo + count : 0;
    else if (j == Judge::Bad || j == Judge::Miss)
        combo = 0;
}

float LiveScore::comboRateFor(int value) const {
    // A chart always has counted notes (the live refuses one without); without any the
    // percentage stays 0 rather than dividing by zero.
    const float percent = noteCount > 0 ? float(value) / float(noteCount) * 100.0f : 0.0f;
    float rate = 1.0f;
    for (const Record& row : comboTable) {
        // Rows must ascend by PERCENT, since the first one above the combo's share ends the
        // search.
        if (floatOf(row, "PERCENT") > percent) break;
        rate = floatOf(row, "RATE");
    }
    return rate;
}

void LiveScore::checkScore(int j, const std::vector<CharaSkill*>& skills) {
    static const char* const kUpColumns[3] = {"PERFECT_UP", "GREAT_UP", "GOOD_UP"};
    float up = 1.0f;
    // Skill percentages add up: 10 and 20 give a factor of 1.3. BAD and MISS have no column.
    if (j >= Judge::Perfect && j <= Judge::Good)
        for (const CharaSkill* skill : skills)
            if (skill && skill->active && skill->skillKind == 1) up += floatOf(skill->skillRow, kUpColumns[j]) / 100.0f;
    const float rate = (j >= 0 && j <= 4) ? judgeRate[size_t(j)] : 0.0f;
    score += std::ceil(up * ((rate * noteBaseScore) * comboRate));
}

bool LiveScore::applyLife(int j, int damage, const PartySkill& party) {
    if (j == Judge::Bad) {
        if (life > 0 && !party.badGuard) life -= damage;
    } else if (j == Judge::Miss) {
        if (life > 0 && !party.missGuard) {
            life -= damage;
            // A MISS takes damage twice: life 5 with damage 1 ends at 3.
            if (life > 0) life -= damage;
        }
    } else {
        return false;
    }
    if (life < 0) life = 0;
    return life == 0;
}
