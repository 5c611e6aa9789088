/*
 * Turns a lane's five judgement weights into seven label texts, the last two being sums.
 */
#include "scenes/live/LiveAutoplay.h"

#include <cstdio>

namespace {
using records::intOf;
std::string formatted(const char* fmt, int value) {
    char text[96];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}
}  // namespace

std::vector<std::string> LiveAutoplay::labelTexts(Record w) {
    const int perfect = intOf(w, "PERFECT"), great = intOf(w, "GREAT"), good = intOf(w, "GOOD");
    const int bad = intOf(w, "BAD"), miss = intOf(w, "MISS");
    // Weights 70, 20, 5, 3 and 2 give 90% in the sixth text and 5% in the seventh; the numbers are
    // printed unscaled.
    return {formatted("PERFECT %d%%", perfect), formatted("GREAT %d%%", great), formatted("GOOD %d%%", good),
            formatted("BAD %d%%", bad),         formatted("MISS %d%%", miss),
            formatted("コンボ継続 %d%%", perfect + great), formatted("エナジー減少 %d%%", bad + miss)};
}
