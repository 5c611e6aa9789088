#include "support/DirectoryInPlaceOf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace testsupport {

namespace fs = std::filesystem;

DirectoryInPlaceOf::DirectoryInPlaceOf(std::string path) : path_(std::move(path)) {
    movedAside_ = fs::exists(path_);
    if (movedAside_) fs::rename(path_, path_ + ".aside");
    fs::create_directory(path_);
}

void DirectoryInPlaceOf::restore() {
    if (restored_) return;
    restored_ = true;
    std::error_code ec;
    fs::remove(path_, ec);
    if (ec) ADD_FAILURE() << "the directory " << path_ << " stays: " << ec.message();
    if (!movedAside_) return;
    fs::rename(path_ + ".aside", path_, ec);
    if (ec) ADD_FAILURE() << "the file " << path_ << " is not back: " << ec.message();
}

}  // namespace testsupport
