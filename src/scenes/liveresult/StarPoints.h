// The star-point rules that the result scene and its gains page share: the rarity bonus of the
// team for one idol, the count that is sent, and an idol's stage in a cheer ranking event.
#pragma once

#include <vector>

#include "data/Record.h"

namespace starpoints {

// A team card that raises the bonus: its master card, rarity, status and its whole per cent.
struct BonusCard {
    int charaId = 0;
    int rare = 0;
    int status = 0;
    int bonus = 0;
};

// The bonus in per cent: over the current team's cards that show the idol (master "NO"), each
// card's star-point rarity value (DataMaster::getMusicCheerRewardRare of its "STATUS" and its
// master "RARE"), truncated to a whole number, when it is above 0. cards, when given, receives
// every card that added to it, in slot order.
int teamBonus(int girlId, std::vector<BonusCard>* cards = nullptr);

// The smallest whole number not below points x (bonus + 100) / 100, computed in single precision
// in that order.
int sendScore(int points, int bonus);

// An idol's place among an event's stage rows ("STAGE", "POINT": the points each stage spans, in
// table order): the first row whose running sum of "POINT" exceeds the total.
struct Stage {
    bool found = false;
    int stage = 0;    // its "STAGE"
    int span = 0;     // its "POINT"
    int missing = 0;  // running sum - total
};
Stage stageOf(const RecordList& stages, int total);

// The event's stage rows: the stage type of its cheer ranking event row.
RecordList stagesOf(int eventId);

}  // namespace starpoints
