// Record sorting: DataUser::sortData (stable sort) and DataUser::customSortData (guest order) on
// 1,000 and 10,000 records with many equal keys, each beside the quadratic selection by repeated
// extraction that the stable sort replaced (kept here only for the comparison). Counters timed
// round by round (see Ratio.h) against the bare stable sort of a list moved in: "called_over_moved"
// for the call as the game makes it (the list handed over), "kept_over_moved" for a call on a list
// the caller keeps (one copy of each record, the least such a call can make).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <random>
#include <string>

#include "BenchPlayer.h"
#include "Ratio.h"
#include "WorkDone.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"

namespace {

DataUser* user() {
    static DataUser* instance = [] {
        engine::FileUtils::getInstance()->setWritablePath(benchplayer::freshFolder("usersort") + "/");
        return DataUser::getInstance();
    }();
    return instance;
}

// Cards or guests: "V" in 0..99 (ties), "FRIEND_TYPE" 1 for one in twenty, "TYPE" 0..3,
// "LEADER_CHARA_TOTAL" in 0..9999, all as text as the lists hold them.
RecordList records(int count) {
    std::mt19937 random(7);
    RecordList list;
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        list.push_back({{"ID", std::to_string(i)},
                        {"V", std::to_string(random() % 100)},
                        {"FRIEND_TYPE", std::to_string(random() % 20 == 0 ? 1 : 0)},
                        {"TYPE", std::to_string(random() % 4)},
                        {"LEADER_CHARA_TOTAL", std::to_string(random() % 10000)}});
    }
    return list;
}

// The selection: scan the rest, take the first record strictly beyond every earlier one.
RecordList selectionSort(RecordList list, const std::string& key, bool ascending) {
    RecordList out;
    out.reserve(list.size());
    while (!list.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < list.size(); ++i) {
            const int v = list[i][key].asInt();
            const int b = list[best][key].asInt();
            if (ascending ? v < b : v > b) best = i;
        }
        out.push_back(std::move(list[best]));
        list.erase(list.begin() + static_cast<long>(best));
    }
    return out;
}

// The guest order over the selection, for a song attribute 1 to 3.
RecordList selectionCustomSort(const RecordList& guests, int musicType) {
    RecordList friends, groups[3];
    for (const Record& g : guests) {
        const int type = g.at("TYPE").asInt();
        if (g.at("FRIEND_TYPE").asInt() == 1) {
            friends.push_back(g);
        } else if (type >= 1 && type <= 3) {
            groups[type - 1].push_back(g);
        }
    }
    static const int kOrders[3][3] = {{1, 2, 3}, {2, 1, 3}, {3, 1, 2}};
    const int* order = kOrders[musicType == 3 ? 2 : musicType == 2 ? 1 : 0];
    for (int i = 0; i < 3; ++i) {
        for (Record& g : selectionSort(groups[order[i] - 1], "LEADER_CHARA_TOTAL", false)) friends.push_back(g);
    }
    return friends;
}

void label(benchmark::State& state, const char* what) {
    state.SetLabel(std::string(what) + ", " + std::to_string(state.range(0)) + " records");
    state.counters["records"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_sortData_stable(benchmark::State& state) {
    const RecordList list = records(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(user()->sortData(list, "V", true));
    label(state, "sortData, stable sort");
}

void BM_sortData_quadratic(benchmark::State& state) {
    const RecordList list = records(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(selectionSort(list, "V", true));
    label(state, "sortData, selection (quadratic)");
}

void BM_customSortData_stable(benchmark::State& state) {
    const RecordList list = records(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(user()->customSortData(list, 3));
    label(state, "customSortData song type 3, stable sort");
}

void BM_customSortData_quadratic(benchmark::State& state) {
    const RecordList list = records(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(selectionCustomSort(list, 3));
    label(state, "customSortData song type 3, selection (quadratic)");
}

// The least work a stable sort of a list moved in must do: each record's key read once, the
// (key, position) pairs sorted stably, the records moved into the new order.
RecordList bareSort(RecordList list, const char* key, bool ascending) {
    std::vector<std::pair<int, size_t>> order;
    order.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) order.emplace_back(records::intOf(list[i], key), i);
    std::stable_sort(order.begin(), order.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    RecordList out;
    out.reserve(list.size());
    for (const auto& entry : order) out.push_back(std::move(list[entry.second]));
    return out;
}

// The guest order done the same bare way: friends as given, then the three TYPE groups.
RecordList bareCustomSort(RecordList guests) {
    RecordList out, groups[3];
    for (Record& g : guests) {
        const int type = records::intOf(g, "TYPE");
        if (records::intOf(g, "FRIEND_TYPE") == 1) {
            out.push_back(std::move(g));
        } else if (type >= 1 && type <= 3) {
            groups[type - 1].push_back(std::move(g));
        }
    }
    for (int type : {3, 1, 2})
        for (Record& g : bareSort(std::move(groups[type - 1]), "LEADER_CHARA_TOTAL", false))
            out.push_back(std::move(g));
    return out;
}

// Round by round: the call as the game's callers make it (they hand their list over: a query's
// result or std::move), the call on a list the caller keeps (each record copied once), and the
// bare sort of a list moved in. Each list is made outside its round.
template <typename Call, typename Bare>
void calledOverMoved(benchmark::State& state, Call call, Bare bare, const char* what) {
    const RecordList list = records(static_cast<int>(state.range(0)));
    ratio::Rounds called, kept, moved;
    for (auto _ : state) {
        RecordList handed = list, forBare = list, a, b, c;
        called.time([&] { a = call(std::move(handed)); });
        kept.time([&] { b = call(list); });
        moved.time([&] { c = bare(std::move(forBare)); });
        if (a.size() != c.size() || b.size() != c.size()) workdone::fail(state, "the sorts disagree");
    }
    state.counters["called_over_moved"] = ratio::of(called, moved);
    state.counters["kept_over_moved"] = ratio::of(kept, moved);
    state.counters["called_ms"] = called.medianMs();
    state.counters["kept_ms"] = kept.medianMs();
    state.counters["moved_ms"] = moved.medianMs();
    label(state, what);
}

void BM_sortData_calledOverMoved(benchmark::State& state) {
    calledOverMoved(
        state, [](auto&& l) { return user()->sortData(std::forward<decltype(l)>(l), "V", true); },
        [](RecordList l) { return bareSort(std::move(l), "V", true); }, "sortData as called / bare sort moved in");
}

void BM_customSortData_calledOverMoved(benchmark::State& state) {
    calledOverMoved(
        state, [](auto&& l) { return user()->customSortData(std::forward<decltype(l)>(l), 3); },
        [](RecordList l) { return bareCustomSort(std::move(l)); }, "customSortData as called / bare sort moved in");
}

}  // namespace

BENCHMARK(BM_sortData_calledOverMoved)->Arg(10000)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_customSortData_calledOverMoved)->Arg(10000)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sortData_stable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sortData_quadratic)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_customSortData_stable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_customSortData_quadratic)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
