// The cheer ranking event list and the idol picker, over encrypted master tables.
//
// Printed, with the data sizes and node counts:
//   the event list's period menu with 50 events: its build (layout, row pictures, the selection);
//   one drag step of that menu that changes the selected row (the frame redrawn);
//   the picker's solo tab over 500 idols under 50 initials: its build (entry list and grid);
//   a ranking panel with 500 rows in each list: the build of the list (the rows near the view;
//   bench_rankinglist follows the frames that make the rest), one tab switch, and one frame of
//   its 1,000 face actions (two faces a row, every row made).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchPlayer.h"
#include "BenchRankingPanel.h"
#include "BenchTables.h"
#include "WorkDone.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/NodeRankingEventBanner.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "scenes/ranking/NodeRankingUserPanel.h"

namespace {

constexpr int kEvents = 50;
constexpr int kIdols = 500;
// Must divide kIdols without a remainder: 500 / 50 puts 10 idols under each initial, and a
// remainder would spill idols into an initial beyond the last.
constexpr int kInitials = 50;
constexpr time_t kNow = 1715275800;  // 2024-05-10, JST

// Writes the master tables and creates the player on the first call; later calls return at once,
// so the database is made once per process.
void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("rankingevent", kNow, true);
    const BenchTables table(dir);
    std::string events, pickups, girls;
    char row[512];
    for (int i = 1; i <= kEvents; ++i) {
        // One a month from 2020; the last ones still run or are to come.
        const int year = 2020 + (i - 1) / 12, month = 1 + (i - 1) % 12;
        std::snprintf(row, sizeof row,
                      "%s{\"ID\":%d,\"TEXT\":\"E%d\",\"ICON\":\"e.png\",\"PICKUP_TYPE\":%d,\"STAGE_TYPE\":1,"
                      "\"IDOL_REWARD\":1,\"CLOSE\":0,\"START_YEAR\":%d,\"START_MONTH\":%d,\"START_DAY\":1,"
                      "\"START_HOUR\":0,\"START_MINUTE\":0,\"START_DAY2\":\"月\",\"END_YEAR\":%d,\"END_MONTH\":%d,"
                      "\"END_DAY\":20,\"END_HOUR\":23,\"END_MINUTE\":59,\"END_DAY2\":\"金\"}",
                      i > 1 ? "," : "", i, i, i, year, month, year, month);
        events += row;
        for (int g = 0; g < 8; ++g) {
            // Event i points at pickup type i, which holds eight idols in a row: event 1 gets
            // idols 9 to 16, event 50 gets 401 to 408. With these sizes the modulo never wraps, so
            // no idol belongs to two events. The comma hangs on pickups being empty, not on i,
            // because event 1 alone already writes eight rows.
            std::snprintf(row, sizeof row, "%s{\"ID\":%d,\"GIRL_ID\":%d}", pickups.empty() ? "" : ",", i, 1 + (i * 8 + g) % kIdols);
            pickups += row;
        }
    }
    for (int i = 1; i <= kIdols; ++i) {
        // Idols 1 to 10 fall under initial 1 and 491 to 500 under initial 50. PHONETIC is padded
        // to four digits so that its text order is also the ID order: p0002 comes before p0010.
        std::snprintf(row, sizeof row,
                      "%s{\"ID\":%d,\"NAME\":\"IDOL%d\",\"GROUP_ID\":%d,\"INITIAL_ID\":%d,\"IGNORE_ALBUM\":0,"
                      "\"PHONETIC\":\"p%04d\"}",
                      i > 1 ? "," : "", i, i, 1 + i % 20, 1 + (i - 1) / (kIdols / kInitials), i);
        girls += row;
    }
    table("master_ranking_event.json", events);
    table("master_pickup_type.json", pickups);
    // Every event row names STAGE_TYPE 1, so these two stages serve all 50 events.
    table("master_stage_type.json", "{\"ID\":1,\"STAGE\":1,\"POINT\":100},{\"ID\":1,\"STAGE\":2,\"POINT\":200}");
    table("master_girl.json", girls);
    table.groupRankAndFirstCard();
    DataUser* user = DataUser::getInstance();
    // Without its player tables no figure below would mean anything, so the run stops here.
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->isTutorialEnd = true;
}

// Every benchmark reaches the scene through this call, so the player is prepared whichever of them
// runs first, also when a filter leaves some out.
Base* owner() {
    static Base* made = [] {
        preparePlayer();
        return benchplayer::runningBase();
    }();
    return made;
}

// Counts the node itself and everything below it: a leaf gives 1, a node with two leaves 3.
int nodeCount(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += nodeCount(child);
    return n;
}

// The event list as the scene makes it, entered once.
NodeRankingEventBanner* banner() {
    static NodeRankingEventBanner* made = [] {
        AppData::setInt("EVENT_SELECT_POS", 0);
        NodeRankingEventBanner* panel = NodeRankingEventBanner::createWithParent(owner(), nullptr, 0);
        owner()->addChild(panel, 1);
        // One frame runs here, so the panel's first frame stays out of the timed loops.
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        return panel;
    }();
    return made;
}

void BM_EventListBuild(benchmark::State& state) {
    NodeRankingEventBanner* panel = banner();
    for (auto _ : state) {
        // Puts the stored position back to the first row, so each build starts from the same one.
        // The write is inside the timed loop and counts towards the result.
        AppData::setInt("EVENT_SELECT_POS", 0);
        panel->setUpList(true);
    }
    // An exact match also catches rows kept from an earlier build: two builds piled up would give
    // 100.
    if (int(panel->menu.periodTabs.size()) != kEvents) state.SkipWithError("rows missing");
    state.counters["events"] = kEvents;
    state.counters["nodes"] = nodeCount(panel->menu.periodLayout);
    state.SetLabel("period menu build (layout, rows, selection), " + std::to_string(kEvents) + " events");
}

void BM_EventListDragStep(benchmark::State& state) {
    NodeRankingEventBanner* panel = banner();
    RankingPeriodMenu& menu = panel->menu;
    int row = 0;
    for (auto _ : state) {
        // Row 0 moves to 1 and row 49 back to 0, so consecutive steps never ask for the same row
        // and each has a selection to change.
        row = (row + 1) % kEvents;
        // Places the list where the given row is the selected one, in place of a finger; dragStep
        // then has to find that row from the position.
        menu.periodList->setInnerContainerPosition(engine::Vec2(0.0f, RankingPeriodMenu::innerYFor(kEvents, row)));
        menu.dragStep();
    }
    if (menu.selectedIndex != row) state.SkipWithError("the drag did not select");
    state.counters["events"] = kEvents;
    state.counters["frame nodes"] = nodeCount(menu.selectionFrame);
    state.SetLabel("one drag step that changes the row, " + std::to_string(kEvents) + " events");
}

void BM_PickerSoloTab(benchmark::State& state) {
    Base* base = owner();
    NodeRankingSearch* picker = NodeRankingSearch::openOnOverlay(base, 8, NodeRankingSearch::kTabSolo);
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    for (auto _ : state) {
        // The entry list is made before the grid that shows it, and both are timed.
        picker->setListData();
        picker->setUpList();
    }
    state.counters["idols"] = kIdols;
    state.counters["initials"] = kInitials;
    state.counters["nodes"] = nodeCount(picker->listContainer);
    workdone::expect(state, state.counters["nodes"], "picker nodes", kIdols);
    state.SetLabel("picker solo tab build, " + std::to_string(kIdols) + " idols under " +
                   std::to_string(kInitials) + " initials");
    // The library may call this function several times to settle the iteration count, and each
    // call opens a picker on the shared owner. Removing the host layer keeps them from piling up;
    // the nodes are counted before, while the picker is still there.
    base->removeChildByTag(NodeRankingSearch::kHostLayerTag);
}

constexpr int kRows = 500;

// A ranking panel holding 500 rows in each list.
NodeRankingUserPanel* rankingPanel() {
    // The three ranking benchmarks share this panel, so each chooses its own list and relies on
    // nothing the one before left shown.
    static NodeRankingUserPanel* made = benchranking::panelWithRows(owner(), kRows);
    return made;
}

void BM_RankingListBuild(benchmark::State& state) {
    NodeRankingUserPanel* panel = rankingPanel();
    for (auto _ : state) {
        panel->list.listTab = 1;
        panel->setListData();
        panel->setUpList();
    }
    // No frame runs inside the loop, so the container holds just the rows the build made itself, a
    // handful of the 500.
    workdone::expect(state, double(panel->list.userListContainer->getChildrenCount()), "rows near the view made", 7);
    state.counters["rows"] = kRows;
    state.counters["nodes"] = nodeCount(panel->list.userListContainer);
    state.SetLabel("ranking list build (the rows near the view), " + std::to_string(kRows) + " rows");
}

void BM_RankingTabSwitch(benchmark::State& state) {
    NodeRankingUserPanel* panel = rankingPanel();
    int mode = 1;
    for (auto _ : state) {
        // Alternates 2, 1, 2 and so on, so each pass after the first asks for the list not shown.
        mode = mode == 1 ? 2 : 1;
        panel->onShowChangeFromMode(mode);
    }
    workdone::expect(state, double(panel->list.userListContainer->getChildrenCount()), "rows near the view rebuilt", 7);
    state.counters["rows"] = kRows;
    state.SetLabel("one tab switch (the other list's rows near the view built), " + std::to_string(kRows) +
                   " rows a list");
}

void BM_RankingFaceFrame(benchmark::State& state) {
    NodeRankingUserPanel* panel = rankingPanel();
    panel->onShowChangeFromMode(1);
    engine::Director* director = engine::Director::getInstance();
    // The lists replaced before go first, and every row is made.
    for (int i = 0; i < 300 && (i < 3 || !panel->list.allRowsMade()); ++i) director->mainLoop(1.0f / 60.0f);
    // Times the whole main loop, so whatever else is on the stage counts too, not the face actions
    // alone.
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    state.counters["rows"] = kRows;
    state.counters["actions"] = static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    // Two faces on each of 500 rows make 1,000 actions; rows still unmade after the warm-up would
    // show here as a lower count.
    workdone::expect(state, state.counters["actions"], "face actions running", 2 * kRows);
    state.SetLabel("one frame of the face actions, " + std::to_string(2 * kRows) + " running");
}

BENCHMARK(BM_EventListBuild)->Unit(benchmark::kMillisecond);
// The one result in microseconds, as a single step is timed and not a whole build.
BENCHMARK(BM_EventListDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickerSoloTab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankingListBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankingTabSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankingFaceFrame)->Unit(benchmark::kMillisecond);

}  // namespace
