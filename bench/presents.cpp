// Receive all on one page of the present box, over a real encrypted player database: 20 mixed
// presents (coins, free and paid diamonds, cards, time-limited items, name plates) received in one
// batch as the box's receive-all does it (currency-log entries, grants, the rows marked).
//
// Printed: the time of one receive-all and the keyed database opens it took ("opens").
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchPlayer.h"
#include "BenchTables.h"
#include "WorkDone.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/present/PresentReceive.h"

namespace {

constexpr time_t kNow = 1715275800;
constexpr int kPage = 20;

void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("presents", kNow);
    const BenchTables table(dir);
    table("master_chara.json", "{\"ID\":1,\"TYPE\":1,\"RARE\":1,\"NO\":1,\"LIFE_INIT\":100}");
    table("master_user_rank.json", BenchTables::userRankRows());
    table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40}");
    table("master_first_members.json", "{\"CHARA_ID\":1}");
    table("master_time_limit_item.json", "{\"ID\":1,\"SYSTEM\":1,\"MAX\":100000}");
    table("master_time_limit_item_detail1.json", "{\"ID\":1,\"PERIOD\":7}");
    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->isTutorialEnd = true;
}

// The page: coins, free and paid diamonds, a card, a time-limited item and a name plate in turn.
RecordList fillPage(int round) {
    struct Kind {
        int type;
        std::string id;
        int num;
    };
    const Kind kinds[] = {{0, "1", 1000}, {0, "2", 10}, {0, "3", 5}, {2, "1", 1}, {4, "1", 1}, {5, "", 1}};
    DataUser* user = DataUser::getInstance();
    const std::string now = std::to_string(static_cast<long long>(kNow));
    userdb::Batch batch;
    for (int i = 0; i < kPage; ++i) {
        const Kind& k = kinds[i % 6];
        Record row;
        row["EVENT"] = "BENCH";
        row["EVENT_ID"] = std::to_string(round);
        row["TITLE"] = "gift";
        row["MESSAGE"] = "message";
        row["ITEM_TYPE"] = std::to_string(k.type);
        row["ITEM_ID"] = k.type == 5 ? "[1," + std::to_string(round * kPage + i) + "]" : k.id;
        row["ITEM_NUM"] = std::to_string(k.num);
        row["STATUS"] = "0";
        row["SYSTEM_FIRST_TIME"] = now;
        row["SYSTEM_ACCESS_TIME"] = now;
        user->userPresent_insert(row);
    }
    batch.commit();
    RecordList page = user->userPresent_get_yet();
    if (page.size() > static_cast<size_t>(kPage)) page.resize(kPage);
    return page;
}

void BM_ReceiveAllOfAPage(benchmark::State& state) {
    preparePlayer();
    int round = 0;
    long long opens = 0;
    long long received = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RecordList page = fillPage(++round);
        userdb::UserDb::resetCounters();
        state.ResumeTiming();
        {
            userdb::Batch batch;
            for (Record& row : page) presentbox::receive(row);
            if (batch.commit()) received += static_cast<long long>(page.size());
        }
        state.PauseTiming();
        opens = userdb::UserDb::counters().opens;
        state.ResumeTiming();
    }
    workdone::expect(state, double(received), "presents received", double(state.iterations() * kPage));
    workdone::expectNone(state, double(DataUser::getInstance()->userPresent_get_yet().size()), "presents left");
    state.counters["rows"] = kPage;
    state.counters["opens"] = static_cast<double>(opens);
    state.SetLabel("receive all, 20 mixed presents on the encrypted database");
}

}  // namespace

BENCHMARK(BM_ReceiveAllOfAPage)->Unit(benchmark::kMillisecond);
