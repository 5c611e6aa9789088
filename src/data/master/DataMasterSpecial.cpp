// Special songs of the day: the bonus table, the songs never drawn, and the day's picks drawn
// from the free-live songs and kept in the player data until the daily or weekly reset.
#include <set>
#include <string>
#include <utility>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using namespace masterquery;

namespace {

std::set<int> idsOf(const RecordList& rows, const char* key) {
    std::set<int> ids;
    for (const Record& r : rows) ids.insert(intOf(r, key));
    return ids;
}

bool holdsSong(const RecordList& list, int musicId) {
    for (const Record& r : list) {
        if (intOf(r, "ID") == musicId) return true;
    }
    return false;
}

// A candidate row carrying the kind and picture of a bonus row (0 and empty text without one).
Record withBonus(Record row, const Record& bonus) {
    row["SPECIAL_TYPE"] = intOf(bonus, "TYPE");
    row["ICON"] = textOf(bonus, "ICON");
    return row;
}

bool isPlayed(const Record& pick) { return intOf(pick, "PLAY") == 1; }

}  // namespace

const RecordList& DataMaster::getSpecialMusicBonusAll() { return getJson_v2("master_special_music_bonus.json"); }

RecordList DataMaster::getSpecialMusicBonus() {
    return filterWhere(getSpecialMusicBonusAll(), [](const Record& r) { return intOf(r, "PACK_TYPE_ID") == 0; });
}

RecordList DataMaster::getSpecialMusicBonusEx() {
    return filterWhere(getSpecialMusicBonusAll(), [](const Record& r) { return intOf(r, "PACK_TYPE_ID") >= 1; });
}

Record DataMaster::getSpecialMusicBonus(int id) { return rowByInt("master_special_music_bonus.json", "ID", id); }

Record DataMaster::getSpecialMusicBonusFromType(int type) {
    return rowByInt("master_special_music_bonus.json", "TYPE", type);
}

RecordList DataMaster::getSpecialMusicBonusFromPackTypeId(int) { return RecordList(); }

const RecordList& DataMaster::getIgnoreSpecialMusic() { return getJson_v2("master_ignore_special_music.json"); }

RecordList DataMaster::getMusicTitleDailyMissionCanSelect() {
    DataUser* user = DataUser::getInstance();
    const RecordList dailyRows = getSpecialMusicBonus();
    RecordList picks = user->userDailySpecialData_get();
    // Nothing drawn and no daily row to draw for: no special songs.
    if (picks.empty() && dailyRows.empty()) return RecordList();
    const RecordList packRows = getSpecialMusicBonusEx();
    const RecordList candidates = getMusicTitleCanSelect(false);
    const std::set<int> ignored = idsOf(getIgnoreSpecialMusic(), "ID");
    const std::set<int> dailyIds = idsOf(dailyRows, "ID");
    const std::set<int> packIds = idsOf(packRows, "ID");

    int dayPicks = 0;
    for (const Record& pick : picks) dayPicks += dailyIds.count(intOf(pick, "SPECIAL_ID")) ? 1 : 0;

    RecordList specials;  // one row per special song
    const bool rebuild = dayPicks >= 1;
    if (rebuild) {
        // The day's picks exist: the songs in free-live order, each with its first difficulty row.
        for (const Record& candidate : candidates) {
            const int id = intOf(candidate, "ID");
            const Record* found = nullptr;
            for (const Record& pick : picks) {
                if (!isPlayed(pick) && !packIds.count(intOf(pick, "SPECIAL_ID")) && intOf(pick, "MUSIC_ID") == id) {
                    found = &pick;
                    break;
                }
            }
            if (!found || holdsSong(specials, id)) continue;
            specials.push_back(withBonus(candidate, firstByInt(dailyRows, "ID", intOf(*found, "SPECIAL_ID"))));
        }
    } else {
        // Draw the day's picks: one song per daily row, each song at most once, never an ignored one.
        RecordList pool;
        std::set<int> pooled;
        for (const Record& candidate : candidates) {
            const int id = intOf(candidate, "ID");
            if (!ignored.count(id) && pooled.insert(id).second) pool.push_back(candidate);
        }
        const int now = static_cast<int>(engine::Clock::now());
        for (const Record& daily : dailyRows) {
            // An empty pool leaves the remaining daily rows without a song.
            if (pool.empty()) break;
            engine::Random::srand((engine::Random::arc4random() & 1023u) + 1u);
            const size_t r = static_cast<unsigned int>(engine::Random::rand()) % pool.size();
            const Record drawn = pool[r];
            specials.push_back(withBonus(drawn, daily));
            Record pick;
            pick["SPECIAL_ID"] = intOf(daily, "ID");
            pick["MUSIC_ID"] = intOf(drawn, "ID");
            pick["PLAY"] = 0;
            pick["STATUS"] = 0;
            pick["SYSTEM_FIRST_TIME"] = now;
            pick["SYSTEM_ACCESS_TIME"] = now;
            user->userDailySpecialData_insert(pick);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(r));
        }
        picks = user->userDailySpecialData_get();
    }

    // The pack picks, in pick order.
    for (const Record& pick : picks) {
        if (isPlayed(pick)) continue;
        if (rebuild && dailyIds.count(intOf(pick, "SPECIAL_ID"))) continue;
        const Record candidate = firstByInt(candidates, "ID", intOf(pick, "MUSIC_ID"));
        if (candidate.empty() || holdsSong(specials, intOf(candidate, "ID"))) continue;
        specials.push_back(withBonus(candidate, firstByInt(packRows, "ID", intOf(pick, "SPECIAL_ID"))));
    }

    // Every difficulty of each special song, in candidate order.
    RecordList result;
    for (const Record& special : specials) {
        const int id = intOf(special, "ID");
        for (const Record& candidate : candidates) {
            if (intOf(candidate, "ID") != id) continue;
            Record row = candidate;
            row["SPECIAL_TYPE"] = intOf(special, "SPECIAL_TYPE");
            row["ICON"] = textOf(special, "ICON");
            result.push_back(std::move(row));
        }
    }
    return result;
}
