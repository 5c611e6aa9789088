#include "platform/SqliteSetUp.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include "platform/MainThread.h"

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
    sqlite3_file base;
    sqlite3_file* real;  // in the same allocation, just after this
    bool wal;
};

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs* gSystem = nullptr;  // the system's own, under gReal unless a test put another there
std::atomic<long> gPassed{0};
std::atomic<long> gSpared{0};
std::atomic<long> gOnMainThread{0};
sqlite3_vfs gLayer;
sqlite3_io_methods gMethods;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<LayerFile*>(f)->real; }

int layerClose(sqlite3_file* f) {
    int rc = real(f)->pMethods->xClose(real(f));
    f->pMethods = nullptr;
    return rc;
}
int layerRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return real(f)->pMethods->xRead(real(f), p, n, off); }
int layerWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (off == 0 && n == kWalHeaderSize && reinterpret_cast<LayerFile*>(f)->wal) {
        // A log's header: the start of a new log, which holds nothing of the old one.
        sqlite3_int64 size = 0;
        if (real(f)->pMethods->xFileSize(real(f), &size) == SQLITE_OK && size > kWalHeaderSize) {
            const int rc = real(f)->pMethods->xTruncate(real(f), 0);
            if (rc != SQLITE_OK) return rc;
        }
    }
    return real(f)->pMethods->xWrite(real(f), p, n, off);
}
int layerTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int layerSync(sqlite3_file* f, int flags) {
    if (reinterpret_cast<LayerFile*>(f)->wal) {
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
int layerFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int layerLock(sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); }
int layerUnlock(sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); }
int layerCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int layerFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int layerSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int layerDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int layerShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int layerShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void layerShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int layerShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int layerFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) { return real(f)->pMethods->xFetch(real(f), off, n, out); }
int layerUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

int layerOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<LayerFile*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->wal = (flags & SQLITE_OPEN_WAL) != 0;
    int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    // A file the system layer did not open has no methods: SQLite closes nothing then.
    f->pMethods = file->real->pMethods ? &gMethods : nullptr;
    return rc;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDir) { return gReal->xDelete(gReal, name, syncDir); }
int layerAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int layerFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gReal->xFullPathname(gReal, name, n, out);
}
void* layerDlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void layerDlError(sqlite3_vfs*, int n, char* out) { gReal->xDlError(gReal, n, out); }
void (*layerDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return gReal->xDlSym(gReal, h, sym); }
void layerDlClose(sqlite3_vfs*, void* h) { gReal->xDlClose(gReal, h); }
int layerRandomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int layerSleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int layerCurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int layerGetLastError(sqlite3_vfs*, int n, char* out) { return gReal->xGetLastError ? gReal->xGetLastError(gReal, n, out) : 0; }
int layerCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gReal->xCurrentTimeInt64(gReal, out); }

bool registerLayer() {
    gReal = gSystem = sqlite3_vfs_find(nullptr);
    // The layer needs what SQLite's own system layer has: version 2 and its clock.
    if (!gReal || gReal->iVersion < 2 || !gReal->xCurrentTimeInt64) return false;
    std::memset(&gMethods, 0, sizeof gMethods);
    gMethods.iVersion = 3;
    gMethods.xClose = layerClose;
    gMethods.xRead = layerRead;
    gMethods.xWrite = layerWrite;
    gMethods.xTruncate = layerTruncate;
    gMethods.xSync = layerSync;
    gMethods.xFileSize = layerFileSize;
    gMethods.xLock = layerLock;
    gMethods.xUnlock = layerUnlock;
    gMethods.xCheckReservedLock = layerCheckReservedLock;
    gMethods.xFileControl = layerFileControl;
    gMethods.xSectorSize = layerSectorSize;
    gMethods.xDeviceCharacteristics = layerDeviceCharacteristics;
    gMethods.xShmMap = layerShmMap;
    gMethods.xShmLock = layerShmLock;
    gMethods.xShmBarrier = layerShmBarrier;
    gMethods.xShmUnmap = layerShmUnmap;
    gMethods.xFetch = layerFetch;
    gMethods.xUnfetch = layerUnfetch;
    std::memset(&gLayer, 0, sizeof gLayer);
    gLayer.iVersion = 2;
    gLayer.szOsFile = static_cast<int>(sizeof(LayerFile)) + gReal->szOsFile;
    gLayer.mxPathname = gReal->mxPathname;
    gLayer.zName = "sevenlane-wal";
    gLayer.xOpen = layerOpen;
    gLayer.xDelete = layerDelete;
    gLayer.xAccess = layerAccess;
    gLayer.xFullPathname = layerFullPathname;
    gLayer.xDlOpen = layerDlOpen;
    gLayer.xDlError = layerDlError;
    gLayer.xDlSym = layerDlSym;
    gLayer.xDlClose = layerDlClose;
    gLayer.xRandomness = layerRandomness;
    gLayer.xSleep = layerSleep;
    gLayer.xCurrentTime = layerCurrentTime;
    gLayer.xGetLastError = layerGetLastError;
    gLayer.xCurrentTimeInt64 = layerCurrentTimeInt64;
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

bool setSqliteLayerUnderForTesting(sqlite3_vfs* under) {
    ensureSqliteSetUp();
    if (!gSystem || sqlite3_vfs_find(nullptr) != &gLayer) return false;
    sqlite3_vfs* next = under ? under : gSystem;
    if (next->iVersion < 2 || !next->xCurrentTimeInt64) return false;
    gReal = next;
    gLayer.szOsFile = static_cast<int>(sizeof(LayerFile)) + next->szOsFile;
    return true;
}

bool ensureSqliteSetUp() {
    static const bool made = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    static const bool layered = registerLayer();
    (void)layered;
    return made;
}

}  // namespace engine
