/*
 * Turns a campaign's end, or a limit counted from the player's access time, into seconds left and
 * then into text in one rounded-down unit.
 */
#include "scenes/shop/ShopCountdown.h"

#include <algorithm>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

namespace shopcountdown {

namespace {
long long now() { return static_cast<long long>(engine::Clock::now()); }
}  // namespace

long long untilEnd(const Record& banner) {
    return std::max(0LL, static_cast<long long>(DataMaster::getPeriodTime(banner, "END_", 0)) - now());
}

long long campaignLeft(const Record& banner) {
    const long long limitHour = records::intOf(banner, "LIMIT_HOUR");
    if (limitHour == 0) return untilEnd(banner);
    const long long access = records::intOf(DataUser::getInstance()->userInfo_get(), "SYSTEM_ACCESS_TIME");
    // With LIMIT_HOUR 24 and an access 3600 s ago, 86400 - 3600 = 82800 s remain.
    return std::max(0LL, limitHour * 3600 - (now() - access));
}

std::string text(long long seconds, const std::string& prefix) {
    // Both limits are strict: exactly 86400 s reads "24時間", exactly 3600 s reads "60分", and less
    // than a minute reads "0分".
    if (seconds > 86400) return prefix + std::to_string(seconds / 86400) + "日";
    if (seconds > 3600) return prefix + std::to_string(seconds / 3600) + "時間";
    return prefix + std::to_string(seconds / 60) + "分";
}

}  // namespace shopcountdown
