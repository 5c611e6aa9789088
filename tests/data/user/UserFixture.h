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

class UserFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/sevenlane-user-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        engine::FileUtils::getInstance()->setWritablePath(home_);
        restartStores();
        DataUser::resetForTesting();
        engine::ActivityBridge::reset();
        engine::Clock::unpin();
    }
    void TearDown() override {
        DataUser::resetForTesting();
        DataUser::setInitializeHookForTesting(nullptr);
        restartStores();
        engine::Clock::unpin();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    static void restartStores() {
        engine::UserDefault::closeForRestart();
        engine::CredentialStore::closeForRestart();
    }
    std::string writable() const { return engine::FileUtils::getInstance()->getWritablePath(); }

    std::string home_;
};
