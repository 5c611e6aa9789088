/*
 * Runs test work in forked children, so that a kill or a file size limit hits the child and leaves
 * the test process running. The parent reaps the child in both cases and reads the outcome from
 * its wait status.
 */
#include "support/KillTrial.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace testsupport {

bool killPartWay(const std::function<void()>& work, std::chrono::microseconds delay) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        work();
        // pause() returns after a handled signal, hence the loop.
        for (;;) pause();
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // False when the child ended some other way first, such as a crash inside work().
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int exitCodeWithFileLimit(long long bytes, const std::function<int()>& work) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
        const int code = work();
        // _exit skips the parent's inherited exit handlers and also stdio flushing, so output is
        // flushed by hand.
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A span of 1000 gives moments from 0 to 1200, so about one in six falls after the work should
// have ended.
KillMoments::KillMoments(std::chrono::microseconds span, unsigned seed)
    : gen_(seed), pick_(0, span.count() + span.count() / 5) {}

std::chrono::microseconds KillMoments::next() { return std::chrono::microseconds(pick_(gen_)); }

std::chrono::microseconds timeOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace testsupport
