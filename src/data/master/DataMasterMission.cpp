// Mission tables, the open event-mission period, the open mission panel with the goals of the
// first panel, and the invitation rewards.
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using namespace masterquery;

namespace {

// 00:00:00 local of a row's date fields (hour and minute not read).
time_t dateStart(const Record& row, const std::string& prefix) {
    // Only the three date fields are copied, so an hour or minute column in the row cannot reach
    // getPeriodTime and shift the result away from midnight.
    Record date;
    date[prefix + "YEAR"] = intOf(row, prefix + "YEAR");
    date[prefix + "MONTH"] = intOf(row, prefix + "MONTH");
    date[prefix + "DAY"] = intOf(row, prefix + "DAY");
    return DataMaster::getPeriodTime(date, prefix, 0);
}

// STATUS 0 means still open, and an empty history record reads as 0 too. Mission id 0 stands for
// the panel itself, which is how getOpeningPanelMission asks about a whole panel.
bool panelMissionOpen(int panelId, int missionId) {
    return intOf(DataUser::getInstance()->userPanelMissionHistory_get(panelId, missionId), "STATUS") == 0;
}

// The player record, or an empty Record when there is none to read (an empty table reads with
// every key "(null)").
Record playerRecord() {
    Record info = DataUser::getInstance()->userInfo_get();
    if (info.empty() || textOf(info, "ID") == "(null)") return Record();
    return info;
}

// Stops at the first match; an empty list gives false.
template <typename Pred>
bool any(const RecordList& rows, Pred pred) {
    for (const Record& r : rows) {
        if (pred(r)) return true;
    }
    return false;
}

}  // namespace

Record DataMaster::getMissionData(int id) { return rowByInt("master_mission.json", "ID", id); }

Record DataMaster::getRewardData(int id) { return rowByInt("master_reward.json", "ID", id); }

const RecordList& DataMaster::getDailyMissionData() { return getJson_v2("master_daily_mission.json"); }

const RecordList& DataMaster::getWeeklyMissionData() { return getJson_v2("master_weekly_mission.json"); }

const RecordList& DataMaster::getNormalMissionData() { return getJson_v2("master_normal_mission.json"); }

const RecordList& DataMaster::getEventMissionMasterData() { return getJson_v2("master_event_mission_master.json"); }

Record DataMaster::getOpenEventMissionData() {
    const time_t now = engine::Clock::now();
    return firstWhere(getEventMissionMasterData(), [now](const Record& r) {
        // The start is included and the end is not. With START_ on 1 May and END_ on 8 May, the
        // period runs from 00:00 on 1 May up to, but not including, 00:00 on 8 May, so
        // back-to-back periods never overlap. If periods do overlap, the earlier table row wins.
        return dateStart(r, "START_") <= now && now < dateStart(r, "END_");
    });
}

const RecordList& DataMaster::getEventMissionData() { return getJson_v2("master_event_mission.json"); }

RecordList DataMaster::getEventMissionData(int periodId) { return filterByInt(getEventMissionData(), "EVENT_ID", periodId); }

const RecordList& DataMaster::getPanelMission() { return getJson_v2("master_panel_mission.json"); }

// The list holds at most one panel: the first in table order that is still open. Table order
// therefore decides which panel the player works on.
RecordList DataMaster::getOpeningPanelMission() {
    for (const Record& panel : getPanelMission()) {
        if (panelMissionOpen(intOf(panel, "ID"), 0)) return RecordList{panel};
    }
    return RecordList();
}

// Each panel has its own goal table, so panel 3 reads master_panel_detail_3.json.
const RecordList& DataMaster::getPanelMissionDetail(int panelId) {
    return getJson_v2("master_panel_detail_" + std::to_string(panelId) + ".json");
}

Record DataMaster::getPanelMissionSummary() {
    Record summary;
    // Both keys are set before the early return, so a caller finds them as 0 even when no panel is
    // open.
    summary["PANEL_MISSION_ID"] = 0;
    summary["NEW_CLEAR_COUNT"] = 0;
    const RecordList open = getOpeningPanelMission();
    if (open.empty()) return summary;
    summary = open.front();
    const int panelId = intOf(summary, "ID");
    // Assigning the panel row replaced the whole record, including the two defaults, so both keys
    // have to be written again.
    summary["PANEL_MISSION_ID"] = panelId;
    int count = 0;
    for (const Record& mission : getPanelMissionDetail(panelId)) {
        const int missionId = intOf(mission, "ID");
        // Counts goals that are met now but whose history STATUS is still 0. If four goals are met
        // and two of them already have a nonzero STATUS, the count is 2.
        if (panelMissionOpen(panelId, missionId) && panelMissionCheck(panelId, missionId)) ++count;
    }
    summary["NEW_CLEAR_COUNT"] = count;
    return summary;
}

// Tests a goal against the player's current data and ignores the mission history, so callers
// combine it with panelMissionOpen. Goals are defined for panel 1 only: another panel, or an
// unknown mission id, is never met and adds nothing to NEW_CLEAR_COUNT.
bool DataMaster::panelMissionCheck(int panelId, int missionId) {
    if (panelId != 1) return false;
    DataUser* user = DataUser::getInstance();
    switch (missionId) {
        case 1:  // a regular gacha drawn
            return any(user->userGachaSummary_get(), [](const Record& r) { return intOf(r, "GACHA_TYPE") == 1; });
        case 2: {  // the comment changed from the one every new player starts with
            const Record info = playerRecord();
            // A missing player record is ruled out first, because its absent comment would differ
            // from the greeting and pass as changed.
            return !info.empty() && textOf(info, "COMMENT") != "よろしくお願いします";
        }
        case 3:
            // No check for a missing record is needed here, since it reads as 0 and fails the
            // comparison.
            return intOf(playerRecord(), "LOGIN_CONTINUE_COUNT_MAX") >= 3;
        case 4:
            return intOf(user->userMainStoryStatus_get(1, 15), "STATUS") >= 2;
        case 5: {
            int read = 0;
            // Each row counts once however high its STATUS is, so eight separate rows are needed.
            for (const Record& r : user->userPersonalStoryStatus_get()) read += intOf(r, "STATUS") >= 1 ? 1 : 0;
            return read >= 8;
        }
        case 6: {  // a friend made by the player's own request
            const Record info = playerRecord();
            if (info.empty()) return false;
            const std::string me = textOf(info, "USER_ID");
            // friendSummary is used as it stands and is not loaded here, so the answer is only as
            // current as its last filling.
            return any(friendSummary, [&](const Record& r) {
                return intOf(r, "STATUS") == 2 && textOf(r, "USER_ID") == me;
            });
        }
        case 7:
            return user->userChara_countLevelAtLeast(20) > 0;
        case 8:
            return any(user->userMusic_get(), [](const Record& r) {
                // Both conditions must hold on the same row. The key CELAR_COUNT is spelled as the
                // song records are written elsewhere; changing it here alone would make the goal
                // read 0.
                return intOf(r, "DIFFICULTY") >= 3 && intOf(r, "CELAR_COUNT") > 0;
            });
        case 9:
            return any(user->userAlbum_get(), [](const Record& r) { return intOf(r, "STATUS") > 0; });
        default:
            return false;
    }
}

const RecordList& DataMaster::getFriendInviteRewardData(int table) {
    return getJson_v2("master_reward_friend_detail_" + std::to_string(table) + ".json");
}

Record DataMaster::getFriendInviteReward(int table, int id) {
    // This name must match the one built in getFriendInviteRewardData, as both read the same
    // table.
    return rowByInt("master_reward_friend_detail_" + std::to_string(table) + ".json", "ID", id);
}
