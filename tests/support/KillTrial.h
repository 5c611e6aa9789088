// Kill trials: work run in a forked child that is killed with SIGKILL part way, for tests that
// check what a process death leaves behind on disk; and work run in a forked child that may not
// grow any file beyond a size (a full disk, as the database meets it). The child never uses the
// parent's player-database connection: it opens one of its own at its first statement.
#pragma once

#include <chrono>
#include <functional>
#include <random>

namespace testsupport {

// Forks; the child runs work() and then waits to be killed (it never returns into the test). The
// parent sleeps for delay, kills the child with SIGKILL and reaps it. True when the child died of
// that signal.
bool killPartWay(const std::function<void()>& work, std::chrono::microseconds delay);

// Random kill moments over a span of work, from a fixed seed so a failing trial can be replayed.
class KillMoments {
public:
    // span: how long the work runs (measured once by the test); moments fall in 0 .. 1.2 * span.
    explicit KillMoments(std::chrono::microseconds span, unsigned seed = 21);
    std::chrono::microseconds next();

private:
    std::mt19937 gen_;
    std::uniform_int_distribution<long long> pick_;
};

// Forks; the child may write no file beyond `bytes` (RLIMIT_FSIZE, SIGXFSZ ignored, so a write
// past it fails as on a full disk), runs work() and exits with its answer. Answers the child's
// exit code, or -1 when it did not exit (a crash).
int exitCodeWithFileLimit(long long bytes, const std::function<int()>& work);

// How long work() takes, run once.
std::chrono::microseconds timeOf(const std::function<void()>& work);

}  // namespace testsupport
