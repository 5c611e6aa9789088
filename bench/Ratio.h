// Figures kept as ratios against a baseline measured in the same run: the subject and its baseline
// are timed in alternation, one round each per benchmark iteration, and a figure is the ratio of
// their median round times. Rounds are timed in the thread's CPU time (page faults included), so
// other work on a shared machine does not stretch one side more than the other; work that crosses
// threads (a worker's round trip) is timed on the monotonic clock instead (Rounds(CLOCK_MONOTONIC)).
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

namespace ratio {

// Round times of one measured step.
class Rounds {
public:
    explicit Rounds(clockid_t clock = CLOCK_THREAD_CPUTIME_ID) : clock_(clock) {}

    // Times one call of f.
    template <typename F>
    void time(F&& f) {
        const double start = now();
        f();
        seconds_.push_back(now() - start);
    }
    double median() const {
        if (seconds_.empty()) return 0.0;
        std::vector<double> sorted = seconds_;
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double medianMs() const { return median() * 1000.0; }
    double medianUs() const { return median() * 1e6; }

private:
    double now() const {
        timespec t{};
        clock_gettime(clock_, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }

    clockid_t clock_;
    std::vector<double> seconds_;
};

inline double of(const Rounds& subject, const Rounds& baseline) {
    const double b = baseline.median();
    return b > 0.0 ? subject.median() / b : 0.0;
}

}  // namespace ratio
