#include "platform/network/CurlGlobal.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine::network {

namespace {

// Made once and never destroyed: workers still use them while the process's statics go.
struct ExitState {
    std::mutex mutex;
    std::condition_variable idle;
    int inCurl = 0;
    std::atomic<bool> exiting{false};  // set under the lock, read without it
    std::vector<std::function<void()>> countOffs;
};

ExitState& exitState() {
    static auto* state = new ExitState;
    return *state;
}

void stopWorkersAtExit() {
    ExitState& state = exitState();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.exiting = true;
    state.idle.wait_for(lock, std::chrono::milliseconds(kExitWaitMs), [&] { return state.inCurl == 0; });
    const std::vector<std::function<void()>> countOffs = state.countOffs;
    lock.unlock();
    for (const auto& countOff : countOffs) countOff();
}

}  // namespace

void ensureCurlGlobal() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        exitState();
        std::atexit(stopWorkersAtExit);
    });
}

void atExitCountOff(std::function<void()> countOff) {
    ExitState& state = exitState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.countOffs.push_back(std::move(countOff));
}

bool exiting() { return exitState().exiting.load(); }

CurlSpan::CurlSpan() {
    ExitState& state = exitState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.exiting) return;
    ++state.inCurl;
    entered_ = true;
}

CurlSpan::~CurlSpan() {
    if (!entered_) return;
    ExitState& state = exitState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (--state.inCurl == 0) state.idle.notify_all();
}

}  // namespace engine::network
