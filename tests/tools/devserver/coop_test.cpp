// The coop event on the development server: the status and entry bodies the client writes are
// taken and broken ones refused, and tools/devserver/coop.script reaches the coop screen from the
// home, enters, is matched, switches the board's tabs and comes home.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "MainRoad.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/rtdb/RealtimeDatabase.h"

using nlohmann::json;

namespace {

// Drives the coop event at two levels. The handler tests post JSON straight to the fixture's
// server, partly with bodies built by DataServer from its parameter fields, and follow one room
// through entry, status, gifts and collection; each step relies on the state the earlier posts
// left. The road test plays a whole script through the client with a server of its own and judges
// it by the scenes visited, the request log and the stored records. DataServer is a singleton, so
// its parameters stay set until they are overwritten or reset.
const std::string kCoopScript =
    (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver/coop.script").lexically_normal().string();

class CoopHandlersTest : public devservertest::DevServerTest {
protected:
    // Sends no authorization header, so these requests name no player. A failed connection or a
    // status other than 200 gives a null value, whose "status" is null and matches no expected
    // text. Parsing runs with exceptions off, so a malformed reply gives a discarded value instead
    // of throwing there.
    json post(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        auto reply = client.Post("/api/v1" + path, body, "application/json");
        if (!reply || reply->status != 200) return json();
        return json::parse(reply->body, nullptr, false);
    }
};

TEST_F(CoopHandlersTest, StatusAndEntryTakeTheClientsBodiesAndRefuseBrokenOnes) {
    DataServer* ds = DataServer::getInstance();
    // Only the parameters are set here; the body methods turn them into the JSON the client would
    // send, so a change in the client's format shows up in this test.
    ds->getCoopEventStatusParams = {{"EVENT_ID", 1}, {"GET_LIST", 1}, {"MODIFY", 1}};
    ds->postCoopEventEntryParams = {{"EVENT_ID", 1}};
    // Must come before the entry below, since the same body is answered with "OK" once the entry
    // is made.
    EXPECT_EQ(post("/coop/status/", ds->coopEventStatusBody())["status"], "INFO_NOT_ENTRY");
    EXPECT_EQ(post("/coop/status/", "")["status"], devserver::kInvalidInput);
    EXPECT_EQ(post("/coop/status/", R"({"eventid":"1","cid":"x","stamina":"3","list":1,"mod":1})")["status"],
              devserver::kInvalidInput);
    EXPECT_EQ(post("/coop/entry/", R"({"eventid":"1","stamina":"3"})")["status"], devserver::kInvalidInput);
    // Ten digits beyond an int: an event the server does not hold, not a failed reply.
    EXPECT_EQ(post("/coop/status/", R"({"eventid":"9999999999","cid":"1","stamina":"3","list":1,"mod":1})")["status"],
              "NG_NO_EVENT");
    // A well-formed body for an event that isn't held gets its own status, apart from the one for
    // broken input.
    ds->postCoopEventEntryParams = {{"EVENT_ID", 2}};
    EXPECT_EQ(post("/coop/entry/", ds->coopEventEntryBody())["status"], "NG_NO_EVENT");

    // Back to the held event, as the parameters still name event 2.
    ds->postCoopEventEntryParams = {{"EVENT_ID", 1}};
    const json entry = post("/coop/entry/", ds->coopEventEntryBody());
    EXPECT_EQ(entry["status"], "OK");
    EXPECT_EQ(entry["cid"], 1);
    EXPECT_EQ(entry["match"], 1);
    // The same body a second time: the first entry stands and the repeat is refused.
    EXPECT_EQ(post("/coop/entry/", ds->coopEventEntryBody())["status"], "NG_ALREADY_ENTRY");
    const json status = post("/coop/status/", ds->coopEventStatusBody());
    EXPECT_EQ(status["status"], "OK");
    EXPECT_EQ(status["started"], 1);
    // The five rows are the served members alone, split into two in team 1 and three in team 2 by
    // the lists checked next.
    EXPECT_EQ(status["user"].size(), 5u);
    EXPECT_EQ(status["u1_1"].size(), 2u);
    EXPECT_EQ(status["u2_1"].size(), 3u);

    // Gifts and the collection, with their fields checked: a gift to a served member (by its
    // "userinfoid") goes into its stock, one to nobody of the room is not done.
    ds->postCoopEventGiveStaminaParams = {{"EVENT_ID", 1}, {"COOPROOM_ID", 1}, {"TEAM_ID", 1}, {"TO_USERINFOID", 1},
                                          {"STAMINA", 5}, {"TYPE", 2}, {"CONSUME", 1000}};
    const json gift = post("/coop/gives/", ds->coopEventGiveStaminaBody());
    EXPECT_EQ(gift["status"], "OK");
    EXPECT_EQ(gift["give"], 1);
    EXPECT_EQ(gift["type"], 2);
    EXPECT_EQ(gift["consume"], 1000);
    // The gift's own reply doesn't show the stock, so the status is asked again: the first member
    // holds the 5 sent and the second still 0.
    const json given = post("/coop/status/", ds->coopEventStatusBody());
    ASSERT_EQ(given["user"].size(), 5u);
    EXPECT_EQ(given["user"][0]["userid"], "300000001");
    EXPECT_EQ(given["user"][0]["stock"], 5);
    EXPECT_EQ(given["user"][1]["stock"], 0);
    // Changes the receiver alone; the other gift parameters stay as they were taken above. The
    // reply then reports 0 given, and the first member's stock must remain 5.
    ds->postCoopEventGiveStaminaParams["TO_USERINFOID"] = 9;
    EXPECT_EQ(post("/coop/gives/", ds->coopEventGiveStaminaBody())["give"], 0);
    EXPECT_EQ(post("/coop/status/", ds->coopEventStatusBody())["user"][0]["stock"], 5);
    EXPECT_EQ(post("/coop/gives/", R"({"eventid":"1","cid":"1","tid":"1","u":"9","s":"5","t":"3","c":"1"})")["status"],
              devserver::kInvalidInput);
    ds->postCoopEventGetStaminaParams = {{"EVENT_ID", 1}, {"COOPROOM_ID", 1}, {"TEAM_ID", 1}, {"STAMINA", 3},
                                         {"STAMINA_MAX", 40}};
    const json first = post("/coop/gets/", ds->coopEventGetStaminaBody());
    EXPECT_EQ(first["get"], 5);
    // The stated stamina of 3 plus the 5 collected, well below the stated maximum of 40.
    EXPECT_EQ(first["after"], 8);
    EXPECT_EQ(first["user"].size(), 1u);
    // The first collect emptied the stock, so the same body now yields nothing.
    EXPECT_EQ(post("/coop/gets/", ds->coopEventGetStaminaBody())["get"], 0);
    EXPECT_EQ(post("/coop/gets/", R"({"eventid":"1"})")["status"], devserver::kInvalidInput);
}

// The player who entered with a token the server issued is in the room's list: in team 1 with the
// entry's leader card, the status's stamina and the five stamina a teammate sent in its stock, until
// the collect takes them. An entry with a token of another run leaves the list to the served members.
TEST_F(CoopHandlersTest, ThePlayerOfTheEntrysTokenIsInTheRoomWithTheStockATeammateSent) {
    httplib::Client client("127.0.0.1", server->port());
    ASSERT_TRUE(client.Post("/api/v1/user/reg/", R"({"key":"k","username":"りん","userrank":"7"})", "application/json"));
    // Registration and token request share the key "k". The calls below present "dev-access-1" as
    // the token issued here, so this order and the single token request matter.
    ASSERT_TRUE(client.Post("/api/v1/token/get/", R"({"key":"k","userid":"100000001"})", "application/json"));
    // Like post, but with the OAuth header that ties a request to a player. It opens a client of
    // its own for each call.
    const auto as = [this](const std::string& token, const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        const httplib::Headers headers = {
            {"AuthorizationOAuth", "oauth_consumer_key=\"k\",oauth_token=\"" + token + "\""}};
        auto reply = client.Post("/api/v1" + path, headers, body, "application/json");
        return reply && reply->status == 200 ? json::parse(reply->body, nullptr, false) : json();
    };
    const std::string entry = R"({"eventid":"1","stamina":"30","lcharaid":"1007","lcharalv":"12","lcharavocal":"300",)"
                              R"("lcharaperform":"200","lcharavisual":"100","lcharastatus":"1"})";
    // States stamina 31 where the entry said 30, so the row checked below shows which of the two
    // the list uses.
    const std::string status = R"({"eventid":"1","cid":"0","stamina":"31","list":1,"mod":1})";
    ASSERT_EQ(as("dev-access-1", "/coop/entry/", entry)["status"], "OK");
    const json room = as("dev-access-1", "/coop/status/", status);
    ASSERT_EQ(room["user"].size(), 6u);
    // The player's row follows the five served ones, at index 5. It refers into room, which must
    // outlive it.
    const json& own = room["user"][5];
    EXPECT_EQ(own["userid"], "100000001");
    EXPECT_EQ(own["username"], "りん");
    // Sent as the text "7" at registration, but served as a number.
    EXPECT_EQ(own["userrank"], 7);
    EXPECT_EQ(own["team_id"], 1);
    EXPECT_EQ(own["stamina"], 31);
    EXPECT_EQ(own["stock"], 5);
    EXPECT_EQ(own["lcharaid"], 1007);
    EXPECT_EQ(own["lcharalv"], 12);
    EXPECT_EQ(own["lcharastatus"], 1);
    EXPECT_EQ(own["lcharavocal"], 300);
    EXPECT_EQ(own["userinfoid"], 6);
    // The player raises team 1 from two members to three; team 2 keeps its three.
    EXPECT_EQ(room["u1_1"].size(), 3u);
    EXPECT_EQ(room["u2_1"].size(), 3u);
    // A gift to the player's own row is not done; the collect empties its stock.
    EXPECT_EQ(as("dev-access-1", "/coop/gives/", R"({"eventid":"1","cid":"1","tid":"1","u":"6","s":"5","t":"2","c":"1000"})")["give"], 0);
    EXPECT_EQ(as("dev-access-1", "/coop/gets/", R"({"eventid":"1","cid":"1","tid":"1","s":"31","m":"40"})")["get"], 5);
    EXPECT_EQ(as("dev-access-1", "/coop/status/", status)["user"][5]["stock"], 0);
}

TEST_F(CoopHandlersTest, AnEntryWithATokenOfAnotherRunLeavesThePlayerOutOfTheList) {
    httplib::Client client("127.0.0.1", server->port());
    const httplib::Headers headers = {{"AuthorizationOAuth", R"(oauth_consumer_key="k",oauth_token="dev-access-7")"}};
    auto entry = client.Post("/api/v1/coop/entry/", headers,
                             R"({"eventid":"1","stamina":"30","lcharaid":"1007","lcharalv":"12","lcharavocal":"300",)"
                             R"("lcharaperform":"200","lcharavisual":"100","lcharastatus":"1"})",
                             "application/json");
    // An unknown token doesn't make the request fail at the HTTP level; its effect is looked for
    // in the member list.
    ASSERT_TRUE(entry && entry->status == 200);
    EXPECT_EQ(post("/coop/status/", R"({"eventid":"1","cid":"1","stamina":"3","list":1,"mod":1})")["user"].size(), 5u);
}

// Built on the frame fixture rather than the server one, because MainRoad brings its own server.
class CoopRoadTest : public testsupport::FrameTest {};

TEST_F(CoopRoadTest, TheCoopScriptEntersFromTheHomeAndComesBack) {
    engine::Clock::unpin();
    DataServer::getInstance()->resetForTesting();
    // Declared outside the block because the road is destroyed at its end; the results are copied
    // out first and checked afterwards.
    std::vector<std::string> scenes, log;
    std::string output;
    bool passed = false;
    {
        devserver::MainRoad::Options options;
        options.home = writableDir();
        options.assets = devservertest::kContent;
        options.privateKeyPem = devservertest::readFile(devservertest::kPrivateKey);
        devserver::MainRoad road(options);
        ASSERT_TRUE(road.ok()) << road.error();
        std::istringstream script(devservertest::readFile(kCoopScript));
        // Stops with the script's path when no text was read, before an empty script could be run.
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
    // A lower bound, since the number of status requests may vary, while the entry must be sent
    // exactly once.
    EXPECT_GE(std::count(log.begin(), log.end(), "POST /api/v1/coop/status/"), 3);
    const Record row = DataUser::getInstance()->userCoopEventBattleHistory_get(1, 1);
    EXPECT_EQ(records::intOf(row, "STATUS"), 2);
    EXPECT_EQ(AppData::getInt("COOP_EVENT_MESSAGE_SHOW"), 2);  // the board's tabs: automatic messages only
    DataServer::getInstance()->resetForTesting();
}

}  // namespace
