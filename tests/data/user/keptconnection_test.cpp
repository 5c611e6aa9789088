// The main thread's kept connection to the player database: one open for a run of operations, the
// file followed when it is deleted, replaced or its directory changes (the old connection closed,
// its log never applied to another file), the restore's rename over it, a connection that fails
// on the way opened again once, and the write-ahead log behind every commit.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Durability.h"
#include "platform/FileUtils.h"
#include "platform/Json11.h"
#include "platform/MainThread.h"
#include "platform/SqliteSetUp.h"
#include "support/KeyedConnection.h"
#include "support/PowerCut.h"

#include "UserFixture.h"

namespace {

using userdb::UserDb;
namespace fs = std::filesystem;

// A disk that fails on request: the default file system of SQLite, with every read and write of
// a file refused with an I/O error while `failures` is above zero (each refusal counts it down).
// The refusals are counted.
struct FailingDisk {
    static inline int failures = 0;
    static inline int refused = 0;
    static inline int passes = 0;  // reads and writes let through before the failures begin

    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};

    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static bool refuse() {
        if (failures <= 0) return false;
        if (passes > 0) {
            --passes;
            return false;
        }
        --failures;
        ++refused;
        return true;
    }

    static void install() {
        if (real) return;
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "failingdisk";
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
            File* file = of(f);
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            const int rc = real->xOpen(real, name, file->real, flags, outFlags);
            file->base.pMethods = file->real->pMethods ? &methods : nullptr;
            return rc;
        };
        methods.iVersion = 3;
        methods.xClose = [](sqlite3_file* f) { return of(f)->real->pMethods->xClose(of(f)->real); };
        methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            return refuse() ? SQLITE_IOERR_READ : of(f)->real->pMethods->xRead(of(f)->real, p, n, at);
        };
        methods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            return refuse() ? SQLITE_IOERR_WRITE : of(f)->real->pMethods->xWrite(of(f)->real, p, n, at);
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return of(f)->real->pMethods->xTruncate(of(f)->real, n);
        };
        methods.xSync = [](sqlite3_file* f, int flags) { return of(f)->real->pMethods->xSync(of(f)->real, flags); };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return of(f)->real->pMethods->xFileSize(of(f)->real, n);
        };
        methods.xLock = [](sqlite3_file* f, int l) { return of(f)->real->pMethods->xLock(of(f)->real, l); };
        methods.xUnlock = [](sqlite3_file* f, int l) { return of(f)->real->pMethods->xUnlock(of(f)->real, l); };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return of(f)->real->pMethods->xCheckReservedLock(of(f)->real, out);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return of(f)->real->pMethods->xFileControl(of(f)->real, op, arg);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return of(f)->real->pMethods->xSectorSize(of(f)->real); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return of(f)->real->pMethods->xDeviceCharacteristics(of(f)->real);
        };
        methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return of(f)->real->pMethods->xShmMap(of(f)->real, page, size, extend, out);
        };
        methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return of(f)->real->pMethods->xShmLock(of(f)->real, offset, n, flags);
        };
        methods.xShmBarrier = [](sqlite3_file* f) { of(f)->real->pMethods->xShmBarrier(of(f)->real); };
        methods.xShmUnmap = [](sqlite3_file* f, int del) { return of(f)->real->pMethods->xShmUnmap(of(f)->real, del); };
        methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return of(f)->real->pMethods->xFetch(of(f)->real, at, n, out);
        };
        methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return of(f)->real->pMethods->xUnfetch(of(f)->real, at, p);
        };
        sqlite3_vfs_register(&vfs, 1);
    }
    static void uninstall() {
        if (!real) return;
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
        real = nullptr;
    }
};

class KeptConnectionTest : public UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        ASSERT_TRUE(UserDb::schemaStep("CREATE TABLE userItem (ITEM_ID TEXT PRIMARY KEY, ITEM_NUM TEXT)"));
        UserDb::resetCounters();
    }
    void TearDown() override {
        FailingDisk::failures = 0;
        FailingDisk::passes = 0;
        UserDb::checkpointAndClose();
        FailingDisk::uninstall();
        UserDb::setStatementHookForTesting(nullptr);
        UserFixture::TearDown();
    }

    static std::string path() { return UserDb::databasePath(); }
    static bool put(const std::string& item, int num) {
        return UserDb::write("REPLACE INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {item, num});
    }
    static std::string itemNum(const std::string& item) {
        return UserDb::readRowOrDone("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?", {item})["ITEM_NUM"].asString();
    }
    static bool exists(const std::string& p) { return fs::exists(p); }

    // The files this process holds open of the database at `at` (the file, its -wal and -shm):
    // the targets of /proc/self/fd (a file deleted or renamed over while open reads
    // "<path> (deleted)").
    static std::vector<std::string> openDatabaseFiles(const std::string& at = path()) {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const std::string target = fs::read_symlink(entry.path(), ec).string();
            if (ec || target.rfind(at, 0) != 0) continue;
            const std::string rest = target.substr(at.size());
            if (rest.empty() || rest[0] == ' ' || rest.rfind("-wal", 0) == 0 || rest.rfind("-shm", 0) == 0) {
                out.push_back(target);
            }
        }
        return out;
    }
    static bool anyDeleted(const std::vector<std::string>& files) {
        for (const std::string& f : files)
            if (f.find("(deleted)") != std::string::npos) return true;
        return false;
    }

    // A database of another origin: keyed, one userItem row, in the rollback journal, at `at`.
    static void makeOtherDatabase(const std::string& at, const std::string& item) {
        testsupport::KeyedConnection db(at);
        ASSERT_TRUE(db.ok());
        EXPECT_EQ(db.exec("CREATE TABLE userItem (ITEM_ID TEXT PRIMARY KEY, ITEM_NUM TEXT);"
                          "INSERT INTO userItem VALUES ('" + item + "', '1');"),
                  SQLITE_OK);
    }
    static std::string integrity() { return UserDb::readRow("PRAGMA integrity_check")["integrity_check"].asString(); }
};

// ------------------------------------------------------------------------------ one connection

TEST_F(KeptConnectionTest, ARunOfOperationsOpensOnceAndCommitsThroughTheLog) {
    ASSERT_TRUE(UserDb::checkpointAndClose());
    EXPECT_FALSE(exists(path() + "-wal"));  // closed: the database is one file
    UserDb::resetCounters();
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(put("item" + std::to_string(i % 5), i));
        EXPECT_EQ(itemNum("item" + std::to_string(i % 5)), std::to_string(i));
        userdb::ReadBatch reads;
        EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userItem WHERE ITEM_ID LIKE 'item%'"), std::min(i + 1, 5));
        userdb::Batch batch;
        put("total", i);
        UserDb::Connection c;
        c.write("REPLACE INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {"connection", i});
        EXPECT_TRUE(batch.commit());
    }
    const UserDb::Counters n = UserDb::counters();
    EXPECT_EQ(n.opens, 1);
    EXPECT_EQ(n.writeTransactions, 40);
    // The commits went to the log; the file's journal mode says so.
    EXPECT_TRUE(exists(path() + "-wal"));
    EXPECT_EQ(UserDb::readRow("PRAGMA journal_mode")["journal_mode"].asString(), "wal");
    EXPECT_EQ(UserDb::readInt("PRAGMA synchronous"), 1);  // NORMAL
    EXPECT_FALSE(exists(path() + "-journal"));

    // Another connection (another process, the sqlcipher tool) sees every commit while the
    // connection stays open, and after it is closed the file alone holds them.
    {
        testsupport::KeyedConnection other(path());
        ASSERT_TRUE(other.ok());
        EXPECT_EQ(other.text("SELECT count(*) FROM userItem"), "7");
    }
    EXPECT_TRUE(UserDb::checkpointAndClose());
    EXPECT_FALSE(exists(path() + "-wal"));
    EXPECT_FALSE(exists(path() + "-shm"));
    testsupport::KeyedConnection other(path(), testsupport::KeyedConnection::Mode::ReadOnly);
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(other.text("SELECT count(*) FROM userItem"), "7");
}

// The commits become durable on the durability worker's syncs, never one of this thread's: a
// power cut then keeps them (support/PowerCut.h). The worker checkpoints the log, never a commit,
// and the log starts afresh after it, so it stays short in a run of any length.
TEST_F(KeptConnectionTest, CommitsBecomeDurableOnTheWorkersSyncsAndTheLogStaysShort) {
    ASSERT_TRUE(UserDb::checkpointAndClose());
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    testsupport::PowerCutLayer layer(folder);
    ASSERT_TRUE(layer.installed());
    engine::MainThread::drain();  // this thread is the main one
    auto durableFromAWorker = [] {
        bool durable = false;
        std::thread([&] { durable = engine::durability::waitDurable(engine::durability::mark()); }).join();
        return durable;
    };
    ASSERT_TRUE(put("first", 1));
    const auto before = engine::sqliteSyncCounts();
    const auto worker = engine::durability::counts();
    const std::string big(3000, 'x');
    for (int i = 0; i < 400; ++i) {
        userdb::Batch batch;
        UserDb::write("REPLACE INTO userItem (ITEM_ID, ITEM_NUM) VALUES (?,?)", {"big" + std::to_string(i % 40), big + std::to_string(i)});
        put("count", i);
        ASSERT_TRUE(batch.commit());
        if (i % 100 == 99) ASSERT_TRUE(durableFromAWorker());
    }
    EXPECT_EQ(UserDb::readInt("PRAGMA wal_autocheckpoint"), 0);
    EXPECT_GT(engine::durability::counts().checkpoints, worker.checkpoints);
    ASSERT_TRUE(put("last", 1));
    EXPECT_LT(fs::file_size(path() + "-wal"), 1024u * 1024) << "the log grew with the run";
    EXPECT_EQ(engine::sqliteSyncCounts().onMainThread, before.onMainThread) << "a commit waited for the disk";

    ASSERT_TRUE(durableFromAWorker());
    const std::string dark = folder + "dark/";
    fs::create_directories(dark);
    for (const auto& [name, bytes] : layer.cut()) std::ofstream(dark + name, std::ios::binary) << bytes;
    testsupport::KeyedConnection cut(dark + "wuqDb");
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut.text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(cut.text("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = 'count'"), "399");
    EXPECT_EQ(cut.text("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = 'last'"), "1");
}

// ------------------------------------------------------------------------- following the file

// The file deleted, replaced by a rename, or the writable directory changed between two
// statements: the next one closes the old connection (none of its files stays open), runs on the
// file now at the path and never applies the old log to it.
TEST_F(KeptConnectionTest, FollowsADeletedOrReplacedFileAndAChangedDirectory) {
    struct Case {
        const char* name;
        std::function<void(const std::string& home)> change;
        const char* found;  // the item the file at the path holds afterwards ("" for none)
    } cases[] = {
        {"the file deleted", [](const std::string&) { fs::remove(path()); }, ""},
        {"the file and its log deleted",
         [](const std::string&) {
             for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path() + suffix);
         },
         ""},
        {"the file replaced by a rename",
         [](const std::string&) {
             makeOtherDatabase(path() + ".other", "theirs");
             fs::rename(path() + ".other", path());
         },
         "theirs"},
        {"the writable directory changed",
         [](const std::string& home) {
             const std::string other = home + "other/";
             fs::create_directories(other);
             makeOtherDatabase(other + "wuqDb", "elsewhere");
             engine::FileUtils::getInstance()->setWritablePath(other);
         },
         "elsewhere"},
    };
    const std::string home = engine::FileUtils::getInstance()->getWritablePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::FileUtils::getInstance()->setWritablePath(home);
        DataUser::getInstance()->deleteSqliteFile();
        ASSERT_TRUE(UserDb::schemaStep("CREATE TABLE userItem (ITEM_ID TEXT PRIMARY KEY, ITEM_NUM TEXT)"));
        // Commits in the log, not yet in the file.
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(put("mine" + std::to_string(i), i));
        ASSERT_GT(fs::file_size(path() + "-wal"), 0u);
        const std::string before = path();
        UserDb::resetCounters();

        c.change(home);
        EXPECT_NE(itemNum("mine0"), "0");
        EXPECT_EQ(UserDb::counters().opens, 1);
        // Nothing of the old connection is held open any more.
        const std::vector<std::string> old = openDatabaseFiles(before);
        if (path() == before) {
            EXPECT_FALSE(anyDeleted(old)) << old.size() << " files, the first " << (old.empty() ? "" : old[0]);
        } else {
            EXPECT_TRUE(old.empty()) << old.size() << " files, the first " << (old.empty() ? "" : old[0]);
            EXPECT_FALSE(exists(before + "-wal"));  // checkpointed into its file and closed
        }
        if (*c.found) {
            EXPECT_EQ(itemNum(c.found), "1");
            EXPECT_EQ(integrity(), "ok");
        } else {
            EXPECT_TRUE(UserDb::readRows("SELECT name FROM sqlite_master").empty());
            EXPECT_TRUE(UserDb::schemaStep("CREATE TABLE userItem (ITEM_ID TEXT PRIMARY KEY, ITEM_NUM TEXT)"));
            EXPECT_EQ(integrity(), "ok");
        }
        // What is written now is stored in the file at the path, for every connection to see.
        EXPECT_TRUE(put("after", 5));
        ASSERT_TRUE(UserDb::checkpointAndClose());
        testsupport::KeyedConnection raw(path(), testsupport::KeyedConnection::Mode::ReadOnly);
        ASSERT_TRUE(raw.ok());
        EXPECT_EQ(raw.text("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = 'after'"), "5");
    }
}

// The restore renames its copy over the file the kept connection has open: afterwards the new
// data reads back, the old connection is closed (none of the old files is held open), and no log
// of the old database is beside the new one.
TEST_F(KeptConnectionTest, ARestoreOverTheKeptConnectionLeavesOnlyTheNewDatabase) {
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(put("old" + std::to_string(i), i));
    ASSERT_GT(fs::file_size(path() + "-wal"), 0u);
    {
        userdb::ReadBatch reads;  // a screen reading when the restore comes
        ASSERT_EQ(itemNum("old1"), "1");
        std::string error;
        const json11::Json doc = json11::Json::parse(
            R"({"db":{"userItem":[{"ITEM_ID":"new","ITEM_NUM":"7"},{"ITEM_ID":"other","ITEM_NUM":"8"}]}})", error);
        bool everyRow = false;
        ASSERT_TRUE(DataUser::getInstance()->sqliteRestoreAllData(doc, &everyRow));
        EXPECT_TRUE(everyRow);
        EXPECT_TRUE(openDatabaseFiles().empty());
        EXPECT_FALSE(exists(path() + "-wal"));
        EXPECT_FALSE(exists(path() + "-shm"));
        EXPECT_FALSE(exists(path() + "-journal"));
        EXPECT_FALSE(exists(UserDb::stagingPath()));
        UserDb::resetCounters();
        EXPECT_EQ(itemNum("new"), "7");
    }
    EXPECT_EQ(UserDb::counters().opens, 1);
    EXPECT_EQ(itemNum("old1"), "(null)");
    EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userItem"), 2);
    EXPECT_EQ(integrity(), "ok");
    EXPECT_FALSE(anyDeleted(openDatabaseFiles()));
    // The new file runs in the log as well.
    EXPECT_TRUE(put("later", 9));
    EXPECT_EQ(UserDb::readRow("PRAGMA journal_mode")["journal_mode"].asString(), "wal");
    EXPECT_EQ(itemNum("later"), "9");
}

// ------------------------------------------------------------------------------- a failing disk

// A statement whose connection fails on the way (the disk answers an I/O error) is run once more
// on a new connection before its result is given; a fault that stays is reported after that one
// new try; inside a batch the batch fails, and the next statement opens anew.
TEST_F(KeptConnectionTest, AConnectionThatFailsOnTheWayIsOpenedAgainOnce) {
    ASSERT_TRUE(put("kept", 1));
    ASSERT_TRUE(UserDb::checkpointAndClose());
    FailingDisk::install();
    EXPECT_EQ(itemNum("kept"), "1");  // opened on the failing disk
    UserDb::resetCounters();

    struct Case {
        const char* name;
        int failures;
        std::function<bool()> run;
        bool succeeds;
        int opens;
    } cases[] = {
        {"a write, one failure", 1, [] { return put("kept", 2); }, true, 1},
        {"a write that keeps failing", 1000, [] { return put("kept", 3); }, false, 1},
        {"a read after another connection's commit, one failure", 1,
         [] {
             const int failures = FailingDisk::failures;
             FailingDisk::failures = 0;
             {
                 testsupport::KeyedConnection other(path());
                 if (!other.ok()) return false;
                 other.exec("UPDATE userItem SET ITEM_NUM = '4'");
             }
             FailingDisk::failures = failures;
             return itemNum("kept") == "4";
         },
         true, 1},
        {"a batch", 1,
         [] {
             testing::internal::CaptureStderr();
             userdb::Batch batch;
             put("kept", 5);
             put("total", 5);
             const bool committed = batch.commit();
             testing::internal::GetCapturedStderr();
             return committed;
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserDb::resetCounters();
        const std::string before = itemNum("kept");
        FailingDisk::refused = 0;
        FailingDisk::failures = c.failures;
        const bool done = c.run();
        FailingDisk::failures = 0;
        EXPECT_EQ(done, c.succeeds);
        EXPECT_GT(FailingDisk::refused, 0);
        EXPECT_EQ(UserDb::counters().opens, c.opens);
        if (!c.succeeds) EXPECT_EQ(itemNum("kept"), before);
        // Whatever failed, the next statement runs, and the file is whole.
        EXPECT_EQ(integrity(), "ok");
    }
    // The batch's failure left its connection to be opened again by the next statement.
    EXPECT_EQ(UserDb::counters().opens, 1);
}

// What a read that meets a failing disk answers: the checked form says it failed where the
// plain form answers as for no row, and the dump of the whole database says it is not whole,
// whichever read fails, and is whole only when it is the database.
TEST_F(KeptConnectionTest, AReadThatMeetsAFailingDiskSaysSo) {
    ASSERT_TRUE(put("kept", 1));
    const std::string whole = DataUser::getInstance()->sqliteGetAllData();
    ASSERT_TRUE(UserDb::checkpointAndClose());
    FailingDisk::install();
    const std::string sql = "SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?";

    FailingDisk::failures = 1000;
    EXPECT_TRUE(UserDb::readRows(sql, {"kept"}).empty());
    const UserDb::Rows refused = UserDb::readRowsChecked(sql, {"kept"});
    FailingDisk::failures = 0;
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.cause.empty());
    const UserDb::Rows found = UserDb::readRowsChecked(sql, {"kept"});
    ASSERT_TRUE(found.ok()) << found.cause;
    ASSERT_EQ(found.rows.size(), 1u);
    EXPECT_EQ(found.rows[0].at("ITEM_NUM").asString(), "1");
    const UserDb::Rows none = UserDb::readRowsChecked(sql, {"missing"});
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(none.rows.empty());

    int cutShort = 0;
    for (int before = 0; before < 40; ++before) {
        SCOPED_TRACE("the read after " + std::to_string(before) + " fails");
        ASSERT_TRUE(UserDb::checkpointAndClose());  // the next dump reads the file, not a cache
        FailingDisk::refused = 0;
        FailingDisk::passes = before;
        FailingDisk::failures = 1;
        bool complete = false;
        const std::string dump = DataUser::getInstance()->sqliteGetAllData(complete);
        const bool failed = FailingDisk::refused > 0;
        FailingDisk::failures = 0;
        FailingDisk::passes = 0;
        if (complete) {
            EXPECT_EQ(dump, whole);
        } else {
            ++cutShort;
            EXPECT_TRUE(failed);
        }
    }
    EXPECT_GT(cutShort, 0);
}

}  // namespace
