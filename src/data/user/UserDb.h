// The statement pattern of the player database "wuqDb".
//
// The main thread keeps one keyed connection to the file: opened at the first statement, kept
// between operations, and closed only around a step on the file itself (the restore's rename, the
// reset that deletes the file, and so the hand-over and a fresh start; see checkpointAndClose) and
// at the process's end; the next statement after such a step opens it again. Every operation of
// the main thread runs on it: the static forms below and a UserDb::Connection outside a batch each
// run their statement on it and commit at once; a userdb::Batch is a write transaction on it, a
// userdb::ReadBatch a read transaction. The connection follows the file: before each statement
// outside an open transaction it checks that the writable directory is the one it was opened in
// and that the file at its path is the one it opened (device and inode); when the directory
// changed or the file was deleted or replaced (by rename: a file rewritten in place must be done
// as a step on the file itself), it is closed and a new one opened. A statement that meets a fault
// of the connection itself outside a transaction (an I/O error, a file moved under it, "not a
// database") closes it, opens it again and runs once more before its result is given (a write
// only when it changed no row); inside a transaction the fault is answered as any failure, and
// the connection is opened anew at the next statement after it. A file that cannot be opened is
// tried again at each statement.
//
// Statements on other threads never touch it: each operation there opens the file, keys it, runs
// one statement and closes it again, and a batch or ReadBatch there holds a connection of its own
// for its life. A forked child never uses its parent's connection.
//
// The file runs in write-ahead logging with synchronous=NORMAL and no automatic checkpoint (set
// at every open, after the key): a commit appends to "wuqDb-wal" and waits for no flush, stays
// atomic and survives the process being killed at any moment. The durability worker
// (platform/Durability.h) syncs the log off the main thread soon after (and before a request
// queued after the commit leaves) and checkpoints it when it grows, while the kept connection is
// open; a power cut may lose only the commits of its last moments, never tear one. The
// checkpoint before a close moves the log into the file, and the close removes the -wal and -shm,
// so a closed database is one file again. The sqlcipher tool reads it, with the key, while the
// game runs and after it.
//
// Each statement, on any connection:
//
//   prepare -> clear bindings -> bind every parameter by position -> step (by the kind of
//   operation) -> reset, finalize.
//
// Values always reach SQL as bound parameters, never formatted into the SQL text. A parameter is
// bound as text unless made with Param::integer. Every value read back enters a Record as text
// under the column's name as SQLite reports it; a NULL column reads as the text "(null)".
//
// Results on failure (the file cannot be opened or keyed, the SQL does not prepare, the step
// fails): an empty Record / RecordList, false, or 0. Nothing is thrown or logged. A read whose
// answer decides something that cannot be taken back uses readRowsChecked, which keeps the
// result code beside the rows (UserDb::Rows).
//
// Accessor code normally calls the static one-statement forms:
//
//   Record r = UserDb::readRowOrDone("SELECT A,B FROM t WHERE ID = ?", {std::to_string(id)});
//   RecordList l = UserDb::readRows("SELECT A,B FROM t WHERE X = ? AND Y = ?", {x, y});
//   UserDb::write("REPLACE INTO t (A,B) VALUES (?,?)", UserDb::params(row, {"A", "B"}));
//
// An operation that works on the raw handle across several statements (schema step 1, the dump
// and restore) uses UserDb::Connection, which offers the same forms on its handle (on the main
// thread the kept connection); one whose writes stand or fall together opens its transaction with
// Connection::transaction() (the only way to open one: BEGIN IMMEDIATE alone, a SAVEPOINT inside
// a batch). A form run on the main thread while such a transaction is open joins it.
//
// Writes that belong together: userdb::Batch. While a Batch lives on a thread, every static form
// above and every UserDb::Connection made on that thread run on the batch's connection (on the
// main thread the kept one), inside one write transaction taken when the batch starts and
// committed when it ends; the statements, their bindings, results and the test hook stay as they
// are. A batch is all or nothing: one that cannot begin (the file does not open, or the write lock
// is not had within the busy time-out) refuses every statement; once one of its statements is
// refused or fails, or the database rolled its transaction back on the way (a full disk, an I/O
// error), every later statement is refused too, and its end rolls back and answers not committed.
// A crash or kill before the commit likewise drops all of the batch's writes. Every step that
// writes more than one row runs in one: the end of a live, a draw, the login check, the data
// repairs, a spend with its log, a grant with its total, and the later screens' operations of the
// same kind (receiving all presents, a lesson, a card exchange):
//
//   userdb::Batch batch;  // one connection and one transaction until the end of the scope
//   for (Record& p : gifts) { du->addItemByType(type(p), id(p), num(p)); p["STATUS"] = 9; du->userPresent_update(p); }
//
// Batches nest (an inner one joins the outer and its end commits nothing). A batch is for the
// thread that made it: statements on other threads run on their own connections. The restore
// (DataUser::sqliteRestoreAllData) and the schema steps never run inside one: called inside a
// batch they refuse with false and one log line.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"

struct sqlite3;
struct sqlite3_stmt;

namespace userdb {

// One bound parameter. Text, a number or a RecordValue in its as-text form (integers as decimal
// digits, floats with 7 decimals, doubles with 16, booleans "true"/"false"), or an integer bound
// with sqlite3_bind_int (Param::integer).
class Param {
public:
    Param(const char* text) : text_(text ? text : "") {}
    Param(std::string text) : text_(std::move(text)) {}
    Param(const RecordValue& value) : text_(value.asString()) {}
    // Numbers as their as-text forms: integers as decimal digits ("%d"), floats with 7 decimals,
    // doubles with 16.
    Param(int value) : text_(std::to_string(value)) {}
    Param(long value) : text_(std::to_string(value)) {}
    Param(long long value) : text_(std::to_string(value)) {}
    Param(float value) : text_(RecordValue(value).asString()) {}
    Param(double value) : text_(RecordValue(value).asString()) {}
    Param(bool value) = delete;  // say what text a switch is stored as
    static Param integer(int value) {
        Param p{std::string()};
        p.isInteger_ = true;
        p.integer_ = value;
        return p;
    }

    bool isInteger() const { return isInteger_; }
    int integerValue() const { return integer_; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    bool isInteger_ = false;
    int integer_ = 0;
};
using Params = std::vector<Param>;

class UserDb {
public:
    // Full path of the database file: the writable directory (ending in "/") + "wuqDb".
    static std::string databasePath();
    // The restore's staging copy beside it: databasePath() + ".restore".
    static std::string stagingPath();
    // Removes the staging copy and its journal files. A restore killed part way leaves them
    // behind, as big as the database; the first open of each database file in a run removes
    // them, and so does the restore before it starts.
    static void removeStaging();

    // sqlite3_open on the database file (read-write, created when missing) into *db; when it
    // succeeded, the key call with the key text of the build and its length, the busy wait (a
    // lock held by another connection is waited for up to 5 s), write-ahead logging and, once the
    // file runs in it, synchronous=NORMAL. A failed open leaves *db null (its handle is released
    // unkeyed). Returns the result code of the open (0 is success). A connection of the caller's
    // own, never the kept one: the caller closes the handle with sqlite3_close_v2 in every case.
    static int open(sqlite3** db);
    // The same open with the sqlite3_open_v2 flags given (open passes READWRITE | CREATE).
    static int openKeyed(sqlite3** db, int flags);
    // Sets the journal mode of a connection ("wal", "delete"); true when the file runs in that
    // mode afterwards (a file that cannot take it keeps its own).
    static bool setJournalMode(sqlite3* db, const char* mode);

    // Before a step on the file itself (a rename over it, its removal, a copy of it or onto it):
    // on the main thread, checkpoints the kept connection and closes it (not while a batch holds
    // it); the next statement opens it again. True when the file stands alone then: no -wal with
    // commits in it beside it (another process holding the database open can keep one).
    static bool checkpointAndClose();

    // One-row read, row-or-done form: one step; on a row or on "done" every selected column is
    // stored (a missing row gives every key the text "(null)"). Any other result: empty Record.
    static Record readRowOrDone(const std::string& sql, const Params& params = {});
    // One-row read, row form: steps while rows come, each row's columns stored into the same
    // record (the last row wins). No row: empty Record.
    static Record readRow(const std::string& sql, const Params& params = {});
    // Many-row read: one Record per row; the first non-row result ends the loop (rows read before
    // an error stay in the list).
    static RecordList readRows(const std::string& sql, const Params& params = {});
    // Write (insert, replace, update, delete): one step. True when it finished (SQLITE_DONE);
    // accessors whose callers are not told may ignore it.
    static bool write(const std::string& sql, const Params& params = {});
    // Schema step statement: one step; true when it returned SQLITE_DONE.
    static bool schemaStep(const std::string& sql, const Params& params = {});
    // Single value: one step, SQLITE_ROW or SQLITE_DONE accepted, column 0 read as an integer;
    // any other result (or no database) gives 0.
    static int readInt(const std::string& sql, const Params& params = {});

    // Many-row read that says what failed: the rows with the statement's result code (see Rows).
    // The forms above answer a refused read as an empty one; this one for reads whose answer
    // decides something that cannot be taken back (a registration, a deletion, a hand-over).
    struct Rows;
    static Rows readRowsChecked(const std::string& sql, const Params& params = {});

    // The values of a record under the given keys, in order, as text parameters.
    static Params params(const Record& row, std::initializer_list<const char*> keys);
    static Params params(const Record& row, const std::vector<std::string>& keys);

    // The 52 table names of the player schema (step 1 and the later schema steps). Table names
    // that come from data (restores, patches, lastInsertId) must be checked against this list
    // before they are put into SQL text.
    static const std::vector<std::string>& schemaTables();
    static bool isSchemaTable(const std::string& name);

    // Test hook: called with the SQL text of every statement before it is prepared; answering
    // false makes that statement fail as if the database had refused it (reads give their empty
    // result, writes false). Null (the default) lets every statement run.
    static void setStatementHookForTesting(std::function<bool(const std::string& sql)> hook);
    // Benchmark hook: called with every statement and its parameters as it is prepared (so a
    // benchmark can run the same statements again as its floor). Null (the default) records nothing.
    static void setStatementRecorderForTesting(std::function<void(const std::string&, const Params&)> recorder);
    // Test hook: the busy time-out of every connection, open or not, in milliseconds (negative:
    // back to the 5 s of the game).
    static void setBusyTimeoutForTesting(int milliseconds);

    // Counts kept for the benchmarks and tests, over every thread: keyed opens of the database
    // file (the kept connection's, and each of the other threads' and of open()), statements
    // prepared through the forms above, and write transactions committed through them and through
    // Transaction and Batch (a write outside a transaction counts as one; a transaction that
    // wrote no page to the file or its -wal does not count).
    struct Counters {
        long long opens = 0;
        long long statements = 0;
        long long writeTransactions = 0;
    };
    static Counters counters();
    static void resetCounters();

    class Connection;
};

// What a checked read gave: every row (as readRows gives them) and the result code of its last
// step, SQLITE_DONE when it read to the end; any other code (the file could not be opened, the
// statement did not prepare or was refused, a step failed) is a failure, whose rows are not the
// table's, and `cause` names it in one line.
struct UserDb::Rows {
    RecordList rows;
    int rc = 14;  // SQLITE_CANTOPEN until a statement ran
    std::string cause = "the player database cannot be opened";
    bool ok() const { return rc == 101; }  // SQLITE_DONE
};

// One transaction on a connection, opened by Connection::transaction(): BEGIN IMMEDIATE when the
// connection has none open, a SAVEPOINT inside a batch's (or another open) transaction, so its own
// rollback undoes its own writes without ending the outer one. Rolled back by the destructor when
// neither commit() nor rollback() was called.
class Transaction {
public:
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // The BEGIN (or SAVEPOINT) took.
    bool ok() const { return open_; }
    // COMMIT (RELEASE for a savepoint); when that fails the transaction is rolled back. True
    // when the writes were kept; false also when it was not open.
    bool commit();
    // ROLLBACK (ROLLBACK TO and RELEASE for a savepoint).
    void rollback();

private:
    friend class UserDb::Connection;
    explicit Transaction(sqlite3* db);

    sqlite3* db_ = nullptr;
    std::string savepoint_;  // empty: a BEGIN IMMEDIATE of its own
    bool open_ = false;
};

// A keyed connection held across several statements. Each call prepares, binds, steps and
// finalizes one statement on this handle. On the main thread it is the kept connection (inside a
// ReadBatch with its read transaction, inside a batch the batch's), which its destructor leaves
// open; on another thread a connection of its own that its destructor closes, or the batch's.
class UserDb::Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_.get(); }

    Record readRowOrDone(const std::string& sql, const Params& params = {});
    Record readRow(const std::string& sql, const Params& params = {});
    RecordList readRows(const std::string& sql, const Params& params = {});
    bool write(const std::string& sql, const Params& params = {});
    bool schemaStep(const std::string& sql, const Params& params = {});
    int readInt(const std::string& sql, const Params& params = {});
    Rows readRowsChecked(const std::string& sql, const Params& params = {});

    // The one way to open a transaction on this connection (see Transaction).
    Transaction transaction();

private:
    std::shared_ptr<sqlite3> db_;
};

// One connection and one write transaction for every player-database statement this thread runs
// while it lives (see the top of this file). Main thread: the end of a live, a draw, a grant.
class Batch {
public:
    // Joins the batch already alive on this thread, or takes the write transaction (BEGIN
    // IMMEDIATE, after the busy wait) on the kept connection (another thread: on a keyed
    // connection of its own). A kept connection whose BEGIN meets a fault of its own is opened
    // again once. When either fails the batch writes nothing: every statement on this thread is
    // refused until its end, which answers not committed (with one log line).
    Batch();
    // Ends the batch as commit() does, unless that was called.
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Ends the batch now: the outermost commits (and on failure rolls back, with one log line
    // naming the failure), then its connection is let go. A batch that can no longer commit (see
    // the top of this file) rolls back and answers false. An inner batch commits nothing: it
    // answers whether the batch can still commit, and the outer's end decides. Further calls
    // answer the first one's result.
    bool commit();
    // After the end: the batch's writes were committed. False for a batch that could not begin,
    // one of whose statements was refused, that lost its transaction on the way (a failing disk
    // rolls it back) or whose commit failed: then none of its writes is stored.
    bool committed() const { return committed_; }

    // A batch is alive on this thread.
    static bool active();
    // Guard of the operations that never run inside a batch (the restore, the schema steps):
    // inside one, logs one line naming `what` and answers true (the caller then refuses).
    static bool refuses(const char* what);

    // Test and benchmark hook: while disabled, every batch stands aside (silently: its statements
    // commit one by one, and it answers not committed), so an operation runs as it does without
    // one, for a comparison in the same run.
    static void setDisabledForTesting(bool disabled);

private:
    bool joined_ = false;  // an inner batch of one already alive
    bool live_ = false;    // took part (joined, or opened and began)
    bool ended_ = false;
    bool committed_ = false;
};

// Reads of a screen's entry in one read transaction: while a ReadBatch lives on a thread, every
// statement of that thread runs on one keyed connection (the main thread's kept one), and its
// reads inside one deferred transaction (a shared snapshot, no write lock), so the entry sees one
// state of the file and takes its read lock once. It writes nothing and commits nothing of its
// own:
//   - a write outside a batch (the static forms, a Connection's write or schema step) first ends
//     the read transaction and then runs as it does without a ReadBatch, on the same connection,
//     committed at once; the next read begins a new read transaction;
//   - Connection::transaction() and a userdb::Batch made inside it end the read transaction and
//     take their own write transaction on the same connection, as they do without one;
//   - the restore and the schema steps (Batch::refuses) end it for good: later statements run as
//     without a ReadBatch until it ends.
// ReadBatches nest (an inner one joins); inside a Batch one joins the batch and does nothing. The
// read transaction goes when the outermost ends, and on the main thread at the latest when the
// next frame starts (a ReadBatch held across frames begins a new one at its next read).
//
//   userdb::ReadBatch reads;  // the entry's card reads, team totals and status in one snapshot
//   setUpUi();
class ReadBatch {
public:
    ReadBatch();
    ~ReadBatch();
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;

    // A ReadBatch reads in its transaction on this thread.
    static bool active();
    // Ends its read transaction for good (the restore and the schema steps, see above).
    static void release();

private:
    bool live_ = false;
};

}  // namespace userdb
