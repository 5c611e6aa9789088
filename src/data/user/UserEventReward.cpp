// Event rewards of score events and team score events, written into the present box: the
// personal rewards of the thresholds a live crosses, and the final rewards of an ended event.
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

// One present for a reward row. Personal rewards keep the master's values (a master number is a
// float and is stored as its text with seven decimals); final rewards store integers. Stored rows
// and backups hold both forms.
void writePresent(DataUser* user, const Record& row, const char* tag, int event, bool masterValues) {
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
    user->userPresent_insert(present);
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
void grantByPointTotal(DataUser* user, const RecordList& rows, const char* tag, int event, int value) {
    for (const Record& row : rows) {
        if (intOf(row, "POINT") <= value && intOf(row, "ITEM_ID") >= 1) writePresent(user, row, tag, event, false);
    }
}

// Rank rewards: the first row whose RANK_NUM covers the rank fixes the bracket; every row of that
// bracket is granted, rows of other brackets are skipped.
void grantByRank(DataUser* user, const RecordList& rows, const char* tag, int event, int rank) {
    int bracket = -1;
    for (const Record& row : rows) {
        const int rankNum = intOf(row, "RANK_NUM");
        if (rankNum < rank || intOf(row, "ITEM_ID") < 1) continue;
        if (bracket != -1 && bracket != rankNum) continue;
        writePresent(user, row, tag, event, false);
        bracket = rankNum;
    }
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

void DataUser::addScoreEventReward(int event, int kind, int value) {
    userdb::Batch batch;  // every present of the grant together
    DataMaster* master = DataMaster::getInstance();
    switch (kind) {
        case 0:
            grantByPointTotal(this, master->getScoreEventRewardSum(event), "SCORE_EVENT_SUM", event, value);
            break;
        case 1:
            grantByRank(this, master->getScoreEventRewardPointRank(event), "SCORE_EVENT_POINT_RANK", event, value);
            break;
        case 2:
            grantByRank(this, master->getScoreEventRewardScoreRank(event), "SCORE_EVENT_HIGHS_CORE_RANK", event,
                        value);
            break;
        default:
            break;
    }
}

void DataUser::addTeamScoreEventReward(int event, int teamRank, int kind, int value) {
    userdb::Batch batch;  // every present of the grant together
    DataMaster* master = DataMaster::getInstance();
    switch (kind) {
        case 0:
            grantByRank(this, master->getTeamScoreEventRewardAllPointRankWithRank(event),
                        "TEAM_SCORE_EVENT_ALL_POINT_RANK", event, value);
            break;
        case 1:
            grantByRank(this, master->getTeamScoreEventRewardPointRankWithRank(event, teamRank),
                        "TEAM_SCORE_EVENT_POINT_RANK", event, value);
            break;
        case 2:
            grantByRank(this, master->getTeamScoreEventRewardScoreRank(event), "TEAM_SCORE_EVENT_HIGHS_CORE_RANK",
                        event, value);
            break;
        default:
            break;
    }
}
