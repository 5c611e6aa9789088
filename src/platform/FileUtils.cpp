/*
 * Finds files by name across two root directories, reads and writes them, and converts property
 * lists to and from Value trees. Reads go from a name through the shared path cache to the disk; a
 * kept path that has gone away is forgotten and looked up once more. Relative names that are
 * written go to the writable directory, and the changing operations purge the cache afterwards.
 * Each purge raises a generation number; a lookup notes that number before it asks the disk and
 * keeps its answer only if the number is unchanged. One mutex guards the two roots and another the
 * cache, and the two are never held together.
 */
#include "platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <plist/plist.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <atomic>
#include <unordered_map>
#include <unordered_set>

#include "platform/PosixFile.h"

namespace engine {

namespace {

std::string withSlash(std::string dir) {
    // An empty string stays empty: a slash added here would turn "no directory" into the file
    // system root.
    if (dir.empty()) return dir;
    if (dir.back() != '/') dir.push_back('/');
    return dir;
}

std::string envOr(const char* name) {
    // An unset variable and one set to nothing both come back empty, so the callers need a single
    // test to fall through to their next choice.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string defaultWritablePath() {
    std::string home = envOr("SEVENLANE_HOME");
    // The first variable names the directory itself, while the other two name a parent that gets a
    // subfolder. With only HOME=/h set, the result is /h/.local/share/sevenlane/.
    if (!home.empty()) return withSlash(home);
    std::string xdg = envOr("XDG_DATA_HOME");
    if (!xdg.empty()) return withSlash(xdg) + "sevenlane/";
    std::string user = envOr("HOME");
    if (user.empty()) user = "/tmp";
    return withSlash(user) + ".local/share/sevenlane/";
}

std::string executableDir() {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so one byte of the buffer is held back for the one
    // added below.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return "./";
    buf[n] = '\0';
    std::string path(buf);
    auto slash = path.rfind('/');
    // The slash is kept: "/opt/x/run" gives "/opt/x/", to which a folder name can be joined
    // directly.
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string defaultAssetsRoot() {
    std::string assets = envOr("SEVENLANE_ASSETS");
    if (!assets.empty()) return withSlash(assets);
    return executableDir() + "assets/";
}

bool makeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct stat st {};
    // The answer comes from what is on disk afterwards, not from ec, so a directory that already
    // existed counts as success and a plain file of that name as failure.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// --- property lists <-> values -------------------------------------------------------------

Value valueFromNode(plist_t node, int depth);

// Converts a dictionary node entry by entry; a null node or one of another type gives an empty
// map, so callers may pass a failed parse straight in. The depth grows by one for each level of
// nesting and is checked in valueFromNode.
ValueMap mapFromDict(plist_t dict, int depth) {
    ValueMap out;
    if (!dict || plist_get_node_type(dict) != PLIST_DICT) return out;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    if (!it) return out;
    for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(dict, it, &key, &val);
        // A null value marks the end of the iteration. The key is a copy that has to be freed on
        // this path too, whereas the value still belongs to the dictionary.
        if (!val) {
            std::free(key);
            break;
        }
        if (key) out[key] = valueFromNode(val, depth + 1);
        std::free(key);
    }
    // The iterator is a separate allocation that plist_free on the tree does not release.
    std::free(it);
    return out;
}

// Element i of the array becomes element i of the list, since a node that cannot be converted
// still adds an empty Value.
ValueVector vectorFromArray(plist_t array, int depth) {
    ValueVector out;
    if (!array || plist_get_node_type(array) != PLIST_ARRAY) return out;
    uint32_t n = plist_array_get_size(array);
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) out.push_back(valueFromNode(plist_array_get_item(array, i), depth + 1));
    return out;
}

Value valueFromNode(plist_t node, int depth) {
    // Bounds the recursion through mapFromDict and vectorFromArray, so a deeply nested file cannot
    // exhaust the stack. The root's children are at depth 1; nodes at depth 257 become empty
    // Values and are not descended into.
    if (!node || depth > 256) return Value();
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Integers are stored as 64-bit two's complement; the value type holds an int.
            auto s = static_cast<int64_t>(u);
            // Numbers outside the int range become doubles instead of wrapping: 3000000000 gives
            // 3000000000.0, while a stored 0xFFFFFFFFFFFFFFFE is read as -2 and stays an int.
            if (s > INT_MAX) return Value(static_cast<double>(s));
            if (s < INT_MIN) return Value(static_cast<double>(s));
            return Value(static_cast<int>(s));
        }
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            // A UID is unsigned, so it is capped at INT_MAX rather than reinterpreted as negative.
            return Value(static_cast<int>(std::min<uint64_t>(u, INT_MAX)));
        }
        case PLIST_REAL: {
            double d = 0.0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            char* s = nullptr;
            // Each of the two getters accepts just its own node type, so the type is asked again
            // inside the shared case.
            if (plist_get_node_type(node) == PLIST_STRING) plist_get_string_val(node, &s);
            else plist_get_key_val(node, &s);
            std::string text = s ? s : "";
            std::free(s);
            return Value(std::move(text));
        }
        case PLIST_DATA: {
            char* d = nullptr;
            uint64_t len = 0;
            plist_get_data_val(node, &d, &len);
            // The length is passed explicitly because data may contain zero bytes, at which a C
            // string would end.
            std::string bytes = d ? std::string(d, static_cast<size_t>(len)) : std::string();
            std::free(d);
            return Value(std::move(bytes));
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // Seconds and microseconds are joined into one number: 10 and 500000 give 10.5.
            return Value(static_cast<double>(sec) + usec / 1e6);
        }
        case PLIST_ARRAY: return Value(vectorFromArray(node, depth));
        case PLIST_DICT: return Value(mapFromDict(node, depth));
        default: return Value();
    }
}

plist_t nodeFromValue(const Value& v);

// Builds a new dictionary node owned by the caller. Children are handed over to it, so a single
// plist_free on the root releases the whole tree.
plist_t dictFromMap(const ValueMap& map) {
    plist_t dict = plist_new_dict();
    // Sorted keys, so the same map always gives the same file.
    std::vector<const std::string*> keys;
    // The pointers refer to keys inside the map, which stays unchanged until the function returns,
    // so no key is copied for the sort.
    keys.reserve(map.size());
    for (const auto& [k, _] : map) keys.push_back(&k);
    std::sort(keys.begin(), keys.end(), [](auto* a, auto* b) { return *a < *b; });
    for (const auto* k : keys) {
        plist_t child = nodeFromValue(map.at(*k));
        // An entry whose value has no plist form is left out, key included. Reading the file back
        // then gives a map without that key.
        if (child) plist_dict_set_item(dict, k->c_str(), child);
    }
    return dict;
}

plist_t arrayFromVector(const ValueVector& list) {
    plist_t array = plist_new_array();
    for (const auto& v : list) {
        plist_t child = nodeFromValue(v);
        // A list keeps its positions: a value without a plist form becomes an empty string.
        plist_array_append_item(array, child ? child : plist_new_string(""));
    }
    return array;
}

// Returns a new node owned by the caller, or null for a type with no plist form; dictFromMap and
// arrayFromVector each deal with the null in their own way.
plist_t nodeFromValue(const Value& v) {
    switch (v.getType()) {
        case Value::Type::INTEGER:
            // Widening to 64 bits signed first keeps the sign: -2 becomes 0xFFFFFFFFFFFFFFFE,
            // which valueFromNode turns back into -2.
            return plist_new_uint(static_cast<uint64_t>(static_cast<int64_t>(v.asInt())));
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE: {
            double d = v.asDouble();
            // Infinities and NaN are written as 0.0, so the file holds a plain number.
            if (!std::isfinite(d)) d = 0.0;
            return plist_new_real(d);
        }
        case Value::Type::BOOLEAN: return plist_new_bool(v.asBool() ? 1 : 0);
        case Value::Type::STRING: return plist_new_string(v.asString().c_str());
        case Value::Type::VECTOR: return arrayFromVector(v.asValueVector());
        case Value::Type::MAP: return dictFromMap(v.asValueMap());
        default: return nullptr;
    }
}

// Picks the binary or XML parser by looking at the bytes. The caller owns the returned root and
// frees it with plist_free; input that does not parse leaves it null.
plist_t parsePlist(const std::string& bytes) {
    // libplist takes a 32-bit length, so larger input is refused here instead of being cut by the
    // cast below.
    if (bytes.empty() || bytes.size() > UINT32_MAX) return nullptr;
    plist_t root = nullptr;
    auto len = static_cast<uint32_t>(bytes.size());
    if (plist_is_binary(bytes.data(), len)) plist_from_bin(bytes.data(), len, &root);
    else plist_from_xml(bytes.data(), len, &root);
    return root;
}

std::string plistToXml(plist_t root) {
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(root, &xml, &len);
    std::string out = xml ? std::string(xml, len) : std::string();
    // The text was allocated by libplist and goes back through its own release function, after the
    // copy has been made.
    if (xml) plist_to_xml_free(xml);
    return out;
}

// Guards writablePath_ and assetsRoot_. The getters copy the string while holding it, so a
// caller's copy stays valid when another thread sets a new path.
std::mutex& pathMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

FileUtils::FileUtils() : writablePath_(defaultWritablePath()), assetsRoot_(defaultAssetsRoot()) {
    makeDirs(writablePath_);
}

FileUtils* FileUtils::getInstance() {
    // Created on first use and never deleted, so it can still be called while static objects are
    // being destroyed at exit.
    static FileUtils* instance = new FileUtils();
    return instance;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(pathMutex());
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // An empty argument goes back to the default, with the environment read afresh.
    std::string path = dir.empty() ? defaultWritablePath() : withSlash(dir);
    makeDirs(path);
    {
        std::lock_guard<std::mutex> lock(pathMutex());
        writablePath_ = path;
    }
    // The purge has to follow the store. Were it first, a lookup starting in between could read
    // the old root under the new generation and keep an outdated path.
    purgeCachedEntries();
}

std::string FileUtils::getAssetsRoot() const {
    std::lock_guard<std::mutex> lock(pathMutex());
    return assetsRoot_;
}

void FileUtils::setAssetsRoot(const std::string& dir) {
    std::string path = dir.empty() ? defaultAssetsRoot() : withSlash(dir);
    {
        std::lock_guard<std::mutex> lock(pathMutex());
        assetsRoot_ = path;
    }
    purgeCachedEntries();
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

namespace {

// The kept answers of fullPathForFilename, name -> full path ("" for a name found nowhere).
struct PathCache {
    // Guards paths, missingFolders and keepingMisses. It is not recursive, so code holding it must
    // not call purgeCachedEntries or the lookups.
    std::mutex mutex;
    std::unordered_map<std::string, std::string> paths;
    // Folders (full paths, ending in "/") found missing while misses are kept: no name in them
    // is asked on disk, as a screen's cards miss many pictures of one absent folder.
    std::unordered_set<std::string> missingFolders;
    // Raised under the mutex but readable without it, as the lookups do before they go to the
    // disk.
    std::atomic<unsigned> generation{0};
    int keepingMisses = 0;  // MissesKept alive
    std::atomic<unsigned long> diskLookups{0};  // names asked on disk
};

// The folder of a full path, ending in "/" (empty for a bare name).
std::string folderOf(const std::string& path) {
    // The slash stays on the folder: "/w/cards/a.png" gives "/w/cards/", the form missingFolders
    // is keyed by.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

PathCache& pathCache() {
    static PathCache* cache = new PathCache();
    return *cache;
}

}  // namespace

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    PathCache& cache = pathCache();
    bool keepingMisses = false;
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.paths.find(name);
        // This also returns a kept miss, the empty string, without touching the disk.
        if (it != cache.paths.end()) return it->second;
        keepingMisses = cache.keepingMisses > 0;
    }
    // Must be read before the disk is asked: a purge during the lookup then shows up as a changed
    // number in the check below.
    const unsigned generation = cache.generation.load();
    std::string full = keepingMisses ? resolveKeepingFolders(name, generation) : lookOnDisk(name);
    // The comparison and the insertion share the lock that purgeCachedEntries takes, so no purge
    // can slip in between them.
    std::lock_guard<std::mutex> lock(cache.mutex);
    // A purge while the disk was asked may have made this answer old: it is not kept then.
    if (generation == cache.generation.load() && (!full.empty() || cache.keepingMisses > 0))
        cache.paths.emplace(name, full);
    return full;
}

// resolvePath while misses are kept: a root whose folder for the name was found missing is not
// asked, and a folder found missing is kept so (unless a purge came meanwhile).
std::string FileUtils::resolveKeepingFolders(const std::string& name, unsigned generation) const {
    PathCache& cache = pathCache();
    cache.diskLookups.fetch_add(1);
    struct stat st {};
    // The roots are fetched before the cache mutex is taken, which keeps the two mutexes from
    // being nested. The order gives a file in the writable directory precedence over an asset of
    // the same name.
    const std::vector<std::string> candidates =
        isAbsolutePath(name) ? std::vector<std::string>{name}
                             : std::vector<std::string>{getWritablePath() + name, getAssetsRoot() + name};
    for (const std::string& candidate : candidates) {
        const std::string folder = folderOf(candidate);
        {
            std::lock_guard<std::mutex> lock(cache.mutex);
            // After "cards/a.png" has shown that the writable directory has no cards/ folder,
            // "cards/b.png" skips that root and goes straight to the assets.
            if (!folder.empty() && cache.missingFolders.count(folder)) continue;
        }
        if (::stat(candidate.c_str(), &st) == 0) return candidate;
        // The folder is asked only once the file is known to be absent. If the folder exists, just
        // this name is missing and nothing is noted about its neighbours.
        if (folder.empty() || ::stat(folder.c_str(), &st) == 0) continue;
        std::lock_guard<std::mutex> lock(cache.mutex);
        // Without the keepingMisses test, a folder noted after the last MissesKept ended would
        // stay in the set, since it is that end which clears it.
        if (generation == cache.generation.load() && cache.keepingMisses > 0) cache.missingFolders.insert(folder);
    }
    return "";
}

FileUtils::MissesKept::MissesKept() {
    PathCache& cache = pathCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    ++cache.keepingMisses;
}

FileUtils::MissesKept::~MissesKept() {
    PathCache& cache = pathCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    // Instances may nest or overlap across threads; the notes stay until the count reaches zero.
    if (--cache.keepingMisses > 0) return;
    cache.missingFolders.clear();
    for (auto it = cache.paths.begin(); it != cache.paths.end();) {
        // Only the misses go. Paths that were found remain valid answers outside a MissesKept, and
        // erase returns the next iterator so the walk can go on.
        if (it->second.empty()) it = cache.paths.erase(it);
        else ++it;
    }
}

void FileUtils::purgeCachedEntries() const {
    PathCache& cache = pathCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.paths.clear();
    cache.missingFolders.clear();
    // Raised under the same lock as the clearing, so a lookup still in flight cannot put its older
    // answer back into the emptied cache.
    cache.generation.fetch_add(1);
}

unsigned FileUtils::cacheGeneration() const { return pathCache().generation.load(); }

unsigned long FileUtils::diskLookups() const { return pathCache().diskLookups.load(); }

std::string FileUtils::resolvePath(const std::string& name) const {
    if (name.empty()) return "";
    // A name found before is not looked up again: the operation's own access tells when its file
    // went away behind the utilities' back (then lookAgain asks the disk afresh).
    {
        PathCache& cache = pathCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.paths.find(name);
        // A kept miss is ignored here, unlike in fullPathForFilename, so a file operation finds a
        // file that has appeared since, even while a MissesKept lives.
        if (it != cache.paths.end() && !it->second.empty()) return it->second;
    }
    const unsigned generation = pathCache().generation.load();
    std::string full = lookOnDisk(name);
    if (!full.empty()) keepFound(name, full, generation);
    return full;
}

void FileUtils::keepFound(const std::string& name, const std::string& full, unsigned generation) const {
    PathCache& cache = pathCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    // A purge while the disk was asked may have made this answer old: it is not kept then.
    if (generation == cache.generation.load()) cache.paths[name] = full;
}

// Called after an operation failed on a kept path. The file may meanwhile be in the other root, as
// when the writable copy was deleted and the asset now answers for the name.
std::string FileUtils::lookAgain(const std::string& name) const {
    PathCache& cache = pathCache();
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.paths.erase(name);
        generation = cache.generation.load();
    }
    std::string full = lookOnDisk(name);
    if (!full.empty()) keepFound(name, full, generation);
    return full;
}

std::string FileUtils::lookOnDisk(const std::string& name) const {
    if (name.empty()) return "";
    // Counts one per name, however many roots are then tried.
    pathCache().diskLookups.fetch_add(1);
    struct stat st {};
    if (isAbsolutePath(name)) return ::stat(name.c_str(), &st) == 0 ? name : std::string();
    for (const std::string& root : {getWritablePath(), getAssetsRoot()}) {
        std::string candidate = root + name;
        if (::stat(candidate.c_str(), &st) == 0) return candidate;
    }
    return "";
}

// Relative names that are written to go to the writable directory.
static std::string writeTarget(const FileUtils* fu, const std::string& path) {
    // Empty stays empty so that callers can reject it. Joined to the root it would name the
    // writable directory itself, which removeDirectory would then delete.
    if (path.empty()) return path;
    return fu->isAbsolutePath(path) ? path : fu->getWritablePath() + path;
}

// The status of what a name resolves to; a kept path whose file went away is looked up afresh.
bool FileUtils::statResolved(const std::string& name, struct stat& st) const {
    std::string full = resolvePath(name);
    if (full.empty()) return false;
    if (::stat(full.c_str(), &st) == 0) return true;
    full = lookAgain(name);
    // One retry is made; a second failure counts as missing.
    return !full.empty() && ::stat(full.c_str(), &st) == 0;
}

bool FileUtils::isFileExist(const std::string& path) const {
    struct stat st {};
    return statResolved(path, st) && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st {};
    return statResolved(path, st) && S_ISDIR(st.st_mode);
}

long FileUtils::getFileSize(const std::string& path) const {
    struct stat st {};
    if (!statResolved(path, st) || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long>(st.st_size);
}

std::string FileUtils::getDataFromFile(const std::string& path) const {
    std::string full = resolvePath(path);
    if (full.empty()) return "";
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a file that is gone justifies a fresh lookup; with other errors, such as denied access,
    // the path still names the file.
    if (fd < 0 && errno == ENOENT) {
        full = lookAgain(path);
        if (full.empty()) return "";
        fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) return "";
    std::string out;
    struct stat st {};
    // Checked on the open descriptor, so the answer concerns the very file that is read. A
    // directory can be opened read-only too and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "";
    }
    // The size the file has now is read straight into the text; whatever it has grown by since is
    // read on after it.
    bool ok = true;
    if (st.st_size > 0) {
        out.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < out.size()) {
            ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            // A signal interrupted the read before any data came; it is simply tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += static_cast<size_t>(n);
        }
        // The file became shorter than fstat reported: the unread tail, still zero bytes from
        // resize, is cut off. With 100 expected and 60 read, 60 bytes remain.
        if (got < out.size()) out.resize(got);
        else ok = posixfile::readAll(fd, out);
    } else {
        // A reported size of 0 does not prove there is nothing to read, as the files under /proc
        // show, so the content is read until its end.
        ok = posixfile::readAll(fd, out);
    }
    // A read error gives an empty result rather than the part that had arrived.
    if (!ok) out.clear();
    ::close(fd);
    return out;
}

std::string FileUtils::getStringFromFile(const std::string& path) const { return getDataFromFile(path); }

MappedFile FileUtils::mapFile(const std::string& path) const {
    const std::string full = resolvePath(path);
    MappedFile mapped(full);
    struct stat st {};
    // The name is looked up afresh only when the path itself no longer exists. A file that is
    // there but could not be mapped is returned as not ok().
    if (mapped.ok() || full.empty() || ::stat(full.c_str(), &st) == 0) return mapped;
    return MappedFile(lookAgain(path));
}

bool FileUtils::writeDataToFile(const std::string& data, const std::string& path) const {
    std::string target = writeTarget(this, path);
    // A name ending in a slash denotes a directory and cannot be the target of the rename.
    if (target.empty() || target.back() == '/') return false;
    // A unique temporary name beside the target, so the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates calls within one, so concurrent
    // writers of one target do not share a temporary file.
    std::string tmp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1));
    // A file that is replaced keeps its access mode.
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
    // O_EXCL refuses a temporary name that already exists. The file starts out readable by its
    // owner alone and gets its final mode from fchmod, which the umask does not affect.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, mode);
    const bool written = posixfile::replaceWithTemp(fd, tmp, data, target);
    // A relative name may have been kept with its path under the assets root; the new file in the
    // writable directory now comes first.
    purgeCachedEntries();
    return written;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    return writeDataToFile(text, path);
}

bool FileUtils::removeFile(const std::string& path) const {
    std::string target = writeTarget(this, path);
    if (target.empty()) return false;
    struct stat st {};
    // lstat looks at a symbolic link itself, so a link is removed without touching what it points
    // to, even if that is a directory.
    if (::lstat(target.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    const bool removed = ::unlink(target.c_str()) == 0;
    purgeCachedEntries();
    return removed;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    std::string a = writeTarget(this, from), b = writeTarget(this, to);
    if (a.empty() || b.empty()) return false;
    // An existing file at the destination is replaced. Both names must lie on one file system, or
    // rename fails and the result is false.
    const bool renamed = ::rename(a.c_str(), b.c_str()) == 0;
    purgeCachedEntries();
    return renamed;
}

bool FileUtils::createDirectory(const std::string& path) const {
    // True also when the directory was already there. The purge that follows drops any note that
    // this folder is missing.
    const bool made = makeDirs(writeTarget(this, path));
    purgeCachedEntries();
    return made;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    std::string target = writeTarget(this, path);
    if (target.empty()) return false;
    std::error_code ec;
    // symlink_status does not follow links, so a link to a directory is refused and the tree
    // behind it is left alone.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(target, ec))) return false;
    std::filesystem::remove_all(target, ec);
    // Done whatever remove_all reported, since part of the tree may be gone even after an error.
    purgeCachedEntries();
    return !ec;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) const {
    std::vector<std::string> out;
    // A relative directory is listed from the first root that has it; the contents of the two
    // roots are not merged.
    std::string full = isAbsolutePath(dir) ? dir : resolvePath(dir);
    if (full.empty()) return out;
    full = withSlash(full);
    DIR* d = ::opendir(full.c_str());
    if (!d && !isAbsolutePath(dir)) {
        full = lookAgain(dir);
        if (full.empty()) return out;
        full = withSlash(full);
        d = ::opendir(full.c_str());
    }
    if (!d) return out;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        std::string entry = full + name;
        // stat follows links, so a link to a directory gets the trailing slash as well. Entries
        // are full paths, and the slash is how a caller tells directories from files.
        if (::stat(entry.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) entry.push_back('/');
        out.push_back(entry);
    }
    ::closedir(d);
    // readdir returns entries in no defined order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

ValueMap FileUtils::getValueMapFromData(const std::string& bytes) const {
    plist_t root = parsePlist(bytes);
    // A null root passes through as an empty map, so only the release below needs a test. The
    // Values hold copies and outlive the tree.
    ValueMap out = mapFromDict(root, 0);
    if (root) plist_free(root);
    return out;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& path) const {
    return getValueMapFromData(getDataFromFile(path));
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& path) const {
    ValueVector out;
    readValueVectorFromFile(path, out);
    return out;
}

bool FileUtils::readValueVectorFromFile(const std::string& path, ValueVector& out) const {
    plist_t root = parsePlist(getDataFromFile(path));
    // The type is noted before the tree is freed, because an empty list alone cannot tell an empty
    // array from a failed read.
    bool isArray = root && plist_get_node_type(root) == PLIST_ARRAY;
    out = vectorFromArray(root, 0);
    if (root) plist_free(root);
    return isArray;
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& path) const {
    plist_t root = dictFromMap(dict);
    std::string xml = plistToXml(root);
    plist_free(root);
    // When no XML could be produced nothing is written, so an existing file keeps its content.
    return !xml.empty() && writeDataToFile(xml, path);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& list, const std::string& path) const {
    plist_t root = arrayFromVector(list);
    std::string xml = plistToXml(root);
    plist_free(root);
    return !xml.empty() && writeDataToFile(xml, path);
}

}  // namespace engine
