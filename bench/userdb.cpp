// The player-database statement pattern: prepare, bind, step, finalize on the main thread's
// kept connection (its file's identity looked at first), once per accessor call, on a table of
// 2,000 rows; and the many-row read on the real schema (all 52 tables) against raw SQLCipher
// running the same statement on a connection of its own kept open as well, counter
// "all_rows_over_raw" (see Ratio.h).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "BenchPlayer.h"
#include "Ratio.h"
#include "WorkDone.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/FileUtils.h"

namespace {

using userdb::UserDb;

constexpr int kRows = 2000;
std::string gHome;

void removeHome() {
    std::error_code ec;
    std::filesystem::remove_all(gHome, ec);
}

void prepareDatabase() {
    static bool done = false;
    if (done) return;
    done = true;
    gHome = benchplayer::freshFolder("userdb");
    std::atexit(removeHome);
    engine::FileUtils::getInstance()->setWritablePath(gHome);
    UserDb::Connection c;
    c.schemaStep(
        "CREATE TABLE userPresent (ID integer primary key autoincrement, EVENT TEXT, EVENT_ID TEXT, TITLE TEXT, "
        "MESSAGE TEXT, ITEM_TYPE TEXT, ITEM_ID TEXT, ITEM_NUM TEXT, STATUS TEXT, SYSTEM_FIRST_TIME TEXT, "
        "SYSTEM_ACCESS_TIME TEXT)");
    userdb::Transaction tx = c.transaction();
    for (int i = 1; i <= kRows; ++i) {
        c.write("INSERT INTO userPresent VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                {i, "1", i % 17, "ログインボーナス", "プレゼントです", "0", "2", 50, i % 3 == 0 ? "9" : "0",
                 1700000000 + i, 1700000000 + i});
    }
    tx.commit();
}

// One one-row accessor (the present-box row by id), the whole pattern per call.
void BM_AccessorRowRead(benchmark::State& state) {
    prepareDatabase();
    int id = 1;
    long long found = 0;
    for (auto _ : state) {
        Record row = UserDb::readRow(
            "SELECT ID,EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS,SYSTEM_FIRST_TIME,"
            "SYSTEM_ACCESS_TIME FROM userPresent WHERE ID = ?",
            {id});
        found += row.empty() ? 0 : 1;
        benchmark::DoNotOptimize(row);
        id = id % kRows + 1;
    }
    workdone::expect(state, double(found), "rows read", double(state.iterations()));
    state.SetLabel("2000-row table, 1000 reads in a row, prepare+bind+step+finalize each");
}
BENCHMARK(BM_AccessorRowRead)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// One write accessor (a status change of one present), the whole pattern per call.
void BM_AccessorWrite(benchmark::State& state) {
    prepareDatabase();
    int id = 1;
    long long written = 0;
    for (auto _ : state) {
        written += UserDb::write("UPDATE userPresent SET STATUS = ?, SYSTEM_ACCESS_TIME = ? WHERE ID = ?",
                                 {"9", 1700100000, id})
                       ? 1
                       : 0;
        id = id % kRows + 1;
    }
    workdone::expect(state, double(written), "writes done", double(state.iterations()));
    state.SetLabel("2000-row table, 1000 writes in a row");
}
BENCHMARK(BM_AccessorWrite)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The many-row form over the whole table (the present list).
void BM_AccessorAllRows(benchmark::State& state) {
    prepareDatabase();
    size_t n = 0;
    for (auto _ : state) {
        RecordList rows = UserDb::readRows(
            "SELECT ID,TITLE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS FROM userPresent WHERE STATUS != ? ORDER BY ID", {"99"});
        n = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(n);
    workdone::expect(state, double(n), "rows read", kRows);
    state.SetLabel("all 2000 rows per call");
}
BENCHMARK(BM_AccessorAllRows)->Iterations(50)->Unit(benchmark::kMillisecond);

// A new player's database made by the game's own schema steps, with 2,000 presents.
void prepareRealSchema() {
    static bool done = false;
    if (done) return;
    done = true;
    static std::string home = benchplayer::freshFolder("userdb-schema");
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    });
    engine::FileUtils::getInstance()->setWritablePath(home + "/");
    DataUser::getInstance()->sqliteCreateNewPlayerTables(1715275800);
    UserDb::Connection c;
    c.write("BEGIN");
    for (int i = 1; i <= kRows; ++i) {
        c.write("INSERT INTO userPresent (EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS,"
                "SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES (?,?,?,?,?,?,?,?,?,?)",
                {"1", i % 17, "ログインボーナス " + std::to_string(i), "7日目のプレゼントです。", "0", "2", 50,
                 i % 3 == 0 ? "1" : "0", 1700000000 + i, 1700000000 + i});
    }
    c.write("COMMIT");
}

// The present list as the game reads it (DataUser::userPresent_get: 11 columns, newest first)
// against the same statement through the bare SQLCipher calls on a keyed connection opened once
// (as the game's is kept): prepare, bind, step through every row reading each column's text,
// finalize.
void BM_AllRowsOverRaw(benchmark::State& state) {
    prepareRealSchema();
    const int tables =
        UserDb::readInt("SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name NOT LIKE ?", {"table", "sqlite_%"});
    const char* sql =
        "SELECT ID,EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS,SYSTEM_FIRST_TIME,"
        "SYSTEM_ACCESS_TIME FROM userPresent WHERE STATUS = ? OR STATUS = ? ORDER BY ID DESC";
    sqlite3* db = nullptr;
    UserDb::open(&db);
    ratio::Rounds read, raw;
    size_t rows = 0, rawRows = 0, bytes = 0;
    for (auto _ : state) {
        RecordList list;
        read.time([&] { list = DataUser::getInstance()->userPresent_get(); });
        rows = list.size();
        benchmark::DoNotOptimize(list.data());
        raw.time([&] {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, "0", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, "1", -1, SQLITE_TRANSIENT);
            rawRows = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                for (int i = 0, n = sqlite3_column_count(stmt); i < n; ++i) {
                    const unsigned char* text = sqlite3_column_text(stmt, i);
                    bytes += text ? std::strlen(reinterpret_cast<const char*>(text)) : 0;
                }
                ++rawRows;
            }
            sqlite3_finalize(stmt);
        });
    }
    sqlite3_close_v2(db);
    benchmark::DoNotOptimize(bytes);
    state.counters["all_rows_over_raw"] = ratio::of(read, raw);
    state.counters["read_ms"] = read.medianMs();
    state.counters["raw_ms"] = raw.medianMs();
    state.counters["rows"] = static_cast<double>(rows);
    if (rows != rawRows || rows != size_t(kRows)) state.SkipWithError("the two reads disagree");
    state.SetLabel(std::to_string(tables) + "-table schema, " + std::to_string(rows) +
                   " presents: userPresent_get / raw SQLCipher");
}
BENCHMARK(BM_AllRowsOverRaw)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
