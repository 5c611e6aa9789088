// The credential store's writer thread and the database file layer: what lets the main thread
// change the account's keys and commit to a new log without waiting for the disk, and what still
// reaches the disk in time.
//   - a request leaves only once the keys set before it are on disk
//   - a write that fails keeps the values and is tried again
//   - a forked child stores its own sets
//   - a full disk sends no request with keys not on disk; a stalled one costs one wait, not one
//     per request
//   - two writers (the migration and the writer thread) never share a temporary file
//   - the first commit to a new log runs no sync; checkpoints and restarted logs still do
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Crypto.h"
#include "platform/SqliteSetUp.h"
#include "platform/UserDefault.h"
#include "platform/network/HttpClient.h"
#include "services_helpers.h"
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

// The temporary files of the store's replacements left in the folder.
std::vector<std::string> temporaries(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".credentials.tmp", 0) == 0) out.push_back(entry.path().string());
    return out;
}

class CredentialWriterTest : public ::testing::Test {
protected:
    ~CredentialWriterTest() override {
        CredentialStore::setWriteHookForTesting(nullptr);
        CredentialStore::setStoreWaitForTesting(std::chrono::milliseconds(0));
    }

    struct Reply {
        bool succeeded = false;
        HttpResponse::Failure failure = HttpResponse::Failure::Transport;
        std::string body;
    };
    // Sends a POST carrying the token to the server's path and runs frames until its reply is back.
    static Reply post(testsupport::GameServer& server, const std::string& path) {
        bool done = false;
        Reply reply;
        auto req = std::make_shared<HttpRequest>();
        req->setRequestType(HttpRequest::Type::POST);
        req->setUrl(server.url(path));
        req->setHeaders({"AuthorizationOAuth: oauth_token=\"" + creds()->get("accessToken") + "\""});
        req->setResponseCallback([&](HttpClient*, HttpResponse* res) {
            reply = {res->isSucceed(), res->getFailure(), res->getResponseData()};
            done = true;
        });
        HttpClient::getInstance()->send(req);
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        return reply;
    }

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
        // Every replacement refused, as on a full disk.
        CredentialStore::setWriteHookForTesting([](const std::string&) { return false; });
        creds()->set("accessToken", "AT-newer");
        creds()->set("continueCode", "CODE-1");
        EXPECT_FALSE(creds()->waitUntilStored());
        EXPECT_EQ(creds()->get("accessToken"), "AT-newer");
        EXPECT_EQ(creds()->get("continueCode"), "CODE-1");
        EXPECT_EQ(readFile(creds()->storePath()), before);  // the file as it was
        EXPECT_NE(creds()->storeFailureCause().find("No space left on device"), std::string::npos)
            << creds()->storeFailureCause();
        CredentialStore::setWriteHookForTesting(nullptr);
    }
    // Once the way is clear the next wait stores them.
    EXPECT_TRUE(creds()->waitUntilStored());
    const std::string after = readFile(creds()->storePath());
    EXPECT_NE(after.find(lineOf("accessToken", "AT-newer")), std::string::npos);
    EXPECT_NE(after.find(lineOf("continueCode", "CODE-1")), std::string::npos);
    CredentialStore::closeForRestart();
    EXPECT_EQ(creds()->get("accessToken"), "AT-newer");
    EXPECT_EQ(creds()->storeFailureCause(), "");
    EXPECT_EQ(temporaries(home.path()), std::vector<std::string>{});
}

TEST_F(CredentialWriterTest, AFullDiskSendsNoRequestWithKeysNotOnDiskAndTheNextTryDoes) {
    testsupport::GameServer server;
    const std::string file = creds()->storePath();
    server.onRequest("/api/v1/token/use/", [file](const testsupport::ReceivedRequest&) {
        return testsupport::ScriptedReply::text(readFile(file));
    });
    creds()->set("accessToken", "AT-old");
    ASSERT_TRUE(creds()->waitUntilStored());

    CredentialStore::setWriteHookForTesting([](const std::string&) { return false; });
    creds()->set("accessToken", "AT-new");
    creds()->set("secretToken", "ST-new");
    for (int round = 0; round < 3; ++round) {
        const Reply reply = post(server, "/api/v1/token/use/");
        EXPECT_FALSE(reply.succeeded);
        EXPECT_EQ(reply.failure, HttpResponse::Failure::CredentialsNotStored) << round;
    }
    EXPECT_EQ(server.requestCount(), 0u);  // nothing left carrying keys the disk does not hold
    EXPECT_FALSE(CredentialStore::storeBeforeExit());

    // Room again: the next request stores them first, then leaves.
    CredentialStore::setWriteHookForTesting(nullptr);
    const Reply reply = post(server, "/api/v1/token/use/");
    EXPECT_TRUE(reply.succeeded);
    EXPECT_EQ(server.requestCount(), 1u);
    // What the server found on disk as the request arrived.
    const std::string& seen = reply.body;
    EXPECT_NE(seen.find(lineOf("accessToken", "AT-new")), std::string::npos);
    EXPECT_NE(seen.find(lineOf("secretToken", "ST-new")), std::string::npos);
    servicestest::pumpIdle();
}

TEST_F(CredentialWriterTest, AStalledDiskCostsOneWaitNotOneWaitPerRequestAndTheStoreGoesOnOnceItEnds) {
    testsupport::GameServer server;
    server.onRequest("/api/v1/ping/", [](const testsupport::ReceivedRequest&) {
        return testsupport::ScriptedReply::text("OK");
    });
    // The replacement hangs in the disk until the test lets it go.
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, released = false;
    CredentialStore::setWriteHookForTesting([&](const std::string&) {
        std::unique_lock<std::mutex> lock(m);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [&] { return released; });
        return true;
    });
    CredentialStore::setStoreWaitForTesting(std::chrono::milliseconds(100));
    creds()->set("accessToken", "AT-stalled");
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return entered; });
    }
    EXPECT_EQ(post(server, "/api/v1/ping/").failure, HttpResponse::Failure::CredentialsNotStored);
    EXPECT_NE(creds()->storeFailureCause().find("has not ended"), std::string::npos) << creds()->storeFailureCause();

    // Found stalled, the store makes nobody wait again while that write hangs: were the bound
    // (an hour now) waited per request, these would not come back.
    CredentialStore::setStoreWaitForTesting(std::chrono::hours(1));
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(post(server, "/api/v1/ping/").failure, HttpResponse::Failure::CredentialsNotStored) << round;
    EXPECT_FALSE(CredentialStore::storeBeforeExit());
    EXPECT_EQ(creds()->get("accessToken"), "AT-stalled");  // reads are never held
    EXPECT_EQ(server.requestCount(), 0u);

    {
        std::lock_guard<std::mutex> lock(m);
        released = true;
    }
    cv.notify_all();
    // Once the hanging write ends, nothing is left of the stall.
    EXPECT_TRUE(pumpUntil([] { return creds()->storeFailureCause().empty(); }));
    EXPECT_TRUE(creds()->waitUntilStored());
    EXPECT_TRUE(post(server, "/api/v1/ping/").succeeded);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_NE(readFile(creds()->storePath()).find(lineOf("accessToken", "AT-stalled")), std::string::npos);
    servicestest::pumpIdle();
}

TEST_F(CredentialWriterTest, TheMigrationAndTheWriterThreadNeverShareATemporaryFileNorRunAtOnce) {
    // Every replacement, whichever thread runs it: its temporary file, and how many run at once.
    std::mutex m;
    std::set<std::string> names;
    int reused = 0;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    CredentialStore::setWriteHookForTesting([&](const std::string& tmp) {
        const int now = ++running;
        int most = mostAtOnce.load();
        while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
        }
        {
            std::lock_guard<std::mutex> lock(m);
            if (!names.insert(tmp).second) ++reused;
        }
        std::this_thread::yield();
        --running;
        return true;
    });
    creds()->set("accessToken", "AT-first");
    ASSERT_TRUE(creds()->waitUntilStored());  // from here on the file is always there
    constexpr int kMoves = 40;
    auto* plain = engine::UserDefault::getInstance();
    for (int i = 0; i < kMoves; ++i) ASSERT_TRUE(plain->setStringForKey("moved" + std::to_string(i), "M" + std::to_string(i)));

    // A second thread moves keys out of the plain settings while the main thread sets the token
    // and a reader looks at the file.
    std::thread mover([] {
        for (int i = 0; i < kMoves; ++i) creds()->migrateFromUserDefault("moved" + std::to_string(i));
    });
    int unreadable = 0;
    for (int i = 0; i < 200; ++i) {
        creds()->set("accessToken", "AT-" + std::to_string(i));
        if (readFile(creds()->storePath()).rfind("sevenlane-credentials 1\n", 0) != 0) ++unreadable;
    }
    mover.join();
    ASSERT_TRUE(creds()->waitUntilStored());
    EXPECT_EQ(mostAtOnce.load(), 1);
    EXPECT_EQ(reused, 0);
    EXPECT_EQ(unreadable, 0);

    CredentialStore::closeForRestart();
    EXPECT_EQ(creds()->get("accessToken"), "AT-199");
    for (int i = 0; i < kMoves; ++i) {
        EXPECT_EQ(creds()->get("moved" + std::to_string(i)), "M" + std::to_string(i)) << i;
        EXPECT_FALSE(plain->hasKey("moved" + std::to_string(i))) << i;
    }
    EXPECT_EQ(temporaries(home.path()), std::vector<std::string>{});
}

TEST_F(CredentialWriterTest, TemporaryFilesOfProcessesThatEndedGoWhenTheFileIsRead) {
    creds()->set("accessToken", "AT-kept");
    ASSERT_TRUE(creds()->waitUntilStored());
    // One of a process that no longer runs, the fixed name of earlier versions, and one of this
    // process (a write of its own may be under way).
    pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string file = creds()->storePath();
    const std::string own = file + ".tmp" + std::to_string(::getpid()) + "_999999";
    for (const std::string& name : {file + ".tmp" + std::to_string(ended) + "_0", file + ".tmp", own})
        std::ofstream(name) << "partial";
    CredentialStore::closeForRestart();
    EXPECT_EQ(creds()->get("accessToken"), "AT-kept");
    EXPECT_EQ(temporaries(home.path()), std::vector<std::string>{own});
    std::filesystem::remove(own);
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
