/*
 * Converts between date text, time stamps, zone offsets, day counts and weekdays, and refills the
 * user's stamina from the time that has passed. The current time comes from engine::Clock. Stamina
 * is not ticked by a timer here: updateUserStamina works out the points due since the stored time
 * whenever it is called.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/UserDefault.h"

namespace {

constexpr int kStaminaStepSeconds = 360;

// atoi of text[pos, pos + len); pieces beyond the end of the text read as 0.
int field(const std::string& text, size_t pos, size_t len) {
    // substr throws when the position lies past the end, so short text is caught first.
    if (pos >= text.size()) return 0;
    return std::atoi(text.substr(pos, len).c_str());
}

// (int) of a double that may lie outside the int range or be NaN.
int toIntClamped(double v) {
    // Casting NaN or an out-of-range double to int is undefined behaviour, hence the checks before
    // the cast.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

int Manager::getTimeStamp(const std::string& text) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0. The positions fit text laid out like
    // "2020-01-31 12:00:00".
    tm.tm_year = field(text, 0, 4) - 1900;
    tm.tm_mon = field(text, 5, 2) - 1;
    tm.tm_mday = field(text, 8, 2);
    tm.tm_hour = field(text, 11, 2);
    tm.tm_min = field(text, 14, 2);
    tm.tm_sec = field(text, 17, 2);
    tm.tm_isdst = 0;
    return static_cast<int>(engine::Clock::makeTime(tm));
}

bool Manager::setTimeZone(double* offset) {
    std::tm local = engine::Clock::localTime(engine::Clock::now());
    const double gmtoff = static_cast<double>(local.tm_gmtoff);
    if (offset) *offset = gmtoff;
    // A refused set refuses the batch: its commit answers for both.
    engine::UserDefault::Batch both;
    AppData::setString("timeZone", getTimeZoneFormat(gmtoff));
    AppData::setDouble("gmtoff", gmtoff);
    return both.commit();
}

std::string Manager::getTimeZoneFormat(double offsetSeconds) {
    // Works on the size alone; the sign is added at the end. 19800 gives 5 hours with 1800 left,
    // so 30 minutes and "+0530".
    double b = std::isfinite(offsetSeconds) ? std::fabs(offsetSeconds) : 0.0;
    int h = 0;
    if (b >= 3600.0) {
        h = toIntClamped(std::floor(b / 3600.0));
        b = b - 3600.0 * h;
    }
    int m = 0;
    if (b >= 60.0) m = toIntClamped(std::floor(b / 60.0));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, offsetSeconds < 0 ? "-%02d%02d" : "+%02d%02d", h, m);
    return buffer;
}

int Manager::getPastDayCountFrom1970() {
    std::tm today = engine::Clock::localTime(engine::Clock::now());
    today.tm_hour = 0;
    today.tm_min = 0;
    today.tm_sec = 0;
    today.tm_isdst = 0;
    time_t midnight = engine::Clock::makeTime(today);
    // The division is done in single precision, as the daily schedules have always counted it.
    float days = std::floor(static_cast<float>(midnight + 1) / 86400.0f);
    int count = static_cast<int>(days);
    engine::log("dayCount[%d]", count);
    return count;
}

int Manager::getDayOfWeek(int year, int month, int day) {
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the year's end. The result is 0 for Sunday: 1 January 2000 gives 2519 % 7 = 6, a
    // Saturday.
    if (month < 3) {
        year -= 1;
        month += 12;
    }
    int w = (year + day + year / 4 - year / 100 + year / 400 + (13 * month + 8) / 5) % 7;
    return w < 0 ? w + 7 : w;
}

void Manager::updateUserStamina() {
    DataUser* user = DataUser::getInstance();
    double now = static_cast<double>(engine::Clock::now());
    if (user->userStamina >= user->userStaminaMax) {
        // While stamina is full the start time moves along, so waiting at the maximum earns
        // nothing in advance.
        user->userStaminaUpTime = now;
        return;
    }
    double elapsed = now - toIntClamped(user->userStaminaUpTime);
    int n = toIntClamped(elapsed / kStaminaStepSeconds);
    if (n < 1) return;
    // Keeps the unused remainder: after 800 seconds n is 2 and 80 are left, so the new start is 80
    // seconds ago.
    double t = now - toIntClamped(elapsed - static_cast<double>(kStaminaStepSeconds) * n);
    bool added = false;
    for (int i = 0; i < n && user->userStamina < user->userStaminaMax; ++i) {
        user->userStamina += 1;
        user->userStaminaUpTime = t;
        added = true;
    }
    if (added) user->updateUserStatus();
}
