// LiveScore: life, combo and score. Every judgement of a note goes through setJudge, which
// applies the active skill effects, keeps the combo and the best combo, picks the combo rate,
// adds the score (checkScore), counts the judgement and takes life. All figures are single
// precision, in the order given.
#pragma once

#include <array>
#include <vector>

#include "data/Record.h"

class CharaSkill;
class PartySkill;
class LiveScreen;

namespace Judge {
inline constexpr int Perfect = 0;
inline constexpr int Great = 1;
inline constexpr int Good = 2;
inline constexpr int Bad = 3;
inline constexpr int Miss = 4;
}  // namespace Judge

class LiveScore {
public:
    static constexpr int kJudgeShowFrames = 30;

    struct Result {
        int applied = 0;      // the judgement actually applied (after the skill upgrades)
        bool failed = false;  // the life reached 0 with this BAD or MISS
    };
    // count: judged notes it stands for (1, a multi-tap's lane count, or 0 for the release at
    // the join of a hold and a swipe); damage: life per hit of damage (1, or 0). The judgement
    // picture goes to showPicture (the applied judgement; outside 0..4 no picture).
    template <class ShowPicture>
    Result setJudge(int judge, int count, int damage, const PartySkill& party,
                    const std::vector<CharaSkill*>& skills, ShowPicture&& showPicture);

    // The combo rate for the combo: 1.0, then "RATE" of each row whose "PERCENT" is not above
    // combo / noteCount x 100, stopping at the first that is.
    float comboRateFor(int combo) const;
    // Adds the score of one applied judgement.
    void checkScore(int judge, const std::vector<CharaSkill*>& skills);

    int combo = 0;
    int maxCombo = 0;
    float score = 0.0f;
    std::array<int, 5> judgeCount = {};
    int life = 0;
    int lifeMax = 0;
    float comboRate = 1.0f;
    int judgeShowFrames = 0;
    // Set from the chart and the unit.
    int noteCount = 0;
    float noteBaseScore = 0.0f;
    std::array<float, 5> judgeRate = {};
    RecordList comboTable;

private:
    int upgrade(int judge, const PartySkill& party) const;
    void applyCombo(int judge, int count, const PartySkill& party);
    bool applyLife(int judge, int damage, const PartySkill& party);
};

#include "scenes/live/LiveSkill.h"

template <class ShowPicture>
LiveScore::Result LiveScore::setJudge(int judge, int count, int damage, const PartySkill& party,
                                      const std::vector<CharaSkill*>& skills, ShowPicture&& showPicture) {
    judgeShowFrames = kJudgeShowFrames;
    const int j = upgrade(judge, party);
    applyCombo(j, count, party);
    comboRate = comboRateFor(combo) + party.comboRateBonus;
    showPicture(j);
    checkScore(j, skills);
    // A judgement outside PERFECT..MISS counts nowhere.
    if (j >= Judge::Perfect && j <= Judge::Miss) judgeCount[size_t(j)] += count;
    Result result;
    result.applied = j;
    result.failed = applyLife(j, damage, party);
    if (combo > maxCombo) maxCombo = combo;
    return result;
}
