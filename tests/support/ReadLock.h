// A holder of the player database's write lock on a keyed connection of its own (never the
// game's), from construction to release(): while it holds it no commit of the game can write the
// file (the database runs in write-ahead logging, where readers never stop a commit, so the lock
// it takes is the writer's; the game's reads go on). While it holds it the game's connections
// also wait only briefly (50 ms) for the lock, so a batch or write it blocks fails at once rather
// than after the game's busy time-out.
#pragma once

#include "support/KeyedConnection.h"

namespace testsupport {

class ReadLock {
public:
    ReadLock();  // opens and takes the lock; ok() tells whether it is held
    ~ReadLock();
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

    bool ok() const { return held_; }
    void release();

private:
    KeyedConnection db_;
    bool held_ = false;
};

}  // namespace testsupport
