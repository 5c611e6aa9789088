// Whole-file reads and writes over POSIX descriptors, shared by the file and settings stores.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace engine::posixfile {

// Writes every byte, retrying interrupted writes. False when a write fails or writes nothing;
// errno then tells why (EIO for a write of nothing).
bool writeAll(int fd, const char* data, size_t size);

// Reads to the end of the descriptor, appending to out and retrying interrupted reads. False on a
// read error; out keeps what was read before it.
bool readAll(int fd, std::string& out);

// Finishes a replacement through a temporary file: writes data into fd (the open temporary file
// at tmpPath), syncs and closes it, then renames it over target. fd is closed in every case; on
// any failure the temporary file is removed and target is left as it was.
bool replaceWithTemp(int fd, const std::string& tmpPath, const std::string& data, const std::string& target);

// Syncs the folder that holds file (a path with or without its folder; none: the current one), so
// that a rename into it or a file made in it holds after a power cut. False when the folder cannot
// be opened or synced.
bool syncFolderOf(const std::string& file);

// Why a database file at the full path (with its journal files beside it) cannot be kept there:
// empty when it can (a regular file open to reading and writing, or none yet in a folder that
// takes new files); otherwise one line naming the path in the way and the system's reason
// ("/p/UserDefault.sqlite: Is a directory", "/p/: Read-only file system"). A folder that is
// missing is named too ("/p/: No such file or directory"). It only looks; it opens nothing.
std::string unwritableCause(const std::string& path);

// A file written piece by piece that replaces its target only once complete. The pieces go to a
// new temporary file beside the target, created exclusively (so never through a link); commit()
// syncs it and renames it over the target (a link at the target is replaced, not followed). A
// writer destroyed without a successful commit removes its temporary file and leaves the target
// as it was.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& target, mode_t mode = 0644);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Whether the temporary file could be created (errno tells why not).
    bool isOpen() const { return fd_ >= 0; }
    bool write(const char* data, size_t size);
    bool commit();

private:
    void discard();
    std::string target_;
    std::string tmp_;
    int fd_ = -1;
};

}  // namespace engine::posixfile
