#include "support/ReadLock.h"

#include <sqlite3.h>

#include <cstring>

#include "app/BuildConfig.h"
#include "data/user/UserDb.h"

namespace testsupport {

ReadLock::ReadLock() {
    if (sqlite3_open(userdb::UserDb::databasePath().c_str(), &db_) != SQLITE_OK) return;
    sqlite3_key(db_, buildconfig::kDatabaseKey, static_cast<int>(std::strlen(buildconfig::kDatabaseKey)));
    // A row from the file itself, with one more to come: the statement keeps its shared lock.
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master UNION ALL SELECT 1", -1, &reading_, nullptr) !=
        SQLITE_OK) {
        return;
    }
    held_ = sqlite3_step(reading_) == SQLITE_ROW;
    if (held_) userdb::UserDb::setBusyTimeoutForTesting(50);
}

ReadLock::~ReadLock() {
    release();
    sqlite3_close_v2(db_);
}

void ReadLock::release() {
    if (held_) userdb::UserDb::setBusyTimeoutForTesting(-1);
    sqlite3_finalize(reading_);
    reading_ = nullptr;
    held_ = false;
}

}  // namespace testsupport
