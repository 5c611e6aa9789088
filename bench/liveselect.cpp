// The song select on the real encrypted player database with master tables of 300 songs at five
// difficulties each (1,500 title rows):
//   - the entry of the panel (initValues, setUpUi with the carousel and the first song info, as
//     its onEnter runs them), once on a database where no song is opened yet (the entry opens all
//     1,500) and once where all are opened; the master tables are read afresh each time. Prints
//     the wall time of one entry and the player-database operations it made.
//   - the new-song check of the panel's per-frame machine (state 1) where every one of the 1,500
//     rows is open already, so that each is looked up among the player's song records and none
//     opens: prints the time of one check and the player-database operations it made.
//   - 10,000 frames of back-to-back arrow steps (a one-slot step of four frames, then the next):
//     prints the time per frame, the song info, difficulty faces and property panel of every
//     song that comes to rest included.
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
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Scene.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "scenes/liveselect/NodeMusicSelector.h"

namespace {

constexpr time_t kNow = 1711940400;  // 2024-04-01 12:00 JST
constexpr int kSongs = 300;
constexpr int kLevels = 5;

struct World {
    std::string dir;
    std::string freshDb;   // no song opened yet
    std::string openedDb;  // every song opened
    std::string liveDb;

    World() {
        dir = benchplayer::freshPlayer("liveselect", kNow);

        const BenchTables table(dir);
        std::string ranks, cards, members, titles, music;
        ranks = BenchTables::userRankRows();
        benchrows::teamCardRows(7, 7, cards, members);
        for (int id = 1; id <= kSongs; ++id) {
            for (int level = 1; level <= kLevels; ++level) {
                char row[320];
                std::snprintf(row, sizeof row,
                              ",{\"ID\":%d,\"LEVEL\":%d,\"TITLE\":\"song %d\",\"TYPE\":%d,\"STAMINA\":%d,\"DISC_LV\":%d,"
                              "\"MUSIC\":\"music%d\",\"MISSION\":%d,\"OPEN_RANK\":0,\"OPEN_STORY\":0,"
                              "\"OPEN_MUSIC_ID\":0,\"OPEN_MUSIC_LEVEL\":0}",
                              id, level, id, 1 + id % 3, 10 + level, 3 * level, id, id);
                titles += row;
            }
            music += (id > 1 ? "," : "") + std::string("{\"ID\":") + std::to_string(id) + ",\"GROUP_ID\":1}";
        }
        titles += ",{\"ID\":9999,\"LEVEL\":1,\"TITLE\":\"check\",\"MUSIC\":\"music9999\"}";
        table("master_user_rank.json", ranks);
        table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40}");
        table("master_chara.json", cards);
        table("master_first_members.json", members);
        table("master_title.json", titles.substr(1));
        table("master_music.json", music);
        table("master_group.json", "{\"ID\":1,\"NAME\":\"group\"}");
        table("master_mission.json", "{\"ID\":1,\"MISSION_SCORE_C\":1000,\"MISSION_SCORE_B\":2000}");

        DataUser* user = DataUser::getInstance();
        user->sqliteCreateNewPlayerTables(int(kNow));
        liveDb = userdb::UserDb::databasePath();
        freshDb = dir + "/fresh.db";
        openedDb = dir + "/opened.db";
        benchplayer::copyDatabase(liveDb, freshDb);
        prepareUser();
        engine::RefPtr<NodeGameLiveMusicSelect> opener(NodeGameLiveMusicSelect::create());
        opener->initValues();
        benchplayer::copyDatabase(liveDb, openedDb);
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static void prepareUser() {
        DataUser* user = DataUser::getInstance();
        user->setUserStatus();
        user->isTutorialEnd = true;
        user->tutorialStep = -1;
        user->musicSelectVisited = true;
        user->liveType = 0;
        user->selectedMusicId = 150;
        user->selectedDifficulty = 2;
    }
    // The player's database from db; the master tables read afresh unless keepTables.
    void use(const std::string& db, bool keepTables = false) {
        benchplayer::copyDatabase(db, liveDb);
        prepareUser();
        if (!keepTables) DataMaster::getInstance()->clearCache();
    }
};

World& world() {
    static World w;
    return w;
}

// A running scene with a plain main layer for the panel.
Base* runBase() { return benchplayer::freshRunningBase(); }

int openedRecords() { return userdb::UserDb::readInt("SELECT count(*) FROM userMusic WHERE MUSIC_ID != ?", {"9999"}); }

void entry(benchmark::State& state, bool opened) {
    World& w = world();
    Base* layer = runBase();
    userdb::UserDb::Counters n;
    double totalMs = 0.0;
    int records = 0;
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.use(opened ? w.openedDb : w.freshDb);
        userdb::UserDb::resetCounters();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        NodeGameLiveMusicSelect* panel = NodeGameLiveMusicSelect::createWithParent(layer);
        layer->addChild(panel, 1);  // its onEnter: initValues, setUpUi, the first song info
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        n = userdb::UserDb::counters();
        rows = panel->songList.size();
        records = openedRecords();
        panel->removeFromParent();
        state.ResumeTiming();
    }
    workdone::expect(state, double(rows), "song rows listed", kSongs);
    workdone::expect(state, records, "song records opened", kSongs * kLevels);
    state.counters["ms_per_entry"] = totalMs / double(state.iterations());
    benchplayer::reportDatabaseCounters(state, n);
    char label[160];
    std::snprintf(label, sizeof label, "song select entry, %s: %zu song rows, %d song records after it",
                  opened ? "every song opened before" : "no song opened yet", rows, records);
    state.SetLabel(label);
    engine::Director::getInstance()->reset();
}

void BM_EntryNothingOpened(benchmark::State& state) { entry(state, false); }
void BM_EntryAllOpened(benchmark::State& state) { entry(state, true); }
BENCHMARK(BM_EntryNothingOpened)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EntryAllOpened)->Unit(benchmark::kMillisecond)->Iterations(5);

// A later entry (every song opened before, the master tables read on the first) against its
// floor: the same statements on one connection in one transaction.
void BM_LiveSelectEntryOverFloor(benchmark::State& state) {
    World& w = world();
    Base* layer = runBase();
    auto enter = [layer] {
        NodeGameLiveMusicSelect* panel = NodeGameLiveMusicSelect::createWithParent(layer);
        layer->addChild(panel, 1);
        return panel;
    };
    std::vector<entryfloor::Statement> statements;
    w.use(w.openedDb);
    {
        entryfloor::StatementRecorder recorder;
        enter()->removeFromParent();
        statements = recorder.statements;
    }
    ratio::Rounds entry, floor;
    userdb::UserDb::Counters n;
    for (auto _ : state) {
        w.use(w.openedDb, true);  // a later visit: the master tables were read on the first
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        userdb::UserDb::resetCounters();
        NodeGameLiveMusicSelect* panel = nullptr;
        entry.time([&] { panel = enter(); });
        n = userdb::UserDb::counters();
        panel->removeFromParent();
        floor.time([&] { entryfloor::runStatements(statements); });
    }
    entryfloor::report(state, entry, floor, double(n.opens), double(n.statements));
    workdone::expect(state, double(statements.size()), "statements of an entry");
    state.SetLabel("song select entry, every song opened before, over its " + std::to_string(statements.size()) +
                   " statements in one transaction");
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_LiveSelectEntryOverFloor)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ArrowStepFrames(benchmark::State& state) {
    World& w = world();
    w.use(w.openedDb);
    Base* layer = runBase();
    NodeGameLiveMusicSelect* panel = NodeGameLiveMusicSelect::createWithParent(layer);
    layer->addChild(panel, 1);
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60.0f);  // the opening turn and slide
    constexpr int kFrames = 10000;
    int steps = 0;
    double totalMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            if (panel->musicSelector->canAction()) {
                panel->onRight(nullptr);
                ++steps;
            }
            director->mainLoop(1.0f / 60.0f);
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = double(kFrames) * double(state.iterations());
    workdone::expect(state, steps, "arrow steps");
    state.counters["us_per_frame"] = totalMs * 1000.0 / frames;
    state.counters["steps"] = double(steps);
    char label[160];
    std::snprintf(label, sizeof label, "%d frames of back-to-back arrow steps over %zu song rows", kFrames,
                  panel->musicSelector->musicList.size());
    state.SetLabel(label);
    director->reset();
}
BENCHMARK(BM_ArrowStepFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NewSongCheckAllOpened(benchmark::State& state) {
    World& w = world();
    w.use(w.openedDb);
    engine::RefPtr<NodeGameLiveMusicSelect> panel(NodeGameLiveMusicSelect::create());
    panel->selectState = 1;
    panel->checkNewSongs();  // the master tables read once, as on the frames before
    userdb::UserDb::Counters n;
    double totalMs = 0.0;
    int endState = 0;
    for (auto _ : state) {
        panel->selectState = 1;
        userdb::UserDb::resetCounters();
        const auto start = std::chrono::steady_clock::now();
        panel->checkNewSongs();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        n = userdb::UserDb::counters();
        endState = panel->selectState;
    }
    state.counters["ms_per_check"] = totalMs / double(state.iterations());
    benchplayer::reportDatabaseCounters(state, n);
    char label[160];
    std::snprintf(label, sizeof label, "new-song check over %d title rows, every one open: state %d after it",
                  kSongs * kLevels, endState);
    state.SetLabel(label);
}
BENCHMARK(BM_NewSongCheckAllOpened)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
