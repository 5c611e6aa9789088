// The point events on the development server: tools/devserver/scoreevent.script and
// teamscoreevent.script reach their screens from the home's top banners and walk their panels, and
// the server checks the bodies of the score event and team score event requests, keeps what the
// reports send and pages through its rankings.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
#include "platform/ScriptConsole.h"

using nlohmann::json;

namespace {

std::string scriptPath(const char* name) {
    return (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver" / name).lexically_normal().string();
}

class ScoreEventServerTest : public devservertest::DevServerTest {
protected:
    json post(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        auto reply = client.Post("/api/v1" + path, body, "application/json");
        if (!reply || reply->status != 200) return json{{"status", "HTTP failure"}};
        return json::parse(reply->body, nullptr, false);
    }
    bool logged(const std::string& line) const {
        auto lines = server->logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(ScoreEventServerTest, TheScriptsReachTheScreensFromTheTopBannersAndWalkTheirPanels) {
    struct Case {
        const char* script;
        const char* scene;
        std::vector<std::string> shown;
        std::vector<const char*> asked;
    };
    const std::vector<Case> cases = {
        {"scoreevent.script", "GameScoreEventTopScene", {"Top", "GameScoreEventTopScene", "Top"},
         {"POST /api/v1/scoreevent/summary/", "POST /api/v1/scoreevent/pointranking/",
          "POST /api/v1/scoreevent/highscoreranking/"}},
        {"teamscoreevent.script", "GameTeamScoreEventTopScene",
         {"Top", "GameTeamScoreEventTopScene", "GameTeamScoreEventTopScene", "Top"},
         {"POST /api/v1/teamscoreevent/summary/", "POST /api/v1/teamscoreevent/score/",
          "POST /api/v1/teamscoreevent/pointranking/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The screens made, in order, made as the scene table makes them.
        auto shown = std::make_shared<std::vector<std::string>>();  // owned by the factories
        for (const auto& [name, factory] : SceneRegistry::sceneTable()) {
            if (name != "Top" && name != c.scene) continue;
            SceneRegistry::set(name, [shown, name = name, factory = factory] {
                shown->push_back(name);
                return factory();
            });
        }
        AppDelegate delegate;
        delegate.run();
        std::ostringstream out;
        engine::ScriptConsole::Options options;
        options.frameClock = true;  // a wait's frames leave the requests their wall time in any build
        engine::ScriptConsole console(out, options);
        std::istringstream script(devservertest::readFile(scriptPath(c.script)));
        ASSERT_FALSE(script.str().empty()) << c.script;
        console.run(script);
        EXPECT_FALSE(console.failed()) << out.str();
        EXPECT_EQ(*shown, c.shown);
        for (const char* line : c.asked) EXPECT_TRUE(logged(line)) << line;
        SceneRegistry::reset();
        if (c.script != cases.back().script) {
            TearDown();
            SetUp();
        }
    }
}

TEST_F(ScoreEventServerTest, ClientBodiesAreTakenBrokenOnesRefusedAndReportedPointsKept) {
    struct Case {
        const char* path;
        const char* body;  // as the client writes it
        const char* broken;
    };
    const Case cases[] = {
        {"/scoreevent/summary/", R"({"eventid":"1"})", R"({"eventid":1})"},
        {"/scoreevent/pointranking/", R"({"eventid":"1","offset":20,"count":20})", R"({"eventid":"1","offset":"20","count":20})"},
        {"/scoreevent/highscoreranking/", R"({"eventid":"1","offset":0,"count":20})", R"({"eventid":"1","offset":-20,"count":20})"},
        {"/scoreevent/score/", R"({"eventid":"1","eventpoint":150,"score":8800})", R"({"eventid":"2","eventpoint":150,"score":8800})"},
        {"/teamscoreevent/summary/", R"({"eventid":"2"})", R"({"eventid":"1"})"},
        {"/teamscoreevent/pointranking/", R"({"eventid":"2","offset":0,"count":20,"teamid":2})",
         R"({"eventid":"2","offset":0,"count":20})"},
        {"/teamscoreevent/highscoreranking/", R"({"eventid":"2","offset":0,"count":20})",
         R"({"eventid":"2","offset":0,"count":20,"teamid":2})"},
        {"/teamscoreevent/score/", R"({"eventid":"2","eventpoint":0,"score":0,"teamid":3})",
         R"({"eventid":"2","eventpoint":0,"score":0,"teamid":9})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(post(c.path, c.body).value("status", ""), "OK") << c.path;
        EXPECT_EQ(post(c.path, c.broken).value("status", ""), devserver::kInvalidInput) << c.path;
        EXPECT_EQ(post(c.path, "").value("status", ""), devserver::kInvalidInput) << c.path;
    }
    // The reported points (150, with a best score of 8800) come back in the summary.
    const json summary = post("/scoreevent/summary/", R"({"eventid":"1"})");
    EXPECT_EQ(summary.value("totaleventpoint", -1), 150);
    EXPECT_EQ(summary.value("highscore", -1), 8800);
    EXPECT_EQ(summary.value("pointranking", -1), 46);
    // The second page of 20 of the forty-five others.
    const json page = post("/scoreevent/pointranking/", R"({"eventid":"1","offset":40,"count":20})");
    EXPECT_EQ(page.value("totalcount", -1), 45);
    ASSERT_TRUE(page["scoreeventpointranking"].is_array());
    EXPECT_EQ(page["scoreeventpointranking"].size(), 5u);
    EXPECT_EQ(page["scoreeventpointranking"][0].value("ranking", -1), 41);
    // The team chosen with the post above, and the fifteen members of a team.
    EXPECT_EQ(post("/teamscoreevent/summary/", R"({"eventid":"2"})").value("teamid", -1), 3);
    const json team = post("/teamscoreevent/pointranking/", R"({"eventid":"2","offset":0,"count":20,"teamid":2})");
    EXPECT_EQ(team.value("totalcount", -1), 15);
    EXPECT_EQ(team["teamscoreeventpointranking"][0].value("teamid", -1), 2);
}

}  // namespace
