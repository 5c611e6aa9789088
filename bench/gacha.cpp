// The gacha top on the real encrypted player database with eight open gachas, each with a sheet
// of 200 rows (ten of them featured):
//   - the set-up of the scene (its entry: the eight tab pages with their strips, buttons and
//     page 0's pager reading its sheet), then a press of every tab, which builds the other seven
//     pagers; prints the time of each;
//   - frames with the eight pagers running (one visible, seven turning silently behind);
//     prints the time per frame;
//   - an 11-draw through the draw flow, from the confirmation's "onGacha" to the log request
//     handed to the HTTP client (the draw, its eleven cards, the charge and the log row on the
//     encrypted database); prints the time per draw and the database work of one.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchPlayer.h"
#include "BenchRows.h"
#include "ContentWriter.h"
#include "BenchTables.h"
#include "EntryFloor.h"
#include "WorkDone.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scenes/gacha/GameGachaTopScene.h"
#include "scenes/gacha/NodeGameGachaIntroduction.h"

namespace {

constexpr time_t kNow = 1711940400;  // 2024-04-01 12:00 JST
constexpr int kTabs = 8;
constexpr int kSheetRows = 200;
constexpr int kCards = 200;
constexpr float kFrame = 1.0f / 60.0f;

struct World {
    std::string dir;

    World() {
        dir = benchplayer::freshPlayer("gacha", kNow);
        engine::Config::setPlaceholderPictures(true);
        // The log request goes to a port where nothing answers.
        Manager::setEnvHostsOverride("http://127.0.0.1:9", "http://127.0.0.1:9/res/", "http://127.0.0.1:9/web");

        const BenchTables table(dir);
        std::string ranks, cards, members, gachas;
        ranks = BenchTables::userRankRows();
        for (int i = 1; i <= kCards; ++i) {
            char card[320];
            std::snprintf(card, sizeof card,
                          "%s{\"ID\":%d,\"TYPE\":%d,\"RARE\":%d,\"NO\":%d,\"NAME\":\"card %d\",\"LIFE_INIT\":100,"
                          "\"VOCAL_INIT\":200,\"PERFORM_INIT\":300,\"VISUAL_INIT\":400}",
                          i > 1 ? "," : "", 1000 + i, 1 + i % 3, 1 + i % 4, i % 50 + 1, i);
            cards += card;
            if (i <= 7) members += (i > 1 ? "," : "") + std::string("{\"CHARA_ID\":") + std::to_string(1000 + i) + "}";
        }
        for (int g = 1; g <= kTabs; ++g) {
            char gacha[512];
            std::snprintf(gacha, sizeof gacha,
                          "%s{\"ID\":%d,\"ORDER\":%d,\"GACHA_TYPE\":0,\"NAME\":\"gacha %d\",\"BANNER\":\"b%d\","
                          "\"FRAME\":\"f%d\",\"TAB_ON\":\"on%d\",\"TAB_OFF\":\"off%d\",\"DETAIL\":\"line$line\","
                          "\"USE_ITEM\":3,\"GACHA_1\":25,\"GACHA_1_LIMIT\":0,\"GACHA_11\":250,\"SR_SET\":1,"
                          "\"SHEET\":\"sheet%d\",\"SHEET_DAILY\":\"sheet%d\",\"END_YEAR\":2024,\"END_MONTH\":5,"
                          "\"END_DAY\":1,\"END_HOUR\":12,\"END_MINUTE\":0}",
                          g > 1 ? "," : "", g, g, g, g, g, g, g, g, g);
            gachas += gacha;
            std::string sheet;
            for (int r = 0; r < kSheetRows; ++r) {
                const int id = 1001 + (r * 7 + g) % kCards;
                sheet += (r > 0 ? "," : "") + std::string("{\"ID\":") + std::to_string(id) +
                         ",\"RARE\":" + std::to_string(1 + (id - 1000) % 4) + ",\"PER\":" + std::to_string(1 + r % 5) +
                         ",\"TOP\":" + (r % 20 == 0 ? "1" : "0") + "}";
            }
            table("master_sheet" + std::to_string(g) + ".json", sheet);
        }
        table("master_user_rank.json", ranks);
        table("master_rare.json", benchrows::rareRows());
        table("master_chara.json", cards);
        table("master_first_members.json", members);
        table("master_gacha_main.json", gachas);

        DataUser* user = DataUser::getInstance();
        user->sqliteCreateNewPlayerTables(int(kNow));
        user->setUserStatus();
        user->isTutorialEnd = true;
        user->tutorialStep = -1;
    }
    ~World() {
        Manager::clearEnvHostsOverride();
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

// The gacha top entered as the running scene.
GameGachaTopScene* runTop() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    DataMaster::getInstance()->clearCache();
    director->runWithScene(GameGachaTopScene::createScene());
    director->mainLoop(kFrame);
    return dynamic_cast<GameGachaTopScene*>(SceneRegistry::runningMainLayer());
}

// The tab pages that hold their pager.
int pagersOf(GameGachaTopScene* top) {
    int pagers = 0;
    for (engine::Node* page : top->tabLayers) pagers += page->getChildByTag(GameGachaTopScene::kPagerTag) != nullptr;
    return pagers;
}

void pressEveryTab(GameGachaTopScene* top) {
    for (int t = 1; t < kTabs; ++t)
        top->onTab(top->tabLayers[0]->getChildByTag(GameGachaTopScene::kStripTag)->getChildByTag(t));
}

void BM_TopSetUp(benchmark::State& state) {
    world();
    double setUpMs = 0.0;
    double tabsMs = 0.0;
    int pagers = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        GameGachaTopScene* top = runTop();
        setUpMs += msSince(start);
        start = std::chrono::steady_clock::now();
        pressEveryTab(top);
        tabsMs += msSince(start);
        pagers = pagersOf(top);
    }
    workdone::expect(state, pagers, "pagers built", kTabs);
    state.counters["ms_set_up"] = setUpMs / double(state.iterations());
    state.counters["ms_every_tab_pressed"] = tabsMs / double(state.iterations());
    char label[160];
    std::snprintf(label, sizeof label, "gacha top entry (master tables read afresh): %d tabs, sheets of %d rows", kTabs,
                  kSheetRows);
    state.SetLabel(label);
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_TopSetUp)->Unit(benchmark::kMillisecond)->Iterations(5);

// A later visit's entry (the master tables read on the first), every tab pressed, against its
// floor: the same statements on one connection in one transaction, and the engine making the same
// nodes as the eight pressed tabs left (on the kept connection the statements alone cost a twentieth
// of the entry, which is mostly the tabs' pages).
void BM_GachaTopEntryOverFloor(benchmark::State& state) {
    world();
    engine::Director* director = engine::Director::getInstance();
    runTop();  // the master tables are read once, as on the first visit
    director->reset();
    auto enter = [director] {
        director->runWithScene(GameGachaTopScene::createScene());
        director->mainLoop(kFrame);
        pressEveryTab(dynamic_cast<GameGachaTopScene*>(SceneRegistry::runningMainLayer()));
    };
    std::vector<entryfloor::Statement> statements;
    {
        entryfloor::StatementRecorder recorder;
        enter();
        statements = recorder.statements;
    }
    ratio::Rounds entry, floor;
    userdb::UserDb::Counters n;
    entryfloor::Census census;
    for (auto _ : state) {
        director->reset();
        userdb::UserDb::resetCounters();
        entry.time(enter);
        n = userdb::UserDb::counters();
        census = entryfloor::timeFloor(floor, statements, SceneRegistry::runningMainLayer());
    }
    entryfloor::report(state, entry, floor, double(n.opens), double(n.statements));
    workdone::expect(state, double(statements.size()), "statements of an entry");
    workdone::expect(state, double(census.total()), "nodes of an entry");
    state.counters["nodes"] = census.total();
    state.SetLabel("gacha top entry, every tab pressed (" + std::to_string(kTabs) + " tabs) over its " +
                   std::to_string(statements.size()) + " statements in one transaction and its nodes made again (" +
                   census.text() + ")");
    director->reset();
}
BENCHMARK(BM_GachaTopEntryOverFloor)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_FramesWithEightPagers(benchmark::State& state) {
    world();
    GameGachaTopScene* top = runTop();
    pressEveryTab(top);
    engine::Director* director = engine::Director::getInstance();
    constexpr int kFrames = 3600;
    double totalMs = 0.0;
    const int pagers = pagersOf(top);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) director->mainLoop(kFrame);
        totalMs += msSince(start);
    }
    workdone::expect(state, pagers, "pagers running", kTabs);
    state.counters["us_per_frame"] = totalMs * 1000.0 / (double(kFrames) * double(state.iterations()));
    char label[160];
    std::snprintf(label, sizeof label, "%d frames (automatic turns included) with %d pagers running", kFrames, pagers);
    state.SetLabel(label);
    director->reset();
}
BENCHMARK(BM_FramesWithEightPagers)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ElevenDrawToTheLogRequest(benchmark::State& state) {
    world();
    GameGachaTopScene* top = runTop();
    DataUser* user = DataUser::getInstance();
    userdb::UserDb::Counters n;
    double totalMs = 0.0;
    size_t cards = 0;
    for (auto _ : state) {
        state.PauseTiming();
        user->userCandy = 250;
        user->updateUserStatus();
        user->selectedGachaId = 1;
        user->selectedGachaIndex = 0;
        user->gachaDrawKind = 11;
        userdb::UserDb::resetCounters();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        top->eventFromView("onGacha", nullptr);
        totalMs += msSince(start);
        n = userdb::UserDb::counters();
        cards = user->gachaResultCards.size();
    }
    workdone::expect(state, double(cards), "cards drawn", 11);
    workdone::expect(state, double(n.writeTransactions), "write transactions of a draw");
    state.counters["ms_per_draw"] = totalMs / double(state.iterations());
    state.counters["db_opens"] = double(n.opens);
    state.counters["db_statements"] = double(n.statements);
    state.counters["db_write_transactions"] = double(n.writeTransactions);
    char label[160];
    std::snprintf(label, sizeof label, "11-draw of a sheet of %d rows: %zu cards stored, charged and logged", kSheetRows,
                  cards);
    state.SetLabel(label);
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_ElevenDrawToTheLogRequest)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
