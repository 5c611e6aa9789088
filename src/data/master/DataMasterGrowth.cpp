// Card growth: level, sale, lesson and material tables, luck, evolution items, skills and captain
// skills, the percentage raise and the built-in skill level-up coefficients.
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"

using namespace masterquery;

namespace {

// Column suffix by Rarity: 2 R, 3 SR, 4 UR, anything else N.
std::string rarityColumn(const char* prefix, int rarity) {
    const char* suffix = "N";
    switch (rarity) {
        case 2: suffix = "R"; break;
        case 3: suffix = "SR"; break;
        case 4: suffix = "UR"; break;
        default: break;
    }
    return std::string(prefix) + suffix;
}

Record notFoundId() {
    Record r;
    r["ID"] = -1;
    return r;
}

// Skill level-up coefficient per material card: rows the material's Rarity, columns the trained
// card's Rarity (N, R, SR, UR).
constexpr float kLvUpByRare[4][4] = {
    {0.0f, 0.0f, 0.0f, 0.0f},
    {7.0f, 5.0f, 1.5f, 0.5f},
    {12.0f, 9.0f, 6.0f, 3.0f},
    {15.0f, 12.0f, 9.0f, 6.0f},
};

// The same for a skill item: rows the item's skill value 0 to 3, columns the trained Rarity.
constexpr int kLvUpByItem[4][4] = {
    {0, 0, 0, 0},
    {9, 9, 6, 2},
    {18, 18, 9, 6},
    {0, 0, 0, 0},
};

bool isRarity(int r) { return r >= 1 && r <= 4; }

std::string tableName(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof(name), format, n);
    return name;
}

}  // namespace

const RecordList& DataMaster::getLevel() { return getJson_v2("master_level.json"); }

int DataMaster::getSaleByRare(int level, int rarity) {
    return intOf(rowByInt("master_level.json", "LEVEL", level), rarityColumn("SELL_", rarity));
}

int DataMaster::getLessonCoinByRare(int level, int rarity) {
    return intOf(rowByInt("master_level.json", "LEVEL", level), rarityColumn("COIN_", rarity));
}

int DataMaster::getNextExpByRare(int level, int rarity) {
    return intOf(rowByInt("master_level.json", "LEVEL", level), rarityColumn("EXP_", rarity));
}

const RecordList& DataMaster::getGiveExp() { return getJson_v2("master_give_exp.json"); }

int DataMaster::getGiveExpByRare(int level, int rarity) {
    return intOf(rowByInt("master_give_exp.json", "LEVEL", level), rarityColumn("GIVEEXP_", rarity));
}

Record DataMaster::getLuckKeisu(int luck) {
    Record row = rowByInt("master_luck.json", "LUCK", luck);
    if (!row.empty()) return row;
    row["GET_COIN"] = 1;
    row["GET_RARE"] = 1;
    return row;
}

Record DataMaster::getEvoItems(int pattern) { return rowByInt("master_evo_item.json", "PATTERN", pattern); }

Record DataMaster::getSkill(int table, int skillId, int level) {
    Record row = firstByInt(getJson_v2(tableName("master_skill%d.json", table)), "ID", skillId, "LEVEL", level);
    return row.empty() ? notFoundId() : row;
}

Record DataMaster::getCaptainSkill(int table, int skillId) {
    Record row = firstByInt(getJson_v2(tableName("master_captain_skill%d.json", table)), "SKILL_ID", skillId);
    return row.empty() ? notFoundId() : row;
}

int DataMaster::getCaptainSkillUp(int table, int skillId, int stat, int attribute) {
    const Record row = getCaptainSkill(table, skillId);
    if (intOf(row, "ID") == -1) return 0;
    const char* prefix = attribute == 2 ? "COOL_" : attribute == 3 ? "FINE_" : "CUTE_";
    const char* name = stat == 1 ? "VOCAL" : stat == 2 ? "PERFORM" : stat == 3 ? "VISUAL" : "LIFE";
    return intOf(row, std::string(prefix) + name);
}

int DataMaster::getUpParam(int value, float percent) {
    const float v = static_cast<float>(value);
    const float up = std::ceil(v * percent / 100.0f);
    const float raised = v + up;
    // Truncation toward zero, kept inside the int range (a float past it has no int reading).
    if (std::isnan(raised)) return value;
    if (!(raised > static_cast<float>(INT_MIN))) return INT_MIN;
    if (!(raised < static_cast<float>(INT_MAX))) return INT_MAX;
    return static_cast<int>(raised);
}

float DataMaster::getLvUpKeisuByRare(int trainedRarity, int materialRarity) {
    if (!isRarity(trainedRarity) || !isRarity(materialRarity)) return 0.0f;
    return kLvUpByRare[materialRarity - 1][trainedRarity - 1];
}

int DataMaster::getLvUpKeisuByItem(int trainedRarity, int skillValue) {
    if (!isRarity(trainedRarity) || skillValue < 0 || skillValue > 3) return 0;
    return kLvUpByItem[skillValue][trainedRarity - 1];
}
