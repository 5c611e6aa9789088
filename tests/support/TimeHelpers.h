// Calendar times for tests, read through the engine clock's zone (tests run in JST).
#pragma once

#include <ctime>

#include "platform/Clock.h"

namespace testsupport {

// The local time of a calendar date and time of day, without daylight saving.
inline time_t localAt(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = 0;
    return engine::Clock::makeTime(tm);
}

}  // namespace testsupport
