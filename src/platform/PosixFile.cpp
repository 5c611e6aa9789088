/*
 * Reads and writes whole files through raw descriptors, and replaces a file by renaming a finished
 * temporary file over it. ReplacingFile and replaceWithTemp both write through writeAll and keep
 * the order write, fsync, close, rename, unlinking the temporary file on failure. Neither syncs
 * the folder; syncFolderOf is a separate call for after the rename.
 */
#include "platform/PosixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::posixfile {

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // Without this exit a write that takes nothing would loop for ever. Such a write sets no
        // errno, so one is supplied.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        // A write may take only part of the data: if 60 of 100 bytes go out, the next round offers
        // the remaining 40.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, std::string& out) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
    }
}

std::string unwritableCause(const std::string& path) {
    // "/p/a.db" gives "/p/". For a bare name rfind gives npos, and npos + 1 wraps to 0, so the
    // folder is empty and "." is checked instead.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    auto because = [](const std::string& what, int error) { return what + ": " + std::strerror(error); };
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return because(folder, errno);
    if (!S_ISDIR(st.st_mode)) return because(folder, ENOTDIR);
    // The journal files are made and removed beside the file.
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) return because(folder, errno);
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : because(path, errno);
    if (S_ISDIR(st.st_mode)) return because(path, EISDIR);
    if (!S_ISREG(st.st_mode)) return path + ": not a regular file";
    if (::access(path.c_str(), R_OK | W_OK) != 0) return because(path, errno);
    return std::string();
}

bool replaceWithTemp(int fd, const std::string& tmpPath, const std::string& data, const std::string& target) {
    bool ok = writeAll(fd, data.data(), data.size());
    // Synced before the rename; otherwise a power cut could leave the target's name on incomplete
    // data.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmpPath.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmpPath.c_str());
    return ok;
}

ReplacingFile::ReplacingFile(const std::string& target, mode_t mode) : target_(target) {
    static std::atomic<unsigned> counter{0};
    // The process id keeps processes apart and the counter keeps writers within this process
    // apart; O_EXCL refuses a name that still exists.
    tmp_ = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1));
    fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The mode given to open is reduced by the umask; fchmod sets exactly the requested one.
    if (fd_ >= 0) ::fchmod(fd_, mode);
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(tmp_.c_str());
    fd_ = -1;
}

bool ReplacingFile::write(const char* data, size_t size) {
    if (fd_ < 0) return false;
    if (writeAll(fd_, data, size)) return true;
    // One failed write gives up the whole replacement: fd_ becomes -1, so later writes and
    // commit() return false.
    discard();
    return false;
}

bool ReplacingFile::commit() {
    if (fd_ < 0) return false;
    const int fd = fd_;
    // Cleared first so that the destructor's discard() does not close the same descriptor number
    // again, which might by then belong to another file.
    fd_ = -1;
    bool ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp_.c_str(), target_.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmp_.c_str());
    return ok;
}

bool syncFolderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace engine::posixfile
