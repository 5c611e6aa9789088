// The point rewards of the cheer send and the coop score report: a reward row counts once the
// player's total reaches its "POINT", above the highest threshold already recorded, unless a
// present is already filed under its tag and threshold (whatever its status). The thresholds
// reached get one row each (reward rows of equal "POINT" share it) and every counted reward a
// present; both are written together or not at all, so a failed write leaves the rewards to a
// later reply.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "data/user/DataUser.h"

namespace pointrewards {

// What one reply grants: the thresholds in the order first found and the reward rows in table
// order.
struct Grant {
    std::vector<int> thresholds;
    RecordList rewards;
};

// The highest "POINT" among recorded threshold rows; 0 without any.
int highestPoint(const RecordList& thresholdRows);

// Adds to the grant every reward row (master rows with "POINT", "ITEM_TYPE", "ITEM_ID",
// "ITEM_NUM", "TITLE", "MESSAGE") whose "POINT" is above `recorded` and above every threshold the
// grant holds, not above `total`, and without a present under (tag, "POINT").
void choose(const RecordList& rewards, int recorded, int total, const std::string& tag, Grant& grant);

// The present of one reward row under the tag: "EVENT_ID" the threshold; a name plate (item type
// 5) as "ITEM_ID" "[0,<plate>]" with "ITEM_NUM" the threshold; "STATUS" 0.
Record presentRow(const Record& reward, const std::string& tag, int now);

// Writes the grant: one threshold row per threshold (`keys` with "POINT", "STATUS" 1 and
// "SYSTEM_FIRST_TIME" now) and one present per reward, all or none. True when nothing was to be
// written or everything was kept.
bool file(DataUser::PointRewardTable table, const Record& keys, const Grant& grant, const std::string& tag, int now);

}  // namespace pointrewards
