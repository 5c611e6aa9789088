// The cheer ranking list of a ranking panel with 500 rows in each of its two lists (BenchRankingPanel.h),
// over encrypted master tables and the placeholder pictures, as the player meets it: a tab
// switch (the other list built afresh, in the frame of the tap) and the frames after it until every
// row is made, with a drag to the middle of the list in the second frame; then a frame of the
// list at rest (every row made, two faces a row turning), the baseline.
//
// Printed, in the main thread's CPU time: worst_frame_ms (the median over rounds of a round's
// worst frame, goal 16.7), first_frame_ms (the tap's frame, where the list shown before goes),
// rest_frame_ms, worst_frame_over_rest_frame, the frames a round ran until the list was whole,
// and the nodes of the first frame's container.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPlayer.h"
#include "BenchRankingPanel.h"
#include "BenchTables.h"
#include "Ratio.h"
#include "WorkDone.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Config.h"
#include "platform/Director.h"
#include "platform/ScrollView.h"
#include "scenes/ranking/NodeRankingUserPanel.h"

namespace {

constexpr int kRows = 500;
constexpr int kIdols = 9;
constexpr time_t kNow = 1715275800;  // 2024-05-10, JST
constexpr float kFrame = 1.0f / 60.0f;

Base* owner() {
    static Base* made = [] {
        const std::string dir = benchplayer::freshPlayer("rankinglist", kNow, true);
        engine::Config::setPlaceholderPictures(true);
        const BenchTables table(dir);
        std::string girls;
        char row[128];
        for (int i = 1; i <= kIdols; ++i) {
            std::snprintf(row, sizeof row, "%s{\"ID\":%d,\"NAME\":\"IDOL%d\",\"GROUP_ID\":1}", i > 1 ? "," : "", i, i);
            girls += row;
        }
        const std::string events = "{\"ID\":1,\"TEXT\":\"E1\",\"START_YEAR\":2024,\"START_MONTH\":4,\"START_DAY\":1,"
                                   "\"END_YEAR\":2024,\"END_MONTH\":4,\"END_DAY\":20}";
        table("master_ranking_event.json", events);
        table("master_girl.json", girls);
        table.groupRankAndFirstCard();
        DataUser* user = DataUser::getInstance();
        if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
        user->isTutorialEnd = true;
        return benchplayer::runningBase();
    }();
    return made;
}

// The panel with its two lists of 500 rows, the first one shown.
NodeRankingUserPanel* panel() {
    static NodeRankingUserPanel* made = [] {
        NodeRankingUserPanel* p = benchranking::panelWithRows(owner(), kRows);
        p->onShowChangeFromMode(1);
        return p;
    }();
    return made;
}

int nodeCount(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += nodeCount(child);
    return n;
}

// The median of the values.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_RankingListWorstFrame(benchmark::State& state) {
    NodeRankingUserPanel* p = panel();
    engine::Director* director = engine::Director::getInstance();
    ratio::Rounds rest;
    std::vector<double> worst, first;
    int mode = 1, frames = 0, whole = 0, firstNodes = 0;
    for (auto _ : state) {
        mode = mode == 1 ? 2 : 1;
        double round = 0.0;
        int ran = 0;
        for (; ran < 300 && (ran == 0 || !p->list.allRowsMade()); ++ran) {
            ratio::Rounds frame;
            frame.time([&] {
                if (ran == 0) p->onShowChangeFromMode(mode);  // the tap, handled inside its frame
                if (ran == 1) p->list.userListView->jumpToPercentVertical(50.0f);
                director->mainLoop(kFrame);
            });
            if (ran == 0) {
                firstNodes = nodeCount(p->list.userListContainer);
                first.push_back(frame.median());
            }
            round = std::max(round, frame.median());
        }
        frames += ran;
        whole += p->list.allRowsMade() && int(p->list.userListContainer->getChildrenCount()) == kRows;
        worst.push_back(round);
        rest.time([&] { director->mainLoop(kFrame); });
    }
    workdone::expect(state, whole, "rounds that made every row", double(state.iterations()));
    const double worstMs = median(worst) * 1000.0;
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["first_frame_ms"] = median(first) * 1000.0;
    state.counters["rest_frame_ms"] = rest.medianMs();
    state.counters["worst_frame_over_rest_frame"] = rest.median() > 0.0 ? worstMs / rest.medianMs() : 0.0;
    state.counters["frames_to_whole"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["first_frame_nodes"] = firstNodes;
    state.counters["rows"] = kRows;
    state.SetLabel("cheer ranking list, a tab switch to 500 rows and the frames until it is whole");
}
BENCHMARK(BM_RankingListWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
