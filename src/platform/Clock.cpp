/*
 * Supplies time and random numbers from process-wide state that can be pinned, scripted or
 * reseeded. The clock answers the pinned time while one is set and the system's otherwise; both
 * random functions use up their scripted queue before they compute a value. One mutex guards the
 * pinned time, another the generators with their scripts.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>

namespace engine {

namespace {
std::mutex gClockMutex;
std::optional<double> gPinned;

std::mutex gRandMutex;
std::deque<uint32_t> gArcScript;
std::deque<int> gRandScript;
std::mt19937_64 gArcGen{0x5eed1a7eULL};
// The C library generator replacement: a simple LCG with RAND_MAX range so seeded sequences are
// the same on every machine.
uint64_t gRandState = 1;
}  // namespace

// Drops the fraction: pinned at 100 and advanced twice by 0.6, the clock reads 100 and then 101.
time_t Clock::now() { return static_cast<time_t>(nowPrecise()); }

double Clock::nowPrecise() {
    std::lock_guard<std::mutex> lock(gClockMutex);
    if (gPinned) return *gPinned;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Clock::pin(time_t t) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gPinned = static_cast<double>(t);
}

void Clock::advance(double seconds) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    if (gPinned) *gPinned += seconds;
}

void Clock::unpin() {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gPinned.reset();
}

bool Clock::isPinned() {
    std::lock_guard<std::mutex> lock(gClockMutex);
    return gPinned.has_value();
}

std::tm Clock::localTime(time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

// Taken by value because mktime normalizes the structure it is given; the caller's stays
// unchanged.
time_t Clock::makeTime(std::tm tm) { return std::mktime(&tm); }

void Clock::setZone(const std::string& tz) {
    setenv("TZ", tz.c_str(), 1);
    tzset();
}

uint32_t Random::arc4random() {
    std::lock_guard<std::mutex> lock(gRandMutex);
    if (!gArcScript.empty()) {
        uint32_t v = gArcScript.front();
        gArcScript.pop_front();
        return v;
    }
    return static_cast<uint32_t>(gArcGen() >> 32);
}

void Random::srand(unsigned int seed) {
    std::lock_guard<std::mutex> lock(gRandMutex);
    // Restarts the computed sequence only; scripted values still waiting come out first.
    gRandState = seed;
}

int Random::rand() {
    std::lock_guard<std::mutex> lock(gRandMutex);
    if (!gRandScript.empty()) {
        int v = gRandScript.front();
        gRandScript.pop_front();
        return v;
    }
    gRandState = gRandState * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of such a generator repeat with short periods, so the shift discards them.
    return static_cast<int>((gRandState >> 33) & RAND_MAX);
}

void Random::scriptArc4(std::vector<uint32_t> values) {
    std::lock_guard<std::mutex> lock(gRandMutex);
    // Replaces whatever was left of an earlier script.
    gArcScript.assign(values.begin(), values.end());
}

void Random::scriptRand(std::vector<int> values) {
    std::lock_guard<std::mutex> lock(gRandMutex);
    gRandScript.assign(values.begin(), values.end());
}

void Random::seed(uint64_t s) {
    std::lock_guard<std::mutex> lock(gRandMutex);
    gArcGen.seed(s);
}

void Random::reset() {
    std::lock_guard<std::mutex> lock(gRandMutex);
    gArcScript.clear();
    gRandScript.clear();
    // Must match the seed gArcGen is defined with, so that a reset repeats the sequence of a fresh
    // process.
    gArcGen.seed(0x5eed1a7eULL);
    gRandState = 1;
}

size_t Random::scriptedArc4Left() {
    std::lock_guard<std::mutex> lock(gRandMutex);
    return gArcScript.size();
}

}  // namespace engine
