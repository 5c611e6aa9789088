// The realtime database's persisted file, in these areas:
//   - the read at the start: on the database thread, listeners attached before it ends get every
//     child once and in order; the form of older versions read and taken over into the log; a
//     clean log only checked, and its tree read when a read or a listener first wants it (posts
//     before that go to the log alone);
//   - the log's last bytes: a write torn by a kill dropped, never the lines before it, and cut
//     off before the next append; a line that does not read kept aside with the lines before it;
//   - compaction: the log stays bounded and reads back whole; a compaction whose rename a power
//     cut lost is taken at the next start, one cut short is removed;
//   - kills at random moments and a full disk at every size: a post whose completion came is in
//     the file, none twice, and the file always reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SdkTestDirs.h"
#include "platform/MainThread.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "support/KillTrial.h"

using namespace engine;

namespace {

constexpr const char* kBoard = "message_board/12_3";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// A board of messages {"i": index} under keys that sort in index order.
std::string keyOf(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "k%05d", i);
    return key;
}
DbValue boardOf(int from, int to) {
    DbValue board = DbValue::object();
    for (int i = from; i < to; ++i) board[keyOf(i)] = DbValue{{"i", i}, {"m", "message " + std::to_string(i)}};
    return board;
}

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::markMainThread();
        MainThread::drain();
        DbApp::destroyAll();
    }
    void TearDown() override {
        DbApp::destroyAll();
        MainThread::drain();
    }

    // A database of the default app with persistence on, as the launch makes it.
    static RealtimeDatabase* open() {
        RealtimeDatabase* db = RealtimeDatabase::getInstance(DbApp::create());
        db->setPersistenceEnabled(true);
        return db;
    }
    static void close() { DbApp::destroyAll(); }

    // The board's indices in key order, as a fresh start reads them from the file.
    static std::vector<int> indicesAfterRestart() {
        close();
        DbFuture read = open()->getReference(kBoard).getValue();
        read.wait();
        std::vector<int> out;
        for (const DbSnapshot& child : read.result().children()) out.push_back(child.value()["i"].get<int>());
        close();
        return out;
    }

    std::string log() const { return RealtimeDatabase::persistenceFileIn(dirs.home()); }
    std::string former() const { return dirs.home() + "rtdb_default.json"; }

    // Every line of the log reads as JSON and the log ends with a line end.
    static bool everyLineReads(const std::string& file) {
        const std::string text = readFile(file);
        if (!text.empty() && text.back() != '\n') return false;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (DbValue::parse(line, nullptr, false).is_discarded()) return false;
        return true;
    }

    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i < to; ++i) out.push_back(i);
        return out;
    }

    sdktest::TempDirs dirs;
};

TEST_F(PersistenceTest, ListenersAttachedBeforeTheReadEndsGetEveryChildOnceInOrder) {
    ASSERT_TRUE(RealtimeDatabase::writePersistedTree(log(), DbValue{{"message_board", {{"12_3", boardOf(0, 300)}}}}));
    RealtimeDatabase* db = RealtimeDatabase::getInstance(DbApp::create());
    db->holdLoad(true);
    db->setPersistenceEnabled(true);  // returns with the file unread: the read waits on the database thread

    std::vector<std::string> keys;
    DbMainThreadChildListener listener([&](const DbSnapshot& s, const std::string&) { keys.push_back(s.key()); });
    DbReference board = db->getReference(kBoard);
    board.addChildListener(&listener);
    board.child(keyOf(300)).setValue(DbValue{{"i", 300}});
    db->remoteSet(std::string(kBoard) + "/" + keyOf(301), DbValue{{"i", 301}});
    MainThread::drain();
    EXPECT_TRUE(keys.empty());

    db->holdLoad(false);
    db->waitIdle();
    MainThread::drain();
    std::vector<std::string> expected;
    for (int i = 0; i <= 301; ++i) expected.push_back(keyOf(i));
    EXPECT_EQ(keys, expected);
    board.removeChildListener(&listener);
    EXPECT_EQ(indicesAfterRestart(), range(0, 302));
}

// Where the tree is read into memory: a start whose files the read must set right reads it at
// once; a clean log is only checked, posts go to it alone, and the first listener reads the tree
// with them.
TEST_F(PersistenceTest, TheTreeIsReadWhenAReadOrAListenerFirstWantsIt) {
    const DbValue tree{{"message_board", {{"12_3", boardOf(0, 300)}}}};
    struct Case {
        const char* name;
        std::function<void()> files;
        bool readAtStart;
        bool board;  // the start holds the board's 300 messages
    };
    const std::vector<Case> cases = {
        {"no file", [] {}, true, false},
        {"a log", [&] { ASSERT_TRUE(RealtimeDatabase::writePersistedTree(log(), tree)); }, false, true},
        {"a log whose last write was torn",
         [&] {
             ASSERT_TRUE(RealtimeDatabase::writePersistedTree(log(), tree));
             std::ofstream(log(), std::ios::binary | std::ios::app) << R"([["message_board/12_3/k00300",{"i")";
         },
         false, true},
        {"a log with a line that does not read",
         [&] {
             ASSERT_TRUE(RealtimeDatabase::writePersistedTree(log(), tree));
             std::ofstream(log(), std::ios::binary | std::ios::app) << R"([["message_board/12_3/k.00300",{"i":1}]])"
                                                                 "\n";
         },
         true, true},
        {"a former file", [&] { writeFile(former(), tree.dump()); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& file : {log(), log() + ".damaged", former()}) std::filesystem::remove(file);
        c.files();
        RealtimeDatabase* db = open();
        db->waitIdle();
        EXPECT_EQ(db->holdsTree(), c.readAtStart);

        DbReference board = db->getReference(kBoard);
        board.child(keyOf(300)).setValue(DbValue{{"i", 300}}).wait();
        db->remoteSet(std::string(kBoard) + "/" + keyOf(301), DbValue{{"i", 301}});
        db->waitIdle();
        EXPECT_EQ(db->holdsTree(), c.readAtStart) << "posts leave the tree unread";
        EXPECT_TRUE(everyLineReads(log()));

        std::vector<std::string> keys;
        DbMainThreadChildListener listener([&](const DbSnapshot& s, const std::string&) { keys.push_back(s.key()); });
        board.addChildListener(&listener);
        db->waitIdle();
        MainThread::drain();
        EXPECT_TRUE(db->holdsTree());
        const std::vector<int> expected = c.board ? range(0, 302) : range(300, 302);
        std::vector<std::string> expectedKeys;
        for (int i : expected) expectedKeys.push_back(keyOf(i));
        EXPECT_EQ(keys, expectedKeys);
        board.removeChildListener(&listener);
        EXPECT_EQ(indicesAfterRestart(), expected);
        EXPECT_EQ(exists(log() + ".damaged"), std::string(c.name) == "a log with a line that does not read");
    }
}

// The start's check takes a line exactly when the read of the tree does: a line the check takes
// leaves the log unread, and the read later finds no damage; a line it refuses has the tree read
// at once, which keeps the file aside.
TEST_F(PersistenceTest, TheStartsCheckTakesALineExactlyWhenTheReadDoes) {
    struct Case {
        const char* line;
        bool reads;
    };
    const Case cases[] = {
        {R"([["message_board/12_3/k1",{"i":1,"m":"\u00e9"}]])", true},
        {R"([])", true},
        {R"([["message_board/12_3/k1",null],["message_board/12_3/k2",{"i":[1,2]}]])", true},
        {R"([["message_board//12_3/k1",{"i":1.5}]])", true},
        {R"([["",{"message_board":{"12_3":{"k1":{"i":1}}}}]])", true},
        {R"([["message_board/12_3/k1",{"i":1e999}]])", false},
        {R"([["message_board/12_3/k1",{"a.b":1}]])", false},
        {R"([["message_board/12_3/k1",{"":1}]])", false},
        {R"([["message_board/12_3/k1",{"i":[1,{"x$":2}]}]])", false},
        {R"([["message_board/a#b",1]])", false},
        {R"([["message_board/12_3/k1"]])", false},
        {R"([["message_board/12_3/k1",1,2]])", false},
        {R"([[1,{"i":1}]])", false},
        {R"([1])", false},
        {R"(["message_board/12_3/k1",1])", false},
        {R"({"message_board":1})", false},
        {R"([] [])", false},
        {"[[\"message_board/12_3/k1\",{\"m\":\"\xff\"}]]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::filesystem::remove(log() + ".damaged");
        ASSERT_TRUE(RealtimeDatabase::writePersistedTree(log(), DbValue{{"message_board", {{"12_3", boardOf(0, 2)}}}}));
        std::ofstream(log(), std::ios::binary | std::ios::app) << c.line << "\n"
                                                                << R"([["message_board/12_3/k9",{"i":9}]])" << "\n";
        RealtimeDatabase* db = open();
        db->waitIdle();
        EXPECT_EQ(db->holdsTree(), !c.reads);
        db->getReference(kBoard).getValue().wait();
        EXPECT_EQ(exists(log() + ".damaged"), !c.reads);
        close();
    }
}

// Posts that bring an unread log to its compaction have the tree read and compacted: the log is one
// line again, and what follows it reads back whole.
TEST_F(PersistenceTest, PostsThatBringAnUnreadLogToItsCompactionCompactIt) {
    ASSERT_TRUE(RealtimeDatabase::writePersistedTree(log(), DbValue{{"message_board", {{"12_3", boardOf(0, 20)}}}}));
    RealtimeDatabase* db = RealtimeDatabase::getInstance(DbApp::create());
    db->compactLogBeyond(4096);
    db->setPersistenceEnabled(true);
    DbReference board = db->getReference(kBoard);
    int next = 20;
    for (; next < 400 && !db->holdsTree(); ++next) board.child(keyOf(next)).setValue(DbValue{{"i", next}}).wait();
    ASSERT_TRUE(db->holdsTree()) << "the log reached its compaction";
    const std::string text = readFile(log());
    EXPECT_EQ(text.rfind(R"([["",{"message_board")", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    board.child(keyOf(next)).setValue(DbValue{{"i", next}}).wait();
    EXPECT_EQ(indicesAfterRestart(), range(0, next + 1));
}

// A file in the former form is read and taken over: the log holds its tree, the former file goes.
TEST_F(PersistenceTest, TheFormerWholeFileIsReadAndTakenOverIntoTheLog) {
    DbValue tree{{"message_board", {{"12_3", boardOf(0, 3)}}}, {"team", {{"members", DbValue::array({"a", "b"})}}}};
    writeFile(former(), tree.dump());
    RealtimeDatabase* db = open();
    DbFuture members = db->getReference("team/members").getValue();
    members.wait();
    EXPECT_EQ(members.result().value(), (DbValue{{"0", "a"}, {"1", "b"}})) << "lists read as objects keyed by index";
    db->getReference(kBoard).child(keyOf(3)).setValue(DbValue{{"i", 3}}).wait();
    db->waitIdle();
    EXPECT_FALSE(exists(former()));
    EXPECT_TRUE(everyLineReads(log()));
    EXPECT_EQ(indicesAfterRestart(), range(0, 4));

    // A takeover cut short after the log was in place: the log wins and the former file goes.
    writeFile(former(), DbValue{{"message_board", {{"12_3", boardOf(0, 1)}}}}.dump());
    EXPECT_EQ(indicesAfterRestart(), range(0, 4));
    EXPECT_FALSE(exists(former()));
}

// What the log's last bytes leave, after the lines k0, k1 (a compaction) and k2 (an append); then a
// post (k9) and a restart: the post is there after what was kept and every line reads.
TEST_F(PersistenceTest, ATornLastWriteIsDroppedAndNeverTheLinesBeforeIt) {
    struct Case {
        const char* name;
        std::string tail;
        std::vector<int> kept;
        bool keptAside;
    };
    const std::string k3 = std::string(R"([["message_board/12_3/k00003",{"i":3}]])");
    const std::vector<Case> cases = {
        {"cut inside the last line", k3.substr(0, 20), {0, 1, 2}, false},
        {"the last line without its line end", k3, {0, 1, 2}, false},
        {"zeros of a power cut", std::string(64, '\0'), {0, 1, 2}, false},
        {"a whole last line", k3 + "\n", {0, 1, 2, 3}, false},
        {"a removal", R"([["message_board/12_3/k00001",null]])" "\n", {0, 2}, false},
        {"a line that does not read, then a good one", "[[oops\n" + k3 + "\n", {0, 1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(log() + ".damaged");
        ASSERT_TRUE(RealtimeDatabase::writePersistedTree(log(), DbValue{{"message_board", {{"12_3", boardOf(0, 2)}}}}));
        {
            std::ofstream out(log(), std::ios::binary | std::ios::app);
            out << R"([["message_board/12_3/k00002",{"i":2}]])" "\n" << c.tail;
        }
        const std::string before = readFile(log());
        open()->getReference(kBoard).child("k00009").setValue(DbValue{{"i", 9}}).wait();
        std::vector<int> expected = c.kept;
        expected.push_back(9);
        EXPECT_EQ(indicesAfterRestart(), expected);
        EXPECT_TRUE(everyLineReads(log()));
        EXPECT_EQ(exists(log() + ".damaged"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(readFile(log() + ".damaged"), before);
        }
    }
}

// The log is read in blocks: a compaction far longer than a block, lines that end across blocks
// and a torn last line read as they would whole.
TEST_F(PersistenceTest, LinesLongerThanAReadBlockReadWhole) {
    ASSERT_TRUE(RealtimeDatabase::writePersistedTree(log(), DbValue{{"message_board", {{"12_3", boardOf(0, 4500)}}}}));
    ASSERT_GT(std::filesystem::file_size(log()), 2u * 64 * 1024);
    {
        std::ofstream out(log(), std::ios::binary | std::ios::app);
        DbValue later = DbValue::object();
        for (int i = 4500; i < 5000; ++i) later[std::string(kBoard) + "/" + keyOf(i)] = DbValue{{"i", i}};
        // One line of many writes, one of one write, then a torn one.
        DbValue pairs = DbValue::array();
        for (auto it = later.begin(); it != later.end(); ++it) pairs.push_back(DbValue::array({it.key(), it.value()}));
        out << pairs.dump() << "\n" << R"([["message_board/12_3/k05000",{"i":5000}]])" "\n"
            << R"([["message_board/12_3/k05001",{"i":)";
    }
    EXPECT_EQ(indicesAfterRestart(), range(0, 5001));
    EXPECT_TRUE(everyLineReads(log()));
}

TEST_F(PersistenceTest, TheLogIsCompactedAndReadsBackWhole) {
    RealtimeDatabase* db = RealtimeDatabase::getInstance(DbApp::create());
    db->compactLogBeyond(2048);
    db->setPersistenceEnabled(true);
    DbReference board = db->getReference(kBoard);
    size_t appended = 0;
    size_t largest = 0;
    // Every tenth message stays; the others are removed right after their post.
    for (int i = 0; i < 400; ++i) {
        const DbValue value{{"i", i}, {"m", "message " + std::to_string(i)}};
        appended += DbValue::array({DbValue::array({std::string(kBoard) + "/" + keyOf(i), value})}).dump().size() + 1;
        board.child(keyOf(i)).setValue(value).wait();
        if (i % 10 != 0) board.child(keyOf(i)).removeValue().wait();
        largest = std::max<size_t>(largest, std::filesystem::file_size(log()));
    }
    db->waitIdle();
    const std::string text = readFile(log());
    EXPECT_EQ(text.rfind(R"([["",{"message_board")", 0), 0u) << "the log starts with a compaction";
    EXPECT_LT(largest, appended / 3) << "compactions keep the log near the tree's size";
    std::vector<int> expected;
    for (int i = 0; i < 400; i += 10) expected.push_back(i);
    EXPECT_EQ(indicesAfterRestart(), expected);
}

// What a power cut can leave of a compaction: its temporary file beside the log it was to
// replace (the rename not yet in the folder). A complete one is the newer file and is taken; one
// cut short, one that does not read or one older than the log is removed and the log read.
TEST_F(PersistenceTest, ACompactionWhoseRenameWasLostIsTakenAndOneCutShortRemoved) {
    struct Case {
        const char* name;
        bool log;        // the log holds 0 and 1, then 2 appended
        bool former;     // the older versions' file holds 0 to 2
        int tmpUpTo;     // the temporary file holds the compaction of 0 to this
        int cutBy;       // bytes cut off its end
        bool olderThanLog;
        bool damaged;
        std::vector<int> kept;
    };
    const std::vector<Case> cases = {
        {"a complete compaction after the log's last line", true, false, 5, 0, false, false, {0, 1, 2, 3, 4}},
        {"the takeover's compaction, the former file still there", false, true, 3, 0, false, false, {0, 1, 2}},
        {"a compaction without its line end", true, false, 5, 1, false, false, {0, 1, 2}},
        {"a compaction cut inside", true, false, 5, 30, false, false, {0, 1, 2}},
        {"a compaction that does not read", true, false, 5, 0, false, true, {0, 1, 2}},
        {"a compaction older than the log", true, false, 5, 0, true, false, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(log());
        std::filesystem::remove(former());
        if (c.log) {
            ASSERT_TRUE(RealtimeDatabase::writePersistedTree(log(), DbValue{{"message_board", {{"12_3", boardOf(0, 2)}}}}));
            std::ofstream(log(), std::ios::binary | std::ios::app) << R"([["message_board/12_3/k00002",{"i":2}]])" "\n";
        }
        if (c.former) writeFile(former(), DbValue{{"message_board", {{"12_3", boardOf(0, 3)}}}}.dump());
        const std::string tmp = log() + ".tmp4242_0";
        ASSERT_TRUE(RealtimeDatabase::writePersistedTree(tmp, DbValue{{"message_board", {{"12_3", boardOf(0, c.tmpUpTo)}}}}));
        std::string text = readFile(tmp);
        if (c.damaged) text.replace(text.find("message"), 7, "messa\"e");
        writeFile(tmp, text.substr(0, text.size() - static_cast<size_t>(c.cutBy)));
        if (c.olderThanLog)
            std::filesystem::last_write_time(tmp, std::filesystem::last_write_time(log()) - std::chrono::seconds(5));

        open()->getReference(kBoard).child("k00009").setValue(DbValue{{"i", 9}}).wait();
        std::vector<int> expected = c.kept;
        expected.push_back(9);
        EXPECT_EQ(indicesAfterRestart(), expected);
        EXPECT_FALSE(exists(tmp));
        EXPECT_FALSE(exists(former()));
        EXPECT_FALSE(exists(log() + ".damaged"));
        EXPECT_TRUE(everyLineReads(log()));
    }
}

// The posting process is killed at random moments, during the takeover of a former file (even
// trials) or the check of a log kept unread (odd ones), its appends and its compactions. Each post
// writes its index to a side file once its completion came.
TEST_F(PersistenceTest, KilledAtAnyMomentEveryCompletedPostIsInTheFileOnce) {
    constexpr int kFormer = 20;
    constexpr int kPosts = 150;
    auto post = [&](const std::string& home) {
        FileUtils::getInstance()->setWritablePath(home);
        const int acked = ::open((home + "acked").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        RealtimeDatabase* db = RealtimeDatabase::getInstance(DbApp::create());
        db->compactLogBeyond(1024);
        db->setPersistenceEnabled(true);
        DbReference board = db->getReference(kBoard);
        for (int i = kFormer; i < kFormer + kPosts; ++i) {
            DbFuture done = board.child(keyOf(i)).setValue(DbValue{{"i", i}});
            done.wait();
            if (done.error() == DbError::None) {
                const std::string line = std::to_string(i) + "\n";
                if (::write(acked, line.data(), line.size()) < 0) std::abort();
            }
        }
        ::close(acked);
    };
    auto freshHome = [&](int trial) {
        const std::string home = dirs.home() + "trial" + std::to_string(trial) + "/";
        std::filesystem::create_directories(home);
        const DbValue tree{{"message_board", {{"12_3", boardOf(0, kFormer)}}}};
        if (trial % 2 == 0)
            writeFile(home + "rtdb_default.json", tree.dump());
        else
            EXPECT_TRUE(RealtimeDatabase::writePersistedTree(RealtimeDatabase::persistenceFileIn(home), tree));
        return home;
    };
    const std::string measured = freshHome(-1);
    const auto span = testsupport::timeOf([&] { post(measured); });
    DbApp::destroyAll();
    FileUtils::getInstance()->setWritablePath(dirs.home());

    testsupport::KillMoments moments(span);
    for (int trial = 0; trial < 16; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string home = freshHome(trial);
        ASSERT_TRUE(testsupport::killPartWay([&] { post(home); }, moments.next()));
        FileUtils::getInstance()->setWritablePath(home);
        std::vector<int> acked;
        {
            std::ifstream in(home + "acked");
            for (int i; in >> i;) acked.push_back(i);
        }
        const std::vector<int> kept = indicesAfterRestart();
        ASSERT_GE(kept.size(), static_cast<size_t>(kFormer));
        EXPECT_EQ(kept, range(0, static_cast<int>(kept.size()))) << "the posts in order, each once";
        EXPECT_GE(kept.size(), kFormer + acked.size()) << "every completed post is there";
        EXPECT_FALSE(exists(home + "rtdb_default.log.damaged"));
        EXPECT_FALSE(exists(home + "rtdb_default.json.damaged"));
        FileUtils::getInstance()->setWritablePath(dirs.home());
    }
}

// A full disk at every size the files pass through while a former file is taken over (or a log is
// kept unread) and posts are appended and compacted: the file always reads, it holds the first
// board and posts in order with none missing between, and the next start appends after what it
// left.
TEST_F(PersistenceTest, AFullDiskAtEverySizeLeavesTheFileReadableAndInOrder) {
    constexpr int kFormer = 3;
    constexpr int kPosts = 6;
    auto post = [&] {
        RealtimeDatabase* db = RealtimeDatabase::getInstance(DbApp::create());
        db->compactLogBeyond(150);
        db->setPersistenceEnabled(true);
        DbReference board = db->getReference(kBoard);
        // Each line shorter than the one before, so that one may fit where the one before did not.
        for (int i = kFormer; i < kFormer + kPosts; ++i)
            board.child(keyOf(i)).setValue(DbValue{{"i", i}, {"m", std::string(4 * (kFormer + kPosts - i), 'x')}}).wait();
        DbApp::destroyAll();
        return 0;
    };
    const DbValue firstBoard{{"message_board", {{"12_3", boardOf(0, kFormer)}}}};
    struct Start {
        const char* name;
        std::function<void()> files;
    };
    const Start starts[] = {
        {"a former file", [&] { writeFile(former(), firstBoard.dump()); }},
        {"a log", [&] { ASSERT_TRUE(RealtimeDatabase::writePersistedTree(log(), firstBoard)); }},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        std::filesystem::remove(log());
        start.files();
        ASSERT_EQ(post(), 0);
        const long long largest = static_cast<long long>(std::filesystem::file_size(log())) + 64;

        // Every third size: each append and each compaction refused whole and cut at several places.
        for (long long limit = 0; limit <= largest; limit += 3) {
            SCOPED_TRACE("file limit " + std::to_string(limit));
            std::filesystem::remove(log());
            std::filesystem::remove(former());
            start.files();
            ASSERT_EQ(testsupport::exitCodeWithFileLimit(limit, post), 0);
            const std::vector<int> kept = indicesAfterRestart();
            ASSERT_GE(kept.size(), static_cast<size_t>(kFormer));
            EXPECT_EQ(kept, range(0, static_cast<int>(kept.size())));
            EXPECT_FALSE(exists(log() + ".damaged"));
            EXPECT_FALSE(exists(former() + ".damaged"));

            // Room again: the posts the file lacks, posted again, follow what it kept.
            RealtimeDatabase* db = open();
            DbReference board = db->getReference(kBoard);
            for (int i = static_cast<int>(kept.size()); i < kFormer + kPosts + 1; ++i)
                board.child(keyOf(i)).setValue(DbValue{{"i", i}}).wait();
            EXPECT_EQ(indicesAfterRestart(), range(0, kFormer + kPosts + 1));
            EXPECT_TRUE(everyLineReads(log()));
            if (HasFailure()) break;
        }
        if (HasFailure()) break;
    }
}

}  // namespace
