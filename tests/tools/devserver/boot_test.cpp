// The boot of scripts/run in one process: the development server on a loopback port over the
// content generated at build time, a returning player's profile made afresh in this test's
// writable directory, and the game from the delegate's start through the splash and the title's
// check and database run to the home. Also what the development server answers by itself.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "DevServerFixture.h"
#include "app/AppData.h"
#include "app/AppDelegate.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/MainThread.h"
#include "platform/ScriptConsole.h"
#include "scenes/top/Top.h"
#include "support/FrameFixture.h"
#include "support/Harness.h"
#include "support/TinyPng.h"

using namespace devservertest;

namespace {

// scripts/run's command script, beside the tests' fixture folder in the source tree.
const std::string kBootScript =
    (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver/boot.script").lexically_normal().string();

class BootTest : public DevServerTest {
protected:
    static std::string runningName() {
        Base* layer = SceneRegistry::runningMainLayer();
        return layer ? layer->getName() : "";
    }
    bool logged(const std::string& line) const {
        auto lines = server->logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Runs scripts/run's command script in this process as the runner does; answers whether it
    // ended without an error.
    bool runBootScript(std::string& output) {
        const std::string script = readFile(kBootScript);
        EXPECT_FALSE(script.empty()) << kBootScript;
        return runConsoleScript(script, output);
    }
    // The profile as a later day finds it: its last login two days back.
    static void lastLoginDaysAgo(int days) {
        DataUser* user = DataUser::getInstance();
        Record status = user->userInfo_get();
        status["LAST_LOGIN_TIME"] = records::intOf(status, "LAST_LOGIN_TIME") - days * 86400;
        ASSERT_TRUE(user->userInfo_update(status));
        DataUser::resetForTesting();
    }

    // Each scene of the login road that is made, in order, made as the scene table makes it.
    // The factories own the record: the fixture's tear-down may still make a scene after the
    // test's body has returned.
    static std::shared_ptr<std::vector<std::string>> recordScenes() {
        auto shown = std::make_shared<std::vector<std::string>>();
        for (const auto& [name, factory] : SceneRegistry::sceneTable()) {
            if (name != "Top" && name != "LoginScene" && name != "LoginEventScene") continue;
            SceneRegistry::set(name, [shown, name = name, factory = factory] {
                shown->push_back(name);
                return factory();
            });
        }
        return shown;
    }
};

TEST_F(BootTest, ReturningPlayerGoesFromTheSplashThroughTheTitleToTheHome) {
    AppDelegate delegate;
    delegate.run();
    step(1);
    EXPECT_EQ(runningName(), "SplashScene");
    ASSERT_TRUE(runUntil([] { return runningName() == "TitleScene"; }, 5.0));
    EXPECT_TRUE(server->logLines().empty());  // nothing is asked before the tap

    tap(568, 320);
    ASSERT_TRUE(runUntil([] { return runningName() == "Top"; }, 10.0)) << runningName();
    EXPECT_TRUE(DataUser::getInstance()->isTutorialEnd);
    EXPECT_EQ(AppData::getInt("systemMode"), 1);

    // The home registers the new device, reports its team and runs every check until it rests.
    auto* top = dynamic_cast<Top*>(SceneRegistry::runningMainLayer());
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(runUntil([&] { return top->checkStep == 200 && engine::MainThread::workInFlight() == 0; }, 10.0))
        << top->checkStep;
    EXPECT_TRUE(top->layoutBuilt);
    EXPECT_FALSE(top->isPopupOpen);
    EXPECT_EQ(top->getChildByTag(OverlayTag::kInfo), nullptr);
    EXPECT_EQ(top->getDumpText(), "step=200");
    // No resource download and no hand-over: the title's check, then the home's.
    EXPECT_EQ(server->logLines(),
              (std::vector<std::string>{"POST /info/info_android.php", "POST /api/v1/user/reg/",
                                        "POST /api/v1/token/get/", "POST /api/v1/user/party/",
                                        "POST /info/info_android.php", "POST /api/v1/present/support/",
                                        "POST /api/v1/friend/summary/", "POST /api/v1/coop/status/",
                                        "GET /web/web_ver.txt"}));
}

TEST_F(BootTest, BootScriptTapsThroughTheLoginScenesOfANewDayAndEndsOnTheHome) {
    lastLoginDaysAgo(2);
    // A login stamp event open for the player's first month, with a card for its first day.
    const std::string json = writableDir() + "resource/json/";
    ASSERT_TRUE(server->writer().writeTable(json + "master_login_event.json",
                                            R"([{"V":1},{"ID":1,"NAME":"スタンプ","LIMIT_DAY":30}])"));
    ASSERT_TRUE(server->writer().writeTable(
        json + "master_login_event_detail_1.json",
        R"([{"V":1},{"DAY":1,"PAGE":1,"BG":"stamp_card.png","X":200,"Y":400,"TITLE":"スタンプ","MESSAGE":"1日目",)"
        R"("ITEM_TYPE":0,"ITEM_ID":2,"ITEM_NUM":5}])"));
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/image/bg/stamp_card.png", 16, 9));
    ASSERT_TRUE(testsupport::writeTinyPng(assetsDir() + "image/system/btn_ok.png", 120, 60));
    ASSERT_TRUE(testsupport::writeTinyPng(assetsDir() + "image/login/btn_ok.png", 100, 60));
    const auto shown = recordScenes();

    AppDelegate delegate;
    delegate.run();
    std::string output;
    EXPECT_TRUE(runBootScript(output)) << output;
    EXPECT_EQ(*shown, (std::vector<std::string>{"Top", "LoginScene", "LoginEventScene", "Top"}));
    EXPECT_EQ(runningName(), "Top");
    EXPECT_TRUE(logged("POST /api/v1/user/login/"));
    EXPECT_NE(output.find("name=\"Top\""), std::string::npos) << output;
    // The stamp day's reward and the day's login bonuses are in the present box.
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'LOGIN_EVENT'"), 1);
    EXPECT_GE(userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'CONTINUE'"), 1);
}

TEST_F(BootTest, BootScriptEndsOnTheHomeOnTheProfilesOwnDay) {
    const auto shown = recordScenes();
    AppDelegate delegate;
    delegate.run();
    std::string output;
    EXPECT_TRUE(runBootScript(output)) << output;
    EXPECT_EQ(*shown, std::vector<std::string>{"Top"});
    EXPECT_FALSE(logged("POST /api/v1/user/login/"));
}

TEST_F(BootTest, RegistrationAndTokenPairsDecryptWithTheGeneratedKey) {
    runRecordingScene();
    DataServer* ds = DataServer::getInstance();
    ds->getServerUserId();
    auto userId = [] { return DataUser::getInstance()->userInfo_get()["USER_ID"].asString(); };
    EXPECT_TRUE(runUntil([&] { return userId() == "100000001"; })) << userId();

    ds->requestToken();
    ASSERT_TRUE(runUntil([] { return !AppData::getString("accessToken").empty(); }));
    const std::string token = AppData::getString("accessToken");
    EXPECT_EQ(token.rfind("dev-access-", 0), 0u);
    EXPECT_FALSE(AppData::getString("secretToken").empty());
    // One line per request: method and path only.
    EXPECT_TRUE(logged("POST /api/v1/user/reg/"));
    EXPECT_TRUE(logged("POST /api/v1/token/get/"));
    for (const std::string& line : server->logLines()) EXPECT_EQ(line.find(token), std::string::npos);
}

TEST_F(BootTest, UnknownPathsAnswerNotFoundAndAreLogged) {
    httplib::Client client("127.0.0.1", server->port());
    auto reply = client.Post("/api/v1/not/served/", "{}", "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    EXPECT_TRUE(logged("POST /api/v1/not/served/"));
}

}  // namespace
