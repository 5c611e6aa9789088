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
    if (!files->isFileExist(path)) return -1;
    return files->removeFile(path) ? 0 : -1;
}

int DataUser::lastInsertId(std::string table) {
    // The name goes into the SQL text, so only the schema's own table names are accepted.
    if (!UserDb::isSchemaTable(table)) return 0;
    return UserDb::readInt("select max(ID) from " + table);
}

int DataUser::getSchemeVersion() { return UserDb::readInt("PRAGMA schema_version"); }

bool DataUser::isRankingShow(int) { return true; }

bool DataUser::isRankingShow(int, int) { return true; }
