#include "data/user/UserDb.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "app/BuildConfig.h"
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

// After a statement: when no transaction is open any more and pages went to the file since the
// last look, one write transaction was committed (a transaction that changed nothing writes no
// page and does not count).
void noteTransactionEnd(sqlite3* db) {
    if (!db || !sqlite3_get_autocommit(db)) return;
    int written = 0, highest = 0;
    if (sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 1) == SQLITE_OK && written > 0) {
        gWriteTransactions.fetch_add(1, std::memory_order_relaxed);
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

std::shared_ptr<sqlite3> openShared(int* rc);

// The ReadBatch's connection for a statement of this thread, its read transaction begun when none
// is open (null without a ReadBatch, or inside a batch, which has its own). On the main thread a
// read transaction never outlives the frame: the next frame's start ends it, so a ReadBatch held
// across frames holds no lock between them.
std::shared_ptr<sqlite3> readingConnection() {
    if (tRead.depth == 0 || tRead.released || tBatch.db) return nullptr;
    if (!tRead.db) {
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

// A keyed connection shared by the Connections of a batch; null when the open failed (*rc says why).
// Inside a ReadBatch it is the ReadBatch's own, its read transaction ended.
std::shared_ptr<sqlite3> openShared(int* rc) {
    if (tRead.db && !tBatch.db) {
        endReading();
        *rc = SQLITE_OK;
        return tRead.db;
    }
    sqlite3* db = nullptr;
    *rc = UserDb::open(&db);
    if (*rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::shared_ptr<sqlite3> shared(db, [](sqlite3* h) { sqlite3_close_v2(h); });
    // A batch begun inside a ReadBatch before its first read: the ReadBatch keeps the connection.
    if (tRead.depth > 0 && !tRead.released && !tBatch.db) tRead.db = shared;
    return shared;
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

int UserDb::open(sqlite3** db) {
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
    int rc = sqlite3_open(path.c_str(), db);
    gOpens.fetch_add(1, std::memory_order_relaxed);
    if (rc != SQLITE_OK) {
        // A handle from a failed open carries only its error: it is never keyed.
        sqlite3_close_v2(*db);
        *db = nullptr;
        return rc;
    }
    sqlite3_key(*db, buildconfig::kDatabaseKey, kKeyLength);
    sqlite3_busy_handler(*db, waitBriefly, nullptr);
    return rc;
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

Record UserDb::Connection::readRowOrDone(const std::string& sql, const Params& params) {
    return db_ ? runRowOrDone(db_.get(), sql, params) : Record{};
}
Record UserDb::Connection::readRow(const std::string& sql, const Params& params) {
    return db_ ? runRow(db_.get(), sql, params) : Record{};
}
RecordList UserDb::Connection::readRows(const std::string& sql, const Params& params) {
    return db_ ? runRows(db_.get(), sql, params) : RecordList{};
}
bool UserDb::Connection::write(const std::string& sql, const Params& params) {
    if (db_ == tRead.db) endReading();
    return db_ ? runStep(db_.get(), sql, params) : false;
}
bool UserDb::Connection::schemaStep(const std::string& sql, const Params& params) {
    if (db_ == tRead.db) endReading();
    return db_ ? runStep(db_.get(), sql, params) : false;
}

Transaction UserDb::Connection::transaction() {
    if (db_ && db_ == tRead.db) endReading();
    return Transaction(db_.get());
}
int UserDb::Connection::readInt(const std::string& sql, const Params& params) {
    return db_ ? runInt(db_.get(), sql, params) : 0;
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
    if (!db) {
        // Nothing of this batch may be written: its statements are refused.
        tBatch.spoiled = std::string("the database did not open (") + sqlite3_errstr(rc) + ")";
        return;
    }
    if (control(db.get(), "BEGIN IMMEDIATE") != SQLITE_OK) {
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
