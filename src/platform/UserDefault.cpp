#include "platform/UserDefault.h"

#include <fcntl.h>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Crypto.h"
#include "platform/Durability.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/PosixFile.h"
#include "platform/SqliteSetUp.h"
#include "platform/Value.h"

namespace engine {

namespace {

// Stored value types (column "type").
enum StoredType { kBool = 1, kInt = 2, kFloat = 3, kDouble = 4, kString = 5 };

// One value to store: bools and ints as integers, floats and doubles as reals, strings as blobs
// (so that any bytes, embedded zeros included, come back unchanged).
struct StoredValue {
    StoredType type;
    sqlite3_int64 integer = 0;
    double real = 0.0;
    const std::string* bytes = nullptr;

    void bind(sqlite3_stmt* st, int i) const {
        if (type == kString)
            sqlite3_bind_blob(st, i, bytes->data(), static_cast<int>(bytes->size()), SQLITE_TRANSIENT);
        else if (type == kFloat || type == kDouble)
            sqlite3_bind_double(st, i, real);
        else
            sqlite3_bind_int64(st, i, integer);
    }
    // Whether the row (type at column 0, value at column 1) holds this value, byte for byte.
    bool isStoredIn(sqlite3_stmt* row) const {
        if (sqlite3_column_int(row, 0) != type) return false;
        const int column = sqlite3_column_type(row, 1);
        if (type == kString) {
            const int n = sqlite3_column_bytes(row, 1);
            const void* p = sqlite3_column_blob(row, 1);
            return column == SQLITE_BLOB && static_cast<size_t>(n) == bytes->size() &&
                   (n == 0 || std::memcmp(p, bytes->data(), static_cast<size_t>(n)) == 0);
        }
        if (type == kFloat || type == kDouble) {
            const double stored = sqlite3_column_double(row, 1);
            return column == SQLITE_FLOAT && std::memcmp(&stored, &real, sizeof stored) == 0;
        }
        return column == SQLITE_INTEGER && sqlite3_column_int64(row, 1) == integer;
    }
};

std::function<bool(const std::string&)>& writeHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

// A name beside `path` that nothing holds yet: "<path>.damaged", then ".damaged.2", ...
std::string freeDamagedName(const std::string& path) {
    std::string name = path + ".damaged";
    struct stat st {};
    for (int n = 2; ::lstat(name.c_str(), &st) == 0; ++n) name = path + ".damaged." + std::to_string(n);
    return name;
}

// One connection to the settings file, opened lazily at the writable directory's file and
// reopened when the writable directory changes.
class SettingsDb {
public:
    ~SettingsDb() { close(); }

    void close() {
        if (db_) durability::closing(durableStore());
        for (sqlite3_stmt** st : {&get_, &set_, &del_}) {
            if (*st) sqlite3_finalize(*st);
            *st = nullptr;
        }
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        path_.clear();
        inBatch_ = false;
        batchFailed_ = false;
        batchRemoved_ = false;
        nested_ = 0;
    }

    // Makes sure the connection points at the current file, open for reading and writing. False
    // when it cannot be (cause_ then says why).
    bool ensure() {
        std::string want = path();
        if (db_ && want == path_) return true;
        if (open(want)) return true;
        // A file that is no database can never be opened as one: it is kept aside for whoever
        // looks into it later, and a new store takes its place.
        if (!notDatabase_ || !keepAside(want)) return false;
        return open(want);
    }

    bool open(const std::string& want) {
        close();
        notDatabase_ = false;
        // A writable directory that is gone altogether (the player's data was cleared) is made
        // again: the store starts empty, as on a new install.
        const std::string folder = FileUtils::getInstance()->getWritablePath();
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 && errno == ENOENT) FileUtils::getInstance()->createDirectory(folder);
        sqlite3* db = nullptr;
        ensureSqliteSetUp();
        int rc = sqlite3_open_v2(want.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
        // SQLite falls back to reading only where the file cannot be written: not usable either.
        if (rc != SQLITE_OK || sqlite3_db_readonly(db, "main") != 0) return fail(db, want);
        sqlite3_busy_timeout(db, 5000);
        // WAL with normal sync: a commit appends to the log without waiting for the disk to flush,
        // and stays atomic whenever the process is killed. secure_delete overwrites removed
        // values, so a moved secret leaves no trace in the file.
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=NORMAL;"
            "PRAGMA wal_autocheckpoint=0;"  // the durability worker's (Durability.h)
            "PRAGMA secure_delete=ON;"
            "CREATE TABLE IF NOT EXISTS settings("
            " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
        if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "SELECT type, value FROM settings WHERE key = ?1", -1, &get_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)", -1, &set_,
                               nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &del_, nullptr) != SQLITE_OK) {
            const int code = sqlite3_errcode(db);
            notDatabase_ = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
            return fail(db, want);
        }
        db_ = db;
        path_ = want;
        durability::opened(durableStore(), want);
        cause_.clear();
        refusedWrite_ = false;  // a write refused on another connection is that one's
        return true;
    }

    // Reads a key as a value of its stored type; NONE when missing.
    Value get(const std::string& key) {
        Value out;
        readStored(key, [&](sqlite3_stmt* row) {
            switch (sqlite3_column_int(row, 0)) {
                case kBool: out = Value(sqlite3_column_int64(row, 1) != 0); break;
                case kInt: out = Value(static_cast<int>(sqlite3_column_int64(row, 1))); break;
                case kFloat: out = Value(static_cast<float>(sqlite3_column_double(row, 1))); break;
                case kDouble: out = Value(sqlite3_column_double(row, 1)); break;
                case kString: {
                    const auto* p = static_cast<const char*>(sqlite3_column_blob(row, 1));
                    int n = sqlite3_column_bytes(row, 1);
                    out = Value(p ? std::string(p, static_cast<size_t>(n)) : std::string());
                    break;
                }
                default: break;
            }
        });
        return out;
    }

    bool has(const std::string& key) { return !get(key).isNull(); }

    // One committed transaction (or a part of the open batch); none at all when the key holds
    // the value already. True when the value is stored.
    bool set(const std::string& key, const StoredValue& value) {
        if (!ensure()) return false;
        bool stored = false;
        readStored(key, [&](sqlite3_stmt* row) { stored = value.isStoredIn(row); });
        if (stored) return true;
        if (!writable(key)) return false;
        sqlite3_reset(set_);
        sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(set_, 2, value.type);
        value.bind(set_, 3);
        const int rc = sqlite3_step(set_);
        const bool done = rc == SQLITE_DONE;
        if (!done) refused(key, sqlite3_errmsg(db_));
        sqlite3_reset(set_);
        sqlite3_clear_bindings(set_);
        if (done) written();
        return done;
    }

    bool remove(const std::string& key) {
        if (!ensure()) return false;
        if (!has(key)) return true;
        if (!writable(key)) return false;
        sqlite3_reset(del_);
        sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(del_);
        const bool done = rc == SQLITE_DONE;
        if (!done) refused(key, sqlite3_errmsg(db_));
        sqlite3_reset(del_);
        sqlite3_clear_bindings(del_);
        if (!done) return false;
        written();
        if (inBatch_)
            batchRemoved_ = true;
        else
            foldLog();
        return true;
    }

    // The batch's transaction. begin() false: the store cannot be used (every write of the
    // batch then refuses as a write outside it would).
    bool begin() {
        if (!ensure()) return false;
        // A batch inside a batch is a part of the outer one.
        if (inBatch_) {
            ++nested_;
            return true;
        }
        if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
            refused("(a batch)", sqlite3_errmsg(db_));
            batchFailed_ = true;
            inBatch_ = true;
            return true;
        }
        inBatch_ = true;
        batchFailed_ = false;
        batchRemoved_ = false;
        return true;
    }

    bool end(bool commit) {
        if (!inBatch_) return false;
        if (nested_ > 0) {
            --nested_;
            if (!commit) batchFailed_ = true;  // the outer batch stores nothing either
            return commit && !batchFailed_;
        }
        inBatch_ = false;
        bool stored = commit && !batchFailed_;
        if (stored && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            refused("(a batch's commit)", sqlite3_errmsg(db_));
            stored = false;
        }
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        batchFailed_ = false;
        if (stored) written();
        if (stored && batchRemoved_) foldLog();
        batchRemoved_ = false;
        return stored;
    }

    UserDefault::State state() {
        if (!ensure()) return UserDefault::State::Unusable;
        return refusedWrite_ ? UserDefault::State::WriteRefused : UserDefault::State::Usable;
    }
    const std::string& cause() const { return cause_; }

    std::string path() const { return FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite"; }

private:
    static int durableStore() {
        static const int id = durability::addStore("settings store", [](const std::string& path) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) return db;
            sqlite3_close_v2(db);
            return static_cast<sqlite3*>(nullptr);
        });
        return id;
    }

    // Whether a write of `key` may be tried: not after a refusal in the open batch, nor when the
    // test hook refuses it (told as the file's own refusal would be).
    bool writable(const std::string& key) {
        if (inBatch_ && batchFailed_) return false;
        if (writeHook() && !writeHook()(key)) {
            refused(key, sqlite3_errstr(SQLITE_FULL));
            return false;
        }
        return true;
    }

    void refused(const std::string& key, const std::string& reason) {
        cause_ = "the setting \"" + key + "\" was not stored: " + path_ + ": " + reason;
        refusedWrite_ = true;
        if (inBatch_) batchFailed_ = true;
    }

    void written() {
        if (inBatch_) return;  // stored only once the batch commits
        durability::committed(durableStore());
        refusedWrite_ = false;
        cause_.clear();
    }

    // The log still holds the page images from before a removal: fold them into the file (where
    // secure_delete has cleared the old value) and empty the log.
    void foldLog() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr); }

    // The file that is no database, with its log and index, moved to a free name beside it.
    bool keepAside(const std::string& want) {
        const std::string aside = freeDamagedName(want);
        const std::string why = cause_;
        if (::rename(want.c_str(), aside.c_str()) != 0) {
            cause_ = why + " (and it cannot be kept aside: " + std::strerror(errno) + ")";
            return false;
        }
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            ::rename((want + suffix).c_str(), (aside + suffix).c_str());
        engine::log("the settings store cannot be read (%s): kept aside as %s, a new store is made", why.c_str(),
                    aside.c_str());
        return true;
    }

    // Runs onRow on the key's stored row, when there is one.
    template <typename OnRow>
    void readStored(const std::string& key, OnRow onRow) {
        if (!ensure()) return;
        sqlite3_reset(get_);
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(get_) == SQLITE_ROW) onRow(get_);
        sqlite3_reset(get_);
        sqlite3_clear_bindings(get_);
    }

    // A failed open: the handle (and any statement made on it) let go, the cause kept.
    bool fail(sqlite3* db, const std::string& want) {
        cause_ = posixfile::unwritableCause(want);
        if (cause_.empty()) cause_ = want + ": " + (db ? sqlite3_errmsg(db) : "cannot be opened");
        db_ = db;
        close();
        refusedWrite_ = false;
        return false;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    std::string path_;
    std::string cause_;
    bool refusedWrite_ = false;  // the last write was refused
    bool notDatabase_ = false;   // the last open found a file that is no database
    bool inBatch_ = false;
    bool batchFailed_ = false;
    bool batchRemoved_ = false;
    int nested_ = 0;  // batches open inside the outer one
};

std::recursive_mutex& settingsMutex() {
    static std::recursive_mutex m;
    return m;
}

SettingsDb& settings() {
    static SettingsDb* db = new SettingsDb();
    return *db;
}

int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault* instance = new UserDefault();
    return instance;
}

bool UserDefault::getBoolForKey(const std::string& key, bool def) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    Value v = settings().get(key);
    return v.isNull() ? def : v.asBool();
}

int UserDefault::getIntegerForKey(const std::string& key, int def) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    Value v = settings().get(key);
    if (v.isNull()) return def;
    if (v.getType() == Value::Type::FLOAT || v.getType() == Value::Type::DOUBLE) return clampToInt(v.asDouble());
    return v.asInt();
}

float UserDefault::getFloatForKey(const std::string& key, float def) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    Value v = settings().get(key);
    return v.isNull() ? def : v.asFloat();
}

double UserDefault::getDoubleForKey(const std::string& key, double def) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    Value v = settings().get(key);
    return v.isNull() ? def : v.asDouble();
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& def) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    Value v = settings().get(key);
    return v.isNull() ? def : v.asString();
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    return settings().set(key, {kBool, value ? 1 : 0});
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    return settings().set(key, {kInt, value});
}

bool UserDefault::setFloatForKey(const std::string& key, float value) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    return settings().set(key, {kFloat, 0, value});
}

bool UserDefault::setDoubleForKey(const std::string& key, double value) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    return settings().set(key, {kDouble, 0, value});
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    return settings().set(key, {kString, 0, 0.0, &value});
}

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    return settings().has(key);
}

bool UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    return settings().remove(key);
}

void UserDefault::flush() {}

UserDefault::State UserDefault::state() {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    return settings().state();
}

std::string UserDefault::unusableCause() {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    return settings().cause();
}

std::string UserDefault::storePath() const { return settings().path(); }

void UserDefault::closeForRestart() {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    settings().close();
}

void UserDefault::setWriteHookForTesting(std::function<bool(const std::string& key)> hook) {
    std::lock_guard<std::recursive_mutex> lock(settingsMutex());
    writeHook() = std::move(hook);
}

UserDefault::Batch::Batch() : lock_(settingsMutex()) { open_ = settings().begin(); }

UserDefault::Batch::~Batch() {
    if (open_) settings().end(false);
}

bool UserDefault::Batch::commit() {
    if (!open_) return false;
    open_ = false;
    return settings().end(true);
}

// ------------------------------------------------------------------------------------------
// Credential store: a small file of key/value pairs (each Base64-encoded on its own line),
// mode 0600, replaced whole through a temporary file, fsync and rename on every change.
//
// The replacement runs on a writer thread of its own, so a set on the main thread never waits
// for the disk: the values change in memory at once (every get sees them) and the writer stores
// the newest values after them, one replacement for any number of changes made meanwhile. A
// request that may carry the keys waits for them to be stored (waitUntilStored, called by the
// HTTP worker before each request), off the main thread. A replacement that fails leaves the file
// as it was and is tried again at the next change or the next request.

namespace {

const char* kCredentialHeader = "sevenlane-credentials 1";

// How long a request or the process's end waits for the writer at most.
constexpr auto kStoreWait = std::chrono::seconds(10);

// Writes the file whole: a temporary file beside it, synced, renamed over it, and the folder
// synced so that the rename itself is durable. The file is left as it was when any step fails.
bool replaceCredentialFile(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);  // whatever the umask
    if (!posixfile::replaceWithTemp(fd, tmp, text, path)) return false;
    std::string dir = path.substr(0, path.rfind('/') + 1);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::mutex& credentialMutex() {
    static std::mutex m;
    return m;
}

class CredentialFile {
public:
    // Waits for the writer to store what is pending, then forgets the values (the next use
    // reads the file again). The caller holds the lock.
    void close(std::unique_lock<std::mutex>& lock) {
        waitStored(lock, changed_);
        loaded_ = false;
        values_.clear();
        path_.clear();
        unusable_.clear();
    }

    std::string path() const { return FileUtils::getInstance()->getWritablePath() + ".credentials"; }

    // Loads the file at the current writable directory, again at every call while it could not
    // be read. False (values_ empty, unusableCause() saying why) while it cannot be.
    bool ensure(std::unique_lock<std::mutex>& lock) {
        std::string want = path();
        if (loaded_ && want == path_ && unusable_.empty()) return true;
        // What is still to be stored belongs to the file it was set for.
        waitStored(lock, changed_);
        values_.clear();
        path_ = want;
        loaded_ = true;
        unusable_ = load(want);
        if (!unusable_.empty()) values_.clear();
        return unusable_.empty();
    }

    const std::string& unusableCause() const { return unusable_; }

    // The file's text for the values held now.
    std::string text() const {
        std::string out = std::string(kCredentialHeader) + "\n";
        for (const auto& [k, v] : values_) out += crypto::base64Encode(k) + " " + crypto::base64Encode(v) + "\n";
        return out;
    }

    // Writes the values on the calling thread: for the one step that must know the values are
    // stored before it goes on. The caller holds the lock (let go around the disk).
    bool saveNow(std::unique_lock<std::mutex>& lock) {
        waitStored(lock, changed_);
        const uint64_t generation = ++changed_;
        writeOnce(lock);
        return stored_ >= generation;
    }

    // Hands the values to the writer thread. The caller holds the lock.
    void saveLater(std::unique_lock<std::mutex>& lock) {
        ++changed_;
        if (forked_) {
            // A forked child starts no thread: it writes on the calling thread.
            writeOnce(lock);
            return;
        }
        startWriter();
        wake_.notify_all();
    }

    // Waits (at most kStoreWait) until every change made so far was stored, trying a failed one
    // once more. False when it was not stored. The caller holds the lock.
    bool waitUntilStored(std::unique_lock<std::mutex>& lock) {
        const uint64_t want = changed_;
        if (stored_ >= want) return true;
        if (failed_ >= want && attempted_ >= want) {
            attempted_ = stored_;  // the writer tries again
            failed_ = 0;
            if (!forked_) {
                startWriter();
                wake_.notify_all();
            }
        }
        return waitStored(lock, want);
    }

    // After fork(): the child has no writer and starts none; what the parent's writer was to
    // store is the parent's to store.
    void forgetWriterAfterFork() {
        writerRunning_ = false;
        forked_ = true;
        attempted_ = stored_ = changed_;
        failed_ = 0;
    }

    std::map<std::string, std::string> values_;

private:
    // Reads the file into values_: "" when it was read whole or is missing, else why not.
    std::string load(const std::string& want) {
        int fd = ::open(want.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return errno == ENOENT ? std::string() : want + ": " + std::strerror(errno);
        struct stat st {};
        if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
        std::string text;
        const bool read = posixfile::readAll(fd, text);
        const int readErrno = errno;
        ::close(fd);
        if (!read) return want + ": " + std::strerror(readErrno);
        size_t pos = 0;
        int number = 0;
        while (pos < text.size()) {
            size_t eol = text.find('\n', pos);
            if (eol == std::string::npos) eol = text.size();
            std::string line = text.substr(pos, eol - pos);
            pos = eol + 1;
            if (++number == 1) {
                // Another format (a later version's file, another file in its place): what it
                // holds is not known, so it is not written over.
                if (line != kCredentialHeader) return want + ": not a credential file of this version";
                continue;
            }
            size_t sp = line.find(' ');
            std::string key, value;
            if (sp == std::string::npos || !crypto::base64Decode(line.substr(0, sp), key) ||
                !crypto::base64Decode(line.substr(sp + 1), value))
                return want + ": line " + std::to_string(number) + " cannot be read";
            values_[key] = value;
        }
        return std::string();
    }

    // Waits until the generation was stored or its write failed (bounded). True when stored.
    bool waitStored(std::unique_lock<std::mutex>& lock, uint64_t generation) {
        if (stored_ >= generation) return true;
        if (!writerRunning_) {
            // No writer (a forked child, or none started): write here.
            if (attempted_ < generation) writeOnce(lock);
            return stored_ >= generation;
        }
        done_.wait_for(lock, kStoreWait, [&] { return stored_ >= generation || (failed_ >= generation && attempted_ >= generation); });
        return stored_ >= generation;
    }

    void finish(uint64_t generation, bool ok) {
        attempted_ = std::max(attempted_, generation);
        if (ok) {
            stored_ = std::max(stored_, generation);
            if (failed_ <= stored_) failed_ = 0;
        } else {
            failed_ = std::max(failed_, generation);
        }
        done_.notify_all();
    }

    // One replacement of the newest values, the lock let go around the disk.
    void writeOnce(std::unique_lock<std::mutex>& lock) {
        const uint64_t generation = changed_;
        const std::string target = path_;
        const std::string body = text();
        attempted_ = generation;
        lock.unlock();
        const bool ok = replaceCredentialFile(target, body);
        lock.lock();
        finish(generation, ok);
    }

    void startWriter() {
        if (writerRunning_) return;
        writerRunning_ = true;
        std::thread([this] {
            std::unique_lock<std::mutex> lock(credentialMutex());
            for (;;) {
                wake_.wait(lock, [this] { return attempted_ < changed_ || !writerRunning_; });
                if (!writerRunning_) return;
                writeOnce(lock);
            }
        }).detach();
    }

    bool loaded_ = false;
    std::string path_;
    std::string unusable_;    // why the file cannot be read ("": it can, or it is missing)
    uint64_t changed_ = 0;    // the newest change of the values
    uint64_t attempted_ = 0;  // the newest change a write was started for
    uint64_t stored_ = 0;     // the newest change on disk
    uint64_t failed_ = 0;     // the newest change whose write failed (0: none since)
    bool writerRunning_ = false;
    bool forked_ = false;
    std::condition_variable wake_;  // the writer's: something to store
    std::condition_variable done_;  // the waiters': a write ended
};

CredentialFile* gCredentialFile = nullptr;

CredentialFile& credentials() {
    static CredentialFile* f = [] {
        gCredentialFile = new CredentialFile();
        // The lock is never held across fork(), and the child starts without the writer.
        ::pthread_atfork([] { credentialMutex().lock(); }, [] { credentialMutex().unlock(); },
                         [] {
                             credentialMutex().unlock();
                             gCredentialFile->forgetWriterAfterFork();
                         });
        // What a set handed to the writer is on disk before the process ends.
        std::atexit([] {
            std::unique_lock<std::mutex> lock(credentialMutex());
            gCredentialFile->waitUntilStored(lock);
        });
        return gCredentialFile;
    }();
    return *f;
}

}  // namespace

CredentialStore* CredentialStore::getInstance() {
    static CredentialStore* instance = new CredentialStore();
    return instance;
}

std::string CredentialStore::get(const std::string& key) {
    std::unique_lock<std::mutex> lock(credentialMutex());
    if (!credentials().ensure(lock)) return std::string();
    auto it = credentials().values_.find(key);
    return it == credentials().values_.end() ? std::string() : it->second;
}

bool CredentialStore::set(const std::string& key, const std::string& value) {
    std::unique_lock<std::mutex> lock(credentialMutex());
    CredentialFile& f = credentials();
    // A file that cannot be read would be replaced by this one key alone.
    if (!f.ensure(lock)) return false;
    auto it = f.values_.find(key);
    if (it != f.values_.end() && it->second == value) return true;
    f.values_[key] = value;
    f.saveLater(lock);
    return true;
}

bool CredentialStore::remove(const std::string& key) {
    std::unique_lock<std::mutex> lock(credentialMutex());
    CredentialFile& f = credentials();
    if (!f.ensure(lock)) return false;
    auto it = f.values_.find(key);
    if (it == f.values_.end()) return true;
    f.values_.erase(it);
    f.saveLater(lock);
    return true;
}

bool CredentialStore::has(const std::string& key) {
    std::unique_lock<std::mutex> lock(credentialMutex());
    if (!credentials().ensure(lock)) return false;
    return credentials().values_.count(key) > 0;
}

bool CredentialStore::usable() {
    std::unique_lock<std::mutex> lock(credentialMutex());
    return credentials().ensure(lock);
}

std::string CredentialStore::unusableCause() {
    std::unique_lock<std::mutex> lock(credentialMutex());
    credentials().ensure(lock);
    return credentials().unusableCause();
}

bool CredentialStore::waitUntilStored() {
    std::unique_lock<std::mutex> lock(credentialMutex());
    return credentials().waitUntilStored(lock);
}

std::string CredentialStore::storePath() const { return credentials().path(); }

void CredentialStore::migrateFromUserDefault(const std::string& key) {
    UserDefault* plain = UserDefault::getInstance();
    if (!plain->hasKey(key)) return;
    std::string value = plain->getStringForKey(key);
    {
        std::unique_lock<std::mutex> lock(credentialMutex());
        CredentialFile& f = credentials();
        if (!f.ensure(lock)) return;  // the file cannot be read: the plain copy stays
        if (!f.values_.count(key)) {
            // Once per install: the plain copy goes only once this one is on disk.
            f.values_[key] = value;
            if (!f.saveNow(lock)) {
                f.values_.erase(key);  // not written: keep the plain copy rather than lose it
                return;
            }
        }
    }
    plain->deleteValueForKey(key);
}

void CredentialStore::closeForRestart() {
    std::unique_lock<std::mutex> lock(credentialMutex());
    credentials().close(lock);
}

}  // namespace engine
