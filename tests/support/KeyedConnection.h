// A connection of the test's own to a player database file, keyed with the build's key: never the
// game's kept connection and never captured by a batch, to look at what is committed or to hold a
// lock against the game. It opens at construction and closes when it goes.
#pragma once

#include <string>

#include "data/user/UserDb.h"

struct sqlite3;

namespace testsupport {

class KeyedConnection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens the file at `path` (read-write, created when missing; or read-only) and keys it when
    // the open succeeded; ok() tells whether it did.
    explicit KeyedConnection(const std::string& path = userdb::UserDb::databasePath(), Mode mode = Mode::ReadWrite);
    ~KeyedConnection();
    KeyedConnection(const KeyedConnection&) = delete;
    KeyedConnection& operator=(const KeyedConnection&) = delete;

    bool ok() const { return ok_; }
    // Runs the statements of `sql`; answers the result code (SQLITE_OK when every one ran).
    int exec(const std::string& sql);
    // The first column of the first row of `sql` as text: "(null)" for a NULL, "<no row>" when it
    // gives none, "<error: message>" when it cannot be prepared or stepped.
    std::string text(const std::string& sql);
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

}  // namespace testsupport
