/*
 * Passes SQLite file and VFS calls on to the layer underneath. A file call finds the lower file
 * through the pointer kept behind the base part, a VFS call finds the lower layer through
 * pAppData, and both hand over that lower object as first argument, because the lower code expects
 * its own struct there. methods() and layer() pack the forwarders into tables returned by value,
 * in which the caller replaces the entries it wants to handle itself. xOpen has no forwarder here,
 * so the caller's own must set File::real before a file call can arrive.
 */
#include "platform/SqliteForwarding.h"

#include <cstring>

namespace engine::sqliteforward {

namespace {

// The lower file is closed first, while its methods are still reachable. Clearing pMethods then
// marks this file as not open, which is how SQLite tells, and the lower result is returned even
// when it is an error. Nothing is freed here, as the lower file shares this file's allocation.
int fClose(sqlite3_file* f) {
    const int rc = real(f)->pMethods->xClose(real(f));
    f->pMethods = nullptr;
    return rc;
}
int fRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return real(f)->pMethods->xRead(real(f), p, n, off); }
int fWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) { return real(f)->pMethods->xWrite(real(f), p, n, off); }
int fTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fLock(sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); }
int fUnlock(sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); }
int fCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int fShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void fShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int fFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) { return real(f)->pMethods->xFetch(real(f), off, n, out); }
int fUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

int vDelete(sqlite3_vfs* v, const char* name, int syncDir) { return under(v)->xDelete(under(v), name, syncDir); }
int vAccess(sqlite3_vfs* v, const char* name, int flags, int* out) { return under(v)->xAccess(under(v), name, flags, out); }
int vFullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
    return under(v)->xFullPathname(under(v), name, n, out);
}
void* vDlOpen(sqlite3_vfs* v, const char* name) { return under(v)->xDlOpen(under(v), name); }
void vDlError(sqlite3_vfs* v, int n, char* out) { under(v)->xDlError(under(v), n, out); }
void (*vDlSym(sqlite3_vfs* v, void* h, const char* sym))(void) { return under(v)->xDlSym(under(v), h, sym); }
void vDlClose(sqlite3_vfs* v, void* h) { under(v)->xDlClose(under(v), h); }
int vRandomness(sqlite3_vfs* v, int n, char* out) { return under(v)->xRandomness(under(v), n, out); }
int vSleep(sqlite3_vfs* v, int us) { return under(v)->xSleep(under(v), us); }
int vCurrentTime(sqlite3_vfs* v, double* out) { return under(v)->xCurrentTime(under(v), out); }
// The one forwarder that copes with a lower layer lacking the method: it then answers 0 and leaves
// the buffer untouched.
int vGetLastError(sqlite3_vfs* v, int n, char* out) {
    return under(v)->xGetLastError ? under(v)->xGetLastError(under(v), n, out) : 0;
}
// This method exists only from VFS version 2 on, so the layer underneath must be at least that
// version and have it set.
int vCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) { return under(v)->xCurrentTimeInt64(under(v), out); }

}  // namespace

sqlite3_io_methods methods() {
    sqlite3_io_methods m;
    std::memset(&m, 0, sizeof m);
    // Version 3 tells SQLite that the shared-memory methods (version 2) and the fetch pair
    // (version 3) are present.
    m.iVersion = 3;
    m.xClose = fClose;
    m.xRead = fRead;
    m.xWrite = fWrite;
    m.xTruncate = fTruncate;
    m.xSync = fSync;
    m.xFileSize = fFileSize;
    m.xLock = fLock;
    m.xUnlock = fUnlock;
    m.xCheckReservedLock = fCheckReservedLock;
    m.xFileControl = fFileControl;
    m.xSectorSize = fSectorSize;
    m.xDeviceCharacteristics = fDeviceCharacteristics;
    m.xShmMap = fShmMap;
    m.xShmLock = fShmLock;
    m.xShmBarrier = fShmBarrier;
    m.xShmUnmap = fShmUnmap;
    m.xFetch = fFetch;
    m.xUnfetch = fUnfetch;
    return m;
}

// The name pointer is stored, not copied, so the string must outlive the layer. SQLite links a
// registered VFS by address, so the result has to be put in lasting storage before it is
// registered.
sqlite3_vfs layer(const char* name, sqlite3_vfs* next, int ownFileSize) {
    sqlite3_vfs v;
    std::memset(&v, 0, sizeof v);
    v.iVersion = 2;
    // SQLite allocates szOsFile bytes per file, which must hold both parts: with 24 own bytes over
    // a layer needing 120, it is 144, and the lower file starts at byte 24.
    v.szOsFile = ownFileSize + next->szOsFile;
    v.mxPathname = next->mxPathname;
    v.zName = name;
    // This is the pointer under() reads on each forwarded call, so pAppData is not free for other
    // use.
    v.pAppData = next;
    v.xDelete = vDelete;
    v.xAccess = vAccess;
    v.xFullPathname = vFullPathname;
    v.xDlOpen = vDlOpen;
    v.xDlError = vDlError;
    v.xDlSym = vDlSym;
    v.xDlClose = vDlClose;
    v.xRandomness = vRandomness;
    v.xSleep = vSleep;
    v.xCurrentTime = vCurrentTime;
    v.xGetLastError = vGetLastError;
    v.xCurrentTimeInt64 = vCurrentTimeInt64;
    return v;
}

}  // namespace engine::sqliteforward
