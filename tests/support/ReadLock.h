// A reader of the player database on a keyed connection of its own (never a batch's), holding its
// shared lock from construction to release(): while it holds it no commit can write the file.
// While it holds it the game's connections also wait only briefly (50 ms) for the lock, so a
// commit it blocks fails at once rather than after the game's busy time-out.
#pragma once

struct sqlite3;
struct sqlite3_stmt;

namespace testsupport {

class ReadLock {
public:
    ReadLock();  // opens and steps a read; ok() tells whether the lock is held
    ~ReadLock();
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

    bool ok() const { return held_; }
    void release();

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* reading_ = nullptr;
    bool held_ = false;
};

}  // namespace testsupport
