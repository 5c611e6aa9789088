/*
 * Pure calculations over the master tables and the current team; nothing is stored between calls.
 * The per cent that teamBonus returns is in the unit sendScore expects.
 */
#include "scenes/liveresult/StarPoints.h"

#include <cmath>

#include "data/master/DataMaster.h"
#include "scenes/ranking/CheerEvents.h"

using records::intOf;

namespace starpoints {

int teamBonus(int girlId, std::vector<BonusCard>* cards) {
    DataMaster* master = DataMaster::getInstance();
    int bonus = 0;
    for (const cheerevents::TeamCard& card : cheerevents::teamCards()) {
        if (card.idol() != girlId) continue;
        const int status = intOf(card.card, "STATUS");
        const int rare = intOf(card.master, "RARE");
        const float rate = master->getMusicCheerRewardRare(status, rare);
        if (!(rate > 0.0f)) continue;
        // Truncated per card, before adding: two cards of 2.5 give 4, not 5. A rate of 0.5 adds 0
        // but its card is still listed.
        const int whole = int(rate);
        bonus += whole;
        if (cards) cards->push_back({intOf(card.card, "CHARA_ID"), rare, status, whole});
    }
    return bonus;
}

int sendScore(int points, int bonus) {
    // For 7 points and a bonus of 15 this is 805 / 100 = 8.05, sent as 9.
    const float raised = float(points) * float(bonus + 100) / 100.0f;
    return int(std::ceil(raised));
}

Stage stageOf(const RecordList& stages, int total) {
    Stage found;
    int sum = 0;
    for (const Record& row : stages) {
        sum += intOf(row, "POINT");
        // Strictly greater: with spans 100 and 200, a total of 100 is already in the second stage,
        // with 200 missing. From 300 on, found stays false.
        if (sum > total) {
            found.found = true;
            found.stage = intOf(row, "STAGE");
            found.span = intOf(row, "POINT");
            found.missing = sum - total;
            return found;
        }
    }
    return found;
}

RecordList stagesOf(int eventId) {
    DataMaster* master = DataMaster::getInstance();
    return master->getRankingEventStageType(intOf(master->getRankingEventInfo(eventId), "STAGE_TYPE"));
}

}  // namespace starpoints
