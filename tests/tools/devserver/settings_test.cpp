// The menu's settings pages on the development server: tools/devserver/settings.script keeps the
// system settings and starts the timing check play, whose song the prepared profile holds.
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "platform/UserDefault.h"

namespace {

using SettingsServerTest = devservertest::DevServerTest;

TEST_F(SettingsServerTest, TheCheckPlayStartsWithoutAskingForTheSong) {
    EXPECT_EQ(runScript("settings.script", {"GameMenuTopScene", "GameLiveScene"}),
              (std::vector<std::string>{"GameMenuTopScene", "GameLiveScene"}));
    EXPECT_TRUE(engine::UserDefault::getInstance()->hasKey("isLocalNotificationDisable"));  // the system OK
    EXPECT_TRUE(DataUser::getInstance()->isCheckPlay);
    EXPECT_EQ(DataUser::getInstance()->selectedMusicId, 9999);
    for (const std::string& line : server->logLines()) {
        EXPECT_EQ(line.find("/resource/music/"), std::string::npos) << line;
        EXPECT_EQ(line.find("/resource/dl"), std::string::npos) << line;
    }
}

}  // namespace
