/*
 * Puts a SQLite file layer between the game's and the system's that forwards calls and, after each
 * successful sync of a watched file, keeps a copy of its bytes. The callbacks get no object from
 * SQLite, so they reach the one PowerCutLayer through gCut while holding gUse; the layer then
 * guards its records with mutex_. The locks are taken in that order, gUse first. cut() builds a
 * folder image from the records and restore() writes one back.
 */
#include "support/PowerCut.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/SqliteForwarding.h"
#include "platform/SqliteSetUp.h"

namespace testsupport {

namespace {

struct CutFile {
    // Must stay the first member: SQLite passes a pointer to the start of the allocation, and the
    // callbacks cast it to CutFile. The path is stored because xSync is given no name.
    engine::sqliteforward::File file;  // the file under in the same allocation, just after this
    bool watched;
    char path[512];
};

// The layer in place: used under gUse, so the layer's end waits for a call that uses it.
PowerCutLayer* gCut = nullptr;
std::mutex gUse;
// Globals because files still open after a layer's end go on pointing at them.
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

using engine::sqliteforward::real;

std::string readWhole(sqlite3_file* f) {
    sqlite3_int64 size = 0;
    // The size comes first because xRead reports a short read as an error, not as success.
    if (f->pMethods->xFileSize(f, &size) != SQLITE_OK || size <= 0) return {};
    std::string bytes(size_t(size), '\0');
    if (f->pMethods->xRead(f, bytes.data(), int(size), 0) != SQLITE_OK) return {};
    return bytes;
}

int cutSync(sqlite3_file* f, int flags) {
    auto* file = reinterpret_cast<CutFile*>(f);
    std::lock_guard<std::mutex> use(gUse);
    const bool watched = file->watched && gCut;
    // Returns before the real sync, so the copy from the last good sync stays the one a cut gives
    // back.
    if (watched && gCut->failing()) return SQLITE_IOERR_FSYNC;
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    // Copied only once the sync below has succeeded, and still under gUse, so the layer can't end
    // in between. Write A, sync, write B, then cut: the image holds A.
    if (rc == SQLITE_OK && watched) gCut->synced(file->path, readWhole(real(f)));
    return rc;
}

int cutOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<CutFile*>(f);
    // The lower layer's handle starts right behind this one, in the space that SQLite allocates
    // for both.
    file->file.real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::lock_guard<std::mutex> use(gUse);
    // SQLite opens temporary files with a null name; those are not watched. The strict comparison
    // leaves room for the ending zero: 511 characters fit, 512 do not.
    file->watched = name && gCut && gCut->watches(name) && std::strlen(name) < sizeof file->path;
    std::error_code ec;
    // Asked before xOpen, which may itself create the file.
    const bool existed = file->watched && std::filesystem::exists(name, ec);
    if (file->watched) std::strcpy(file->path, name);
    sqlite3_vfs* under = engine::sqliteforward::under(vfs);
    const int rc = under->xOpen(under, name, file->file.real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so it is set just
    // when the lower file has something to close.
    f->pMethods = file->file.real->pMethods ? &gMethods : nullptr;
    if (rc == SQLITE_OK && file->watched) gCut->opened(name, existed);
    return rc;
}

int cutDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* under = engine::sqliteforward::under(vfs);
    const int rc = under->xDelete(under, name, syncDir);
    std::lock_guard<std::mutex> use(gUse);
    if (gCut && name && gCut->watches(name)) gCut->removed(name);
    return rc;
}

void makeLayer(sqlite3_vfs* under) {
    gMethods = engine::sqliteforward::methods();
    gMethods.xSync = cutSync;
    gVfs = engine::sqliteforward::layer("power-cut", under, static_cast<int>(sizeof(CutFile)));
    gVfs.xOpen = cutOpen;
    gVfs.xDelete = cutDelete;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only for paths that watches() accepted: "/d/" and "/d/user.db" give "user.db".
std::string nameIn(const std::string& folder, const std::string& path) { return path.substr(folder.size()); }

}  // namespace

PowerCutLayer::PowerCutLayer(std::string folder) : folder_(std::move(folder)) {
    // One layer at a time: a second one stays uninstalled, and its destructor then leaves the
    // first in place.
    if (gCut) return;
    sqlite3_vfs* under = engine::sqliteSystemLayer();
    if (!under) return;
    static const bool made = (makeLayer(under), true);  // once: files of a layer before may still use it
    (void)made;
    std::lock_guard<std::mutex> use(gUse);
    // Set before the layer goes in, so that the first file opened through it is already watched;
    // taken back if the layer is refused.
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
    // For "/d/", "/d/a.db" is watched but "/d/sub/a.db" and "/d/" itself are not. The folder needs
    // its ending slash, or the slash after it would rule its files out.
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
    // The name stays in seen_, so a file made again under it is missing from a cut until it is
    // synced.
    synced_.erase(nameIn(folder_, path));
}

long PowerCutLayer::syncs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return syncs_;
}

PowerCutLayer::Image PowerCutLayer::cut() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Files the layer opened enter the image from here alone. If user.db was synced as "A" and now
    // holds "AB", the image has "A"; a file never opened through the layer is read from the folder
    // below.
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
        // Written past the layer, so no callback records these bytes; synced_ is rebuilt by hand
        // below.
        std::ofstream out(folder_ + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    synced_.clear();
    for (const auto& [name, bytes] : image)
        if (seen_.count(name)) synced_[name] = bytes;
}

}  // namespace testsupport
