#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/user/UserDb.h"
#include "support/KeyedConnection.h"
#include "support/KillTrial.h"
#include "support/ReadLock.h"

#include "UserFixture.h"

namespace {

using userdb::Batch;
using userdb::UserDb;

// A two-table database and a raw keyed connection of the test's own (never captured by a batch),
// to look at what is committed. Each test starts with the kept connection closed: its first
// statement opens it.
class BatchTest : public UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        ASSERT_TRUE(UserDb::schemaStep("CREATE TABLE userItem (ITEM_ID TEXT PRIMARY KEY, ITEM_NUM TEXT)"));
        ASSERT_TRUE(UserDb::schemaStep("CREATE TABLE userCandyLog (ID integer primary key, AMOUNT TEXT)"));
        ASSERT_TRUE(UserDb::checkpointAndClose());
        UserDb::resetCounters();
    }
    void TearDown() override {
        UserDb::setStatementHookForTesting(nullptr);
        raw_.reset();
        UserFixture::TearDown();
    }
    testsupport::KeyedConnection& raw() {
        if (!raw_) raw_.emplace();
        return *raw_;
    }
    // Committed rows of both tables, one text per row ("" when the file cannot be read).
    std::vector<std::string> committedRows() {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        const char* sql = "SELECT 'item ' || ITEM_ID || '=' || ITEM_NUM FROM userItem UNION ALL "
                          "SELECT 'log ' || ID || '=' || AMOUNT FROM userCandyLog ORDER BY 1";
        if (sqlite3_prepare_v2(raw().handle(), sql, -1, &stmt, nullptr) != SQLITE_OK) return {""};
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        return out;
    }
    // A grant of three rows: two through the static forms, one through a Connection.
    static void grant(int item, int amount) {
        const int had = UserDb::readInt("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?", {item});
        UserDb::write("REPLACE INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {item, had + amount});
        UserDb::Connection c;
        c.write("INSERT INTO userCandyLog (AMOUNT) VALUES (?)", {amount});
        UserDb::write("REPLACE INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {"total", had + amount});
    }

    std::optional<testsupport::KeyedConnection> raw_;
};

TEST_F(BatchTest, EveryFormRunsOnOneConnectionAndCommitsOnceAtTheEnd) {
    {
        Batch batch;
        EXPECT_TRUE(Batch::active());
        grant(5, 10);
        grant(5, 3);
        // Read back inside the batch: the batch's own writes are visible to it, not yet to others.
        EXPECT_EQ(UserDb::readInt("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?", {"5"}), 13);
        EXPECT_EQ(UserDb::readRows("SELECT ID FROM userCandyLog").size(), 2u);
        EXPECT_EQ(committedRows(), std::vector<std::string>{});
        EXPECT_TRUE(batch.commit());
        EXPECT_TRUE(batch.committed());
        EXPECT_TRUE(batch.commit());  // the first answer again
        EXPECT_FALSE(Batch::active());
    }
    EXPECT_EQ(committedRows(), (std::vector<std::string>{"item 5=13", "item total=13", "log 1=10", "log 2=3"}));
    const UserDb::Counters n = UserDb::counters();
    EXPECT_EQ(n.opens, 1);
    EXPECT_EQ(n.writeTransactions, 1);
    EXPECT_EQ(n.statements, 10);  // four per grant and the two reads

    // Without a batch: every statement on the kept connection too (no open), one write
    // transaction per write.
    UserDb::resetCounters();
    grant(6, 1);
    EXPECT_EQ(UserDb::counters().opens, 0);
    EXPECT_EQ(UserDb::counters().writeTransactions, 3);
}

TEST_F(BatchTest, InnerBatchJoinsTheOuterAndTheOuterEndCommits) {
    {
        Batch outer;
        grant(1, 1);
        {
            Batch inner;
            grant(2, 2);
            EXPECT_TRUE(inner.commit());  // nothing committed yet: the outer decides
            EXPECT_TRUE(Batch::active());
        }
        EXPECT_EQ(committedRows(), std::vector<std::string>{});
        grant(3, 3);
    }
    EXPECT_EQ(committedRows().size(), 7u);  // three items, the total, three log rows
    EXPECT_EQ(UserDb::counters().opens, 1);
    EXPECT_EQ(UserDb::counters().writeTransactions, 1);
}

// A batch is all or nothing: a statement refused, one that fails, or the database rolling the
// transaction back on the way, and none of the batch is stored, the statements after the fault
// are refused (they never reach the database), and the end answers not committed with one line.
TEST_F(BatchTest, AFaultPartWayStoresNothingOfTheBatch) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        const char* logged;
    } cases[] = {
        {"a refused statement",
         [] {
             UserDb::setStatementHookForTesting([](const std::string& sql) { return sql.find("'refused'") == std::string::npos; });
             EXPECT_FALSE(UserDb::write("INSERT INTO userCandyLog (AMOUNT) VALUES ('refused')"));
         },
         "a statement was refused"},
        {"a failing statement",
         [] { EXPECT_FALSE(UserDb::write("INSERT INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {"1", "again"})); },
         "a statement failed"},
        {"a statement that does not prepare",
         [] { EXPECT_FALSE(UserDb::write("INSERT INTO userNothing (A) VALUES (?)", {"1"})); },
         "did not prepare"},
        // OR ROLLBACK: the database itself ends the transaction, as a full disk or an I/O error does.
        {"the database rolls the transaction back",
         [] {
             EXPECT_FALSE(UserDb::write("INSERT OR ROLLBACK INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {"1", "x"}));
         },
         "rolled back by the database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserDb::write("DELETE FROM userItem");
        UserDb::write("DELETE FROM userCandyLog");
        UserDb::write("REPLACE INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {"1", "1"});
        const std::vector<std::string> before = committedRows();
        int reachedAfter = 0;
        testing::internal::CaptureStderr();
        {
            Batch batch;
            grant(7, 4);
            c.fault();
            UserDb::setStatementHookForTesting([&](const std::string&) {
                ++reachedAfter;
                return true;
            });
            grant(8, 5);
            EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userItem"), 0);  // refused too
            UserDb::Connection late;
            EXPECT_FALSE(late.ok());
            EXPECT_FALSE(late.transaction().ok());
            EXPECT_FALSE(batch.commit());
            EXPECT_FALSE(batch.committed());
            EXPECT_FALSE(Batch::active());
        }
        const std::string log = testing::internal::GetCapturedStderr();
        UserDb::setStatementHookForTesting(nullptr);
        EXPECT_EQ(reachedAfter, 0);
        EXPECT_EQ(committedRows(), before);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // The next operation runs on a connection of its own again.
        grant(9, 1);
        EXPECT_EQ(committedRows().size(), before.size() + 3);
    }
}

// The disk fills part way (the child may not grow the file): the batch answers not committed and
// the file holds what it held before, whole.
TEST_F(BatchTest, AFullDiskStoresNothingOfTheBatch) {
    grant(1, 1);
    const std::vector<std::string> before = committedRows();
    const long long size = static_cast<long long>(std::filesystem::file_size(UserDb::databasePath()));
    const int code = testsupport::exitCodeWithFileLimit(size + 8192, [] {
        Batch batch;
        const std::string big(3000, 'x');
        for (int i = 0; i < 200; ++i) UserDb::write("INSERT INTO userCandyLog (AMOUNT) VALUES (?)", {big});
        grant(2, 2);
        return batch.commit() ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(committedRows(), before);
    EXPECT_EQ(raw().text("PRAGMA integrity_check"), "ok");
}

// Another connection holds the write lock: a brief hold is waited for; one held past the busy
// time-out leaves a batch that writes nothing at all.
TEST_F(BatchTest, ALockIsWaitedForBrieflyAndABatchThatCannotBeginWritesNothing) {
    ASSERT_EQ(raw().exec("BEGIN IMMEDIATE"), SQLITE_OK);
    std::thread holder([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        raw_->exec("COMMIT");
    });
    {
        const auto start = std::chrono::steady_clock::now();
        Batch batch;
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
        grant(5, 2);
        EXPECT_TRUE(batch.commit());
    }
    holder.join();
    EXPECT_EQ(committedRows().size(), 3u);

    UserDb::setBusyTimeoutForTesting(100);
    ASSERT_EQ(raw().exec("BEGIN IMMEDIATE"), SQLITE_OK);
    testing::internal::CaptureStderr();
    {
        Batch batch;
        EXPECT_TRUE(Batch::active());
        ASSERT_EQ(raw().exec("COMMIT"), SQLITE_OK);
        grant(6, 2);  // the lock is free now, yet nothing of the batch may be written on its own
        EXPECT_FALSE(UserDb::Connection().ok());
        EXPECT_FALSE(batch.commit());
    }
    UserDb::setBusyTimeoutForTesting(-1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no write transaction"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(committedRows().size(), 3u);
}

// The writable folder is gone: nothing opens, nothing crashes; a one-value read answers 0 and a
// batch writes nothing and says so.
TEST_F(BatchTest, AFolderThatIsGoneFailsEveryFormQuietly) {
    grant(1, 1);
    std::filesystem::remove_all(home_);
    EXPECT_EQ(UserDb::readInt("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?", {"1"}), 0);
    EXPECT_FALSE(UserDb::write("REPLACE INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {"1", "2"}));
    EXPECT_FALSE(UserDb::Connection().ok());
    testing::internal::CaptureStderr();
    {
        Batch batch;
        grant(2, 2);
        EXPECT_FALSE(batch.commit());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the database did not open"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(home_));
}

// No other connection can stop a commit whose write lock is held (readers never do in the
// write-ahead log); the disk can: it fills between the batch's writes and its commit (the child
// may then grow no file past its first byte), so the commit cannot write the log.
TEST_F(BatchTest, FailedCommitRollsBackAndSaysSo) {
    int logPipe[2];
    ASSERT_EQ(::pipe(logPipe), 0);
    const int code = testsupport::exitCodeWithFileLimit(1 << 30, [&] {
        ::close(logPipe[0]);
        UserDb::readRow("PRAGMA wal_checkpoint(TRUNCATE)");
        Batch batch;
        grant(5, 10);
        const rlimit full{1, rlim_t(1) << 30};
        ::setrlimit(RLIMIT_FSIZE, &full);
        ::dup2(logPipe[1], 2);
        const bool answered = batch.commit();
        return answered || batch.committed() ? 1 : 0;
    });
    ::close(logPipe[1]);
    std::string log;
    char buf[512];
    for (ssize_t n; (n = ::read(logPipe[0], buf, sizeof buf)) > 0;) log.append(buf, size_t(n));
    ::close(logPipe[0]);
    EXPECT_EQ(code, 0);
    EXPECT_NE(log.find("userdb::Batch: commit failed"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(committedRows(), std::vector<std::string>{});
    // The next operation opens the database again and commits.
    grant(5, 1);
    EXPECT_EQ(committedRows().size(), 3u);
}

TEST_F(BatchTest, OtherThreadsOpenTheirOwnConnection) {
    UserDb::write("REPLACE INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {"5", "1"});
    ASSERT_TRUE(UserDb::checkpointAndClose());
    UserDb::resetCounters();
    Batch batch;
    UserDb::write("REPLACE INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {"5", "2"});
    std::string seen;
    bool activeThere = true;
    std::thread other([&] {
        activeThere = Batch::active();
        seen = UserDb::readRow("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?", {"5"})["ITEM_NUM"].asString();
    });
    other.join();
    EXPECT_FALSE(activeThere);
    EXPECT_EQ(seen, "1");  // the committed value: not the batch's connection
    EXPECT_EQ(UserDb::counters().opens, 2);  // the kept connection, the other thread's own
    EXPECT_EQ(UserDb::readRow("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?", {"5"})["ITEM_NUM"].asString(), "2");
    EXPECT_TRUE(batch.commit());
}

// Connection::transaction: BEGIN IMMEDIATE alone, a savepoint inside a batch whose rollback
// undoes only its own writes.
TEST_F(BatchTest, ConnectionTransactionAloneAndAsSavepoint) {
    {
        UserDb::Connection c;
        userdb::Transaction tx = c.transaction();
        ASSERT_TRUE(tx.ok());
        EXPECT_FALSE(sqlite3_get_autocommit(c.handle()));
        c.write("INSERT INTO userCandyLog (AMOUNT) VALUES (?)", {"dropped"});
        tx.rollback();
        EXPECT_FALSE(tx.commit());  // no longer open
    }
    {
        UserDb::Connection c;
        userdb::Transaction tx = c.transaction();
        c.write("INSERT INTO userCandyLog (AMOUNT) VALUES (?)", {"kept"});
        EXPECT_TRUE(tx.commit());
    }
    {
        UserDb::Connection c;
        userdb::Transaction tx = c.transaction();
        c.write("INSERT INTO userCandyLog (AMOUNT) VALUES (?)", {"dropped by the end"});
    }
    EXPECT_EQ(committedRows(), std::vector<std::string>{"log 1=kept"});

    {
        Batch batch;
        UserDb::write("INSERT INTO userCandyLog (AMOUNT) VALUES (?)", {"before"});
        {
            UserDb::Connection c;
            userdb::Transaction tx = c.transaction();
            ASSERT_TRUE(tx.ok());
            c.write("INSERT INTO userCandyLog (AMOUNT) VALUES (?)", {"undone"});
            tx.rollback();
        }
        {
            UserDb::Connection c;
            userdb::Transaction tx = c.transaction();
            c.write("INSERT INTO userCandyLog (AMOUNT) VALUES (?)", {"released"});
            EXPECT_TRUE(tx.commit());
        }
        UserDb::write("INSERT INTO userCandyLog (AMOUNT) VALUES (?)", {"after"});
        EXPECT_EQ(committedRows().size(), 1u);  // the savepoint's release commits nothing
        EXPECT_TRUE(batch.commit());
    }
    std::vector<std::string> amounts;
    for (const Record& r : UserDb::readRows("SELECT AMOUNT FROM userCandyLog ORDER BY ID")) {
        amounts.push_back(r.at("AMOUNT").asString());
    }
    EXPECT_EQ(amounts, (std::vector<std::string>{"kept", "before", "released", "after"}));
}

// ------------------------------------------------------------------------------ read batches
// A screen's entry reads on one connection inside one read transaction; what writes inside it
// commits as it does without one.

TEST_F(BatchTest, ReadBatchReadsOnOneConnectionWithoutAWriteLock) {
    UserDb::write("REPLACE INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {"5", "13"});
    ASSERT_TRUE(UserDb::checkpointAndClose());
    UserDb::resetCounters();
    {
        userdb::ReadBatch reads;
        EXPECT_TRUE(userdb::ReadBatch::active());
        EXPECT_FALSE(Batch::active());
        EXPECT_EQ(UserDb::readInt("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?", {"5"}), 13);
        EXPECT_EQ(UserDb::readRows("SELECT ITEM_ID FROM userItem").size(), 1u);
        EXPECT_EQ(UserDb::readRowOrDone("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?", {"6"}).at("ITEM_NUM").asString(),
                  "(null)");
        UserDb::Connection c;
        EXPECT_EQ(c.readRow("SELECT ITEM_NUM FROM userItem").at("ITEM_NUM").asString(), "13");
        // Only a shared lock is held: another connection can still take the write lock.
        ASSERT_EQ(raw().exec("BEGIN IMMEDIATE"), SQLITE_OK);
        raw().exec("ROLLBACK");
        {
            userdb::ReadBatch inner;  // joins
            EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userCandyLog"), 0);
        }
        EXPECT_TRUE(userdb::ReadBatch::active());
    }
    EXPECT_FALSE(userdb::ReadBatch::active());
    EXPECT_EQ(UserDb::counters().opens, 1);
    EXPECT_EQ(UserDb::counters().statements, 5);
    EXPECT_EQ(UserDb::counters().writeTransactions, 0);
    // Its lock went with it: a commit of another connection goes through.
    ASSERT_EQ(raw().exec("INSERT INTO userCandyLog (AMOUNT) VALUES ('raw')"), SQLITE_OK);

    // While disabled it stands aside: the reads run one by one on the kept connection.
    UserDb::resetCounters();
    Batch::setDisabledForTesting(true);
    {
        userdb::ReadBatch reads;
        EXPECT_FALSE(userdb::ReadBatch::active());
        UserDb::readInt("SELECT count(*) FROM userItem");
        UserDb::readInt("SELECT count(*) FROM userItem");
    }
    Batch::setDisabledForTesting(false);
    EXPECT_EQ(UserDb::counters().opens, 0);
    EXPECT_EQ(UserDb::counters().statements, 2);
}

// Every way of writing inside a read batch commits when it would without one, stays on the read
// batch's connection, and the reads after it see it.
TEST_F(BatchTest, WritesInsideAReadBatchCommitAsWithoutIt) {
    struct Case {
        const char* name;
        std::function<void()> write;  // writes "log N=<name>"
        int writeTransactions;
    };
    auto log = [](UserDb::Connection& c, const char* amount) {
        return c.write("INSERT INTO userCandyLog (AMOUNT) VALUES (?)", {amount});
    };
    const Case cases[] = {
        {"static", [] { UserDb::write("INSERT INTO userCandyLog (AMOUNT) VALUES (?)", {"static"}); }, 1},
        {"connection", [&] { UserDb::Connection c; log(c, "connection"); }, 1},
        {"transaction",
         [&] {
             UserDb::Connection c;
             userdb::Transaction tx = c.transaction();
             ASSERT_TRUE(tx.ok());
             log(c, "transaction");
             log(c, "transaction");
             EXPECT_TRUE(tx.commit());
         },
         1},
        {"batch",
         [&] {
             Batch batch;
             EXPECT_TRUE(Batch::active());
             UserDb::Connection c;
             log(c, "batch");
             UserDb::write("REPLACE INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {"total", "1"});
             EXPECT_TRUE(batch.commit());
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserDb::write("DELETE FROM userCandyLog");
        UserDb::write("DELETE FROM userItem");
        UserDb::resetCounters();
        {
            userdb::ReadBatch reads;
            EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userCandyLog"), 0);
            c.write();
            EXPECT_FALSE(Batch::active());
            // Committed already, and seen by the reads that follow.
            const std::vector<std::string> committed = committedRows();
            EXPECT_NE(std::find(committed.begin(), committed.end(), "log 1=" + std::string(c.name)), committed.end());
            const long logs = std::count_if(committed.begin(), committed.end(),
                                            [](const std::string& r) { return r.rfind("log ", 0) == 0; });
            EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userCandyLog"), int(logs));
            EXPECT_TRUE(userdb::ReadBatch::active());
        }
        EXPECT_EQ(UserDb::counters().opens, 0);  // the kept connection, open since the deletes
        EXPECT_EQ(UserDb::counters().writeTransactions, c.writeTransactions);
    }
}

TEST_F(BatchTest, ReadBatchJoinsABatchAndLetsGoForTheRestoreAndSchemaSteps) {
    {
        Batch batch;
        grant(1, 1);
        userdb::ReadBatch reads;  // inside a batch: the batch's connection and transaction
        EXPECT_FALSE(userdb::ReadBatch::active());
        EXPECT_EQ(UserDb::readInt("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?", {"1"}), 1);
        EXPECT_EQ(committedRows(), std::vector<std::string>{});
    }
    EXPECT_EQ(UserDb::counters().opens, 1);
    EXPECT_EQ(committedRows().size(), 3u);

    UserDb::resetCounters();
    {
        userdb::ReadBatch reads;
        UserDb::readInt("SELECT count(*) FROM userItem");
        EXPECT_FALSE(Batch::refuses("the restore"));  // not refused: it runs on connections of its own
        EXPECT_FALSE(userdb::ReadBatch::active());
        EXPECT_EQ(UserDb::readInt("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?", {"1"}), 1);
        EXPECT_TRUE(UserDb::schemaStep("CREATE TABLE IF NOT EXISTS userGacha (ID TEXT)"));
    }
    EXPECT_EQ(UserDb::counters().opens, 0);  // every statement on the kept connection
}

}  // namespace
