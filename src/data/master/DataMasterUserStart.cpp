// Cards, ranks and first members: the master rows a new player database is built from, and the
// computation that turns a card row into the record of a newly obtained card.
#include <cstdio>
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "platform/Clock.h"

using masterquery::intOf;

namespace {

// Serves the card, rarity, first member and rank tables and computes the record of a newly
// obtained card. The short form of getInitialCharaData turns a kind into status, level and skill
// level and hands them to the long form, which adds evolution and level gains to the card's
// initial values. Both rely on getCharaData answering an unknown id with a placeholder whose ID is
// 0, and return an empty record for it. Level limits come from the rarity table.
std::string decimal(int v) { return std::to_string(v); }

// The card placeholder for an id that no row carries.
Record placeholderCard() {
    Record r;
    // ID 0 is what getInitialCharaData tests to recognise an unknown card, so no real card may use
    // it.
    r["ID"] = 0;
    r["TYPE"] = 1;
    r["RARE"] = 1;
    r["NO"] = 0;
    r["CAPTAIN_SKILL_ID"] = 0;
    r["CAPTAIN_SKILL_SUB_ID"] = 0;
    r["SKILL_ID"] = 0;
    r["SKILL_SUB_ID"] = 0;
    return r;
}

}  // namespace

const RecordList& DataMaster::getCharaData() { return getJson_v2("master_chara.json"); }

Record DataMaster::getCharaData(int id) {
    Record row = rowByInt("master_chara.json", "ID", id);
    return row.empty() ? placeholderCard() : row;
}

const RecordList& DataMaster::getRareData() { return getJson_v2("master_rare.json"); }

// Rarity is a position in the table, not a looked-up column: rarity 1 is the first row, so the
// file's row order matters. A rarity outside the table gives an empty record.
Record DataMaster::getRareData(int rarity) {
    const RecordList& rows = getRareData();
    if (rarity < 1 || rarity > static_cast<int>(rows.size())) return Record();
    return rows[rarity - 1];
}

int DataMaster::getMaxLevelByRare(int rarity, int evolved) {
    Record row = getRareData(rarity);
    return intOf(row, evolved == 0 ? "LEVEL_MAX" : "EVO_LEVEL_MAX");
}

Record DataMaster::getInitialCharaData(int id, int status, int level, int skillLevel) {
    const int now = static_cast<int>(engine::Clock::now());
    Record row = getCharaData(id);
    // getCharaData never returns an empty record for a missing id, so the ID has to be tested
    // instead of empty().
    if (intOf(row, "ID") == 0) return Record();

    const int rare = intOf(row, "RARE");
    int max = getMaxLevelByRare(rare, 0);
    const int evoMax = getMaxLevelByRare(rare, 1);

    int life = intOf(row, "LIFE_INIT");
    int vocal = intOf(row, "VOCAL_INIT");
    int perform = intOf(row, "PERFORM_INIT");
    int visual = intOf(row, "VISUAL_INIT");
    // Only status 1 receives the evolution gains and the evolved level limit.
    if (status == 1) {
        life += intOf(row, "EVO_LIFE_UP");
        vocal += intOf(row, "EVO_VOCAL_UP");
        perform += intOf(row, "EVO_PERFORM_UP");
        visual += intOf(row, "EVO_VISUAL_UP");
        max = evoMax;
    }
    // Levels below 1 are stored as 1, with no level gains.
    if (level < 2) {
        level = 1;
    } else {
        // Level 1 is the initial value, so gains count from the second level: 5 per level at level
        // 10 adds 5 * 9 = 45. Life does not grow with the level.
        vocal += intOf(row, "VOCAL_LVUP") * (level - 1);
        perform += intOf(row, "PERFORM_LVUP") * (level - 1);
        visual += intOf(row, "VISUAL_LVUP") * (level - 1);
    }

    Record card;
    card["CHARA_ID"] = decimal(id);
    card["STATUS"] = decimal(status);
    card["AWAKE_STATUS"] = "0";
    card["LEVEL"] = decimal(level);
    card["LEVEL_EXP"] = "0";
    card["LIFE"] = decimal(life);
    card["VOCAL"] = decimal(vocal);
    card["PERFORM"] = decimal(perform);
    card["VISUAL"] = decimal(visual);
    card["LOVE"] = "0";
    card["LOVE_EXP"] = "0";
    card["LUCK"] = "0";
    card["SKILL_LEVEL"] = decimal(skillLevel);
    card["FAVORITE"] = "0";
    card["MEMBER"] = "1";
    card["GIRL_NO"] = decimal(intOf(row, "NO"));
    card["TYPE"] = decimal(intOf(row, "TYPE"));
    card["RARE"] = decimal(rare);
    // The limit for the card's present status; on an evolved card it equals EVO_LEVEL_MAX.
    card["LEVEL_MAX"] = decimal(max);
    card["EVO_LEVEL_MAX"] = decimal(evoMax);
    card["SINMITSU_MAX"] = decimal(intOf(row, "SINMITSU_MAX"));
    card["EVO_SINMITSU_MAX"] = decimal(intOf(row, "EVO_SINMITSU_MAX"));
    card["EVO_ITEM"] = decimal(intOf(row, "EVO_ITEM"));
    card["SYSTEM_STATUS"] = "0";
    card["SYSTEM_FIRST_TIME"] = decimal(now);
    card["SYSTEM_ACCESS_TIME"] = decimal(now);
    return card;
}

// Kinds 103 and 105 give the same level, as do 104 and 106 with evolution; 105 and 106 also fill
// LOVE. An unlisted kind gives a plain level 1 card.
Record DataMaster::getInitialCharaData(int id, int kind) {
    Record row = getCharaData(id);
    if (intOf(row, "ID") == 0) return Record();
    const int rare = intOf(row, "RARE");
    const int max = getMaxLevelByRare(rare, 0);
    const int evoMax = getMaxLevelByRare(rare, 1);

    int status = 0, level = 1, skillLevel = 1;
    switch (kind) {
        case 101: skillLevel = 10; break;
        case 102: status = 1; break;
        case 103: level = max; break;
        case 104: status = 1; level = evoMax; break;
        case 105: level = max; break;
        case 106: status = 1; level = evoMax; break;
        default: break;
    }
    Record card = getInitialCharaData(id, status, level, skillLevel);
    // Has to follow the call above, which sets LOVE to zero in each card it builds.
    if (kind == 106) card["LOVE"] = intOf(row, "EVO_SINMITSU_MAX");
    if (kind == 105) card["LOVE"] = intOf(row, "SINMITSU_MAX");
    return card;
}

const RecordList& DataMaster::getFirstMembers() { return getJson_v2("master_first_members.json"); }

const RecordList& DataMaster::getUserRankData() { return getJson_v2("master_user_rank.json"); }

// Found by the RANK column, so unlike getRareData it does not depend on row order.
Record DataMaster::getUserRankData(int rank) {
    return rowByInt("master_user_rank.json", "RANK", rank);
}
