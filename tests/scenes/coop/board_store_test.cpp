// The board's store over the engine's realtime database (its worker thread, no persistence):
//   - posts and reads with their completions (once each, on the main thread, also on failure);
//   - what a message's columns become on the board and back in a received Record;
//   - the one listener of the process: attached once, detached where it was attached, cancelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/MainThread.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "support/Harness.h"

namespace {

using engine::DbValue;
using records::intOf;
using records::textOf;
using T = BoardColumnType;

// Builds the column table given to setColumnData, one row per key that a received Record may
// carry. Type 0 marks the keys read back as integers and type 3 those read back as text.
RecordList boardColumnTable() {
    RecordList table;
    for (auto [key, type] : std::vector<std::pair<const char*, int>>{
             {"s", 0}, {"t", 0}, {"tm", 0}, {"u", 3}, {"ut", 3}, {"h", 3}, {"m", 3}, {"lc", 0}, {"ls", 0}})
        table.push_back({{"key", key}, {"type", type}});
    return table;
}

// The controller is one instance for the whole process, so its attached listener and column table
// outlive a test; SetUp and TearDown both reset it. Each delivery is logged in received and, at
// the same index, in frames, so tests can check order and timing together.
class BoardStoreTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::MainThread::markMainThread();
        engine::DbApp::destroyAll();
        engine::DbApp::create();
        // A listener left attached would make the next setupMessageHandle do nothing. The second
        // argument need not match the attached node, because the controller detaches where it
        // attached.
        store()->removeAllHandle("message_board", "");
        store()->setColumnData("", boardColumnTable());
        listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            FirebaseDatabaseController::kReceiveEvent, [this](engine::EventCustom* event) {
                // The record is copied out of the event, so later checks don't depend on the
                // sender's object.
                received.push_back(*static_cast<Record*>(event->getUserData()));
                // Once one delivery comes off the main thread, this stays false for the rest of
                // the test.
                onMain = onMain && engine::MainThread::isMainThread();
                frames.push_back(frame);
            });
    }
    void TearDown() override {
        // The order matters. The board is detached first, then the event listener whose lambda
        // holds this fixture. Waiting for the database and draining then runs the remaining
        // hand-overs while the app still exists, and the app goes last.
        store()->removeAllHandle("message_board", "");
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        db()->waitIdle();
        engine::MainThread::drain();
        engine::DbApp::destroyAll();
        EngineTest::TearDown();
    }
    static FirebaseDatabaseController* store() { return FirebaseDatabaseController::getInstance(); }
    static engine::RealtimeDatabase* db() { return engine::RealtimeDatabase::getInstance(engine::DbApp::getInstance()); }
    // Frames until the database is idle and its hand-overs have run.
    void settle() {
        // Each round lets the worker finish and then runs one frame for what it handed over.
        // Several rounds are needed because a hand-over may be spread over frames. The counter
        // goes up before the step, so whatever arrives in that step carries the new number.
        for (int i = 0; i < 4; ++i) {
            db()->waitIdle();
            ++frame;
            step(1);
        }
    }
    static RecordList message(const std::string& text, int sent = 100) {
        return {FirebaseDatabaseController::column("s", T::Integer, sent),
                FirebaseDatabaseController::column("t", T::Integer, 999),
                FirebaseDatabaseController::column("m", T::Text, text)};
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Record& r : received) out.push_back(textOf(r, "m"));
        return out;
    }

    engine::EventListenerCustom* listener = nullptr;
    std::vector<Record> received;
    std::vector<int> frames;
    bool onMain = true;
    // Advanced by the tests themselves, in step with step(1); code that steps without raising it
    // would stamp deliveries with an old number.
    int frame = 0;
};

TEST_F(BoardStoreTest, PostsArriveInOrderAndTheHistoryBeforeTheReadIsDone) {
    std::vector<bool> posted;
    store()->postMessage("message_board", "5_1", message("one"), [&](bool ok) { posted.push_back(ok); });
    store()->postMessage("message_board", "5_1", message("two"), [&](bool ok) { posted.push_back(ok); });
    EXPECT_TRUE(posted.empty());  // never inside the call
    settle();
    EXPECT_EQ(posted, (std::vector<bool>{true, true}));
    // Read straight from the database, past the controller, so this checks what was stored and not
    // what the listener reported.
    engine::DbFuture read = db()->getReference("message_board/5_1").getValue();
    read.wait();
    const auto children = read.result().children();
    ASSERT_EQ(children.size(), 2u);
    // Each post makes a child with its own key, so a second message doesn't overwrite the first.
    EXPECT_NE(children[0].key(), children[1].key());
    EXPECT_EQ(children[0].value()["m"], "one");

    const int attachedAt = frame;
    int doneAt = -1, doneCount = 0;
    size_t seenAtDone = 0;
    // The listener goes on before the read, because the messages come through the listener; the
    // read's callback takes no data and just marks that the history is over.
    store()->setupMessageHandle("message_board", "5_1");
    store()->getMessageList("message_board", "5_1", {}, [&] {
        ++doneCount;
        doneAt = frame;
        seenAtDone = received.size();
    });
    EXPECT_TRUE(received.empty());
    settle();
    EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(doneCount, 1);
    EXPECT_EQ(seenAtDone, 2u);
    // The settle above left the counter at 4, so this asks for a first delivery at frame 4 or
    // later.
    EXPECT_GT(frames.front(), attachedAt - 1);
    // The completion may share a frame with the last history message but must not come before it.
    EXPECT_GE(doneAt, frames.back());
    store()->postMessage("message_board", "5_1", message("three"), nullptr);
    settle();
    EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(onMain);
}

// A long history comes over several frames, a share each, in order, and the read of it is done
// after its last message; detached midway, the rest of it is dropped and the read still ends.
TEST_F(BoardStoreTest, ALongHistoryComesAShareAFrameInOrderBeforeTheReadIsDone) {
    constexpr int kHistory = 2000;
    for (int i = 0; i < kHistory; ++i)
        db()->remotePush("message_board/5_1", FirebaseDatabaseController::messageValue(message(std::to_string(i))));
    // The whole history must be stored before the listener is attached, or part of it would arrive
    // as new messages.
    db()->waitIdle();
    for (const bool detachMidway : {false, true}) {
        SCOPED_TRACE(detachMidway ? "detached midway" : "listening");
        received.clear();
        frames.clear();
        int doneCount = 0;
        size_t seenAtDone = 0;
        store()->setupMessageHandle("message_board", "5_1");
        store()->getMessageList("message_board", "5_1", {}, [&] {
            ++doneCount;
            seenAtDone = received.size();
        });
        // Ends at the completion, or after 100 frames if it doesn't come, so a lost callback fails
        // the check below instead of hanging the test.
        for (int i = 0; i < 100 && doneCount == 0; ++i) {
            db()->waitIdle();
            ++frame;
            step(1);
            // Detaches in the first frame that brought messages. Later rounds repeat the call
            // without effect, as the controller is then no longer listening.
            if (detachMidway && !received.empty()) store()->removeAllHandle("message_board", "5_1");
        }
        EXPECT_EQ(doneCount, 1);
        EXPECT_EQ(seenAtDone, received.size());
        // When detached midway, the total must equal the number stamped with the first frame,
        // which means no later share got through. Otherwise all 2000 must have come.
        ASSERT_EQ(received.size(), detachMidway ? static_cast<size_t>(std::count(frames.begin(), frames.end(), frames.front()))
                                                : static_cast<size_t>(kHistory));
        // Each text is its own index, so a gap, a repeat or a swap shows at once; after a detach
        // the received part must still start at 0.
        for (size_t i = 0; i < received.size(); ++i) ASSERT_EQ(textOf(received[i], "m"), std::to_string(i));
        // No frame takes the whole history.
        EXPECT_LT(std::count(frames.begin(), frames.end(), frames.front()), kHistory / 2);
        // Without this, the second pass's setupMessageHandle would be ignored and its history
        // would not be sent again.
        store()->removeAllHandle("message_board", "5_1");
    }
}

TEST_F(BoardStoreTest, EveryCompletionComesOnceAlsoWhenTheDatabaseFails) {
    std::vector<bool> posted;
    db()->failNextWrite();
    store()->postMessage("message_board", "5_1", message("lost"), [&](bool ok) { posted.push_back(ok); });
    settle();
    EXPECT_EQ(posted, std::vector<bool>{false});
    engine::DbFuture read = db()->getReference("message_board/5_1").getValue();
    read.wait();
    EXPECT_EQ(read.result().childrenCount(), 0u);

    int reads = 0;
    store()->getMessageList("message_board", "5_1", {}, [&] { ++reads; });  // a node without children
    settle();
    db()->failNextRead();
    // A failed read calls the same argumentless callback as an empty node, so the caller can't
    // tell the two apart.
    store()->getMessageList("message_board", "5_1", {}, [&] { ++reads; });
    settle();
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(received.empty());

    engine::DbApp::destroyAll();  // no default app
    store()->getMessageList("message_board", "5_1", {}, [&] { ++reads; });
    store()->postMessage("message_board", "5_1", message("x"), [&](bool ok) { posted.push_back(ok); });
    // Even with no database to ask, the completion is queued for the main thread and not run
    // inside the call: the count stays at 2 until the drain makes it 3.
    EXPECT_EQ(reads, 2);
    // Drained directly, since settle() goes through the database of the default app, which is gone
    // here.
    engine::MainThread::drain();
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(posted, (std::vector<bool>{false, false}));
    // TearDown waits on the default app's database, so there must be one again.
    engine::DbApp::create();
}

TEST_F(BoardStoreTest, ColumnsOnTheBoardAndInTheReceivedRecord) {
    // The key "m" comes twice and the later value, "b", is the one stored. The last column has a
    // type outside the known ones and is left off the board.
    const RecordList columns = {
        FirebaseDatabaseController::column("s", T::Integer, -5),
        FirebaseDatabaseController::column("m", T::Text, std::string("a")),
        FirebaseDatabaseController::column("m", T::Text, std::string("b")),
        FirebaseDatabaseController::column("d", T::Double, 1.5),
        FirebaseDatabaseController::column("b", T::Bool, true),
        {{"key", "x"}, {"type", 7}, {"val", 1}},
    };
    store()->setColumnData("", {{{"key", "s"}, {"type", 0}}, {{"key", "m"}, {"type", 3}},
                                {{"key", "d"}, {"type", 1}}, {{"key", "b"}, {"type", 2}}});
    store()->setupMessageHandle("message_board", "5_1");
    store()->postMessage("message_board", "5_1", columns, nullptr);
    settle();
    engine::DbFuture read = db()->getReference("message_board/5_1").getValue();
    read.wait();
    const DbValue stored = read.result().children().at(0).value();
    EXPECT_EQ(stored["s"].get<int64_t>(), -5);
    EXPECT_EQ(stored["m"], "b");
    EXPECT_EQ(stored["d"], 1.5);
    EXPECT_EQ(stored["b"], true);
    EXPECT_FALSE(stored.contains("x"));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(intOf(received[0], "s"), -5);
    EXPECT_EQ(textOf(received[0], "m"), "b");
    // Double and bool columns reach the board, but are left out of the received Record even though
    // the column table lists them.
    EXPECT_EQ(received[0].count("d"), 0u);
    EXPECT_EQ(received[0].count("b"), 0u);

    // From another member: a 64-bit "s" keeps its low 32 bits, a "t" of text is left out, a
    // child that is no map and a null child send nothing.
    store()->setColumnData("", boardColumnTable());
    received.clear();
    // "s" is 4294967303 here, and its low 32 bits are 7. Of the nine keys just "t" is dropped for
    // its wrong type, which leaves the eight counted below.
    db()->remotePush("message_board/5_1", DbValue{{"s", (int64_t(1) << 32) + 7}, {"t", "text"}, {"tm", 2},
                                                  {"u", "u2"}, {"ut", ""}, {"h", "B"}, {"m", "hi"},
                                                  {"lc", 3}, {"ls", 1}});
    db()->remotePush("message_board/5_1", DbValue("plain text"));
    settle();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(intOf(received[0], "s"), 7);
    EXPECT_EQ(received[0].count("t"), 0u);
    EXPECT_EQ(received[0].size(), 8u);
    FirebaseDatabaseMessageHandleListener direct;
    // Called by hand on a listener that isn't attached anywhere, to give it a snapshot with a null
    // value.
    direct.onChildAdded(engine::DbSnapshot("message_board/5_1/k", DbValue()), "");
    settle();
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(BoardStoreTest, OneListenerForTheProcessDetachedWhereItWasAttached) {
    store()->setupMessageHandle("message_board", "5_1");
    store()->setupMessageHandle("message_board", "5_2");  // ignored while one is attached
    store()->postMessage("message_board", "5_1", message("ours"), nullptr);
    store()->postMessage("message_board", "5_2", message("theirs"), nullptr);
    settle();
    EXPECT_EQ(texts(), std::vector<std::string>{"ours"});

    // Detached at 5_1 although the caller names 5_2.
    store()->removeAllHandle("message_board", "5_2");
    EXPECT_FALSE(store()->isListening());
    store()->postMessage("message_board", "5_1", message("later"), nullptr);
    settle();
    EXPECT_EQ(texts(), std::vector<std::string>{"ours"});
    // Attached again: the whole history, oldest first.
    received.clear();
    store()->setupMessageHandle("message_board", "5_1");
    settle();
    EXPECT_EQ(texts(), (std::vector<std::string>{"ours", "later"}));
    store()->removeAllHandle("message_board", "5_1");

    // With the flag clear nothing is removed at the database, not even another listener.
    int direct = 0;
    engine::DbMainThreadChildListener other([&](const engine::DbSnapshot&, const std::string&) { ++direct; });
    db()->getReference("message_board/5_1").addChildListener(&other);
    settle();
    // The directly attached listener has first been sent the children already at the node, so the
    // check below counts from here.
    const int history = direct;
    store()->removeAllHandle("message_board", "5_1");
    store()->postMessage("message_board", "5_1", message("still"), nullptr);
    settle();
    EXPECT_EQ(direct, history + 1);
    // The listener is a local object, so it must be detached before the test's scope ends and
    // destroys it.
    db()->getReference("message_board/5_1").removeChildListener(&other);
}

// A cancel by the database doesn't clear the controller's listening flag. Getting messages again
// therefore takes removeAllHandle first and then setupMessageHandle, which also brings what was
// posted in between.
TEST_F(BoardStoreTest, ACancelledListenerDeliversNothingMoreUntilAttachedAgain) {
    store()->setupMessageHandle("message_board", "5_1");
    settle();
    db()->cancelListeners("message_board/5_1");
    store()->postMessage("message_board", "5_1", message("unseen"), nullptr);
    settle();
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(store()->isListening());
    store()->setupMessageHandle("message_board", "5_1");  // still flagged: nothing
    settle();
    EXPECT_TRUE(received.empty());
    store()->removeAllHandle("message_board", "5_1");
    store()->setupMessageHandle("message_board", "5_1");
    settle();
    EXPECT_EQ(texts(), std::vector<std::string>{"unseen"});
}

}  // namespace
