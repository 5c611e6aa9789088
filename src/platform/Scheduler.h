// Per-frame updates and timed callbacks.
//
// Every frame the scheduler first calls the per-frame updates (lowest priority first, then in the
// order they were scheduled), then the timed callbacks (targets in the order they were first
// scheduled, each target's callbacks in their order). Entries made while the scheduler is ticking
// are first called in the next frame. A target's entries are kept by key; a paused target keeps its
// entries but is not called. A Ref target is retained while its callback runs.
//
// Timing of a timed callback: with a delay, the first call comes once the accumulated frame time
// reaches the delay, later ones every interval; without, every interval (interval 0: every frame).
// It is called repeat + 1 times (REPEAT_FOREVER: without end). The dt passed is the interval (or the
// frame's elapsed time for interval 0).
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Ref.h"

namespace engine {

class Scheduler : public Ref {
public:
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffeu;
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler() override;

    // Timed callback under (target, key); scheduling the same pair again changes its interval
    // and leaves its progress. `ref` (may be null) is retained around each call.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key, Ref* ref = nullptr);
    void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key,
                  Ref* ref = nullptr) {
        schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key, ref);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update of a target (one per target; scheduling again changes nothing).
    void scheduleUpdate(void* target, int priority, bool paused, const Callback& callback, Ref* ref = nullptr);
    void unscheduleUpdate(void* target);
    bool isScheduledUpdate(const void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Scales the dt handed to every callback (1 by default).
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    // Runs the per-frame updates, then the timed callbacks.
    void update(float dt);

    // Thread-safe: runs fn on the main thread at the start of the next frame (MainThread::post).
    void performFunctionInMainThread(std::function<void()> fn);
    static void performInMainThread(std::function<void()> fn);

    size_t getTimerCount() const;
    size_t getUpdateCount() const;

private:
    struct Timer;
    struct TargetTimers;
    struct UpdateEntry;

    using UpdateList = std::list<std::unique_ptr<UpdateEntry>>;
    using TimerList = std::list<std::unique_ptr<TargetTimers>>;

    // Entries are marked dead where they are removed and swept later: at once outside a tick,
    // after the tick otherwise. Only the marked ones are visited, so a removal costs the same
    // whatever the number of entries.
    void markUpdateDead(UpdateEntry* e);
    void markTimersDirty(TargetTimers* tt);
    void purgeDead();
    void callGuarded(Ref* ref, const Callback& fn, float dt);

    float timeScale_ = 1.0f;
    bool ticking_ = false;
    bool purging_ = false;
    unsigned long long tick_ = 0;  // id of the running tick
    unsigned long long nextOrder_ = 1;

    // Per-frame updates by priority, each list in the order of scheduling.
    std::map<int, UpdateList> updates_;
    std::unordered_map<const void*, UpdateEntry*> updateIndex_;
    TimerList timers_;  // targets in the order they were first scheduled
    std::unordered_map<const void*, TargetTimers*> timerIndex_;
    std::vector<UpdateEntry*> deadUpdates_;
    std::vector<TargetTimers*> dirtyTimers_;
};

}  // namespace engine
