// What a live yields: the position tables by ScoreRank row and Difficulty column, the friend
// points, the event gain tables by rank column and the threshold tables.
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"

using namespace masterquery;

namespace {

// Difficulty 2 NORMAL, 3 HARD, 4 EXPERT, 5 MOTHER, anything else EASY; the gain_level tables end
// their first four names in "_LV" but not "MOTHER".
std::string difficultyColumn(int difficulty, bool levelTable) {
    const char* name = "EASY";
    switch (difficulty) {
        case 2: name = "NORMAL"; break;
        case 3: name = "HARD"; break;
        case 4: name = "EXPERT"; break;
        case 5: return "MOTHER";
        default: break;
    }
    return levelTable ? std::string(name) + "_LV" : std::string(name);
}

// The cell of a position table; 0 for a position outside it.
RecordValue positionCell(const std::string& table, int position, const std::string& column) {
    const RecordList& rows = DataMaster::getInstance()->getJson_v2(table);
    if (position < 0 || static_cast<size_t>(position) >= rows.size()) return RecordValue(0);
    return cell(rows[static_cast<size_t>(position)], column);
}

// ScoreRank 2 RANK_B, 3 RANK_A, 4 RANK_S, anything else RANK_C.
const char* rankColumn(int rank) {
    switch (rank) {
        case 2: return "RANK_B";
        case 3: return "RANK_A";
        case 4: return "RANK_S";
        default: return "RANK_C";
    }
}

int eventGain(const std::string& table, int rank, int id) {
    return intOf(DataMaster::getInstance()->rowByInt(table, "ID", id), rankColumn(rank));
}

// From the last row up: the value of the row with the smallest threshold at least x. When every
// threshold is at least x the first row's value is the answer, or 0 when zeroBelowFirst.
int thresholdScan(const RecordList& rows, int x, const std::string& threshold, const std::string& value,
                  bool zeroBelowFirst) {
    int result = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (intOf(*it, threshold) < x) return result;
        result = intOf(*it, value);
    }
    return zeroBelowFirst ? 0 : result;
}

}  // namespace

float DataMaster::getMusicCoin(int position, int difficulty) {
    return positionCell("master_coin.json", position, difficultyColumn(difficulty, false)).asFloat();
}

float DataMaster::getMusicItemDropPer(int position, int difficulty) {
    return positionCell("master_gain_level_itemdrop.json", position, difficultyColumn(difficulty, true)).asFloat();
}

int DataMaster::getMusicItemNum(int position, int difficulty) {
    return positionCell("master_gain_level_itemnum.json", position, difficultyColumn(difficulty, true)).asInt();
}

int DataMaster::getMusicCharaNum(int position, int difficulty) {
    return positionCell("master_gain_level_charanum.json", position, difficultyColumn(difficulty, true)).asInt();
}

float DataMaster::getMusicRarePer(int position, int difficulty) {
    return positionCell("master_gain_level_per.json", position, difficultyColumn(difficulty, true)).asFloat();
}

int DataMaster::getCheerReward(int position, int difficulty) {
    // No MOTHER column here: the fifth difficulty reads EXPERT.
    return positionCell("master_cheer_reward.json", position, difficultyColumn(difficulty == 5 ? 4 : difficulty, false))
        .asInt();
}

int DataMaster::getMusicFriendPoint(int isFriend) {
    const RecordList& rows = getJson_v2("master_friend_point.json");
    if (rows.empty()) return 0;
    return intOf(rows.front(), isFriend == 1 ? "FRIEND" : "OTHERS");
}

int DataMaster::getScoreEventItemNum(int rank, int id) {
    return eventGain("master_score_event_gain_item_count.json", rank, id);
}

int DataMaster::getScoreEventPointNum(int rank, int id) {
    return eventGain("master_score_event_gain_point.json", rank, id);
}

int DataMaster::getExchangeEventPointNum(int rank, int id) {
    return eventGain("master_exchange_event_gain_point.json", rank, id);
}

int DataMaster::getMusicShinmitsu(int combo) {
    return thresholdScan(getJson_v2("master_shinmitsu.json"), combo, "COMBO", "POINT", false);
}

int DataMaster::getMusicCheerRewardScore(int score) {
    return thresholdScan(getJson_v2("master_cheer_reward_score.json"), score, "SCORE", "POINT", false);
}

int DataMaster::getMusicCheerRewardScore(int score, int difficulty) {
    std::string suffix;
    switch (difficulty) {
        case 1: suffix = "_EASY"; break;
        case 2: suffix = "_NORMAL"; break;
        case 3: suffix = "_HARD"; break;
        case 4: suffix = "_EXPERT"; break;
        default: break;
    }
    return thresholdScan(getJson_v2("master_cheer_reward_score.json"), score, "SCORE" + suffix, "POINT" + suffix, true);
}

const RecordList& DataMaster::getMusicCheerRewardRare() { return getJson_v2("master_cheer_reward_rare.json"); }

float DataMaster::getMusicCheerRewardRare(int cardStatus, int rarity) {
    const Record row = rowByInt("master_cheer_reward_rare.json", "STATUS", cardStatus);
    if (row.empty()) return 1.0f;
    const char* column = "CHEERS_N";
    switch (rarity) {
        case 2: column = "CHEERS_R"; break;
        case 3: column = "CHEERS_SR"; break;
        case 4: column = "CHEERS_UR"; break;
        default: break;
    }
    return floatOf(row, column);
}
