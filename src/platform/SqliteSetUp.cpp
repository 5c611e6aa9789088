#include "platform/SqliteSetUp.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/MainThread.h"
#include "platform/SqliteForwarding.h"

namespace engine {

namespace {

// The write-ahead log's header: a log file of this size holds no frame yet.
constexpr sqlite3_int64 kWalHeaderSize = 32;

// A thin layer over the system's file layer that forwards every call, except one: the sync
// SQLite runs after it wrote the header of a log that holds nothing else. The first commit to a
// new -wal (each run's first commit to each database, since the last close removes the log)
// would otherwise wait on the main thread for two flushes, the log and its folder. That sync
// orders the new header before frames that overwrite an old log's; a log of the header alone
// has no old frames a power cut could bring back against it, so at worst the commits after it
// are lost, never torn. The folder's sync stays due and runs with the log's next real sync (a
// checkpoint, run by the durability worker, see Durability.h).
//
// A log restarted after a complete checkpoint starts afresh too: SQLite writes the new header
// over the old one and its frames over the old frames, and would sync the header first on the
// committing thread (else a cut could keep the old header with only part of the old frames and
// bring back pages older than the file's). The layer empties the log before that header is
// written, so what a cut can leave is either the old log whole (every frame of it already in the
// file) or the new one, and the header's sync is spared as a new log's. A restart never meets a
// reader of the old frames: SQLite restarts only while no reader uses the log.
struct LayerFile {
    sqliteforward::File file;  // the system layer's file in the same allocation, just after this
    bool wal;
};

// The system's own layer, and this one over it (or over a test's layer, see
// setSqliteLayerUnderForTesting).
sqlite3_vfs* gSystem = nullptr;
std::atomic<long> gPassed{0};
std::atomic<long> gSpared{0};
std::atomic<long> gOnMainThread{0};
sqlite3_vfs gLayer;
sqlite3_io_methods gMethods;

using sqliteforward::real;

bool isWal(sqlite3_file* f) { return reinterpret_cast<LayerFile*>(f)->wal; }

int layerWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (off == 0 && n == kWalHeaderSize && isWal(f)) {
        // A log's header: the start of a new log, which holds nothing of the old one.
        sqlite3_int64 size = 0;
        if (real(f)->pMethods->xFileSize(real(f), &size) == SQLITE_OK && size > kWalHeaderSize) {
            const int rc = real(f)->pMethods->xTruncate(real(f), 0);
            if (rc != SQLITE_OK) return rc;
        }
    }
    return real(f)->pMethods->xWrite(real(f), p, n, off);
}

int layerSync(sqlite3_file* f, int flags) {
    if (isWal(f)) {
        sqlite3_int64 size = 0;
        if (real(f)->pMethods->xFileSize(real(f), &size) == SQLITE_OK && size <= kWalHeaderSize) {
            gSpared.fetch_add(1, std::memory_order_relaxed);
            return SQLITE_OK;
        }
    }
    gPassed.fetch_add(1, std::memory_order_relaxed);
    if (MainThread::isMainThread()) gOnMainThread.fetch_add(1, std::memory_order_relaxed);
    return real(f)->pMethods->xSync(real(f), flags);
}

int layerOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<LayerFile*>(f);
    file->file.real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->wal = (flags & SQLITE_OPEN_WAL) != 0;
    sqlite3_vfs* next = sqliteforward::under(vfs);
    int rc = next->xOpen(next, name, file->file.real, flags, outFlags);
    // A file the system layer did not open has no methods: SQLite closes nothing then.
    f->pMethods = file->file.real->pMethods ? &gMethods : nullptr;
    return rc;
}

bool registerLayer() {
    gSystem = sqlite3_vfs_find(nullptr);
    // The layer needs what SQLite's own system layer has: version 2 and its clock.
    if (!gSystem || gSystem->iVersion < 2 || !gSystem->xCurrentTimeInt64) return false;
    gMethods = sqliteforward::methods();
    gMethods.xWrite = layerWrite;
    gMethods.xSync = layerSync;
    gLayer = sqliteforward::layer("sevenlane-wal", gSystem, static_cast<int>(sizeof(LayerFile)));
    gLayer.xOpen = layerOpen;
    return sqlite3_vfs_register(&gLayer, 1) == SQLITE_OK;
}

}  // namespace

SqliteSyncCounts sqliteSyncCounts() {
    return {gPassed.load(std::memory_order_relaxed), gSpared.load(std::memory_order_relaxed),
            gOnMainThread.load(std::memory_order_relaxed)};
}

sqlite3_vfs* sqliteSystemLayer() {
    ensureSqliteSetUp();
    return gSystem;
}

bool setSqliteLayerUnderForTesting(sqlite3_vfs* layer) {
    ensureSqliteSetUp();
    if (!gSystem || sqlite3_vfs_find(nullptr) != &gLayer) return false;
    sqlite3_vfs* next = layer ? layer : gSystem;
    if (next->iVersion < 2 || !next->xCurrentTimeInt64) return false;
    // Room for either layer's files first: an open may come while the layer changes.
    gLayer.szOsFile = std::max(gLayer.szOsFile, static_cast<int>(sizeof(LayerFile)) + next->szOsFile);
    sqliteforward::setUnder(&gLayer, next);
    return true;
}

bool ensureSqliteSetUp() {
    static const bool made = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    static const bool layered = registerLayer();
    (void)layered;
    return made;
}

}  // namespace engine
