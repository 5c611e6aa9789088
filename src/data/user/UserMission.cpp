// Mission records: the state of each daily, weekly, normal and event mission, the login counters
// of the week and of the event-mission set, and the state of each panel mission.
#include <string>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

namespace {

// The inserts join this list with a fixed row of placeholders and a separate key list. A column
// added or moved here must be added or moved in those too, or values land in the wrong columns.
const char* const kMissionColumns = "TYPE,EVENT_ID,MISSION_ID,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME";
const char* const kPanelColumns = "PANEL_MISSION_ID,MISSION_ID,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME";

}  // namespace

RecordList DataUser::userMissionHistory_get() {
    return UserDb::readRows(std::string("SELECT ") + kMissionColumns + " FROM userMissionHistory");
}

// The three ids together name a mission. A mission with no row is not created here, unlike in the
// panel mission getter below.
Record DataUser::userMissionHistory_get(int type, int eventId, int missionId) {
    return UserDb::readRow(std::string("SELECT ") + kMissionColumns +
                               " FROM userMissionHistory WHERE TYPE = ? AND EVENT_ID = ? AND MISSION_ID = ? LIMIT 1",
                           {type, eventId, missionId});
}

void DataUser::userMissionHistory_insert(Record row) {
    if (!userrows::hasKeys(row, {"TYPE", "EVENT_ID", "MISSION_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return;
    }
    UserDb::write(std::string("INSERT INTO userMissionHistory (") + kMissionColumns + ") VALUES (?,?,?,?,?,?)",
                  UserDb::params(row, {"TYPE", "EVENT_ID", "MISSION_ID", "STATUS", "SYSTEM_FIRST_TIME",
                                       "SYSTEM_ACCESS_TIME"}));
}

void DataUser::userMissionHistory_update(Record row) {
    if (!userrows::hasKeys(row, {"TYPE", "EVENT_ID", "MISSION_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return;
    }
    // Nine placeholders: six new values, then the three ids again for WHERE. Both sets come from
    // the same row, so this cannot move a record to another mission; changed ids would only
    // address a different row.
    UserDb::write(
        "UPDATE userMissionHistory SET TYPE = ?, EVENT_ID = ?, MISSION_ID = ?, STATUS = ?, SYSTEM_FIRST_TIME = ?, "
        "SYSTEM_ACCESS_TIME = ? WHERE TYPE = ? AND EVENT_ID = ? AND MISSION_ID = ?",
        UserDb::params(row, {"TYPE", "EVENT_ID", "MISSION_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME",
                             "TYPE", "EVENT_ID", "MISSION_ID"}));
}

// Removes the records of every mission under this type and event. The login check calls it with 0
// and 0 to clear the daily missions.
void DataUser::userMissionHistory_delete(int type, int eventId) {
    UserDb::write("DELETE FROM userMissionHistory WHERE TYPE = ? AND EVENT_ID = ?", {type, eventId});
}

// There is no WHERE here or in the update below, so the table is treated as holding a single row.
Record DataUser::userMissionSubInfo_get() {
    return UserDb::readRow(
        "SELECT ID,WEEKLAY_LOGIN_COUNT,WEEKLY_ACCESS_TIME,EVENT_ID,EVENT_ID_LOGIN_COUNT,EVENT_ACCESS_TIME "
        "FROM userMissionSubInfo");
}

void DataUser::userMissionSubInfo_update(Record row) {
    // One list serves both the key check and the binding, so its order must follow the
    // placeholders of the UPDATE. ID is left out and keeps its stored value. The spelling
    // WEEKLAY_LOGIN_COUNT has to stay the same in the SELECT, this list and the UPDATE.
    static const std::vector<std::string> kCounters = {"WEEKLAY_LOGIN_COUNT", "WEEKLY_ACCESS_TIME", "EVENT_ID",
                                                       "EVENT_ID_LOGIN_COUNT", "EVENT_ACCESS_TIME"};
    if (!userrows::hasKeys(row, kCounters)) return;
    UserDb::write(
        "UPDATE userMissionSubInfo SET WEEKLAY_LOGIN_COUNT = ?, WEEKLY_ACCESS_TIME = ?, EVENT_ID = ?, "
        "EVENT_ID_LOGIN_COUNT = ?, EVENT_ACCESS_TIME = ?",
        UserDb::params(row, kCounters));
}

// Like the login counters, this read stores a row when it finds none, so merely asking about a
// panel mission leaves a record behind.
Record DataUser::userPanelMissionHistory_get(int panelId, int missionId) {
    Record row = UserDb::readRow(std::string("SELECT ") + kPanelColumns +
                                     " FROM userPanelMissionHistory WHERE PANEL_MISSION_ID = ? AND MISSION_ID = ?",
                                 {panelId, missionId});
    if (!row.empty()) return row;
    // First look at this mission: it starts as not completed.
    const int now = userrows::nowSeconds();
    // The ids and the status are set as text but the two times as numbers, so read the fields
    // through a conversion such as intOf rather than relying on one type.
    row["PANEL_MISSION_ID"] = std::to_string(panelId);
    row["MISSION_ID"] = std::to_string(missionId);
    row["STATUS"] = "0";
    row["SYSTEM_FIRST_TIME"] = now;
    row["SYSTEM_ACCESS_TIME"] = now;
    // Without this insert, a later update of the returned record would match no row and the
    // completed state would be lost.
    userPanelMissionHistory_insert(row);
    return row;
}

void DataUser::userPanelMissionHistory_insert(Record row) {
    if (!userrows::hasKeys(row, {"PANEL_MISSION_ID", "MISSION_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return;
    }
    UserDb::write(std::string("INSERT INTO userPanelMissionHistory (") + kPanelColumns + ") VALUES (?,?,?,?,?)",
                  UserDb::params(row, {"PANEL_MISSION_ID", "MISSION_ID", "STATUS", "SYSTEM_FIRST_TIME",
                                       "SYSTEM_ACCESS_TIME"}));
}

void DataUser::userPanelMissionHistory_update(Record row) {
    if (!userrows::hasKeys(row, {"PANEL_MISSION_ID", "MISSION_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return;
    }
    // Five new values, then the panel and mission ids once more to find the row.
    UserDb::write(
        "UPDATE userPanelMissionHistory SET PANEL_MISSION_ID = ?, MISSION_ID = ?, STATUS = ?, SYSTEM_FIRST_TIME = ?, "
        "SYSTEM_ACCESS_TIME = ? WHERE PANEL_MISSION_ID = ? AND MISSION_ID = ?",
        UserDb::params(row, {"PANEL_MISSION_ID", "MISSION_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME",
                             "PANEL_MISSION_ID", "MISSION_ID"}));
}
