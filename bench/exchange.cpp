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

// Every card's button, as the grid's build made them all before it made them near the view first:
// the build measured stays the whole grid.
void makeEveryButton(NodeGameLessonCharaList* list) {
    const int cards = static_cast<int>(DataUser::getInstance()->userCharaList.size());
    for (int i = 0; i < cards; ++i) list->buttonAt(i);
}

// Master cards 1 to 40 (every fourth a UR one; idol n % 10) and the wanted card; the player's
// 1,000 cards in the database, the first 600 of UR cards.
void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("exchange", kNow, true);
    const BenchTables table(dir);
    std::string cards;
    char row[256];
    for (int n = 1; n <= 40; ++n) {
        std::snprintf(row, sizeof row,
                      "{\"ID\":%d,\"TYPE\":%d,\"RARE\":%d,\"NO\":%d,\"LIFE_INIT\":%d,\"VOCAL_INIT\":%d,"
                      "\"SINMITSU_MAX\":50,\"EVO_SINMITSU_MAX\":100},",
                      n, 1 + n % 3, n % 4 == 0 ? 4 : 1 + n % 3, 1 + n % 10, 100 + n, 200 + 3 * n);
        cards += row;
    }
    cards += "{\"ID\":900,\"TYPE\":1,\"RARE\":4,\"NO\":1,\"EXCHANGE_FLAG\":6}";
    table("master_chara.json", cards);
    table("master_user_rank.json", "{\"RANK\":1,\"EXP\":10,\"STAMINA\":30}");
    table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40},{\"RARE\":2,\"LEVEL_MAX\":40,"
                              "\"EVO_LEVEL_MAX\":50},{\"RARE\":3,\"LEVEL_MAX\":60,\"EVO_LEVEL_MAX\":70},{\"RARE\":4,"
                              "\"LEVEL_MAX\":80,\"EVO_LEVEL_MAX\":90}");
    table("master_first_members.json", "{\"CHARA_ID\":1}");
    std::filesystem::create_directories(dir + "/assets/font");
    std::ofstream(dir + "/assets/font/A-OTF-ShinMGoPro-Medium.otf") << "font";

    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->isTutorialEnd = true;
    DataMaster* master = DataMaster::getInstance();
    userdb::Batch batch;
    user->userChara_deleteAll();
    for (int i = 0; i < kCards; ++i) {
        int charaId = i < kUrCards ? 4 * (1 + i % 10) : 1 + i % 39;
        if (i >= kUrCards && charaId % 4 == 0) ++charaId;  // not a UR card
        Record card = master->getInitialCharaData(charaId, 0);
        card["ID"] = i + 1;
        card["LEVEL"] = 1 + i % 50;
        card["STATUS"] = i % 5 == 0 ? 1 : 0;
        card["AWAKE_STATUS"] = i % 9 == 0 ? 1 : 0;
        card["LOVE"] = i % 70;
        if (!user->userChara_update(card)) std::abort();
    }
    if (!batch.commit()) std::abort();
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
        engine::Scene* scene = engine::Scene::create();
        made.owner = Base::create();
        scene->addChild(made.owner);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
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
        makeEveryButton(list);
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
        makeEveryButton(list);  // the sorts move every button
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
        makeEveryButton(list);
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
