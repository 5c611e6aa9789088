// The statement pattern of the player database "wuqDb".
//
// Every player-data operation opens the file, keys it, runs one statement and closes it again: no
// connection stays open between two operations. The helpers below are that pattern, once:
//
//   open (sqlite3_open + sqlite3_key with the raw key text) -> prepare -> clear bindings -> bind
//   every parameter by position -> step (by the kind of operation) -> reset, finalize, close.
//
// Values always reach SQL as bound parameters, never formatted into the SQL text. A parameter is
// bound as text unless made with Param::integer. Every value read back enters a Record as text
// under the column's name as SQLite reports it; a NULL column reads as the text "(null)".
//
// Results on failure (the file cannot be opened or keyed, the SQL does not prepare, the step
// fails): an empty Record / RecordList, false, or 0. Nothing is thrown or logged.
//
// Accessor code normally calls the static one-statement forms:
//
//   Record r = UserDb::readRowOrDone("SELECT A,B FROM t WHERE ID = ?", {std::to_string(id)});
//   RecordList l = UserDb::readRows("SELECT A,B FROM t WHERE X = ? AND Y = ?", {x, y});
//   UserDb::write("REPLACE INTO t (A,B) VALUES (?,?)", UserDb::params(row, {"A", "B"}));
//
// An operation that must keep one connection across several statements (schema step 1, the dump
// and restore) uses UserDb::Connection, which offers the same forms on its own handle.
#pragma once

#include <functional>
#include <initializer_list>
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

    // sqlite3_open on the database file (read-write, created when missing) into *db, then the key
    // call with the key text of the build and its length whenever a handle was produced (also
    // after a failed open). Returns the result code of the open (0 is success). The caller closes
    // the handle with sqlite3_close_v2 in every case.
    static int open(sqlite3** db);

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

    // One keyed connection held across several statements; closed by the destructor. Each call
    // prepares, binds, steps and finalizes one statement on this handle.
    class Connection {
    public:
        Connection();
        ~Connection();
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;

        bool ok() const { return db_ != nullptr; }
        sqlite3* handle() const { return db_; }

        Record readRowOrDone(const std::string& sql, const Params& params = {});
        Record readRow(const std::string& sql, const Params& params = {});
        RecordList readRows(const std::string& sql, const Params& params = {});
        bool write(const std::string& sql, const Params& params = {});
        bool schemaStep(const std::string& sql, const Params& params = {});
        int readInt(const std::string& sql, const Params& params = {});

    private:
        sqlite3* db_ = nullptr;
    };
};

}  // namespace userdb
