/*
 * Runs SQL for a test on a separate keyed SQLite handle that lives as long as the object. Failures
 * come back as a result code or as text rather than an exception, so they show up directly in a
 * test's comparison.
 */
#include "support/KeyedConnection.h"

#include <sqlite3.h>

#include <cstring>

#include "app/BuildConfig.h"

namespace testsupport {

KeyedConnection::KeyedConnection(const std::string& path, Mode mode) {
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    ok_ = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) == SQLITE_OK;
    // The key must be set before the first statement touches the file. Its length leaves out the
    // terminating zero.
    if (ok_) sqlite3_key(db_, buildconfig::kDatabaseKey, static_cast<int>(std::strlen(buildconfig::kDatabaseKey)));
}

// SQLite usually hands out a handle even when opening fails, so this closes it regardless of ok_;
// a null handle is a no-op.
KeyedConnection::~KeyedConnection() { sqlite3_close_v2(db_); }

int KeyedConnection::exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

std::string KeyedConnection::text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        return std::string("<error: ") + sqlite3_errmsg(db_) + ">";
    }
    std::string out;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(stmt, 0);
        out = value ? reinterpret_cast<const char*>(value) : "(null)";
    } else if (rc == SQLITE_DONE) {
        out = "<no row>";
    } else {
        out = std::string("<error: ") + sqlite3_errmsg(db_) + ">";
    }
    // Comes after the value or error message has been copied, since finalizing frees the column
    // text.
    sqlite3_finalize(stmt);
    return out;
}

}  // namespace testsupport
