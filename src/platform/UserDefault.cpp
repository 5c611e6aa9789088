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

}  // namespace engine
