// A fresh writable directory per test, with the settings stores, the player-data object, the
// activity bridge and the clock back at their start.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/user/DataUser.h"
#include "platform/ActivityBridge.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

namespace testsupport {

// Isolates tests that share process-wide state: SetUp points FileUtils at a new directory and
// resets the singletons, and TearDown resets them again before deleting it. A derived fixture that
// overrides either should call SetUp here first and TearDown here last.
class WritableHomeTest : public ::testing::Test {
protected:
    // prefix names the temporary directory: "/tmp/<prefix>-XXXXXX".
    explicit WritableHomeTest(const char* prefix) : prefix_(prefix) {}

    void SetUp() override {
        std::string pattern = "/tmp/" + prefix_ + "-XXXXXX";
        // mkdtemp replaces the X's in place, hence the mutable buffer. On failure the assertion
        // leaves SetUp with home_ still empty, and TearDown, which still runs, then removes
        // nothing.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        engine::FileUtils::getInstance()->setWritablePath(home_);
        // Done after the path change, so the new directory is already in place when a store is
        // next opened.
        restartStores();
        DataUser::resetForTesting();
        engine::ActivityBridge::reset();
        engine::Clock::unpin();
    }
    void TearDown() override {
        DataUser::resetForTesting();
        // The hook is static and would otherwise carry over into the next test.
        DataUser::setInitializeHookForTesting(nullptr);
        restartStores();
        engine::Clock::unpin();
        std::error_code ec;
        // With the error code passed in, a directory that cannot be removed neither throws nor
        // fails the test.
        std::filesystem::remove_all(home_, ec);
    }
    static void restartStores() {
        engine::UserDefault::closeForRestart();
        engine::CredentialStore::closeForRestart();
    }
    std::string writable() const { return engine::FileUtils::getInstance()->getWritablePath(); }

    // The directory as mkdtemp named it, with no trailing slash; writable() gives the path as
    // FileUtils reports it.
    std::string home_;

private:
    std::string prefix_;
};

// The player status table as the first schema step creates it.
inline constexpr const char* kUserInfoTableSql =
    "CREATE TABLE userInfo (ID TEXT PRIMARY KEY, USER_ID TEXT, USER_DEVICE_ID TEXT, USER_NAME TEXT, "
    "USER_RANK TEXT, USER_RANK_EXP TEXT, USER_STAMINA TEXT, USER_COIN TEXT, USER_COIN_MAX TEXT, "
    "USER_COIN_TOTAL TEXT, USER_FREE_CANDY TEXT, USER_CANDY TEXT, USER_TICKET TEXT, "
    "USER_TICKET_USE_COUNT TEXT, USER_FRIEND_POINT TEXT, USER_STORY_POINT TEXT, USER_CHEER TEXT, "
    "USER_CHEER_MAX TEXT, USER_CHEER_TOTAL TEXT, USER_CARD_MAX TEXT, USER_FRIEND_MAX TEXT, PLATE_ID TEXT, "
    "COMMENT TEXT, SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT, SYSTEM_STAMINA_UP_TIME TEXT, "
    "LAST_LOGIN_TIME TEXT, LAST_LOGIN_DAY TEXT, LOGIN_CONTINUE_COUNT TEXT, LOGIN_CONTINUE_COUNT_MAX TEXT)";

}  // namespace testsupport
