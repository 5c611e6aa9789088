#include "support/SharedMemoryRefusal.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

sqlite3_vfs* gBelow = nullptr;
sqlite3_vfs gLayer;
std::string gSuffix;
std::atomic<bool> gRefusing{false};
std::atomic<int> gRefusals{0};

// The methods of the files below, each with its shared-memory mapping refused; made once per
// kind of file the layer below opens (kept for the process: files may outlive the layer).
std::mutex gMutex;
std::vector<std::pair<const sqlite3_io_methods*, sqlite3_io_methods*>>& refusingMethods() {
    static auto* methods = new std::vector<std::pair<const sqlite3_io_methods*, sqlite3_io_methods*>>();
    return *methods;
}

const sqlite3_io_methods* realMethodsOf(sqlite3_file* file) {
    std::lock_guard<std::mutex> lock(gMutex);
    for (const auto& [real, refusing] : refusingMethods())
        if (refusing == file->pMethods) return real;
    return file->pMethods;
}

int refusingShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    const sqlite3_io_methods* real = realMethodsOf(file);
    if (!gRefusing) return real->xShmMap(file, region, size, extend, out);
    // As the system's layer on a full disk: the file is opened (its locks work) but does not
    // grow, so the region is not mapped.
    ++gRefusals;
    const int rc = real->xShmMap(file, region, size, 0, out);
    *out = nullptr;
    return rc == SQLITE_OK ? SQLITE_IOERR_SHMSIZE : rc;
}

int layerOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = gBelow->xOpen(gBelow, name, file, flags, outFlags);
    const std::string path = name ? name : "";
    const bool named = path.size() >= gSuffix.size() &&
                       path.compare(path.size() - gSuffix.size(), gSuffix.size(), gSuffix) == 0;
    const bool target = rc == SQLITE_OK && file->pMethods && file->pMethods->iVersion >= 2 && named;
    if (!target) return rc;
    std::lock_guard<std::mutex> lock(gMutex);
    for (const auto& [real, refusing] : refusingMethods()) {
        if (real != file->pMethods) continue;
        file->pMethods = refusing;
        return rc;
    }
    auto* refusing = new sqlite3_io_methods(*file->pMethods);
    refusing->xShmMap = refusingShmMap;
    refusingMethods().emplace_back(file->pMethods, refusing);
    file->pMethods = refusing;
    return rc;
}

}  // namespace

SharedMemoryRefusal::SharedMemoryRefusal(std::string suffix) {
    gSuffix = std::move(suffix);
    gBelow = sqlite3_vfs_find(nullptr);
    gLayer = *gBelow;
    gLayer.zName = "sharedmemoryrefusal";
    gLayer.xOpen = layerOpen;
    sqlite3_vfs_register(&gLayer, 1);
    gRefusals = 0;
    gRefusing = true;
}

SharedMemoryRefusal::~SharedMemoryRefusal() {
    gRefusing = false;
    sqlite3_vfs_unregister(&gLayer);
    sqlite3_vfs_register(gBelow, 1);
}

void SharedMemoryRefusal::lift() { gRefusing = false; }

int SharedMemoryRefusal::refusals() { return gRefusals; }

}  // namespace testsupport
