/*
 * Has libzip write the archive to a temporary file, reads that file back as bytes and deletes it.
 * Failures are recorded without stopping the test, so a caller may get an empty string or an
 * archive lacking a member.
 */
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <sstream>

namespace testsupport {

std::string makeZip(const std::vector<ZipMember>& members, bool store, ZipNames names) {
    const zip_flags_t nameFlags = names == ZipNames::Utf8 ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_GUESS;
    char path[] = "/tmp/sevenlane-zip-XXXXXX";
    int fd = ::mkstemp(path);
    EXPECT_GE(fd, 0);
    if (fd < 0) return {};
    ::close(fd);
    int err = 0;
    zip_t* za = zip_open(path, ZIP_TRUNCATE, &err);
    EXPECT_NE(za, nullptr);
    if (!za) {
        ::unlink(path);
        return {};
    }
    for (const auto& m : members) {
        if (!m.name.empty() && m.name.back() == '/') {
            // The slash is cut off because zip_dir_add appends its own.
            zip_dir_add(za, m.name.substr(0, m.name.size() - 1).c_str(), nameFlags);
            continue;
        }
        // The zero leaves the buffer with the caller: libzip reads it only at zip_close, so
        // members must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(za, m.data.data(), m.data.size(), 0);
        zip_int64_t idx = zip_file_add(za, m.name.c_str(), src, nameFlags);
        EXPECT_GE(idx, 0) << m.name;
        if (idx < 0) {
            // A successful add takes over the source; only after a failed one is it still ours to
            // free.
            zip_source_free(src);
            continue;
        }
        if (store) zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
        // Unix mode bits sit in the upper 16 bits: 0120777 octal is 0xA1FF, giving 0xA1FF0000.
        if (m.symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // The archive is written here, so the file can be read only afterwards.
    EXPECT_EQ(zip_close(za), 0);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ::unlink(path);
    return bytes.str();
}

}  // namespace testsupport
