#include "data/user/UserDb.h"

#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "app/BuildConfig.h"
#include "platform/Durability.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/SqliteSetUp.h"

namespace userdb {

namespace {

// The key text is handed whole to the codec in its raw-key form, x'<64 hex digits>', so no key
// derivation runs on an open. A build whose setting has another form does not compile.
constexpr bool isRawKeyText(std::string_view k) {
    if (k.size() != 67 || k[0] != 'x' || k[1] != '\'' || k[66] != '\'') return false;
    for (size_t i = 2; i < 66; ++i) {
        char c = k[i];
        bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex) return false;
    }
    return true;
}
static_assert(isRawKeyText(buildconfig::kDatabaseKey),
              "SEVENLANE_DB_KEY must be x' followed by 64 hex digits and a closing apostrophe");
constexpr int kKeyLength = 67;

std::function<bool(const std::string&)>& statementHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

// Benchmark hook: every statement with its parameters (see setStatementRecorderForTesting).
std::function<void(const std::string&, const Params&)>& statementRecorder() {
    static std::function<void(const std::string&, const Params&)> recorder;
    return recorder;
}

// How long a statement waits for a lock another connection holds before it fails as busy. Read on
// every wait, so a change reaches connections already open.
constexpr int kBusyTimeoutMs = 5000;
std::atomic<int> gBusyTimeoutMs{kBusyTimeoutMs};

// The busy handler of every connection: short sleeps growing to 100 ms, until the time-out is
// spent.
int waitBriefly(void*, int count) {
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = int(sizeof kDelays / sizeof kDelays[0]);
    int waited = 0;
    for (int i = 0; i < count; ++i) waited += kDelays[std::min(i, kSteps - 1)];
    const int limit = gBusyTimeoutMs.load(std::memory_order_relaxed);
    if (waited >= limit) return 0;
    const int delay = std::min(kDelays[std::min(count, kSteps - 1)], limit - waited);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return 1;
}

std::atomic<long long> gOpens{0};
std::atomic<long long> gStatements{0};
std::atomic<long long> gWriteTransactions{0};

// A file by identity: device and inode (both 0: no file there).
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
    explicit operator bool() const { return ino != 0; }
};

FileId fileAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

// A fault of the connection itself rather than of the statement: the disk fails, the file went
// or was replaced under the connection, or what is there is no database (for this key).
bool isConnectionFault(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB ||
           rc == SQLITE_READONLY_DBMOVED;
}

// The durability worker's own connection for its checkpoints of the file (see Durability.h):
// keyed, never counted among the game's opens, never the kept one.
sqlite3* openForCheckpoint(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_key(db, buildconfig::kDatabaseKey, kKeyLength);
    sqlite3_busy_handler(db, waitBriefly, nullptr);
    return db;
}

// The player database as a store the durability worker looks after.
int durableStore() {
    static const int id = engine::durability::addStore("player database", openForCheckpoint);
    return id;
}

// The main thread's kept connection (see the top of UserDb.h): the file it was opened on (path
// and identity), the identities of the -wal and -shm beside it once they exist, the process and
// thread that own it, and whether a statement met a fault of the connection inside a transaction
// (it is then closed at the next use outside one). Only its owner thread reads or changes it,
// except `thread`, which every thread reads.
struct Kept {
    std::shared_ptr<sqlite3> db;
    std::string path;
    FileId file, wal, shm;
    pid_t pid = 0;
    bool broken = false;
};
Kept gKept;
std::atomic<std::thread::id> gKeptThread{};

// The result code of this thread's last statement that failed in the database (not one the test
// hook refused), so the forms can tell a fault of the connection from one of the statement.
thread_local int tFault = SQLITE_OK;

bool onKeptThread();

void noteFault(sqlite3* db, int rc) {
    tFault = rc;
    if (isConnectionFault(rc) && onKeptThread() && gKept.db && db == gKept.db.get()) gKept.broken = true;
}

// After a statement: when no transaction is open any more and pages went to the file since the
// last look, one write transaction was committed (a transaction that changed nothing writes no
// page and does not count).
void noteTransactionEnd(sqlite3* db) {
    if (!db || !sqlite3_get_autocommit(db)) return;
    int written = 0, highest = 0;
    if (sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 1) == SQLITE_OK && written > 0) {
        gWriteTransactions.fetch_add(1, std::memory_order_relaxed);
        engine::durability::committed(durableStore());
    }
}

// The batch alive on this thread: its connection (shared with the Connections made inside it;
// null when it could not begin), the number of Batch objects taking part, and why it can no
// longer commit (empty while it can). Once that is set, every later statement of the batch is
// refused and its end rolls back.
struct BatchState {
    std::shared_ptr<sqlite3> db;
    int depth = 0;
    std::string spoiled;
};
thread_local BatchState tBatch;
std::atomic<bool> gBatchesDisabled{false};
thread_local unsigned tSavepoints = 0;

// The ReadBatch alive on this thread: its connection (opened at its first statement), the number
// of ReadBatch objects taking part, whether a read transaction of its own is open now, and
// whether it let its connection go (the restore, the schema steps, a failed open).
struct ReadState {
    std::shared_ptr<sqlite3> db;
    int depth = 0;
    bool reading = false;
    bool released = false;
    bool endPosted = false;
};
thread_local ReadState tRead;

int control(sqlite3* db, const std::string& sql);

// Ends the ReadBatch's read transaction, so what comes next (a write, a transaction of its own,
// the next frame) runs as without one. Ending a transaction that only read writes nothing.
void endReading() {
    if (!tRead.reading) return;
    tRead.reading = false;
    if (tRead.db && !sqlite3_get_autocommit(tRead.db.get())) control(tRead.db.get(), "COMMIT");
}

// ---- the kept connection -------------------------------------------------------------------

// Connections a forked child inherited from its parent: never used and never closed in the child
// (closing would checkpoint and remove the parent's -wal); held so that they stay reachable.
std::vector<std::shared_ptr<sqlite3>>& inherited() {
    static auto* list = new std::vector<std::shared_ptr<sqlite3>>;
    return *list;
}

// This thread owns the kept connection: the main thread, and the first one to use the database as
// such. In a forked child the parent's connection is set aside first.
bool onKeptThread() {
    const std::thread::id me = std::this_thread::get_id();
    std::thread::id owner = gKeptThread.load();
    if (owner != me) {
        if (owner != std::thread::id() || !engine::MainThread::isMainThread()) return false;
        if (!gKeptThread.compare_exchange_strong(owner, me) && owner != me) return false;
    }
    if (gKept.db && gKept.pid != ::getpid()) {
        if (tRead.db == gKept.db) {
            tRead.db.reset();
            tRead.reading = false;
        }
        inherited().push_back(std::move(gKept.db));
        gKept = Kept{};
    }
    return true;
}

// The kept connection still fits its use: no fault of its own, the writable directory the same,
// and the same file at its path. Learns the -wal and -shm identities once they exist.
bool keptFits() {
    if (gKept.broken || gKept.path != UserDb::databasePath() || fileAt(gKept.path) != gKept.file) return false;
    if (!gKept.wal) gKept.wal = fileAt(gKept.path + "-wal");
    if (!gKept.shm) gKept.shm = fileAt(gKept.path + "-shm");
    return true;
}

// Closes the kept connection. On the file it was opened on, after a checkpoint that moves every
// commit of the -wal into the file (the close then removes the -wal and the -shm). On a file that
// was deleted or replaced meanwhile, nothing beside the path is touched by the close (its own
// -wal and -shm there are removed instead: they must not meet the new file), and its last
// checkpoint goes into the old file only.
void closeKeptFile() {
    engine::durability::closing(durableStore());
    sqlite3* db = gKept.db.get();
    if (fileAt(gKept.path) == gKept.file) {
        if (sqlite3_get_autocommit(db)) {
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
    } else {
        int keepBeside = 1;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepBeside);
        for (const auto& [suffix, id] : {std::pair{"-wal", gKept.wal}, std::pair{"-shm", gKept.shm}}) {
            const std::string beside = gKept.path + suffix;
            if (id && fileAt(beside) == id) ::unlink(beside.c_str());
        }
    }
    gKept = Kept{};  // closed here, or by the last Connection still holding it
}

// The same, the ReadBatch's read transaction on it ended first.
void closeKept() {
    if (!gKept.db) return;
    if (tRead.db == gKept.db) {
        endReading();
        tRead.db.reset();
    }
    closeKeptFile();
}

// At the process's end (the thread's own state is gone by then: only the connection is closed).
void closeKeptAtExit() {
    if (gKept.db && gKeptThread.load() == std::this_thread::get_id() && gKept.pid == ::getpid()) closeKeptFile();
}

// The kept connection for a statement of its thread: the open one, or (outside a transaction) a
// new one when it no longer fits. Null when the file does not open (*rc says why).
std::shared_ptr<sqlite3> keptConnection(int* rc) {
    *rc = SQLITE_OK;
    if (gKept.db && sqlite3_get_autocommit(gKept.db.get()) && !keptFits()) closeKept();
    if (gKept.db) return gKept.db;
    const std::string path = UserDb::databasePath();
    sqlite3* db = nullptr;
    // Only its own thread ever uses the kept connection, so SQLite need not lock it around each
    // call (a read of a long list makes two calls a value).
    *rc = UserDb::openKeyed(&db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (*rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    static const bool closesAtExit = std::atexit(closeKeptAtExit) == 0;
    (void)closesAtExit;
    gKept.db = std::shared_ptr<sqlite3>(db, [](sqlite3* h) { sqlite3_close_v2(h); });
    gKept.path = path;
    gKept.file = fileAt(path);
    gKept.wal = fileAt(path + "-wal");
    gKept.shm = fileAt(path + "-shm");
    gKept.pid = ::getpid();
    engine::durability::opened(durableStore(), path);
    return gKept.db;
}

std::shared_ptr<sqlite3> openShared(int* rc);

// The ReadBatch's connection for a statement of this thread, its read transaction begun when none
// is open (null without a ReadBatch, or inside a batch, which has its own). On the main thread a
// read transaction never outlives the frame: the next frame's start ends it, so a ReadBatch held
// across frames holds no lock between them.
std::shared_ptr<sqlite3> readingConnection() {
    if (tRead.depth == 0 || tRead.released || tBatch.db) return nullptr;
    // Outside its read transaction the kept connection is looked at again (it follows the file).
    if (!tRead.db || (sqlite3_get_autocommit(tRead.db.get()) && onKeptThread())) {
        int rc = SQLITE_OK;
        tRead.db = openShared(&rc);
        if (!tRead.db) {
            engine::log("userdb::ReadBatch: the database did not open (%s); statements open their own",
                        sqlite3_errstr(rc));
            tRead.released = true;
            return nullptr;
        }
    }
    if (sqlite3_get_autocommit(tRead.db.get())) {
        tRead.reading = control(tRead.db.get(), "BEGIN DEFERRED") == SQLITE_OK;
        if (tRead.reading && !tRead.endPosted && engine::MainThread::isMainThread()) {
            tRead.endPosted = true;
            engine::MainThread::post([] {
                tRead.endPosted = false;
                endReading();
            });
        }
    }
    return tRead.db;
}

// The connection of a statement or batch of this thread outside a batch: on the kept thread the
// kept connection, elsewhere a keyed connection of its own (shared by the Connections of a batch,
// or the ReadBatch's). Inside a ReadBatch it is the ReadBatch's, its read transaction ended. Null
// when the open failed (*rc says why).
std::shared_ptr<sqlite3> openShared(int* rc) {
    const bool reads = tRead.depth > 0 && !tRead.released && !tBatch.db;
    if (tRead.db && !tBatch.db) endReading();
    *rc = SQLITE_OK;
    if (onKeptThread()) {
        std::shared_ptr<sqlite3> kept = keptConnection(rc);
        if (reads) tRead.db = kept;
        return kept;
    }
    if (tRead.db && !tBatch.db) return tRead.db;
    sqlite3* db = nullptr;
    *rc = UserDb::open(&db);
    if (*rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::shared_ptr<sqlite3> shared(db, [](sqlite3* h) { sqlite3_close_v2(h); });
    // A batch begun inside a ReadBatch before its first read: the ReadBatch keeps the connection.
    if (reads) tRead.db = shared;
    return shared;
}

// This thread's last failed statement met a fault of the connection itself, and it ran on the
// kept connection.
bool keptConnectionFailed(const std::shared_ptr<sqlite3>& db) {
    return isConnectionFault(tFault) && onKeptThread() && db && db == gKept.db;
}

// A statement on the kept connection outside a transaction met a fault of the connection: it is
// closed and opened again (the ReadBatch's read transaction begun anew), and the statement runs
// once more on the new one. False when that does not apply or the new one does not open.
bool reopenAfterFault(std::shared_ptr<sqlite3>& db) {
    if (tBatch.depth > 0 || !keptConnectionFailed(db)) return false;
    const bool reading = db == tRead.db;
    if (reading) endReading();
    if (!sqlite3_get_autocommit(db.get())) return false;  // inside a Transaction: its caller is told
    closeKept();
    int rc = SQLITE_OK;
    db = reading ? readingConnection() : openShared(&rc);
    return db != nullptr;
}

// The connection is the batch's, and the batch can no longer commit: its statements are refused.
bool refusedByBatch(sqlite3* db) { return tBatch.depth > 0 && db == tBatch.db.get() && !tBatch.spoiled.empty(); }

void spoilBatch(sqlite3* db, std::string why) {
    if (tBatch.depth == 0 || db != tBatch.db.get() || !tBatch.spoiled.empty()) return;
    tBatch.spoiled = std::move(why);
}

// After a statement of the batch: the database may have rolled the batch's transaction back on
// the way (a full disk, an I/O error). What ran before is gone; nothing after may run on its own.
void checkBatchTransaction(sqlite3* db) {
    if (tBatch.depth > 0 && db == tBatch.db.get() && sqlite3_get_autocommit(db)) {
        spoilBatch(db, "the transaction was rolled back by the database");
    }
}

// A transaction-control statement (not an accessor's: the test hook does not see it).
int control(sqlite3* db, const std::string& sql) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) noteFault(db, sqlite3_extended_errcode(db));
    noteTransactionEnd(db);
    return rc;
}

// Prepares one statement and binds its parameters; null when the SQL does not prepare.
sqlite3_stmt* prepareAndBind(sqlite3* db, const std::string& sql, const Params& params) {
    sqlite3_stmt* stmt = nullptr;
    gStatements.fetch_add(1, std::memory_order_relaxed);
    if (statementRecorder()) statementRecorder()(sql, params);
    if (refusedByBatch(db)) return nullptr;
    if (statementHook() && !statementHook()(sql)) {
        spoilBatch(db, "a statement was refused");
        return nullptr;
    }
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        noteFault(db, sqlite3_extended_errcode(db));
        spoilBatch(db, std::string("a statement did not prepare (") + sqlite3_errmsg(db) + ")");
        sqlite3_finalize(stmt);
        return nullptr;
    }
    sqlite3_clear_bindings(stmt);
    int index = 1;
    for (const Param& p : params) {
        if (p.isInteger()) {
            sqlite3_bind_int(stmt, index, p.integerValue());
        } else {
            sqlite3_bind_text(stmt, index, p.text().c_str(), -1, SQLITE_TRANSIENT);
        }
        ++index;
    }
    return stmt;
}

// The end of a statement whose last step answered rc: a failed step inside a batch spoils it.
void finish(sqlite3_stmt* stmt, int rc) {
    sqlite3* db = sqlite3_db_handle(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) noteFault(db, sqlite3_extended_errcode(db));
    sqlite3_reset(stmt);
    sqlite3_finalize(stmt);
    checkBatchTransaction(db);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        spoilBatch(db, std::string("a statement failed (") + sqlite3_errstr(rc) + ")");
    }
    noteTransactionEnd(db);
}

// Every selected column, as text, into the record ("(null)" for NULL, as "%s" prints it).
void storeColumns(sqlite3_stmt* stmt, Record& out) {
    int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        const unsigned char* text = sqlite3_column_text(stmt, i);
        out[name ? name : ""] =
            RecordValue(std::string(text ? reinterpret_cast<const char*>(text) : "(null)"));
    }
}

Record runRowOrDone(sqlite3* db, const std::string& sql, const Params& params) {
    Record out;
    sqlite3_stmt* stmt = prepareAndBind(db, sql, params);
    if (!stmt) return out;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) storeColumns(stmt, out);
    finish(stmt, rc);
    return out;
}

Record runRow(sqlite3* db, const std::string& sql, const Params& params) {
    Record out;
    sqlite3_stmt* stmt = prepareAndBind(db, sql, params);
    if (!stmt) return out;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) storeColumns(stmt, out);
    finish(stmt, rc);
    return out;
}

// The selected columns of a statement, named once for all its rows: each name once, where it
// first appears, its value read from the last column of that name (as storing the columns one by
// one leaves it).
class ColumnPlan {
public:
    explicit ColumnPlan(sqlite3_stmt* stmt) {
        const int n = sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i) {
            const char* name = sqlite3_column_name(stmt, i);
            const std::string_view key = name ? name : "";
            auto same = std::find(names_.begin(), names_.end(), key);
            if (same == names_.end()) {
                names_.emplace_back(key);
                sources_.push_back(i);
            } else {
                sources_[size_t(same - names_.begin())] = i;
            }
        }
    }
    Record row(sqlite3_stmt* stmt) const {
        Record out;
        out.reserve(names_.size());
        for (size_t j = 0; j < names_.size(); ++j) {
            const unsigned char* text = sqlite3_column_text(stmt, sources_[j]);
            out.appendNew(names_[j], std::string_view(text ? reinterpret_cast<const char*>(text) : "(null)"));
        }
        return out;
    }

private:
    std::vector<std::string> names_;
    std::vector<int> sources_;
};

RecordList runRows(sqlite3* db, const std::string& sql, const Params& params) {
    RecordList out;
    sqlite3_stmt* stmt = prepareAndBind(db, sql, params);
    if (!stmt) return out;
    const ColumnPlan columns(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) out.push_back(columns.row(stmt));
    finish(stmt, rc);
    return out;
}

static_assert(SQLITE_CANTOPEN == 14 && SQLITE_DONE == 101, "UserDb::Rows spells both codes");

UserDb::Rows runRowsChecked(sqlite3* db, const std::string& sql, const Params& params) {
    UserDb::Rows out;
    sqlite3_stmt* stmt = prepareAndBind(db, sql, params);
    if (!stmt) {
        const int code = sqlite3_errcode(db);
        out.rc = code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_ABORT : code;
        out.cause = refusedByBatch(db) || out.rc == SQLITE_ABORT ? std::string("the statement was refused")
                                                               : std::string("the statement did not prepare: ") +
                                                                     sqlite3_errmsg(db);
        return out;
    }
    const ColumnPlan columns(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) out.rows.push_back(columns.row(stmt));
    out.rc = rc;
    out.cause = rc == SQLITE_DONE ? std::string() : std::string("a read failed: ") + sqlite3_errmsg(db);
    finish(stmt, rc);
    return out;
}

bool runStep(sqlite3* db, const std::string& sql, const Params& params) {
    sqlite3_stmt* stmt = prepareAndBind(db, sql, params);
    if (!stmt) return false;
    const int rc = sqlite3_step(stmt);
    // A write that answers a row has not finished: inside a batch it counts as refused.
    finish(stmt, rc == SQLITE_ROW ? SQLITE_MISUSE : rc);
    return rc == SQLITE_DONE;
}

int runInt(sqlite3* db, const std::string& sql, const Params& params) {
    sqlite3_stmt* stmt = prepareAndBind(db, sql, params);
    if (!stmt) return 0;
    int value = 0;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) value = sqlite3_column_int(stmt, 0);
    finish(stmt, rc);
    return value;
}

const std::vector<std::string> kSchemaTables = {
    // schema step 1
    "userInfo", "userMainStoryProgress", "userMainStoryStatus", "userPersonalStoryProgress",
    "userPersonalStoryStatus", "userProgress", "userMusic", "userMusicInfo", "userItem",
    "userAlbum", "userChara", "userParty", "userFriend", "userPresent", "userPurchase",
    "userGirlInfo", "userGroupInfo",
    // later schema steps
    "userGacha", "userScoreEventItem", "userScoreEventHistory", "userPersonalProfileProgress",
    "userExchangeEventHistory", "userTimeLimitItem", "userTeamScoreEventHistory", "userAlbum2",
    "patchHistory", "userLoginEvent", "userPlateItem", "userMissionHistory", "userDailyMusic",
    "userWeeklyMusic", "userEventMusic", "userMissionSubInfo", "userPersonalStoryLogin",
    "userPanelMissionHistory", "userFriendInvite", "userBestFriend", "userGuestHistory",
    "userEventStoryStatus", "userEventStoryLogin", "userLogData", "userDailySpecialData",
    "userCheerPoint", "userRankingEventHistory", "userEventPlateItem", "userCandyLog",
    "userCandyStatus", "userRankingEventPointReward", "userCoopEventBattleHistory",
    "userCoopEventPointReward", "userCoopEventHistory", "userCoopEventBattleReward",
};

}  // namespace

std::string UserDb::databasePath() { return engine::FileUtils::getInstance()->getWritablePath() + "wuqDb"; }

std::string UserDb::stagingPath() { return databasePath() + ".restore"; }

void UserDb::removeStaging() {
    const std::string staging = stagingPath();
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((staging + suffix).c_str());
}

int UserDb::open(sqlite3** db) { return openKeyed(db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); }

int UserDb::openKeyed(sqlite3** db, int flags) {
    *db = nullptr;
    std::string path = databasePath();
    {
        // The first open of this file in the run: no restore of this run is under way yet, so a
        // staging copy is a leftover of a killed one.
        static std::mutex mutex;
        static std::string opened;
        std::lock_guard<std::mutex> lock(mutex);
        if (opened != path) {
            opened = path;
            removeStaging();
        }
    }
    engine::ensureSqliteSetUp();
    int rc = sqlite3_open_v2(path.c_str(), db, flags, nullptr);
    gOpens.fetch_add(1, std::memory_order_relaxed);
    if (rc != SQLITE_OK) {
        // A handle from a failed open carries only its error: it is never keyed.
        sqlite3_close_v2(*db);
        *db = nullptr;
        return rc;
    }
    sqlite3_key(*db, buildconfig::kDatabaseKey, kKeyLength);
    sqlite3_busy_handler(*db, waitBriefly, nullptr);
    // Commits append to the -wal and wait for no flush; only a file that took write-ahead logging
    // lowers the flushes (in the rollback journal that would risk a torn commit on a power cut).
    // The log is checkpointed and synced by the durability worker, never by a commit.
    if (setJournalMode(*db, "wal"))
        sqlite3_exec(*db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    return rc;
}

bool UserDb::setJournalMode(sqlite3* db, const char* mode) {
    sqlite3_stmt* stmt = nullptr;
    bool set = false;
    if (sqlite3_prepare_v2(db, (std::string("PRAGMA journal_mode=") + mode).c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* now = sqlite3_column_text(stmt, 0);
        set = now && strcasecmp(reinterpret_cast<const char*>(now), mode) == 0;
    }
    sqlite3_finalize(stmt);
    return set;
}

bool UserDb::checkpointAndClose() {
    if (onKeptThread() && !(tBatch.db && tBatch.db == gKept.db)) closeKept();
    struct stat st {};
    return ::stat((databasePath() + "-wal").c_str(), &st) != 0 || st.st_size == 0;
}

UserDb::Counters UserDb::counters() {
    return {gOpens.load(std::memory_order_relaxed), gStatements.load(std::memory_order_relaxed),
            gWriteTransactions.load(std::memory_order_relaxed)};
}

void UserDb::setBusyTimeoutForTesting(int milliseconds) {
    gBusyTimeoutMs = milliseconds < 0 ? kBusyTimeoutMs : milliseconds;
}

void UserDb::resetCounters() {
    gOpens = 0;
    gStatements = 0;
    gWriteTransactions = 0;
}

UserDb::Connection::Connection() {
    if (tBatch.depth > 0) {
        // The batch's connection; none when the batch could not begin or can no longer commit.
        if (tBatch.spoiled.empty()) db_ = tBatch.db;
        return;
    }
    if ((db_ = readingConnection())) return;
    int rc = SQLITE_OK;
    db_ = openShared(&rc);
}

UserDb::Connection::~Connection() = default;

namespace {

// One statement of a Connection: on the kept connection outside a transaction, a fault of the
// connection closes it and the statement runs once more on a new one (a write only when it
// changed no row); a write first ends the ReadBatch's read transaction.
template <typename Result, typename Run>
Result runOn(std::shared_ptr<sqlite3>& db, bool writes, Run run) {
    if (!db) return Result{};
    if (writes && db == tRead.db) endReading();
    tFault = SQLITE_OK;
    const int changes = sqlite3_total_changes(db.get());
    Result out = run(db.get());
    if ((!writes || sqlite3_total_changes(db.get()) == changes) && reopenAfterFault(db)) {
        if (writes && db == tRead.db) endReading();
        tFault = SQLITE_OK;
        out = run(db.get());
    }
    return out;
}

}  // namespace

Record UserDb::Connection::readRowOrDone(const std::string& sql, const Params& params) {
    return runOn<Record>(db_, false, [&](sqlite3* db) { return runRowOrDone(db, sql, params); });
}
Record UserDb::Connection::readRow(const std::string& sql, const Params& params) {
    return runOn<Record>(db_, false, [&](sqlite3* db) { return runRow(db, sql, params); });
}
RecordList UserDb::Connection::readRows(const std::string& sql, const Params& params) {
    return runOn<RecordList>(db_, false, [&](sqlite3* db) { return runRows(db, sql, params); });
}
bool UserDb::Connection::write(const std::string& sql, const Params& params) {
    return runOn<bool>(db_, true, [&](sqlite3* db) { return runStep(db, sql, params); });
}
bool UserDb::Connection::schemaStep(const std::string& sql, const Params& params) {
    return runOn<bool>(db_, true, [&](sqlite3* db) { return runStep(db, sql, params); });
}

Transaction UserDb::Connection::transaction() {
    if (db_ && db_ == tRead.db) endReading();
    return Transaction(db_.get());
}
int UserDb::Connection::readInt(const std::string& sql, const Params& params) {
    return runOn<int>(db_, false, [&](sqlite3* db) { return runInt(db, sql, params); });
}
UserDb::Rows UserDb::Connection::readRowsChecked(const std::string& sql, const Params& params) {
    return runOn<Rows>(db_, false, [&](sqlite3* db) { return runRowsChecked(db, sql, params); });
}

Record UserDb::readRowOrDone(const std::string& sql, const Params& params) {
    return Connection().readRowOrDone(sql, params);
}
Record UserDb::readRow(const std::string& sql, const Params& params) {
    return Connection().readRow(sql, params);
}
RecordList UserDb::readRows(const std::string& sql, const Params& params) {
    return Connection().readRows(sql, params);
}
bool UserDb::write(const std::string& sql, const Params& params) {
    return Connection().write(sql, params);
}
bool UserDb::schemaStep(const std::string& sql, const Params& params) {
    return Connection().schemaStep(sql, params);
}
UserDb::Rows UserDb::readRowsChecked(const std::string& sql, const Params& params) {
    return Connection().readRowsChecked(sql, params);
}
int UserDb::readInt(const std::string& sql, const Params& params) {
    return Connection().readInt(sql, params);
}

Params UserDb::params(const Record& row, std::initializer_list<const char*> keys) {
    Params out;
    out.reserve(keys.size());
    for (const char* k : keys) {
        auto it = row.find(k);
        out.emplace_back(it == row.end() ? std::string() : it->second.asString());
    }
    return out;
}

Params UserDb::params(const Record& row, const std::vector<std::string>& keys) {
    Params out;
    out.reserve(keys.size());
    for (const std::string& k : keys) {
        auto it = row.find(k);
        out.emplace_back(it == row.end() ? std::string() : it->second.asString());
    }
    return out;
}

// ------------------------------------------------------------------------------------------
// Transactions and batches
// ------------------------------------------------------------------------------------------
Transaction::Transaction(sqlite3* db) : db_(db) {
    if (!db_ || refusedByBatch(db_)) return;
    if (sqlite3_get_autocommit(db_)) {
        open_ = control(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
        return;
    }
    savepoint_ = "userdb_step" + std::to_string(++tSavepoints);
    open_ = control(db_, "SAVEPOINT " + savepoint_) == SQLITE_OK;
}

Transaction::~Transaction() { rollback(); }

bool Transaction::commit() {
    if (!open_) return false;
    if (control(db_, savepoint_.empty() ? std::string("COMMIT") : "RELEASE " + savepoint_) == SQLITE_OK) {
        open_ = false;
        return true;
    }
    rollback();
    return false;
}

void Transaction::rollback() {
    if (!open_) return;
    open_ = false;
    if (savepoint_.empty()) {
        control(db_, "ROLLBACK");
    } else {
        control(db_, "ROLLBACK TO " + savepoint_);
        control(db_, "RELEASE " + savepoint_);
    }
}

Batch::Batch() {
    if (gBatchesDisabled.load(std::memory_order_relaxed)) return;
    live_ = true;
    if (tBatch.depth > 0) {
        ++tBatch.depth;
        joined_ = true;
        return;
    }
    tBatch.depth = 1;
    int rc = SQLITE_OK;
    std::shared_ptr<sqlite3> db = openShared(&rc);
    tFault = SQLITE_OK;
    bool begun = db && control(db.get(), "BEGIN IMMEDIATE") == SQLITE_OK;
    if (!begun && keptConnectionFailed(db) && sqlite3_get_autocommit(db.get())) {
        // The kept connection failed: a new one, once.
        closeKept();
        db = openShared(&rc);
        begun = db && control(db.get(), "BEGIN IMMEDIATE") == SQLITE_OK;
    }
    if (!db) {
        // Nothing of this batch may be written: its statements are refused.
        tBatch.spoiled = std::string("the database did not open (") + sqlite3_errstr(rc) + ")";
        return;
    }
    if (!begun) {
        tBatch.spoiled = std::string("no write transaction (") + sqlite3_errmsg(db.get()) + ")";
        return;
    }
    tBatch.db = std::move(db);
}

Batch::~Batch() { commit(); }

bool Batch::commit() {
    if (ended_) return committed_;
    ended_ = true;
    if (!live_) return committed_ = false;
    if (joined_) {
        if (tBatch.depth > 1) --tBatch.depth;
        // The outer's end decides; a batch that can no longer commit already answers no.
        return committed_ = tBatch.spoiled.empty();
    }
    sqlite3* db = tBatch.db.get();
    if (db) checkBatchTransaction(db);
    if (!tBatch.spoiled.empty()) {
        engine::log("userdb::Batch: %s; nothing of the batch is stored", tBatch.spoiled.c_str());
        if (db && !sqlite3_get_autocommit(db)) control(db, "ROLLBACK");
        committed_ = false;
    } else if (control(db, "COMMIT") == SQLITE_OK) {
        committed_ = true;
    } else {
        engine::log("userdb::Batch: commit failed (%s); the batch's writes are rolled back", sqlite3_errmsg(db));
        control(db, "ROLLBACK");
        committed_ = false;
    }
    tBatch = BatchState{};
    return committed_;
}

void Batch::setDisabledForTesting(bool disabled) { gBatchesDisabled = disabled; }

bool Batch::active() { return tBatch.depth > 0; }

bool Batch::refuses(const char* what) {
    ReadBatch::release();
    if (!active()) return false;
    engine::log("userdb: %s refused inside a batch", what);
    return true;
}

ReadBatch::ReadBatch() {
    if (gBatchesDisabled.load(std::memory_order_relaxed) || tBatch.db) return;
    live_ = true;
    ++tRead.depth;
}

ReadBatch::~ReadBatch() {
    if (!live_ || --tRead.depth > 0) return;
    if (!tBatch.db) endReading();
    const bool posted = tRead.endPosted;
    tRead = ReadState{};
    tRead.endPosted = posted;
}

bool ReadBatch::active() { return tRead.depth > 0 && !tRead.released; }

void ReadBatch::release() {
    if (tRead.depth == 0) return;
    if (!tBatch.db || tBatch.db != tRead.db) endReading();
    tRead.db.reset();
    tRead.reading = false;
    tRead.released = true;
}

const std::vector<std::string>& UserDb::schemaTables() { return kSchemaTables; }

void UserDb::setStatementHookForTesting(std::function<bool(const std::string& sql)> hook) {
    statementHook() = std::move(hook);
}

void UserDb::setStatementRecorderForTesting(std::function<void(const std::string&, const Params&)> recorder) {
    statementRecorder() = std::move(recorder);
}

bool UserDb::isSchemaTable(const std::string& name) {
    static const std::unordered_set<std::string> names(kSchemaTables.begin(), kSchemaTables.end());
    return names.count(name) != 0;
}

}  // namespace userdb
