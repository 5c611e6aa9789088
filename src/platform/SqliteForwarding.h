// The parts of an SQLite file layer that forward to the layer under it, for layers that change a
// few calls only (the game's own in SqliteSetUp.cpp, tests' layers over it).
#pragma once

#include <sqlite3.h>

#include <atomic>

namespace engine::sqliteforward {

// The start of a layer's file: SQLite's part, then the file of the layer under it (kept in the
// same allocation, after the layer's own part).
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};
inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// The layer under `layer` (its pAppData), which may change while other threads use it.
inline sqlite3_vfs* under(sqlite3_vfs* layer) {
    return static_cast<sqlite3_vfs*>(std::atomic_ref<void*>(layer->pAppData).load(std::memory_order_acquire));
}
inline void setUnder(sqlite3_vfs* layer, sqlite3_vfs* next) {
    std::atomic_ref<void*>(layer->pAppData).store(next, std::memory_order_release);
}

// Methods (version 3) forwarding every call to the file under; a layer puts its own in place of
// those it changes. xClose forwards and leaves the file without methods.
sqlite3_io_methods methods();

// A layer (version 2) named `name` over `next`, whose files hold `ownFileSize` bytes of their own
// (a struct starting with File) before the file under: every call forwarded. A layer puts its
// own xOpen in place (opening the file under at File::real and setting base.pMethods), and any
// other it changes.
sqlite3_vfs layer(const char* name, sqlite3_vfs* next, int ownFileSize);

}  // namespace engine::sqliteforward
