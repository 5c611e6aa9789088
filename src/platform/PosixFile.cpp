#include "platform/PosixFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine::posixfile {

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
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

bool replaceWithTemp(int fd, const std::string& tmpPath, const std::string& data, const std::string& target) {
    bool ok = writeAll(fd, data.data(), data.size());
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmpPath.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmpPath.c_str());
    return ok;
}

}  // namespace engine::posixfile
