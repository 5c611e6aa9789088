// Hand-over from worker threads to the main thread. Workers post closures; the director drains the
// queue at the start of every frame, so nothing posted ever runs inside the call that posted it.
#pragma once

#include <atomic>
#include <functional>

namespace engine {

class MainThread {
public:
    // Thread-safe: queue a closure for the start of the next frame.
    static void post(std::function<void()> fn);
    // Main thread only: run every closure queued so far, in posting order. Closures queued while
    // draining wait for the next drain. Returns the number run.
    static int drain();
    static int pendingCount();

    // Background work in flight (HTTP requests, downloads, SDK threads). Test harnesses wait for
    // this to reach zero and the queue to be empty before they give up on a condition.
    static void beginWork();
    static void endWork();
    static int workInFlight();

    // The id of the thread that drives frames (the first to call drain(), or set explicitly).
    static void markMainThread();
    static bool isMainThread();
};

// Keeps one unit of background work counted for as long as it lives.
class WorkGuard {
public:
    WorkGuard() { MainThread::beginWork(); }
    ~WorkGuard() { MainThread::endWork(); }
    WorkGuard(const WorkGuard&) = delete;
    WorkGuard& operator=(const WorkGuard&) = delete;
};

// Per-frame hooks for services that follow the frame clock (the audio middleware's playback time,
// sprite animations). The director runs them once a frame with the frame's dt, after the
// main-thread queue and before node updates.
class FrameHooks {
public:
    static int add(std::function<void(float)> hook);
    static void remove(int id);
    static void run(float dt);
};

}  // namespace engine
