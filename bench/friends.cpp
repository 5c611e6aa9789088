// The friend list of the friends screen with 100 and with 500 friends, over a real encrypted player
// database and master cards:
//   - the build on the list's arrival (stale guests checked, sorted by last login, the rows in and
//     near the view built with their two information panels, the scroll view and the shields; the
//     other rows follow a share a frame): time and node count;
//   - one re-sort (a step of the sort button: the layout rebuilt in place): time and node count;
//   - one frame with every row's turn cycle running (two repeating actions per row).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchPlayer.h"
#include "BenchRows.h"
#include "BenchTables.h"
#include "WorkDone.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/ActionManager.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "scenes/friend/NodeGameFriendList.h"

namespace {

constexpr time_t kNow = 1711940400;  // 2024-04-01 12:00 JST

void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("friends", kNow);
    const BenchTables table(dir);
    table("master_chara.json",
          "{\"ID\":1,\"TYPE\":1,\"RARE\":1,\"NO\":1,\"LIFE_INIT\":100},"
          "{\"ID\":2,\"TYPE\":2,\"RARE\":1,\"NO\":2,\"LIFE_INIT\":100,\"CAPTAIN_SKILL_ID\":1,\"CAPTAIN_SKILL_SUB_ID\":1}");
    table("master_captain_skill1.json", "{\"SKILL_ID\":1,\"NAME\":\"lead\",\"DETAIL\":\"all up\"}");
    table("master_user_rank.json", BenchTables::userRankRows());
    table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40}");
    table("master_first_members.json", "{\"CHARA_ID\":1}");
    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->isTutorialEnd = true;
}

int countNodes(engine::Node* node) {
    int n = 1;
    for (engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

// A running scene whose main layer holds a friend list with the friends arrived.
NodeGameFriendList* arrivedList(int n) {
    preparePlayer();
    Base* layer = benchplayer::freshRunningBase();
    DataServer::getInstance()->friendList = benchrows::friendRows(n, kNow, 2);
    NodeGameFriendList* panel = NodeGameFriendList::createWithParent(layer);
    layer->addChild(panel, 1);
    return panel;
}

void BM_BuildOnArrival(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int nodes = 0;
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NodeGameFriendList* panel = arrivedList(n);
        state.ResumeTiming();
        panel->eventFromView("onGetFriendListComplete", nullptr);
        state.PauseTiming();
        nodes = countNodes(panel);
        rows = panel->sortedListData.size();
        engine::Director::getInstance()->reset();
        state.ResumeTiming();
    }
    workdone::expect(state, double(rows), "friend rows built", n);
    state.counters["nodes"] = nodes;
    state.SetLabel(std::to_string(n) + " friends: the build on arrival");
}

void BM_ReSort(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NodeGameFriendList* panel = arrivedList(n);
    panel->eventFromView("onGetFriendListComplete", nullptr);
    int step = 0;
    for (auto _ : state) {
        panel->sortType = step++ % 6;
        panel->onSort(nullptr);
    }
    workdone::expect(state, double(panel->sortedListData.size()), "friend rows sorted", n);
    state.counters["nodes"] = countNodes(panel);
    state.SetLabel(std::to_string(n) + " friends: one re-sort");
    engine::Director::getInstance()->reset();
}

void BM_FrameWithTurnCycles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NodeGameFriendList* panel = arrivedList(n);
    panel->eventFromView("onGetFriendListComplete", nullptr);
    engine::Director* director = engine::Director::getInstance();
    // Past the slide-in, and every row made.
    for (int i = 0; i < 30 || (panel->isScheduled("friendRowFill") && i < 1000); ++i) director->mainLoop(1.0f / 60.0f);
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    state.counters["actions"] = static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    workdone::expect(state, state.counters["actions"], "turn-cycle actions running", 2 * n);
    state.SetLabel(std::to_string(n) + " rows: one frame of turn cycles");
    (void)panel;
    director->reset();
}

}  // namespace

BENCHMARK(BM_BuildOnArrival)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReSort)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FrameWithTurnCycles)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
