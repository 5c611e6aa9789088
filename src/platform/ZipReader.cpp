/*
 * Opens zip archives with libzip, from bytes or from a file, and inflates their members under size
 * checks. Both open methods close the previous archive, open the new one and call listMembers to
 * cache the names. The position of a name in that cache is also the libzip index, which the
 * per-member methods rely on. Reading goes through streamMember; readMember only collects its
 * pieces into a string.
 */
#include "platform/ZipReader.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {
zip_t* Z(void* p) { return static_cast<zip_t*>(p); }
// memberName returns a reference, so the empty answer for a bad index needs an object that
// outlives the call.
const std::string kEmpty;
}  // namespace

ZipReader::ZipReader() = default;
ZipReader::~ZipReader() { close(); }

void ZipReader::close() {
    // zip_discard frees the archive without writing anything back. The error text is left alone
    // here, so listMembers can set its message and then close.
    if (zip_) zip_discard(Z(zip_));
    zip_ = nullptr;
    names_.clear();
    archiveSize_ = 0;
}

bool ZipReader::listMembers() {
    zip_t* za = Z(zip_);
    zip_int64_t n = zip_get_num_entries(za, 0);
    if (n < 0) {
        error_ = "archive has no readable directory";
        close();
        return false;
    }
    names_.reserve(static_cast<size_t>(n));
    for (zip_int64_t i = 0; i < n; ++i) {
        // ZIP_FL_ENC_RAW returns the name bytes as stored, without converting their character set,
        // so indexOf must be given those same bytes.
        const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name) {
            error_ = "member " + std::to_string(i) + " has no readable name";
            close();
            return false;
        }
        names_.emplace_back(name);
    }
    return true;
}

bool ZipReader::openFromFile(const std::string& path) {
    close();
    error_.clear();
    data_.clear();
    // O_NOFOLLOW makes the open fail when the last path component is a link; O_CLOEXEC keeps the
    // descriptor from programs started with exec.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error_ = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Checks the open descriptor rather than the path, so the answer is about the very file that
    // gets read. A folder can be opened read-only too, hence the regular-file test.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        error_ = path + " is no archive file";
        ::close(fd);
        return false;
    }
    int code = 0;
    // ZIP_CHECKCONS asks libzip for stricter consistency checks on the directory. On failure the
    // descriptor still belongs to this method and is closed below.
    zip_t* za = zip_fdopen(fd, ZIP_CHECKCONS, &code);  // takes the descriptor over on success
    if (!za) {
        ::close(fd);
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        error_ = std::string("not a readable zip archive: ") + zip_error_strerror(&err);
        zip_error_fini(&err);
        return false;
    }
    zip_ = za;
    if (!listMembers()) return false;
    // Set last, because a failed listMembers has closed the archive and its size must stay 0.
    archiveSize_ = static_cast<uint64_t>(st.st_size);
    return true;
}

bool ZipReader::openFromBuffer(std::string bytes) {
    close();
    error_.clear();
    // The old archive is closed before its bytes are replaced, since libzip reads straight from
    // data_. The buffer must stay unchanged for as long as the archive is open.
    data_ = std::move(bytes);
    if (data_.empty()) {
        error_ = "empty archive data";
        return false;
    }
    zip_error_t err;
    zip_error_init(&err);
    // The 0 tells libzip not to free the buffer, which data_ owns.
    zip_source_t* src = zip_source_buffer_create(data_.data(), data_.size(), 0, &err);
    if (!src) {
        error_ = std::string("cannot read archive data: ") + zip_error_strerror(&err);
        zip_error_fini(&err);
        return false;
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) {
        error_ = std::string("not a readable zip archive: ") + zip_error_strerror(&err);
        zip_error_fini(&err);
        // A successful open takes the source over; after a failed one it is still ours to free.
        zip_source_free(src);
        return false;
    }
    zip_error_fini(&err);
    zip_ = za;
    if (!listMembers()) return false;
    archiveSize_ = data_.size();
    return true;
}

std::unique_ptr<ZipReader> ZipReader::createWithBuffer(std::string bytes, std::string* error) {
    auto reader = std::make_unique<ZipReader>();
    if (!reader->openFromBuffer(std::move(bytes))) {
        // Copied out before the return destroys the reader that holds the message.
        if (error) *error = reader->error();
        return nullptr;
    }
    if (error) error->clear();
    return reader;
}

bool ZipReader::isOpen() const { return zip_ != nullptr; }
size_t ZipReader::memberCount() const { return names_.size(); }

const std::string& ZipReader::memberName(size_t index) const { return index < names_.size() ? names_[index] : kEmpty; }

bool ZipReader::isFolder(size_t index) const {
    return index < names_.size() && !names_[index].empty() && names_[index].back() == '/';
}

bool ZipReader::isSymlink(size_t index) const {
    if (!zip_ || index >= names_.size()) return false;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(Z(zip_), index, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    // The Unix mode sits in the upper 16 bits: 0xA1FF0000 shifts to 0xA1FF, and masking with
    // S_IFMT leaves 0xA000, which is S_IFLNK.
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

int64_t ZipReader::memberSize(size_t index) const {
    if (!zip_ || index >= names_.size()) return -1;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(Z(zip_), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return -1;
    // A larger value would turn negative in the cast and could be mistaken for the -1 of an
    // unknown size.
    if (st.size > static_cast<zip_uint64_t>(INT64_MAX)) return -1;
    return static_cast<int64_t>(st.size);
}

long ZipReader::indexOf(const std::string& name) const {
    // With duplicate names the first in directory order wins; the others can be reached by index
    // only.
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<long>(it - names_.begin());
}

bool ZipReader::streamMember(size_t index, const std::function<bool(const char*, size_t)>& sink) {
    error_.clear();
    if (!zip_) {
        error_ = "no archive open";
        return false;
    }
    if (index >= names_.size()) {
        error_ = "no member " + std::to_string(index);
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(Z(zip_), index, 0, &st) != 0) {
        error_ = "cannot read the entry of " + names_[index] + ": " + zip_strerror(Z(zip_));
        return false;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        error_ = names_[index] + " is encrypted";
        return false;
    }
    // A member without a stated size counts as 0 bytes, so its first inflated piece fails the
    // check in the loop.
    uint64_t declared = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    if (declared > maxMemberSize_) {
        error_ = names_[index] + " claims " + std::to_string(declared) + " bytes, above the limit";
        return false;
    }
    zip_file_t* f = zip_fopen_index(Z(zip_), index, 0);
    if (!f) {
        error_ = "cannot open " + names_[index] + ": " + zip_strerror(Z(zip_));
        return false;
    }
    char buf[65536];
    uint64_t total = 0;
    bool ok = true;
    // Read to the end: the CRC is checked when the member's data is exhausted.
    for (;;) {
        zip_int64_t n = zip_fread(f, buf, sizeof(buf));
        if (n < 0) {
            error_ = "cannot inflate " + names_[index] + ": " + zip_file_strerror(f);
            ok = false;
            break;
        }
        if (n == 0) break;
        total += static_cast<uint64_t>(n);
        // Tested before the sink gets the piece. With 100000 bytes declared, pieces of 65536 and
        // 34464 pass, and one more byte makes 100001 and fails.
        if (total > maxMemberSize_ || total > declared) {
            error_ = names_[index] + " inflates beyond its stated size";
            ok = false;
            break;
        }
        if (!sink(buf, static_cast<size_t>(n))) {
            error_ = names_[index] + ": the inflated bytes were not taken";
            ok = false;
            break;
        }
    }
    zip_fclose(f);
    // Catches data that ends early, which the check in the loop cannot see.
    if (ok && total != declared) {
        error_ = names_[index] + " inflated to " + std::to_string(total) + " of " + std::to_string(declared) + " bytes";
        ok = false;
    }
    return ok;
}

bool ZipReader::readMember(size_t index, std::string& out) {
    out.clear();
    std::string data;
    const int64_t declared = memberSize(index);
    // The reservation is capped at 64 MiB, so a false size claim cannot take more memory up front;
    // bigger members grow as data arrives.
    if (declared > 0) data.reserve(static_cast<size_t>(std::min<int64_t>(declared, 64ll << 20)));
    if (!streamMember(index, [&data](const char* bytes, size_t size) {
            data.append(bytes, size);
            return true;
        }))
        return false;
    out = std::move(data);
    return true;
}

bool ZipReader::readMember(const std::string& name, std::string& out) {
    long i = indexOf(name);
    if (i < 0) {
        out.clear();
        error_ = "no member named " + name;
        return false;
    }
    return readMember(static_cast<size_t>(i), out);
}

bool ZipReader::isSafeMemberName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    size_t pos = 0;
    // Checks one component at a time: "a/../b" fails on its middle part, while "a..b" passes. The
    // <= lets a trailing slash yield one last empty component, which is accepted.
    while (pos <= name.size()) {
        size_t end = name.find('/', pos);
        if (end == std::string::npos) end = name.size();
        if (name.compare(pos, end - pos, "..") == 0 && end - pos == 2) return false;
        pos = end + 1;
    }
    return true;
}

}  // namespace engine
