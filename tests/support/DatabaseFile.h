// The player database file as a whole, for tests that keep a state of it and put it back: the
// main thread's kept connection is checkpointed and closed first, so the file holds every commit
// on its own, and a copy onto a database leaves no -wal, -shm or -journal of the old one beside it
// (the next statement opens the copy afresh).
#pragma once

#include <string>

namespace testsupport {

// Copies the file at `from` to `to`, replacing what is there. Fails the running test when the
// copy cannot be made.
void copyPlayerDatabase(const std::string& from, const std::string& to);

}  // namespace testsupport
