// Login-stamp events: campaigns that reward each day of logging in while they run. Each call
// counts one more day for the first open event after the given id and puts that day's rewards
// into the present box; the callers call it once per event on a new day.
#include <string>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"
#include "platform/Clock.h"
#include "platform/Log.h"

using userrows::intOf;

namespace {

constexpr long long kSecondsPerDay = 86400;

RecordValue valueOf(const Record& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? RecordValue(std::string()) : it->second;
}

}  // namespace

Record DataUser::getOpenLoginEvent(int afterId) {
    const time_t now = engine::Clock::now();
    bool startRead = false;
    long long playerStart = 0;
    for (const Record& event : DataMaster::getInstance()->getLoginEvents()) {
        if (intOf(event, "ID") <= afterId) continue;
        const int limitDay = intOf(event, "LIMIT_DAY");
        if (limitDay != 0) {
            // Measured from the player's start, whatever the date fields say.
            if (!startRead) {
                playerStart = intOf(userInfo_get(), "SYSTEM_FIRST_TIME");
                startRead = true;
            }
            if (static_cast<long long>(now) <= playerStart + limitDay * kSecondsPerDay) return event;
        } else if (DataMaster::isInPeriod(event, 0)) {
            return event;
        }
    }
    return Record();
}

Record DataUser::loginEventCheck(int afterId) {
    Record result;
    result["DAY"] = 0;
    result["START_ID"] = 0;
    result["is_stored"] = true;
    const Record event = getOpenLoginEvent(afterId);
    if (event.empty()) return result;

    userdb::Batch batch;  // the day counted and its presents together
    const int eventId = intOf(event, "ID");
    result["START_ID"] = eventId;
    Record counter = userLoginEvent_get(eventId);
    const int day = intOf(counter, "LAST_LOGIN_DAY") + 1;
    counter["LAST_LOGIN_DAY"] = day;
    userLoginEvent_update(counter);

    const int now = userrows::nowSeconds();
    for (const Record& row : DataMaster::getInstance()->getLoginEventDetail(eventId)) {
        const int rowDay = intOf(row, "DAY");
        if (rowDay < day) continue;
        if (rowDay > day) break;
        result["DAY"] = day;
        result["EVENT_ID"] = eventId;
        result["TITLE"] = valueOf(event, "NAME").asString();
        Record present;
        present["EVENT"] = "LOGIN_EVENT";
        present["EVENT_ID"] = eventId;
        userrows::setPresentItem(present, row);
        present["STATUS"] = 0;
        present["SYSTEM_FIRST_TIME"] = now;
        present["SYSTEM_ACCESS_TIME"] = now;
        userPresent_insert(present);
    }
    if (!batch.commit()) {
        engine::log("the login stamp: the player data was not stored");
        Record refused;
        refused["DAY"] = 0;
        refused["START_ID"] = eventId;
        refused["is_stored"] = false;
        return refused;
    }
    return result;
}
