// A file mapped into memory read-only, for readers that decode a large file straight from it
// (the master tables) instead of reading it into a buffer first. Unmapped by the destructor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class MappedFile {
public:
    // Maps the regular file at the full path; not ok() when it cannot be opened or mapped. An
    // empty file is ok() with an empty view.
    explicit MappedFile(const std::string& fullPath);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile& operator=(MappedFile&&) = delete;

    bool ok() const { return ok_; }
    std::string_view view() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
    bool ok_ = false;
};

}  // namespace engine
