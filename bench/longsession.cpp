// The long session: the main road's loop (tools/devserver/road.script from its markstatus to its
// last idle home: the live select, a live on autoplay, the result pages and home again) played 5
// and 50 times in one runner process under --fast, as scripts/run plays the road: a fresh
// development profile, the development server in this process (its clock the wall's, as in a
// server's program of its own), the runner a child process. Each session must play every live (a
// summary line for each, the runner ending well: no clock alert, no step that did not come).
//
//   peak_rss_mb_5, peak_rss_mb_50  the runner's peak resident memory, as the kernel counts it
//   peak_rss_50_over_5             the long session's peak against the short one's (goal <= 1.2)
//   lives_5, lives_50              the lives played (summary lines)
//   wall_s_5, wall_s_50            the sessions' wall time
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchPlayer.h"
#include "BenchRoad.h"
#include "DevServer.h"
#include "MainRoad.h"
#include "WorkDone.h"

namespace {

using benchroad::kBinary;

// The road's boot lines (to its first idle home) and its loop, as the script gives them.
struct RoadParts {
    std::string boot;
    std::string loop;
};

RoadParts roadParts() {
    RoadParts parts;
    std::istringstream lines(devserver::mainRoadScript());
    std::string* into = &parts.boot;
    for (std::string line; std::getline(lines, line);) {
        if (line == "markstatus") into = &parts.loop;
        if (line == "quit") break;
        *into += line + "\n";
    }
    return parts;
}

struct Session {
    long peakKb = 0;
    int lives = 0;
    double wallSeconds = 0;
    std::string failure;  // empty when the session ended well
};

// Runs a child program with its output to outPath, in Japan's zone; its exit status and peak
// resident memory.
bool runChild(const std::vector<std::string>& args, const std::string& outPath, int& status, long& peakKb) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(126);
        ::setenv("TZ", "JST-9", 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return false;
    peakKb = usage.ru_maxrss;
    return true;
}

int countLines(const std::string& path, const std::string& prefix) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

std::string firstLine(const std::string& path, const std::string& prefix) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

// A session of `loops` lives on a fresh profile against the server at url.
Session playSession(const std::string& dir, const std::string& url, int loops) {
    Session session;
    const std::string home = dir + "/profile" + std::to_string(loops);
    const std::string assets = kBinary + "/devcontent";
    const std::string script = dir + "/session" + std::to_string(loops) + ".script";
    const std::string out = dir + "/session" + std::to_string(loops) + ".out";
    int status = -1;
    long ignored = 0;
    if (!runChild({kBinary + "/tools/sevenlane_devserver", "profile", "--home", home, "--assets", assets}, out, status,
                  ignored) ||
        status != 0) {
        session.failure = "the profile could not be made";
        return session;
    }
    const RoadParts parts = roadParts();
    {
        std::ofstream text(script);
        text << parts.boot;
        for (int i = 0; i < loops; ++i) text << parts.loop;
        text << "quit\n";
    }
    const auto start = std::chrono::steady_clock::now();
    if (!runChild({kBinary + "/sevenlane", "--home", home, "--assets", assets, "--placeholders", "--local-server", url,
                   "--script", script, "--fast"},
                  out, status, session.peakKb)) {
        session.failure = "the runner did not start";
        return session;
    }
    session.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    session.lives = countLines(out, "live ");
    if (status != 0) session.failure = "the runner stopped: " + firstLine(out, "error: ");
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return session;
}

void BM_LongSession(benchmark::State& state) {
    constexpr int kShort = 5;
    constexpr int kLong = 50;
    const std::string dir = benchplayer::freshFolder("longsession");
    devserver::DevServer::Options serverOptions;
    serverOptions.privateKeyPem = benchroad::developmentKey();
    devserver::DevServer server(serverOptions);
    Session shortSession, longSession;
    for (auto _ : state) {
        shortSession = playSession(dir, server.baseUrl(), kShort);
        longSession = playSession(dir, server.baseUrl(), kLong);
    }
    if (!shortSession.failure.empty()) workdone::fail(state, "5 lives: " + shortSession.failure);
    if (!longSession.failure.empty()) workdone::fail(state, "50 lives: " + longSession.failure);
    workdone::expect(state, shortSession.lives, "lives of the short session", kShort);
    workdone::expect(state, longSession.lives, "lives of the long session", kLong);
    state.counters["peak_rss_mb_5"] = double(shortSession.peakKb) / 1024.0;
    state.counters["peak_rss_mb_50"] = double(longSession.peakKb) / 1024.0;
    state.counters["peak_rss_50_over_5"] =
        shortSession.peakKb > 0 ? double(longSession.peakKb) / double(shortSession.peakKb) : 0.0;
    state.counters["lives_5"] = shortSession.lives;
    state.counters["lives_50"] = longSession.lives;
    state.counters["wall_s_5"] = shortSession.wallSeconds;
    state.counters["wall_s_50"] = longSession.wallSeconds;
    state.SetLabel("the road's loop 5 and 50 times in one runner under --fast, fresh profiles");
}
BENCHMARK(BM_LongSession)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
