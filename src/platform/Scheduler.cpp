/*
 * Calls per-frame updates and timed callbacks from update(), and lets those callbacks add and
 * remove entries while it loops. The lists own the entries and keep their order, while the two
 * hash indexes find them by target. Removal only marks an entry dead and queues it; purgeDead
 * frees the queued ones and does nothing during a tick, so the iterators and raw pointers held by
 * the running loops stay valid. Entries made during a tick carry its number in bornTick and are
 * passed over until the next.
 */
#include "platform/Scheduler.h"

#include <algorithm>
#include <iterator>

#include "platform/MainThread.h"

namespace engine {

namespace {
// Tolerance in seconds for summed frame times: three frames of 0.1f add up to about 7e-9 less than
// 0.3f, and the third one must still make the call.
constexpr double kEps = 1e-6;
// Guards against a zero-length interval spinning inside one frame.
constexpr int kMaxCallsPerFrame = 1000;
}  // namespace

// elapsed counts towards the delay while useDelay is set, and towards the next interval
// afterwards. The timer ends when executed passes repeat, so repeat 2 gives three calls.
struct Scheduler::Timer {
    std::string key;
    Callback fn;
    float interval = 0.0f;
    unsigned int repeat = 0;
    float delay = 0.0f;
    bool useDelay = false;
    bool forever = false;
    double elapsed = 0.0;
    unsigned int executed = 0;
    bool dead = false;
    unsigned long long bornTick = 0;
};

// The timers of one target, which share one pause state and one ref. self is the group's own place
// in timers_, so it can be erased without a search; list iterators survive changes elsewhere in
// the list.
struct Scheduler::TargetTimers {
    const void* target = nullptr;
    Ref* ref = nullptr;
    bool paused = false;
    bool dead = false;
    bool queued = false;  // in dirtyTimers_
    std::vector<std::unique_ptr<Timer>> timers;
    TimerList::iterator self;
};

struct Scheduler::UpdateEntry {
    const void* target = nullptr;
    Ref* ref = nullptr;
    int priority = 0;
    unsigned long long order = 0;
    bool paused = false;
    bool dead = false;
    Callback fn;
    unsigned long long bornTick = 0;
    UpdateList::iterator self;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// For a key that is still alive, the new callback, repeat and delay are ignored. paused counts
// only when the target has no group yet; an existing group keeps its state.
void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key, Ref* ref) {
    if (!callback || !target) return;
    TargetTimers* tt = nullptr;
    auto it = timerIndex_.find(target);
    if (it != timerIndex_.end()) {
        tt = it->second;
    } else {
        auto owned = std::make_unique<TargetTimers>();
        tt = owned.get();
        tt->target = target;
        tt->paused = paused;
        timers_.push_back(std::move(owned));
        tt->self = std::prev(timers_.end());
        timerIndex_[target] = tt;
    }
    tt->dead = false;
    if (ref) tt->ref = ref;
    for (auto& t : tt->timers) {
        if (!t->dead && t->key == key) {
            // Already scheduled: only the interval changes.
            t->interval = interval;
            return;
        }
    }
    auto t = std::make_unique<Timer>();
    t->key = key;
    t->fn = callback;
    t->interval = interval < 0.0f ? 0.0f : interval;
    t->repeat = repeat;
    t->delay = delay;
    t->useDelay = delay > 0.0f;
    t->forever = repeat == REPEAT_FOREVER;
    // tick_ is raised before the loops run, so a running tick is at least 1 and the 0 given
    // outside a tick never holds an entry back.
    t->bornTick = ticking_ ? tick_ : 0;
    tt->timers.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto it = timerIndex_.find(target);
    if (it == timerIndex_.end()) return;
    // Inside a tick the dead timer stays in the vector, which keeps the loop index in update()
    // right. schedule skips dead timers, so a callback can remove its key and schedule it again at
    // once.
    for (auto& t : it->second->timers) {
        if (!t->dead && t->key == key) {
            t->dead = true;
            markTimersDirty(it->second);
        }
    }
    purgeDead();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto it = timerIndex_.find(target);
    if (it == timerIndex_.end()) return false;
    for (auto& t : it->second->timers)
        if (!t->dead && t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& callback, Ref* ref) {
    if (!target || !callback) return;
    auto found = updateIndex_.find(target);
    // A live entry is left untouched, its priority and callback included.
    if (found != updateIndex_.end() && !found->second->dead) return;
    if (found != updateIndex_.end()) {
        // A dead entry waits for the purge: forget it now.
        found->second->target = nullptr;
        updateIndex_.erase(found);
    }
    auto e = std::make_unique<UpdateEntry>();
    e->target = target;
    e->ref = ref;
    e->priority = priority;
    e->order = nextOrder_++;
    e->paused = paused;
    // Follow the target's pause state if its timers know it.
    auto tt = timerIndex_.find(target);
    if (tt != timerIndex_.end() && !tt->second->dead) e->paused = tt->second->paused;
    e->fn = callback;
    e->bornTick = ticking_ ? tick_ : 0;
    UpdateEntry* raw = e.get();
    UpdateList& same = updates_[priority];
    same.push_back(std::move(e));
    raw->self = std::prev(same.end());
    updateIndex_[target] = raw;
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = updateIndex_.find(target);
    if (it == updateIndex_.end()) return;
    UpdateEntry* e = it->second;
    // Leaving the index at once lets the same target be scheduled anew in this tick, with a fresh
    // entry.
    updateIndex_.erase(it);
    markUpdateDead(e);
    purgeDead();
}

bool Scheduler::isScheduledUpdate(const void* target) const {
    auto it = updateIndex_.find(target);
    return it != updateIndex_.end() && !it->second->dead;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (!target) return;
    unscheduleUpdate(target);
    auto it = timerIndex_.find(target);
    if (it == timerIndex_.end()) return;
    TargetTimers* tt = it->second;
    for (auto& t : tt->timers) t->dead = true;
    tt->dead = true;
    // Cut off from the index now, so that a new group for the same address is a separate one; the
    // purge will not take the newer group's index entry for this one's.
    tt->target = nullptr;
    timerIndex_.erase(it);
    markTimersDirty(tt);
    purgeDead();
}

void Scheduler::unscheduleAll() {
    // Marking only queues entries and leaves the lists as they are, so both loops can run over
    // them; the sweep follows once the indexes are empty.
    for (auto& [priority, list] : updates_)
        for (auto& u : list) markUpdateDead(u.get());
    for (auto& tt : timers_) {
        tt->dead = true;
        tt->target = nullptr;
        for (auto& t : tt->timers) t->dead = true;
        markTimersDirty(tt.get());
    }
    updateIndex_.clear();
    timerIndex_.clear();
    purgeDead();
}

// Works on entries that exist now. For a target without any, nothing is remembered.
void Scheduler::pauseTarget(void* target) {
    auto u = updateIndex_.find(target);
    if (u != updateIndex_.end()) u->second->paused = true;
    auto t = timerIndex_.find(target);
    if (t != timerIndex_.end()) t->second->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto u = updateIndex_.find(target);
    if (u != updateIndex_.end()) u->second->paused = false;
    auto t = timerIndex_.find(target);
    if (t != timerIndex_.end()) t->second->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto t = timerIndex_.find(target);
    if (t != timerIndex_.end()) return t->second->paused;
    auto u = updateIndex_.find(target);
    if (u != updateIndex_.end()) return u->second->paused;
    return false;
}

void Scheduler::callGuarded(Ref* ref, const Callback& fn, float dt) {
    if (ref) {
        // An object in the middle of its destruction is not called back.
        if (ref->getReferenceCount() == 0) return;
        // The callback may drop the last other reference to its target. The guard is declared
        // before the copy and so is released after it, when the copy's captures are gone.
        RefPtr<Ref> guard(ref);
        Callback copy = fn;  // the entry may be replaced while the callback runs
        copy(dt);
    } else {
        Callback copy = fn;
        copy(dt);
    }
}

void Scheduler::update(float frameDt) {
    // Delays and intervals therefore run in scaled time; at scale 0 they stand still.
    float dt = frameDt * timeScale_;
    bool outer = !ticking_;
    if (!outer) return;  // no re-entrant ticks
    ticking_ = true;
    ++tick_;

    // Per-frame updates in priority order. Entries inserted meanwhile wait for the next frame.
    for (auto& [priority, list] : updates_) {
        for (auto& entry : list) {
            UpdateEntry* e = entry.get();
            if (e->dead || e->paused || e->bornTick == tick_) continue;
            callGuarded(e->ref, e->fn, dt);
        }
    }

    // Timed callbacks.
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        TargetTimers* tt = it->get();
        // Indexed, because a callback may append to this vector and move its storage. The Timer
        // itself stays where it is, held by its unique_ptr until the purge.
        for (size_t i = 0; i < tt->timers.size(); ++i) {
            // Asked again before each timer, as the previous callback may have paused or removed
            // the target.
            if (tt->dead || tt->paused) break;
            Timer* t = tt->timers[i].get();
            if (t->dead || t->bornTick == tick_) continue;
            t->elapsed += dt;
            int calls = 0;
            if (t->useDelay) {
                if (t->elapsed + kEps < t->delay) continue;
                t->useDelay = false;
                // The overshoot counts towards the first interval: delay 1 with frames of 0.4
                // fires in the third frame and leaves 0.2.
                t->elapsed -= t->delay;
                ++t->executed;
                // Marked before the last call, so that the callback already finds its key free and
                // may schedule it again.
                if (!t->forever && t->executed > t->repeat) {
                    t->dead = true;
                    markTimersDirty(tt);
                }
                callGuarded(tt->ref, t->fn, t->delay);
                ++calls;
                if (t->dead || tt->dead || tt->paused) continue;
                if (t->interval <= 0.0f) continue;  // every-frame timers resume next frame
            }
            if (t->interval <= 0.0f) {
                // Includes what was left over from a delay, so no time is lost between calls.
                float passed = static_cast<float>(t->elapsed);
                t->elapsed = 0.0;
                ++t->executed;
                if (!t->forever && t->executed > t->repeat) {
                    t->dead = true;
                    markTimersDirty(tt);
                }
                callGuarded(tt->ref, t->fn, passed);
                continue;
            }
            // Catches up after a long frame: interval 0.1 and dt 0.25 give two calls and leave
            // 0.05. When the cap stops the loop, the remaining time stays in elapsed for later
            // frames.
            while (t->elapsed + kEps >= t->interval && calls < kMaxCallsPerFrame) {
                t->elapsed -= t->interval;
                ++t->executed;
                if (!t->forever && t->executed > t->repeat) {
                    t->dead = true;
                    markTimersDirty(tt);
                }
                callGuarded(tt->ref, t->fn, t->interval);
                ++calls;
                if (t->dead || tt->dead || tt->paused) break;
            }
        }
    }

    ticking_ = false;
    // ticking_ has to be false by now, or the purge would return without sweeping.
    purgeDead();
}

void Scheduler::markUpdateDead(UpdateEntry* e) {
    if (e->dead) return;  // already waiting for the sweep
    e->dead = true;
    e->target = nullptr;
    deadUpdates_.push_back(e);
}

void Scheduler::markTimersDirty(TargetTimers* tt) {
    // A group is queued once, however many of its timers die; a second visit in the purge would
    // use an erased iterator.
    if (tt->queued) return;
    tt->queued = true;
    dirtyTimers_.push_back(tt);
}

void Scheduler::purgeDead() {
    if (ticking_ || purging_) return;
    purging_ = true;
    // Dropping a callback may destroy what it held, and that may unschedule more: such removals
    // are queued meanwhile and swept by the next round.
    while (!deadUpdates_.empty() || !dirtyTimers_.empty()) {
        // The doomed entries are destroyed at the end of the round, when lists and indexes agree
        // again, because their destructors may call back into the scheduler.
        std::vector<std::unique_ptr<UpdateEntry>> doomedUpdates;
        std::vector<std::unique_ptr<Timer>> doomedTimers;
        std::vector<std::unique_ptr<TargetTimers>> doomedTargets;
        std::vector<UpdateEntry*> dead;
        dead.swap(deadUpdates_);
        for (UpdateEntry* e : dead) {
            auto bucket = updates_.find(e->priority);
            doomedUpdates.push_back(std::move(*e->self));
            bucket->second.erase(e->self);
            if (bucket->second.empty()) updates_.erase(bucket);
        }
        std::vector<TargetTimers*> dirty;
        dirty.swap(dirtyTimers_);
        for (TargetTimers* tt : dirty) {
            tt->queued = false;
            auto& list = tt->timers;
            size_t kept = 0;
            for (size_t i = 0; i < list.size(); ++i) {
                // Closes the gaps while keeping the order of the live timers.
                if (list[i]->dead) doomedTimers.push_back(std::move(list[i]));
                else list[kept++] = std::move(list[i]);
            }
            list.resize(kept);
            if (tt->dead || list.empty()) {
                // A live group that ran empty is still indexed and leaves the index here, and its
                // pause state goes with it. Groups marked dead left the index when they were
                // marked.
                if (!tt->dead && tt->target) timerIndex_.erase(tt->target);
                TimerList::iterator self = tt->self;
                doomedTargets.push_back(std::move(*self));
                timers_.erase(self);
            }
        }
    }
    purging_ = false;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) { MainThread::post(std::move(fn)); }
void Scheduler::performInMainThread(std::function<void()> fn) { MainThread::post(std::move(fn)); }

size_t Scheduler::getTimerCount() const {
    size_t n = 0;
    for (auto& tt : timers_)
        if (!tt->dead)
            for (auto& t : tt->timers)
                if (!t->dead) ++n;
    return n;
}

// Removed updates leave the index at once, so this counts live ones even during a tick.
size_t Scheduler::getUpdateCount() const { return updateIndex_.size(); }

}  // namespace engine
