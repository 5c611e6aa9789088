// The stored settings: typed values by plain string keys. Backed by a small SQLite file in the
// writable directory ("UserDefault.sqlite") in WAL journal mode with synchronous=NORMAL: every set
// is one committed transaction when it returns, atomic and kept when the process is killed at any
// moment (a power cut may lose the last sets, never tear one), and no set waits for the disk to
// flush. A set of the value (and type) already stored writes nothing. Missing keys read as the
// given default (0, 0.0, false, "").
//
// A store that cannot be opened for reading and writing also answers every get with its default;
// state() tells the two apart (see there). Every set and removal answers whether what the caller
// asked for is stored now (true for a set of the value already stored); a write the file refused
// (a full disk, an I/O error) answers false and leaves the value stored before it.
//
// A settings file that is no database (damaged, or another file in its place) is kept aside as
// "UserDefault.sqlite.damaged" (".damaged.2", ... when that name is taken) and a new, empty store
// made in its place; one log line names the cause. Only the settings file is touched.
#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool def = false);
    int getIntegerForKey(const std::string& key, int def = 0);
    float getFloatForKey(const std::string& key, float def = 0.0f);
    double getDoubleForKey(const std::string& key, double def = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& def = "");

    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    // False when a stored key could not be removed (true when there was none).
    bool deleteValueForKey(const std::string& key);
    // Every set is already committed; kept for callers that flush after setting.
    void flush();

    enum class State {
        // The file is open for reading and writing: a key that reads as missing is missing (a new
        // install's store has none yet). A writable directory that is gone is made again first.
        Usable,
        // The file is open, but its last write was refused (a full disk, an I/O error): what is
        // read is what is stored, and that write was lost. unusableCause() names the key and the
        // reason. The next write that commits makes the store Usable again.
        WriteRefused,
        // The file, or the folder it belongs in, is there but cannot be opened for reading and
        // writing (a read-only file system, a directory in the file's place, a path through a
        // regular file, a file that is no database): every get answers its default without
        // knowing what is stored, and every set is lost. unusableCause() says why.
        Unusable,
    };
    // The store's state at the current writable directory, opening it when it is not open (so a
    // store that can be used again is found at the next call).
    State state();
    // Why the last open failed: one line naming the path in the way and the reason ("/p/: Read-only
    // file system"), or which write was refused and why; empty while the store is usable.
    std::string unusableCause();

    // Sets that belong together (a first-run step with its guard, a zone with its offset): while
    // a Batch lives, the sets and removals of its thread form one transaction, which commit()
    // commits; a batch ended without commit() stores none of them. Once one of its writes was
    // refused, its later writes are refused too and commit() stores nothing and answers false.
    // A batch made while another lives is a part of it: its commit() answers whether its writes
    // stand so far, and only the outer one stores. Other threads' calls wait for the batch's end.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // True when every write of the batch is stored (also when it wrote nothing). Once.
        bool commit();

    private:
        std::unique_lock<std::recursive_mutex> lock_;
        bool open_ = false;
    };

    // Test hook: called with the key of every write about to reach the file (a set that changes
    // the stored value, a removal of a stored key, inside a batch or not); answering false refuses
    // that write as a full disk would. Null: no hook.
    static void setWriteHookForTesting(std::function<bool(const std::string& key)> hook);

    // Path of the backing file; the store (re)opens lazily at the writable directory's file.
    std::string storePath() const;
    // Closes the store so the next call reopens it (a restart in tests, or a new writable path).
    static void closeForRestart();
};

}  // namespace engine

// The credential store lives beside the settings store; callers that include this header use it.
#include "platform/CredentialStore.h"
