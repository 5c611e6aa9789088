// SQLite's process-wide settings, made once before the process's first connection.
//
// A connection's page cache takes its memory a page at a time as it reads, with no bulk block
// made at open: the library's default block (100 pages, about 430 KB of 4 KB pages) is written
// through when the connection opens, so every open paid for all of it and the settings
// connection, open for the whole run, held it.
#pragma once

namespace engine {

// Call before any sqlite3_open*. False when SQLite had already started (a connection opened
// elsewhere first): its defaults then stay.
bool ensureSqliteSetUp();

}  // namespace engine
