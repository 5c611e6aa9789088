// The steps before a live on the real encrypted player database:
//   - the guest list of 200 guests merged with a best-friend search of 50 players (25 of them
//     already among the guests), each guest given its friend status against 20 guests of today
//     and its leader card's attribute; prints the time of one merge.
//   - one sort of that list for each key (0 to 5, 998 and the recommended order), the list merged
//     afresh before each sort (outside the timing); the sort includes storing the chosen index,
//     as the panel does; prints the time of one sort per key, and the store alone as the baseline.
//   - the last start step (gotoLiveStart) with a full team: the member check, the analytics report
//     and the friend-list counters (it stores nothing: the live counts its play); prints the time
//     of one press and the database operations it made.
//   - the song start's batch (GameLiveScene::consumeStamina) with an all-time record and an
//     event-mission period running (every period table touched): the stamina, the cost and the
//     play counters the press left; prints the time of one song start and its database operations.
//   - the unit select's team page after the guest pick (setUpParty) against its floor
//     ("entry_over_floor", "entry_ms", the opens and statements of one page).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchPlayer.h"
#include "BenchRows.h"
#include "EntryFloor.h"
#include "ContentWriter.h"
#include "BenchTables.h"
#include "WorkDone.h"
#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/ActivityBridge.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "scenes/live/GameLiveScene.h"
#include "scenes/liveselect/NodeGameLiveGuestSelect.h"
#include "scenes/liveselect/NodeGameLiveUnitSelect.h"

namespace {

constexpr time_t kNow = 1711940400;  // 2024-04-01 12:00 JST
constexpr int kGuests = 200;
constexpr int kBestFriends = 50;
constexpr int kTodaysGuests = 20;
constexpr int kSong = 12;
constexpr int kLevel = 3;

Record guest(int n, bool isFriend) {
    Record g;
    g["USER_ID"] = std::to_string(100000 + n);
    g["USER_NAME"] = "player " + std::to_string(n);
    g["USER_RANK"] = std::to_string(10 + n % 90);
    g["IS_FRIEND"] = isFriend ? "1" : "0";
    g["FRIEND_TYPE"] = 0;
    g["LEADER_CHARA_ID"] = std::to_string(1001 + n % 12);
    g["LEADER_CHARA_LV"] = std::to_string(1 + n % 80);
    g["LEADER_CHARA_LIFE"] = std::to_string(30 + n % 50);
    g["LEADER_CHARA_VOCAL"] = std::to_string(1000 + (n * 37) % 3000);
    g["LEADER_CHARA_PERFORM"] = std::to_string(1000 + (n * 53) % 3000);
    g["LEADER_CHARA_VISUAL"] = std::to_string(1000 + (n * 71) % 3000);
    g["LEADER_CHARA_TOTAL"] = 3000 + (n * 161) % 9000;
    g["USER_INFO_UPDATE_TIME_STAMP"] = 1700000000 + (n * 7919) % 1000000;
    return g;
}

struct World {
    std::string dir;

    World() {
        dir = benchplayer::freshPlayer("livestart", kNow);

        const BenchTables table(dir);
        std::string ranks, cards, members;
        ranks = BenchTables::userRankRows();
        benchrows::teamCardRows(12, 7, cards, members);
        table("master_user_rank.json", ranks);
        table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40}");
        table("master_chara.json", cards);
        table("master_first_members.json", members);
        table("master_title.json",
              "{\"ID\":12,\"LEVEL\":3,\"TITLE\":\"song\",\"TYPE\":1,\"STAMINA\":15,"
              "\"MUSIC\":\"music12\"}");
        table("master_event_mission_master.json",
              "{\"ID\":1,\"START_YEAR\":2024,\"START_MONTH\":3,\"START_DAY\":30,"
              "\"END_YEAR\":2024,\"END_MONTH\":4,\"END_DAY\":10}");

        DataUser* user = DataUser::getInstance();
        user->sqliteCreateNewPlayerTables(int(kNow));
        user->setUserStatus();
        user->isTutorialEnd = true;
        user->tutorialStep = -1;
        user->selectedMusicId = kSong;
        user->selectedDifficulty = kLevel;
        user->selectedPartyId = 1;
        userdb::UserDb::write(
            "INSERT INTO userMusic (MUSIC_ID,DIFFICULTY,PLAY_COUNT,HIGH_SCORE,MAX_COMBO,FULL_COMBO_COUNT,CELAR_COUNT,"
            "MISSION_CLEAR,OTHER) VALUES (?,?,?,?,?,?,?,?,?)",
            {kSong, kLevel, 1, 0, 0, 0, 0, 0, 0});
        for (int n = 0; n < kTodaysGuests; ++n)
            user->userGuestHistory_insert({{"FRIEND_ID", std::to_string(100000 + 3 * n)},
                                           {"SYSTEM_FIRST_TIME", "1"},
                                           {"SYSTEM_ACCESS_TIME", "1"}});

        DataServer* server = DataServer::getInstance();
        server->guestList.clear();
        for (int n = 0; n < kGuests; ++n) server->guestList.push_back(guest(n, n % 2 == 0));
        server->multiSearchedfriendInfo.clear();
        // Half of the best friends are among the guests, the other half come in front.
        for (int n = 0; n < kBestFriends; ++n) {
            Record found = guest(n < kBestFriends / 2 ? 2 * n : kGuests + n, true);
            found["FRIEND_TYPE"] = 1;
            server->multiSearchedfriendInfo.push_back(found);
        }
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

World& world() {
    static World w;
    return w;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_GuestMerge(benchmark::State& state) {
    world();
    engine::RefPtr<NodeGameLiveGuestSelect> panel(NodeGameLiveGuestSelect::create());
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        panel->mergeGuestList();
        totalMs += msSince(start);
    }
    workdone::expect(state, double(panel->guestList.size()), "guests merged", kGuests);
    state.counters["ms_per_merge"] = totalMs / double(state.iterations());
    char label[160];
    std::snprintf(label, sizeof label, "merge of %d guests with %d best friends into %zu rows, %d guests of today",
                  kGuests, kBestFriends, panel->guestList.size(), kTodaysGuests);
    state.SetLabel(label);
}
BENCHMARK(BM_GuestMerge)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_GuestSort(benchmark::State& state) {
    world();
    const int key = static_cast<int>(state.range(0));
    DataUser::getInstance()->selectedMusicType = 2;
    engine::RefPtr<NodeGameLiveGuestSelect> panel(NodeGameLiveGuestSelect::create());
    double totalMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        panel->mergeGuestList();
        panel->guestSortIndex = key;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        panel->setSortData();
        totalMs += msSince(start);
    }
    workdone::expect(state, double(panel->sortedGuestList.size()), "guests sorted");
    state.counters["ms_per_sort"] = totalMs / double(state.iterations());
    char label[160];
    std::snprintf(label, sizeof label, "sort type %d of %zu guests into %zu rows (index stored)", key,
                  panel->guestList.size(), panel->sortedGuestList.size());
    state.SetLabel(label);
}
BENCHMARK(BM_GuestSort)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(998)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// The store of the sort index alone, the baseline of the sorts above (each one includes it).
void BM_StoreSortIndex(benchmark::State& state) {
    world();
    double totalMs = 0.0;
    int index = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        AppData::setInt("GUEST_SORT_TYPE_INDEX", index++ % 6);
        totalMs += msSince(start);
    }
    state.counters["ms_per_store"] = totalMs / double(state.iterations());
    state.SetLabel("the stored sort index alone (flushed settings)");
}
BENCHMARK(BM_StoreSortIndex)->Unit(benchmark::kMillisecond)->Iterations(50);

// The database operations of one step (the last of the run), as counters.
void printDatabaseWork(benchmark::State& state, const userdb::UserDb::Counters& n) {
    state.counters["db_opens"] = double(n.opens);
    state.counters["db_statements"] = double(n.statements);
    state.counters["db_write_transactions"] = double(n.writeTransactions);
}

void BM_LiveStart(benchmark::State& state) {
    world();
    engine::RefPtr<NodeGameLiveUnitSelect> panel(NodeGameLiveUnitSelect::create());
    DataUser* user = DataUser::getInstance();
    user->serverFriendGetTime = 3;
    user->serverBestFriendGetTime = 3;
    double totalMs = 0.0;
    userdb::UserDb::Counters n;
    for (auto _ : state) {
        state.PauseTiming();
        panel->isAnimating = false;
        engine::ActivityBridge::clearCalls();
        userdb::UserDb::resetCounters();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        panel->gotoLiveStart();
        totalMs += msSince(start);
        n = userdb::UserDb::counters();
    }
    state.counters["ms_per_start"] = totalMs / double(state.iterations());
    printDatabaseWork(state, n);
    workdone::expect(state, double(n.statements), "statements of a press (the member check)");
    workdone::expectNone(state, double(n.writeTransactions), "write transactions of a press");
    workdone::expect(state, user->isPlayCountPending ? 1.0 : 0.0, "the play left to the live");
    state.SetLabel("gotoLiveStart: member check, analytics, friend-list counters (nothing stored)");
}
BENCHMARK(BM_LiveStart)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SongStart(benchmark::State& state) {
    world();
    engine::RefPtr<GameLiveScene> live(GameLiveScene::create());
    live->musicRecord = DataMaster::getInstance()->getMusicTitle(kSong, kLevel);
    DataUser* user = DataUser::getInstance();
    user->isCheckPlay = false;
    double totalMs = 0.0;
    int stored = 0;
    userdb::UserDb::Counters n;
    for (auto _ : state) {
        state.PauseTiming();
        user->isPlayCountPending = true;
        userdb::UserDb::resetCounters();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        stored += live->consumeStamina() ? 1 : 0;
        totalMs += msSince(start);
        n = userdb::UserDb::counters();
    }
    state.counters["ms_per_song_start"] = totalMs / double(state.iterations());
    printDatabaseWork(state, n);
    workdone::expect(state, double(stored), "song starts stored", double(state.iterations()));
    workdone::expect(state, double(n.writeTransactions), "write transactions of a song start");
    const Record played = user->userMusic_get(kSong, kLevel);
    char label[160];
    std::snprintf(label, sizeof label, "song start: stamina, cost, 4 song records, counters (%d plays)",
                  records::intOf(played, "PLAY_COUNT"));
    state.SetLabel(label);
}
BENCHMARK(BM_SongStart)->Unit(benchmark::kMillisecond)->Iterations(20);

// The unit select's team page after the guest pick (setUpParty: the team, its seven cards, the
// totals with both captain skills, a button per member) against its floor: its statements on one
// connection in one transaction and the engine making the same page.
void BM_UnitSelectTeamPageOverFloor(benchmark::State& state) {
    world();
    DataUser* user = DataUser::getInstance();
    user->selectedGuestData = guest(1, true);
    Base* base = benchplayer::runningBase();
    NodeGameLiveUnitSelect* panel = NodeGameLiveUnitSelect::createWithParent(base);
    base->addChild(panel, 1);
    auto page = [panel] { return panel->partyLayer ? panel->partyLayer->getChildByTag(NodeGameLiveUnitSelect::kPageTag) : nullptr; };
    auto members = [&] {
        int n = 0;
        if (engine::Node* p = page())
            for (int slot = 0; slot < NodeGameLiveUnitSelect::kMembers; ++slot) n += p->getChildByTag(slot) != nullptr;
        return n;
    };
    panel->setUpParty();
    if (members() != NodeGameLiveUnitSelect::kMembers) {
        workdone::fail(state, "the team page shows " + std::to_string(members()) + " member buttons, not 7");
        return;
    }
    const std::string floor = entryfloor::gridOverFloor(state, [panel] { panel->setUpParty(); }, page);
    if (members() != NodeGameLiveUnitSelect::kMembers) {
        workdone::fail(state, "the team page lost its member buttons");
        return;
    }
    state.SetLabel("unit select team page with a guest; floor: " + floor);
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_UnitSelectTeamPageOverFloor)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
