// One store purchase's grant over a real encrypted player database: the bonus present, the
// purchase row, the currency-log entry and the paid balance with its status row, written in one
// batch as the diamond shop and the home's purchase recovery write them.
//
// Printed: the time of one grant and the keyed database opens it took ("opens").
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchPlayer.h"
#include "BenchTables.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

namespace {

constexpr time_t kNow = 1715275800;

void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("shop", kNow);
    const BenchTables table(dir);
    table("master_chara.json", "{\"ID\":1,\"TYPE\":1,\"RARE\":1,\"NO\":1,\"LIFE_INIT\":100}");
    table("master_user_rank.json", BenchTables::userRankRows());
    table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40}");
    table("master_first_members.json", "{\"CHARA_ID\":1}");
    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->setUserStatus();
    user->isTutorialEnd = true;
}

void BM_PurchaseGrant(benchmark::State& state) {
    preparePlayer();
    DataUser* user = DataUser::getInstance();
    DataUser::PurchaseGrant grant;
    grant.productId = "dia60";
    grant.diamonds = 60;
    grant.itemType = 1;
    grant.itemId = 9;
    grant.itemNum = 1;
    grant.title = "bonus";
    grant.message = "thanks";
    long long opens = 0;
    for (auto _ : state) {
        userdb::UserDb::resetCounters();
        {
            userdb::Batch batch;
            if (!user->grantPurchaseRows(grant, static_cast<int>(kNow))) std::abort();
            if (!batch.commit()) std::abort();
        }
        opens = userdb::UserDb::counters().opens;
    }
    state.counters["opens"] = static_cast<double>(opens);
    state.SetLabel("one grant (present, purchase row, log, balance) on the encrypted database");
}

}  // namespace

BENCHMARK(BM_PurchaseGrant)->Unit(benchmark::kMillisecond);
