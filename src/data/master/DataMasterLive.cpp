// Live buttons, note charts and the live's rule tables.
#include <cstdio>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"

using namespace masterquery;

namespace {
// These names are both the column keys of the two auto ratio tables and the suffixes of the ORG_
// and BONUS_ fields that getAutoRatio adds.
const char* const kJudgeKeys[] = {"PERFECT", "GREAT", "GOOD", "BAD", "MISS"};
}

const RecordList& DataMaster::getLiveButtons() { return getJson_v2("master_buttons.json"); }

// Each song and difficulty pair has its own chart table: song 12 at difficulty 3 reads
// master_music12_3.json.
const RecordList& DataMaster::getLiveScoreData(int musicId, int difficulty) {
    char name[64];
    std::snprintf(name, sizeof(name), "master_music%d_%d.json", musicId, difficulty);
    return getJson_v2(name);
}

// Called for the reads alone, as every result is dropped. The bonus table needs its own call
// because getAutoRatio returns before reading it when no row matches 0, 0. Note charts are left
// out, since their names depend on a song.
void DataMaster::readLiveTables() {
    getLiveButtons();
    getJudgeData();
    getSwipeJudgeData();
    getComboData();
    getMusicKeisuData();
    getAutoRatioBonus(0, 0);
    getAutoRatio(0, 0, false);
}

const RecordList& DataMaster::getJudgeData() { return getJson_v2("master_judge.json"); }

const RecordList& DataMaster::getSwipeJudgeData() { return getJson_v2("master_judge_swipe.json"); }

const RecordList& DataMaster::getComboData() { return getJson_v2("master_combo.json"); }

const RecordList& DataMaster::getMusicKeisuData() { return getJson_v2("master_music_keisu.json"); }

Record DataMaster::getAutoRatioBonus(int rarity, int status) {
    return firstByInt(getJson_v2("master_auto_ratio_bonus.json"), "RARITY", rarity, "STATUS", status);
}

Record DataMaster::getAutoRatio(int rarity, int status, bool bonus) {
    Record result = firstByInt(getJson_v2("master_auto_ratio.json"), "RARITY", rarity, "STATUS", status);
    if (result.empty()) return result;
    // A pair without a bonus row adds nothing: its bonus weights read as 0.
    const Record bonusRow = getAutoRatioBonus(rarity, status);
    for (const char* x : kJudgeKeys) {
        const std::string key = x;
        // Both parts are stored before the sum below overwrites the plain key. With PERFECT 60 and
        // a bonus of 5, ORG_PERFECT is 60, BONUS_PERFECT is 5, and PERFECT becomes 65 only if
        // bonus is true.
        result["ORG_" + key] = RecordValue(intOf(result, key));
        result["BONUS_" + key] = RecordValue(intOf(bonusRow, key));
    }
    if (bonus) {
        for (const char* x : kJudgeKeys) {
            const std::string key = x;
            result[key] = RecordValue(intOf(result, key) + intOf(bonusRow, key));
        }
    }
    return result;
}
