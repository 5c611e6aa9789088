// Commits made durable off the main thread.
//
// The player database and the settings store run in write-ahead logging with synchronous=NORMAL
// and their connections' automatic checkpoint off: a commit appends to the store's -wal and waits
// for no flush. A thread of its own (the durability worker) makes them durable: woken by a
// commit, it waits a moment for the commits that follow (less when someone waits, see
// waitDurable), then syncs the -wal of each open store committed to through SQLite's file layer (with the
// folder once, when the log or the file is new), so every commit made before the round began
// survives a power cut. When a log has grown past a few hundred kilobytes it checkpoints it
// (PASSIVE, on a connection of its own that it closes again: never waiting for a reader or the
// writer), so the log stays small; the writer's next commit then starts the log afresh (see
// SqliteSetUp.cpp). Nothing here runs a sync on the calling thread.
//
// A store is looked after while its owner's connection is open (opened) and left alone from
// closing until it is opened again: a step on the file itself (a rename over it, its removal)
// and the process's end close the owner's connection with its own checkpoint first, and no
// connection of the worker's may be open on the file then.
//
// Reports to the server: the HTTP worker takes mark() when a request is queued and, before it
// leaves, waitDurable(mark) on its own thread, so a request never tells the server of commits
// a power cut could still take back.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;

namespace engine::durability {

// How a store is opened for the worker's checkpoints: a connection of the worker's own to the
// file at `path` (keyed where the store is), or null when it does not open. The worker closes it.
using Opener = std::function<sqlite3*(const std::string& path)>;

// A store to look after, named for the log; answers its id. Called once per store kind.
int addStore(const char* name, Opener open);

// The store's owner has its connection open on the file at `path`: the worker looks after it.
void opened(int store, const std::string& path);
// The owner is about to close its connection (or move the file): waits for a round of the worker
// on this store to end, and leaves the store alone until it is opened again.
void closing(int store);

// A commit was made to the store (any thread): wakes the worker. Takes a lock held only briefly.
void committed(int store);

// The number of commits made so far (any thread): what a later waitDurable waits for.
uint64_t mark();

// Waits until every commit counted by `mark` is durable: for a worker thread (the HTTP worker),
// never the main thread, which never waits for the disk. False when that was not reached within
// `bound`, or at once while no round of the worker has succeeded since a wait before ran out
// (one bound per stall, not per request).
bool waitDurable(uint64_t mark, std::chrono::milliseconds bound = std::chrono::seconds(10));

// What the worker did since the process started (for tests and the log).
struct Counts {
    long rounds = 0;       // rounds that made every commit before them durable
    long syncs = 0;        // syncs of a -wal the worker ran
    long checkpoints = 0;  // checkpoints it ran
    long failures = 0;     // rounds that could not sync a log
};
Counts counts();

// The commits counted so far are durable (or the worker gave up on them: false after `bound`).
// For tests, on a thread other than the main one or on the main thread alike.
bool settleForTesting(std::chrono::milliseconds bound = std::chrono::seconds(10));

}  // namespace engine::durability
