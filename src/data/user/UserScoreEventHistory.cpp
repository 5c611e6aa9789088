// Score-event and team-score-event history: one row per event the player has taken part in, with
// the points last reported by the game server, the final results and the daily login counters.
// The two tables are twins; the team table has "TEAM_ID" after "ID".
#include <string>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

namespace {

// Every column after "ID" (and "TEAM_ID" for the team table), in column order.
const std::vector<std::string>& counterColumns() {
    static const std::vector<std::string> kColumns = {
        "PRESENT_STATUS", "TEMP_TOTAL_EVENT_POINT", "TEMP_HIGH_SCORE", "FINAL_TOTAL_EVENT_POINT",
        "FINAL_HIGH_SCORE", "FINAL_TOTAL_EVENT_POINT_RANK", "FINAL_HIGH_SCORE_RANK", "FINAL_TOTAL_USER_EVENT_POINT",
        "LAST_LOGIN_TIME", "LAST_LOGIN_DAY", "LOGIN_CONTINUE_COUNT"};
    return kColumns;
}

struct HistoryTable {
    const char* name;
    bool hasTeam;

    std::vector<std::string> columns() const {
        std::vector<std::string> all = {"ID"};
        if (hasTeam) all.push_back("TEAM_ID");
        for (const std::string& c : counterColumns()) all.push_back(c);
        all.push_back("SYSTEM_FIRST_TIME");
        all.push_back("SYSTEM_ACCESS_TIME");
        return all;
    }
    std::string columnList() const {
        std::string list;
        for (const std::string& c : columns()) list += (list.empty() ? "" : ",") + c;
        return list;
    }
    std::string placeholders() const {
        std::string marks;
        for (size_t i = 0; i < columns().size(); ++i) marks += i == 0 ? "?" : ",?";
        return marks;
    }
};

const HistoryTable kScoreEvent{"userScoreEventHistory", false};
const HistoryTable kTeamScoreEvent{"userTeamScoreEventHistory", true};

// verb: "INSERT" (a row with the same ID makes it fail) or "REPLACE" (insert or replace the row).
void writeHistory(const HistoryTable& table, const char* verb, const Record& row) {
    const std::vector<std::string> columns = table.columns();
    if (!userrows::hasKeys(row, columns)) return;
    UserDb::write(std::string(verb) + " INTO " + table.name + " (" + table.columnList() + ") VALUES (" +
                      table.placeholders() + ")",
                  UserDb::params(row, columns));
}

// The event's row; a fresh row of integer zeros (and the current time) is made and stored when
// there is none, so the result always carries every key.
Record readOrCreate(DataUser* du, const HistoryTable& table, int eventId,
                    void (DataUser::*insert)(Record)) {
    Record row = UserDb::readRow(
        "SELECT " + table.columnList() + " FROM " + table.name + " WHERE ID = ?", {std::to_string(eventId)});
    if (!row.empty()) return row;
    const int now = userrows::nowSeconds();
    row["ID"] = eventId;
    if (table.hasTeam) row["TEAM_ID"] = 0;
    for (const std::string& c : counterColumns()) row[c] = 0;
    row["SYSTEM_FIRST_TIME"] = now;
    row["SYSTEM_ACCESS_TIME"] = now;
    (du->*insert)(row);
    return row;
}

}  // namespace

Record DataUser::userScoreEventHistory_get(int eventId) {
    return readOrCreate(this, kScoreEvent, eventId, &DataUser::userScoreEventHistory_insert);
}

void DataUser::userScoreEventHistory_insert(Record row) { writeHistory(kScoreEvent, "INSERT", row); }

void DataUser::userScoreEventHistory_update(Record row) { writeHistory(kScoreEvent, "REPLACE", row); }

Record DataUser::userTeamScoreEventHistory_get(int eventId) {
    return readOrCreate(this, kTeamScoreEvent, eventId, &DataUser::userTeamScoreEventHistory_insert);
}

void DataUser::userTeamScoreEventHistory_insert(Record row) { writeHistory(kTeamScoreEvent, "INSERT", row); }

void DataUser::userTeamScoreEventHistory_update(Record row) { writeHistory(kTeamScoreEvent, "REPLACE", row); }
