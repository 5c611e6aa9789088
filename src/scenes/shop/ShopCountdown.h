// The time left of a campaign as the shop shows it. A countdown is computed when a page is built
// and does not tick.
#pragma once

#include <string>

#include "data/Record.h"

namespace shopcountdown {

// Seconds from now to the banner's end ("END_" fields, local time, seconds 0); never below 0.
long long untilEnd(const Record& banner);
// The campaign's time left: untilEnd, or, with "LIMIT_HOUR" not 0, "LIMIT_HOUR" hours from the
// player status row's "SYSTEM_ACCESS_TIME" minus now; never below 0.
long long campaignLeft(const Record& banner);
// "%d日" above 86400 s, "%d時間" above 3600 s, else "%d分" (whole-number division), after the
// prefix ("あと" on the tab badges, "" on the packs).
std::string text(long long seconds, const std::string& prefix = "");

}  // namespace shopcountdown
