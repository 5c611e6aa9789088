#include "data/user/DataUser.h"

#include <sqlite3.h>

#include "data/user/UserDb.h"
#include "platform/FileUtils.h"

using userdb::UserDb;

namespace {
DataUser* mDataUser = nullptr;
std::function<void(DataUser*)> gInitializeHook;
}  // namespace

DataUser::DataUser() = default;

DataUser::~DataUser() = default;

DataUser* DataUser::getInstance() {
    if (!mDataUser) {
        // Stored before initialize() runs, so a getInstance() made inside it finds this object.
        mDataUser = new DataUser();
        mDataUser->initialize();
        if (gInitializeHook) gInitializeHook(mDataUser);
    }
    return mDataUser;
}

void DataUser::resetForTesting() {
    delete mDataUser;
    mDataUser = nullptr;
}

void DataUser::setInitializeHookForTesting(std::function<void(DataUser*)> hook) {
    gInitializeHook = std::move(hook);
}

bool DataUser::sqliteExists() {
    return engine::FileUtils::getInstance()->isFileExist(UserDb::databasePath());
}

int DataUser::sqliteOpen(sqlite3** db) { return UserDb::open(db); }

int DataUser::deleteSqliteFile() {
    std::string path = UserDb::databasePath();
    auto* files = engine::FileUtils::getInstance();
    // The kept connection goes first, and the log files beside the database go with it: a new
    // database made at this path must not meet them.
    UserDb::checkpointAndClose();
    if (!files->isFileExist(path)) return -1;
    const bool removed = files->removeFile(path);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (files->isFileExist(path + suffix)) files->removeFile(path + suffix);
    }
    return removed ? 0 : -1;
}

int DataUser::lastInsertId(std::string table) {
    // The name goes into the SQL text, so only the schema's own table names are accepted.
    if (!UserDb::isSchemaTable(table)) return 0;
    return UserDb::readInt("select max(ID) from " + table);
}

int DataUser::getSchemeVersion() { return UserDb::readInt("PRAGMA schema_version"); }

bool DataUser::isRankingShow(int) { return true; }

bool DataUser::isRankingShow(int, int) { return true; }
