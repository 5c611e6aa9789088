// The mission panel's rules over a real encrypted player database: 2,000 all-time and 500 daily,
// weekly and event song rows (every song and difficulty pair once a table), 1,000 cards and 500
// album rows, against 500 master songs and 1,000 master cards; the missions in three sizes, 100,
// 300 and 1,000 (a quarter of each kind, the event ones in an open period), each with its history
// as on a later visit: a row for every mission and older rows of missions since removed, ten
// history rows for every three missions.
//
// Printed:
//   BM_MissionCounting      the counting (MissionCounters::fold, the panel's initValues);
//   BM_MissionChecks/N      the four checks (missionCheck of the daily, weekly, normal and event
//                           kinds) at N missions;
//   BM_MissionCheckGrowth   the four checks at each size timed round by round (see Ratio.h):
//                           checks_N_ms, and growth_exponent, log(time at 1,000 / time at 300) /
//                           log(1,000 / 300): 1 where the checks grow with the missions, 2 where
//                           they grow with the square.
// A check that lists nothing or stores a history row (a mission missing from its history) fails
// the benchmark: its time would not be that of a later visit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "BenchPlayer.h"
#include "BenchTables.h"
#include "Ratio.h"
#include "WorkDone.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/mission/NodeGameMissionTop.h"

namespace {

constexpr time_t kNow = 1715275800;  // 2024-05-10 in Japan
constexpr int kSongs = 500;
constexpr int kCards = 1000;
constexpr int kSizes[] = {100, 300, 1000};

// The master rows of one kind: perKind missions of every task code, one in seven opened by the
// mission before it, one in three hidden once received.
std::string missionRows(int perKind) {
    std::string rows;
    char row[256];
    for (int i = 1; i <= perKind; ++i) {
        const int main = 1 + i % 10;
        const int sub = main == 2 ? 1 + i % kSongs : (main == 7 || main == 8) && i % 2 ? 1000 + i % 8 : i % 4;
        std::snprintf(row, sizeof row,
                      "{\"ID\":%d,\"TITLE\":\"m\",\"ITEM_TYPE\":0,\"ITEM_ID\":1,\"ITEM_NUM\":10,\"TASK_ID_MAIN\":%d,"
                      "\"TASK_ID_SUB\":%d,\"TASK_NUM\":%d,\"URL\":0,\"OPEN_ID\":%d,\"CLEAR_INVISIBLE\":%d,\"EVENT_ID\":1}",
                      i, main, sub, 10 * i, i % 7 == 0 ? i - 1 : 0, i % 3 == 0 ? 1 : 0);
        rows += (i > 1 ? "," : "") + std::string(row);
    }
    return rows;
}

Record historyRow(int kind, int eventId, int missionId, int status) {
    Record h;
    h["TYPE"] = std::to_string(kind);
    h["EVENT_ID"] = std::to_string(eventId);
    h["MISSION_ID"] = std::to_string(missionId);
    h["STATUS"] = std::to_string(status);
    h["SYSTEM_FIRST_TIME"] = "1";
    h["SYSTEM_ACCESS_TIME"] = "1";
    return h;
}

// The history of a size as the database gives it back: every mission of the four kinds, then
// older rows of missions since removed, up to ten rows for every three missions.
RecordList storeHistory(int missions) {
    DataUser* user = DataUser::getInstance();
    userdb::Batch batch;
    userdb::UserDb::write("DELETE FROM userMissionHistory");
    const int perKind = missions / 4, rows = missions * 10 / 3;
    int stored = 0;
    for (int kind = 0; kind < 4; ++kind) {
        for (int id = 1; id <= perKind; ++id, ++stored)
            user->userMissionHistory_insert(historyRow(kind, kind == 3 ? 1 : 0, id, id % 4 == 0 ? 3 : id % 2));
    }
    for (int id = 100000; stored < rows; ++id, ++stored) user->userMissionHistory_insert(historyRow(3, 0, id, 3));
    if (!batch.commit()) std::abort();
    return user->userMissionHistory_get();
}

struct World {
    std::string dir;
    BenchTables table;
    NodeGameMissionTop* panel = nullptr;
    std::map<int, RecordList> histories;  // by size

    World() : dir(benchplayer::freshPlayer("missions", kNow)), table(dir) {
        std::string songs;
        std::string cards;
        char row[256];
        for (int i = 1; i <= kSongs; ++i) {
            std::snprintf(row, sizeof row, "%s{\"ID\":%d,\"TYPE\":%d}", i > 1 ? "," : "", i, 1 + i % 3);
            songs += row;
        }
        for (int i = 1; i <= kCards; ++i) {
            std::snprintf(row, sizeof row, "%s{\"ID\":%d,\"TYPE\":%d,\"RARE\":%d,\"NO\":%d,\"LIFE_INIT\":100}",
                          i > 1 ? "," : "", i, 1 + i % 3, 1 + i % 4, 1 + i % 8);
            cards += row;
        }
        table("master_music.json", songs);
        table("master_chara.json", cards);
        table("master_user_rank.json", BenchTables::userRankRows());
        table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40}");
        table("master_first_members.json", "{\"CHARA_ID\":1}");
        table("master_event_mission_master.json",
              "{\"ID\":1,\"START_YEAR\":2024,\"START_MONTH\":5,\"START_DAY\":1,\"END_YEAR\":2024,\"END_MONTH\":6,"
              "\"END_DAY\":1}");
        writeMissions(kSizes[0]);

        DataUser* user = DataUser::getInstance();
        if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
        user->isTutorialEnd = true;
        DataMaster* master = DataMaster::getInstance();
        {
            userdb::Batch batch;
            // Song pair p: song 1 + p % 500 at difficulty 1 + p / 500, each pair once a table.
            auto song = [](int p) {
                Record r;
                r["MUSIC_ID"] = 1 + p % kSongs;
                r["DIFFICULTY"] = 1 + p / kSongs;
                r["PLAY_COUNT"] = p % 30;
                r["HIGH_SCORE"] = 1000 * (p % 97);
                r["MAX_COMBO"] = p % 300;
                r["FULL_COMBO_COUNT"] = p % 4;
                r["CELAR_COUNT"] = p % 30;
                r["MISSION_CLEAR"] = 0;
                r["OTHER"] = 0;
                return r;
            };
            constexpr int kPairs = kSongs * 5;
            for (int p = 0; p < 2000; ++p) user->userMusic_insert(song(p));
            for (int type = 1; type <= 3; ++type) {
                for (int i = 0; i < 500; ++i) user->userMusic_insert_by_type(song((i * 7 + type) % kPairs), type);
            }
            for (int i = 0; i < kCards; ++i) {
                Record card = master->getInitialCharaData(1 + i % kCards, 0);
                card["ID"] = i + 1;
                user->userChara_update(card);
            }
            // The new player's own album rows give way to 500 of every kind.
            user->userAlbum_deleteAll();
            for (int i = 1; i <= 500; ++i)
                user->userAlbum_update({{"CHARA_ID", i},
                                        {"STATUS", i % 2},
                                        {"STATUS_EVO_LV_MAX", i % 3 == 0 ? 1 : 0},
                                        {"STATUS_EVO_LOVE_MAX", 0}});
            if (!batch.commit()) std::abort();
        }
        for (int size : kSizes) histories[size] = storeHistory(size);

        panel = NodeGameMissionTop::create();
        panel->retain();
        panel->initValues();
        use(kSizes[0]);
    }

    // The four master tables of a size, read afresh on the next look-up.
    void writeMissions(int missions) {
        const std::string rows = missionRows(missions / 4);
        for (const char* name : {"master_daily_mission.json", "master_weekly_mission.json",
                                 "master_normal_mission.json", "master_event_mission.json"})
            table(name, rows);
        DataMaster::getInstance()->clearCache();
    }

    // The panel at a size, its tables read once (as on the visit's entry) and its history loaded.
    void use(int missions) {
        writeMissions(missions);
        DataMaster* master = DataMaster::getInstance();
        master->getDailyMissionData();
        master->getWeeklyMissionData();
        master->getNormalMissionData();
        master->getEventMissionData();
        panel->missionHistory = histories[missions];
    }
};

World& world() {
    static World w;
    return w;
}

// The four checks; answers the rows they listed.
size_t checkAll(NodeGameMissionTop* panel) {
    size_t listed = 0;
    for (int kind = 0; kind < 4; ++kind) listed += panel->missionCheck(kind).size();
    return listed;
}

// Fails the benchmark unless the checks listed rows and stored nothing.
void expectLaterVisit(benchmark::State& state, size_t listed, const userdb::UserDb::Counters& n) {
    workdone::expect(state, double(listed), "rows listed");
    workdone::expectNone(state, double(n.writeTransactions), "history rows stored");
}

void BM_MissionCounting(benchmark::State& state) {
    NodeGameMissionTop* p = world().panel;
    for (auto _ : state) p->initValues();
    state.counters["songRows"] = 3500;
    state.counters["cards"] = kCards;
    state.counters["historyRows"] = static_cast<double>(p->missionHistory.size());
    workdone::expect(state, p->counters.songs[2].clear[0], "all-time clears counted");
    workdone::expect(state, double(p->missionHistory.size()), "history rows read");
    state.SetLabel("initValues: the counters and the history");
    world().use(kSizes[0]);
}

void BM_MissionChecks(benchmark::State& state) {
    World& w = world();
    const int missions = static_cast<int>(state.range(0));
    w.use(missions);
    size_t listed = 0;
    userdb::UserDb::resetCounters();
    for (auto _ : state) listed = checkAll(w.panel);
    expectLaterVisit(state, listed, userdb::UserDb::counters());
    state.counters["missions"] = missions;
    state.counters["historyRows"] = static_cast<double>(w.panel->missionHistory.size());
    state.counters["listed"] = static_cast<double>(listed);
    state.SetLabel("missionCheck of the four kinds");
}

void BM_MissionCheckGrowth(benchmark::State& state) {
    World& w = world();
    std::map<int, ratio::Rounds> rounds;
    size_t listed = 0;
    userdb::UserDb::resetCounters();
    for (auto _ : state) {
        for (int size : kSizes) {
            w.use(size);
            rounds[size].time([&] { listed = checkAll(w.panel); });
        }
    }
    expectLaterVisit(state, listed, userdb::UserDb::counters());
    for (int size : kSizes) state.counters["checks_" + std::to_string(size) + "_ms"] = rounds[size].medianMs();
    const double ratio300 = ratio::of(rounds[1000], rounds[300]);
    state.counters["growth_exponent"] = ratio300 > 0.0 ? std::log(ratio300) / std::log(1000.0 / 300.0) : 0.0;
    state.SetLabel("missionCheck of the four kinds at 100, 300 and 1,000 missions, round by round");
}

}  // namespace

BENCHMARK(BM_MissionCounting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissionChecks)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissionCheckGrowth)->Unit(benchmark::kMillisecond)->Iterations(30);
