// The player-database statement pattern: open, key (raw-key form), prepare, bind, step, close,
// once per accessor call, on a table of 2,000 rows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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
    char pattern[] = "/tmp/sevenlane-bench-userdb-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    gHome = pattern;
    std::atexit(removeHome);
    engine::FileUtils::getInstance()->setWritablePath(pattern);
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
    for (auto _ : state) {
        Record row = UserDb::readRow(
            "SELECT ID,EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS,SYSTEM_FIRST_TIME,"
            "SYSTEM_ACCESS_TIME FROM userPresent WHERE ID = ?",
            {id});
        benchmark::DoNotOptimize(row);
        id = id % kRows + 1;
    }
    state.SetLabel("2000-row table, 1000 reads in a row, open+key+prepare+bind+step+close each");
}
BENCHMARK(BM_AccessorRowRead)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// One write accessor (a status change of one present), the whole pattern per call.
void BM_AccessorWrite(benchmark::State& state) {
    prepareDatabase();
    int id = 1;
    for (auto _ : state) {
        UserDb::write("UPDATE userPresent SET STATUS = ?, SYSTEM_ACCESS_TIME = ? WHERE ID = ?", {"9", 1700100000, id});
        id = id % kRows + 1;
    }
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
    state.SetLabel("all 2000 rows per call");
}
BENCHMARK(BM_AccessorAllRows)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
