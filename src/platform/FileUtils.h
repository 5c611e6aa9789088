// File utilities: the writable directory, the packaged-assets root and plain file access.
// Relative names resolve against the writable directory first, then the assets root (the
// engine's search path); absolute paths are used as they are.
#pragma once

#include <string>
#include <vector>

struct stat;

#include "platform/MappedFile.h"
#include "platform/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // The writable directory, always ending in "/". Set by the runner (--home, SEVENLANE_HOME);
    // the default is under the user's data directory. The directory is created when set.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    // Root of the packaged assets (--assets, SEVENLANE_ASSETS; default assets/ of the install),
    // ending in "/".
    std::string getAssetsRoot() const;
    void setAssetsRoot(const std::string& dir);

    // Absolute path for a name: absolute names as given; relative ones looked up in the writable
    // directory and then the assets root. Empty when found nowhere. A name found is kept with its
    // path until the resource folders change (purgeCachedEntries); a name found nowhere is kept so
    // while a MissesKept lives (a screen's entry, where one missing picture is asked for by every
    // card; a folder found missing then keeps every name in it missing), and asked on disk
    // again outside one.
    std::string fullPathForFilename(const std::string& name) const;

    // While one lives (on any thread), names found nowhere are kept as such; the outermost's end
    // forgets them. Main thread: the entries of the screens.
    class MissesKept {
    public:
        MissesKept();
        ~MissesKept();
        MissesKept(const MissesKept&) = delete;
        MissesKept& operator=(const MissesKept&) = delete;
    };
    // Forgets every kept answer of fullPathForFilename. Called when the resource folders change:
    // a finished download, an unpack, the writable path or assets root set (a profile switch),
    // and every write, removal or rename through this class.
    void purgeCachedEntries() const;
    // Rises at every purgeCachedEntries, so a cache built on these answers (the pictures' "not
    // found" notes) knows when to start over.
    unsigned cacheGeneration() const;
    // How many names were looked up on disk so far (a kept answer looks nothing up): tests and
    // benchmarks compare two readings.
    unsigned long diskLookups() const;

    bool isFileExist(const std::string& path) const;        // a file (not a directory)
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const;
    long getFileSize(const std::string& path) const;         // -1 when missing

    // Whole file as bytes; empty when the file cannot be read.
    std::string getDataFromFile(const std::string& path) const;
    // The file mapped read-only (looked up as getDataFromFile does); not ok() when it cannot be.
    MappedFile mapFile(const std::string& path) const;
    std::string getStringFromFile(const std::string& path) const;
    // Writes the whole file (through a temporary name and a rename, so a reader never sees half).
    bool writeDataToFile(const std::string& data, const std::string& path) const;
    bool writeStringToFile(const std::string& text, const std::string& path) const;

    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& from, const std::string& to) const;
    bool createDirectory(const std::string& path) const;     // with missing parents
    bool removeDirectory(const std::string& path) const;     // with its contents
    std::vector<std::string> listFiles(const std::string& dir) const;

    // Property lists (XML or binary) through libplist. A missing or unreadable file gives an empty
    // map or list.
    ValueMap getValueMapFromFile(const std::string& path) const;
    ValueVector getValueVectorFromFile(const std::string& path) const;
    // The same read, telling a list apart from a file that is not one: true when the file holds a
    // property list whose root is an array (out is then its elements); false, with out empty, when
    // the file is missing, unreadable, not a property list or has another root.
    bool readValueVectorFromFile(const std::string& path, ValueVector& out) const;
    ValueMap getValueMapFromData(const std::string& bytes) const;
    bool writeValueMapToFile(const ValueMap& dict, const std::string& path) const;
    bool writeValueVectorToFile(const ValueVector& list, const std::string& path) const;

private:
    FileUtils();
    // The lookup behind the file operations: a name found is kept with its path (with the answers
    // of fullPathForFilename) until the resource folders change; a name found nowhere is asked on
    // disk each time.
    std::string resolvePath(const std::string& name) const;
    // A kept path whose file went away: forgotten and the name asked on disk again.
    std::string lookAgain(const std::string& name) const;
    std::string lookOnDisk(const std::string& name) const;
    void keepFound(const std::string& name, const std::string& full, unsigned generation) const;
    bool statResolved(const std::string& name, struct stat& st) const;
    std::string resolveKeepingFolders(const std::string& name, unsigned generation) const;

    std::string writablePath_;
    std::string assetsRoot_;
};

}  // namespace engine
