// The mission panel's rules over a real encrypted player database: 2,000 all-time and 500 daily,
// weekly and event song rows, 1,000 cards, 500 album rows and 1,000 mission history rows, against
// 500 master songs, 1,000 master cards and 300 missions (75 of each kind, the event ones in an
// open period).
//
// Printed: the counting (MissionCounters::fold, the panel's initValues) and the four checks
// (missionCheck of the daily, weekly, normal and event kinds, every mission already in the
// history as on a later visit).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchPlayer.h"
#include "BenchTables.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/mission/NodeGameMissionTop.h"

namespace {

constexpr time_t kNow = 1715275800;  // 2024-05-10 in Japan
constexpr int kSongs = 500;
constexpr int kCards = 1000;
constexpr int kMissionsPerKind = 75;

std::string missionRows(int kind) {
    std::string rows;
    char row[256];
    for (int i = 1; i <= kMissionsPerKind; ++i) {
        const int main = 1 + i % 10;
        const int sub = main == 2 ? 1 + i % kSongs : (main == 7 || main == 8) && i % 2 ? 1000 + i % 8 : i % 4;
        std::snprintf(row, sizeof row,
                      "{\"ID\":%d,\"TITLE\":\"m\",\"ITEM_TYPE\":0,\"ITEM_ID\":1,\"ITEM_NUM\":10,\"TASK_ID_MAIN\":%d,"
                      "\"TASK_ID_SUB\":%d,\"TASK_NUM\":%d,\"URL\":0,\"OPEN_ID\":%d,\"CLEAR_INVISIBLE\":%d,\"EVENT_ID\":1}",
                      i, main, sub, 10 * i, i % 7 == 0 ? i - 1 : 0, i % 3 == 0 ? 1 : 0);
        rows += (i > 1 ? "," : "") + std::string(row);
    }
    (void)kind;
    return rows;
}

void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("missions", kNow);
    const BenchTables table(dir);
    std::string songs;
    std::string cards;
    char row[256];
    for (int i = 1; i <= kSongs; ++i) {
        std::snprintf(row, sizeof row, "%s{\"ID\":%d,\"TYPE\":%d}", i > 1 ? "," : "", i, 1 + i % 3);
        songs += row;
    }
    for (int i = 1; i <= kCards; ++i) {
        std::snprintf(row, sizeof row, "%s{\"ID\":%d,\"TYPE\":%d,\"RARE\":%d,\"NO\":%d,\"LIFE_INIT\":100}", i > 1 ? "," : "",
                      i, 1 + i % 3, 1 + i % 4, 1 + i % 8);
        cards += row;
    }
    table("master_music.json", songs);
    table("master_chara.json", cards);
    table("master_user_rank.json", BenchTables::userRankRows());
    table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40}");
    table("master_first_members.json", "{\"CHARA_ID\":1}");
    table("master_daily_mission.json", missionRows(0));
    table("master_weekly_mission.json", missionRows(1));
    table("master_normal_mission.json", missionRows(2));
    table("master_event_mission.json", missionRows(3));
    table("master_event_mission_master.json",
          "{\"ID\":1,\"START_YEAR\":2024,\"START_MONTH\":5,\"START_DAY\":1,\"END_YEAR\":2024,\"END_MONTH\":6,\"END_DAY\":1}");

    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->isTutorialEnd = true;
    DataMaster* master = DataMaster::getInstance();
    userdb::Batch batch;
    auto song = [](int i) {
        Record r;
        r["MUSIC_ID"] = 1 + i % kSongs;
        r["DIFFICULTY"] = 1 + i % 5;
        r["PLAY_COUNT"] = i % 30;
        r["HIGH_SCORE"] = 1000 * (i % 97);
        r["MAX_COMBO"] = i % 300;
        r["FULL_COMBO_COUNT"] = i % 4;
        r["CELAR_COUNT"] = i % 30;
        r["MISSION_CLEAR"] = 0;
        r["OTHER"] = 0;
        return r;
    };
    for (int i = 0; i < 2000; ++i) user->userMusic_insert(song(i));
    for (int type = 1; type <= 3; ++type) {
        for (int i = 0; i < 500; ++i) user->userMusic_insert_by_type(song(i * 7 + type), type);
    }
    for (int i = 0; i < kCards; ++i) {
        Record card = master->getInitialCharaData(1 + i % kCards, 0);
        card["ID"] = i + 1;
        user->userChara_update(card);
    }
    for (int i = 1; i <= 500; ++i) {
        userdb::UserDb::write("INSERT INTO userAlbum2 (CHARA_ID,STATUS,STATUS_EVO_LV_MAX,STATUS_EVO_LOVE_MAX) VALUES (?,?,?,?)",
                              {std::to_string(i), std::to_string(i % 2), std::to_string(i % 3 == 0 ? 1 : 0), "0"});
    }
    // 1,000 history rows: every mission of the four kinds, and older rows of missions since removed.
    int rows = 0;
    for (int kind = 0; kind < 4; ++kind) {
        for (int id = 1; id <= kMissionsPerKind; ++id, ++rows) {
            Record h;
            h["TYPE"] = std::to_string(kind);
            h["EVENT_ID"] = kind == 3 ? "1" : "0";
            h["MISSION_ID"] = std::to_string(id);
            h["STATUS"] = std::to_string(id % 4 == 0 ? 3 : id % 2);
            h["SYSTEM_FIRST_TIME"] = "1";
            h["SYSTEM_ACCESS_TIME"] = "1";
            user->userMissionHistory_insert(h);
        }
    }
    for (int id = 1000; rows < 1000; ++id, ++rows) {
        Record h;
        h["TYPE"] = "3";
        h["EVENT_ID"] = "0";
        h["MISSION_ID"] = std::to_string(id);
        h["STATUS"] = "3";
        h["SYSTEM_FIRST_TIME"] = "1";
        h["SYSTEM_ACCESS_TIME"] = "1";
        user->userMissionHistory_insert(h);
    }
    if (!batch.commit()) std::abort();
}

NodeGameMissionTop* panel() {
    static NodeGameMissionTop* made = [] {
        preparePlayer();
        NodeGameMissionTop* p = NodeGameMissionTop::create();
        p->retain();
        return p;
    }();
    return made;
}

void BM_MissionCounting(benchmark::State& state) {
    NodeGameMissionTop* p = panel();
    for (auto _ : state) p->initValues();
    state.counters["songRows"] = 3500;
    state.counters["cards"] = kCards;
    state.counters["historyRows"] = static_cast<double>(p->missionHistory.size());
    state.SetLabel("initValues: the counters and the history");
}

void BM_MissionChecks(benchmark::State& state) {
    NodeGameMissionTop* p = panel();
    p->initValues();
    for (auto _ : state) {
        for (int kind = 0; kind < 4; ++kind) benchmark::DoNotOptimize(p->missionCheck(kind));
    }
    state.counters["missions"] = 4 * kMissionsPerKind;
    state.SetLabel("missionCheck of the four kinds");
}

}  // namespace

BENCHMARK(BM_MissionCounting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissionChecks)->Unit(benchmark::kMillisecond);
