// Calendar helpers of the login and daily checks: days change at 00:00 local time and weeks run
// from Monday 00:00 to the next Monday 00:00. Local time is built with daylight saving taken as
// not in effect, through engine::Clock so tests can pin the clock and the zone.
#pragma once

#include <ctime>

#include "platform/Clock.h"

namespace userday {

// 00:00:00 local time of the day that holds t.
inline time_t midnightOf(time_t t) {
    std::tm tm = engine::Clock::localTime(t);
    std::tm day{};
    day.tm_year = tm.tm_year;
    day.tm_mon = tm.tm_mon;
    day.tm_mday = tm.tm_mday;
    day.tm_isdst = 0;
    return engine::Clock::makeTime(day);
}

// 00:00:00 local time of today.
inline time_t todayMidnight() { return midnightOf(engine::Clock::now()); }

// The start of the week after the one that holds t (the next Monday 00:00 local time).
inline time_t nextWeekStart(time_t t) {
    // Seconds from a day's midnight to the next Monday 00:00, by weekday (0 Sunday).
    static const int kToNextMonday[7] = {86400, 604800, 518400, 432000, 345600, 259200, 172800};
    const int wday = engine::Clock::localTime(t).tm_wday;
    const int add = (wday >= 0 && wday < 7) ? kToNextMonday[wday] : 0;
    return midnightOf(t) + add;
}

}  // namespace userday
