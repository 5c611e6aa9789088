// The other menu on the development server: tools/devserver/menu.script reaches it from the home's
// column menu, takes the follow reward and goes home again; the server checks the hand-over and
// backup bodies.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
#include "data/user/UserDb.h"
#include "platform/ScriptConsole.h"

using nlohmann::json;

namespace {

const std::string kScript =
    (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver/menu.script").lexically_normal().string();

class MenuServerTest : public devservertest::DevServerTest {
protected:
    json post(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        auto reply = client.Post("/api/v1" + path, body, "application/json");
        if (!reply || reply->status != 200) return json{{"status", "HTTP failure"}};
        return json::parse(reply->body, nullptr, false);
    }
};

TEST_F(MenuServerTest, TheScriptReachesTheMenuFromTheHomeAndTakesTheFollowReward) {
    std::vector<std::string> shown;
    for (const auto& [name, factory] : SceneRegistry::sceneTable()) {
        if (name != "Top" && name != "GameMenuTopScene") continue;
        SceneRegistry::set(name, [&shown, name = name, factory = factory] {
            shown.push_back(name);
            return factory();
        });
    }
    AppDelegate delegate;
    delegate.run();
    std::ostringstream out;
    engine::ScriptConsole console(out);
    std::istringstream script(devservertest::readFile(kScript));
    ASSERT_FALSE(script.str().empty()) << kScript;
    console.run(script);
    EXPECT_FALSE(console.failed()) << out.str();
    EXPECT_EQ(shown, (std::vector<std::string>{"Top", "GameMenuTopScene", "Top"}));
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'TWITTER' AND EVENT_ID = '1'"), 1);
}

TEST_F(MenuServerTest, UploadsAreCheckedAndTheCodesDiffer) {
    const json first = post("/user/send/", R"({"data":"dump","os":"2"})");
    const json second = post("/user/send/", R"({"data":"dump","os":"2"})");
    EXPECT_EQ(first.value("status", ""), "OK");
    EXPECT_NE(first.value("continueCode", ""), second.value("continueCode", ""));
    const char* broken[] = {R"({"data":"dump"})", R"({"data":"","os":"2"})", R"({"data":1,"os":"2"})", "not json"};
    for (const char* body : broken) {
        EXPECT_EQ(post("/user/send/", body).value("status", ""), "NG_PARAM") << body;
        EXPECT_EQ(post("/user/backup/", body).value("status", ""), "NG_PARAM") << body;
    }
    EXPECT_EQ(post("/user/backup/", R"({"data":"dump","os":"2"})").value("status", ""), "OK");
    EXPECT_EQ(post("/user/pin/", "").value("pin", ""), "4321");
}

}  // namespace
