// The backup document of the whole player database (DatabaseDump), the wipe, the restore and
// the daily backup-due check.
//
// The restore never works on the live file: it closes the kept connection (its checkpoint leaves
// the live file whole on its own), copies "wuqDb" to "wuqDb.restore", turns the copy to the
// rollback journal, empties and refills it inside one transaction, syncs it and renames it over
// the live file, whose -wal and -shm are removed just before (they must never meet the new
// file). A process killed, a full disk or an unwritable database at any point before the rename
// leaves the old database exactly as it was; after the rename the new one is complete, and the
// next statement opens it.
#include <fcntl.h>
#include <sqlite3.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "app/BuildConfig.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/Json11.h"
#include "platform/SqliteSetUp.h"

using userdb::UserDb;

namespace {

std::function<void(const std::string&)> gRestoreHook;

void restoreStage(const std::string& stage) {
    if (gRestoreHook) gRestoreHook(stage);
}

// --- Percent-encoding ---------------------------------------------------------------------

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == '~';
}

void appendEncoded(std::string& out, const char* text) {
    static const char kHex[] = "0123456789ABCDEF";
    // Sized first, then written in place: a whole database of text goes through here.
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(text);
    size_t extra = 0;
    const unsigned char* end = begin;
    for (; *end; ++end) extra += isUnreserved(*end) ? 0 : 2;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(end - begin) + extra);
    char* w = out.data() + at;
    for (const unsigned char* p = begin; p != end; ++p) {
        if (isUnreserved(*p)) {
            *w++ = static_cast<char>(*p);
        } else {
            *w++ = '%';
            *w++ = kHex[*p >> 4];
            *w++ = kHex[*p & 0x0F];
        }
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// --- Catalogue ----------------------------------------------------------------------------

// The declared type "integer", in whatever case the library reports it.
bool isIntegerType(const char* declared) { return declared && strcasecmp(declared, "integer") == 0; }

struct Column {
    std::string name;
    bool integer = false;
};

// Table names of sqlite_master in catalogue order.
// complete (when given) goes false when the catalogue was not read to its end.
std::vector<std::string> catalogueTables(sqlite3* db, bool* complete = nullptr) {
    std::vector<std::string> names;
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_ERROR;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            names.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(stmt);
    if (complete && rc != SQLITE_DONE) *complete = false;
    return names;
}

bool isOwnTable(const std::vector<std::string>& tables, const std::string& name) {
    for (const std::string& t : tables) {
        if (t == name) return true;
    }
    return false;
}

// Identifier quoting for a name taken from the catalogue.
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Column names and declared types of a catalogue table, as PRAGMA TABLE_INFO reports them.
std::vector<Column> tableColumns(sqlite3* db, const std::string& table, bool* complete = nullptr) {
    std::vector<Column> cols;
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_ERROR;
    const std::string sql = "PRAGMA TABLE_INFO(" + quoted(table) + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Column c;
            const unsigned char* n = sqlite3_column_text(stmt, 1);
            c.name = n ? reinterpret_cast<const char*>(n) : "";
            c.integer = isIntegerType(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
            cols.push_back(std::move(c));
        }
    }
    sqlite3_finalize(stmt);
    if (complete && rc != SQLITE_DONE) *complete = false;
    return cols;
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A bare JSON number needs the text of an integer; anything else is written quoted.
bool isIntegerText(const char* t) {
    if (!t || !*t) return false;
    if (*t == '-') ++t;
    if (!*t) return false;
    for (; *t; ++t) {
        if (*t < '0' || *t > '9') return false;
    }
    return true;
}

// --- Wipe and restore on one connection ----------------------------------------------------

void wipeAll(sqlite3* db) {
    for (const std::string& table : catalogueTables(db)) {
        if (table == "sqlite_sequence") continue;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "UPDATE sqlite_sequence SET seq = 0 WHERE name = ?", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(stmt);
        }
        sqlite3_finalize(stmt);
        exec(db, ("DELETE FROM " + quoted(table)).c_str());
    }
}

// Inserts the rows of one table; false when the table is not accepted or a row failed.
bool insertRows(sqlite3* db, const std::vector<std::string>& tables, const std::string& name,
                const std::vector<json11::Json>& rows) {
    // Only the database's own tables; the autoincrement bookkeeping is never restored.
    if (name == "sqlite_sequence" || !isOwnTable(tables, name)) return false;
    const std::vector<Column> cols = tableColumns(db, name);
    if (cols.empty()) return false;

    std::string sql = "INSERT INTO " + quoted(name) + " (";
    for (size_t i = 0; i < cols.size(); ++i) sql += (i ? "," : "") + quoted(cols[i].name);
    sql += ") VALUES (";
    for (size_t i = 0; i < cols.size(); ++i) sql += i ? ",?" : "?";
    sql += ")";

    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    bool all = true;
    for (const json11::Json& row : rows) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (size_t i = 0; i < cols.size(); ++i) {
            const json11::Json& member = row[cols[i].name];
            const int index = static_cast<int>(i) + 1;
            if (cols[i].integer) {
                int v = member.int_value();
                if (v == 0) {
                    const int fromText = std::atoi(member.string_value().c_str());
                    if (fromText != 0) v = fromText;
                }
                sqlite3_bind_int(stmt, index, v);
            } else {
                const std::string text = DataUser::percentDec(member.string_value());
                sqlite3_bind_text(stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) all = false;
    }
    sqlite3_finalize(stmt);
    return all;
}

// --- Files ---------------------------------------------------------------------------------

int openKeyed(const std::string& path, sqlite3** db) {
    *db = nullptr;
    engine::ensureSqliteSetUp();
    int rc = sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A handle from a failed open carries only its error: it is never keyed.
        sqlite3_close_v2(*db);
        *db = nullptr;
        return rc;
    }
    sqlite3_key(*db, buildconfig::kDatabaseKey, static_cast<int>(std::strlen(buildconfig::kDatabaseKey)));
    return rc;
}

void removeQuietly(const std::string& path) { ::unlink(path.c_str()); }

void removeWithJournal(const std::string& path) {
    removeQuietly(path);
    removeQuietly(path + "-journal");
    removeQuietly(path + "-wal");
    removeQuietly(path + "-shm");
}

bool syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void syncDirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Byte copy of a closed database file, synced to disk.
bool copyFile(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY);
    if (in < 0) return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[1 << 16];
    while (ok) {
        ssize_t n = ::read(in, buf, sizeof(buf));
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
    }
    if (ok && ::fsync(out) != 0) ok = false;
    ::close(in);
    if (::close(out) != 0) ok = false;
    return ok;
}

}  // namespace

// ------------------------------------------------------------------------------------------

std::string DataUser::percentEnc(std::string text) {
    std::string out;
    out.reserve(text.size() * 3);
    appendEncoded(out, text.c_str());
    return out;
}

std::string DataUser::percentDec(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>((hi << 4) | lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string DataUser::sqliteGetAllData() {
    bool complete = true;
    return sqliteGetAllData(complete);
}

std::string DataUser::sqliteGetAllData(bool& complete) {
    std::string out = "{\"db\":{";
    complete = true;
    UserDb::Connection c;
    if (!c.ok()) {
        complete = false;
        return out + "}}";
    }
    sqlite3* db = c.handle();

    bool firstTable = true;
    for (const std::string& table : catalogueTables(db, &complete)) {
        if (table == "sqlite_sequence") continue;
        // The table must still be in the catalogue.
        {
            sqlite3_stmt* stmt = nullptr;
            int count = 0;
            bool counted = false;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", -1,
                                   &stmt, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
                if ((counted = sqlite3_step(stmt) == SQLITE_ROW)) count = sqlite3_column_int(stmt, 0);
            }
            sqlite3_finalize(stmt);
            if (!counted) complete = false;
            if (count < 1) continue;
        }
        if (!firstTable) out += ',';
        firstTable = false;
        out += '"';
        out += table;
        out += "\":[";

        const std::vector<Column> cols = tableColumns(db, table, &complete);
        sqlite3_stmt* stmt = nullptr;
        int rc = SQLITE_ERROR;
        if (!cols.empty() &&
            sqlite3_prepare_v2(db, ("SELECT * FROM " + quoted(table)).c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            const int n = std::min(static_cast<int>(cols.size()), sqlite3_column_count(stmt));
            bool firstRow = true;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                if (!firstRow) out += ',';
                firstRow = false;
                out += '{';
                for (int i = 0; i < n; ++i) {
                    if (i) out += ',';
                    out += '"';
                    out += cols[i].name;
                    out += "\":";
                    const unsigned char* raw = sqlite3_column_text(stmt, i);
                    const char* text = raw ? reinterpret_cast<const char*>(raw) : "(null)";
                    const bool bare = cols[i].integer && isIntegerText(text);
                    if (!bare) out += '"';
                    appendEncoded(out, text);
                    if (!bare) out += '"';
                }
                out += '}';
            }
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) complete = false;
        out += ']';
    }
    return out + "}}";
}

void DataUser::sqliteDeleteAllData() {
    UserDb::Connection c;
    if (!c.ok()) return;
    // One transaction, so an interrupted wipe leaves the rows as they were.
    userdb::Transaction tx = c.transaction();
    wipeAll(c.handle());
    tx.commit();
}

bool DataUser::sqliteInsertData(const char* table, std::vector<json11::Json> rows) {
    UserDb::Connection c;
    if (!c.ok() || !table) return false;
    sqlite3* db = c.handle();
    const std::vector<std::string> tables = catalogueTables(db);
    userdb::Transaction tx = c.transaction();
    bool all = insertRows(db, tables, table, rows);
    if (tx.ok() && !tx.commit()) all = false;
    return all;
}

bool DataUser::sqliteRestoreAllData(const json11::Json& document, bool* everyRowInserted) {
    if (everyRowInserted) *everyRowInserted = false;
    // The restore renames a new file over the one a batch holds open.
    if (userdb::Batch::refuses("the restore")) return false;
    // Either the tables object itself or the whole document {"db":{...}}.
    const json11::Json* tablesPtr = &document;
    if (document.object_items().size() == 1 && document["db"].is_object()) tablesPtr = &document["db"];
    const json11::Json& tablesDoc = *tablesPtr;
    if (!tablesDoc.is_object()) return false;

    const std::string live = UserDb::databasePath();
    const std::string staging = UserDb::stagingPath();
    UserDb::removeStaging();

    // Reading the live file once settles any interrupted write of its own before it is copied,
    // and tells a readable database from a damaged one or one with another key. The copy is of
    // the file alone: every commit goes into it first, and the kept connection is closed (a log
    // that another process keeps from the file refuses the restore).
    {
        UserDb::Connection c;
        if (!c.ok() || catalogueTables(c.handle()).empty()) return false;
    }
    if (!UserDb::checkpointAndClose()) return false;
    if (!copyFile(live, staging)) {
        removeWithJournal(staging);
        return false;
    }
    restoreStage("copied");

    bool all = true;
    {
        // The copy runs in the rollback journal: once closed and synced it is the one file that is
        // renamed, with nothing beside it.
        sqlite3* db = nullptr;
        if (openKeyed(staging, &db) != SQLITE_OK || !UserDb::setJournalMode(db, "delete") ||
            !exec(db, "BEGIN IMMEDIATE")) {
            sqlite3_close_v2(db);
            removeWithJournal(staging);
            return false;
        }
        const std::vector<std::string> tables = catalogueTables(db);
        wipeAll(db);
        restoreStage("wiped");
        for (const auto& [name, rows] : tablesDoc.object_items()) {
            if (!insertRows(db, tables, name, rows.array_items())) all = false;
            restoreStage("table:" + name);
        }
        const bool committed = exec(db, "COMMIT");
        if (!committed) exec(db, "ROLLBACK");
        const bool closed = sqlite3_close_v2(db) == SQLITE_OK;
        if (!committed || !closed) {
            removeWithJournal(staging);
            return false;
        }
    }
    if (!syncFile(staging)) {
        removeWithJournal(staging);
        return false;
    }
    restoreStage("ready");
    for (const char* suffix : {"-wal", "-shm", "-journal"}) removeQuietly(live + suffix);
    if (std::rename(staging.c_str(), live.c_str()) != 0) {
        removeWithJournal(staging);
        return false;
    }
    syncDirectoryOf(live);
    restoreStage("replaced");
    if (everyRowInserted) *everyRowInserted = all;
    return true;
}

bool DataUser::sendBackupCheck() {
    if (!AppData::getBool("isServerDataSavingStarted")) return false;
    const int last = AppData::getInt("lastBackupSendTime");
    if (last == 0) return true;
    std::tm tm = engine::Clock::localTime(static_cast<time_t>(last));
    const int lastHour = tm.tm_hour;
    tm.tm_hour = 4;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = 0;
    time_t boundary = engine::Clock::makeTime(tm);
    if (lastHour >= 4) boundary += 86400;
    return boundary <= engine::Clock::now();
}

void DataUser::setRestoreHookForTesting(std::function<void(const std::string& stage)> hook) {
    gRestoreHook = std::move(hook);
}
