// Zip archives read from a memory buffer or a file (libzip). Members are listed in the order of the
// archive's central directory under their stored names; one member is inflated whole into memory,
// or piece by piece into a sink, with its CRC checked and held to its stated size. A corrupt or
// truncated archive, a bad CRC or an impossible size is an error with a message, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ZipReader {
public:
    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens an archive from its bytes (the reader keeps its own copy). False, with error(), when
    // the bytes are no readable zip archive.
    bool openFromBuffer(std::string bytes);
    // Factory form: null (and *error filled) when the archive cannot be opened.
    static std::unique_ptr<ZipReader> createWithBuffer(std::string bytes, std::string* error = nullptr);

    // Opens the archive file at path; it is read from the disk as needed, never whole into
    // memory. A link at path is not followed (an error).
    bool openFromFile(const std::string& path);

    bool isOpen() const;
    // Bytes of the archive itself (buffer or file); 0 when none is open.
    uint64_t archiveSize() const { return archiveSize_; }
    size_t memberCount() const;
    // Stored names in central-directory order ("dir/" for folder members).
    const std::vector<std::string>& memberNames() const { return names_; }
    const std::string& memberName(size_t index) const;
    bool isFolder(size_t index) const;
    // Whether the member is stored as a symbolic link (Unix file type in its external attributes).
    bool isSymlink(size_t index) const;
    // Uncompressed size as the archive states it; -1 when unknown or out of range.
    int64_t memberSize(size_t index) const;
    // Index of a member by stored name; -1 when absent.
    long indexOf(const std::string& name) const;

    // Inflates one member whole. False, with error(), on a bad index, a damaged member or a
    // CRC mismatch; out is then empty.
    bool readMember(size_t index, std::string& out);
    bool readMember(const std::string& name, std::string& out);
    // Inflates one member into sink in pieces of at most 64 KiB, with the checks of readMember
    // (a member that would inflate beyond its stated size stops before the excess reaches the
    // sink). A sink that answers false stops the read, which then fails. On failure the sink may
    // have received part of the member.
    bool streamMember(size_t index, const std::function<bool(const char* data, size_t size)>& sink);

    // Message of the last failure.
    const std::string& error() const { return error_; }

    // Largest member that readMember inflates (a guard against archives that claim huge sizes).
    void setMaxMemberSize(uint64_t bytes) { maxMemberSize_ = bytes; }

    // True when a stored name may be written below a target folder: relative, no ".." component,
    // no backslash, no NUL.
    static bool isSafeMemberName(const std::string& name);

private:
    void close();
    // Reads the member names of the archive just opened; false (and closed) when it cannot.
    bool listMembers();
    std::string data_;
    void* zip_ = nullptr;  // zip_t*
    std::vector<std::string> names_;
    std::string error_;
    uint64_t maxMemberSize_ = 1ull << 30;
    uint64_t archiveSize_ = 0;
};

}  // namespace engine
