#include "support/PowerCut.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/SqliteSetUp.h"

namespace testsupport {

namespace {

struct CutFile {
    sqlite3_file base;
    sqlite3_file* real;  // in the same allocation, just after this
    bool watched;
    char path[512];
};

// The layer in place: used under gUse, so the layer's end waits for a call that uses it.
PowerCutLayer* gCut = nullptr;
std::mutex gUse;
sqlite3_vfs* gUnder = nullptr;
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<CutFile*>(f)->real; }

std::string readWhole(sqlite3_file* f) {
    sqlite3_int64 size = 0;
    if (f->pMethods->xFileSize(f, &size) != SQLITE_OK || size <= 0) return {};
    std::string bytes(size_t(size), '\0');
    if (f->pMethods->xRead(f, bytes.data(), int(size), 0) != SQLITE_OK) return {};
    return bytes;
}

int cutClose(sqlite3_file* f) {
    int rc = real(f)->pMethods->xClose(real(f));
    f->pMethods = nullptr;
    return rc;
}
int cutRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return real(f)->pMethods->xRead(real(f), p, n, off); }
int cutWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) { return real(f)->pMethods->xWrite(real(f), p, n, off); }
int cutTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int cutSync(sqlite3_file* f, int flags) {
    auto* file = reinterpret_cast<CutFile*>(f);
    std::lock_guard<std::mutex> use(gUse);
    const bool watched = file->watched && gCut;
    if (watched && gCut->failing()) return SQLITE_IOERR_FSYNC;
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    if (rc == SQLITE_OK && watched) gCut->synced(file->path, readWhole(real(f)));
    return rc;
}
int cutFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int cutLock(sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); }
int cutUnlock(sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); }
int cutCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int cutFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int cutSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int cutDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int cutShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int cutShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void cutShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int cutShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int cutFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) { return real(f)->pMethods->xFetch(real(f), off, n, out); }
int cutUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

int cutOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<CutFile*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::lock_guard<std::mutex> use(gUse);
    file->watched = name && gCut && gCut->watches(name) && std::strlen(name) < sizeof file->path;
    std::error_code ec;
    const bool existed = file->watched && std::filesystem::exists(name, ec);
    if (file->watched) std::strcpy(file->path, name);
    const int rc = gUnder->xOpen(gUnder, name, file->real, flags, outFlags);
    f->pMethods = file->real->pMethods ? &gMethods : nullptr;
    if (rc == SQLITE_OK && file->watched) gCut->opened(name, existed);
    return rc;
}
int cutDelete(sqlite3_vfs*, const char* name, int syncDir) {
    const int rc = gUnder->xDelete(gUnder, name, syncDir);
    std::lock_guard<std::mutex> use(gUse);
    if (gCut && name && gCut->watches(name)) gCut->removed(name);
    return rc;
}
int cutAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return gUnder->xAccess(gUnder, name, flags, out); }
int cutFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gUnder->xFullPathname(gUnder, name, n, out); }
void* cutDlOpen(sqlite3_vfs*, const char* name) { return gUnder->xDlOpen(gUnder, name); }
void cutDlError(sqlite3_vfs*, int n, char* out) { gUnder->xDlError(gUnder, n, out); }
void (*cutDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return gUnder->xDlSym(gUnder, h, sym); }
void cutDlClose(sqlite3_vfs*, void* h) { gUnder->xDlClose(gUnder, h); }
int cutRandomness(sqlite3_vfs*, int n, char* out) { return gUnder->xRandomness(gUnder, n, out); }
int cutSleep(sqlite3_vfs*, int us) { return gUnder->xSleep(gUnder, us); }
int cutCurrentTime(sqlite3_vfs*, double* out) { return gUnder->xCurrentTime(gUnder, out); }
int cutGetLastError(sqlite3_vfs*, int n, char* out) { return gUnder->xGetLastError ? gUnder->xGetLastError(gUnder, n, out) : 0; }
int cutCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gUnder->xCurrentTimeInt64(gUnder, out); }

void makeLayer() {
    std::memset(&gMethods, 0, sizeof gMethods);
    gMethods.iVersion = 3;
    gMethods.xClose = cutClose;
    gMethods.xRead = cutRead;
    gMethods.xWrite = cutWrite;
    gMethods.xTruncate = cutTruncate;
    gMethods.xSync = cutSync;
    gMethods.xFileSize = cutFileSize;
    gMethods.xLock = cutLock;
    gMethods.xUnlock = cutUnlock;
    gMethods.xCheckReservedLock = cutCheckReservedLock;
    gMethods.xFileControl = cutFileControl;
    gMethods.xSectorSize = cutSectorSize;
    gMethods.xDeviceCharacteristics = cutDeviceCharacteristics;
    gMethods.xShmMap = cutShmMap;
    gMethods.xShmLock = cutShmLock;
    gMethods.xShmBarrier = cutShmBarrier;
    gMethods.xShmUnmap = cutShmUnmap;
    gMethods.xFetch = cutFetch;
    gMethods.xUnfetch = cutUnfetch;
    std::memset(&gVfs, 0, sizeof gVfs);
    gVfs.iVersion = 2;
    gVfs.szOsFile = static_cast<int>(sizeof(CutFile)) + gUnder->szOsFile;
    gVfs.mxPathname = gUnder->mxPathname;
    gVfs.zName = "power-cut";
    gVfs.xOpen = cutOpen;
    gVfs.xDelete = cutDelete;
    gVfs.xAccess = cutAccess;
    gVfs.xFullPathname = cutFullPathname;
    gVfs.xDlOpen = cutDlOpen;
    gVfs.xDlError = cutDlError;
    gVfs.xDlSym = cutDlSym;
    gVfs.xDlClose = cutDlClose;
    gVfs.xRandomness = cutRandomness;
    gVfs.xSleep = cutSleep;
    gVfs.xCurrentTime = cutCurrentTime;
    gVfs.xGetLastError = cutGetLastError;
    gVfs.xCurrentTimeInt64 = cutCurrentTimeInt64;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string nameIn(const std::string& folder, const std::string& path) { return path.substr(folder.size()); }

}  // namespace

PowerCutLayer::PowerCutLayer(std::string folder) : folder_(std::move(folder)) {
    if (gCut) return;
    gUnder = engine::sqliteSystemLayer();
    if (!gUnder) return;
    static const bool made = (makeLayer(), true);  // once: files of a layer before may still use it
    (void)made;
    std::lock_guard<std::mutex> use(gUse);
    gCut = this;
    installed_ = engine::setSqliteLayerUnderForTesting(&gVfs);
    if (!installed_) gCut = nullptr;
}

PowerCutLayer::~PowerCutLayer() {
    if (!installed_) return;
    engine::setSqliteLayerUnderForTesting(nullptr);
    // Files opened through the layer may still be open (the settings store stays open between
    // tests): the layer goes on forwarding them, watching nothing.
    std::lock_guard<std::mutex> use(gUse);
    gCut = nullptr;
}

bool PowerCutLayer::watches(const std::string& path) const {
    return path.size() > folder_.size() && path.compare(0, folder_.size(), folder_) == 0 &&
           path.find('/', folder_.size()) == std::string::npos;
}

void PowerCutLayer::opened(const std::string& path, bool existed) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string name = nameIn(folder_, path);
    // A file that was there before the layer first saw it counts as synced as it is.
    if (seen_.insert(name).second && existed) synced_[name] = fileBytes(path);
}

void PowerCutLayer::synced(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    synced_[nameIn(folder_, path)] = std::move(bytes);
    ++syncs_;
}

void PowerCutLayer::removed(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    synced_.erase(nameIn(folder_, path));
}

long PowerCutLayer::syncs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return syncs_;
}

PowerCutLayer::Image PowerCutLayer::cut() {
    std::lock_guard<std::mutex> lock(mutex_);
    Image image = synced_;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        // A file of the layer's that was never synced is gone; the others are taken as they are.
        if (seen_.count(name) || (name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0)) continue;
        image[name] = fileBytes(entry.path());
    }
    return image;
}

void PowerCutLayer::restore(const Image& image) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (entry.is_regular_file(ec)) std::filesystem::remove(entry.path(), ec);
    for (const auto& [name, bytes] : image) {
        std::ofstream out(folder_ + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    synced_.clear();
    for (const auto& [name, bytes] : image)
        if (seen_.count(name)) synced_[name] = bytes;
}

}  // namespace testsupport
