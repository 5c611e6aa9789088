#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "SdkTestDirs.h"
#include "platform/MainThread.h"
#include "platform/rtdb/RealtimeDatabase.h"

using namespace engine;

namespace {

// Drains the main-thread queue until the condition holds or 5 s have passed.
template <typename Pred>
bool drainUntil(Pred pred) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        MainThread::drain();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    MainThread::drain();
    return pred();
}

struct Received {
    std::string key;
    std::string previousKey;
    DbValue value;
    bool onMain;
};

class RealtimeDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::markMainThread();
        MainThread::drain();
        DbApp::destroyAll();
        app = DbApp::create();
    }
    void TearDown() override {
        DbApp::destroyAll();
        MainThread::drain();
    }
    RealtimeDatabase* db() { return RealtimeDatabase::getInstance(app); }

    sdktest::TempDirs dirs;
    DbApp* app = nullptr;
};

TEST_F(RealtimeDatabaseTest, AnotherMembersPostReachesTheListenerOnTheMainThread) {
    DbReference board = db()->getReference().child("message_board").child("12_3");
    std::vector<Received> got;
    std::atomic<bool> rawOnWorker{false};
    DbMainThreadChildListener listener([&](const DbSnapshot& s, const std::string& prev) {
        got.push_back({s.key(), prev, s.value(), MainThread::isMainThread()});
    });
    struct Probe : DbChildListener {
        std::atomic<bool>* flag;
        void onChildAdded(const DbSnapshot&, const std::string&) override { *flag = !MainThread::isMainThread(); }
    } probe;
    probe.flag = &rawOnWorker;
    board.addChildListener(&listener);
    board.addChildListener(&probe);

    std::string key;
    std::thread member([&] {
        key = db()->remotePush("message_board/12_3", DbValue{{"t", 999}, {"m", "よろしく"}, {"s", 4102444800LL}});
    });
    member.join();
    ASSERT_TRUE(drainUntil([&] { return !got.empty(); }));
    db()->waitIdle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].key, key);
    EXPECT_EQ(key.size(), 20u);
    EXPECT_TRUE(got[0].onMain);
    EXPECT_TRUE(rawOnWorker.load());
    EXPECT_EQ(got[0].value["m"], "よろしく");
    EXPECT_EQ(got[0].value["s"].get<int64_t>(), 4102444800LL);
    EXPECT_EQ(fromDbValue(got[0].value["s"]).asInt(), static_cast<int>(4102444800LL & 0xffffffffLL));

    board.removeAllChildListeners();
    db()->remotePush("message_board/12_3", DbValue{{"t", 1}});
    db()->waitIdle();
    MainThread::drain();
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(RealtimeDatabaseTest, ListenerGetsExistingChildrenOldestFirstThenNewOnes) {
    DbReference board = db()->getReference("message_board/1_1");
    DbFuture a = board.pushChild().setValue(Value(ValueMap{{"m", Value("first")}}));
    DbFuture b = board.pushChild().setValue(Value(ValueMap{{"m", Value("second")}}));
    std::vector<std::string> texts, prevs;
    DbMainThreadChildListener listener([&](const DbSnapshot& s, const std::string& prev) {
        texts.push_back(s.value()["m"].get<std::string>());
        prevs.push_back(prev);
    });
    board.addChildListener(&listener);
    board.pushChild().setValue(DbValue{{"m", "third"}});
    ASSERT_TRUE(drainUntil([&] { return texts.size() == 3; }));
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(prevs[0], "");
    EXPECT_NE(prevs[1], prevs[2]);
    EXPECT_EQ(a.status(), DbFuture::Status::Complete);
    EXPECT_EQ(b.error(), DbError::None);
    board.removeAllChildListeners();
}

TEST_F(RealtimeDatabaseTest, PersistedValuesSurviveARestart) {
    db()->setPersistenceEnabled(true);
    DbReference ref = db()->getReference("message_board/5_2");
    std::string key = ref.pushChild().key();
    ref.child(key).setValue(DbValue{{"m", "saved"}, {"lc", 101}}).wait();
    std::string file = db()->persistenceFile();
    EXPECT_EQ(file, dirs.home() + "rtdb_default.json");

    RealtimeDatabase::destroyInstance(app);
    RealtimeDatabase* again = db();
    again->setPersistenceEnabled(true);
    DbFuture read = again->getReference("message_board/5_2").getValue();
    read.wait();
    DbSnapshot snap = read.result();
    ASSERT_EQ(snap.childrenCount(), 1u);
    EXPECT_EQ(snap.child(key).value()["m"], "saved");
    EXPECT_EQ(snap.child(key + "/lc").value().get<int64_t>(), 101);

    // Without persistence a restart starts empty.
    DbApp* other = DbApp::create("scratch");
    RealtimeDatabase::getInstance(other)->getReference("a").setValue(DbValue(1)).wait();
    RealtimeDatabase::destroyInstance(other);
    DbFuture gone = RealtimeDatabase::getInstance(other)->getReference("a").getValue();
    gone.wait();
    EXPECT_FALSE(gone.result().exists());
}

TEST_F(RealtimeDatabaseTest, DamagedFileIsKeptAsideAndTheDatabaseStartsEmpty) {
    std::ofstream(dirs.home() + "rtdb_default.json") << "{\"message_board\": {";
    db()->setPersistenceEnabled(true);
    DbFuture read = db()->getReference().getValue();
    read.wait();
    EXPECT_FALSE(read.result().exists());
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(dirs.home() + "rtdb_default.json.damaged"));
}

TEST_F(RealtimeDatabaseTest, CompletionsRunOffTheCallAndBadPathsFail) {
    DbReference ref = db()->getReference("board");
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{true};
    DbFuture f = ref.pushChild().setValue(DbValue{{"m", "x"}});
    f.wait();
    // Registered after completion: still not run inside onCompletion.
    f.onCompletion([&](const DbFuture& done) {
        onMain = MainThread::isMainThread();
        calls += done.error() == DbError::None ? 1 : 100;
    });
    db()->waitIdle();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(onMain.load());

    DbFuture bad = ref.child("a.b").setValue(DbValue(1));
    EXPECT_EQ(bad.error(), DbError::InvalidPath);
    DbFuture badKey = ref.setValue(DbValue{{"x$y", 1}});
    EXPECT_EQ(badKey.error(), DbError::InvalidPath);

    // Deleting the only child removes the emptied parent too.
    ref.removeValue().wait();
    DbFuture root = db()->getReference().getValue();
    root.wait();
    EXPECT_FALSE(root.result().exists());
}

TEST_F(RealtimeDatabaseTest, ReferencesOutliveADestroyedDatabaseSafely) {
    DbReference ref = db()->getReference("x");
    RealtimeDatabase::destroyInstance(app);
    DbFuture f = ref.setValue(DbValue(1));
    EXPECT_EQ(f.error(), DbError::Unavailable);
    std::atomic<bool> called{false};
    f.onCompletion([&](const DbFuture&) { called = true; });
    EXPECT_TRUE(drainUntil([&] { return called.load() && MainThread::workInFlight() == 0; }));
}

}  // namespace

#include "platform/Director.h"
#include "platform/rtdb/DbEventRelay.h"

namespace {

TEST_F(RealtimeDatabaseTest, RelayRaisesTheCustomEventOnTheMainThread) {
    Director::getInstance()->reset();
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    std::vector<std::string> texts;
    bool allOnMain = true;
    dispatcher->addCustomEventListener("BOARD_MESSAGE", [&](EventCustom* e) {
        allOnMain = allOnMain && MainThread::isMainThread();
        auto* snap = static_cast<const DbSnapshot*>(e->getUserData());
        texts.push_back(snap->value()["m"].get<std::string>());
    });
    DbChildEventRelay relay("BOARD_MESSAGE");
    DbReference board = db()->getReference("message_board/7_1");
    board.addChildListener(&relay);
    std::thread([&] { db()->remotePush("message_board/7_1", DbValue{{"m", "がんばろう"}}); }).join();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (texts.empty() && std::chrono::steady_clock::now() < end) {
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(texts, std::vector<std::string>{"がんばろう"});
    EXPECT_TRUE(allOnMain);
    board.removeChildListener(&relay);
    Director::getInstance()->reset();
}

}  // namespace

// The test hook that holds write completions: values land at once, completions wait for their
// release in any order, and ending the database gives those still held.
TEST_F(RealtimeDatabaseTest, HeldCompletionsComeWhenReleasedInAnyOrder) {
    db()->holdWriteCompletions(true);
    std::vector<int> completed;
    std::mutex m;
    for (int i = 0; i < 3; ++i) {
        db()->getReference("board").pushChild().setValue(DbValue{{"n", i}}).onCompletion([&, i](const DbFuture& f) {
            std::lock_guard<std::mutex> lock(m);
            if (f.error() == DbError::None) completed.push_back(i);
        });
    }
    db()->waitIdle();
    ASSERT_EQ(db()->heldWriteCount(), 3u);
    DbFuture read = db()->getReference("board").getValue();
    read.wait();
    EXPECT_EQ(read.result().childrenCount(), 3u) << "the values are written";

    ASSERT_TRUE(db()->releaseHeldWrite(2));
    ASSERT_TRUE(db()->releaseHeldWrite(0));
    EXPECT_FALSE(db()->releaseHeldWrite(1)) << "one is left, at index 0";
    db()->waitIdle();
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(completed, (std::vector<int>{2, 0}));
    }
    DbApp::destroyAll();
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(completed, (std::vector<int>{2, 0, 1}));
}
