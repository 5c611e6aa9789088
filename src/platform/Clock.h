// Time and chance as game code sees them. Everything reads the clock, the local time zone and random
// numbers through here, so tests can pin each of them.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Clock {
public:
    // Whole seconds since the epoch (the pinned time when one is set).
    static time_t now();
    // Seconds with a fraction, for timings (also follows the pinned time).
    static double nowPrecise();
    static void pin(time_t t);
    static void advance(double seconds);  // moves a pinned clock
    static void unpin();
    static bool isPinned();

    // Local time in the process's zone (TZ); setZone("JST-9") pins it for tests.
    static std::tm localTime(time_t t);
    // mktime over the process's zone; tm_isdst as given (-1 lets the library decide).
    static time_t makeTime(std::tm tm);
    static void setZone(const std::string& tz);
};

class Random {
public:
    // The game's arc4random(): scripted values first (in order), then a seeded generator.
    static uint32_t arc4random();
    // Replacements of the C library's srand/rand (values 0 .. RAND_MAX).
    static void srand(unsigned int seed);
    static int rand();

    // Test hooks.
    static void scriptArc4(std::vector<uint32_t> values);
    static void scriptRand(std::vector<int> values);
    static void seed(uint64_t seed);  // reseeds the fallback generator
    static void reset();
    static size_t scriptedArc4Left();
};

inline uint32_t arc4random() { return Random::arc4random(); }

}  // namespace engine
