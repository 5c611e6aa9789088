// The end of a process that skips the exit handlers (the runner's): what the credential writer
// still had to store is on disk before the process is gone.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "platform/CredentialStore.h"

extern char** environ;

namespace {

class ProcessEndTest : public AppFixture {};

TEST_F(ProcessEndTest, AnEndWithTheKeysStillBeingWrittenOnASlowDiskKeepsBothKeys) {
    const std::string home = engine::FileUtils::getInstance()->getWritablePath();
    std::vector<std::string> args = {SEVENLANE_END_PROGRAM, home, "300"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);  // its own code, after the keys were stored

    engine::CredentialStore::closeForRestart();  // read as the next start does
    auto* keys = engine::CredentialStore::getInstance();
    EXPECT_TRUE(keys->usable()) << keys->unusableCause();
    EXPECT_EQ(keys->get("accessToken"), "AT-at-the-end");
    EXPECT_EQ(keys->get("secretToken"), "ST-at-the-end");
}

}  // namespace
