// The lesson card list at the card cap: 990 cached owned cards (a real player database and
// encrypted master tables behind them).
//
// Printed, each with the card count:
//   setSortData, key 4 (affection: five stable passes) and key 0 with two toggles on, per apply;
//   the build of the grid (setUpList, clearList, updateListOrder: one button per card);
//   a sort change (the applied choice copied, the cards sorted again, the same buttons moved);
//   one frame of the status-strip cycles of the 990 buttons.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "BenchPlayer.h"
#include "BenchRows.h"
#include "CardGrid.h"
#include "ContentWriter.h"
#include "BenchTables.h"
#include "EntryFloor.h"
#include "PngHeaderFile.h"
#include "WorkDone.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/EntryScope.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Scene.h"
#include "platform/Widget.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"

namespace {

constexpr int kCards = 990;
constexpr time_t kNow = 1715275800;

// A player with the master tables the card list reads and 990 cached cards of 30 master cards.
void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("lessonlist", kNow, true);
    const BenchTables table(dir);
    std::string cards, members, ranks;
    char row[256];
    for (int n = 1; n <= 30; ++n) {
        std::snprintf(row, sizeof row, "%s{\"ID\":%d,\"TYPE\":%d,\"RARE\":%d,\"NO\":%d,\"SKILL_ID\":1,\"SKILL_SUB_ID\":%d}",
                      n > 1 ? "," : "", 2000 + n, 1 + (n - 1) % 3, 1 + (n - 1) % 4, n, n);
        cards += row;
        std::snprintf(row, sizeof row, "%s{\"CHARA_ID\":%d}", n > 1 ? "," : "", 2000 + n);
        if (n <= 7) members += row;
        benchpng::writePngHeader(dir + "/resource/image/chara/icon/icon_chara" + std::to_string(2000 + n) + "_1.png",
                                 196, 196);
    }
    for (int r = 1; r <= 5; ++r) {
        std::snprintf(row, sizeof row, "%s{\"RANK\":%d,\"EXP\":10,\"STAMINA\":30}", r > 1 ? "," : "", r);
        ranks += row;
    }
    benchpng::writeCardIconFramesAndFont(dir);
    table("master_chara.json", cards);
    table("master_first_members.json", members);
    table("master_user_rank.json", ranks);
    table("master_rare.json", benchrows::rareRows());
    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->isTutorialEnd = true;

    // The cache as DataUser::setJoinUserCharaData leaves it: every column as text, "TOTAL" and
    // "_TARGET_INDEX" as integers. Many equal values, so the tie-breaks do work.
    std::mt19937 random(42);
    RecordList& list = user->userCharaList;
    list.clear();
    for (int i = 0; i < kCards; ++i) {
        const int n = 1 + static_cast<int>(random() % 30);
        const int status = random() % 5 == 0 ? 1 : 0;
        auto text = [](long v) { return std::to_string(v); };
        const long vocal = 100 + random() % 900, perform = 100 + random() % 900, visual = 100 + random() % 900;
        list.push_back({{"ID", text(i + 1)},
                        {"CHARA_ID", text(2000 + n)},
                        {"STATUS", text(status)},
                        {"AWAKE_STATUS", text(random() % 10 == 0 ? 1 : 0)},
                        {"LEVEL", text(1 + random() % 60)},
                        {"LIFE", text(100 + random() % 100)},
                        {"VOCAL", text(vocal)},
                        {"PERFORM", text(perform)},
                        {"VISUAL", text(visual)},
                        {"LOVE", text(random() % 100)},
                        {"FAVORITE", text(random() % 20 == 0 ? 1 : 0)},
                        {"GIRL_NO", text(n)},
                        {"TYPE", text(1 + (n - 1) % 3)},
                        {"RARE", text(1 + (n - 1) % 4)},
                        {"LEVEL_MAX", "60"},
                        {"EVO_LEVEL_MAX", "70"},
                        {"SINMITSU_MAX", "50"},
                        {"EVO_SINMITSU_MAX", "100"},
                        {"SKILL_LEVEL", "1"},
                        {"TOTAL", static_cast<int>(vocal + perform + visual)},
                        {"_TARGET_INDEX", i}});
    }
}

// A card list in the member-list mode over the 990 cards, built once (as the panel's set-up does
// it, without the slide).
struct ListRig {
    Base* owner = nullptr;
    NodeGameLessonCharaList* list = nullptr;
};

ListRig& rig() {
    static ListRig r = [] {
        preparePlayer();
        ListRig made;
        made.owner = benchplayer::runningBase();
        DataUser::getInstance()->lessonListMode = 6;
        made.list = NodeGameLessonCharaList::createWithParent(made.owner);
        made.list->retain();
        made.list->getSize();
        made.list->listMode = 6;
        made.list->baseLayer = engine::Layer::create();
        made.list->addChild(made.list->baseLayer);
        made.list->initValues();
        made.list->setUpList();
        made.list->clearList();
        made.list->updateListOrder();
        cardgrid::makeEveryButton(made.list);
        return made;
    }();
    return r;
}

void useKey(int key, int direction, bool toggles) {
    DataUser* user = DataUser::getInstance();
    user->charaListSortType = key;
    user->charaListSortOrder = direction;
    user->charaListFilterCoolOff = toggles;
    user->charaListFilterRare2Off = toggles;
}

void label(benchmark::State& state, const std::string& what) {
    state.counters["cards"] = kCards;
    state.SetLabel(what + ", " + std::to_string(kCards) + " cards");
}

void BM_SetSortDataKey4(benchmark::State& state) {
    NodeGameLessonCharaList* list = rig().list;
    useKey(4, 1, false);
    for (auto _ : state) {
        list->setSortData();
        benchmark::DoNotOptimize(list->shownCards.data());
    }
    if (static_cast<int>(list->shownCards.size()) != kCards) state.SkipWithError("cards missing");
    label(state, "setSortData, key 4 down (five stable passes)");
}

void BM_SetSortDataKey0TwoToggles(benchmark::State& state) {
    NodeGameLessonCharaList* list = rig().list;
    useKey(0, 1, true);
    for (auto _ : state) {
        list->setSortData();
        benchmark::DoNotOptimize(list->shownCards.data());
    }
    useKey(0, 1, false);
    workdone::expect(state, double(list->shownCards.size()), "cards shown");
    label(state, "setSortData, key 0 down with two toggles on (" + std::to_string(rig().list->shownCards.size()) +
                     " shown)");
}

void BM_BuildGrid(benchmark::State& state) {
    NodeGameLessonCharaList* list = rig().list;
    useKey(4, 1, false);
    list->setSortData();
    for (auto _ : state) {
        list->setUpList();
        list->clearList();
        list->updateListOrder();
        cardgrid::makeEveryButton(list);
        state.PauseTiming();
        // The grid just replaced goes with the frame's autorelease pool, as on the device.
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        state.ResumeTiming();
    }
    if (list->listContainer->getChildrenCount() != kCards) state.SkipWithError("buttons missing");
    label(state, "build: setUpList, clearList, updateListOrder");
}

void BM_SortChange(benchmark::State& state) {
    NodeGameLessonCharaList* list = rig().list;
    int turn = 0;
    for (auto _ : state) {
        const bool affection = (turn++ % 2) == 0;
        list->pendingSortType = affection ? 4 : 0;
        list->pendingSortOrder = affection ? 1 : 0;
        list->onSortConditionChange();
    }
    workdone::expect(state, double(list->shownCards.size()), "cards sorted", kCards);
    label(state, "sort change, key 4 down and key 0 up in turn (sorted again, the same buttons moved)");
}

void BM_StatusStripFrame(benchmark::State& state) {
    NodeGameLessonCharaList* list = rig().list;
    std::vector<NodeCommonCharaButton*> buttons;
    for (int i = 0; i < kCards; ++i)
        if (NodeCommonCharaButton* b = list->buttonAt(i)) buttons.push_back(b);
    for (auto _ : state)
        for (NodeCommonCharaButton* b : buttons) b->update(1.0f / 60.0f);
    workdone::expect(state, double(buttons.size()), "buttons updated", kCards);
    label(state, "one frame of the status-strip cycles of every button");
}

// The grid's build against its floor: its statements on one connection in one transaction and the
// engine making the same sprites, labels and nodes.
void BM_CardListEntryOverFloor(benchmark::State& state) {
    NodeGameLessonCharaList* list = rig().list;
    useKey(4, 1, false);
    list->setSortData();
    auto build = [list] {
        EntryScope entry;  // as the panel's entry runs it
        list->setUpList();
        list->clearList();
        list->updateListOrder();
        cardgrid::makeEveryButton(list);
    };
    const std::string floor = entryfloor::gridOverFloor(state, build, [list] { return list->listContainer; });
    if (list->listContainer->getChildrenCount() != kCards) state.SkipWithError("buttons missing");
    label(state, "grid build over " + floor);
}

BENCHMARK(BM_CardListEntryOverFloor)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SetSortDataKey4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetSortDataKey0TwoToggles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusStripFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
