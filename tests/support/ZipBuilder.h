// Zip archives for tests, built with libzip.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ZipMember {
    std::string name;      // "dir/" for a folder (its data is ignored)
    std::string data;
    bool symlink = false;  // stored as a link whose target is data
};

// How member names are marked: as UTF-8, or left for libzip to judge from their bytes (which lets
// a test store names that are not UTF-8).
enum class ZipNames { Guess, Utf8 };

// The bytes of an archive holding the members in order; stored (uncompressed) members when store
// is set. Failures of libzip are reported as test failures.
std::string makeZip(const std::vector<ZipMember>& members, bool store = false, ZipNames names = ZipNames::Guess);

}  // namespace testsupport
