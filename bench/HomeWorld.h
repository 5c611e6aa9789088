// The home of the home benchmarks: a returning player (tutorial ended, a user id) on the real
// encrypted player database with 20 idol groups, 5 teams and 100 presents waiting, against a
// loopback game server in this process that answers at once, on a quiet day (no news, no ranking
// or coop event, no backup due, purchase recovery off); and a visit run to the chain at rest.
#pragma once

#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "BenchPlayer.h"
#include "LoopbackServer.h"
#include "BenchTables.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Director.h"
#include "platform/MainThread.h"
#include "scenes/top/Top.h"

namespace homeworld {

// Builds one player and one loopback server on first use, then runs visits to the home scene
// against them. world() has to run before enter(), because its constructor prepares the database,
// the master tables and the host addresses that a visit relies on. enter() makes the scene change
// and hands over to runToRest(), which steps frames until the scene and its background work are at
// rest. Frame counts and seconds add up in the caller's variables.
inline constexpr time_t kNow = 1711940400;  // 2024-04-01 12:00 JST
inline constexpr float kFrame = 1.0f / 60.0f;

struct World {
    httplib::Server server;
    std::thread thread;
    // Atomic because the handler counts on a server thread while the benchmark may read it on its
    // own. It is not reset between visits.
    std::atomic<int> supportReports{0};  // the support-present reports the server answered

    World() {
        const std::string dir = benchplayer::freshPlayer("home", kNow);
        engine::Config::setPlaceholderPictures(true);
        engine::MainThread::markMainThread();

        const BenchTables table(dir);
        std::string ranks, cards, members, groups;
        ranks = BenchTables::userRankRows();
        // Cards 1001 to 1012, of which the first seven, 1001 to 1007, are also the first members.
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
            // The block ends the batch before the presents are counted below.
            userdb::Batch batch;
            for (int i = 0; i < 100; ++i)
                user->userPresent_insert({{"EVENT", "BENCH"}, {"EVENT_ID", i}, {"TITLE", "t"}, {"MESSAGE", "m"},
                                          {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 1}, {"STATUS", 0},
                                          {"SYSTEM_FIRST_TIME", int(kNow)}, {"SYSTEM_ACCESS_TIME", int(kNow)}});
        }
        // Stops here if the player is not of the intended size, since the timings would then
        // describe a smaller home.
        if (user->userParty_get().size() != 5 || user->userPresent_get().size() != 100) std::abort();

        // The handler keeps only the pointer, so a body must outlive the server; the string
        // literals passed below do.
        auto json = [](const char* body) {
            return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
        };
        // Built anew for each request, so that currenttime follows the engine's clock.
        server.Post("/info/info_android.php", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"info\":{\"now_review\":0,\"use_ssl\":0,\"version_app_ver\":12,\"currenttime\":" +
                                std::to_string(engine::Clock::now()) + ",\"version_res_ver\":0,\"status\":0}}",
                            "application/json");
        });
        server.Post("/api/v1/present/support/", [this](const httplib::Request&, httplib::Response& res) {
            ++supportReports;
            res.set_content(R"({"status":"OK","presentsupport":[],"d":[]})", "application/json");
        });
        server.Post("/api/v1/friend/summary/", json(R"({"status":"OK","summary":[]})"));
        server.Post("/api/v1/user/party/", json(R"({"status":"OK"})"));
        server.Get("/web/web_ver.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("news,0\nupdate,0\nsorry,0\n", "text/plain");
        });
        // Comes after every route, because the server's thread reads the handlers from here on.
        benchserver::serveAndPointTheGameAtIt(server, thread);
    }
    ~World() {
        // Stopping makes the listening call return; without it the join would wait forever.
        server.stop();
        thread.join();
    }
};

inline World& world() {
    static World w;
    return w;
}

// Runs frames until the home rests; answers the main thread's time spent in frames.
inline double runToRest(unsigned int& frames) {
    using Clock = std::chrono::steady_clock;
    engine::Director* director = engine::Director::getInstance();
    double busy = 0;
    // The bound turns a home that never rests into an abort instead of an endless run.
    for (int guard = 0; guard < 100000; ++guard) {
        const auto start = Clock::now();
        director->mainLoop(kFrame);
        // Wall time of the frame alone, in seconds; the sleep below falls outside it.
        busy += std::chrono::duration<double>(Clock::now() - start).count();
        ++frames;
        auto* top = dynamic_cast<Top*>(SceneRegistry::runningMainLayer());
        // The step alone is not enough: a job in flight or a queued callback would spill into the
        // next visit's time.
        if (top && top->checkStep == 200 && engine::MainThread::workInFlight() == 0 &&
            engine::MainThread::pendingCount() == 0)
            return busy;
        // Waiting for a reply is not the main thread's work.
        if (engine::MainThread::workInFlight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    std::abort();
}

// Adds to both totals without clearing them: a scene change of 2 ms and three frames of 4 ms raise
// busy by 0.014 and frames by 3.
inline void enter(unsigned int& frames, double& busy) {
    DataUser::getInstance()->firstTopCheck = true;
    const auto start = std::chrono::steady_clock::now();
    Manager::gotoScene(0);
    busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    busy += runToRest(frames);
}

}  // namespace homeworld
