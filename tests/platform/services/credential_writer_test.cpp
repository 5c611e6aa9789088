// The credential store's writer thread and the database file layer: what lets the main thread
// change the account's keys and commit to a new log without waiting for the disk, and what still
// reaches the disk in time.
//   - a request leaves only once the keys set before it are on disk
//   - a write that fails keeps the values and is tried again
//   - a forked child stores its own sets
//   - the first commit to a new log runs no sync; checkpoints and restarted logs still do
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Crypto.h"
#include "platform/SqliteSetUp.h"
#include "platform/UserDefault.h"
#include "platform/network/HttpClient.h"
#include "services_helpers.h"
#include "support/DirectoryInPlaceOf.h"
#include "support/GameServer.h"

using engine::CredentialStore;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using servicestest::pumpUntil;
using servicestest::readFile;

namespace {

CredentialStore* creds() { return CredentialStore::getInstance(); }

// The file's line for a key and value, as the store writes it.
std::string lineOf(const std::string& key, const std::string& value) {
    return engine::crypto::base64Encode(key) + " " + engine::crypto::base64Encode(value) + "\n";
}

class CredentialWriterTest : public ::testing::Test {
protected:
    servicestest::TempHome home;
};

TEST_F(CredentialWriterTest, ARequestLeavesOnlyOnceTheKeysSetBeforeItAreOnDisk) {
    testsupport::GameServer server;
    // The server looks at the file when the request arrives.
    const std::string file = creds()->storePath();
    server.onRequest("/api/v1/token/use/", [file](const testsupport::ReceivedRequest&) {
        return testsupport::ScriptedReply::text(readFile(file));
    });
    for (int round = 0; round < 20; ++round) {
        const std::string token = "AT-round-" + std::to_string(round);
        creds()->set("accessToken", token);
        creds()->set("secretToken", "ST-" + token);
        EXPECT_EQ(creds()->get("accessToken"), token);  // seen at once, before any write
        std::string seen;
        bool done = false;
        auto req = std::make_shared<HttpRequest>();
        req->setRequestType(HttpRequest::Type::POST);
        req->setUrl(server.url("/api/v1/token/use/"));
        req->setResponseCallback([&](HttpClient*, HttpResponse* res) {
            seen = res->getResponseData();
            done = true;
        });
        HttpClient::getInstance()->send(req);
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        EXPECT_NE(seen.find(lineOf("accessToken", token)), std::string::npos) << "round " << round;
        EXPECT_NE(seen.find(lineOf("secretToken", "ST-" + token)), std::string::npos) << "round " << round;
    }
    servicestest::pumpIdle();
}

TEST_F(CredentialWriterTest, AWriteThatFailsKeepsTheValuesAndIsTriedAgain) {
    creds()->set("accessToken", "AT-stored");
    ASSERT_TRUE(creds()->waitUntilStored());
    const std::string before = readFile(creds()->storePath());
    {
        // The replacement's temporary file cannot be made.
        testsupport::DirectoryInPlaceOf blocked(creds()->storePath() + ".tmp");
        creds()->set("accessToken", "AT-newer");
        creds()->set("continueCode", "CODE-1");
        EXPECT_FALSE(creds()->waitUntilStored());
        EXPECT_EQ(creds()->get("accessToken"), "AT-newer");
        EXPECT_EQ(creds()->get("continueCode"), "CODE-1");
        EXPECT_EQ(readFile(creds()->storePath()), before);  // the file as it was
    }
    // Once the way is clear the next wait stores them.
    EXPECT_TRUE(creds()->waitUntilStored());
    const std::string after = readFile(creds()->storePath());
    EXPECT_NE(after.find(lineOf("accessToken", "AT-newer")), std::string::npos);
    EXPECT_NE(after.find(lineOf("continueCode", "CODE-1")), std::string::npos);
    CredentialStore::closeForRestart();
    EXPECT_EQ(creds()->get("accessToken"), "AT-newer");
    EXPECT_FALSE(std::filesystem::exists(creds()->storePath() + ".tmp"));
}

TEST_F(CredentialWriterTest, AForkedChildStoresItsOwnSets) {
    creds()->set("accessToken", "AT-parent");
    ASSERT_TRUE(creds()->waitUntilStored());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No writer thread in the child: its set is stored on its own thread.
        creds()->set("secretToken", "ST-child");
        ::_exit(creds()->waitUntilStored() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    CredentialStore::closeForRestart();
    EXPECT_EQ(creds()->get("accessToken"), "AT-parent");
    EXPECT_EQ(creds()->get("secretToken"), "ST-child");
    // The parent's writer goes on after the fork.
    creds()->set("accessToken", "AT-after");
    EXPECT_TRUE(creds()->waitUntilStored());
    EXPECT_NE(readFile(creds()->storePath()).find(lineOf("accessToken", "AT-after")), std::string::npos);
}

// ------------------------------------------------------------------------------------------

class SqliteLayerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ensureSqliteSetUp(); }
    sqlite3* open() {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        exec(db, "PRAGMA journal_mode=wal");
        exec(db, "PRAGMA synchronous=NORMAL");
        return db;
    }
    static void exec(sqlite3* db, const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    static std::string one(sqlite3* db, const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    servicestest::TempHome home;
    std::string path = home.path() + "layer.sqlite";
};

TEST_F(SqliteLayerTest, TheFirstCommitToANewOrRestartedLogSyncsNothingWhileCheckpointsStillSync) {
    sqlite3* db = open();
    exec(db, "CREATE TABLE t (v INTEGER)");
    sqlite3_close(db);  // the last close checkpoints and removes the log
    ASSERT_FALSE(std::filesystem::exists(path + "-wal"));

    db = open();
    auto before = engine::sqliteSyncCounts();
    exec(db, "INSERT INTO t VALUES (1)");
    auto first = engine::sqliteSyncCounts();
    EXPECT_EQ(first.passed, before.passed) << "the first commit to a new log waited for the disk";
    EXPECT_GT(first.spared, before.spared);

    exec(db, "INSERT INTO t VALUES (2)");
    EXPECT_EQ(engine::sqliteSyncCounts().passed, first.passed);  // later commits append, unsynced

    // A checkpoint orders the log before the database file as ever.
    exec(db, "PRAGMA wal_checkpoint(PASSIVE)");
    auto checkpointed = engine::sqliteSyncCounts();
    EXPECT_GT(checkpointed.passed, first.passed);
    // The next commit restarts the log: the layer empties it first (so no old frame outlives the
    // new header) and its header waits for no disk, as a new log's.
    for (int v = 3; v < 40; ++v) exec(db, ("INSERT INTO t VALUES (" + std::to_string(v) + ")").c_str());
    EXPECT_GT(std::filesystem::file_size(path + "-wal"), 32u);
    exec(db, "PRAGMA wal_checkpoint(PASSIVE)");
    const auto longLog = std::filesystem::file_size(path + "-wal");
    checkpointed = engine::sqliteSyncCounts();
    exec(db, "INSERT INTO t VALUES (40)");
    EXPECT_EQ(engine::sqliteSyncCounts().passed, checkpointed.passed) << "a restarted log's header waited for the disk";
    EXPECT_GT(engine::sqliteSyncCounts().spared, checkpointed.spared);
    EXPECT_LT(std::filesystem::file_size(path + "-wal"), longLog) << "the old frames outlived the restart";
    sqlite3_close(db);

    db = open();
    EXPECT_EQ(one(db, "SELECT count(*) || ',' || sum(v) FROM t"), "40,820");
    EXPECT_EQ(one(db, "PRAGMA integrity_check"), "ok");
    sqlite3_close(db);
}

}  // namespace
