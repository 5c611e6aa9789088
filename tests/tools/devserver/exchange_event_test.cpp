// The exchange event on the development server: tools/devserver/exchangeevent.script reaches the
// screen from the home's top banner, trades points for the first reward and leaves, and the
// server checks the point and campaign bodies and keeps the points of the run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "data/user/UserDb.h"

using nlohmann::json;

namespace {

using ExchangeEventServerTest = devservertest::DevServerTest;

TEST_F(ExchangeEventServerTest, TheScriptReachesTheScreenFromTheTopBannerAndTradesPoints) {
    EXPECT_EQ(runScript("exchangeevent.script", {"Top", "GameExchangeEventTopScene"}),
              (std::vector<std::string>{"Top", "GameExchangeEventTopScene", "Top"}));
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'EXCHANGE_EVENT_PERSONAL'"), 1);
    // The query and the trade of the 100-point reward.
    EXPECT_EQ(post("/exchangeevent/point/", R"({"eventid":"5","eventpoint":0})").value("eventpoint", -1), 19900);
}

TEST_F(ExchangeEventServerTest, PointsAreKeptForTheRunAndBrokenBodiesRefused) {
    struct Case {
        const char* path;
        const char* body;
        const char* status;
        int code;    // "exchagestatus" or "campaignstatus", -1 for none
        int points;  // "eventpoint" or "campaignpoint", -1 for none
    };
    const Case cases[] = {
        {"/exchangeevent/point/", R"({"eventid":"5","eventpoint":0})", "OK", 200, 20000},
        {"/exchangeevent/point/", R"({"eventid":"5","eventpoint":-1500})", "OK", 300, 18500},
        {"/exchangeevent/point/", R"({"eventid":"5","eventpoint":-18501})", "OK", 301, 18500},
        {"/exchangeevent/point/", R"({"eventid":"5","eventpoint":250})", "OK", 200, 18750},
        {"/exchangeevent/point/", R"({"eventid":"5","eventpoint":-18750})", "OK", 300, 0},
        {"/exchangeevent/point/", R"({"eventid":5,"eventpoint":0})", devserver::kInvalidInput, -1, -1},
        {"/exchangeevent/point/", R"({"eventid":"6","eventpoint":0})", devserver::kInvalidInput, -1, -1},
        {"/exchangeevent/point/", R"({"eventid":"5","eventpoint":"-10"})", devserver::kInvalidInput, -1, -1},
        {"/exchangeevent/point/", "", devserver::kInvalidInput, -1, -1},
        {"/campaign/point/", R"({"campaignid":"77","campaignpoint":3})", "OK", 200, 3},
        {"/campaign/point/", R"({"campaignid":77,"campaignpoint":3})", devserver::kInvalidInput, -1, -1},
        {"/campaign/point/", R"({"campaignid":"77","campaignpoint":0})", devserver::kInvalidInput, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const json reply = post(c.path, c.body);
        EXPECT_EQ(reply.value("status", ""), c.status);
        const bool exchange = std::string(c.path) == "/exchangeevent/point/";
        EXPECT_EQ(reply.value(exchange ? "exchagestatus" : "campaignstatus", -1), c.code);
        EXPECT_EQ(reply.value(exchange ? "eventpoint" : "campaignpoint", -1), c.points);
    }
}

}  // namespace
