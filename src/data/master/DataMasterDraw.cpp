// Weighted draws, rarity-chance picks and the gacha draws. Every random number comes from
// engine::Random::arc4random.
#include <cstdint>
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "platform/Clock.h"

using namespace masterquery;

namespace {

// arc4random() modulo 100: the roll of a rarity chance.
int rollPercent() { return static_cast<int>(engine::Random::arc4random() % 100u); }

// A uniform index below count (count > 0).
size_t pickIndex(size_t count) { return static_cast<size_t>(engine::Random::arc4random() % count); }

// Names the level-table column that holds the lottery table ID for a difficulty. Values outside 2
// to 5, 1 included, read the easy column.
const char* difficultyColumn(int difficulty) {
    switch (difficulty) {
        case 2: return "NORMAL_LV";
        case 3: return "HARD_LV";
        case 4: return "EXPERT_LV";
        case 5: return "MOTHER";
        default: return "EASY_LV";
    }
}

}  // namespace

// Picks one row with a chance proportional to its PER. With weights 10, 30 and 60 the total is
// 100; a roll of 35 becomes 25 after the first row and -5 after the second, so the second is
// drawn.
Record DataMaster::drawByWeight(const RecordList& candidates) {
    // Summed wide so that large weights cannot overflow; a sum below 1 (no rows, only zero or
    // negative weights) draws nothing and never reaches the modulo.
    int64_t total = 0;
    for (const Record& row : candidates) total += intOf(row, "PER");
    if (total < 1) return Record();
    // The random number has 32 bits, and a larger total would be cut by the cast below, possibly
    // to a zero divisor.
    if (total > static_cast<int64_t>(UINT32_MAX)) total = UINT32_MAX;

    int64_t r = static_cast<int64_t>(engine::Random::arc4random() % static_cast<uint32_t>(total));
    for (const Record& row : candidates) {
        r -= intOf(row, "PER");
        // The strict comparison keeps a row of weight 0 from being drawn, since subtracting 0
        // never takes r below zero.
        if (r < 0) return row;
    }
    // Not reached in practice: r starts below the total, so subtracting all weights ends below
    // zero.
    return Record();
}

RecordList DataMaster::getItemsByTableId(int tableId, const std::string& tableName) {
    return filterWhere(getJson_v2("master_" + tableName + ".json"),
                       [tableId](const Record& r) { return intOf(r, "ID") == tableId && intOf(r, "PER") >= 1; });
}

// Goes through three tables: the level row at this position gives a lottery table ID, the lottery
// gives an ITEM_ID, and that gives the sub item.
Record DataMaster::getItemByTable(int position, int difficulty, const std::string& tableName) {
    const RecordList& levels = getJson_v2("master_gain_level_itemtable.json");
    // The position is a zero-based row index, not an ID, so it is checked before indexing.
    if (position < 0 || position >= static_cast<int>(levels.size())) return Record();
    const int tableId = intOf(levels[position], difficultyColumn(difficulty));
    const Record drawn = drawByWeight(getItemsByTableId(tableId, tableName));
    if (drawn.empty()) return Record();
    return getSubItemData(intOf(drawn, "ITEM_ID"));
}

Record DataMaster::getRandomSubItemByRarePer(int rarePercentage) {
    const int rareClass = rollPercent() <= rarePercentage ? 1 : 0;
    const RecordList candidates =
        filterWhere(getSubItemData(), [rareClass](const Record& r) { return intOf(r, "PLAY_RARE_FRAG") == rareClass; });
    // An empty list must not reach pickIndex, which would take a modulo by zero.
    if (candidates.empty()) return Record();
    return candidates[pickIndex(candidates.size())];
}

const RecordList& DataMaster::getIgnoreLiveRewardCharas() { return getJson_v2("master_ignore_live_reward.json"); }

// Chooses uniformly among cards of the rolled rarity that are not on the ignore list; PER weights
// play no part.
Record DataMaster::getRandomCharaByRarePer(int rarePercentage) {
    const int rarity = rollPercent() <= rarePercentage ? 2 : 1;
    const RecordList& ignored = getIgnoreLiveRewardCharas();
    const RecordList& cards = getCharaData();
    const RecordList candidates = filterWhere(cards, [&](const Record& card) {
        if (intOf(card, "RARE") != rarity) return false;
        const int id = intOf(card, "ID");
        for (const Record& skip : ignored) {
            if (intOf(skip, "ID") == id) return false;
        }
        return true;
    });
    if (!candidates.empty()) return candidates[pickIndex(candidates.size())];
    // With no candidate left, any card may come out, whatever its rarity and even if it is on the
    // ignore list.
    if (cards.empty()) return Record();
    return cards[pickIndex(cards.size())];
}

Record DataMaster::getRandomCharaInTutorial() {
    // The mask keeps the low three bits, 0 to 7, so the card ID lies between 9 and 16.
    const int id = 9 + static_cast<int>(engine::Random::arc4random() & 7u);
    return getCharaData(id);
}

Record DataMaster::getGachaResult(int gachaId, int mode) {
    const Record gacha = getGachaData(gachaId);
    if (gacha.empty()) return Record();
    // Mode 1 draws from the daily sheet, any other mode from the regular one. The result is the
    // sheet's row, not the row of the card table.
    return drawByWeight(getGachaDetail(textOf(gacha, mode == 1 ? "SHEET_DAILY" : "SHEET")));
}

Record DataMaster::getGachaResultRareSet(int gachaId, int rarity) {
    // Passing the rarity twice makes both comparisons the same test.
    return getGachaResultRareSet(gachaId, rarity, rarity);
}

// Draws by weight among the sheet's rows of either rarity, so the weights of the remaining rows
// alone decide the odds.
Record DataMaster::getGachaResultRareSet(int gachaId, int rarityA, int rarityB) {
    const Record gacha = getGachaData(gachaId);
    if (gacha.empty()) return Record();
    const RecordList& sheet = getGachaDetail(textOf(gacha, "SHEET"));
    RecordList candidates = filterWhere(sheet, [&](const Record& r) {
        const int rare = intOf(r, "RARE");
        return rare == rarityA || rare == rarityB;
    });
    // A sheet without rows of those rarities draws over the whole sheet.
    return drawByWeight(candidates.empty() ? sheet : candidates);
}

Record DataMaster::getGachaResultSrSet(int gachaId) { return getGachaResultRareSet(gachaId, 3); }

Record DataMaster::getGachaResultUrSet(int gachaId) { return getGachaResultRareSet(gachaId, 4); }

// Rarities 1 and 2 compete in one draw, by their weights.
Record DataMaster::getGachaResultNRSet(int gachaId) { return getGachaResultRareSet(gachaId, 1, 2); }

// No chance involved: the card's row is looked up by ID in the gacha's regular sheet.
Record DataMaster::getGachaResultFromCharaId(int gachaId, int charaId) {
    const Record gacha = getGachaData(gachaId);
    if (gacha.empty()) return Record();
    return rowByInt("master_" + textOf(gacha, "SHEET") + ".json", "ID", charaId);
}
