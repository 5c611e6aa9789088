// FirebaseDatabaseController: the coop team message board's store on the realtime database. One
// message is one pushed child of "message_board" / "<room>_<team>", a map from column name to
// value built from BoardColumn records ({"key", "type", "val"}; type 0 integer, 1 double, 2 bool,
// 3 text).
//
// Every poster of the game (the coop screen, the live, the home, the gacha) writes the same nine
// columns through messageColumns.
//
// Reading: the board panel registers a column table, attaches the one child listener of the
// process at its team's board and reads the board once to learn when its history has arrived.
// The database's thread only packs a child's value into the board's inbox, where the main thread
// takes it: the column table turns it into a Record and the custom event
// "FBD_EVENT_RECEIVE_MESSAGE" goes out with it (its data, a Record*, lives for the dispatch only).
// A board's history of many thousand messages is taken a frame's share at a time (a few hundred
// messages a frame), in order. Completions are kept in a table that only the main thread
// touches; the database thread hands over their number and the result, behind the messages that
// came before them while a listener is attached (so a read's end follows the history it read).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/Record.h"
#include "platform/Ref.h"
#include "platform/rtdb/RealtimeDatabase.h"

// "t" of a board message: who wrote it and why.
enum class BoardMessageKind : int {
    Entry = 1,          // joined the room
    LiveResult = 11,    // a coop battle live's result
    GiveStamina = 20,   // a stamina gift, or stamina collected
    GachaDraw = 30,     // a UR card drawn
    HomeLogin = 50,     // back on the home while the battle runs
    Player = 999,       // written by the player on the board
};

// "type" of a column record: how its "val" is written.
enum class BoardColumnType : int { Integer = 0, Double = 1, Bool = 2, Text = 3 };

// A request's completion, kept from the request until its completion has been delivered.
class FirebaseDatabaseCallbackRef : public engine::Ref {
public:
    static FirebaseDatabaseCallbackRef* create();
    std::string keyText;
    std::function<void(bool)> postDone;
    std::function<void()> readDone;

private:
    FirebaseDatabaseCallbackRef() = default;
};

// What the database's thread hands the main thread while a listener is attached (defined in the
// store's source).
struct BoardInbox;

// The child listener of the board: each added child's value goes to the board's inbox, from which
// the main thread takes it to the store (FirebaseDatabaseController::receive).
class FirebaseDatabaseMessageHandleListener : public engine::DbChildListener {
public:
    explicit FirebaseDatabaseMessageHandleListener(std::shared_ptr<BoardInbox> inbox);
    FirebaseDatabaseMessageHandleListener();  // with an inbox of its own
    void onChildAdded(const engine::DbSnapshot& snapshot, const std::string& previousKey) override;
    // Nothing happens: the listener reports nothing more until it is attached again.
    void onCancelled(engine::DbError, const std::string&) override {}

private:
    std::shared_ptr<BoardInbox> inbox_;
};

class FirebaseDatabaseController : public engine::Ref {
public:
    static constexpr const char* kReceiveEvent = "FBD_EVENT_RECEIVE_MESSAGE";

    static FirebaseDatabaseController* getInstance();

    // Replaces the column table ({"key", "type"} records); the name is not used.
    void setColumnData(const std::string& name, RecordList columns);
    const RecordList& columnData() const { return columns_; }
    // Attaches the child listener at first/second unless one is attached (for any path).
    void setupMessageHandle(const std::string& first, const std::string& second);
    // With a listener attached: detaches every value and child listener where it was attached
    // (the path given is not trusted: a detach at another path would leave a freed listener in
    // the database) and forgets it. Without one: nothing, not even at the database.
    void removeAllHandle(const std::string& first, const std::string& second);
    bool isListening() const { return listening_; }
    // Reads first/second once; done runs once on the main thread when the read has finished,
    // failed or could not start. The data read is not used; extra is not read.
    void getMessageList(const std::string& first, const std::string& second, Record extra,
                        std::function<void()> done);
    // A received child's value as a message by the column table: type 0 columns as integers
    // (the low 32 bits), type 3 as texts; a column the child lacks or holds in another kind is
    // left out. False (no message) when the value is not a map.
    static bool messageRecord(const engine::DbValue& value, const RecordList& columns, Record& message);
    // Main thread: converts a received value and sends the event.
    void receive(const engine::DbValue& value);

    // Writes one new child at first/second; done(true) once the write succeeded, done(false)
    // when it failed, always on the main thread and never inside this call. done is copied and
    // destroyed on the main thread only, so it may hold engine references.
    void postMessage(std::string first, std::string second, RecordList columns, std::function<void(bool)> done);

    // One column record {"key", "type", "val"}.
    static Record column(const std::string& key, BoardColumnType type, RecordValue value);

    // The nine columns of one message of the player, in the board's order "s" (now), "tm" (the
    // player's team), "t", "u" and "h" (the player's id and name), "ut" (the addressee's id,
    // empty for all), "m", "lc" and "ls" (the leader card's "CHARA_ID" and "STATUS", 0 without
    // one). The message text is taken as it stands: a poster fills downloaded formats through
    // Manager::fillMessage first. The first form reads the leader card as DataServer::leaderCard.
    static RecordList messageColumns(int team, BoardMessageKind kind, const std::string& toUserId,
                                     const std::string& message);
    static RecordList messageColumns(int team, BoardMessageKind kind, const std::string& toUserId,
                                     const std::string& message, const Record& leaderCard);

    // The child's value of the columns: taken in order, a later column of the same key replaces
    // an earlier one, a column of another type is not written.
    static engine::DbValue messageValue(const RecordList& columns);

private:
    FirebaseDatabaseController() = default;
    friend struct BoardInbox;
    // Runs and drops the completion of request id (main thread).
    void finish(int id, bool ok);
    // From the database's thread: the completion to the main thread, behind the messages in the
    // inbox (when the request was made while listening) or straight.
    static void handOver(const std::shared_ptr<BoardInbox>& inbox, int id, bool ok);
    int keep(FirebaseDatabaseCallbackRef* callback);
    static engine::DbReference node(const std::string& first, const std::string& second);

    // The completions of the requests not yet answered, by request id (main thread only).
    std::map<int, engine::RefPtr<FirebaseDatabaseCallbackRef>> pending_;
    int nextPending_ = 1;
    bool listening_ = false;
    RecordList columns_;
    std::string attachedFirst_, attachedSecond_;
    std::unique_ptr<FirebaseDatabaseMessageHandleListener> listener_;
    std::shared_ptr<BoardInbox> inbox_;  // while listening
    engine::DbReference attachedBoard_;  // while listening
};
