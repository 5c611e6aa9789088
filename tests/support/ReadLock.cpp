/*
 * Keeps a BEGIN IMMEDIATE transaction open until ROLLBACK, which shuts out other writers; held_
 * makes a second release(), such as the destructor's, do nothing.
 */
#include "support/ReadLock.h"

#include <sqlite3.h>

#include "data/user/UserDb.h"

namespace testsupport {

ReadLock::ReadLock() {
    if (!db_.ok()) return;
    held_ = db_.exec("BEGIN IMMEDIATE") == SQLITE_OK;
    if (held_) userdb::UserDb::setBusyTimeoutForTesting(50);
}

ReadLock::~ReadLock() { release(); }

void ReadLock::release() {
    if (!held_) return;
    userdb::UserDb::setBusyTimeoutForTesting(-1);
    db_.exec("ROLLBACK");
    held_ = false;
}

}  // namespace testsupport
