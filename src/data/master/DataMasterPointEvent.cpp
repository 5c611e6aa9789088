// Score events, exchange events and team score events: settings rows, song lists, teams, rule
// pages and reward tables.
#include <climits>
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"

using namespace masterquery;

namespace {

// An ID may cover many rows, such as the steps of one reward table, so all matches are returned in
// a list of their own; an unknown ID gives an empty list. Being outside the class, the helper goes
// through the instance to reach the table.
RecordList rowsWithId(const char* table, int id) {
    return filterByInt(DataMaster::getInstance()->getJson_v2(table), "ID", id);
}

}  // namespace

const RecordList& DataMaster::getScoreEvent() { return getJson_v2("master_event_score.json"); }

// Events are looked up by EVENT_ID, whereas the reward tables below are filtered by their own ID
// column. The two kinds of number should not be swapped.
Record DataMaster::getScoreEvent(int eventId) { return rowByInt("master_event_score.json", "EVENT_ID", eventId); }

const RecordList& DataMaster::getScoreEventTitle() { return getJson_v2("master_title_score_event.json"); }

RecordList DataMaster::getScoreEventRewardPersonal(int id) {
    return rowsWithId("master_score_event_reward_personal.json", id);
}

RecordList DataMaster::getScoreEventRewardPointRank(int id) {
    return rowsWithId("master_score_event_reward_point_rank.json", id);
}

RecordList DataMaster::getScoreEventRewardScoreRank(int id) {
    return rowsWithId("master_score_event_reward_score_rank.json", id);
}

RecordList DataMaster::getScoreEventRewardSum(int id) { return rowsWithId("master_score_event_reward_sum.json", id); }

RecordList DataMaster::getScoreEventRewardMain(int id) { return rowsWithId("master_score_event_reward_main.json", id); }

const RecordList& DataMaster::getExchangeEvent() { return getJson_v2("master_event_exchange.json"); }

Record DataMaster::getExchangeEvent(int eventId) { return rowByInt("master_event_exchange.json", "EVENT_ID", eventId); }

RecordList DataMaster::getExchangeEventRewardMain(int id) {
    return rowsWithId("master_exchange_event_reward_main.json", id);
}

RecordList DataMaster::getExchangeEventRewardPersonal(int id) {
    return rowsWithId("master_exchange_event_reward_personal.json", id);
}

RecordList DataMaster::getRuleData(int id) { return rowsWithId("master_rule.json", id); }

const RecordList& DataMaster::getTeamScoreEvent() { return getJson_v2("master_event_team_score.json"); }

Record DataMaster::getTeamScoreEvent(int eventId) {
    return rowByInt("master_event_team_score.json", "EVENT_ID", eventId);
}

RecordList DataMaster::getTeamScoreEventTeam(int eventId) {
    // The teams of all events share one table, so the rows are narrowed by EVENT_ID.
    return filterByInt(getJson_v2("master_team_name.json"), "EVENT_ID", eventId);
}

const RecordList& DataMaster::getTeamScoreEventTitle() { return getJson_v2("master_title_team_score_event.json"); }

RecordList DataMaster::getTeamScoreEventRewardPersonal(int id) {
    return rowsWithId("master_team_score_event_reward_person.json", id);
}

RecordList DataMaster::getTeamScoreEventRewardAllPointRank(int id) {
    return rowsWithId("master_team_score_event_reward_all_r.json", id);
}

// Gives the same rows as getTeamScoreEventRewardAllPointRank. No rank is taken, so unlike
// getTeamScoreEventRewardPointRankWithRank it does not narrow the list.
RecordList DataMaster::getTeamScoreEventRewardAllPointRankWithRank(int id) {
    return getTeamScoreEventRewardAllPointRank(id);
}

RecordList DataMaster::getTeamScoreEventRewardPointRank(int id) {
    return rowsWithId("master_team_score_event_reward_point_r.json", id);
}

// If an ID has rows for ranks 1, 3 and 5 and the table's last row has rank 5, team rank 3 gets its
// own rows, rank 2 gets those of rank 3, and rank 6 gets an empty list.
RecordList DataMaster::getTeamScoreEventRewardPointRankWithRank(int id, int teamRank) {
    const RecordList& table = getJson_v2("master_team_score_event_reward_point_r.json");
    if (table.empty()) return RecordList();
    // The rows at the team rank; otherwise at the smallest higher rank with rows, up to the last
    // row's TEAM_RANK_NUM (the same rows as stepping the rank up one at a time).
    const RecordList ofId = filterByInt(table, "ID", id);
    // An exact match is returned whatever the last row's rank is; that limit applies only to the
    // search for a higher rank.
    RecordList exact = filterByInt(ofId, "TEAM_RANK_NUM", teamRank);
    if (!exact.empty()) return exact;
    // The limit comes from the last row of the whole table, which may belong to another ID, so the
    // order of the table matters. If that row has rank 3, a team at rank 4 without rows gets
    // nothing, even when its ID has rows at rank 5. The empty check above must come first, as
    // back() needs a row.
    const int lastRank = intOf(table.back(), "TEAM_RANK_NUM");
    // INT_MAX marks that no higher rank has been found yet.
    int next = INT_MAX;
    for (const Record& r : ofId) {
        const int rank = intOf(r, "TEAM_RANK_NUM");
        // Keeps the smallest rank that qualifies, so the rows of an ID need not be sorted by rank.
        if (rank > teamRank && rank <= lastRank && rank < next) next = rank;
    }
    if (next == INT_MAX) return RecordList();
    // Several rows can share the chosen rank, so the list is filtered again instead of keeping the
    // single row found in the loop.
    return filterByInt(ofId, "TEAM_RANK_NUM", next);
}

RecordList DataMaster::getTeamScoreEventRewardScoreRank(int id) {
    return rowsWithId("master_team_score_event_reward_score_r.json", id);
}

RecordList DataMaster::getTeamScoreEventRewardMain(int id) {
    return rowsWithId("master_team_score_event_reward_main.json", id);
}
