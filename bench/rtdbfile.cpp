// The realtime database's persisted file on a team board of 10,000 and 20,000 messages:
//   - the launch's main-thread CPU (the app and its database made, persistence switched on, the
//     first frame's main-thread queue drained) with the board in the file, against the same launch
//     with no file: "launch_over_empty" (1 when the main thread does not read the board); the
//     database thread's read of the board until it is in memory is printed beside it (monotonic,
//     "worker_read_ms"), with the first start that takes over a file of the former form as well
//     ("takeover_read_ms"), and the main thread's CPU for what the launch did before, the former
//     file read and parsed before the first frame ("former_main_read_ms");
//   - one post on the 10,000-message board, until its completion (the append to the log), against
//     the whole-file rewrite each post made before (the tree written through a synced temporary
//     file): "post_over_rewrite", monotonic, as the work is on the database thread; a compaction
//     of the board is timed too ("compaction_ms"), with the posts between two compactions and the
//     post's cost with its share of the compactions ("amortized_post_over_rewrite").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchPlayer.h"
#include "Ratio.h"
#include "platform/FileUtils.h"
#include "platform/MainThread.h"
#include "platform/rtdb/RealtimeDatabase.h"

namespace {

using engine::DbValue;
using engine::RealtimeDatabase;

constexpr const char* kBoard = "message_board/12_3";

// A board as the coop screen keeps it: keys that sort in the order of posting, a message each.
DbValue boardTree(int messages) {
    DbValue board = DbValue::object();
    static const char* const kMembers[] = {"u1", "u2", "u3", "u4", "u5"};
    for (int i = 0; i < messages; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "-Nbench%013d", i);
        const std::string from = kMembers[i % 5];
        board[key] = DbValue{{"s", 1711940400 - 600 + i % 600}, {"t", i % 4 == 2 ? 20 : 999}, {"tm", 1},
                             {"u", from}, {"ut", ""}, {"h", "name " + from}, {"m", "message " + std::to_string(i)},
                             {"lc", 1003}, {"ls", 0}};
    }
    return DbValue{{"message_board", {{"12_3", board}}}};
}

// The launch's part: what the app delegate's realtime-database step does, then a first drain.
void launch() {
    engine::DbApp* app = engine::DbApp::create();
    RealtimeDatabase::getInstance(app)->setPersistenceEnabled(true);
    engine::MainThread::drain();
}

RealtimeDatabase* database() { return RealtimeDatabase::getInstance(engine::DbApp::getInstance()); }

void BM_LaunchWithAPersistedBoard(benchmark::State& state) {
    const int messages = static_cast<int>(state.range(0));
    engine::MainThread::markMainThread();
    const std::string withBoard = benchplayer::freshFolder("rtdbfile-board") + "/";
    const std::string empty = benchplayer::freshFolder("rtdbfile-empty") + "/";
    const DbValue tree = boardTree(messages);
    const std::string file = RealtimeDatabase::persistenceFileIn(withBoard);
    if (!RealtimeDatabase::writePersistedTree(file, tree)) std::abort();
    const std::string former = withBoard + "rtdb_default.json";
    const std::string formerText = tree.dump();
    auto* fu = engine::FileUtils::getInstance();
    const std::string formerCopy = empty + "former.json";  // a name the database does not read
    if (!fu->writeStringToFile(formerText, formerCopy)) std::abort();

    ratio::Rounds boardRounds, emptyRounds;
    ratio::Rounds workerRead(CLOCK_MONOTONIC), takeoverRead(CLOCK_MONOTONIC), formerMainRead;
    for (auto _ : state) {
        fu->setWritablePath(withBoard);
        boardRounds.time(launch);
        workerRead.time([] { database()->waitIdle(); });
        engine::DbApp::destroyAll();

        fu->setWritablePath(empty);
        emptyRounds.time(launch);
        database()->waitIdle();
        engine::DbApp::destroyAll();

        // The first start after the change: the former file taken over (and the log put back).
        std::filesystem::remove(file);
        std::FILE* out = std::fopen(former.c_str(), "wb");
        if (!out || std::fwrite(formerText.data(), 1, formerText.size(), out) != formerText.size()) std::abort();
        std::fclose(out);
        fu->setWritablePath(withBoard);
        launch();
        takeoverRead.time([] { database()->waitIdle(); });
        engine::DbApp::destroyAll();
        if (std::filesystem::exists(former)) std::abort();
        engine::MainThread::drain();

        formerMainRead.time([&] {
            const DbValue parsed = DbValue::parse(fu->getStringFromFile(formerCopy), nullptr, false);
            benchmark::DoNotOptimize(parsed.size());
        });
    }
    state.counters["launch_over_empty"] = ratio::of(boardRounds, emptyRounds);
    state.counters["launch_main_ms"] = boardRounds.medianMs();
    state.counters["launch_empty_ms"] = emptyRounds.medianMs();
    state.counters["worker_read_ms"] = workerRead.medianMs();
    state.counters["takeover_read_ms"] = takeoverRead.medianMs();
    state.counters["former_main_read_ms"] = formerMainRead.medianMs();
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
    state.SetLabel(std::to_string(messages) + " messages in the file");
}

void BM_PostOnA10000MessageBoard(benchmark::State& state) {
    constexpr int kMessages = 10000;
    engine::MainThread::markMainThread();
    const std::string home = benchplayer::freshFolder("rtdbfile-post") + "/";
    const DbValue tree = boardTree(kMessages);
    const std::string file = RealtimeDatabase::persistenceFileIn(home);
    if (!RealtimeDatabase::writePersistedTree(file, tree)) std::abort();
    auto* fu = engine::FileUtils::getInstance();
    fu->setWritablePath(home);
    launch();
    RealtimeDatabase* db = database();
    db->waitIdle();
    engine::DbReference board = db->getReference(kBoard);
    const std::string rewritten = home + "rewritten.json";
    const DbValue message{{"s", 1711940400}, {"t", 999}, {"tm", 1}, {"u", "me"}, {"ut", ""},
                          {"h", "name me"}, {"m", "a new message"}, {"lc", 1003}, {"ls", 0}};

    ratio::Rounds posts(CLOCK_MONOTONIC), rewrites(CLOCK_MONOTONIC), compactions(CLOCK_MONOTONIC);
    for (auto _ : state) {
        posts.time([&] { board.pushChild().setValue(message).wait(); });
        // What each post did before: the whole tree written through a synced temporary file.
        rewrites.time([&] {
            if (!fu->writeStringToFile(tree.dump(), rewritten)) std::abort();
        });
        compactions.time([&] {
            if (!RealtimeDatabase::writePersistedTree(rewritten, tree)) std::abort();
        });
    }
    const size_t compacted = std::filesystem::file_size(rewritten);
    const std::string line = DbValue::array({DbValue::array({std::string(kBoard) + "/-Nbench0000000000000", message})}).dump();
    // A compaction follows once the log has grown by the size of the last one.
    const double postsPerCompaction = static_cast<double>(compacted) / static_cast<double>(line.size() + 1);
    const double amortized = posts.median() + compactions.median() / postsPerCompaction;
    state.counters["post_over_rewrite"] = ratio::of(posts, rewrites);
    state.counters["amortized_post_over_rewrite"] = rewrites.median() > 0 ? amortized / rewrites.median() : 0.0;
    state.counters["post_ms"] = posts.medianMs();
    state.counters["rewrite_ms"] = rewrites.medianMs();
    state.counters["compaction_ms"] = compactions.medianMs();
    state.counters["posts_per_compaction"] = postsPerCompaction;
    state.SetLabel("10000 messages, one post a round");
    engine::DbApp::destroyAll();
    engine::MainThread::drain();
}

}  // namespace

BENCHMARK(BM_LaunchWithAPersistedBoard)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_PostOnA10000MessageBoard)->Unit(benchmark::kMillisecond)->Iterations(30);
