// Power cuts for tests: a file layer under the game's SQLite layer (SqliteSetUp.h) that keeps,
// for each database file, log and journal opened in one folder, what its last sync left on disk;
// cut() takes the folder as a cut at that moment would leave it, and restore() puts it back so.
//
// The rule: a file's bytes are those of its last sync (a file never synced since it was made is
// gone); what was written since is dropped. A removed file stays removed. Files the layer does not
// see (the credential file, the board's log: each synced by its writer before it is renamed into
// place) and the folder's other files are taken as they are at the cut. The -shm files go, as
// after a restart of the device (SQLite makes them anew).
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

struct sqlite3_vfs;

namespace testsupport {

class PowerCutLayer {
public:
    // Puts the layer under the game's for the files opened from now on, watching `folder`
    // (ending in "/"); the files already there count as synced.
    explicit PowerCutLayer(std::string folder);
    // Puts the system's layer back.
    ~PowerCutLayer();
    PowerCutLayer(const PowerCutLayer&) = delete;
    PowerCutLayer& operator=(const PowerCutLayer&) = delete;

    bool installed() const { return installed_; }

    // The folder as a cut now leaves it: file name -> bytes. Any thread.
    using Image = std::map<std::string, std::string>;
    Image cut();
    // The folder made to hold the image alone (call with every connection to it closed); its
    // files count as synced from here.
    void restore(const Image& image);

    // Syncs the layer saw (of files in the folder).
    long syncs() const;
    // While set, every sync of a file in the folder fails as on a failing disk.
    void failSyncs(bool fail) { failing_ = fail; }
    bool failing() const { return failing_; }

    // For the layer's own functions.
    void synced(const std::string& path, std::string bytes);
    void opened(const std::string& path, bool existed);
    void removed(const std::string& path);
    bool watches(const std::string& path) const;

private:
    std::string folder_;
    bool installed_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> synced_;  // by file name in the folder
    std::set<std::string> seen_;                 // the files the layer opened
    long syncs_ = 0;
    std::atomic<bool> failing_{false};
};

}  // namespace testsupport
