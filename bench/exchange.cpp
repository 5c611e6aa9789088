// The card exchange's material list and the exchange itself, over a real encrypted player
// database of 1,000 owned cards (600 of them UR) and encrypted master tables.
//
// Printed, each with the card count:
//   the build of the grid (initValues, setUpList, clearList, updateListOrder: one button per card);
//   each of the ten sort codes applied (setSortData, clearList, updateListOrder);
//   doExchange with six materials (the reads, the one transaction that stores the new card and
//   deletes the materials, the deleted-card log handed to the server client).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchPlayer.h"
#include "BenchRows.h"
#include "CardGrid.h"
#include "ContentWriter.h"
#include "BenchTables.h"
#include "EntryFloor.h"
#include "WorkDone.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Scene.h"
#include "platform/Widget.h"
#include "scenes/exchange/NodeGameExchangeBase.h"
#include "scenes/exchange/NodeGameExchangeCharaList.h"
#include "framework/EntryScope.h"

namespace {

using records::intOf;

constexpr int kCards = 1000;
constexpr int kUrCards = 600;
constexpr int kWanted = 900;  // takes six materials
constexpr time_t kNow = 1715275800;

// Master cards 1 to 40 (every fourth a UR one; idol n % 10) and the wanted card; the player's
// 1,000 cards in the database, the first 600 of UR cards.
void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("exchange", kNow, true);
    const BenchTables table(dir);
    table("master_chara.json", benchrows::cardRows(kWanted));
    table("master_user_rank.json", "{\"RANK\":1,\"EXP\":10,\"STAMINA\":30}");
    table("master_rare.json", benchrows::rareRows());
    table("master_first_members.json", "{\"CHARA_ID\":1}");
    std::filesystem::create_directories(dir + "/assets/font");
    std::ofstream(dir + "/assets/font/A-OTF-ShinMGoPro-Medium.otf") << "font";

    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->isTutorialEnd = true;
    benchrows::writeCardBox(
        kCards, [](int i) { return i < kUrCards; }, [](Record& card, int i) { card["AWAKE_STATUS"] = i % 9 == 0 ? 1 : 0; });
    user->setJoinUserCharaData();
    // The logs go nowhere: the client is handed them and its worker fails them on its own.
    Manager::setEnvHostsOverride("http://127.0.0.1:9", "http://127.0.0.1:9/res/", "http://127.0.0.1:9/web");
}

struct Rig {
    Base* owner = nullptr;
    NodeGameExchangeCharaList* list = nullptr;
};

Rig& rig() {
    static Rig r = [] {
        preparePlayer();
        Rig made;
        made.owner = benchplayer::runningBase();
        DataUser::getInstance()->exchangeTargetCharaId = kWanted;
        made.list = NodeGameExchangeCharaList::createWithParent(made.owner);
        made.list->retain();
        made.list->getSize();
        made.list->baseLayer = engine::Layer::create();
        made.list->addChild(made.list->baseLayer);
        return made;
    }();
    return r;
}

void label(benchmark::State& state, const std::string& what) {
    state.counters["cards"] = kCards;
    state.SetLabel(what + ", " + std::to_string(kCards) + " cards (" + std::to_string(kUrCards) + " UR)");
}

void BM_BuildGrid(benchmark::State& state) {
    NodeGameExchangeCharaList* list = rig().list;
    for (auto _ : state) {
        list->initValues();
        list->setUpList();
        list->clearList();
        list->updateListOrder();
        cardgrid::makeEveryButton(list);
        state.PauseTiming();
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);  // the replaced grid goes
        state.ResumeTiming();
    }
    if (list->listContainer->getChildrenCount() != kCards) workdone::fail(state, "buttons missing");
    if (static_cast<int>(list->shownCards.size()) != kUrCards) workdone::fail(state, "UR cards missing");
    label(state, "build: initValues, setUpList, clearList, updateListOrder");
}

void BM_SortCode(benchmark::State& state) {
    NodeGameExchangeCharaList* list = rig().list;
    if (!list->listContainer) {
        list->initValues();
        list->setUpList();
        cardgrid::makeEveryButton(list);  // the sorts move every button
    }
    DataUser* user = DataUser::getInstance();
    const int code = static_cast<int>(state.range(0));
    user->exchangeListSortType = code;
    user->exchangeListSortOrder = 1;
    for (auto _ : state) {
        list->setSortData();
        list->clearList();
        list->updateListOrder();
    }
    workdone::expect(state, double(list->shownCards.size()), "UR cards sorted", kUrCards);
    label(state, "sort code " + std::to_string(code) + " down: setSortData, clearList, updateListOrder");
}

void BM_DoExchangeSixMaterials(benchmark::State& state) {
    Rig& r = rig();
    DataUser* user = DataUser::getInstance();
    NodeGameExchangeBase* panel = NodeGameExchangeBase::createWithParent(r.owner);
    panel->retain();
    panel->wantedCharaId = kWanted;
    int next = kCards;
    long long exchanged = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Six fresh UR materials each time.
        std::vector<int> ids;
        for (int k = 0; k < 6; ++k) {
            Record card = DataMaster::getInstance()->getInitialCharaData(4, 0);
            card["ID"] = ++next + 100000;
            user->userChara_update(card);
            ids.push_back(intOf(card, "ID"));
        }
        user->exchangeMaterialIds = ids;
        state.ResumeTiming();
        panel->doExchange();
        state.PauseTiming();
        exchanged += intOf(user->exchangeResultChara, "CHARA_ID") == kWanted ? 1 : 0;
        panel->busy = false;
        state.ResumeTiming();
    }
    panel->release();
    workdone::expect(state, double(exchanged), "exchanges of the wanted card", double(state.iterations()));
    label(state, "doExchange, six materials");
}

// The grid's build against its floor: its statements on one connection in one transaction and the
// engine making the same sprites, labels and nodes.
void BM_ExchangeGridEntryOverFloor(benchmark::State& state) {
    NodeGameExchangeCharaList* list = rig().list;
    auto build = [list] {
        EntryScope entry;  // as the panel's entry runs it
        list->initValues();
        list->setUpList();
        list->clearList();
        list->updateListOrder();
        cardgrid::makeEveryButton(list);
    };
    const std::string floor = entryfloor::gridOverFloor(state, build, [list] { return list->listContainer; });
    if (list->listContainer->getChildrenCount() != kCards) state.SkipWithError("buttons missing");
    label(state, "grid build over " + floor);
}

BENCHMARK(BM_BuildGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeGridEntryOverFloor)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SortCode)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoExchangeSixMaterials)->Unit(benchmark::kMillisecond);

}  // namespace
