// Posting to the team board: the answer comes later, on the main thread, and the caller's callback
// (which may hold engine references, whose counts are not atomic) is never copied or dropped on
// the database thread.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/MainThread.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "support/Harness.h"

namespace {

// Counts what the callbacks that carry it do with it off the main thread.
struct ThreadProbe {
    static inline std::atomic<int> offMain{0};
    ThreadProbe() = default;
    ThreadProbe(const ThreadProbe&) { note(); }
    ThreadProbe(ThreadProbe&&) noexcept { note(); }
    ~ThreadProbe() { note(); }
    static void note() {
        if (!engine::MainThread::isMainThread()) ++offMain;
    }
};

class BoardPostTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::MainThread::markMainThread();
        engine::DbApp::destroyAll();
    }
    void TearDown() override {
        engine::DbApp::destroyAll();
        engine::MainThread::drain();
        EngineTest::TearDown();
    }
};

TEST_F(BoardPostTest, TheCallbackLivesOnlyOnTheMainThread) {
    for (bool withDatabase : {true, false}) {
        SCOPED_TRACE(withDatabase ? "written" : "no database");
        engine::DbApp::destroyAll();
        if (withDatabase) engine::DbApp::create();
        ThreadProbe::offMain = 0;
        std::vector<bool> answers;
        bool onMain = true;
        {
            ThreadProbe probe;
            FirebaseDatabaseController::getInstance()->postMessage(
                "message_board", "12_3", {FirebaseDatabaseController::column("m", BoardColumnType::Text, std::string("hi"))},
                [probe, &answers, &onMain](bool ok) {
                    answers.push_back(ok);
                    onMain = onMain && engine::MainThread::isMainThread();
                });
        }
        EXPECT_TRUE(answers.empty());
        ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
        if (withDatabase) engine::RealtimeDatabase::getInstance(engine::DbApp::getInstance())->waitIdle();
        engine::MainThread::drain();
        EXPECT_EQ(answers, std::vector<bool>{withDatabase});
        EXPECT_TRUE(onMain);
        EXPECT_EQ(ThreadProbe::offMain.load(), 0);
    }
}

}  // namespace
