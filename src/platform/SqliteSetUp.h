// SQLite's process-wide settings, made once before the process's first connection.
//
// A connection's page cache takes its memory a page at a time as it reads, with no bulk block
// made at open: the library's default block (100 pages, about 430 KB of 4 KB pages) is written
// through when the connection opens, so every open paid for all of it and the settings
// connection, open for the whole run, held it.
#pragma once

struct sqlite3_vfs;

namespace engine {

// The default file layer is set up here too: the system's own, less the flushes of a write-ahead
// log that holds nothing but its header (a restarted log is emptied first, see SqliteSetUp.cpp),
// so the first commit after a log was made or restarted waits for no disk.
//
// Call before any sqlite3_open*. False when SQLite had already started (a connection opened
// elsewhere first): its defaults then stay.
bool ensureSqliteSetUp();

// The system's file layer under it, and a test's seam: a file layer of the test's (one that
// forwards to sqliteSystemLayer()) put under this one, for the files opened from then on (null:
// the system's again). False when the layer is not the default one.
sqlite3_vfs* sqliteSystemLayer();
bool setSqliteLayerUnderForTesting(sqlite3_vfs* under);

// The syncs the file layer ran and the ones it spared since the process started (for tests).
struct SqliteSyncCounts {
    long passed = 0;
    long spared = 0;
    long onMainThread = 0;  // of the passed ones, those the main thread ran
};
SqliteSyncCounts sqliteSyncCounts();

}  // namespace engine
