// Where a benchmark keeps its player: a fresh folder under /tmp, and the engine pointed at it the
// way the benchmarks need (the writable path, the packaged assets beside it when asked, the
// player's clock in Japan's zone pinned at one moment).
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Scene.h"

namespace benchplayer {

// The folders made by freshFolder, removed at the program's end (after the objects made since the
// first of them, and after the player database's connection is closed).
struct FreshFolders {
    std::vector<std::string> made;
    ~FreshFolders() {
        std::error_code ec;
        for (const std::string& dir : made) std::filesystem::remove_all(dir, ec);
    }
};

// A fresh folder "/tmp/sevenlane-bench-NAME-XXXXXX" (no "/" at its end), removed at the program's
// end when still there; stops the program when none can be made.
inline std::string freshFolder(const std::string& name) {
    static FreshFolders folders;
    std::string pattern = "/tmp/sevenlane-bench-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    folders.made.push_back(pattern);
    return pattern;
}

// A fresh folder as the writable path ("DIR/"), with "DIR/assets/" as the assets root when
// assets is set, and the clock in Japan's zone pinned at now. Returns DIR.
inline std::string freshPlayer(const std::string& name, time_t now, bool assets = false) {
    const std::string dir = freshFolder(name);
    engine::FileUtils::getInstance()->setWritablePath(dir + "/");
    if (assets) engine::FileUtils::getInstance()->setAssetsRoot(dir + "/assets/");
    engine::Clock::setZone("JST-9");
    engine::Clock::pin(now);
    return dir;
}

// The player database file copied from `from` to `to` as a whole: the kept connection checkpointed
// and closed first (the file then holds every commit), no -wal, -shm or -journal left beside `to`;
// the next statement opens the database afresh. A file that keeps a log with commits beside it
// (the copy would miss them) or a copy that fails stops the benchmark.
inline void copyDatabase(const std::string& from, const std::string& to) {
    if (!userdb::UserDb::checkpointAndClose()) std::abort();
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(to + suffix, ec);
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) std::abort();
}

// A plain Base as the main layer of the director's running scene, one frame run: the owner of
// the panels a benchmark builds.
inline Base* runningBase() {
    engine::Scene* scene = engine::Scene::create();
    Base* base = Base::create();
    scene->addChild(base);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    return base;
}

// The player database's counters of a step: db_opens, db_statements, db_write_transactions.
inline void reportDatabaseCounters(benchmark::State& state, const userdb::UserDb::Counters& n) {
    state.counters["db_opens"] = double(n.opens);
    state.counters["db_statements"] = double(n.statements);
    state.counters["db_write_transactions"] = double(n.writeTransactions);
}

// A fresh director (the scenes before and their nodes gone) running a plain Base as above.
inline Base* freshRunningBase() {
    engine::Director::getInstance()->reset();
    return runningBase();
}

}  // namespace benchplayer
