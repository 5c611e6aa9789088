// Login bonuses, consecutive-login cycle, login campaigns, the patch list and story settings.
#include <string>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using namespace masterquery;

namespace {

// The first row whose column equals the text; the table's last row when none does.
Record byTextOrLast(const RecordList& rows, const char* column, const std::string& text) {
    for (const Record& r : rows) {
        if (textOf(r, column) == text) return r;
    }
    return rows.empty() ? Record() : rows.back();
}

// A table name from data may only name a table beside the others: no folders, no "..".
bool isPlainTableName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace

Record DataMaster::getLoginBonus(int day) { return rowByInt("master_login.json", "DAY", day); }

Record DataMaster::getNextLoginBonus(int day) {
    return firstWhere(getJson_v2("master_login.json"), [day](const Record& r) { return intOf(r, "DAY") >= day; });
}

const RecordList& DataMaster::getContinueLoginBonus() { return getJson_v2("master_continue_login.json"); }

Record DataMaster::getContinueLoginBonus(int streak) {
    const RecordList& rows = getContinueLoginBonus();
    const int n = static_cast<int>(rows.size());
    if (n == 0) return Record();
    // The cycle repeats after n days; a streak of n or less is used as it is.
    const int day = streak > n ? (streak - 1) % n + 1 : streak;
    return firstByInt(rows, "DAY", day);
}

const RecordList& DataMaster::getLoginEvents() { return getJson_v2("master_login_event.json"); }

const RecordList& DataMaster::getLoginEventDetail(int campaignId) {
    return getJson_v2("master_login_event_detail_" + std::to_string(campaignId) + ".json");
}

const RecordList& DataMaster::getPatch() { return getJson_v2("master_patch.json"); }

const RecordList& DataMaster::getPatchDetail(const std::string& detail) {
    static const RecordList kNone;
    if (!isPlainTableName(detail)) return kNone;
    return getJson_v2("master_" + detail + ".json");
}

void DataMaster::checkPatch() {
    DataUser* user = DataUser::getInstance();
    for (const Record& patch : getPatch()) {
        const int id = intOf(patch, "ID");
        if (!user->patchHistory_get(id).empty()) continue;
        Record history;
        history["ID"] = id;
        history["SYSTEM_FIRST_TIME"] = static_cast<int>(engine::Clock::now());
        user->patchHistory_insert(history);
    }
}

Record DataMaster::getCommentSettings(const std::string& name) {
    return byTextOrLast(getJson_v2("master_story_settings.json"), "NAME", name);
}

Record DataMaster::getCommentSettings2(const std::string& modelName) {
    return byTextOrLast(getJson_v2("master_story_settings.json"), "MODEL_NAME", modelName);
}
