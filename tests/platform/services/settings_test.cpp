/*
 * Tests the two stores that survive a restart of the app, UserDefault in an SQLite file and
 * CredentialStore in a file of its own, in a fresh writable directory per test. Values are set
 * through the singletons, restart closes both stores, and the next read has to come from disk.
 * Failures are brought about with real obstacles, such as a directory in the file's place, a
 * file-size limit or a killed child, or with the store's write hook. Besides the values, the tests
 * check the state and cause a store reports, and CommitWatch sees from a second connection whether
 * anything was committed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

using namespace std::string_literals;

#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "services_helpers.h"
#include "support/DirectoryInPlaceOf.h"

using engine::CredentialStore;
using engine::UserDefault;

namespace {

// Fetched at each use and not held in a variable, so that a call after restart goes to the
// reopened store.
UserDefault* ud() { return UserDefault::getInstance(); }
CredentialStore* creds() { return CredentialStore::getInstance(); }

// Stands for ending the app and starting it again: nothing held in memory may answer the next
// read.
void restart() {
    UserDefault::closeForRestart();
    CredentialStore::closeForRestart();
}

std::string plainStoreBytes() {
    std::string path = ud()->storePath();
    // SQLite can hold recent content in the -wal or -journal file beside the main one, so a search
    // for a leftover token has to cover all three. One that does not exist adds an empty string.
    return servicestest::readFile(path) + servicestest::readFile(path + "-wal") +
           servicestest::readFile(path + "-journal");
}

// The commits made to the store file so far, as a second connection sees them ("data_version"
// changes whenever another connection commits).
class CommitWatch {
public:
    // Opened read-only, so the watch cannot commit anything itself. Such an open creates no file,
    // so the store must have made its own before.
    CommitWatch() { sqlite3_open_v2(ud()->storePath().c_str(), &db_, SQLITE_OPEN_READONLY, nullptr); }
    ~CommitWatch() { sqlite3_close_v2(db_); }
    // The number has no meaning by itself; two results from the same connection are compared for
    // being equal or not. -1 means that the query failed.
    long long version() {
        sqlite3_stmt* st = nullptr;
        long long v = -1;
        if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0);
        // Finalizing a null statement does nothing, so a failed prepare needs no branch of its
        // own.
        sqlite3_finalize(st);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
};

class SettingsTest : public ::testing::Test {
protected:
    // Built before the test body and destroyed after it, so the stores are closed and the
    // directory removed even when an ASSERT leaves the test early.
    servicestest::TempHome home;
};

TEST_F(SettingsTest, MissingKeysReadAsZeroOrTheGivenDefault) {
    EXPECT_FALSE(ud()->getBoolForKey("isTutorialEnd"));
    EXPECT_EQ(ud()->getIntegerForKey("systemMode"), 0);
    EXPECT_EQ(ud()->getFloatForKey("userVolumeBgm"), 0.0f);
    EXPECT_EQ(ud()->getDoubleForKey("gmtoff"), 0.0);
    EXPECT_EQ(ud()->getStringForKey("timeZone"), "");
    EXPECT_EQ(ud()->getIntegerForKey("EVENT_SELECT_POS", -1), -1);
    EXPECT_EQ(ud()->getStringForKey("x", "dflt"), "dflt");
    // Reading a key, with or without a default, must not create it.
    EXPECT_FALSE(ud()->hasKey("systemMode"));
    EXPECT_EQ(ud()->storePath(), home.path() + "UserDefault.sqlite");
}

TEST_F(SettingsTest, EveryTypeRoundTripsAcrossARestart) {
    // The length 4 keeps the zero byte and what follows it; without it the string would be just
    // "a".
    const std::string binary("a\0b\xff", 4);
    ud()->setBoolForKey("b_true", true);
    ud()->setBoolForKey("b_false", false);
    for (int v : {0, 1, -1, INT_MAX, INT_MIN}) ud()->setIntegerForKey("i" + std::to_string(v), v);
    // to_string prints six decimals, so FLT_MIN gets the key "f0.000000". That does no harm, since
    // the keys only have to differ from one another and are built the same way when reading.
    for (float v : {0.1f, -0.5f, 0.8f, FLT_MAX, FLT_MIN}) ud()->setFloatForKey("f" + std::to_string(v), v);
    for (double v : {3600.75, -0.5, 1e300, 0.1}) ud()->setDoubleForKey("d" + std::to_string(v), v);
    ud()->setStringForKey("s_text", "+0900");
    ud()->setStringForKey("s_ja", "タイムゾーンを\n(%s)に戻してください。");
    ud()->setStringForKey("s_empty", "");
    ud()->setStringForKey("s_bin", binary);
    // Pasted into the SQL text, this value would end the statement. It comes back whole only if it
    // is handed over as data.
    ud()->setStringForKey("s_quote", "it's \"quoted\"; DROP TABLE settings;--");
    ud()->flush();
    restart();

    EXPECT_TRUE(ud()->getBoolForKey("b_true"));
    // The default is the opposite of the stored value, so a lost entry shows. Without it an absent
    // key would read false as well. The 99 and "x" below serve the same end.
    EXPECT_FALSE(ud()->getBoolForKey("b_false", true));
    EXPECT_TRUE(ud()->hasKey("b_false"));
    for (int v : {0, 1, -1, INT_MAX, INT_MIN}) EXPECT_EQ(ud()->getIntegerForKey("i" + std::to_string(v), 99), v);
    for (float v : {0.1f, -0.5f, 0.8f, FLT_MAX, FLT_MIN}) EXPECT_EQ(ud()->getFloatForKey("f" + std::to_string(v)), v);
    for (double v : {3600.75, -0.5, 1e300, 0.1}) EXPECT_EQ(ud()->getDoubleForKey("d" + std::to_string(v)), v);
    EXPECT_EQ(ud()->getStringForKey("s_text"), "+0900");
    EXPECT_EQ(ud()->getStringForKey("s_ja"), "タイムゾーンを\n(%s)に戻してください。");
    EXPECT_TRUE(ud()->hasKey("s_empty"));
    EXPECT_EQ(ud()->getStringForKey("s_empty", "x"), "");
    EXPECT_EQ(ud()->getStringForKey("s_bin"), binary);
    EXPECT_EQ(ud()->getStringForKey("s_quote"), "it's \"quoted\"; DROP TABLE settings;--");
}

TEST_F(SettingsTest, OverwriteDeleteAndCrossTypeReads) {
    ud()->setIntegerForKey("k", 5);
    ud()->setIntegerForKey("k", 6);
    EXPECT_EQ(ud()->getIntegerForKey("k"), 6);
    ud()->setDoubleForKey("k", 3600.75);
    EXPECT_EQ(ud()->getIntegerForKey("k"), 3600);  // a stored double read as int is cut toward zero
    ud()->setDoubleForKey("k", -0.5);
    EXPECT_EQ(ud()->getIntegerForKey("k"), 0);
    ud()->setDoubleForKey("k", 1e300);
    // 1e300 is far outside the int range and is held to its upper end.
    EXPECT_EQ(ud()->getIntegerForKey("k"), INT_MAX);
    ud()->setStringForKey("k", "12abc");
    // The leading digits of a text count and the rest is ignored.
    EXPECT_EQ(ud()->getIntegerForKey("k"), 12);
    ud()->setIntegerForKey("k", 2);
    // The reads convert and leave the stored int alone: 2 is true as a bool, being non-zero, and
    // "2" as a text.
    EXPECT_TRUE(ud()->getBoolForKey("k"));
    EXPECT_EQ(ud()->getStringForKey("k"), "2");
    ud()->deleteValueForKey("k");
    EXPECT_FALSE(ud()->hasKey("k"));
    // Removing a key that was never set is allowed and does nothing.
    ud()->deleteValueForKey("never-set");
    restart();
    EXPECT_FALSE(ud()->hasKey("k"));
}

TEST_F(SettingsTest, ASetOfTheValueAlreadyStoredCommitsNothingAndAnyOtherValueOrTypeCommits) {
    const std::string binary("a\0b", 3);
    auto setAll = [](const std::string& text) {
        ud()->setBoolForKey("b", true);
        ud()->setIntegerForKey("i", -7);
        ud()->setFloatForKey("f", 0.8f);
        ud()->setDoubleForKey("d", 3600.75);
        ud()->setStringForKey("s", text);
        ud()->setStringForKey("empty", "");
    };
    setAll(binary);
    restart();  // also from a store reopened from its file
    // Made after the restart, so that the opening of the store by the first set below is watched
    // too and must not commit either.
    CommitWatch watch;
    const long long before = watch.version();
    ASSERT_GE(before, 0);
    setAll(binary);
    // A write put off until later would come out here, so an unchanged version after the flush
    // also rules out a delayed commit.
    ud()->flush();
    EXPECT_EQ(watch.version(), before) << "a set of the value already stored committed";

    // Each of these differs from what is stored, by value or by type alone.
    const std::function<void()> changes[] = {
        [] { ud()->setBoolForKey("b", false); },
        [] { ud()->setIntegerForKey("b", 0); },  // the stored bool false as an int
        [] { ud()->setIntegerForKey("i", -8); },
        [] { ud()->setFloatForKey("f", 0.80001f); },
        [] { ud()->setDoubleForKey("f", static_cast<double>(0.80001f)); },  // the same number as a double
        [] { ud()->setDoubleForKey("d", -0.0); },
        [] { ud()->setDoubleForKey("d", 0.0); },
        [] { ud()->setStringForKey("s", std::string("a\0c", 3)); },
        [] { ud()->setStringForKey("s", "a"); },
        [] { ud()->setIntegerForKey("empty", 0); },
        [] { ud()->setStringForKey("new key", ""); },
    };
    // The order of the changes matters, because each starts from what the one before it stored.
    // The second sets the int 0 over the bool false left by the first. Likewise -0.0 and then 0.0
    // must both commit, so a plain ==, which calls them equal, cannot be the test for "already
    // stored".
    long long last = before;
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        const long long now = watch.version();
        EXPECT_NE(now, last) << "change " << i << " was not stored";
        last = now;
        changes[i]();  // the same again: nothing
        EXPECT_EQ(watch.version(), last) << "change " << i << " repeated";
    }
    restart();
    // The defaults here differ from the stored zeros, so that a lost key cannot pass for one.
    EXPECT_EQ(ud()->getIntegerForKey("b", 5), 0);
    EXPECT_EQ(ud()->getDoubleForKey("f"), static_cast<double>(0.80001f));
    EXPECT_EQ(ud()->getDoubleForKey("d", 1.0), 0.0);
    EXPECT_EQ(ud()->getStringForKey("s"), "a");
    EXPECT_EQ(ud()->getIntegerForKey("empty", 5), 0);
    EXPECT_TRUE(ud()->hasKey("new key"));
}

TEST_F(SettingsTest, AStoreThatCannotBeOpenedSaysWhyUntilItCanAndAFolderThatIsGoneIsANewInstall) {
    ud()->setIntegerForKey("kept", 1);
    restart();
    const std::string file = ud()->storePath();
    // A path that leads through this regular file can be neither opened nor created.
    std::ofstream(home.path() + "regular") << "x";
    struct Case {
        const char* what;
        std::string writable;      // the writable directory of the case
        std::string blocker;       // a directory made where the file should be ("": none)
        std::string causeNames;    // what the cause must name
    } cases[] = {
        {"a directory in the file's place", home.path(), file, file + ": Is a directory"},
        {"a path through a regular file", home.path() + "regular/profile/", "",
         home.path() + "regular/profile/: Not a directory"},
    };
    for (const Case& c : cases) {
        engine::FileUtils::getInstance()->setWritablePath(c.writable);
        // Left empty in the case without a blocker. It ends with the loop body, which clears the
        // file's place again before the store is expected to recover.
        std::optional<testsupport::DirectoryInPlaceOf> block;
        if (!c.blocker.empty()) block.emplace(c.blocker);
        restart();
        EXPECT_EQ(ud()->state(), UserDefault::State::Unusable) << c.what;
        EXPECT_NE(ud()->unusableCause().find(c.causeNames), std::string::npos) << c.what << ": " << ud()->unusableCause();
        // The file still holds 1, but while it cannot be opened the caller's default is returned.
        EXPECT_EQ(ud()->getIntegerForKey("kept", -1), -1) << c.what;  // a default, not a missing key
        ud()->setIntegerForKey("lost", 2);
        // A set that could not be stored must not linger in memory and pretend to be there.
        EXPECT_FALSE(ud()->hasKey("lost")) << c.what;
        EXPECT_EQ(ud()->state(), UserDefault::State::Unusable) << c.what;
    }

    // Found again at the next call once the way is clear; the stored value was never touched.
    engine::FileUtils::getInstance()->setWritablePath(home.path());
    EXPECT_EQ(ud()->state(), UserDefault::State::Usable);
    EXPECT_EQ(ud()->unusableCause(), "");
    EXPECT_EQ(ud()->getIntegerForKey("kept", -1), 1);
    // Nor was the refused set put aside and made up for later.
    EXPECT_FALSE(ud()->hasKey("lost"));

    // A writable directory removed before the start is made again: an empty store, which stores.
    const std::string gone = home.path() + "gone/profile/";
    engine::FileUtils::getInstance()->setWritablePath(gone);
    // Removed after the path was set, so whatever that call may have made is gone too and only the
    // opening of the store can bring the directory back.
    std::filesystem::remove_all(home.path() + "gone");
    restart();
    EXPECT_EQ(ud()->state(), UserDefault::State::Usable) << ud()->unusableCause();
    EXPECT_FALSE(ud()->hasKey("kept"));
    ud()->setIntegerForKey("new", 3);
    restart();
    EXPECT_EQ(ud()->getIntegerForKey("new"), 3);
    EXPECT_TRUE(std::filesystem::is_regular_file(gone + "UserDefault.sqlite"));
    engine::FileUtils::getInstance()->setWritablePath(home.path());
}

TEST_F(SettingsTest, TheStoreFollowsTheWritablePath) {
    ud()->setIntegerForKey("where", 1);
    // Moves the writable path and closes the stores. Being destroyed before home, it puts home's
    // path back first, and home then restores the original one.
    servicestest::TempHome other;
    EXPECT_FALSE(ud()->hasKey("where"));
    ud()->setIntegerForKey("where", 2);
    // This time no restart comes with the new path, so the store itself has to notice that the
    // path changed and switch files.
    engine::FileUtils::getInstance()->setWritablePath(home.path());
    EXPECT_EQ(ud()->getIntegerForKey("where"), 1);
    engine::FileUtils::getInstance()->setWritablePath(other.path());
    EXPECT_EQ(ud()->getIntegerForKey("where"), 2);
}

TEST_F(SettingsTest, AChildKilledDuringABurstOfSetsLosesNoCompletedSet) {
    ud()->setStringForKey("before", "kept");
    // No connection may cross the fork.
    restart();
    // Through this pipe the child reports the index of a round once its sets have returned, so
    // whatever the parent reads is known to be complete and must be found on disk.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child has to leave through _exit. Returning would run the rest of the test program a
    // second time, and its destructors would remove the directory the parent still needs.
    if (child == 0) {
        ::close(fds[0]);
        // Far more rounds than the parent waits for, so the child should still be writing when it
        // is killed; if it finishes first, the check of its exit status fails the test.
        for (int i = 0; i < 200000; ++i) {
            ud()->setIntegerForKey("burst_" + std::to_string(i), i * 7);
            ud()->setStringForKey("burst_text", std::to_string(i));
            // Report only after both sets returned.
            if (::write(fds[1], &i, sizeof(i)) != sizeof(i)) break;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's own write end is closed by now, so read returns 0 once the child is gone.
    // Otherwise the second loop would wait for ever.
    int last = -1, value = 0;
    while (last < 150 && ::read(fds[0], &value, sizeof(value)) == sizeof(value)) last = value;
    ::kill(child, SIGKILL);
    // Reports written before the kill are still in the pipe.
    while (::read(fds[0], &value, sizeof(value)) == sizeof(value)) last = value;
    ::close(fds[0]);
    // Waiting for the child also makes sure that no other process has the store open when it is
    // opened again.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child finished before the kill";
    ASSERT_GE(last, 150);

    restart();
    EXPECT_EQ(ud()->getStringForKey("before"), "kept");
    for (int i = 0; i <= last; ++i) ASSERT_EQ(ud()->getIntegerForKey("burst_" + std::to_string(i), -1), i * 7) << i;
    int text = std::stoi(ud()->getStringForKey("burst_text", "-1"));
    // The text is set once a round, before the report. If the kill fell between that set and its
    // report, the text is one ahead: for a last report of 160 it is 160 or 161. Two ahead is
    // impossible, as round 161 would then have been reported.
    EXPECT_GE(text, last);
    EXPECT_LE(text, last + 1);
    // The store is still writable.
    ud()->setIntegerForKey("after", 1);
    EXPECT_EQ(ud()->getIntegerForKey("after"), 1);
}

TEST_F(SettingsTest, CredentialsLiveApartInAFileOfMode0600) {
    mode_t old = ::umask(0);  // even a permissive umask gives 0600
    creds()->set("accessToken", "AT-7f3a9c");
    creds()->set("secretToken", "ST-42b1e0");
    ::umask(old);
    ASSERT_TRUE(creds()->waitUntilStored());
    EXPECT_EQ(creds()->storePath(), home.path() + ".credentials");
    struct stat st {};
    ASSERT_EQ(::stat(creds()->storePath().c_str(), &st), 0);
    // The mask removes the bits for the file type, leaving the permissions only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    CredentialStore::closeForRestart();
    EXPECT_EQ(creds()->get("accessToken"), "AT-7f3a9c");
    EXPECT_EQ(creds()->get("secretToken"), "ST-42b1e0");
    EXPECT_FALSE(ud()->hasKey("accessToken"));
    // Makes sure the plain store has been written to, so that the search below runs over a file
    // with content.
    ud()->setIntegerForKey("unrelated", 1);
    EXPECT_EQ(plainStoreBytes().find("AT-7f3a9c"), std::string::npos);
    // A replaced file keeps its mode; a loosened one is tightened on the next read.
    creds()->set("accessToken", "AT-second");
    ASSERT_EQ(::stat(creds()->storePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod(creds()->storePath().c_str(), 0644);
    // Closing makes the next get read the file again, and it is that read which puts the mode
    // right.
    CredentialStore::closeForRestart();
    EXPECT_EQ(creds()->get("accessToken"), "AT-second");
    ASSERT_EQ(::stat(creds()->storePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    creds()->remove("accessToken");
    EXPECT_FALSE(creds()->has("accessToken"));
    CredentialStore::closeForRestart();
    EXPECT_FALSE(creds()->has("accessToken"));
    // Removing one token rewrites the file with the other one still in it.
    EXPECT_EQ(creds()->get("secretToken"), "ST-42b1e0");
    // No stray temporary file.
    EXPECT_FALSE(std::filesystem::exists(creds()->storePath() + ".tmp"));
}

TEST_F(SettingsTest, TokensLeftInThePlainStoreAreMovedOnceAndLeaveNoTrace) {
    // An earlier install kept the tokens in the plain settings.
    ud()->setStringForKey("accessToken", "legacy-access-5d1c");
    ud()->setStringForKey("secretToken", "legacy-secret-88ef");
    ud()->setIntegerForKey("systemMode", 1);
    // Closes both stores, so the move has to find the tokens in the file, as it would at the first
    // start after an update.
    restart();
    creds()->migrateFromUserDefault("accessToken");
    creds()->migrateFromUserDefault("secretToken");
    EXPECT_EQ(creds()->get("accessToken"), "legacy-access-5d1c");
    EXPECT_EQ(creds()->get("secretToken"), "legacy-secret-88ef");
    EXPECT_FALSE(ud()->hasKey("accessToken"));
    EXPECT_FALSE(ud()->hasKey("secretToken"));
    // The move takes the named key only; other settings stay.
    EXPECT_EQ(ud()->getIntegerForKey("systemMode"), 1);
    restart();
    // The raw bytes are searched because SQLite can leave deleted content in free pages or in its
    // log. An absent key alone would not show that the token is gone from disk.
    std::string plain = plainStoreBytes();
    EXPECT_EQ(plain.find("legacy-access-5d1c"), std::string::npos);
    EXPECT_EQ(plain.find("legacy-secret-88ef"), std::string::npos);
    // Once moved, a stale plain copy never overrides the protected value; it is just removed.
    ud()->setStringForKey("accessToken", "stale");
    creds()->migrateFromUserDefault("accessToken");
    EXPECT_EQ(creds()->get("accessToken"), "legacy-access-5d1c");
    EXPECT_FALSE(ud()->hasKey("accessToken"));
    // Nothing to move: nothing changes.
    creds()->migrateFromUserDefault("secretToken");
    EXPECT_EQ(creds()->get("secretToken"), "legacy-secret-88ef");
}

}  // namespace

namespace {

// Refuses the writes of the keys in `refused` while it lives (the store's write hook).
class RefusedKeys {
public:
    // The hook answers true to let a write through. It holds its own copy of the set, so it does
    // not depend on this object's storage.
    explicit RefusedKeys(std::set<std::string> refused) {
        UserDefault::setWriteHookForTesting([refused](const std::string& key) { return refused.count(key) == 0; });
    }
    // The hook belongs to the class and not to one instance, and this clears whichever is set, so
    // two RefusedKeys must not be alive at the same time.
    ~RefusedKeys() { UserDefault::setWriteHookForTesting(nullptr); }
};

TEST_F(SettingsTest, ARefusedWriteAnswersFalseKeepsTheStoredValueAndIsToldByTheStateUntilAWriteCommits) {
    ud()->setIntegerForKey("i", 1);
    ud()->setFloatForKey("f", 0.5f);
    ud()->setStringForKey("s", "kept");
    ud()->setBoolForKey("b", true);
    ud()->setDoubleForKey("d", 3600.0);
    struct Case {
        const char* what;
        // Passes on the setter's own answer, which has to be false when the write is refused.
        std::function<bool()> write;
        const char* key;
    } cases[] = {
        {"an int", [] { return ud()->setIntegerForKey("i", 2); }, "i"},
        {"a float", [] { return ud()->setFloatForKey("f", 0.25f); }, "f"},
        {"a string", [] { return ud()->setStringForKey("s", "new"); }, "s"},
        {"a bool", [] { return ud()->setBoolForKey("b", false); }, "b"},
        {"a double", [] { return ud()->setDoubleForKey("d", -32400.0); }, "d"},
        {"a new key", [] { return ud()->setIntegerForKey("n", 7); }, "n"},
        {"a removal", [] { return ud()->deleteValueForKey("s"); }, "s"},
    };
    for (const Case& c : cases) {
        {
            // Lives only inside these braces, so the restart and the reads after them run with
            // writes allowed again.
            RefusedKeys refuse({c.key});
            EXPECT_FALSE(c.write()) << c.what;
            EXPECT_EQ(ud()->state(), UserDefault::State::WriteRefused) << c.what;
            const std::string cause = ud()->unusableCause();
            EXPECT_NE(cause.find("\"" + std::string(c.key) + "\""), std::string::npos) << c.what << ": " << cause;
            // To the caller the refusal looks like SQLite's own error for a full disk, with the
            // file named before it.
            EXPECT_NE(cause.find(ud()->storePath() + ": database or disk is full"), std::string::npos) << cause;
            // A set of what is stored writes nothing, so nothing can refuse it.
            EXPECT_TRUE(ud()->setIntegerForKey("i", 1)) << c.what;
            EXPECT_TRUE(ud()->deleteValueForKey("never-set")) << c.what;
            // Both calls above answered true but committed nothing, and only a commit clears the
            // refusal.
            EXPECT_EQ(ud()->state(), UserDefault::State::WriteRefused) << c.what;
        }
        restart();
        EXPECT_EQ(ud()->state(), UserDefault::State::Usable) << c.what;
        // All the values are read in each round: the refused write must have kept the old one, and
        // the others must not have suffered from it.
        EXPECT_EQ(ud()->getIntegerForKey("i"), 1) << c.what;
        EXPECT_EQ(ud()->getFloatForKey("f"), 0.5f) << c.what;
        EXPECT_EQ(ud()->getStringForKey("s"), "kept") << c.what;
        EXPECT_TRUE(ud()->getBoolForKey("b")) << c.what;
        EXPECT_EQ(ud()->getDoubleForKey("d"), 3600.0) << c.what;
        EXPECT_FALSE(ud()->hasKey("n")) << c.what;
        // Told until a write commits (a restart forgets it with the connection).
        RefusedKeys refuse({c.key});
        EXPECT_FALSE(c.write()) << c.what;
        // The index of the case, 0 to 6, makes the value new in each round. Setting a value that
        // is already stored would commit nothing, and the state would stay WriteRefused.
        EXPECT_TRUE(ud()->setIntegerForKey("other", static_cast<int>(&c - cases)));
        EXPECT_EQ(ud()->state(), UserDefault::State::Usable) << c.what;
        EXPECT_EQ(ud()->unusableCause(), "") << c.what;
    }
}

TEST_F(SettingsTest, AWriteThatTheFileSystemRefusesAnswersFalseAndStoresOnceThereIsRoom) {
    ud()->setStringForKey("big", "small");
    const std::string big(256 * 1024, 'x');
    // No file of the store may grow past its size now (the log's frames would).
    struct stat wal {}, file {};
    // The set above opened the store and wrote to its log, so both files exist and can be
    // measured.
    ASSERT_EQ(::stat((ud()->storePath() + "-wal").c_str(), &wal), 0);
    ASSERT_EQ(::stat(ud()->storePath().c_str(), &file), 0);
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // A write past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error the store can report.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit full = before;
    // One 4096-byte step above the larger file, far too little for the 262144 bytes of the new
    // value. Only the soft limit is lowered, since a process without privileges cannot raise its
    // hard limit again.
    full.rlim_cur = static_cast<rlim_t>(std::max(wal.st_size, file.st_size) + 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    // The results go into variables and are checked after the limit is lifted, because it holds
    // for the whole process, including files the test program itself may be writing its output to.
    const bool stored = ud()->setStringForKey("big", big);
    const UserDefault::State state = ud()->state();
    const std::string cause = ud()->unusableCause();
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(stored);
    EXPECT_EQ(state, UserDefault::State::WriteRefused);
    EXPECT_NE(cause.find("\"big\" was not stored: " + ud()->storePath() + ": "), std::string::npos) << cause;
    // Read on the same connection: the failed write was undone there, and the old value is still
    // served.
    EXPECT_EQ(ud()->getStringForKey("big"), "small");
    restart();
    EXPECT_EQ(ud()->getStringForKey("big"), "small");
    EXPECT_TRUE(ud()->setStringForKey("big", big));
    restart();
    EXPECT_EQ(ud()->getStringForKey("big"), big);
    EXPECT_EQ(ud()->state(), UserDefault::State::Usable);
}

TEST_F(SettingsTest, ABatchStoresAllOfItsWritesOrNone) {
    ud()->setIntegerForKey("a", 1);
    ud()->setStringForKey("gone", "x");
    // Takes the three answers one by one. Joining the calls with && would stop at the first
    // refusal and leave the later writes untried.
    auto writeAll = [] {
        const bool a = ud()->setIntegerForKey("a", 2);
        const bool b = ud()->setStringForKey("b", "two");
        const bool gone = ud()->deleteValueForKey("gone");
        return std::vector<bool>{a, b, gone};
    };
    // Restarts first, so it sees what reached the disk. The batch must have ended before this is
    // called, which is why the batches below stand in braces of their own.
    auto expectBefore = [](const char* what) {
        restart();
        EXPECT_EQ(ud()->getIntegerForKey("a"), 1) << what;
        EXPECT_FALSE(ud()->hasKey("b")) << what;
        EXPECT_EQ(ud()->getStringForKey("gone"), "x") << what;
    };
    {
        RefusedKeys refuse({"b"});
        UserDefault::Batch batch;
        // The write of "a" is accepted and "b" refused by the hook. The removal of "gone" then
        // answers false although the hook would allow it, since the batch can no longer be stored
        // as a whole.
        EXPECT_EQ(writeAll(), (std::vector<bool>{true, false, false}));  // refused from the refusal on
        EXPECT_FALSE(batch.commit());
        EXPECT_EQ(ud()->state(), UserDefault::State::WriteRefused);
        EXPECT_NE(ud()->unusableCause().find("\"b\""), std::string::npos) << ud()->unusableCause();
    }
    expectBefore("a refused write");
    {
        UserDefault::Batch batch;
        // The writes themselves succeed here; leaving the braces without a commit is what undoes
        // them.
        writeAll();
    }
    expectBefore("a batch ended without its commit");
    // A batch inside it is a part of it: nothing stored until the outer one commits, and the
    // inner one's failure undoes the outer one.
    {
        UserDefault::Batch outer;
        EXPECT_TRUE(ud()->setIntegerForKey("a", 3));
        {
            RefusedKeys refuse({"b"});
            UserDefault::Batch inner;
            EXPECT_FALSE(ud()->setStringForKey("b", "three"));
            EXPECT_FALSE(inner.commit());
        }
        // The hook is gone by now, so nothing refuses this commit except the memory of the failure
        // inside the inner batch.
        EXPECT_FALSE(outer.commit());
    }
    expectBefore("a refusal inside an inner batch");
    {
        UserDefault::Batch outer;
        {
            UserDefault::Batch inner;
            EXPECT_TRUE(ud()->setIntegerForKey("a", 2));
            // For an inner batch true means only that its writes joined the outer one, not that
            // they are on disk.
            EXPECT_TRUE(inner.commit());
        }
        // Reads inside a batch see the writes it has not committed yet.
        EXPECT_EQ(ud()->getIntegerForKey("a"), 2);
        // Left without its commit: the inner one's writes go with it.
    }
    expectBefore("an outer batch ended without its commit");
    {
        UserDefault::Batch batch;
        EXPECT_EQ(writeAll(), (std::vector<bool>{true, true, true}));
        EXPECT_TRUE(batch.commit());
    }
    restart();
    EXPECT_EQ(ud()->getIntegerForKey("a"), 2);
    EXPECT_EQ(ud()->getStringForKey("b"), "two");
    EXPECT_FALSE(ud()->hasKey("gone"));
    // A batch of the values stored commits nothing.
    CommitWatch watch;
    // Taken after the batch above was committed, so that only the next one can change it.
    const long long version = watch.version();
    {
        UserDefault::Batch batch;
        // The removal of "gone" takes part as well: the key no longer exists, so there is nothing
        // to write for it either.
        writeAll();
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(watch.version(), version);
}

TEST_F(SettingsTest, ASettingsFileThatIsNoDatabaseIsKeptAsideAndANewStoreMadeLeavingThePlayerDatabase) {
    const std::string file = ud()->storePath();
    const std::string player = home.path() + "wuqDb";
    // The s suffix keeps the text after the zero byte, where a plain literal would end. The
    // contents need not be a working database, as the bytes are only compared at the end.
    const std::string playerBytes = "SQLite format 3\0 the player's pages"s;
    std::ofstream(player, std::ios::binary) << playerBytes;
    const std::string damaged[] = {"not a database at all, just text\n", std::string(8192, '\x5a')};
    for (size_t i = 0; i < std::size(damaged); ++i) {
        restart();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged[i];
        // Capturing has to begin before state() is called, because that call opens the store,
        // finds the damage and logs it.
        testing::internal::CaptureStderr();
        const UserDefault::State state = ud()->state();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(state, UserDefault::State::Usable) << ud()->unusableCause();
        // In the second round ".damaged" already exists from the first, so another name must be
        // chosen: the file kept earlier is not to be replaced.
        const std::string aside = file + (i == 0 ? ".damaged" : ".damaged.2");
        EXPECT_EQ(servicestest::readFile(aside), damaged[i]) << i;
        EXPECT_NE(log.find("the settings store cannot be read (" + file + ": "), std::string::npos) << log;
        EXPECT_NE(log.find("not a database): kept aside as " + aside), std::string::npos) << log;
        // A new, empty store that keeps what is set.
        EXPECT_FALSE(ud()->hasKey("isInitAppData"));
        // Gives the new store something to lose, so that the restart shows it is kept on disk.
        EXPECT_TRUE(ud()->setBoolForKey("isInitAppData", true));
        restart();
        EXPECT_TRUE(ud()->getBoolForKey("isInitAppData"));
    }
    EXPECT_EQ(servicestest::readFile(player), playerBytes);
    EXPECT_EQ(servicestest::readFile(file + ".damaged"), damaged[0]);
}

TEST_F(SettingsTest, ACredentialFileThatCannotBeReadMakesTheStoreUnusableAndIsNeverWrittenOver) {
    const std::string file = creds()->storePath();
    struct Case {
        const char* what;
        // A null function selects the directory as the fault. That one can be taken back with
        // restore, so only that case goes on to check the recovery.
        std::function<void()> spoil;  // puts the fault in place of the file, which holds both tokens
        std::string causeNames;
    } cases[] = {
        {"a directory in its place", nullptr, file + ": Is a directory"},
        {"a link in its place",
         [&] {
             // The link leads to an intact credential file. Following it would therefore give both
             // tokens, so the refusal is about the link itself; its cause carries the system's
             // text for ELOOP.
             std::filesystem::rename(file, file + ".target");
             std::filesystem::create_symlink(file + ".target", file);
         },
         file + ": Too many levels of symbolic links"},
        {"another format",
         [&] { std::ofstream(file, std::ios::trunc) << "sevenlane-credentials 2\nQUJD REVG\n"; },
         file + ": not a credential file of this version"},
        {"a line that cannot be read",
         [&] { std::ofstream(file, std::ios::app) << "not*base64 !!\n"; }, file + ": line 4 cannot be read"},
    };
    for (const Case& c : cases) {
        // remove_all takes away a file, a directory or a link, but of a link only the link itself.
        // The renamed target therefore has to be removed separately.
        std::filesystem::remove_all(file);
        std::filesystem::remove(file + ".target");
        restart();
        ASSERT_TRUE(creds()->set("accessToken", "AT-kept"));
        ASSERT_TRUE(creds()->set("secretToken", "ST-kept"));
        // Forgets the tokens just set, so that the next call has to read the spoiled file instead
        // of answering from memory.
        restart();
        std::optional<testsupport::DirectoryInPlaceOf> block;
        if (!c.spoil)
            block.emplace(file);
        else
            c.spoil();
        // Read through the link in that case, so the later comparison also covers the file behind
        // it.
        const std::string bytes = servicestest::readFile(file);

        EXPECT_FALSE(creds()->usable()) << c.what;
        EXPECT_NE(creds()->unusableCause().find(c.causeNames), std::string::npos)
            << c.what << ": " << creds()->unusableCause();
        EXPECT_EQ(creds()->get("accessToken"), "") << c.what;
        EXPECT_FALSE(creds()->has("secretToken")) << c.what;
        // Accepting this would mean writing a file with the new token alone, and the tokens that
        // could not be read would be lost.
        EXPECT_FALSE(creds()->set("accessToken", "AT-new")) << c.what;
        EXPECT_FALSE(creds()->remove("secretToken")) << c.what;
        // A token left in the plain settings stays there rather than be lost.
        ud()->setStringForKey("secretToken", "ST-plain");
        // The credential store cannot take the value now. If the plain copy were deleted all the
        // same, the token would exist nowhere.
        creds()->migrateFromUserDefault("secretToken");
        EXPECT_EQ(ud()->getStringForKey("secretToken"), "ST-plain") << c.what;
        // Takes the plain copy away so that the next case starts without it.
        ud()->deleteValueForKey("secretToken");
        EXPECT_EQ(servicestest::readFile(file), bytes) << c.what;
        EXPECT_FALSE(std::filesystem::exists(file + ".tmp")) << c.what;

        if (block) {
            // Found again at the next call once it can be read: every key there, and a set
            // keeps them all.
            block->restore();
            EXPECT_TRUE(creds()->usable()) << c.what;
            EXPECT_EQ(creds()->unusableCause(), "") << c.what;
            EXPECT_EQ(creds()->get("accessToken"), "AT-kept") << c.what;
            EXPECT_TRUE(creds()->set("accessToken", "AT-new")) << c.what;
            restart();
            EXPECT_EQ(creds()->get("accessToken"), "AT-new") << c.what;
            // The set above rewrote the file; this other token survives only because the file had
            // been read again before the write.
            EXPECT_EQ(creds()->get("secretToken"), "ST-kept") << c.what;
        }
    }
    // A missing file is an empty store, usable.
    std::filesystem::remove_all(file);
    // The store has to be closed first, or it could still answer with the tokens it read earlier.
    restart();
    EXPECT_TRUE(creds()->usable());
    EXPECT_TRUE(creds()->set("accessToken", "AT-first"));
}

}  // namespace
