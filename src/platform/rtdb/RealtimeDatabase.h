// The realtime database, headless: an app, its database, references by path, pushed children with
// generated keys, writes, one-time reads, child and value listeners. There is no server: the tree
// lives in this process and, with persistence switched on, in a file of the writable directory
// ("rtdb_<app>.log"), so what was written is there again after a restart (destroyInstance, then
// getInstance).
//
// Persistence. The file is a log (PersistedLog.h): each write appends one line, and now and then
// the whole tree is written as one line into a new file that replaces the log. A process killed
// at any moment leaves every completed write in the file (a write torn by the kill is dropped,
// never the lines before it), and a replacement holds after a power cut; a line that does not read is damage, kept aside as
// ".damaged". The form of older versions (the whole tree as one JSON text in "rtdb_<app>.json")
// is read when there is no log and taken over into it. All of this runs on the database thread,
// the file read included: switching persistence on only queues the file's check before every
// later operation, so the main thread neither reads nor syncs the file. The check reads every
// line as the tree's read would take it but builds nothing; the tree itself is read before the
// first one-time read or listener report, and writes before that go to the log alone. A process
// that only posts (a screen that never shows the board) thus never holds the board in memory.
//
// Threads. As with the phone SDK, the database works on a thread of its own: writes, reads and
// listener registrations are queued there in call order; listener callbacks and future completions
// run on that thread, never inside the call that caused them. Each queued operation counts as
// background work (MainThread::beginWork) until it has run. Game code hands what it needs to the
// main thread with MainThread::post; DbMainThreadChildListener does that for child-added events.
//
// Listeners. Adding a child listener reports every child already under the path, in key order,
// then every later change; adding a value listener reports the current value, then every change.
// Removing a listener waits for a callback in progress on the database thread, so a removed
// listener is never called again and may be deleted right after the removal.
//
// Memory. The tree is held once. A one-time read of a large value (a few hundred nodes and more)
// shares it rather than copying what it reads: the snapshot keeps the tree as it was, and a write
// that comes while such a snapshot is still held copies the tree first (copy on write), so the
// snapshot never changes; a smaller value read is copied. Listener reports
// hand each child (or a value listener's value) over as a copy of its own, so that what a
// listener keeps never holds the whole tree. The tree keeps each leaf object (a board message)
// packed (DbTree.h), a third of its parsed size; a snapshot unpacks what it holds at its first
// value() and answers the packed form itself as messagePack().
//
// Values are JSON values (nlohmann's, with the compact objects of DbObject.h): objects, texts,
// 64-bit integers, doubles, booleans; null deletes. Lists are stored as objects keyed "0", "1",
// ...; empty objects are absent. Keys sort as text; pushed keys are 20 characters that sort in
// the order of pushing (made from the engine clock in milliseconds and a counter, never going
// backwards within a process).
//
// Test hooks: remoteSet / remotePush write as "another member" of the team, thread-safe, from
// whatever thread calls them; waitIdle blocks until every queued operation has run; holdLoad
// keeps the read of the persisted file waiting (on the database thread) until released;
// compactLogBeyond sets the size from which the log may be compacted; holdsTree tells whether the
// tree has been read into memory (false while the log is kept unread);
// holdWriteCompletions keeps the completions of the writes that follow (their values are applied
// as usual) until the test releases them, one by one in any order or all at once; failNextWrite
// and failNextRead refuse one operation; cancelListeners cancels the listeners of a path.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/CallLog.h"
#include "platform/rtdb/DbObject.h"
#include "platform/Value.h"

namespace engine {

using DbValue = nlohmann::basic_json<DbObject>;

// Engine values to database values and back. Integers become 64-bit integers, floats doubles,
// lists and maps objects. Back: a 64-bit integer keeps its low 32 bits, objects become maps.
DbValue toDbValue(const Value& value);
Value fromDbValue(const DbValue& value);

enum class DbError { None = 0, InvalidPath, Unavailable };

class DbApp {
public:
    static constexpr const char* kDefaultName = "[DEFAULT]";
    // Creates the app of that name, or answers the existing one.
    static DbApp* create(const std::string& name = kDefaultName);
    // The app of that name; null before create.
    static DbApp* getInstance(const std::string& name = kDefaultName);
    const std::string& name() const { return name_; }
    // Destroys every app and database (tests).
    static void destroyAll();

private:
    explicit DbApp(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// A value as it was when read. Copies share it: a snapshot never changes, and copying or handing
// one to another thread copies no part of the value.
class DbSnapshot {
public:
    DbSnapshot() = default;
    DbSnapshot(std::string path, DbValue value);
    // A part of a shared value: node lies inside *owner, which no one changes any more.
    DbSnapshot(std::string path, std::shared_ptr<const DbValue> owner, const DbValue* node);
    const std::string& key() const { return key_; }
    const std::string& path() const { return path_; }
    const DbValue& value() const;
    bool exists() const;
    size_t childrenCount() const;
    // The value as MessagePack (DbValue::to_msgpack), made without parsing it where the tree keeps
    // it in that form.
    std::vector<std::uint8_t> messagePack() const;
    DbSnapshot child(const std::string& relativePath) const;
    std::vector<DbSnapshot> children() const;  // in key order

private:
    std::string path_;
    std::string key_;
    std::shared_ptr<const DbValue> owner_;
    const DbValue* value_ = nullptr;  // inside *owner_; null: no value

public:
    struct Plain;

private:
    std::shared_ptr<Plain> plain_;  // *value_ unpacked, when it holds packed nodes
};

class DbFuture {
public:
    enum class Status { Pending, Complete, Invalid };
    struct State;

    DbFuture() = default;
    explicit DbFuture(std::shared_ptr<State> state) : state_(std::move(state)) {}
    Status status() const;
    DbError error() const;
    std::string errorMessage() const;
    // The snapshot of a completed read (an empty snapshot otherwise).
    DbSnapshot result() const;
    // The callback runs on the database thread once the operation has completed; registered
    // after completion, it is queued there (never run inside this call).
    void onCompletion(std::function<void(const DbFuture&)> callback) const;
    // Blocks until completed (tests; never on the main thread in game code).
    void wait() const;

private:
    std::shared_ptr<State> state_;
};

class DbChildListener {
public:
    virtual ~DbChildListener() = default;
    virtual void onChildAdded(const DbSnapshot& snapshot, const std::string& previousKey) {}
    virtual void onChildChanged(const DbSnapshot& snapshot, const std::string& previousKey) {}
    virtual void onChildMoved(const DbSnapshot& snapshot, const std::string& previousKey) {}
    virtual void onChildRemoved(const DbSnapshot& snapshot) {}
    virtual void onCancelled(DbError error, const std::string& message) {}
};

class DbValueListener {
public:
    virtual ~DbValueListener() = default;
    virtual void onValueChanged(const DbSnapshot& snapshot) {}
    virtual void onCancelled(DbError error, const std::string& message) {}
};

class RealtimeDatabase;

class DbReference {
public:
    DbReference() = default;
    bool isValid() const { return static_cast<bool>(db_); }
    // Path from the root ("" for the root), segments joined by "/".
    const std::string& path() const { return path_; }
    std::string key() const;  // last segment, "" for the root
    // A path of one or more segments ("a/b"); empty segments are skipped.
    DbReference child(const std::string& relativePath) const;
    DbReference parent() const;
    // A new child with a generated key (nothing is written yet).
    DbReference pushChild() const;

    DbFuture setValue(const DbValue& value) const;
    DbFuture setValue(const Value& value) const { return setValue(toDbValue(value)); }
    DbFuture removeValue() const { return setValue(DbValue()); }
    // Writes each (relative path, value) pair in one step.
    DbFuture updateChildren(const DbValue& pathsToValues) const;
    DbFuture getValue() const;

    void addChildListener(DbChildListener* listener) const;
    void removeChildListener(DbChildListener* listener) const;
    void removeAllChildListeners() const;
    void addValueListener(DbValueListener* listener) const;
    void removeValueListener(DbValueListener* listener) const;
    void removeAllValueListeners() const;

    struct Impl;

private:
    friend class RealtimeDatabase;
    DbReference(std::shared_ptr<Impl> db, std::string path) : db_(std::move(db)), path_(std::move(path)) {}
    std::shared_ptr<Impl> db_;
    std::string path_;
};

class RealtimeDatabase {
public:
    // The database of the app, created on first use.
    static RealtimeDatabase* getInstance(DbApp* app);
    // Ends the app's database: pending operations are run (and persisted) first, listeners are
    // dropped, the thread stops. References made before stay safe; their operations then fail
    // with DbError::Unavailable.
    static void destroyInstance(DbApp* app);

    // Only before the first reference is taken (as with the phone SDK); later calls are ignored.
    // Switching it on loads what the file holds.
    void setPersistenceEnabled(bool enabled);
    bool isPersistenceEnabled() const;
    DbReference getReference() const;
    DbReference getReference(const std::string& path) const;
    std::string persistenceFile() const;

    // The persisted file of an app in a writable directory (ending in "/"), and a whole tree
    // written there in the form persistence reads (for tools that prepare a profile, with no
    // database of the app running; it syncs the file, so never on the game's main thread); false
    // when it cannot be written.
    static std::string persistenceFileIn(const std::string& directory,
                                         const std::string& appName = DbApp::kDefaultName);
    static bool writePersistedTree(const std::string& file, const DbValue& tree);

    // Test hooks.
    void remoteSet(const std::string& path, const DbValue& value);
    std::string remotePush(const std::string& path, const DbValue& value);  // answers the key
    void waitIdle();
    CallLog& log();
    void holdLoad(bool hold);
    void compactLogBeyond(size_t bytes);
    bool holdsTree() const;
    void holdWriteCompletions(bool hold);
    size_t heldWriteCount();
    // Completes the held write at that index (0 the first held still waiting) on the database
    // thread; false when there is none. Ending the database gives every held completion.
    bool releaseHeldWrite(size_t index);
    void releaseAllHeldWrites();
    // The next write (setValue, updateChildren, a push's value) or the next one-time read, in
    // call order, fails with DbError::Unavailable; a refused write changes nothing.
    void failNextWrite();
    void failNextRead();
    // Every listener at the path is cancelled, as by the database's access rules: its onCancelled
    // runs on the database thread and it is removed, so it reports nothing more.
    void cancelListeners(const std::string& path);

    ~RealtimeDatabase();

private:
    explicit RealtimeDatabase(const std::string& appName);
    std::shared_ptr<DbReference::Impl> impl_;
};

// A child listener for game code: the database thread copies each added child and hands it to
// the main thread, where `onAdded` runs. Deleting it (on the main thread, after removal from the
// reference) drops copies still queued.
class DbMainThreadChildListener : public DbChildListener {
public:
    using Handler = std::function<void(const DbSnapshot& snapshot, const std::string& previousKey)>;
    explicit DbMainThreadChildListener(Handler onAdded);
    ~DbMainThreadChildListener() override;
    void onChildAdded(const DbSnapshot& snapshot, const std::string& previousKey) override;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
