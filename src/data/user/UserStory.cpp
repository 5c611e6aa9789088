// Story progress records: the main-story stage status.
#include <string>
#include <vector>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

// Looks up one stage by story and stage number. The result is never empty: a stage without a row
// comes back holding just STATUS -1, with no ID or time columns, so it can be tested but is not a
// row to write back.
Record DataUser::userMainStoryStatus_get(int storyId, int stageId) {
    Record row = UserDb::readRow(
        "SELECT ID,STORY_ID,STAGE_ID,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userMainStoryStatus "
        "WHERE STORY_ID = ? AND STAGE_ID = ? LIMIT 1",
        {std::to_string(storyId), std::to_string(stageId)});
    // -1 keeps "no row" apart from a stored status of 0. The reward code relies on it too, since
    // -1 never equals its cleared status of 2.
    if (row.empty()) row["STATUS"] = -1;
    return row;
}

// The column list, the question marks and the key list run in the same order, because the values
// are bound by position. A new column has to be added in all three places.
void DataUser::userMainStoryStatus_insert(Record row) {
    UserDb::write(
        "INSERT INTO userMainStoryStatus (ID,STORY_ID,STAGE_ID,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
        "VALUES (?,?,?,?,?,?)",
        UserDb::params(row, {"ID", "STORY_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

// ---------------------------------------------------------------------------------------------
// Main-story progress, the remaining stage-status operations of the three story kinds, the two
// derived summaries and the general progress table.

namespace {

// Shared by the reads that return whole rows. Main-story rows have an ID of their own, which the
// update uses to find them.
const char* const kMainStatusColumns =
    "ID,STORY_ID,STAGE_ID,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME";
// There is no ID column here: a personal stage is identified by STORY_ID, which holds the girl's
// id, together with STAGE_ID.
const char* const kPersonalStatusColumns = "STORY_ID,STAGE_ID,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME";
const char* const kEventStatusColumns = "EVENT_ID,STAGE_ID,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME";

// Serves both as the list of keys a progress row must carry and as the binding order of the
// update. It has to match the SET clause of userMainStoryProgress_update entry for entry.
const std::vector<std::string> kProgressColumns = {
    "ID", "CURRENT_ID", "CURRENT_STORY", "CURRENT_STAGE", "IS_CLEAR", "USER_OPEN_EXP", "USER_OPEN_DISC_NUM",
    "USER_BATTLE_SCORE", "GAIN_OPEN_EXP", "GAIN_OPEN_DISC_NUM", "GAIN_BATTLE_SCORE"};

// The single-stage read: the row of the stage, or {"STATUS": -1} when there is none.
Record stageOrMissing(const std::string& sql, int first, int second) {
    Record row = UserDb::readRow(sql, {first, second});
    // A later test for 0 or more therefore means "a row exists", which getEventStageStatus uses to
    // tell a waiting stage from an unknown one.
    if (row.empty()) row["STATUS"] = -1;
    return row;
}

// A missing key reads as 0. That differs from a missing stage row, where the stage reads above put
// an explicit -1 under STATUS.
int storyInt(const Record& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? 0 : it->second.asInt();
}

}  // namespace

// Progress is treated as a single record: the first row whose ID is not 0 is returned, and LIMIT 1
// without an ORDER BY leaves the choice to the database if there are several.
Record DataUser::userMainStoryProgress_get() {
    return UserDb::readRowOrDone(
        "SELECT ID,CURRENT_ID,CURRENT_STORY,CURRENT_STAGE,IS_CLEAR,USER_OPEN_EXP,USER_OPEN_DISC_NUM,"
        "USER_BATTLE_SCORE,GAIN_OPEN_EXP,GAIN_OPEN_DISC_NUM,GAIN_BATTLE_SCORE FROM userMainStoryProgress "
        "WHERE ID != ? LIMIT 1",
        {"0"});
}

void DataUser::userMainStoryProgress_update(Record row) {
    // An incomplete record is dropped silently, before the statement is built; the caller gets no
    // result to tell it so.
    if (!userrows::hasKeys(row, kProgressColumns)) return;
    userdb::Params params = UserDb::params(row, kProgressColumns);
    // The statement has twelve markers, eleven in SET and one in WHERE. The key list fills the
    // first eleven, so the ID is appended once more for the WHERE.
    params.push_back(UserDb::params(row, {"ID"}).front());
    UserDb::write(
        "UPDATE userMainStoryProgress SET ID = ?,CURRENT_ID = ?,CURRENT_STORY = ?,CURRENT_STAGE = ?,"
        "IS_CLEAR = ?,USER_OPEN_EXP = ?,USER_OPEN_DISC_NUM = ?,USER_BATTLE_SCORE = ?,GAIN_OPEN_EXP = ?,"
        "GAIN_OPEN_DISC_NUM = ?,GAIN_BATTLE_SCORE = ? WHERE ID = ?",
        params);
}

RecordList DataUser::userMainStoryStatus_get() {
    return UserDb::readRows(std::string("SELECT ") + kMainStatusColumns + " FROM userMainStoryStatus");
}

// Matches on ID alone, so the row passed in should come from a read that includes it. The
// {"STATUS": -1} record of a missing stage fails the key check and writes nothing.
void DataUser::userMainStoryStatus_update(Record row) {
    if (!userrows::hasKeys(row, {"ID", "STORY_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) {
        return;
    }
    // ID is listed twice on purpose: first for SET, last for WHERE.
    UserDb::write(
        "UPDATE userMainStoryStatus SET ID = ?,STORY_ID = ?,STAGE_ID = ?,STATUS = ?,SYSTEM_FIRST_TIME = ?,"
        "SYSTEM_ACCESS_TIME = ? WHERE ID = ?",
        UserDb::params(row, {"ID", "STORY_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME", "ID"}));
}

// Picks the earliest stage with status 1, by story and then by stage, or an empty record when
// there is none; unlike the single-stage read, no -1 is filled in. The casts make the order
// numeric: as text, stage "10" would come before stage "2".
Record DataUser::userMainStoryStatus_get_unread() {
    return UserDb::readRow(std::string("SELECT ") + kMainStatusColumns +
                               " FROM userMainStoryStatus WHERE STATUS = ? ORDER BY cast(STORY_ID as integer), "
                               "cast(STAGE_ID as integer) LIMIT 1",
                           {"1"});
}

// The highest stage of the idol's story that the player has opened, among the stages that do not
// open by login day; 0 when there is none.
Record DataUser::userPersonalStoryProgress_get(int girlId) {
    // Fetched once before the loop, since each stored status may have to be looked up in this
    // list.
    const RecordList stages = DataMaster::getInstance()->getPersonalStoryList(girlId);
    int current = 0;
    for (const Record& status : userPersonalStoryStatus_get()) {
        // The status read covers every girl's rows, so the others are skipped here, along with
        // stages that have a row but are still at status 0.
        if (storyInt(status, "STORY_ID") != girlId || storyInt(status, "STATUS") < 1) continue;
        const int stage = storyInt(status, "STAGE_ID");
        // Rows arrive in no fixed order, so the highest stage so far is kept and lower or equal
        // ones skip the master lookup.
        if (stage <= current) continue;
        for (const Record& m : stages) {
            // With stages 1, 3 and 5 opened and DAY_OPEN 0, 0 and 1 in the master list, the result
            // is 3: stage 5 opens by login day and does not count. A stage absent from the master
            // list does not count either.
            if (storyInt(m, "STAGE") == stage && storyInt(m, "DAY_OPEN") == 0) {
                current = stage;
                break;
            }
        }
    }
    Record out;
    out["ID"] = girlId;
    out["CURRENT_STAGE"] = current;
    return out;
}

RecordList DataUser::userPersonalStoryStatus_get() {
    return UserDb::readRows(std::string("SELECT ") + kPersonalStatusColumns + " FROM userPersonalStoryStatus");
}

// Returns the rows with status 1 or more, which is the same test for "opened" that
// userPersonalStoryProgress_get applies in code.
RecordList DataUser::userPersonalStoryStatus_get_opend(int girlId) {
    return UserDb::readRows(std::string("SELECT ") + kPersonalStatusColumns +
                                " FROM userPersonalStoryStatus WHERE STORY_ID = ? AND STATUS > ?",
                            {girlId, "0"});
}

Record DataUser::userPersonalStoryStatus_get(int girlId, int stageId) {
    return stageOrMissing(std::string("SELECT ") + kPersonalStatusColumns +
                              " FROM userPersonalStoryStatus WHERE STORY_ID = ? AND STAGE_ID = ? LIMIT 1",
                          girlId, stageId);
}

// A plain INSERT, for a stage that has no row yet; changes to an existing one go through the
// update below.
void DataUser::userPersonalStoryStatus_insert(Record row) {
    if (!userrows::hasKeys(row, {"STORY_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) return;
    UserDb::write(std::string("INSERT INTO userPersonalStoryStatus (") + kPersonalStatusColumns +
                      ") VALUES (?,?,?,?,?)",
                  UserDb::params(row, {"STORY_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

void DataUser::userPersonalStoryStatus_update(Record row) {
    if (!userrows::hasKeys(row, {"STORY_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) return;
    // The two identifying columns are bound twice, in SET and again in WHERE, so the update leaves
    // them as they were. If no row matches, SQL changes nothing and no row is created.
    UserDb::write(
        "UPDATE userPersonalStoryStatus SET STORY_ID = ?,STAGE_ID = ?,STATUS = ?,SYSTEM_FIRST_TIME = ?,"
        "SYSTEM_ACCESS_TIME = ? WHERE STORY_ID = ? AND STAGE_ID = ?",
        UserDb::params(row, {"STORY_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME",
                             "STORY_ID", "STAGE_ID"}));
}

RecordList DataUser::userEventStoryStatus_get() {
    return UserDb::readRows(std::string("SELECT ") + kEventStatusColumns + " FROM userEventStoryStatus");
}

// The -1 it gives for a missing row is what lets getEventStageStatus separate that case from a
// stored 0.
Record DataUser::userEventStoryStatus_get(int eventId, int stageId) {
    return stageOrMissing(std::string("SELECT ") + kEventStatusColumns +
                              " FROM userEventStoryStatus WHERE EVENT_ID = ? AND STAGE_ID = ? LIMIT 1",
                          eventId, stageId);
}

void DataUser::userEventStoryStatus_insert(Record row) {
    if (!userrows::hasKeys(row, {"EVENT_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) return;
    UserDb::write(std::string("INSERT INTO userEventStoryStatus (") + kEventStatusColumns + ") VALUES (?,?,?,?,?)",
                  UserDb::params(row, {"EVENT_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

// An event stage is found by EVENT_ID and STAGE_ID together, so both are repeated at the end of
// the key list for the WHERE clause.
void DataUser::userEventStoryStatus_update(Record row) {
    if (!userrows::hasKeys(row, {"EVENT_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) return;
    UserDb::write(
        "UPDATE userEventStoryStatus SET EVENT_ID = ?,STAGE_ID = ?,STATUS = ?,SYSTEM_FIRST_TIME = ?,"
        "SYSTEM_ACCESS_TIME = ? WHERE EVENT_ID = ? AND STAGE_ID = ?",
        UserDb::params(row, {"EVENT_ID", "STAGE_ID", "STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME",
                             "EVENT_ID", "STAGE_ID"}));
}

// A stage opened by points (OPEN_POINT -1) counts as opened once it has a row of status 1 or
// more; a stage that opens by login day (DAY_OPEN 1 or more) is openable from status 0 on; any
// other stage is neither opened nor openable here.
Record DataUser::getEventStageStatus(Record stage, int eventId, int stageId) {
    const int openPoint = storyInt(stage, "OPEN_POINT");
    const int dayOpen = storyInt(stage, "DAY_OPEN");
    // One of -1 (no row), 0 (a row, not yet opened) or a higher stored status.
    const int stored = storyInt(userEventStoryStatus_get(eventId, stageId), "STATUS");

    // These defaults are the answer for every case not matched below, including a stage with no
    // row.
    int status = -1;
    bool opened = false;
    bool enableOpen = false;
    // Tested first, so a stage with OPEN_POINT -1 is judged by this rule even if it also has a
    // DAY_OPEN. A stored 0 is reported as -1 here.
    if (openPoint == -1) {
        if (stored >= 1) {
            status = stored;
            opened = enableOpen = true;
        }
    } else if (dayOpen >= 1) {
        // For example, OPEN_POINT 0, DAY_OPEN 3 and a stored 0 give STATUS 0, IS_OPEND false and
        // ENABLE_OPEN true; once the stored status is 1, both flags are true.
        if (stored == 0) {
            status = 0;
            enableOpen = true;
        } else if (stored >= 1) {
            status = stored;
            opened = enableOpen = true;
        }
    }
    Record out;
    out["STATUS"] = status;
    out["IS_OPEND"] = opened;
    out["ENABLE_OPEN"] = enableOpen;
    out["DAY_OPEN"] = dayOpen;
    return out;
}

RecordList DataUser::userProgress_get() {
    return UserDb::readRows("SELECT PROGRESS_ID,STORY_INFO,PARTY_INFO,OTHER FROM userProgress");
}

void DataUser::userProgress_update(Record row) {
    if (!userrows::hasKeys(row, {"PROGRESS_ID", "STORY_INFO", "PARTY_INFO", "OTHER"})) return;
    // REPLACE inserts the row or overwrites the one it conflicts with, so no separate insert is
    // needed. It swaps the whole row, which is why all four keys are required.
    UserDb::write("REPLACE INTO userProgress (PROGRESS_ID,STORY_INFO,PARTY_INFO,OTHER) VALUES (?,?,?,?)",
                  UserDb::params(row, {"PROGRESS_ID", "STORY_INFO", "PARTY_INFO", "OTHER"}));
}
