// A benchmark's counts of the work it did, checked after its loop: a run whose work did not
// happen fails (benchmark::State::SkipWithError, saying what is missing) instead of printing the
// time of nothing. The first failure of a run is the one reported; the later checks pass over it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace workdone {

// Fails the run with why, unless it has failed already.
inline void fail(benchmark::State& state, const std::string& why) {
    if (!state.error_occurred()) state.SkipWithError(why.c_str());
}

// Fails the run unless done reaches least ("what: 0, at least 1 expected"); answers whether the
// run still stands.
inline bool expect(benchmark::State& state, double done, const std::string& what, double least = 1.0) {
    if (state.error_occurred()) return false;
    if (done >= least) return true;
    char figures[96];
    std::snprintf(figures, sizeof figures, ": %g, at least %g expected", done, least);
    fail(state, what + figures);
    return false;
}

// Fails the run unless count is 0 (work that must not happen, or failures of the work done).
inline bool expectNone(benchmark::State& state, double count, const std::string& what) {
    if (state.error_occurred()) return false;
    if (count == 0) return true;
    char figures[64];
    std::snprintf(figures, sizeof figures, ": %g, none expected", count);
    fail(state, what + figures);
    return false;
}

}  // namespace workdone
