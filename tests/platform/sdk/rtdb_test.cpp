/*
 * Exercises the realtime database through its public API on a fresh app per test, with one thread
 * marked as the main thread. Writes go in through references, or through remoteSet and remotePush
 * as if from another member, and come back as child events, futures and snapshots. Raw listeners
 * and completions run off the main thread, so what they share with a test is atomic or locked.
 * Main-thread listeners deliver only while the test drains the queue or runs the director's loop.
 * Most tests therefore write, call waitIdle or wait on a future, drain if needed, and then assert.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SdkTestDirs.h"
#include "platform/MainThread.h"
#include "platform/rtdb/RealtimeDatabase.h"

using namespace engine;

namespace {

// Drains the main-thread queue until the condition holds or 5 s have passed.
template <typename Pred>
bool drainUntil(Pred pred) {
    // The steady clock keeps the limit at five seconds even if the system time is changed during a
    // run.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        MainThread::drain();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last drain and check after the deadline, so a callback posted during the final sleep
    // still counts. The condition is thus tested at least once.
    MainThread::drain();
    return pred();
}

// One callback's arguments copied out, so they can be checked after the callback has returned. The
// listener fills it by position, so the field order must match the braces there.
struct Received {
    std::string key;
    std::string previousKey;
    DbValue value;
    bool onMain;
};

class RealtimeDatabaseTest : public ::testing::Test {
protected:
    // The thread that runs the test becomes the main thread, which the isMainThread checks rely
    // on. Leftover posts are run and old apps destroyed before the new app exists, so nothing from
    // an earlier test reaches this one.
    void SetUp() override {
        MainThread::markMainThread();
        MainThread::drain();
        DbApp::destroyAll();
        app = DbApp::create();
    }
    // Drains after destroying, so posts made while the databases end are run here and not in the
    // next test.
    void TearDown() override {
        DbApp::destroyAll();
        MainThread::drain();
    }
    // Looks the instance up on each call instead of keeping it. After destroyInstance(app) the
    // next call gives a new database for the same app, which is how the tests below imitate a
    // restart.
    RealtimeDatabase* db() { return RealtimeDatabase::getInstance(app); }

    sdktest::TempDirs dirs;
    DbApp* app = nullptr;
};

TEST_F(RealtimeDatabaseTest, AnotherMembersPostReachesTheListenerOnTheMainThread) {
    DbReference board = db()->getReference().child("message_board").child("12_3");
    std::vector<Received> got;
    // Written by the probe on another thread, hence atomic. The vector above needs no lock, since
    // its listener runs inside drain on this thread.
    std::atomic<bool> rawOnWorker{false};
    DbMainThreadChildListener listener([&](const DbSnapshot& s, const std::string& prev) {
        got.push_back({s.key(), prev, s.value(), MainThread::isMainThread()});
    });
    struct Probe : DbChildListener {
        std::atomic<bool>* flag;
        void onChildAdded(const DbSnapshot&, const std::string&) override { *flag = !MainThread::isMainThread(); }
    } probe;
    // The flag has to be set before the probe is registered, because a callback may use it from
    // then on.
    probe.flag = &rawOnWorker;
    board.addChildListener(&listener);
    board.addChildListener(&probe);

    std::string key;
    std::thread member([&] {
        key = db()->remotePush("message_board/12_3", DbValue{{"t", 999}, {"m", "よろしく"}, {"s", 4102444800LL}});
    });
    // The join also makes the key assigned in the thread visible here.
    member.join();
    ASSERT_TRUE(drainUntil([&] { return !got.empty(); }));
    // The first listener's delivery says nothing about the probe, so the database is left to
    // finish before the probe's flag is read.
    db()->waitIdle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].key, key);
    // Generated keys are 20 characters long. The child event test below recognises pushed keys by
    // that length.
    EXPECT_EQ(key.size(), 20u);
    EXPECT_TRUE(got[0].onMain);
    EXPECT_TRUE(rawOnWorker.load());
    EXPECT_EQ(got[0].value["m"], "よろしく");
    EXPECT_EQ(got[0].value["s"].get<int64_t>(), 4102444800LL);
    // The number is too big for a 32-bit int, so the engine's value keeps the low 32 bits:
    // 4102444800 - 4294967296 = -192522496. The database's own value, checked above, stays whole.
    EXPECT_EQ(fromDbValue(got[0].value["s"]).asInt(), static_cast<int>(4102444800LL & 0xffffffffLL));

    board.removeAllChildListeners();
    db()->remotePush("message_board/12_3", DbValue{{"t", 1}});
    db()->waitIdle();
    // Without this drain, a delivery posted by mistake would sit in the queue and the count below
    // would pass anyway.
    MainThread::drain();
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(RealtimeDatabaseTest, ListenerGetsExistingChildrenOldestFirstThenNewOnes) {
    DbReference board = db()->getReference("message_board/1_1");
    // Neither write is waited for, so the listener is added while they may still be pending. These
    // two pass the engine's Value, the third below a DbValue, so both kinds are covered.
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
    // The second child follows the first one's key and the third follows the second one's, so the
    // two previous keys must differ.
    EXPECT_NE(prevs[1], prevs[2]);
    EXPECT_EQ(a.status(), DbFuture::Status::Complete);
    EXPECT_EQ(b.error(), DbError::None);
    board.removeAllChildListeners();
}

// Records every child event on the database thread as one line.
class ChildEventLog : public DbChildListener {
public:
    // A line reads like: added b after 'a' {"m":2}. A first child has no previous key and shows as
    // ''.
    void onChildAdded(const DbSnapshot& s, const std::string& prev) override { add("added " + s.key() + " after '" + prev + "' " + s.value().dump()); }
    void onChildChanged(const DbSnapshot& s, const std::string& prev) override { add("changed " + s.key() + " after '" + prev + "' " + s.value().dump()); }
    void onChildRemoved(const DbSnapshot& s) override { add("removed " + s.key() + " " + s.value().dump()); }
    // Hands over the lines and leaves the log empty, so each call returns only what came since the
    // last one. Call it after waitIdle, or events still on their way end up in the next batch.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    void add(std::string line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(std::move(line));
    }
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Writes below, at and beside a listened node, each followed by the events it raises: removals
// first, then additions and changes, in key order, each with the key before it in the node.
TEST_F(RealtimeDatabaseTest, ChildEventsOfWritesBelowAtAndBesideTheNode) {
    // Written before the listener exists, so both children must be reported as added on
    // registration.
    db()->remoteSet("board", DbValue{{"a", {{"m", 1}}}, {"c", {{"m", 3}}}});
    DbReference board = db()->getReference("board");
    ChildEventLog events;
    board.addChildListener(&events);
    db()->waitIdle();
    EXPECT_EQ(events.take(), (std::vector<std::string>{"added a after '' {\"m\":1}", "added c after 'a' {\"m\":3}"}));

    // One write and the exact lines it must raise; an empty list means that no event may come.
    struct Case {
        const char* name;
        std::function<void()> write;
        std::vector<std::string> events;
    };
    // The cases build on each other and must stay in this order. When several children are updated
    // at once, the board holds a and b: removing a makes b the first child, so b is reported after
    // '' and d after 'b'. When the node itself is set, b keeps an equal value and raises nothing,
    // while the children missing from the new value are removed.
    const Case cases[] = {
        {"a new child between two", [&] { board.child("b").setValue(DbValue{{"m", 2}}); }, {"added b after 'a' {\"m\":2}"}},
        {"a field of the first child", [&] { board.child("a/m").setValue(DbValue(5)); }, {"changed a after '' {\"m\":5}"}},
        {"the same value again", [&] { board.child("b/m").setValue(DbValue(2)); }, {}},
        {"the last field of a child", [&] { board.child("c/m").removeValue(); }, {"removed c {\"m\":3}"}},
        {"removing what is not there", [&] { board.child("zz/m").removeValue(); }, {}},
        {"several children in one update",
         [&] { board.updateChildren(DbValue{{"d/m", 4}, {"a", nullptr}, {"b/n", "x"}}); },
         {"removed a {\"m\":5}", "changed b after '' {\"m\":2,\"n\":\"x\"}", "added d after 'b' {\"m\":4}"}},
        {"a deep path under a new child", [&] { db()->remoteSet("board/e/f/g", 1); }, {"added e after 'd' {\"f\":{\"g\":1}}"}},
        {"a pushed child, in the order of its key", [&] { db()->remotePush("board", DbValue("p")); }, {"added * after '' \"p\""}},
        {"beside the node", [&] { db()->remoteSet("boards/x", 1); db()->remoteSet("other", 1); }, {}},
        {"the node itself",
         [&] { board.setValue(DbValue{{"b", {{"m", 2}, {"n", "x"}}}, {"z", 1}}); },
         {"removed * \"p\"", "removed d {\"m\":4}", "removed e {\"f\":{\"g\":1}}", "added z after 'b' 1"}},
        {"through a reference above the node", [&] { db()->getReference().updateChildren(DbValue{{"board/b", nullptr}}); }, {"removed b {\"m\":2,\"n\":\"x\"}"}},
        {"every child gone", [&] { board.child("z").removeValue(); }, {"removed z 1"}},
        {"a child of a node that was gone", [&] { board.child("a").setValue(DbValue("back")); }, {"added a after '' \"back\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        db()->waitIdle();
        std::vector<std::string> got = events.take();
        // Pushed keys are generated: "*" stands for the one pushed.
        for (auto& line : got) {
            // The key lies between the first and second space. For an added line it starts at 6,
            // so a pushed key ends at 26 and the difference of 20 marks it. The short fixed names
            // never match.
            const size_t at = line.find(' ') + 1;
            const size_t end = line.find(' ', at);
            if (end - at == 20) line.replace(at, 20, "*");
        }
        EXPECT_EQ(got, c.events);
    }
    // The log is a local registered by address, so it is taken off before it goes out of scope.
    board.removeChildListener(&events);
}

TEST_F(RealtimeDatabaseTest, PersistedValuesSurviveARestart) {
    db()->setPersistenceEnabled(true);
    DbReference ref = db()->getReference("message_board/5_2");
    // Only the key is taken from the pushed reference; the value is written through child(key).
    // The count of one after the restart shows that no second child came of it.
    std::string key = ref.pushChild().key();
    ref.child(key).setValue(DbValue{{"m", "saved"}, {"lc", 101}}).wait();
    std::string file = db()->persistenceFile();
    EXPECT_EQ(file, dirs.home() + "rtdb_default.log");
    EXPECT_EQ(file, RealtimeDatabase::persistenceFileIn(dirs.home()));

    // The write was waited for, so it is complete before the instance ends.
    RealtimeDatabase::destroyInstance(app);
    RealtimeDatabase* again = db();
    // The new instance has persistence switched on before its first read, so the read sees the
    // values from the file.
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
    // Same app, new instance, and persistence was never enabled for it, so the value written
    // before is gone.
    DbFuture gone = RealtimeDatabase::getInstance(other)->getReference("a").getValue();
    gone.wait();
    EXPECT_FALSE(gone.result().exists());
}

// A read shares the tree instead of copying it, and what it read stays as it was through later
// writes, after the reads that shared it are gone and after the database has ended.
TEST_F(RealtimeDatabaseTest, ReadsShareTheTreeAndKeepWhatTheyRead) {
    DbReference board = db()->getReference("message_board/5_2");
    // A board of some size (a read of a few values is copied).
    DbValue many = DbValue{{"a", {{"m", "first"}}}, {"b", {{"m", "second"}}}};
    // Adds x1000 to x1299, which makes 302 children with a and b. They all sort after b, so a and
    // b stay at positions 0 and 1 in the list checked below.
    for (int i = 0; i < 300; ++i) many["x" + std::to_string(1000 + i)] = DbValue{{"m", "more"}};
    board.updateChildren(many).wait();
    auto read = [&] {
        DbFuture f = board.getValue();
        f.wait();
        return f.result();
    };
    DbSnapshot before = read();
    DbSnapshot again = read();
    // Compares addresses, not contents: equal copies would fail.
    EXPECT_EQ(&before.value(), &again.value()) << "a read with no write between copied the tree";
    std::vector<DbSnapshot> children = before.children();
    DbSnapshot childOfChild = before.child("a/m");
    // Drops both whole-board snapshots, so from here only the child snapshots taken from them can
    // keep the old values alive.
    before = again = DbSnapshot();

    board.updateChildren(DbValue{{"a/m", "changed"}, {"b", nullptr}, {"c", {{"m", "third"}}}}).wait();
    DbSnapshot after = read();
    ASSERT_EQ(children.size(), 302u);
    EXPECT_EQ(children[0].value()["m"], "first");
    EXPECT_EQ(children[1].key(), "b");
    EXPECT_EQ(childOfChild.value(), "first");
    // Still 302: b went and c came, while a only changed.
    EXPECT_EQ(after.childrenCount(), 302u);
    EXPECT_EQ(after.child("a/m").value(), "changed");
    EXPECT_FALSE(after.child("b").exists());
    EXPECT_FALSE(after.child("b/m").exists());

    RealtimeDatabase::destroyInstance(app);
    EXPECT_EQ(children[1].value()["m"], "second");
    EXPECT_EQ(after.child("c/m").value(), "third");
}

// The tree keeps leaf objects (a message's fields) in a packed form of its own: whatever is read,
// reported or written to the file is the value as written, through writes into a message's
// fields, a message that gains and loses an object field, and a restart.
TEST_F(RealtimeDatabaseTest, LeafObjectsReadBackAsWrittenThroughFieldWritesAndARestart) {
    // Switched on before the first write, so the file can give back the whole history of steps
    // after the restart.
    db()->setPersistenceEnabled(true);
    DbReference board = db()->getReference("board");
    struct Events : DbChildListener {
        std::mutex mutex;
        std::vector<std::string> seen;
        void add(const char* kind, const DbSnapshot& s) {
            std::lock_guard<std::mutex> lock(mutex);
            seen.push_back(std::string(kind) + " " + s.key() + " " + s.value().dump());
        }
        void onChildAdded(const DbSnapshot& s, const std::string&) override { add("added", s); }
        void onChildChanged(const DbSnapshot& s, const std::string&) override { add("changed", s); }
        void onChildRemoved(const DbSnapshot& s) override { add("removed", s); }
    } fields;
    // Listens on the message itself, so its fields are the children and each field write is an
    // event of its own.
    board.child("k1").addChildListener(&fields);
    // Covers a string, integers of both signs, a fraction and a boolean. 2.0 is there because it
    // must come back as 2.0 and not as the integer 2.
    const DbValue message{{"m", "hi"}, {"s", 5}, {"d", 2.5}, {"f", 2.0}, {"b", true}, {"n", -7}};
    struct Step {
        const char* name;
        std::function<DbFuture()> write;
        DbValue k1;  // the message afterwards (null: gone)
        bool k2;     // another message beside it
        std::vector<std::string> events;
    };
    // Each expected message is derived from the one before it, in step with the writes below, so
    // the steps cannot be reordered.
    DbValue changed = message;
    changed["m"] = "changed";
    DbValue withObject = changed;
    withObject["o"] = DbValue{{"x", 1}};
    DbValue leafAgain = changed;
    leafAgain["o"] = 3;
    DbValue fewer = leafAgain;
    fewer.erase("s");
    const std::vector<Step> steps = {
        {"the message written whole", [&] { return board.child("k1").setValue(message); }, message, false,
         {"added b true", "added d 2.5", "added f 2.0", "added m \"hi\"", "added n -7", "added s 5"}},
        {"a field written", [&] { return board.child("k1/m").setValue(DbValue("changed")); }, changed, false,
         {"changed m \"changed\""}},
        {"an object field added", [&] { return board.child("k1/o").setValue(DbValue{{"x", 1}}); }, withObject, false,
         {"added o {\"x\":1}"}},
        {"the object field made a number", [&] { return board.child("k1/o").setValue(DbValue(3)); }, leafAgain, false,
         {"changed o 3"}},
        {"a field removed beside another message",
         [&] { return board.updateChildren(DbValue{{"k1/s", nullptr}, {"k2", {{"m", "two"}}}}); }, fewer, true,
         {"removed s 5"}},
        {"every field removed",
         [&] {
             // Names the six fields left at this point, since s went in the step before. With none
             // left the message itself is gone, while k2 keeps the board in place.
             return board.child("k1").updateChildren(
                 DbValue{{"m", nullptr}, {"d", nullptr}, {"f", nullptr}, {"b", nullptr}, {"n", nullptr}, {"o", nullptr}});
         },
         DbValue(), true,
         {"removed b true", "removed d 2.5", "removed f 2.0", "removed m \"changed\"", "removed n -7", "removed o 3"}},
    };
    auto readAll = [&] {
        DbFuture f = db()->getReference().getValue();
        f.wait();
        return f.result();
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        {
            // Held only for the clearing. The callbacks take the same mutex, so holding it across
            // the write and waitIdle below could block both sides for good.
            std::lock_guard<std::mutex> lock(fields.mutex);
            fields.seen.clear();
        }
        ASSERT_EQ(step.write().error(), DbError::None);
        db()->waitIdle();
        DbValue expected = DbValue::object();
        if (step.k2) expected["board"]["k2"] = DbValue{{"m", "two"}};
        // A message that is gone must be absent from the tree, not present as null, so its key is
        // left out of the expected value.
        if (!step.k1.is_null()) expected["board"]["k1"] = step.k1;
        const DbSnapshot all = readAll();
        EXPECT_EQ(all.value().dump(), expected.dump());
        EXPECT_EQ(all.child("board/k1").value().dump(), step.k1.dump());
        EXPECT_EQ(all.child("board/k1").childrenCount(), step.k1.size());
        if (!step.k1.is_null()) EXPECT_EQ(all.child("board/k1/m").value(), step.k1["m"]);
        // Taken only after readAll has finished waiting, for the same reason as the short lock
        // above.
        std::lock_guard<std::mutex> lock(fields.mutex);
        EXPECT_EQ(fields.seen, step.events);
    }
    board.child("k1").removeChildListener(&fields);
    const std::string before = readAll().value().dump();
    RealtimeDatabase::destroyInstance(app);
    db()->setPersistenceEnabled(true);
    EXPECT_EQ(readAll().value().dump(), before);
    std::ifstream file(db()->persistenceFile());
    // No key or value written above contains this word, so a line with it would show the packed
    // form leaking into the file.
    for (std::string line; std::getline(file, line);) EXPECT_EQ(line.find("bytes"), std::string::npos) << line;
}

TEST_F(RealtimeDatabaseTest, DamagedFileIsKeptAsideAndTheDatabaseStartsEmpty) {
    // JSON cut off in the middle. The temporary stream closes at the end of the statement, so the
    // text is on disk before persistence is enabled.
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
        // Success adds 1 and failure 100, so the total of 1 checked below means exactly one call,
        // and a successful one.
        calls += done.error() == DbError::None ? 1 : 100;
    });
    db()->waitIdle();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(onMain.load());

    // A dot in a path and a dollar sign in a key inside the value are both refused. The refusal
    // arrives as the future's error.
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
    // Waits for the work in flight as well as the flag, because the callback refers to a local
    // that must outlive it. A completion is still called when its database is gone.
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
    // The relay gets the same event name as the custom listener above; the name is what links the
    // two.
    DbChildEventRelay relay("BOARD_MESSAGE");
    DbReference board = db()->getReference("message_board/7_1");
    board.addChildListener(&relay);
    std::thread([&] { db()->remotePush("message_board/7_1", DbValue{{"m", "がんばろう"}}); }).join();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (texts.empty() && std::chrono::steady_clock::now() < end) {
        // Runs whole frames instead of draining the queue directly, which shows that the
        // director's loop alone is enough to deliver the event.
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
        // The index is captured by value, since the completion runs long after the loop has moved
        // on.
        db()->getReference("board").pushChild().setValue(DbValue{{"n", i}}).onCompletion([&, i](const DbFuture& f) {
            std::lock_guard<std::mutex> lock(m);
            if (f.error() == DbError::None) completed.push_back(i);
        });
    }
    // Returns although three completions are held, so held ones do not count as pending work.
    db()->waitIdle();
    ASSERT_EQ(db()->heldWriteCount(), 3u);
    DbFuture read = db()->getReference("board").getValue();
    read.wait();
    EXPECT_EQ(read.result().childrenCount(), 3u) << "the values are written";

    ASSERT_TRUE(db()->releaseHeldWrite(2));
    ASSERT_TRUE(db()->releaseHeldWrite(0));
    // The index counts what is still held. Releasing 2 leaves writes 0 and 1, and releasing 0 then
    // leaves write 1 at index 0, so index 1 no longer exists.
    EXPECT_FALSE(db()->releaseHeldWrite(1)) << "one is left, at index 0";
    db()->waitIdle();
    {
        // The block frees the mutex before destroyAll, whose last completion needs it.
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(completed, (std::vector<int>{2, 0}));
    }
    DbApp::destroyAll();
    std::lock_guard<std::mutex> lock(m);
    // Write 1 was never released, yet it completes without an error by the time destroyAll
    // returns; a failed one would not be in the list.
    EXPECT_EQ(completed, (std::vector<int>{2, 0, 1}));
}
