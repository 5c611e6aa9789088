#include "platform/Durability.h"

#include <fcntl.h>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/PosixFile.h"
#include "platform/SqliteSetUp.h"

namespace engine::durability {

namespace {

// How long the worker waits after a commit for the ones that follow, when nobody waits.
constexpr auto kGather = std::chrono::milliseconds(400);
// After a round that could not sync, the next one comes no sooner than this.
constexpr auto kRetry = std::chrono::milliseconds(500);
// A log longer than this is checkpointed by the worker (about 120 pages of 4 kB).
constexpr long long kCheckpointBytes = 512 * 1024;

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};

FileId fileAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

struct Store {
    std::string name;
    Opener open;
    std::mutex busy;   // held by the worker while it works on the store, and by closing()
    std::string path;  // empty: left alone (guarded by busy)
    FileId wal, file;  // the log and file whose folder entry was last synced (the worker's own)
    uint64_t commits = 0;  // counted on this store (guarded by the state's mutex)
    uint64_t synced = 0;   // of those, the ones its last sync covered (the worker's own)
};

struct State {
    std::mutex mutex;
    std::condition_variable wake;  // the worker's
    std::condition_variable done;  // the waiters'
    std::vector<std::unique_ptr<Store>> stores;
    uint64_t commits = 0;     // counted so far
    uint64_t durable = 0;     // every commit up to this one is durable
    bool stalled = false;     // a wait ran out, and no round has made commits durable since
    int waiting = 0;          // threads in waitDurable
    pid_t worker = 0;         // the process whose worker runs (0: none started)
    Counts counts;
};

// Never destroyed: the worker may still be in a round while the process ends.
State* gState = new State();

void forkPrepare() { gState->mutex.lock(); }
void forkParent() { gState->mutex.unlock(); }
// A forked child has no worker and may have forked while the worker held a store: it starts
// afresh with the same stores (each left alone until its owner opens it again in the child).
void forkChild() {
    State* old = gState;
    auto* fresh = new State();
    for (const auto& s : old->stores) {
        auto store = std::make_unique<Store>();
        store->name = s->name;
        store->open = s->open;
        store->path = s->path;  // changed only by this thread, which is the child's
        store->commits = s->commits;
        store->synced = s->synced;
        fresh->stores.push_back(std::move(store));
    }
    fresh->commits = old->commits;
    fresh->durable = old->durable;
    gState = fresh;  // the old one is left as it is: its locks may be held by a thread that is gone
}

// Syncs the store's log through SQLite's file layer (the one the connections use). A store
// without a log has its commits in the file, put there by a checkpoint that synced it.
bool syncLog(Store& store, long& syncs) {
    const std::string wal = store.path + "-wal";
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) return false;
    std::unique_ptr<char[]> space(new char[size_t(vfs->szOsFile)]());
    auto* file = reinterpret_cast<sqlite3_file*>(space.get());
    int flags = 0;
    int rc = vfs->xOpen(vfs, wal.c_str(), file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_WAL, &flags);
    if (rc != SQLITE_OK) {
        if (file->pMethods) file->pMethods->xClose(file);
        return fileAt(wal) == FileId{};  // no log: nothing to sync
    }
    rc = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
    file->pMethods->xClose(file);
    ++syncs;
    if (rc != SQLITE_OK) return false;
    // A new log or file: its folder entry too, once.
    const FileId walId = fileAt(wal), fileId = fileAt(store.path);
    if (walId != store.wal || fileId != store.file) {
        if (!posixfile::syncFolderOf(store.path)) return false;  // a new file's entry
        store.wal = walId;
        store.file = fileId;
    }
    return true;
}

// Checkpoints a long log on a connection of the worker's own, waiting for no one.
bool checkpointLongLog(Store& store) {
    struct stat st {};
    if (::stat((store.path + "-wal").c_str(), &st) != 0 || st.st_size <= kCheckpointBytes) return false;
    sqlite3* db = store.open ? store.open(store.path) : nullptr;
    if (!db) return false;
    // A new connection learns that the file runs in the log at its first read.
    sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    int log = 0, moved = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &moved);
    if (rc != SQLITE_OK) engine::log("durability: the %s log was not checkpointed (%s)", store.name.c_str(), sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

void runWorker(State* state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->commits > state->durable; });
        // Commits come in runs (a step's, a reply's): one round for the run, sooner when waited for.
        state->wake.wait_for(lock, kGather, [&] { return state->waiting > 0; });
        const uint64_t target = state->commits;
        // The stores with commits since their last sync, and how far they go.
        std::vector<std::pair<Store*, uint64_t>> stores;
        for (const auto& s : state->stores)
            if (s->commits != s->synced) stores.emplace_back(s.get(), s->commits);
        lock.unlock();
        bool ok = true;
        long syncs = 0, checkpoints = 0;
        for (auto [store, upTo] : stores) {
            std::lock_guard<std::mutex> busy(store->busy);
            if (!store->path.empty()) {
                if (!syncLog(*store, syncs)) {
                    ok = false;
                    continue;
                }
                if (checkpointLongLog(*store)) ++checkpoints;
            }
            store->synced = upTo;  // a closed store's own close checkpointed it
        }
        lock.lock();
        state->counts.syncs += syncs;
        state->counts.checkpoints += checkpoints;
        if (ok) {
            ++state->counts.rounds;
            state->stalled = false;
            if (target > state->durable) state->durable = target;
            state->done.notify_all();
            continue;
        }
        ++state->counts.failures;
        state->done.notify_all();
        engine::log("durability: a log could not be synced; trying again");
        lock.unlock();
        std::this_thread::sleep_for(kRetry);
        lock.lock();
    }
}

// Starts the worker of this process when none runs. The caller holds the lock.
void ensureWorker(State* state) {
    const pid_t me = ::getpid();
    if (state->worker == me) return;
    state->worker = me;
    std::thread([state] { runWorker(state); }).detach();
}

}  // namespace

int addStore(const char* name, Opener open) {
    static const bool forks = ::pthread_atfork(forkPrepare, forkParent, forkChild) == 0;
    (void)forks;
    std::lock_guard<std::mutex> lock(gState->mutex);
    auto store = std::make_unique<Store>();
    store->name = name;
    store->open = std::move(open);
    gState->stores.push_back(std::move(store));
    return int(gState->stores.size()) - 1;
}

namespace {
Store* storeOf(int id) {
    std::lock_guard<std::mutex> lock(gState->mutex);
    return id >= 0 && size_t(id) < gState->stores.size() ? gState->stores[size_t(id)].get() : nullptr;
}
}  // namespace

void opened(int id, const std::string& path) {
    Store* store = storeOf(id);
    if (!store) return;
    std::lock_guard<std::mutex> busy(store->busy);
    store->path = path;
}

void closing(int id) {
    Store* store = storeOf(id);
    if (!store) return;
    std::lock_guard<std::mutex> busy(store->busy);
    store->path.clear();
}

void committed(int id) {
    State* state = gState;
    std::lock_guard<std::mutex> lock(state->mutex);
    if (id < 0 || size_t(id) >= state->stores.size()) return;
    ++state->stores[size_t(id)]->commits;
    ++state->commits;
    ensureWorker(state);
    state->wake.notify_one();
}

uint64_t mark() {
    std::lock_guard<std::mutex> lock(gState->mutex);
    return gState->commits;
}

namespace {
bool waitFor(uint64_t target, std::chrono::milliseconds bound, bool oncePerStall) {
    State* state = gState;
    std::unique_lock<std::mutex> lock(state->mutex);
    if (state->durable >= target) return true;
    if (oncePerStall && state->stalled) return false;
    ensureWorker(state);
    ++state->waiting;
    state->wake.notify_one();
    const bool reached = state->done.wait_for(lock, bound, [&] { return state->durable >= target; });
    --state->waiting;
    if (!reached && oncePerStall) state->stalled = true;
    return reached;
}
}  // namespace

bool waitDurable(uint64_t target, std::chrono::milliseconds bound) { return waitFor(target, bound, true); }

bool settleForTesting(std::chrono::milliseconds bound) { return waitFor(mark(), bound, false); }

Counts counts() {
    std::lock_guard<std::mutex> lock(gState->mutex);
    return gState->counts;
}

}  // namespace engine::durability
