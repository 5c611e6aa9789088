// What the development server answers to the reports of a live's end and its result: the bodies
// the client writes are taken, a missing or malformed field gets the endpoint's invalid-input
// status, a report sent again (its reply lost) is answered as taken and changes nothing, the guests
// come in the client's entry form, and a stopped server makes the request frame's network-error
// alert, whose retry goes through once the server is back.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "support/FrameFixture.h"

using nlohmann::json;

namespace {

class LiveHandlersTest : public devservertest::DevServerTest {
protected:
    // The client's score report of the song's totals.
    static std::string scoreReport(int musicId, int difficulty, int highScore, int clears) {
        DataServer* ds = DataServer::getInstance();
        ds->postScoreParams = {{"EVENT_ID", "0"},          {"MUSIC_ID", musicId},  {"DIFFICULTY", difficulty},
                               {"HIGHSCORE", highScore}, {"CLEAR_COUNT", clears}, {"FIRST", 0}};
        return ds->scoreBody();
    }
    // The player's place in the song's high-score ranking.
    long long highScorePlace(int musicId, int difficulty) {
        const json page = {{"eventid", "0"}, {"musicid", musicId}, {"difficulty", difficulty}, {"offset", 0}, {"count", 1}};
        return post("/normalranking/highscoreranking/", page.dump()).value("highscoreranking", -1LL);
    }
    // The reply's status to a body posted to the API path.
    std::string statusOf(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        auto reply = client.Post("/api/v1" + path, body, "application/json");
        if (!reply || reply->status != 200) return "HTTP failure";
        json parsed = json::parse(reply->body, nullptr, false);
        return parsed.is_object() && parsed.contains("status") ? parsed["status"].get<std::string>() : "no status";
    }
};

// The cheer rankings answer with a row per idol the request names and the top players, in the
// reply keys the client reads.
TEST_F(LiveHandlersTest, TheCheerRankingsAnswerTheIdolsAsked) {
    httplib::Client client("127.0.0.1", server->port());
    json total = {{"eventid", "2"}, {"point", "30"}, {"lcharaid", "1001"}, {"lcharalv", "1"}, {"lcharastatus", "0"},
                  {"pgids", {5, 6}}, {"p_eventid", "0"}, {"p_girlid", "0"}, {"p_ranknum", "0"}, {"p_plateid", "0"}};
    auto reply = client.Post("/api/v1/cheers/rankingtotal/", total.dump(), "application/json");
    ASSERT_TRUE(reply);
    json parsed = json::parse(reply->body);
    ASSERT_EQ(parsed["userpoints"].size(), 2u);
    EXPECT_EQ(parsed["userpoints"][1]["gid"], 6);
    EXPECT_EQ(parsed["userpoints"][1]["up"], 30);
    EXPECT_EQ(parsed["listtop"].size(), 3u);
    EXPECT_TRUE(parsed["listtop"][0].contains("totalPoint"));
    // The summary: the content's event 1 is over and fixed, a place only where points were given.
    json summary = {{"eventid", "0"}, {"eget", json::array()},
                    {"elist", json::array({{{"eid", 1}, {"up", 0}}, {{"eid", 2}, {"up", 0}}})},
                    {"pglist", json::array({{{"eid", 2}, {"gid", 5}, {"up", 0}}, {{"eid", 2}, {"gid", 6}, {"up", 30}}})}};
    reply = client.Post("/api/v1/cheers/rankingsummary/", summary.dump(), "application/json");
    ASSERT_TRUE(reply);
    parsed = json::parse(reply->body);
    EXPECT_EQ(parsed["totalpoints"][0]["st"], -1);
    EXPECT_EQ(parsed["totalpoints"][1]["st"], 0);
    EXPECT_EQ(parsed["userpoints"][0]["rk"], 0);
    EXPECT_EQ(parsed["userpoints"][1]["rk"], 5);
    json idol = total;
    idol.erase("pgids");
    idol["girlid"] = "5";
    reply = client.Post("/api/v1/cheers/rankingidol/", idol.dump(), "application/json");
    ASSERT_TRUE(reply);
    parsed = json::parse(reply->body);
    EXPECT_EQ(parsed["gi"], 5);
    EXPECT_EQ(parsed["up"], 30);
}

TEST_F(LiveHandlersTest, ClientBodiesAreTakenAndBrokenFieldsGetTheInvalidInputStatus) {
    DataServer* ds = DataServer::getInstance();
    ds->postScoreParams = {{"EVENT_ID", "0"}, {"MUSIC_ID", 1},   {"DIFFICULTY", 2},
                           {"HIGHSCORE", 4567}, {"CLEAR_COUNT", 1}, {"FIRST", 1}};
    ds->getCheersEventSummaryParams = {{"EVENT_ID", 0},
                                       {"GIRLS", R"({"eid": 2, "gid": 5, "up": 0},{"eid": 2, "gid": 6, "up": 30})"},
                                       {"EVENTS", R"({"eid": 1, "up": 0})"},
                                       {"GET_ENABLE_EVENTS", ""}};
    ds->getCheersEventRankingGroupParams = {{"EVENT_ID", 2}};
    ds->getCheersEventRankingCharaParams = {{"EVENT_ID", 2}, {"GIRL_ID", 5}};
    struct Endpoint {
        const char* path;
        std::string body;  // as the client writes it
        const char* invalid;
        const char* field;  // one field the server checks
    };
    const Endpoint endpoints[] = {
        {"/music/send/", ds->scoreBody(), devserver::kInvalidInput, "difficulty"},
        {"/music/migrate/", R"({"migrate": [{"ei":"0","mi":"1","dc":"2","hs":"10","cc":"1"}]})", devserver::kInvalidInput, ""},
        {"/user/update2/", ds->userInfoBody(), "12302", "userrank"},
        {"/user/profupdate/", ds->userProfileBody(), "12502", "playcountnormal"},
        {"/cheers/rankingsummary/", ds->cheersEventSummaryBody(), devserver::kInvalidInput, "pglist"},
        {"/cheers/rankingtotal/", ds->cheersEventRankingGroupBody(), devserver::kInvalidInput, "pgids"},
        {"/cheers/rankingidol/", ds->cheersEventRankingCharaBody(), devserver::kInvalidInput, "girlid"},
        {"/friend/request/", R"({"searchuserid":"90000001"})", devserver::kInvalidInput, "searchuserid"},
    };
    for (const Endpoint& e : endpoints) {
        SCOPED_TRACE(e.path);
        EXPECT_EQ(statusOf(e.path, e.body), "OK") << e.body;
        EXPECT_EQ(statusOf(e.path, ""), e.invalid);
        EXPECT_EQ(statusOf(e.path, "{\"truncated"), e.invalid);
        EXPECT_EQ(statusOf(e.path, "[1,2]"), e.invalid);
        if (!*e.field) continue;
        json missing = json::parse(e.body);
        missing.erase(e.field);
        EXPECT_EQ(statusOf(e.path, missing.dump()), e.invalid);
        json wrongType = json::parse(e.body);
        wrongType[e.field] = 7;
        EXPECT_EQ(statusOf(e.path, wrongType.dump()), e.invalid);
    }
    // Values out of the client's range.
    json score = json::parse(ds->scoreBody());
    for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"difficulty", "6"}, {"difficulty", "0"}, {"first", "2"}, {"os", "1"}, {"clearcount", "0"},
             {"highscore", "-5"}, {"musicid", "1x"}, {"highscore", "99999999999"}}) {
        json changed = score;
        changed[field] = value;
        EXPECT_EQ(statusOf("/music/send/", changed.dump()), devserver::kInvalidInput) << field << "=" << value;
    }
    EXPECT_EQ(statusOf("/music/migrate/", R"({"migrate": []})"), "OK");
    EXPECT_EQ(statusOf("/music/migrate/", R"({"migrate": [{"ei":"0","mi":"1","dc":"9","hs":"1","cc":"1"}]})"),
              devserver::kInvalidInput);
}

// A live report sent again as the client sends it (its reply lost: cut, garbled, held too long) is
// answered as taken and changes nothing; a different report counts, and so does the same report
// once a next live has begun (a score report stating new totals of a song).
TEST_F(LiveHandlersTest, AReportSentAgainChangesNothingAndADifferentOneCounts) {
    DataServer::getInstance()->postCoopEventEntryParams = {{"EVENT_ID", 1}};
    ASSERT_EQ(post("/coop/entry/", DataServer::getInstance()->coopEventEntryBody())["status"], "OK");
    const json cheer = {{"eventid", "2"}, {"groupid", "1"}, {"charaid", "5"},   {"score", "400"},
                        {"lcharaid", "1001"}, {"lcharalv", "1"}, {"lcharastatus", "0"}, {"time", "1700000000"},
                        {"totalpoint", "100"}};
    const json coop = {{"eventid", "1"}, {"stamina", "10"}, {"category_score_1", "1200"}, {"category_score_2", "30"},
                       {"category_score_3", "2"}, {"lcharaid", "1001"}, {"lcharalv", "1"}, {"lcharavocal", "100"},
                       {"lcharaperform", "100"}, {"lcharavisual", "100"}, {"lcharastatus", "0"}};
    auto with = [](json body, const char* key, const char* value) {
        body[key] = value;
        return body.dump();
    };
    struct Case {
        const char* path;
        std::string report, again, other;  // the report, as sent again, a different report
        std::function<long long(const json& reply)> state;  // what the server holds, after a reply
    } cases[] = {
        {"/music/send/", scoreReport(1, 2, 50000, 1), scoreReport(1, 2, 50000, 1), scoreReport(1, 2, 99500, 2),
         [&](const json&) { return highScorePlace(1, 2); }},
        {"/scoreevent/score/", R"({"eventid":"1","eventpoint":150,"score":8800})",
         R"({"eventid":"1","eventpoint":150,"score":8800})", R"({"eventid":"1","eventpoint":90,"score":8800})",
         [&](const json&) { return post("/scoreevent/summary/", R"({"eventid":"1"})").value("totaleventpoint", -1LL); }},
        {"/teamscoreevent/score/", R"({"eventid":"2","eventpoint":150,"score":8800,"teamid":1})",
         R"({"eventid":"2","eventpoint":150,"score":8800,"teamid":1})",
         R"({"eventid":"2","eventpoint":90,"score":7000,"teamid":1})",
         [&](const json&) { return post("/teamscoreevent/summary/", R"({"eventid":"2"})").value("totaleventpoint", -1LL); }},
        {"/exchangeevent/point/", R"({"eventid":"5","eventpoint":250})", R"({"eventid":"5","eventpoint":250})",
         R"({"eventid":"5","eventpoint":400})",
         [&](const json&) { return post("/exchangeevent/point/", R"({"eventid":"5","eventpoint":0})").value("eventpoint", -1LL); }},
        // A cheer sent again carries the moment it is sent.
        {"/cheers/send/", cheer.dump(), with(cheer, "time", "1700000030"), with(cheer, "score", "300"),
         [&](const json&) {
             const json history = post("/cheers/usercheer/", R"({"eventid":"2","st":"0","stl":"3","withAngel":"0"})");
             return history["uc"].empty() ? -1LL : history["uc"][0].value("p", -1LL);
         }},
        // A coop report sent again carries the stamina of the moment.
        {"/coop/send/", coop.dump(), with(coop, "stamina", "11"), with(coop, "category_score_1", "900"),
         [](const json& reply) { return static_cast<long long>(reply.value("cs1t", -1.0)); }},
    };
    int live = 0;
    auto beginLive = [&] { ASSERT_EQ(post("/music/send/", scoreReport(9, 1, 1000, ++live))["status"], "OK"); };
    EXPECT_EQ(highScorePlace(1, 2), 25);  // no report of the song yet
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        beginLive();
        const json taken = post(c.path, c.report);
        EXPECT_EQ(taken["status"], "OK");
        const long long first = c.state(taken);
        const json again = post(c.path, c.again);
        EXPECT_EQ(again["status"], "OK");
        EXPECT_EQ(c.state(again), first);
        const json other = post(c.path, c.other);
        const long long changed = c.state(other);
        EXPECT_NE(changed, first);
        beginLive();
        EXPECT_NE(c.state(post(c.path, c.report)), changed) << "the same report in the next live";
    }
    EXPECT_EQ(highScorePlace(1, 2), 46);  // the song's totals as last stated: 50000 is below the 45 others
}

// A score report sent again begins no live: an event report after it is still the one sent again.
TEST_F(LiveHandlersTest, AScoreReportSentAgainBeginsNoLive) {
    const std::string points = R"({"eventid":"1","eventpoint":150,"score":8800})";
    auto total = [&] { return post("/scoreevent/summary/", R"({"eventid":"1"})").value("totaleventpoint", -1); };
    post("/music/send/", scoreReport(1, 2, 50000, 1));
    post("/scoreevent/score/", points);
    post("/music/send/", scoreReport(1, 2, 50000, 1));
    EXPECT_EQ(post("/scoreevent/score/", points).value("totaleventpoint", -1), 150);
    EXPECT_EQ(total(), 150);
    post("/music/send/", scoreReport(1, 2, 50000, 2));  // the next live: one clear more
    EXPECT_EQ(post("/scoreevent/score/", points).value("totaleventpoint", -1), 300);
    EXPECT_EQ(total(), 300);
    // The clear-count ranking places the player by the stated count.
    const json page = {{"eventid", "0"}, {"musicid", 1}, {"difficulty", 2}, {"offset", 0}, {"count", 1}};
    EXPECT_EQ(post("/normalranking/clearcountranking/", page.dump()).value("clearcountranking", -1), 46);
}

TEST_F(LiveHandlersTest, GuestsAreReadAsOtherPlayersWhoAreNoFriends) {
    testsupport::RecordingBase* layer = runRecordingScene();
    DataUser::getInstance()->isTutorialEnd = true;
    DataServer* ds = DataServer::getInstance();
    ds->getServerGuestList();
    ASSERT_TRUE(runUntil([layer] { return !layer->events.empty(); }));
    EXPECT_EQ(layer->events.back(), "onGetGuestListComplete");
    RecordList guests = ds->getGuestList();
    ASSERT_EQ(guests.size(), 3u);
    for (const Record& guest : guests) {
        EXPECT_EQ(records::textOf(guest, "IS_FRIEND"), "0");
        EXPECT_EQ(records::intOf(guest, "LEADER_CHARA_TOTAL"), 720);
        EXPECT_GT(records::intOf(guest, "USER_INFO_UPDATE_TIME_STAMP"), 0);
    }
    EXPECT_EQ(records::textOf(guests[0], "LEADER_CHARA_ID"), "1003");
}

TEST_F(LiveHandlersTest, AStoppedServerGivesTheNetworkAlertAndTheRetryReportsOnce) {
    testsupport::RecordingBase* layer = runRecordingScene();
    DataServer* ds = DataServer::getInstance();
    AppData::setString("accessToken", "dev-access-1");
    server->setStopped(true);
    ds->postScore({{"EVENT_ID", "0"}, {"MUSIC_ID", 1}, {"DIFFICULTY", 2}, {"HIGHSCORE", 100}, {"CLEAR_COUNT", 1},
                   {"FIRST", 1}});
    ASSERT_TRUE(runUntil([layer] { return layer->getChildByTag(OverlayTag::kAlert) != nullptr; }));
    EXPECT_TRUE(server->logLines().empty());
    EXPECT_TRUE(layer->events.empty());

    server->setStopped(false);
    step(6);  // the alert's pop-in
    tap(568, 130);
    ASSERT_TRUE(runUntil([layer] { return !layer->events.empty(); }));
    EXPECT_EQ(layer->events, std::vector<std::string>{"onPostScoreComplete"});
    EXPECT_EQ(server->logLines(), std::vector<std::string>{"POST /api/v1/music/send/"});
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
}

}  // namespace
