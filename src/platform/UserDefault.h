// The stored settings: typed values by plain string keys. Backed by a small SQLite file in the
// writable directory ("UserDefault.sqlite") in WAL journal mode with synchronous=NORMAL: every set
// is one committed transaction when it returns, atomic and kept when the process is killed at any
// moment (a power cut may lose the last sets, never tear one), and no set waits for the disk to
// flush. A set of the value (and type) already stored writes nothing. Missing keys read as the
// given default (0, 0.0, false, "").
//
// A store that cannot be opened for reading and writing also answers every get with its default;
// state() tells the two apart (see there).
#pragma once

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

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    // Every set is already committed; kept for callers that flush after setting.
    void flush();

    enum class State {
        // The file is open for reading and writing: a key that reads as missing is missing (a new
        // install's store has none yet). A writable directory that is gone is made again first.
        Usable,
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
    // file system"); empty while the store is usable.
    std::string unusableCause();

    // Path of the backing file; the store (re)opens lazily at the writable directory's file.
    std::string storePath() const;
    // Closes the store so the next call reopens it (a restart in tests, or a new writable path).
    static void closeForRestart();
};

// Secrets ("accessToken", "secretToken"): kept apart from the plain settings in a file of mode
// 0600 in the writable directory (".credentials"); values are never written to any log.
class CredentialStore {
public:
    static CredentialStore* getInstance();

    std::string get(const std::string& key);
    // A set or remove changes the values at once and hands the file's replacement to a writer
    // thread: nothing here waits for the disk.
    void set(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    bool has(const std::string& key);
    // Waits (bounded, never on the main thread in the game: the HTTP worker calls it before each
    // request) until every change so far is on disk, trying a failed write once more. False when
    // it could not be stored.
    bool waitUntilStored();
    std::string storePath() const;

    // Moves the given keys from the plain settings into this store once: a key found there is
    // copied here (unless already set here) and deleted from the plain settings.
    void migrateFromUserDefault(const std::string& key);

    // Stores what is pending, then closes the store so the next call reads the file again.
    static void closeForRestart();
};

}  // namespace engine
