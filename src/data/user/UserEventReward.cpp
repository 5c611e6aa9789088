// Event rewards of score events and team score events, written into the present box: the
// personal rewards of the thresholds a live crosses, and the final rewards of an ended event.
// Each kind of final reward is filed all or none, once: a kind whose presents exist is not
// filed again, so a delivery that failed half-way files only what is missing the next time.
#include <string>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userrows::intOf;

namespace {

// A reward row that is not an item (a song unlock and the like) never reaches the present box.
bool isNonItemRow(const Record& row) { return intOf(row, "ITEM_TYPE") == 0 && intOf(row, "ITEM_ID") == 0; }

RecordValue valueOf(const Record& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? RecordValue(std::string()) : it->second;
}

// One present for a reward row; true when it was written. Personal rewards keep the master's values (a master number is a
// float and is stored as its text with seven decimals); final rewards store integers. Stored rows
// and backups hold both forms.
bool writePresent(DataUser* user, const Record& row, const char* tag, int event, bool masterValues) {
    const int now = userrows::nowSeconds();
    Record present;
    present["EVENT"] = std::string(tag);
    present["EVENT_ID"] = event;
    present["TITLE"] = valueOf(row, "TITLE");
    present["MESSAGE"] = valueOf(row, "MESSAGE");
    for (const char* key : {"ITEM_TYPE", "ITEM_ID", "ITEM_NUM"}) {
        present[key] = masterValues ? valueOf(row, key) : RecordValue(intOf(row, key));
    }
    present["STATUS"] = 0;
    present["SYSTEM_FIRST_TIME"] = now;
    present["SYSTEM_ACCESS_TIME"] = now;
    return user->userPresent_insert(present);
}

void grantPersonal(DataUser* user, const RecordList& rows, const char* tag, int event, int fromPoint, int toPoint) {
    for (const Record& row : rows) {
        const int point = intOf(row, "POINT");
        if (point <= fromPoint || point > toPoint) continue;
        if (isNonItemRow(row)) continue;
        writePresent(user, row, tag, event, true);
    }
}

// Kind 0 of the score event: every row whose POINT the final total reached.
RecordList byPointTotal(const RecordList& rows, int value) {
    RecordList chosen;
    for (const Record& row : rows)
        if (intOf(row, "POINT") <= value && intOf(row, "ITEM_ID") >= 1) chosen.push_back(row);
    return chosen;
}

// Rank rewards: the first row whose RANK_NUM covers the rank fixes the bracket; every row of that
// bracket is granted, rows of other brackets are skipped.
RecordList byRank(const RecordList& rows, int rank) {
    RecordList chosen;
    int bracket = -1;
    for (const Record& row : rows) {
        const int rankNum = intOf(row, "RANK_NUM");
        if (rankNum < rank || intOf(row, "ITEM_ID") < 1) continue;
        if (bracket != -1 && bracket != rankNum) continue;
        chosen.push_back(row);
        bracket = rankNum;
    }
    return chosen;
}

// Files one kind of final reward under its tag, all or none (a savepoint inside the batch the
// caller holds): true when its presents are kept, also when they were filed on an earlier visit.
bool fileFinal(DataUser* user, const RecordList& rows, const char* tag, int event) {
    if (!user->userPresent_get(tag, std::to_string(event)).empty()) return true;  // filed already
    if (rows.empty()) return true;
    userdb::Batch batch;  // joins the caller's
    if (!userdb::Batch::active()) return false;  // no transaction to keep them together
    userdb::UserDb::Connection db;
    userdb::Transaction step = db.transaction();
    if (!step.ok()) return false;
    for (const Record& row : rows)
        if (!writePresent(user, row, tag, event, false)) return false;  // the step rolls back
    return step.commit();
}

}  // namespace

void DataUser::addScoreEventItemReward(int event, int fromPoint, int toPoint) {
    userdb::Batch batch;  // every present of the grant together
    grantPersonal(this, DataMaster::getInstance()->getScoreEventRewardPersonal(event), "SCORE_EVENT_PERSONAL", event,
                  fromPoint, toPoint);
}

void DataUser::addTeamScoreEventItemReward(int event, int fromPoint, int toPoint) {
    userdb::Batch batch;  // every present of the grant together
    grantPersonal(this, DataMaster::getInstance()->getTeamScoreEventRewardPersonal(event),
                  "TEAM_SCORE_EVENT_PERSONAL", event, fromPoint, toPoint);
}

bool DataUser::addScoreEventReward(int event, int kind, int value) {
    DataMaster* master = DataMaster::getInstance();
    switch (kind) {
        case 0:
            return fileFinal(this, byPointTotal(master->getScoreEventRewardSum(event), value), "SCORE_EVENT_SUM", event);
        case 1:
            return fileFinal(this, byRank(master->getScoreEventRewardPointRank(event), value), "SCORE_EVENT_POINT_RANK",
                             event);
        case 2:
            return fileFinal(this, byRank(master->getScoreEventRewardScoreRank(event), value),
                             "SCORE_EVENT_HIGHS_CORE_RANK", event);
        default:
            return true;
    }
}

bool DataUser::addTeamScoreEventReward(int event, int teamRank, int kind, int value) {
    DataMaster* master = DataMaster::getInstance();
    switch (kind) {
        case 0:
            return fileFinal(this, byRank(master->getTeamScoreEventRewardAllPointRankWithRank(event), value),
                             "TEAM_SCORE_EVENT_ALL_POINT_RANK", event);
        case 1:
            return fileFinal(this, byRank(master->getTeamScoreEventRewardPointRankWithRank(event, teamRank), value),
                             "TEAM_SCORE_EVENT_POINT_RANK", event);
        case 2:
            return fileFinal(this, byRank(master->getTeamScoreEventRewardScoreRank(event), value),
                             "TEAM_SCORE_EVENT_HIGHS_CORE_RANK", event);
        default:
            return true;
    }
}
