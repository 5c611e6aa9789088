// The period rule, the time-zone gate, events and home-screen banners.
#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "platform/Clock.h"

using namespace masterquery;

// Turns the split date columns of a row into times and decides from them which events and banners
// are open. Every period check goes through getPeriodTime, with a column prefix choosing the start
// or the end and the seconds supplied by the caller. The list methods filter their table with
// these checks, and two of them first require the event time zone.
time_t DataMaster::getPeriodTime(const Record& row, const std::string& prefix, int seconds) {
    // Local time with daylight saving off; weekday, day of the year, offset and zone name cleared.
    std::tm tm{};
    tm.tm_sec = seconds;
    tm.tm_min = intOf(row, prefix + "MINUTE");
    tm.tm_hour = intOf(row, prefix + "HOUR");
    tm.tm_mday = intOf(row, prefix + "DAY");
    // Months count from 0 and years from 1900 in std::tm: MONTH 4 of YEAR 2016 becomes 3 and 116.
    tm.tm_mon = intOf(row, prefix + "MONTH") - 1;
    tm.tm_year = intOf(row, prefix + "YEAR") - 1900;
    tm.tm_isdst = 0;
    return engine::Clock::makeTime(tm);
}

// The start is included and the end is not: with END 12:30 and endSeconds 0, 12:30:00 is already
// closed.
bool DataMaster::isInPeriod(const Record& row, int endSeconds) {
    const time_t start = getPeriodTime(row, "START_", 0);
    const time_t end = getPeriodTime(row, "END_", endSeconds);
    const time_t now = engine::Clock::now();
    return start <= now && now < end;
}

bool DataMaster::isPeriodStarted(const Record& row) { return getPeriodTime(row, "START_", 0) <= engine::Clock::now(); }

bool DataMaster::isEventTimeZone() {
    std::string zone = AppData::getString("timeZone");
    // An unset zone counts as +0900, so the gate closes only for a different stored value.
    if (zone.empty()) zone = "+0900";
    return zone == "+0900";
}

const RecordList& DataMaster::getTopBannerInfo() { return getJson_v2("master_top_banner.json"); }

RecordList DataMaster::getTopBannerInfoByDate() {
    return filterWhere(getTopBannerInfo(), [](const Record& r) { return isInPeriod(r, 0); });
}

const RecordList& DataMaster::getEvents() { return getJson_v2("master_events.json"); }

Record DataMaster::getEvent(int id) { return rowByInt("master_events.json", "ID", id); }

// Matches TYPE and EVENT_ID, not the ID column the one-argument overload uses.
Record DataMaster::getEvent(int kind, int eventId) { return firstByInt(getEvents(), "TYPE", kind, "EVENT_ID", eventId); }

RecordList DataMaster::getOpenEvents() {
    return filterWhere(getEvents(), [](const Record& r) { return isInPeriod(r, 0); });
}

RecordList DataMaster::getOpenEvents(int kind) {
    return filterWhere(getEvents(), [kind](const Record& r) { return intOf(r, "TYPE") == kind && isInPeriod(r, 0); });
}

RecordList DataMaster::getOpenEventsCompleteFinish() {
    if (!isEventTimeZone()) return RecordList();
    return filterWhere(getEvents(), [](const Record& r) { return isInPeriod(r, 59); });
}

// Checks the start only, so events that have ended stay in the list.
RecordList DataMaster::getOpenEventsAll() {
    if (!isEventTimeZone()) return RecordList();
    return filterWhere(getEvents(), [](const Record& r) { return isPeriodStarted(r); });
}
