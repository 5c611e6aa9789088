#include "support/DatabaseFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/user/UserDb.h"

namespace testsupport {

void copyPlayerDatabase(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    EXPECT_TRUE(userdb::UserDb::checkpointAndClose()) << "the database keeps a log beside it";
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(to + suffix, ec);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << "copying " << from << " to " << to << ": " << ec.message();
}

}  // namespace testsupport
