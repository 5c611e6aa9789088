// Backup document of a grown player database: dump (sqliteGetAllData) and the whole restore
// (sqliteRestoreAllData, built beside the live file and renamed into place), on a database with
// 2,000 cards, 5,000 presents and 1,000 song records in a fresh writable directory; and the two
// steps of the data hand-over that run in one frame on the main thread: the upload body of
// "/user/send/" and the take-over of a reply (its "db" text parsed and restored).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchPlayer.h"
#include "WorkDone.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/FileUtils.h"
#include "platform/Json11.h"

namespace {

constexpr int kCards = 2000;
constexpr int kPresents = 5000;
constexpr int kSongs = 1000;

struct Database {
    std::string dir;
    std::string dump;
    json11::Json document;

    Database() {
        dir = benchplayer::freshFolder("backup");
        engine::FileUtils::getInstance()->setWritablePath(dir + "/");
        DataUser* du = DataUser::getInstance();
        du->sqliteCreateNewPlayerTables(1715275800);

        userdb::UserDb::Connection c;
        userdb::Transaction tx = c.transaction();
        for (int i = 1; i <= kCards; ++i) {
            const std::string id = std::to_string(i);
            c.write("INSERT INTO userChara VALUES (?,?,'0','0','35','120','150','2400','2100','1900','20','0','3',"
                    "'4','0','1','7','2','3','60','70','50','100','9','0','1715275800','1715275800')",
                    {userdb::Param::integer(i), std::to_string(1000 + i % 300)});
        }
        for (int i = 1; i <= kPresents; ++i) {
            c.write("INSERT INTO userPresent (EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS,"
                    "SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES ('1','0',?,?,'0','1','100','0','1715275800',"
                    "'1715275800')",
                    {"ログインボーナス " + std::to_string(i), "7日目のプレゼントです。\nまた明日！"});
        }
        for (int i = 1; i <= kSongs; ++i) {
            c.write("INSERT INTO userMusic VALUES (?,?,'12','987654','543','2','10','1','0')",
                    {std::to_string(i / 5 + 1), std::to_string(i % 5 + 1)});
        }
        if (!tx.commit()) std::abort();

        dump = du->sqliteGetAllData();
        std::string err;
        document = json11::Json::parse(dump, err);
        // Every benchmark below times this document: it holds the rows written above, or none runs.
        if (document["db"]["userChara"].array_items().size() != size_t(kCards) ||
            document["db"]["userPresent"].array_items().size() != size_t(kPresents)) {
            std::fprintf(stderr, "the dump does not hold the %d cards and %d presents written\n", kCards, kPresents);
            std::abort();
        }
        std::printf("player database: %d cards, %d presents, %d song records; dump %zu bytes (%.1f KiB)\n",
                    kCards, kPresents, kSongs + 1, dump.size(), dump.size() / 1024.0);
    }
    ~Database() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Database& database() {
    static Database db;
    return db;
}

void BM_Dump(benchmark::State& state) {
    Database& db = database();
    size_t size = 0;
    for (auto _ : state) {
        std::string dump = DataUser::getInstance()->sqliteGetAllData();
        size = dump.size();
        benchmark::DoNotOptimize(dump.data());
    }
    workdone::expect(state, double(size), "dump bytes", double(db.dump.size()));
    state.counters["doc_bytes"] = static_cast<double>(size);
    state.counters["rows"] = kCards + kPresents + kSongs;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(db.dump.size()));
}
BENCHMARK(BM_Dump)->Unit(benchmark::kMillisecond);

void BM_ParseDocument(benchmark::State& state) {
    Database& db = database();
    for (auto _ : state) {
        std::string err;
        json11::Json doc = json11::Json::parse(db.dump, err);
        benchmark::DoNotOptimize(doc);
    }
    state.counters["doc_bytes"] = static_cast<double>(db.dump.size());
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);

void BM_Restore(benchmark::State& state) {
    Database& db = database();
    bool ok = true;
    for (auto _ : state) {
        bool everyRow = false;
        ok = DataUser::getInstance()->sqliteRestoreAllData(db.document, &everyRow) && everyRow && ok;
    }
    if (!ok || DataUser::getInstance()->sqliteGetAllData() != db.dump) state.SkipWithError("restore differs");
    state.counters["doc_bytes"] = static_cast<double>(db.dump.size());
    state.counters["rows"] = kCards + kPresents + kSongs;
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);

void BM_UploadBody(benchmark::State& state) {
    Database& db = database();
    size_t size = 0;
    bool ok = true;
    for (auto _ : state) {
        std::string body;
        ok = DataServer::getInstance()->uploadDocument(body) && ok;
        size = body.size();
        benchmark::DoNotOptimize(body.data());
    }
    if (!ok || size != db.dump.size() + std::string(R"({"data":,"os":"2"})").size())
        state.SkipWithError("upload body differs");
    state.counters["body_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_UploadBody)->Unit(benchmark::kMillisecond);

void BM_TakeOver(benchmark::State& state) {
    Database& db = database();
    // The reply as the handler holds it: the tables object as the JSON text "db".
    const json11::Json reply = json11::Json::object{
        {"status", "OK"}, {"finish", 1}, {"os", 2}, {"db", db.document["db"].dump()}};
    bool ok = true;
    for (auto _ : state) {
        // The handler reads the tables' text, then takes them over.
        std::string error;
        const json11::Json tables = json11::Json::parse(reply["db"].string_value(), error);
        ok = DataServer::getInstance()->takeOverData(tables, reply["os"].int_value()) && ok;
    }
    if (!ok || DataUser::getInstance()->sqliteGetAllData() != db.dump) state.SkipWithError("take-over differs");
    state.counters["db_bytes"] = static_cast<double>(reply["db"].string_value().size());
}
BENCHMARK(BM_TakeOver)->Unit(benchmark::kMillisecond);

}  // namespace
