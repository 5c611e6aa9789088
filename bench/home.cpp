// The home screen's entry on the real encrypted player database against a loopback game server in
// this process that answers at once: a returning player (tutorial ended, a user id) with 20 idol
// groups (so 20 group name plates besides the default one), 5 teams and 100 presents waiting, on a
// quiet day (no news, no ranking or coop event, no backup due, purchase recovery off).
//
// BM_HomeEntryToIdle: from Manager::gotoScene(0) to the chain at rest at step 200, the friend
//   summary asked as on the first entry of a run. The time is the main thread's own work (the
//   frames run until the chain rests), without the waits for the server's replies; the counters
//   give the frames run and the keyed database opens per entry.
// BM_SetUpUi: the screen alone (Top::setUpUi on an entered home that ran no chain), with its
//   database opens.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "BenchPlayer.h"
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
#include "platform/MainThread.h"
#include "scenes/top/Top.h"

namespace {

constexpr time_t kNow = 1711940400;  // 2024-04-01 12:00 JST
constexpr float kFrame = 1.0f / 60.0f;

// A home whose entry runs no chain: the screen is built by the benchmark.
class BareTop : public Top {
public:
    static BareTop* create() { return engine::createWithInit<BareTop>(); }
    void onEnter() override { Base::onEnter(); }
};

struct World {
    httplib::Server server;
    std::thread thread;

    World() {
        const std::string dir = benchplayer::freshPlayer("home", kNow);
        engine::Config::setPlaceholderPictures(true);
        engine::MainThread::markMainThread();

        const BenchTables table(dir);
        std::string ranks, cards, members, groups;
        ranks = BenchTables::userRankRows();
        for (int i = 1; i <= 12; ++i) {
            cards += (i > 1 ? "," : "") + std::string("{\"ID\":") + std::to_string(1000 + i) +
                     ",\"TYPE\":1,\"RARE\":2,\"NO\":" + std::to_string(i) + "}";
            if (i <= 7) members += (i > 1 ? "," : "") + std::string("{\"CHARA_ID\":") + std::to_string(1000 + i) + "}";
        }
        for (int g = 1; g <= 20; ++g) groups += (g > 1 ? "," : "") + std::string("{\"ID\":") + std::to_string(g) + "}";
        table("master_user_rank.json", ranks);
        table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40},{\"RARE\":2,\"LEVEL_MAX\":40,"
                                  "\"EVO_LEVEL_MAX\":50}");
        table("master_chara.json", cards);
        table("master_first_members.json", members);
        table("master_group.json", groups);

        DataUser* user = DataUser::getInstance();
        user->sqliteCreateNewPlayerTables(int(kNow));
        Record info = user->userInfo_get();
        info["USER_ID"] = "U-1";
        user->userInfo_update(info);
        user->setUserStatus();
        user->isTutorialEnd = true;
        user->tutorialStep = -1;
        {
            userdb::Batch batch;
            for (int i = 0; i < 100; ++i)
                user->userPresent_insert({{"EVENT", "BENCH"}, {"EVENT_ID", i}, {"TITLE", "t"}, {"MESSAGE", "m"},
                                          {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 1}, {"STATUS", 0},
                                          {"SYSTEM_FIRST_TIME", int(kNow)}, {"SYSTEM_ACCESS_TIME", int(kNow)}});
        }
        if (user->userParty_get().size() != 5 || user->userPresent_get().size() != 100) std::abort();

        auto json = [](const char* body) {
            return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
        };
        server.Post("/info/info_android.php", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"info\":{\"now_review\":0,\"use_ssl\":0,\"version_app_ver\":12,\"currenttime\":" +
                                std::to_string(engine::Clock::now()) + ",\"version_res_ver\":0,\"status\":0}}",
                            "application/json");
        });
        server.Post("/api/v1/present/support/", json(R"({"status":"OK","presentsupport":[],"d":[]})"));
        server.Post("/api/v1/friend/summary/", json(R"({"status":"OK","summary":[]})"));
        server.Post("/api/v1/user/party/", json(R"({"status":"OK"})"));
        server.Get("/web/web_ver.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("news,0\nupdate,0\nsorry,0\n", "text/plain");
        });
        server.set_tcp_nodelay(true);
        const int port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string url = "http://127.0.0.1:" + std::to_string(port);
        Manager::setEnvHostsOverride(url, url + "/res/", url + "/web");
    }
    ~World() {
        server.stop();
        thread.join();
    }
};

World& world() {
    static World w;
    return w;
}

// Runs frames until the home rests; answers the main thread's time spent in frames.
double runToRest(unsigned int& frames) {
    using Clock = std::chrono::steady_clock;
    engine::Director* director = engine::Director::getInstance();
    double busy = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        const auto start = Clock::now();
        director->mainLoop(kFrame);
        busy += std::chrono::duration<double>(Clock::now() - start).count();
        ++frames;
        auto* top = dynamic_cast<Top*>(SceneRegistry::runningMainLayer());
        if (top && top->checkStep == 200 && engine::MainThread::workInFlight() == 0 &&
            engine::MainThread::pendingCount() == 0)
            return busy;
        // Waiting for a reply is not the main thread's work.
        if (engine::MainThread::workInFlight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    std::abort();
}

void enter(unsigned int& frames, double& busy) {
    DataUser::getInstance()->firstTopCheck = true;
    const auto start = std::chrono::steady_clock::now();
    Manager::gotoScene(0);
    busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    busy += runToRest(frames);
}

void BM_HomeEntryToIdle(benchmark::State& state) {
    world();
    unsigned int frames = 0;
    double busy = 0;
    enter(frames, busy);  // the first visit adds the name plates
    long long opens = 0;
    frames = 0;
    for (auto _ : state) {
        busy = 0;
        userdb::UserDb::resetCounters();
        enter(frames, busy);
        opens += userdb::UserDb::counters().opens;
        state.SetIterationTime(busy);
    }
    workdone::expect(state, frames, "frames run", double(state.iterations()));
    state.counters["db_opens_per_entry"] =
        benchmark::Counter(static_cast<double>(opens), benchmark::Counter::kAvgIterations);
    state.counters["frames_per_entry"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.SetLabel("20 groups, 5 teams, 100 presents; main-thread time to step 200");
}
BENCHMARK(BM_HomeEntryToIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A later visit (entry to the chain at rest) against its floor: the same statements on one
// connection in one transaction. Counts how often the screen was built in one visit.
void BM_HomeEntryOverFloor(benchmark::State& state) {
    world();
    unsigned int frames = 0;
    double busy = 0;
    enter(frames, busy);  // the first visit adds the name plates
    std::vector<entryfloor::Statement> statements;
    {
        entryfloor::StatementRecorder recorder;
        enter(frames, busy);
        statements = recorder.statements;
    }
    ratio::Rounds entry, floor;
    userdb::UserDb::Counters n;
    int backgrounds = 0;
    for (auto _ : state) {
        userdb::UserDb::resetCounters();
        entry.time([&] { enter(frames, busy); });
        n = userdb::UserDb::counters();
        backgrounds = 0;
        if (auto* top = dynamic_cast<Top*>(SceneRegistry::runningMainLayer()))
            for (engine::Node* child : top->getChildren()) backgrounds += child->getTag() == Top::kBackgroundTag;
        floor.time([&] { entryfloor::runStatements(statements); });
    }
    entryfloor::report(state, entry, floor, double(n.opens), double(n.statements));
    workdone::expect(state, backgrounds, "home screens built");
    workdone::expect(state, double(statements.size()), "statements of a visit");
    state.counters["screens_built_per_visit"] = backgrounds;
    state.SetLabel("home, a later visit to the chain at rest, over its " + std::to_string(statements.size()) +
                   " statements in one transaction");
}
BENCHMARK(BM_HomeEntryOverFloor)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_SetUpUi(benchmark::State& state) {
    world();
    long long opens = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* top = BareTop::create();
        engine::Director::getInstance()->replaceScene(SceneRegistry::wrap(top));
        engine::Director::getInstance()->mainLoop(kFrame);
        top->initValues();
        userdb::UserDb::resetCounters();
        state.ResumeTiming();
        top->setUpUi();
        state.PauseTiming();
        opens += userdb::UserDb::counters().opens;
        state.ResumeTiming();
    }
    state.counters["db_opens"] = benchmark::Counter(static_cast<double>(opens), benchmark::Counter::kAvgIterations);
    state.SetLabel("the screen of a player with 5 teams and 100 presents");
}
BENCHMARK(BM_SetUpUi)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
