#include "platform/MainThread.h"

#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {
// Worker threads (HTTP requests, downloads) may still post while the process exits and its
// statics are destroyed: the queue and its lock are made once and never destroyed.
std::mutex& queueMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::deque<std::function<void()>>& queue() {
    static auto* q = new std::deque<std::function<void()>>;
    return *q;
}
std::atomic<int> gWork{0};
std::atomic<bool> gMainSet{false};
std::thread::id gMainId;

std::map<int, std::function<void(float)>>& hooks() {
    static std::map<int, std::function<void(float)>> h;
    return h;
}
int gNextHook = 1;
}  // namespace

void MainThread::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back(std::move(fn));
}

int MainThread::drain() {
    if (!gMainSet.load()) markMainThread();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        batch.swap(queue());
    }
    int n = 0;
    for (auto& fn : batch) {
        fn();
        ++n;
    }
    return n;
}

int MainThread::pendingCount() {
    std::lock_guard<std::mutex> lock(queueMutex());
    return static_cast<int>(queue().size());
}

void MainThread::beginWork() { gWork.fetch_add(1); }
void MainThread::endWork() { gWork.fetch_sub(1); }
int MainThread::workInFlight() { return gWork.load(); }

void MainThread::markMainThread() {
    gMainId = std::this_thread::get_id();
    gMainSet.store(true);
}
bool MainThread::isMainThread() { return !gMainSet.load() || std::this_thread::get_id() == gMainId; }

int FrameHooks::add(std::function<void(float)> hook) {
    int id = gNextHook++;
    hooks()[id] = std::move(hook);
    return id;
}

void FrameHooks::remove(int id) { hooks().erase(id); }

void FrameHooks::run(float dt) {
    // A hook may add or remove hooks while it runs: walk a snapshot of the ids.
    std::vector<int> ids;
    ids.reserve(hooks().size());
    for (auto& [id, fn] : hooks()) ids.push_back(id);
    for (int id : ids) {
        auto it = hooks().find(id);
        if (it != hooks().end()) {
            auto fn = it->second;
            fn(dt);
        }
    }
}

}  // namespace engine
