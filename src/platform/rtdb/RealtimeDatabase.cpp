#include "platform/rtdb/RealtimeDatabase.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/rtdb/DbTree.h"
#include "platform/rtdb/PersistedLog.h"

namespace engine {

// ----- values ----------------------------------------------------------------------------------

DbValue toDbValue(const Value& v) {
    switch (v.getType()) {
        case Value::Type::NONE: return DbValue();
        case Value::Type::INTEGER: return DbValue(static_cast<int64_t>(v.asInt()));
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE: return DbValue(v.asDouble());
        case Value::Type::BOOLEAN: return DbValue(v.asBool());
        case Value::Type::STRING: return DbValue(v.asString());
        case Value::Type::VECTOR: {
            DbValue out = DbValue::array();
            for (const auto& e : v.asValueVector()) out.push_back(toDbValue(e));
            return out;
        }
        case Value::Type::MAP: {
            DbValue out = DbValue::object();
            for (const auto& [k, e] : v.asValueMap()) out[k] = toDbValue(e);
            return out;
        }
    }
    return DbValue();
}

Value fromDbValue(const DbValue& v) {
    if (v.is_boolean()) return Value(v.get<bool>());
    if (v.is_number_integer()) {
        int64_t wide = v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
        return Value(static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(wide))));
    }
    if (v.is_number_float()) return Value(v.get<double>());
    if (v.is_string()) return Value(v.get<std::string>());
    if (v.is_object()) {
        ValueMap m;
        for (auto it = v.begin(); it != v.end(); ++it) m[it.key()] = fromDbValue(it.value());
        return Value(std::move(m));
    }
    if (v.is_array()) {
        ValueVector list;
        for (const auto& e : v) list.push_back(fromDbValue(e));
        return Value(std::move(list));
    }
    return Value();
}

namespace {

using namespace dbtree;

// Whether the value has more than limit nodes (the count stops there).
bool moreNodesThan(const DbValue& v, size_t& limit) {
    if (limit == 0) return true;
    --limit;
    if (v.is_object())
        for (auto it = v.begin(); it != v.end(); ++it)
            if (moreNodesThan(it.value(), limit)) return true;
    return false;
}

// A read of more nodes than this shares the tree; a smaller one is copied, so that a snapshot of
// a few values kept for long never holds the whole tree (nor has the next write copy it).
constexpr size_t kSharedReadNodes = 256;

bool related(const Segments& a, const Segments& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Pushed keys: 8 characters of milliseconds, 12 of a counter seeded at random; the alphabet is in
// byte order, so keys sort by time and, within one millisecond, by the counter.
const char kPushChars[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

std::string nextPushKey() {
    static std::mutex m;
    static int64_t lastMs = -1;
    static int digits[12];
    std::lock_guard<std::mutex> lock(m);
    int64_t now = static_cast<int64_t>(Clock::nowPrecise() * 1000.0);
    if (now <= lastMs) {
        now = lastMs;  // never backwards
        int i = 11;
        for (; i >= 0 && digits[i] == 63; --i) digits[i] = 0;
        if (i >= 0) {
            ++digits[i];
        } else {
            ++now;  // counter exhausted: move on a millisecond
        }
    } else {
        static std::mt19937_64 rng{std::random_device{}()};
        for (int& d : digits) d = static_cast<int>(rng() % 64);
        digits[0] &= 31;  // headroom for the counter
    }
    lastMs = now;
    char timePart[8];
    int64_t t = now;
    for (int i = 7; i >= 0; --i) {
        timePart[i] = kPushChars[t % 64];
        t /= 64;
    }
    std::string key(timePart, 8);
    for (int d : digits) key += kPushChars[d];
    return key;
}

}  // namespace

// ----- snapshot --------------------------------------------------------------------------------

namespace {
const DbValue kNoValue;
}  // namespace

// A shared node that holds packed nodes is handed out unpacked: made once, at the first value().
struct DbSnapshot::Plain {
    std::once_flag once;
    DbValue value;
};

namespace {
// The last shared node above packed ones that was read, with its unpacked form: reads of it with
// no write between share that form. While the form lives, a snapshot holds the tree the node is
// in, so the node is the same value.
std::mutex lastPlainMutex;
const DbValue* lastPlainNode = nullptr;
std::weak_ptr<DbSnapshot::Plain> lastPlain;
}  // namespace

DbSnapshot::DbSnapshot(std::string path, DbValue value) : DbSnapshot(std::move(path), nullptr, nullptr) {
    owner_ = std::make_shared<const DbValue>(std::move(value));
    value_ = owner_.get();
    if (hasPacked(*value_)) plain_ = std::make_shared<Plain>();
}

DbSnapshot::DbSnapshot(std::string path, std::shared_ptr<const DbValue> owner, const DbValue* node)
    : path_(std::move(path)), owner_(std::move(owner)), value_(node) {
    auto segs = split(path_);
    key_ = segs.empty() ? std::string() : segs.back();
    if (!node || !hasPacked(*node)) return;
    if (isPacked(*node)) {
        plain_ = std::make_shared<Plain>();
        return;
    }
    std::lock_guard<std::mutex> lock(lastPlainMutex);
    if (lastPlainNode == node) plain_ = lastPlain.lock();
    if (plain_) return;
    plain_ = std::make_shared<Plain>();
    lastPlainNode = node;
    lastPlain = plain_;
}

const DbValue& DbSnapshot::value() const {
    if (!value_) return kNoValue;
    if (!plain_) return *value_;
    std::call_once(plain_->once, [this] { plain_->value = plain(*value_); });
    return plain_->value;
}

bool DbSnapshot::exists() const { return value_ && !value_->is_null(); }

std::vector<std::uint8_t> DbSnapshot::messagePack() const {
    if (value_ && isPacked(*value_)) return value_->get_binary();
    return DbValue::to_msgpack(value());
}

size_t DbSnapshot::childrenCount() const {
    if (value_ && isPacked(*value_)) return value().size();
    return value_ && value_->is_object() ? value_->size() : 0;
}

DbSnapshot DbSnapshot::child(const std::string& relativePath) const {
    auto segs = split(relativePath);
    std::string p = path_.empty() ? join(segs) : path_ + "/" + join(segs);
    if (!value_) return DbSnapshot(std::move(p), owner_, nullptr);
    DbValue scratch;
    const DbValue* node = nodeAt(*value_, segs, scratch);
    // Inside a packed node: a copy of its own.
    if (!scratch.is_null()) return DbSnapshot(std::move(p), node ? *node : DbValue());
    return DbSnapshot(std::move(p), owner_, node);
}

std::vector<DbSnapshot> DbSnapshot::children() const {
    std::vector<DbSnapshot> out;
    if (!value_) return out;
    auto childPath = [this](const std::string& key) { return path_.empty() ? key : path_ + "/" + key; };
    if (isPacked(*value_)) {
        const DbValue& v = value();
        for (auto it = v.begin(); it != v.end(); ++it) out.emplace_back(childPath(it.key()), it.value());
        return out;
    }
    if (!value_->is_object()) return out;
    for (auto it = value_->begin(); it != value_->end(); ++it) out.emplace_back(childPath(it.key()), owner_, &it.value());
    return out;
}

// ----- futures ---------------------------------------------------------------------------------

struct DbFuture::State {
    std::mutex mutex;
    std::condition_variable cv;
    Status status = Status::Pending;
    DbError error = DbError::None;
    std::string message;
    DbSnapshot result;
    std::vector<std::function<void(const DbFuture&)>> callbacks;
    std::weak_ptr<DbReference::Impl> db;
};

namespace {
void completeFuture(const std::shared_ptr<DbFuture::State>& s, DbError error, std::string message,
                    DbSnapshot result = DbSnapshot()) {
    if (!s) return;
    std::vector<std::function<void(const DbFuture&)>> cbs;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        if (s->status != DbFuture::Status::Pending) return;
        s->status = DbFuture::Status::Complete;
        s->error = error;
        s->message = std::move(message);
        s->result = std::move(result);
        cbs.swap(s->callbacks);
    }
    s->cv.notify_all();
    DbFuture f(s);
    for (auto& cb : cbs) cb(f);
}
}  // namespace

DbFuture::Status DbFuture::status() const {
    if (!state_) return Status::Invalid;
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->status;
}

DbError DbFuture::error() const {
    if (!state_) return DbError::Unavailable;
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->error;
}

std::string DbFuture::errorMessage() const {
    if (!state_) return "invalid future";
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->message;
}

DbSnapshot DbFuture::result() const {
    if (!state_) return {};
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->result;
}

void DbFuture::wait() const {
    if (!state_) return;
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->cv.wait(lock, [&] { return state_->status != Status::Pending; });
}

// ----- the database ----------------------------------------------------------------------------

struct DbReference::Impl : std::enable_shared_from_this<DbReference::Impl> {
    struct ChildEntry {
        uint64_t id;
        Segments path;
        DbChildListener* listener;
        bool ready;
    };
    struct ValueEntry {
        uint64_t id;
        Segments path;
        DbValueListener* listener;
        bool ready;
    };

    std::string appName;
    std::recursive_mutex stateMutex;  // the tree and the listeners
    // The tree, shared with the snapshots of one-time reads; changed (writableTree) only by the
    // database thread.
    std::shared_ptr<DbValue> tree = std::make_shared<DbValue>();
    bool persistence = false;
    bool used = false;
    std::string file;
    std::vector<ChildEntry> childListeners;
    std::vector<ValueEntry> valueListeners;
    uint64_t nextListenerId = 1;

    std::mutex queueMutex;
    std::condition_variable queueCv;
    std::condition_variable idleCv;
    // A task runs holding the state lock unless it takes the lock itself (the file's work is done
    // outside it, so that the main thread's calls never wait for the disk).
    struct Task {
        std::function<void()> fn;
        bool locked = true;
    };
    std::deque<Task> queue;
    bool running = false;
    bool closing = false;
    std::thread worker;
    CallLog log;
    // Test hook: writes whose completion a test holds back (holdWriteCompletions).
    std::mutex heldMutex;
    bool holdWrites = false;
    std::vector<std::shared_ptr<DbFuture::State>> held;
    // Test hook: the next write or read fails (failNextWrite, failNextRead).
    std::atomic<bool> failWrite{false};
    std::atomic<bool> failRead{false};
    // The persisted file (database thread only), made by the load.
    std::unique_ptr<PersistedLog> disk;
    // Whether tree is the database's tree. With persistence on, the log is at first only checked
    // and kept unread (treeRead false): writes go to the log alone, and the first task that needs
    // the tree (a one-time read, a listener's first report) has it read first. Set on the
    // database thread; read by it (and by the holdsTree hook).
    std::atomic<bool> treeRead{true};
    bool treeQueued = false;  // under queueMutex: the read of the tree is queued

    std::atomic<size_t> compactFloor{256 * 1024};
    // Test hook: the load waits until released (holdLoad).
    std::mutex loadMutex;
    std::condition_variable loadCv;
    bool loadHeld = false;

    void start() {
        worker = std::thread([this] { loop(); });
    }

    // needsTree: the task reads the tree, which is then read first if the log was kept unread.
    bool enqueue(std::function<void()> fn, bool locked = true, bool needsTree = false) {
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            if (closing) return false;
            if (needsTree && !treeQueued) {
                // Queued in the same step as the task, so that it runs before every task that needs it.
                treeQueued = true;
                MainThread::beginWork();
                queue.push_back({[this] { if (!treeRead) readTree(); }, false});
            }
            MainThread::beginWork();
            queue.push_back({std::move(fn), locked});
        }
        queueCv.notify_one();
        return true;
    }

    void loop() {
        for (;;) {
            Task task;
            {
                std::unique_lock<std::mutex> lock(queueMutex);
                queueCv.wait(lock, [&] { return !queue.empty() || closing; });
                if (queue.empty()) break;
                task = std::move(queue.front());
                queue.pop_front();
                running = true;
            }
            if (task.locked) {
                std::lock_guard<std::recursive_mutex> state(stateMutex);
                task.fn();
            } else {
                task.fn();
            }
            {
                std::lock_guard<std::mutex> lock(queueMutex);
                running = false;
            }
            MainThread::endWork();
            idleCv.notify_all();
        }
        idleCv.notify_all();
    }

    void waitIdle() {
        std::unique_lock<std::mutex> lock(queueMutex);
        idleCv.wait(lock, [&] { return queue.empty() && !running; });
    }

    bool isClosing() {
        std::lock_guard<std::mutex> lock(queueMutex);
        return closing;
    }

    // Completes the held write at that index on the database thread; false when there is none.
    bool releaseHeld(size_t index) {
        std::shared_ptr<DbFuture::State> state;
        {
            std::lock_guard<std::mutex> lock(heldMutex);
            if (index >= held.size()) return false;
            state = held[index];
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (!enqueue([state] { completeFuture(state, DbError::None, ""); }))
            completeFuture(state, DbError::Unavailable, "database is closed");
        return true;
    }

    void shutdown() {
        {
            std::lock_guard<std::mutex> lock(loadMutex);
            loadHeld = false;
        }
        loadCv.notify_all();
        {
            std::lock_guard<std::recursive_mutex> state(stateMutex);
            childListeners.clear();
            valueListeners.clear();
        }
        // Held completions are given now, so that no waiter is left behind.
        for (;;) {
            std::shared_ptr<DbFuture::State> state;
            {
                std::lock_guard<std::mutex> lock(heldMutex);
                holdWrites = false;
                if (held.empty()) break;
                state = held.front();
                held.erase(held.begin());
            }
            if (!enqueue([state] { completeFuture(state, DbError::None, ""); }))
                completeFuture(state, DbError::Unavailable, "database is closed");
        }
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            closing = true;
        }
        queueCv.notify_all();
        if (worker.joinable()) worker.join();
        disk.reset();  // the log closed with the thread that wrote it, not with the last reference
    }

    // Queues the check of the persisted file before every later operation; the tree is read when
    // a task first needs it (or now, when the file needs the read to be set right). The file is
    // read and parsed without the state lock; only the finished tree is put in place under it.
    void queueLoad(std::string logFile, std::string formerFile) {
        enqueue(
            [this, logFile = std::move(logFile), formerFile = std::move(formerFile)] {
                {
                    std::unique_lock<std::mutex> lock(loadMutex);
                    loadCv.wait(lock, [&] { return !loadHeld; });
                }
                disk = std::make_unique<PersistedLog>(logFile, formerFile);
                disk->compactFloor = compactFloor.load();
                switch (disk->openUnread()) {
                    case PersistedLog::Opened::Empty: break;
                    case PersistedLog::Opened::Unread: treeRead = false; break;
                    case PersistedLog::Opened::NeedsTree: readTree(); break;
                }
            },
            false);
    }

    // The tree read from the log. Database thread, state lock not held.
    void readTree() {
        disk->compactFloor = compactFloor.load();
        auto loaded = std::make_shared<DbValue>(disk->load());
        std::lock_guard<std::recursive_mutex> state(stateMutex);
        tree = std::move(loaded);
        treeRead = true;
    }

    // The tree to change: copied first while a snapshot still holds it. Database thread.
    DbValue& writableTree() {
        if (tree.use_count() > 1)
            tree = std::make_shared<DbValue>(*tree);
        else
            std::atomic_thread_fence(std::memory_order_acquire);  // after the last reader let go
        return *tree;
    }

    // Applies writes (absolute path, normalized value) and raises the listener events. Worker
    // thread, state lock held.
    void applyWrites(const std::vector<std::pair<Segments, DbValue>>& writes) {
        auto touches = [&](const Segments& p) {
            for (const auto& w : writes)
                if (related(w.first, p)) return true;
            return false;
        };
        std::vector<ChildBefore> childBefore;
        std::vector<std::pair<uint64_t, DbValue>> valueBefore;
        for (const auto& e : childListeners)
            if (e.ready && touches(e.path)) childBefore.push_back(childrenBefore(e, writes));
        for (const auto& e : valueListeners)
            if (e.ready && touches(e.path)) valueBefore.emplace_back(e.id, valueAt(*tree, e.path));

        DbValue& writable = writableTree();
        for (const auto& w : writes) setAt(writable, w.first, w.second);

        for (const auto& before : childBefore) {
            auto* e = findChild(before.id);
            if (!e) continue;
            Segments path = e->path;
            if (before.narrow) reportWrittenChildren(before.id, path, before.children);
            else reportChildDiff(before.id, path, before.whole, valueAt(*tree, path));
        }
        for (const auto& [id, before] : valueBefore) {
            auto* e = findValue(id);
            if (!e) continue;
            DbValue after = valueAt(*tree, e->path);
            if (after != before) e->listener->onValueChanged(DbSnapshot(join(e->path), after));
        }
    }

    // What a child listener needs of the tree before a write: where every write lies below one
    // of its children, those children only (the rest of the node cannot change); else the node.
    struct ChildBefore {
        uint64_t id = 0;
        bool narrow = false;
        DbValue whole;
        std::vector<std::pair<std::string, DbValue>> children;  // in key order
    };

    ChildBefore childrenBefore(const ChildEntry& e, const std::vector<std::pair<Segments, DbValue>>& writes) {
        ChildBefore before;
        before.id = e.id;
        std::set<std::string> keys;
        for (const auto& w : writes) {
            if (!related(w.first, e.path)) continue;
            if (w.first.size() <= e.path.size()) {
                before.whole = valueAt(*tree, e.path);
                return before;
            }
            keys.insert(w.first[e.path.size()]);
        }
        before.narrow = true;
        Segments childPath = e.path;
        childPath.emplace_back();
        for (const auto& k : keys) {
            childPath.back() = k;
            before.children.emplace_back(k, valueAt(*tree, childPath));
        }
        return before;
    }

    // The events of a write below the given children, as reportChildDiff gives them for the
    // whole node: removals first, then additions and changes, each in key order, with the key
    // before each child in the node as it is now.
    void reportWrittenChildren(uint64_t id, const Segments& path,
                               const std::vector<std::pair<std::string, DbValue>>& before) {
        DbValue scratch;
        const DbValue* node = nodeAt(*tree, path, scratch);
        DbValue unpacked;
        if (node && isPacked(*node)) node = &(unpacked = unpack(*node));
        if (node && !node->is_object()) node = nullptr;
        std::string base = join(path);
        auto childPath = [&](const std::string& k) { return base.empty() ? k : base + "/" + k; };
        for (const auto& [key, old] : before) {
            if (old.is_null() || (node && node->contains(key))) continue;
            auto* e = findChild(id);
            if (!e) return;
            e->listener->onChildRemoved(DbSnapshot(childPath(key), old));
        }
        if (!node) return;
        for (const auto& [key, old] : before) {
            auto it = node->find(key);
            if (it == node->end() || (!old.is_null() && old == *it)) continue;
            std::string prev;
            if (it != node->begin()) prev = std::prev(it).key();
            auto* e = findChild(id);
            if (!e) return;
            if (old.is_null())
                e->listener->onChildAdded(DbSnapshot(childPath(key), *it), prev);
            else
                e->listener->onChildChanged(DbSnapshot(childPath(key), *it), prev);
        }
    }

    ChildEntry* findChild(uint64_t id) {
        for (auto& e : childListeners)
            if (e.id == id) return &e;
        return nullptr;
    }
    ValueEntry* findValue(uint64_t id) {
        for (auto& e : valueListeners)
            if (e.id == id) return &e;
        return nullptr;
    }

    void reportChildDiff(uint64_t id, const Segments& path, const DbValue& before, const DbValue& after) {
        static const DbValue kEmpty = DbValue::object();
        // A packed node's members are its fields, compared unpacked on both sides.
        const DbValue unpackedBefore = isPacked(before) ? unpack(before) : DbValue();
        const DbValue unpackedAfter = isPacked(after) ? unpack(after) : DbValue();
        const DbValue& b = isPacked(before) ? unpackedBefore : before.is_object() ? before : kEmpty;
        const DbValue& a = isPacked(after) ? unpackedAfter : after.is_object() ? after : kEmpty;
        std::string base = join(path);
        auto childPath = [&](const std::string& k) { return base.empty() ? k : base + "/" + k; };
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (a.contains(it.key())) continue;
            auto* e = findChild(id);
            if (!e) return;
            e->listener->onChildRemoved(DbSnapshot(childPath(it.key()), it.value()));
        }
        std::string prev;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto old = b.find(it.key());
            auto* e = findChild(id);
            if (!e) return;
            if (old == b.end())
                e->listener->onChildAdded(DbSnapshot(childPath(it.key()), it.value()), prev);
            else if (*old != it.value())
                e->listener->onChildChanged(DbSnapshot(childPath(it.key()), it.value()), prev);
            prev = it.key();
        }
    }

    // Queues a write; the future completes once it has been applied.
    DbFuture write(const std::string& opName, std::vector<std::pair<Segments, DbValue>> writes, bool valid) {
        auto state = std::make_shared<DbFuture::State>();
        state->db = weak_from_this();
        DbFuture f(state);
        if (!valid) {
            completeFuture(state, DbError::InvalidPath, "invalid path or value");
            return f;
        }
        if (failWrite.exchange(false)) {
            if (!enqueue([state] { completeFuture(state, DbError::Unavailable, "write refused"); }))
                completeFuture(state, DbError::Unavailable, "database is closed");
            return f;
        }
        // The write is in the file before its completion: a post whose completion came is there
        // after a kill. The append runs outside the state lock.
        bool queued = enqueue(
            [this, state, writes = std::move(writes)]() mutable {
                for (auto& w : writes) w.second = normalize(w.second);
                bool inFile = false;
                if (disk && !treeRead) {
                    // No listener can be ready while the tree is unread: the line is all there is to do.
                    disk->compactFloor = compactFloor.load();
                    inFile = disk->appendUnread(writes);
                    // A compaction due, or a line that could not be appended: the tree is read (with
                    // the writes and compacted, or without them and brought level below).
                    if (!inFile || disk->compactionDue()) readTree();
                }
                if (!inFile) {
                    {
                        std::lock_guard<std::recursive_mutex> lock(stateMutex);
                        applyWrites(writes);
                    }
                    if (disk) {
                        disk->compactFloor = compactFloor.load();
                        disk->append(writes, *tree);
                    }
                }
                std::lock_guard<std::recursive_mutex> lock(stateMutex);
                {
                    std::lock_guard<std::mutex> heldLock(heldMutex);
                    if (holdWrites) {
                        held.push_back(state);
                        return;
                    }
                }
                completeFuture(state, DbError::None, "");
            },
            false);
        if (!queued) completeFuture(state, DbError::Unavailable, "database is closed");
        (void)opName;
        return f;
    }
};

void DbFuture::onCompletion(std::function<void(const DbFuture&)> callback) const {
    if (!state_ || !callback) return;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->status == Status::Pending) {
            state_->callbacks.push_back(std::move(callback));
            return;
        }
    }
    // Already complete: the callback runs on the database thread (or, when the database is gone,
    // on a short-lived thread of its own), never inside this call.
    auto state = state_;
    if (auto db = state->db.lock()) {
        if (db->enqueue([callback, state] { callback(DbFuture(state)); })) return;
    }
    auto guard = std::make_shared<WorkGuard>();
    std::thread([callback, state, guard] { callback(DbFuture(state)); }).detach();
}

// ----- apps and instances ----------------------------------------------------------------------

namespace {
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::unique_ptr<DbApp>>& apps() {
    static std::map<std::string, std::unique_ptr<DbApp>> a;
    return a;
}
std::map<std::string, std::unique_ptr<RealtimeDatabase>>& databases() {
    static std::map<std::string, std::unique_ptr<RealtimeDatabase>> d;
    return d;
}
// The file's name without its ending: ".log" for the log, ".json" for the form before it.
std::string fileStemFor(const std::string& appName) {
    if (appName == DbApp::kDefaultName) return "rtdb_default";
    std::string safe;
    for (char c : appName) safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return "rtdb_" + safe;
}
}  // namespace

DbApp* DbApp::create(const std::string& name) {
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& a = apps()[name];
    if (!a) a.reset(new DbApp(name));
    return a.get();
}

DbApp* DbApp::getInstance(const std::string& name) {
    std::lock_guard<std::mutex> lock(registryMutex());
    auto it = apps().find(name);
    return it == apps().end() ? nullptr : it->second.get();
}

void DbApp::destroyAll() {
    std::map<std::string, std::unique_ptr<RealtimeDatabase>> dbs;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        dbs.swap(databases());
    }
    dbs.clear();  // joins each database thread outside the registry lock
    std::lock_guard<std::mutex> lock(registryMutex());
    apps().clear();
}

RealtimeDatabase* RealtimeDatabase::getInstance(DbApp* app) {
    if (!app) return nullptr;
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& d = databases()[app->name()];
    if (!d) d.reset(new RealtimeDatabase(app->name()));
    return d.get();
}

void RealtimeDatabase::destroyInstance(DbApp* app) {
    if (!app) return;
    std::unique_ptr<RealtimeDatabase> doomed;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        auto it = databases().find(app->name());
        if (it == databases().end()) return;
        doomed = std::move(it->second);
        databases().erase(it);
    }
}

RealtimeDatabase::RealtimeDatabase(const std::string& appName) : impl_(std::make_shared<DbReference::Impl>()) {
    impl_->appName = appName;
    impl_->start();
}

RealtimeDatabase::~RealtimeDatabase() { impl_->shutdown(); }

void RealtimeDatabase::setPersistenceEnabled(bool enabled) {
    impl_->log.add("setPersistenceEnabled", {Value(enabled)});
    std::lock_guard<std::recursive_mutex> state(impl_->stateMutex);
    if (impl_->used) {
        engine::log("realtime database: persistence must be set before first use; ignored");
        return;
    }
    if (enabled == impl_->persistence) return;
    impl_->persistence = enabled;
    if (enabled) {
        const std::string stem = FileUtils::getInstance()->getWritablePath() + fileStemFor(impl_->appName);
        impl_->file = stem + ".log";
        impl_->queueLoad(impl_->file, stem + ".json");
    }
}

std::string RealtimeDatabase::persistenceFileIn(const std::string& directory, const std::string& appName) {
    return directory + fileStemFor(appName) + ".log";
}

bool RealtimeDatabase::writePersistedTree(const std::string& file, const DbValue& tree) {
    if (!validValue(tree)) return false;
    return PersistedLog::writePersisted(file, PersistedLog::compactionOf(isNormal(tree) ? tree : normalize(tree)));
}

void RealtimeDatabase::holdLoad(bool hold) {
    {
        std::lock_guard<std::mutex> lock(impl_->loadMutex);
        impl_->loadHeld = hold;
    }
    impl_->loadCv.notify_all();
}

void RealtimeDatabase::compactLogBeyond(size_t bytes) { impl_->compactFloor = bytes; }

bool RealtimeDatabase::holdsTree() const { return impl_->treeRead; }

bool RealtimeDatabase::isPersistenceEnabled() const {
    std::lock_guard<std::recursive_mutex> state(impl_->stateMutex);
    return impl_->persistence;
}

DbReference RealtimeDatabase::getReference() const { return getReference(""); }

DbReference RealtimeDatabase::getReference(const std::string& path) const {
    {
        std::lock_guard<std::recursive_mutex> state(impl_->stateMutex);
        impl_->used = true;
    }
    return DbReference(impl_, join(split(path)));
}

std::string RealtimeDatabase::persistenceFile() const {
    std::lock_guard<std::recursive_mutex> state(impl_->stateMutex);
    return impl_->persistence ? impl_->file : std::string();
}

void RealtimeDatabase::remoteSet(const std::string& path, const DbValue& value) {
    impl_->log.add("remoteSet", {Value(path), Value(value.dump())});
    auto segs = split(path);
    bool valid = std::all_of(segs.begin(), segs.end(), validKey) && validValue(value);
    impl_->write("remoteSet", {{segs, value}}, valid);
}

std::string RealtimeDatabase::remotePush(const std::string& path, const DbValue& value) {
    std::string key = nextPushKey();
    auto segs = split(path);
    segs.push_back(key);
    impl_->log.add("remotePush", {Value(path), Value(value.dump())}, Value(key));
    bool valid = std::all_of(segs.begin(), segs.end(), validKey) && validValue(value);
    impl_->write("remotePush", {{segs, value}}, valid);
    return key;
}

void RealtimeDatabase::waitIdle() { impl_->waitIdle(); }

void RealtimeDatabase::holdWriteCompletions(bool hold) {
    std::lock_guard<std::mutex> lock(impl_->heldMutex);
    impl_->holdWrites = hold;
}

size_t RealtimeDatabase::heldWriteCount() {
    std::lock_guard<std::mutex> lock(impl_->heldMutex);
    return impl_->held.size();
}

bool RealtimeDatabase::releaseHeldWrite(size_t index) { return impl_->releaseHeld(index); }

void RealtimeDatabase::releaseAllHeldWrites() {
    while (impl_->releaseHeld(0)) {
    }
}

void RealtimeDatabase::failNextWrite() { impl_->failWrite = true; }

void RealtimeDatabase::failNextRead() { impl_->failRead = true; }

void RealtimeDatabase::cancelListeners(const std::string& path) {
    auto* impl = impl_.get();
    const Segments segs = split(path);
    impl->enqueue([impl, segs] {
        // Taken out first: a cancelled listener may be deleted by its owner from then on.
        std::vector<DbChildListener*> children;
        std::vector<DbValueListener*> values;
        for (const auto& e : impl->childListeners)
            if (e.path == segs) children.push_back(e.listener);
        for (const auto& e : impl->valueListeners)
            if (e.path == segs) values.push_back(e.listener);
        auto& c = impl->childListeners;
        c.erase(std::remove_if(c.begin(), c.end(), [&](const auto& e) { return e.path == segs; }), c.end());
        auto& v = impl->valueListeners;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& e) { return e.path == segs; }), v.end());
        for (DbChildListener* listener : children) listener->onCancelled(DbError::Unavailable, "permission denied");
        for (DbValueListener* listener : values) listener->onCancelled(DbError::Unavailable, "permission denied");
    });
}

CallLog& RealtimeDatabase::log() { return impl_->log; }

// ----- references ------------------------------------------------------------------------------

std::string DbReference::key() const {
    auto segs = split(path_);
    return segs.empty() ? std::string() : segs.back();
}

DbReference DbReference::child(const std::string& relativePath) const {
    if (!db_) return {};
    auto segs = split(path_);
    for (auto& s : split(relativePath)) segs.push_back(s);
    return DbReference(db_, join(segs));
}

DbReference DbReference::parent() const {
    if (!db_) return {};
    auto segs = split(path_);
    if (!segs.empty()) segs.pop_back();
    return DbReference(db_, join(segs));
}

DbReference DbReference::pushChild() const {
    if (!db_) return {};
    return child(nextPushKey());
}

DbFuture DbReference::setValue(const DbValue& value) const {
    if (!db_) return DbFuture();
    db_->log.add("setValue", {Value(path_), Value(value.dump())});
    auto segs = split(path_);
    bool valid = std::all_of(segs.begin(), segs.end(), validKey) && validValue(value);
    return db_->write("setValue", {{segs, value}}, valid);
}

DbFuture DbReference::updateChildren(const DbValue& pathsToValues) const {
    if (!db_) return DbFuture();
    db_->log.add("updateChildren", {Value(path_), Value(pathsToValues.dump())});
    auto base = split(path_);
    bool valid = pathsToValues.is_object() && std::all_of(base.begin(), base.end(), validKey);
    std::vector<std::pair<Segments, DbValue>> writes;
    if (valid) {
        for (auto it = pathsToValues.begin(); it != pathsToValues.end(); ++it) {
            Segments segs = base;
            for (auto& s : split(it.key())) segs.push_back(s);
            if (!std::all_of(segs.begin(), segs.end(), validKey) || !validValue(it.value())) valid = false;
            writes.emplace_back(std::move(segs), it.value());
        }
    }
    return db_->write("updateChildren", std::move(writes), valid);
}

DbFuture DbReference::getValue() const {
    if (!db_) return DbFuture();
    db_->log.add("getValue", {Value(path_)});
    auto state = std::make_shared<DbFuture::State>();
    state->db = db_;
    DbFuture f(state);
    auto impl = db_.get();
    auto segs = split(path_);
    std::string path = path_;
    const bool refuse = impl->failRead.exchange(false);
    auto read = [impl, state, segs, path, refuse] {
        if (refuse) {
            completeFuture(state, DbError::Unavailable, "read refused");
            return;
        }
        // A large read shares the tree as it is now (no copy of what was read).
        DbValue scratch;
        const DbValue* node = nodeAt(*impl->tree, segs, scratch);
        size_t limit = kSharedReadNodes;
        completeFuture(state, DbError::None, "",
                       node && scratch.is_null() && moreNodesThan(*node, limit)
                           ? DbSnapshot(path, impl->tree, node)
                           : DbSnapshot(path, node ? *node : DbValue()));
    };
    if (!impl->enqueue(std::move(read), true, !refuse))
        completeFuture(state, DbError::Unavailable, "database is closed");
    return f;
}

void DbReference::addChildListener(DbChildListener* listener) const {
    if (!db_ || !listener) return;
    db_->log.add("addChildListener", {Value(path_)});
    auto* impl = db_.get();
    uint64_t id;
    {
        std::lock_guard<std::recursive_mutex> state(impl->stateMutex);
        id = impl->nextListenerId++;
        impl->childListeners.push_back({id, split(path_), listener, false});
    }
    // The first report runs in order with the writes queued before it: every child present then,
    // oldest key first; writes queued later are reported as they are applied.
    auto report = [impl, id] {
        auto* e = impl->findChild(id);
        if (!e) return;
        e->ready = true;
        Segments path = e->path;
        // Reported from the tree in place: nothing changes it while this task runs.
        DbValue scratch;
        const DbValue* node = nodeAt(*impl->tree, path, scratch);
        impl->reportChildDiff(id, path, DbValue(), node ? *node : kNoValue);
    };
    impl->enqueue(std::move(report), true, true);
}

void DbReference::removeChildListener(DbChildListener* listener) const {
    if (!db_) return;
    db_->log.add("removeChildListener", {Value(path_)});
    std::lock_guard<std::recursive_mutex> state(db_->stateMutex);
    auto segs = split(path_);
    auto& v = db_->childListeners;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const auto& e) { return e.listener == listener && e.path == segs; }),
            v.end());
}

void DbReference::removeAllChildListeners() const {
    if (!db_) return;
    db_->log.add("removeAllChildListeners", {Value(path_)});
    std::lock_guard<std::recursive_mutex> state(db_->stateMutex);
    auto segs = split(path_);
    auto& v = db_->childListeners;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& e) { return e.path == segs; }), v.end());
}

void DbReference::addValueListener(DbValueListener* listener) const {
    if (!db_ || !listener) return;
    db_->log.add("addValueListener", {Value(path_)});
    auto* impl = db_.get();
    uint64_t id;
    {
        std::lock_guard<std::recursive_mutex> state(impl->stateMutex);
        id = impl->nextListenerId++;
        impl->valueListeners.push_back({id, split(path_), listener, false});
    }
    auto report = [impl, id] {
        auto* e = impl->findValue(id);
        if (!e) return;
        e->ready = true;
        e->listener->onValueChanged(DbSnapshot(join(e->path), valueAt(*impl->tree, e->path)));
    };
    impl->enqueue(std::move(report), true, true);
}

void DbReference::removeValueListener(DbValueListener* listener) const {
    if (!db_) return;
    db_->log.add("removeValueListener", {Value(path_)});
    std::lock_guard<std::recursive_mutex> state(db_->stateMutex);
    auto segs = split(path_);
    auto& v = db_->valueListeners;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const auto& e) { return e.listener == listener && e.path == segs; }),
            v.end());
}

void DbReference::removeAllValueListeners() const {
    if (!db_) return;
    db_->log.add("removeAllValueListeners", {Value(path_)});
    std::lock_guard<std::recursive_mutex> state(db_->stateMutex);
    auto segs = split(path_);
    auto& v = db_->valueListeners;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& e) { return e.path == segs; }), v.end());
}

// ----- main-thread child listener --------------------------------------------------------------

struct DbMainThreadChildListener::Shared {
    Handler handler;
    bool active = true;  // main thread only
};

DbMainThreadChildListener::DbMainThreadChildListener(Handler onAdded) : shared_(std::make_shared<Shared>()) {
    shared_->handler = std::move(onAdded);
}

DbMainThreadChildListener::~DbMainThreadChildListener() { shared_->active = false; }

void DbMainThreadChildListener::onChildAdded(const DbSnapshot& snapshot, const std::string& previousKey) {
    auto shared = shared_;
    MainThread::post([shared, snapshot, previousKey] {
        if (shared->active && shared->handler) shared->handler(snapshot, previousKey);
    });
}

}  // namespace engine
