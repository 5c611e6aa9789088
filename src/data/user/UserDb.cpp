#include "data/user/UserDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "app/BuildConfig.h"
#include "platform/FileUtils.h"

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

// Prepares one statement and binds its parameters; null when the SQL does not prepare.
sqlite3_stmt* prepareAndBind(sqlite3* db, const std::string& sql, const Params& params) {
    sqlite3_stmt* stmt = nullptr;
    if (statementHook() && !statementHook()(sql)) return nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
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

void finish(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_finalize(stmt);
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
    finish(stmt);
    return out;
}

Record runRow(sqlite3* db, const std::string& sql, const Params& params) {
    Record out;
    sqlite3_stmt* stmt = prepareAndBind(db, sql, params);
    if (!stmt) return out;
    while (sqlite3_step(stmt) == SQLITE_ROW) storeColumns(stmt, out);
    finish(stmt);
    return out;
}

RecordList runRows(sqlite3* db, const std::string& sql, const Params& params) {
    RecordList out;
    sqlite3_stmt* stmt = prepareAndBind(db, sql, params);
    if (!stmt) return out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Record row;
        storeColumns(stmt, row);
        out.push_back(std::move(row));
    }
    finish(stmt);
    return out;
}

bool runStep(sqlite3* db, const std::string& sql, const Params& params) {
    sqlite3_stmt* stmt = prepareAndBind(db, sql, params);
    if (!stmt) return false;
    bool done = sqlite3_step(stmt) == SQLITE_DONE;
    finish(stmt);
    return done;
}

int runInt(sqlite3* db, const std::string& sql, const Params& params) {
    sqlite3_stmt* stmt = prepareAndBind(db, sql, params);
    if (!stmt) return 0;
    int value = 0;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) value = sqlite3_column_int(stmt, 0);
    finish(stmt);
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

int UserDb::open(sqlite3** db) {
    *db = nullptr;
    std::string path = databasePath();
    int rc = sqlite3_open(path.c_str(), db);
    if (*db) sqlite3_key(*db, buildconfig::kDatabaseKey, kKeyLength);
    return rc;
}

UserDb::Connection::Connection() {
    sqlite3* db = nullptr;
    if (UserDb::open(&db) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    db_ = db;
}

UserDb::Connection::~Connection() {
    if (db_) sqlite3_close_v2(db_);
}

Record UserDb::Connection::readRowOrDone(const std::string& sql, const Params& params) {
    return db_ ? runRowOrDone(db_, sql, params) : Record{};
}
Record UserDb::Connection::readRow(const std::string& sql, const Params& params) {
    return db_ ? runRow(db_, sql, params) : Record{};
}
RecordList UserDb::Connection::readRows(const std::string& sql, const Params& params) {
    return db_ ? runRows(db_, sql, params) : RecordList{};
}
bool UserDb::Connection::write(const std::string& sql, const Params& params) {
    return db_ ? runStep(db_, sql, params) : false;
}
bool UserDb::Connection::schemaStep(const std::string& sql, const Params& params) {
    return db_ ? runStep(db_, sql, params) : false;
}
int UserDb::Connection::readInt(const std::string& sql, const Params& params) {
    return db_ ? runInt(db_, sql, params) : 0;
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

const std::vector<std::string>& UserDb::schemaTables() { return kSchemaTables; }

void UserDb::setStatementHookForTesting(std::function<bool(const std::string& sql)> hook) {
    statementHook() = std::move(hook);
}

bool UserDb::isSchemaTable(const std::string& name) {
    static const std::unordered_set<std::string> names(kSchemaTables.begin(), kSchemaTables.end());
    return names.count(name) != 0;
}

}  // namespace userdb
