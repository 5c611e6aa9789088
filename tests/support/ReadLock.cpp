#include "support/ReadLock.h"

#include <sqlite3.h>

#include <cstring>

#include "app/BuildConfig.h"
#include "data/user/UserDb.h"

namespace testsupport {

ReadLock::ReadLock() {
    if (sqlite3_open(userdb::UserDb::databasePath().c_str(), &db_) != SQLITE_OK) return;
    sqlite3_key(db_, buildconfig::kDatabaseKey, static_cast<int>(std::strlen(buildconfig::kDatabaseKey)));
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (held_) userdb::UserDb::setBusyTimeoutForTesting(50);
}

ReadLock::~ReadLock() {
    release();
    sqlite3_close_v2(db_);
}

void ReadLock::release() {
    if (!held_) return;
    userdb::UserDb::setBusyTimeoutForTesting(-1);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
}

}  // namespace testsupport
