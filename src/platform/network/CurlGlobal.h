// libcurl's process-wide set-up, run once before the first transfer of any network service, and
// the network workers' stop at exit.
//
// The set-up also registers an exit handler (after libcurl's and its TLS library's own, so it
// runs before their clean-up, and before every static made earlier is destroyed). At exit it
// refuses new transfers, has the running ones abort at their next progress call (libcurl makes
// one at least about once a second) and waits, at most kExitWaitMs, until every worker has left
// libcurl; then each service counts off the work it queued that never started. A worker that
// finds the process exiting returns without touching anything more.
#pragma once

#include <functional>

namespace engine::network {

void ensureCurlGlobal();

// The longest the exit waits for the workers to leave libcurl.
constexpr int kExitWaitMs = 3000;

// True once the process has begun to exit: a progress callback answers "abort", a worker's loop
// returns.
bool exiting();

// Registers what the exit runs once the workers are out of libcurl: the service counts off
// (MainThread::endWork) the work still queued, which never starts now. It stays registered for
// the life of the process: a service that may go before it holds its state weakly.
void atExitCountOff(std::function<void()> countOff);

// A worker's time inside libcurl (a transfer, a shared handle's set-up). A worker enters it
// before it takes a job from its queue, so that at exit a job was either taken (and the exit
// waits for its end) or is still queued (and counted off). entered() is false once the process
// exits: the worker then takes nothing and returns.
class CurlSpan {
public:
    CurlSpan();
    ~CurlSpan();
    CurlSpan(const CurlSpan&) = delete;
    CurlSpan& operator=(const CurlSpan&) = delete;
    bool entered() const { return entered_; }

private:
    bool entered_ = false;
};

}  // namespace engine::network
