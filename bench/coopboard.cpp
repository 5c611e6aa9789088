// The coop team board: its store over the engine's realtime database and the board panel's lists.
//   - round trip of 1,000 posts (post -> the store's listener -> "FBD_EVENT_RECEIVE_MESSAGE" on the
//     main thread), persistence off and on (on: every write rewrites the file), against the bare
//     layer (a pushed child and a main-thread child listener): "store_over_layer";
//   - attaching the store to a node that already holds 5,000 children until the last event has
//     been dispatched, against a bare main-thread child listener: "attach_over_layer";
//   - ingest of 1,000, 5,000 and 10,000 messages into an attached board, with the frame that places
//     the rows (older rows move up once a frame, not once a message): "per_message_over_1000" (the
//     time per message over that of 1,000 messages in the same run; goal at 10,000: at most 1.2),
//     and against the same number of rows built bare into one node (a row, two labels and a
//     leader-card icon each, nothing moved): "ingest_over_rows", with the node and action counts
//     (the board makes only the rows near sight, so it beats the bare rows by far);
//   - a visit with 10,000 messages on the board (the history read at the entry, the first load,
//     a scroll of the list of all messages to its top, the tabs to the players' and the automatic
//     messages each scrolled to the top, and the home after it until the board's tree is freed),
//     each frame timed: "worst_frame_ms" (the median of the visits' worst frames; goal 16.7), and
//     the resident memory the board adds per message while it shows them, freed memory given
//     back to the system first: "bytes_per_message" (goal 2,000);
//   - one frame of a board of 10,000 rows with their ages, against a frame of the same board with
//     its own step (the rows near sight and their ages) paused: "frame_over_paused".
// Times per message and totals are printed with each figure (see Ratio.h for the rounds; the
// ingest has seven rounds, as its figures at 10,000 messages spread with the memory they take).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <functional>
#include <string>
#include <vector>

#include "BenchPlayer.h"
#include "BenchTables.h"
#include "Ratio.h"
#include "WorkDone.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/ActionManager.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/MainThread.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/coop/NodeGameCoopEventMessage.h"
#include "widgets/NodeCommonFriendButton.h"

namespace {

using engine::DbValue;
using T = BoardColumnType;

constexpr time_t kNow = 1711940400;  // 2024-04-01 12:00 JST
constexpr float kFrame = 1.0f / 60.0f;
const char* const kMembers[] = {"me", "u1", "u2", "u3", "u4", "u5"};

void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("coopboard", kNow);
    const BenchTables table(dir);
    table("master_user_rank.json", BenchTables::userRankRows());
    table("master_chara.json", "{\"ID\":1003,\"TYPE\":1,\"RARE\":1,\"NO\":1,\"LIFE_INIT\":100}");
    table("master_first_members.json", "{\"CHARA_ID\":1003}");
    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->isTutorialEnd = true;
    engine::MainThread::markMainThread();
}

engine::RealtimeDatabase* freshDatabase(bool persistence) {
    FirebaseDatabaseController::getInstance()->removeAllHandle("message_board", "");
    engine::DbApp::destroyAll();
    engine::MainThread::drain();
    engine::RealtimeDatabase* db = engine::RealtimeDatabase::getInstance(engine::DbApp::create());
    db->setPersistenceEnabled(persistence);
    return db;
}

// Frames of the main thread's queue until done() holds (the worker's hand-overs run).
void pumpUntil(engine::RealtimeDatabase* db, const std::function<bool()>& done) {
    while (!done()) {
        db->waitIdle();
        engine::MainThread::drain();
    }
}

RecordList columnTable() {
    RecordList table;
    for (auto [key, type] : std::vector<std::pair<const char*, T>>{{"s", T::Integer}, {"t", T::Integer}, {"tm", T::Integer},
                                                                   {"u", T::Text},    {"ut", T::Text},    {"h", T::Text},
                                                                   {"m", T::Text},    {"lc", T::Integer}, {"ls", T::Integer}})
        table.push_back({{"key", key}, {"type", static_cast<int>(type)}});
    return table;
}

// Message i of a board: players' messages of others and the own, gifts and live results in turn.
Record boardMessage(int i) {
    static const int kKinds[] = {999, 999, 20, 11};
    const int kind = kKinds[i % 4];
    const std::string from = i % 4 == 1 ? "me" : kMembers[1 + i % 5];
    return {{"s", static_cast<int>(kNow) - 600 + i % 600}, {"t", kind}, {"tm", 1}, {"u", from}, {"ut", ""},
            {"h", "name " + from}, {"m", "message " + std::to_string(i)}, {"lc", 1003}, {"ls", 0}};
}

RecordList columnsOf(const Record& message) {
    RecordList columns;
    for (const Record& column : columnTable()) {
        const std::string key = records::textOf(column, "key");
        columns.push_back(FirebaseDatabaseController::column(key, static_cast<T>(records::intOf(column, "type")),
                                                             message.at(key)));
    }
    return columns;
}

int countNodes(engine::Node* node) {
    int n = 1;
    for (engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

// ============================================================================== the store

void BM_RoundTripOf1000Posts(benchmark::State& state) {
    preparePlayer();
    const bool persistence = state.range(0) != 0;
    constexpr int kPosts = 1000;
    engine::RealtimeDatabase* db = freshDatabase(persistence);
    FirebaseDatabaseController* store = FirebaseDatabaseController::getInstance();
    store->setColumnData("message_board", columnTable());
    int received = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener(FirebaseDatabaseController::kReceiveEvent,
                                                        [&received](engine::EventCustom*) { ++received; });
    std::vector<RecordList> posts;
    for (int i = 0; i < kPosts; ++i) posts.push_back(columnsOf(boardMessage(i)));
    const DbValue value = FirebaseDatabaseController::messageValue(posts[0]);
    ratio::Rounds subject(CLOCK_MONOTONIC), layer(CLOCK_MONOTONIC);
    int round = 0;
    for (auto _ : state) {
        const std::string key = std::to_string(++round);
        store->setupMessageHandle("message_board", key);
        received = 0;
        subject.time([&] {
            for (const RecordList& columns : posts) store->postMessage("message_board", key, columns, [](bool) {});
            pumpUntil(db, [&] { return received == kPosts; });
        });
        store->removeAllHandle("message_board", key);
        db->getReference("message_board/" + key).removeValue();

        int counted = 0;
        engine::DbReference raw = db->getReference("raw/" + key);
        engine::DbMainThreadChildListener bare([&counted](const engine::DbSnapshot&, const std::string&) { ++counted; });
        raw.addChildListener(&bare);
        layer.time([&] {
            for (int i = 0; i < kPosts; ++i) raw.pushChild().setValue(value);
            pumpUntil(db, [&] { return counted == kPosts; });
        });
        raw.removeChildListener(&bare);
        raw.removeValue();
        db->waitIdle();
        engine::MainThread::drain();
    }
    dispatcher->removeEventListener(listener);
    state.counters["store_over_layer"] = ratio::of(subject, layer);
    state.counters["total_ms"] = subject.medianMs();
    state.counters["per_post_us"] = subject.medianUs() / kPosts;
    state.counters["layer_ms"] = layer.medianMs();
    state.counters["posts"] = kPosts;
    state.SetLabel(std::string("1,000 posts, round trip to the main thread, persistence ") + (persistence ? "on" : "off"));
    freshDatabase(false);
}

void BM_AttachTo5000Children(benchmark::State& state) {
    preparePlayer();
    constexpr int kChildren = 5000;
    engine::RealtimeDatabase* db = freshDatabase(false);
    FirebaseDatabaseController* store = FirebaseDatabaseController::getInstance();
    store->setColumnData("message_board", columnTable());
    for (int i = 0; i < kChildren; ++i)
        db->remotePush("message_board/5_1", FirebaseDatabaseController::messageValue(columnsOf(boardMessage(i))));
    db->waitIdle();
    int received = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener(FirebaseDatabaseController::kReceiveEvent,
                                                        [&received](engine::EventCustom*) { ++received; });
    ratio::Rounds subject(CLOCK_MONOTONIC), layer(CLOCK_MONOTONIC);
    for (auto _ : state) {
        received = 0;
        subject.time([&] {
            store->setupMessageHandle("message_board", "5_1");
            pumpUntil(db, [&] { return received == kChildren; });
        });
        store->removeAllHandle("message_board", "5_1");
        int counted = 0;
        engine::DbReference node = db->getReference("message_board/5_1");
        engine::DbMainThreadChildListener bare([&counted](const engine::DbSnapshot&, const std::string&) { ++counted; });
        layer.time([&] {
            node.addChildListener(&bare);
            pumpUntil(db, [&] { return counted == kChildren; });
        });
        node.removeChildListener(&bare);
        db->waitIdle();
        engine::MainThread::drain();
    }
    dispatcher->removeEventListener(listener);
    state.counters["attach_over_layer"] = ratio::of(subject, layer);
    state.counters["total_ms"] = subject.medianMs();
    state.counters["per_message_us"] = subject.medianUs() / kChildren;
    state.counters["layer_ms"] = layer.medianMs();
    state.counters["children"] = kChildren;
    state.SetLabel("attach to a node of 5,000 children until the last event");
    freshDatabase(false);
}

// ============================================================================== the lists

// A running scene whose main layer holds an attached board (entered in room 5, team 1, the
// battle running, every list shown in turn by the mode 3).
NodeGameCoopEventMessage* attachedBoard(Base*& layer) {
    preparePlayer();
    freshDatabase(false);
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    layer = Base::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    director->mainLoop(kFrame);
    DataServer* server = DataServer::getInstance();
    server->coopEventStatusData = {{"ENTRY", 1}, {"started", 1}, {"finished", 0}, {"cooproom_id", 5}, {"team_id", 1}};
    server->coopEventUserDataList.clear();
    for (const char* id : kMembers)
        server->coopEventUserDataList.push_back(
            {{"userid", id}, {"username", std::string("name ") + id}, {"team_id", 1}, {"lcharaid", 1003}, {"lcharastatus", 0}});
    DataUser* user = DataUser::getInstance();
    Record info = user->userInfo_get();
    info["USER_ID"] = "me";
    info["USER_NAME"] = "Me";
    user->userInfo_update(info);
    NodeGameCoopEventMessage* board = NodeGameCoopEventMessage::createWithParent(layer);
    layer->addChild(board, 1);
    pumpUntil(engine::RealtimeDatabase::getInstance(engine::DbApp::getInstance()), [] { return true; });
    board->listMode = 3;
    board->onModifyListFromMode(3);
    board->firstLoadDone = true;
    return board;
}

// The least the same rows cost: each a row node with two labels and a leader-card icon, built
// into one node in the scene, nothing moved.
void bareRows(Base* layer, engine::Node* holder, const std::vector<Record>& messages) {
    for (const Record& message : messages) {
        for (int view = 0; view < 2; ++view) {
            engine::Node* row = engine::Node::create();
            row->setContentSize(engine::Size(440, 70));
            row->setPosition(10, 35);
            holder->addChild(row);
            engine::Label* name = Manager::getCommonLbl(12);
            name->setString(records::textOf(message, "h"));
            row->addChild(name, 2);
            engine::Label* text = Manager::getCommonLbl(12);
            text->setString(records::textOf(message, "m"));
            row->addChild(text, 2);
            row->addChild(NodeCommonFriendButton::createWithParentNode(layer, nullptr, message, 54), 3);
        }
    }
}

// One ingest of the messages into a fresh attached board, timed with the frame that places the
// rows; the rows of the list of all messages then.
double ingestRound(const std::vector<Record>& messages, ratio::Rounds& ingest, Base*& layer,
                   NodeGameCoopEventMessage*& board) {
    board = attachedBoard(layer);
    engine::Director* director = engine::Director::getInstance();
    ingest.time([&] {
        for (const Record& message : messages) board->setListDataDo(message);
        director->mainLoop(kFrame);
    });
    return static_cast<double>(board->rowCounts[3]);
}

void BM_IngestIntoAnAttachedBoard(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int kBaseline = 1000;
    std::vector<Record> messages, baseline;
    for (int i = 0; i < n; ++i) messages.push_back(boardMessage(i));
    for (int i = 0; i < kBaseline; ++i) baseline.push_back(boardMessage(i));
    ratio::Rounds ingest, small, bare;
    int nodes = 0;
    ssize_t actions = 0;
    for (auto _ : state) {
        Base* layer = nullptr;
        NodeGameCoopEventMessage* board = nullptr;
        if (!workdone::expect(state, ingestRound(baseline, small, layer, board), "rows of 1,000 messages", kBaseline))
            break;
        engine::Director::getInstance()->reset();
        if (!workdone::expect(state, ingestRound(messages, ingest, layer, board), "rows of the messages", n)) break;
        nodes = countNodes(board);
        actions = engine::Director::getInstance()->getActionManager()->getNumberOfRunningActions();
        board->removeFromParent();
        engine::Node* holder = engine::Node::create();
        layer->addChild(holder);
        bare.time([&] { bareRows(layer, holder, messages); });
        engine::Director::getInstance()->reset();
    }
    const double perMessage = ingest.medianUs() / n;
    state.counters["per_message_over_1000"] = perMessage / (small.medianUs() / kBaseline);
    state.counters["ingest_over_rows"] = ratio::of(ingest, bare);
    state.counters["total_ms"] = ingest.medianMs();
    state.counters["per_message_us"] = perMessage;
    state.counters["rows_ms"] = bare.medianMs();
    state.counters["messages"] = n;
    state.counters["nodes"] = nodes;
    state.counters["actions"] = static_cast<double>(actions);
    state.SetLabel(std::to_string(n) + " messages into an attached board");
    freshDatabase(false);
}

// The process's resident memory in bytes, after the allocator gave its free memory back.
double residentBytes() {
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double nowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

void BM_VisitWith10000Messages(benchmark::State& state) {
    constexpr int kMessages = 10000;
    preparePlayer();
    std::vector<double> worsts, bytes;
    double entryMs = 0, leaveMs = 0, framesRun = 0, madeRows = 0, nodes = 0;
    for (auto _ : state) {
        engine::RealtimeDatabase* db = freshDatabase(false);
        for (int i = 0; i < kMessages; ++i)
            db->remotePush("message_board/5_1", FirebaseDatabaseController::messageValue(columnsOf(boardMessage(i))));
        db->waitIdle();
        engine::Director* director = engine::Director::getInstance();
        Base* layer = benchplayer::freshRunningBase();
        DataServer* server = DataServer::getInstance();
        server->coopEventStatusData = {{"ENTRY", 1}, {"started", 1}, {"finished", 0}, {"cooproom_id", 5}, {"team_id", 1}};
        server->coopEventUserDataList.clear();
        for (const char* id : kMembers)
            server->coopEventUserDataList.push_back({{"userid", id}, {"username", std::string("name ") + id}, {"team_id", 1},
                                                     {"lcharaid", 1003}, {"lcharastatus", 0}});
        AppData::setInt("COOP_EVENT_MESSAGE_SHOW", 3);
        const double before = residentBytes();

        double worst = 0;
        int frames = 0;
        auto frame = [&](const std::function<void()>& also = {}) {
            const double start = nowSeconds();
            if (also) also();
            director->mainLoop(kFrame);
            const double ms = (nowSeconds() - start) * 1000.0;
            worst = std::max(worst, ms);
            ++frames;
            return ms;
        };
        NodeGameCoopEventMessage* board = nullptr;
        double entry = frame([&] {
            board = NodeGameCoopEventMessage::createWithParent(layer);
            layer->addChild(board, 1);
        });
        // The history comes from the database's worker; the wait for it is no frame's.
        while (board->receivedMessages.size() < static_cast<size_t>(kMessages) || !board->isFirstLoadDone()) {
            db->waitIdle();
            entry = std::max(entry, frame());
            if (frames > 600) break;
        }
        if (!workdone::expect(state, static_cast<double>(board->receivedMessages.size()), "messages on the board", kMessages))
            break;
        // The list of all messages to its top, then each tab's list shown and scrolled to its top.
        auto scrollToTop = [&](int view) {
            engine::ui::ScrollView* list = board->lists[static_cast<size_t>(view)];
            list->scrollToTop(1.0f, true);
            const float top = board->listHeight - list->getInnerContainerSize().height;
            for (int i = 0; i < 120 && list->getInnerContainerPosition().y > top; ++i) frame();
            for (int i = 0; i < 10; ++i) frame();
        };
        scrollToTop(3);
        // What a tab does (the bench has no tab pictures, so no tab buttons).
        auto showMode = [&](int mode) {
            board->listMode = mode;
            board->onModifyListFromMode(mode);
        };
        frame([&] { showMode(1); });  // the players' messages
        scrollToTop(1);
        frame([&] { showMode(3); });  // all again
        frame([&] { showMode(2); });  // the automatic ones
        scrollToTop(2);
        size_t made = 0;
        for (int view = 1; view <= 3; ++view) made += board->madeRows(view);
        const int treeNodes = countNodes(board);
        const double after = residentBytes();

        // The home after it: its frames until the coop scene's tree is freed.
        engine::Scene* home = engine::Scene::create();
        home->addChild(Base::create());
        double leave = frame([&] { director->replaceScene(home); });
        while (director->leavingNodes() > 0) leave = std::max(leave, frame());
        frame();

        worsts.push_back(worst);
        bytes.push_back((after - before) / kMessages);
        entryMs = entry;
        leaveMs = leave;
        framesRun = frames;
        madeRows = static_cast<double>(made);
        nodes = treeNodes;
        director->reset();
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["worst_frame_ms"] = median(worsts);
    state.counters["worst_frame_max_ms"] = worsts.empty() ? 0.0 : *std::max_element(worsts.begin(), worsts.end());
    state.counters["bytes_per_message"] = median(bytes);
    state.counters["entry_frame_ms"] = entryMs;
    state.counters["leave_frame_ms"] = leaveMs;
    state.counters["frames"] = framesRun;
    state.counters["made_rows"] = madeRows;
    workdone::expect(state, madeRows, "rows made on the board");
    state.counters["nodes"] = nodes;
    state.counters["messages"] = kMessages;
    state.SetLabel("a visit with 10,000 messages, from the entry to the home after it");
    freshDatabase(false);
}

void BM_FrameWith10000AgeRefreshes(benchmark::State& state) {
    Base* layer = nullptr;
    NodeGameCoopEventMessage* board = attachedBoard(layer);
    // Every message has two rows, each with one age: 5,000 messages hold 10,000 ages to keep fresh.
    for (int i = 0; i < 5000; ++i) board->setListDataDo(boardMessage(i));
    engine::Director* director = engine::Director::getInstance();
    engine::ActionManager* actions = director->getActionManager();
    for (int i = 0; i < 30; ++i) director->mainLoop(kFrame);  // past the slide-in
    size_t made = 0;
    for (int view = 1; view <= 3; ++view) made += board->madeRows(view);
    ratio::Rounds frame, paused;
    for (auto _ : state) {
        frame.time([&] { director->mainLoop(kFrame); });
        // The same frame without the board's own step (its rows and their ages).
        director->getScheduler()->pauseTarget(board);
        paused.time([&] { director->mainLoop(kFrame); });
        director->getScheduler()->resumeTarget(board);
    }
    state.counters["frame_over_paused"] = ratio::of(frame, paused);
    state.counters["frame_us"] = frame.medianUs();
    state.counters["paused_us"] = paused.medianUs();
    state.counters["refreshes"] = 10000;
    state.counters["made_rows"] = static_cast<double>(made);
    workdone::expect(state, static_cast<double>(made), "rows made on the board");
    state.counters["actions"] = static_cast<double>(actions->getNumberOfRunningActions());
    state.SetLabel("one frame of a board with 10,000 ages");
    director->reset();
    freshDatabase(false);
}

}  // namespace

BENCHMARK(BM_RoundTripOf1000Posts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AttachTo5000Children)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IngestIntoAnAttachedBoard)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_VisitWith10000Messages)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FrameWith10000AgeRefreshes)->Unit(benchmark::kMicrosecond)->Iterations(200);
