// The coop event on the development server: the status and entry bodies the client writes are
// taken and broken ones refused, and tools/devserver/coop.script reaches the coop screen from the
// home, enters, is matched and comes home.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "MainRoad.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/rtdb/RealtimeDatabase.h"

using nlohmann::json;

namespace {

const std::string kCoopScript =
    (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver/coop.script").lexically_normal().string();

class CoopHandlersTest : public devservertest::DevServerTest {
protected:
    json post(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        auto reply = client.Post("/api/v1" + path, body, "application/json");
        if (!reply || reply->status != 200) return json();
        return json::parse(reply->body, nullptr, false);
    }
};

TEST_F(CoopHandlersTest, StatusAndEntryTakeTheClientsBodiesAndRefuseBrokenOnes) {
    DataServer* ds = DataServer::getInstance();
    ds->getCoopEventStatusParams = {{"EVENT_ID", 1}, {"GET_LIST", 1}, {"MODIFY", 1}};
    ds->postCoopEventEntryParams = {{"EVENT_ID", 1}};
    EXPECT_EQ(post("/coop/status/", ds->coopEventStatusBody())["status"], "INFO_NOT_ENTRY");
    EXPECT_EQ(post("/coop/status/", "")["status"], devserver::kInvalidInput);
    EXPECT_EQ(post("/coop/status/", R"({"eventid":"1","cid":"x","stamina":"3","list":1,"mod":1})")["status"],
              devserver::kInvalidInput);
    EXPECT_EQ(post("/coop/entry/", R"({"eventid":"1","stamina":"3"})")["status"], devserver::kInvalidInput);
    ds->postCoopEventEntryParams = {{"EVENT_ID", 2}};
    EXPECT_EQ(post("/coop/entry/", ds->coopEventEntryBody())["status"], "NG_NO_EVENT");

    ds->postCoopEventEntryParams = {{"EVENT_ID", 1}};
    const json entry = post("/coop/entry/", ds->coopEventEntryBody());
    EXPECT_EQ(entry["status"], "OK");
    EXPECT_EQ(entry["cid"], 1);
    EXPECT_EQ(entry["match"], 1);
    EXPECT_EQ(post("/coop/entry/", ds->coopEventEntryBody())["status"], "NG_ALREADY_ENTRY");
    const json status = post("/coop/status/", ds->coopEventStatusBody());
    EXPECT_EQ(status["status"], "OK");
    EXPECT_EQ(status["started"], 1);
    EXPECT_EQ(status["user"].size(), 5u);
    EXPECT_EQ(status["u1_1"].size(), 2u);
    EXPECT_EQ(status["u2_1"].size(), 3u);
}

class CoopRoadTest : public testsupport::FrameTest {};

TEST_F(CoopRoadTest, TheCoopScriptEntersFromTheHomeAndComesBack) {
    engine::Clock::unpin();
    DataServer::getInstance()->resetForTesting();
    std::vector<std::string> scenes, log;
    std::string output;
    bool passed = false;
    {
        devserver::MainRoad::Options options{writableDir(), devservertest::kContent,
                                             devservertest::readFile(devservertest::kPrivateKey), false};
        devserver::MainRoad road(options);
        ASSERT_TRUE(road.ok()) << road.error();
        std::istringstream script(devservertest::readFile(kCoopScript));
        ASSERT_FALSE(script.str().empty()) << kCoopScript;
        passed = road.run(script);
        output = road.output();
        scenes = road.scenes();
        log = road.server().logLines();
    }
    ASSERT_TRUE(passed) << output;
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "GameCoopEventTopScene"), scenes.end()) << output;
    EXPECT_EQ(scenes.back(), "Top") << output;
    EXPECT_EQ(std::count(log.begin(), log.end(), "POST /api/v1/coop/entry/"), 1);
    EXPECT_GE(std::count(log.begin(), log.end(), "POST /api/v1/coop/status/"), 3);
    const Record row = DataUser::getInstance()->userCoopEventBattleHistory_get(1, 1);
    EXPECT_EQ(records::intOf(row, "STATUS"), 2);
    DataServer::getInstance()->resetForTesting();
}

}  // namespace
