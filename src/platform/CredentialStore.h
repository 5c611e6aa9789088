// Secrets ("accessToken", "secretToken", the continue codes): kept apart from the plain settings in
// a file of mode 0600 in the writable directory (".credentials"); values are never written to any
// log.
//
// A set changes the values at once and hands the file's replacement to one writer thread, so
// nothing on the main thread waits for the disk. One replacement runs at a time (the writer's, or
// the one-time migration's on its caller's thread), each through a temporary file of its own
// beside the file, synced and renamed over it, the folder synced after. A request that may carry
// the keys waits for them to be stored (waitUntilStored, on the HTTP worker), and so does every way
// out of the process (an exit handler, and storeBeforeExit for an end that skips the handlers).
//
// The waits are bounded once per stall: a replacement that has run for kStoreWait without ending
// makes the store stalled, and every wait from then on answers false at once, until that
// replacement ends. A disk that stalls costs the first waiter kStoreWait, never each one in turn.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace engine {

class CredentialStore {
public:
    static CredentialStore* getInstance();

    std::string get(const std::string& key);
    // A set or remove changes the values at once and hands the file's replacement to a writer
    // thread: nothing here waits for the disk. False (nothing changed) while the store is not
    // usable (see usable()).
    bool set(const std::string& key, const std::string& value);
    bool remove(const std::string& key);
    bool has(const std::string& key);
    // Waits (bounded, never on the main thread in the game: the HTTP worker calls it before each
    // request) until every change so far is on disk, trying a failed write once more. False when
    // it could not be stored: storeFailureCause() then says why.
    bool waitUntilStored();
    std::string storePath() const;

    // A file that is there but cannot be read (no permission, a directory in its place, a read
    // error, a file not in this store's format) makes the store unusable: every get answers "",
    // and nothing is written over the file, so the keys it holds are never lost by a set. A
    // missing file is an empty store. The file is tried again at every call, so one that can be
    // read again is found. unusableCause() names the path and the reason; empty while usable.
    bool usable();
    std::string unusableCause();

    // Why the newest change is not on disk, in one line ("/p/.credentials.tmp…: No space left
    // on device", or the stall); empty while every change is stored or its write has not ended.
    std::string storeFailureCause();

    // Moves the given keys from the plain settings into this store once: a key found there is
    // copied here (unless already set here) and deleted from the plain settings.
    void migrateFromUserDefault(const std::string& key);

    // Stores what is pending, then closes the store so the next call reads the file again.
    static void closeForRestart();

    // For an end of the process that runs no exit handlers (std::_Exit): waits, as a request
    // does, until what is pending is on disk. False when it could not be stored.
    static bool storeBeforeExit();

    // The longest a waiter waits for a replacement that does not end.
    static constexpr std::chrono::milliseconds kStoreWait{10000};

    // Test hooks. The write hook is called on the writing thread before each replacement with the
    // file's path; answering false fails that replacement as a full disk would, and a hook that
    // takes its time stands for a slow or stalled disk. Null: none. The wait bound replaces
    // kStoreWait (zero: kStoreWait again).
    static void setWriteHookForTesting(std::function<bool(const std::string& path)> hook);
    static void setStoreWaitForTesting(std::chrono::milliseconds wait);
};

}  // namespace engine
