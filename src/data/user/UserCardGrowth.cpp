// Card growth: experience and levels, the experience left below the level cap, the cached list
// of owned cards and the beginner period after the database was created.
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserRows.h"

using userrows::intOf;

namespace {

// The rarity table's cap, lowered to the number of rows of the level table.
int effectiveCap(int cap) {
    const int rows = static_cast<int>(DataMaster::getInstance()->getLevel().size());
    return rows < cap ? rows : cap;
}

}  // namespace

void DataUser::calcLvUp(Record& card, Record master, int exp) {
    DataMaster* dm = DataMaster::getInstance();
    const int rarity = intOf(master, "RARE");
    const int cap = effectiveCap(dm->getMaxLevelByRare(rarity, intOf(card, "STATUS")));
    card["MAX_LV"] = cap;

    int toAdd = exp;
    for (;;) {
        const int level = intOf(card, "LEVEL");
        const int have = intOf(card, "LEVEL_EXP");
        // At the cap the bar shows full and further experience is dropped. A level above the cap
        // (not made by this rule) is treated the same way, keeping level and stats: the level
        // table has no needs past its end, so climbing on would never stop.
        if (level >= cap) {
            const int full = dm->getNextExpByRare(cap - 1, rarity);
            card["NEED_EXP"] = full;
            card["LEVEL_EXP"] = full;
            return;
        }
        const int need = dm->getNextExpByRare(level, rarity);
        card["NEED_EXP"] = need;
        const int gathered = userrows::addClamped(have, toAdd);
        if (gathered < need) {
            card["LEVEL_EXP"] = gathered;
            return;
        }
        card["LEVEL"] = level + 1;
        card["LEVEL_EXP"] = level + 1 == cap ? need : 0;
        card["VOCAL"] = intOf(card, "VOCAL") + intOf(master, "VOCAL_LVUP");
        card["PERFORM"] = intOf(card, "PERFORM") + intOf(master, "PERFORM_LVUP");
        card["VISUAL"] = intOf(card, "VISUAL") + intOf(master, "VISUAL_LVUP");
        toAdd = gathered - need;
    }
}

int DataUser::getMaxLvNeedExp(Record card, Record master) {
    DataMaster* dm = DataMaster::getInstance();
    const int cap = effectiveCap(dm->getMaxLevelByRareForUser(card));
    const int rarity = intOf(master, "RARE");
    long long sum = 0;
    // Levels below 1 need nothing; starting there keeps a damaged record from a long walk.
    const int from = intOf(card, "LEVEL") < 1 ? 1 : intOf(card, "LEVEL");
    for (int level = from; level < cap; ++level) sum += dm->getNextExpByRare(level, rarity);
    return userrows::addClamped(static_cast<int>(sum > 2147483647LL ? 2147483647LL : sum), -intOf(card, "LEVEL_EXP"));
}

void DataUser::setJoinUserCharaData() { userCharaList = userChara_get(); }

bool DataUser::isBeginerItemDrop() {
    const Record info = userInfo_get();
    const long long created = intOf(info, "SYSTEM_FIRST_TIME");
    return static_cast<long long>(engine::Clock::now()) <= created + 691200LL;
}
