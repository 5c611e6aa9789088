// The weekly and monthly rankings on the development server, as tools/devserver/weekly.script taps
// them from the game's start (the script plays the start-up itself): the summary of event 0 and the ranking-show list, a weekly idol's ranking,
// the monthly reward page, a monthly group's ranking and the way home; and the answers' checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
#include "framework/Base.h"

namespace {

using nlohmann::json;

// The path starts at the test fixtures' directory and goes up two levels. lexically_normal folds
// the ".." as text alone, so a wrong path only shows once the script is read.
std::string scriptPath(const char* name) {
    return (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver" / name).lexically_normal().string();
}

class WeeklyRankingScriptTest : public devservertest::DevServerTest {};

TEST_F(WeeklyRankingScriptTest, TheScriptVisitsTheRankingsAndComesHome) {
    AppDelegate delegate;
    delegate.run();
    std::string output;
    // A failing command prints the whole output of the script, which is the quickest way to see
    // where it stopped.
    EXPECT_TRUE(devservertest::runCommands(devservertest::readFile(scriptPath("weekly.script")), output)) << output;
    Base* layer = SceneRegistry::runningMainLayer();
    // With no main layer the name compares as "", so the test fails here instead of reading
    // through a null pointer.
    EXPECT_EQ(layer ? layer->getName() : "", "Top");
    const auto lines = server->logLines();
    // Whole log lines are compared, so a request logged with anything more, such as a query
    // string, would not be counted.
    auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("GET /web/ranking_show.php"), 1);
    EXPECT_EQ(count("POST /api/v1/cheers/rankingidol/"), 1);
    EXPECT_EQ(count("POST /api/v1/cheers/rankingtotal/"), 1);
    // The bare word counts wherever it stands, so the script must not print "error" even in
    // harmless text.
    EXPECT_EQ(output.find("error"), std::string::npos) << output;
}

TEST_F(WeeklyRankingScriptTest, TheAnswersOfEventZero) {
    httplib::Client client("127.0.0.1", server->port());
    auto show = client.Get("/web/ranking_show.php");
    // A request without an answer stops the test here, before the body is read through an empty
    // result.
    ASSERT_TRUE(show);
    const json list = json::parse(show->body);
    ASSERT_EQ(list["openList"].size(), 3u);
    EXPECT_EQ(list["openList"][2]["id"], 3);

    const json summary = {{"eventid", "0"}, {"eget", json::array()}, {"pglist", json::array()}, {"elist", json::array()}};
    auto reply = client.Post("/api/v1/cheers/rankingsummary/", summary.dump(), "application/json");
    ASSERT_TRUE(reply);
    const json weekly = json::parse(reply->body);
    ASSERT_EQ(weekly["list"].size(), 3u);
    EXPECT_EQ(weekly["list"][0]["ranking"], 1);
    EXPECT_EQ(weekly["userpoints"][1]["groupid"], 2);

    json idol = {{"eventid", "0"}, {"girlid", "2"}, {"point", "0"}, {"lcharaid", "1001"}, {"lcharalv", "1"},
                 {"lcharastatus", "0"}, {"p_eventid", "0"}, {"p_girlid", "0"}, {"p_ranknum", "0"}, {"p_plateid", "0"}};
    reply = client.Post("/api/v1/cheers/rankingidol/", idol.dump(), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply->body)["status"], "OK");
    EXPECT_EQ(json::parse(reply->body)["wcrank"], 3);
    // Only the event id changes from the accepted request, so the refusal can come from nothing
    // else. The refusal is still a JSON body with a status of its own.
    idol["eventid"] = "-1";
    reply = client.Post("/api/v1/cheers/rankingidol/", idol.dump(), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_NE(json::parse(reply->body)["status"], "OK");
}

}  // namespace
