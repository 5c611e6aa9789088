// The screens the home opens on the development server, by script as a player would reach them:
// the present box from the home's present button and back, the panel missions from the home's
// first banner and home again by the home button, the missions from the second banner, their
// normal tab and back; the rewards the content has ready there.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "DevServerFixture.h"
#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
#include "framework/Base.h"
#include "platform/ScriptConsole.h"
#include "data/user/UserDb.h"
#include "support/TinyPng.h"

using namespace devservertest;

namespace {

const std::string kBootScript =
    (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver/boot.script").lexically_normal().string();

class ScreensTest : public DevServerTest {
protected:
    // The boot script up to its idle home (its closing dump and quit left out), then `lines`.
    bool runFromHome(const std::string& lines, std::string& output) {
        std::string boot = readFile(kBootScript);
        const size_t dump = boot.rfind("\ndump");
        EXPECT_NE(dump, std::string::npos) << kBootScript;
        return runConsoleScript(boot.substr(0, dump + 1) + lines + "quit\n", output);
    }
    static std::string runningName() {
        Base* layer = SceneRegistry::runningMainLayer();
        return layer ? layer->getName() : "";
    }
};

TEST_F(ScreensTest, ThePresentBoxAndBothMissionScreensOpenFromTheHome) {
    // The packaged pictures on the way (as the development content has them).
    for (const char* picture : {"image/system/btn_back.png", "image/mission/tab_mission_3_off.png",
                                "image/home/btn_banner_left.png", "image/home/btn_banner_right.png"})
        ASSERT_TRUE(testsupport::writeTinyPng(assetsDir() + picture, 40, 80));
    ASSERT_TRUE(testsupport::writeTinyPng(assetsDir() + "image/home/frame_banner.png", 420, 140));
    AppDelegate delegate;
    delegate.run();
    std::string output;
    EXPECT_TRUE(runFromHome("tapnode Top/btn_present 20\n"
                            "waitscene GamePresentListScene\n"
                            "waitidle 30\n"
                            "tapnode NodeGamePresentList/onBack 20\n"
                            "waitscene Top\n"
                            "waitidle 60\n"
                            "tapnode Top/5010/0 20\n"
                            "waitscene GamePanelMissionTopScene\n"
                            "tapnode GamePanelMissionTopScene/btn_home 20\n"
                            "waitscene Top\n"
                            "waitidle 60\n"
                            "tapnode Top/5010/1 20\n"
                            "waitscene GameMissionTopScene\n"
                            "tapnode NodeGameMissionTop/tab2 20\n"
                            "tapnode NodeGameMissionTop/onBack 20\n"
                            "waitscene Top\n",
                            output))
        << output;
    EXPECT_EQ(runningName(), "Top");
    auto lines = server->logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "POST /api/v1/present/support/"), lines.end());
}

// The content's ready rewards: the support presents are in the box once the home has run its
// checks, and the panel missions grant their login task (three days in a row) on opening.
TEST_F(ScreensTest, TheHomeFilesTheSupportPresentsAndThePanelGrantsItsReadyTask) {
    AppDelegate delegate;
    delegate.run();
    std::string output;
    EXPECT_TRUE(runFromHome("tapnode Top/5010/0 20\n"
                            "waitscene GamePanelMissionTopScene\n"
                            "waitidle 30\n"
                            "wait 3\n",
                            output))
        << output;
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'SUPPORT' AND STATUS = 0"), 2);
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'PANEL_MISSION_1' AND EVENT_ID = '3'"),
              1);
}

}  // namespace
