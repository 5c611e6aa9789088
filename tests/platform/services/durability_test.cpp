// The durability worker over the settings store: its commits become durable on the worker's
// syncs alone (a power cut then keeps them), a long log is checkpointed there and starts afresh
// at the next commit, and a failing disk holds a waiter until a round succeeds again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Durability.h"
#include "platform/MainThread.h"
#include "platform/SqliteSetUp.h"
#include "platform/UserDefault.h"
#include "services_helpers.h"
#include "support/PowerCut.h"

namespace durability = engine::durability;
using engine::UserDefault;

namespace {

class DurabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(layer.installed());
        engine::MainThread::drain();  // this thread is the main one
    }
    void TearDown() override { UserDefault::closeForRestart(); }

    // Waits on a thread of its own, as the HTTP worker does.
    static bool durableFromAWorker(uint64_t mark, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        bool durable = false;
        std::thread([&] { durable = durability::waitDurable(mark, bound); }).join();
        return durable;
    }

    // The settings store a power cut now would leave: the value of `key` there ("" when missing),
    // its integrity check's answer in *check.
    std::string afterACut(const std::string& key, std::string* check) {
        const std::string dark = home.path() + "dark/";
        std::filesystem::create_directories(dark);
        for (const auto& [name, bytes] : layer.cut()) {
            std::ofstream out(dark + name, std::ios::binary);
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }
        sqlite3* db = nullptr;
        std::string value;
        if (sqlite3_open_v2((dark + "UserDefault.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            value = one(db, "SELECT value FROM settings WHERE key = '" + key + "'");
            *check = one(db, "PRAGMA integrity_check");
        }
        sqlite3_close_v2(db);
        std::filesystem::remove_all(dark);
        return value;
    }
    static std::string one(sqlite3* db, const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }

    servicestest::TempHome home;
    testsupport::PowerCutLayer layer{home.path()};
};

TEST_F(DurabilityTest, SettingsCommitsBecomeDurableOnTheWorkersSyncsAlone) {
    UserDefault* ud = UserDefault::getInstance();
    ASSERT_TRUE(ud->setIntegerForKey("first", 1));
    ASSERT_TRUE(durableFromAWorker(durability::mark()));
    const auto before = engine::sqliteSyncCounts();
    const auto worker = durability::counts();
    for (int i = 2; i <= 5; ++i) ASSERT_TRUE(ud->setIntegerForKey("n", i));
    ASSERT_TRUE(ud->setStringForKey("last", "stored"));
    EXPECT_TRUE(durableFromAWorker(durability::mark()));

    EXPECT_EQ(engine::sqliteSyncCounts().onMainThread, before.onMainThread) << "a commit waited for the disk";
    EXPECT_GT(durability::counts().syncs, worker.syncs);
    std::string check;
    EXPECT_EQ(afterACut("n", &check), "5");
    EXPECT_EQ(check, "ok");
    EXPECT_EQ(afterACut("last", &check), "stored");
}

TEST_F(DurabilityTest, ALongLogIsCheckpointedOffTheMainThreadAndStartsAfreshAtTheNextCommit) {
    UserDefault* ud = UserDefault::getInstance();
    ASSERT_TRUE(ud->setIntegerForKey("first", 1));  // a new store's making syncs where it is opened
    const auto before = engine::sqliteSyncCounts();
    const auto worker = durability::counts();
    const std::string big(64 * 1024, 'x');
    // Each value in a commit of its own, more than the worker lets a log hold.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(ud->setStringForKey("big" + std::to_string(i), big + std::to_string(i)));
        ASSERT_TRUE(durableFromAWorker(durability::mark()));
    }
    ASSERT_GT(durability::counts().checkpoints, worker.checkpoints);
    const std::string wal = ud->storePath() + "-wal";
    ASSERT_TRUE(ud->setIntegerForKey("after", 1));
    EXPECT_LT(std::filesystem::file_size(wal), 512u * 1024) << "the log grew past the worker's bound";
    EXPECT_EQ(engine::sqliteSyncCounts().onMainThread, before.onMainThread) << "a commit or checkpoint synced here";

    ASSERT_TRUE(durableFromAWorker(durability::mark()));
    std::string check;
    EXPECT_EQ(afterACut("big11", &check), big + "11");
    EXPECT_EQ(check, "ok");
}

TEST_F(DurabilityTest, AFailingDiskHoldsTheWaitersUntilARoundSucceedsAgain) {
    UserDefault* ud = UserDefault::getInstance();
    ASSERT_TRUE(ud->setIntegerForKey("kept", 1));
    ASSERT_TRUE(durableFromAWorker(durability::mark()));

    layer.failSyncs(true);
    ASSERT_TRUE(ud->setIntegerForKey("kept", 2));
    const uint64_t mark = durability::mark();
    EXPECT_FALSE(durableFromAWorker(mark, std::chrono::milliseconds(200)));
    EXPECT_GT(durability::counts().failures, 0);
    std::string check;
    EXPECT_EQ(afterACut("kept", &check), "1") << "a sync that failed was taken for done";

    layer.failSyncs(false);
    // The worker tries again by itself; the stall's wait then ends at the next round.
    ASSERT_TRUE(durability::settleForTesting());
    EXPECT_TRUE(durableFromAWorker(mark));
    EXPECT_EQ(afterACut("kept", &check), "2");
}

}  // namespace
