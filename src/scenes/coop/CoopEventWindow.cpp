#include "scenes/coop/CoopEventWindow.h"

#include <ctime>
#include <string>

#include "data/Record.h"
#include "data/master/DataMaster.h"
#include "platform/Clock.h"

using records::intOf;

namespace {

constexpr int kCoopEvent = 4;

time_t localMinute(const Record& row, const char* prefix, int second) {
    const std::string p = prefix;
    std::tm tm{};
    tm.tm_year = intOf(row, p + "YEAR") - 1900;
    tm.tm_mon = intOf(row, p + "MONTH") - 1;
    tm.tm_mday = intOf(row, p + "DAY");
    tm.tm_hour = intOf(row, p + "HOUR");
    tm.tm_min = intOf(row, p + "MINUTE");
    tm.tm_sec = second;
    tm.tm_isdst = 0;
    return engine::Clock::makeTime(tm);
}

}  // namespace

namespace coopevent {

int runningCoopEventId() {
    const RecordList events = DataMaster::getInstance()->getOpenEventsCompleteFinish();
    const time_t now = engine::Clock::now();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (intOf(*it, "TYPE") != kCoopEvent) continue;
        if (localMinute(*it, "START_", 0) <= now && now <= localMinute(*it, "END_", 59)) return intOf(*it, "EVENT_ID");
    }
    return 0;
}

}  // namespace coopevent
