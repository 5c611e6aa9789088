/*
 * Turns a player's point total into presents by way of one Grant, which choose() fills and file()
 * then writes. choose() only reads the player data, so nothing is stored until file() hands both
 * row lists to a single insert. highestPoint() gives a recorded threshold of the kind choose()
 * starts from.
 */
#include "net/PointRewards.h"

#include <algorithm>
#include <cstdio>

#include "data/Record.h"

using records::cell;
using records::intOf;

namespace pointrewards {

int highestPoint(const RecordList& thresholdRows) {
    // Starting at 0 keeps the result from going negative; used as `recorded` in choose(), it also
    // shuts out rewards of POINT 0.
    int highest = 0;
    for (const Record& row : thresholdRows) highest = std::max(highest, intOf(row, "POINT"));
    return highest;
}

void choose(const RecordList& rewards, int recorded, int total, const std::string& tag, Grant& grant) {
    // Fixed before the loop, so reward rows sharing a POINT can all pass. With recorded 100, total
    // 300, no presents filed and rows of 100, 200, 200, 300 and 400, both 200s and the 300 are
    // taken and the thresholds become 200, 300; a further call on this grant starts above 300.
    int floor = recorded;
    for (int point : grant.thresholds) floor = std::max(floor, point);
    DataUser* user = DataUser::getInstance();
    for (const Record& reward : rewards) {
        const int point = intOf(reward, "POINT");
        if (point <= floor || point > total) continue;
        if (!user->userPresent_get(tag, std::to_string(point)).empty()) continue;
        grant.rewards.push_back(reward);
        if (std::find(grant.thresholds.begin(), grant.thresholds.end(), point) == grant.thresholds.end())
            grant.thresholds.push_back(point);
    }
}

Record presentRow(const Record& reward, const std::string& tag, int now) {
    Record present;
    present["EVENT"] = tag;
    present["EVENT_ID"] = intOf(reward, "POINT");
    present["TITLE"] = cell(reward, "TITLE").asString();
    present["MESSAGE"] = cell(reward, "MESSAGE").asString();
    const int type = intOf(reward, "ITEM_TYPE");
    present["ITEM_TYPE"] = std::to_string(type);
    if (type == 5) {
        char plate[48];
        // ITEM_ID 12 at POINT 300 gives "[0,12]" and ITEM_NUM "300"; the row's own ITEM_NUM is not
        // read for this type.
        std::snprintf(plate, sizeof plate, "[%d,%d]", 0, intOf(reward, "ITEM_ID"));
        present["ITEM_ID"] = std::string(plate);
        present["ITEM_NUM"] = std::to_string(intOf(reward, "POINT"));
    } else {
        present["ITEM_ID"] = std::to_string(intOf(reward, "ITEM_ID"));
        present["ITEM_NUM"] = std::to_string(intOf(reward, "ITEM_NUM"));
    }
    present["STATUS"] = 0;
    present["SYSTEM_FIRST_TIME"] = now;
    present["SYSTEM_ACCESS_TIME"] = now;
    return present;
}

bool file(DataUser::PointRewardTable table, const Record& keys, const Grant& grant, const std::string& tag, int now) {
    if (grant.rewards.empty()) return true;
    RecordList thresholds;
    for (int point : grant.thresholds) {
        Record row = keys;
        row["POINT"] = point;
        row["STATUS"] = 1;
        row["SYSTEM_FIRST_TIME"] = now;
        thresholds.push_back(std::move(row));
    }
    RecordList presents;
    for (const Record& reward : grant.rewards) presents.push_back(presentRow(reward, tag, now));
    return DataUser::getInstance()->userPointRewardPresent_insert(table, thresholds, presents);
}

}  // namespace pointrewards
