// The point-event endpoints against the loopback game server: every request body, the team
// score-event summary and rankings, and the status codes of the exchange and campaign points.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "framework/Base.h"

namespace {

using namespace nettest;
using nlohmann::json;

// Sends go through sendAndSettle(), so data, events and pop-ups are final when a check runs.
class PointEventTest : public NetTest {
protected:
    // The pop-up's texts; empty when none is up.
    std::vector<std::string> popupTexts() const { return textsUnder(layer->getChildByTag(OverlayTag::kPopup)); }
};

// Bodies are compared as text, so the order of the keys counts as well as their values. The event
// or campaign ID goes out as text, 3 as "3", while points, offsets and counts stay numbers.
TEST_F(PointEventTest, EveryBodyWritesItsParamsInTheFixedOrder) {
    DataServer* s = ds();
    // The sends are wrapped in functions because their parameters differ from case to case, while
    // the loop below treats them alike.
    struct Case {
        const char* path;
        std::function<void()> send;
        const char* body;
    } cases[] = {
        {"/scoreevent/score/", [&] { s->postScoreEventData({{"EVENT_ID", 3}, {"EVENT_POINT", 150}, {"SCORE", 8800}}); },
         R"({"eventid":"3","eventpoint":150,"score":8800})"},
        {"/scoreevent/summary/", [&] { s->getScoreEventSummary({{"EVENT_ID", 3}}); }, R"({"eventid":"3"})"},
        {"/scoreevent/pointranking/",
         [&] { s->getScoreEventPointRankingData({{"EVENT_ID", 12}, {"OFFSET", 0}, {"COUNT", 20}}); },
         R"({"eventid":"12","offset":0,"count":20})"},
        {"/scoreevent/highscoreranking/",
         [&] { s->getScoreEventHighScoreRankingData({{"EVENT_ID", 12}, {"OFFSET", 40}, {"COUNT", 20}}); },
         R"({"eventid":"12","offset":40,"count":20})"},
        {"/teamscoreevent/score/",
         [&] {
             s->postTeamScoreEventData({{"EVENT_ID", 7}, {"EVENT_POINT", 350}, {"SCORE", 900}, {"TEAM_ID", 2}});
         },
         R"({"eventid":"7","eventpoint":350,"score":900,"teamid":2})"},
        {"/teamscoreevent/summary/", [&] { s->getTeamScoreEventSummary({{"EVENT_ID", 7}}); }, R"({"eventid":"7"})"},
        {"/teamscoreevent/pointranking/",
         [&] {
             s->getTeamScoreEventPointRankingData({{"EVENT_ID", 7}, {"OFFSET", 20}, {"COUNT", 20}, {"TEAM_ID", 2}});
         },
         R"({"eventid":"7","offset":20,"count":20,"teamid":2})"},
        {"/teamscoreevent/highscoreranking/",
         [&] {
             // TEAM_ID is passed here as for the point ranking above, but the high-score body
             // leaves it out; the expected text has no "teamid".
             s->getTeamScoreEventHighScoreRankingData({{"EVENT_ID", 7}, {"OFFSET", 0}, {"COUNT", 20}, {"TEAM_ID", 2}});
         },
         R"({"eventid":"7","offset":0,"count":20})"},
        {"/exchangeevent/point/", [&] { s->postExchangeEventData({{"EVENT_ID", 5}, {"EVENT_POINT", -300}}); },
         R"({"eventid":"5","eventpoint":-300})"},
        {"/campaign/point/", [&] { s->postCampaignData({{"CAMPAIGN_ID", 9}, {"CAMPAIGN_POINT", 1}}); },
         R"({"campaignid":"9","campaignpoint":1})"},
        {"/normalranking/clearcountranking/",
         [&] {
             // The normal rankings use the same sender shape with an EVENT_ID of 0, which still
             // goes out as the text "0" and is not dropped.
             s->getNormalClearCountRankingData(
                 {{"EVENT_ID", 0}, {"MUSIC_ID", 12}, {"DIFFICULTY", 3}, {"OFFSET", 20}, {"COUNT", 20}});
         },
         R"({"eventid":"0","musicid":12,"difficulty":3,"offset":20,"count":20})"},
        {"/normalranking/highscoreranking/",
         [&] {
             s->getNormalHighScoreRankingData(
                 {{"EVENT_ID", 0}, {"MUSIC_ID", 4}, {"DIFFICULTY", 1}, {"OFFSET", 0}, {"COUNT", 20}});
         },
         R"({"eventid":"0","musicid":4,"difficulty":1,"offset":0,"count":20})"},
    };
    for (const Case& c : cases) {
        // A bare OK is enough, since the request is what is being checked. The reply has to be set
        // before the send, as it may be fetched at once.
        server.replyJson(apiPath(c.path), R"({"status":"OK"})");
        auto request = sendAndSettle(c.path, c.send);
        EXPECT_EQ(request.body, c.body) << c.path;
        EXPECT_TRUE(request.hasHeader("AuthorizationOAuth")) << c.path;
    }
}

TEST_F(PointEventTest, ReportsAndSummariesKeepEveryKeyReadByTheRule) {
    server.replyJson(apiPath("/scoreevent/score/"), R"({"status":"OK","totaleventpoint":12.7,"highscore":"900"})");
    sendAndSettle("/scoreevent/score/", [&] { ds()->postScoreEventData({{"EVENT_ID", 3}}); });
    // The rule for numbers: 12.7 loses its fraction and becomes 12, and the text "900" is not
    // converted but becomes 0. "status" is not kept.
    EXPECT_EQ(ds()->getScoreEventData(), (Record{{"totaleventpoint", 12}, {"highscore", 0}}));
    EXPECT_EQ(count(layer->events, "onPostScoreEventDataComplete"), 1);

    server.replyJson(apiPath("/scoreevent/summary/"),
                     R"({"status":"OK","totalusereventpoint":99000,"pointranking":4,"highscore":800})");
    sendAndSettle("/scoreevent/summary/", [&] { ds()->getScoreEventSummary({{"EVENT_ID", 3}}); });
    // "highscoreranking" and "totaleventpoint" are missing from the reply and still appear, as 0,
    // so a reader finds all five keys after a good reply.
    const Record summary = {{"totalusereventpoint", 99000}, {"pointranking", 4}, {"highscoreranking", 0},
                            {"totaleventpoint", 0}, {"highscore", 800}};
    EXPECT_EQ(ds()->getScoreEventSummaryData(), summary);
    // A transport failure keeps the summary; an error status empties it.
    server.replyJson(apiPath("/scoreevent/summary/"), "", 502);
    sendAndSettle("/scoreevent/summary/", [&] { ds()->getScoreEventSummary(); });
    // The 502 has opened an alert. It is closed so that the message read further down belongs to
    // the NG_DB reply.
    layer->closeAlertPopup();
    EXPECT_EQ(ds()->getScoreEventSummaryData(), summary);
    server.replyJson(apiPath("/scoreevent/summary/"), R"({"status":"NG_DB"})");
    sendAndSettle("/scoreevent/summary/", [&] { ds()->getScoreEventSummary(); });
    EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。\n(NG_DB)");
    // Here the server did answer, with a refusal, and the old summary goes; after the 502 the same
    // check found it unchanged.
    EXPECT_TRUE(ds()->getScoreEventSummaryData().empty());
    // Three requests, one event: neither the 502 nor the error status reports a finished summary.
    EXPECT_EQ(count(layer->events, "onGetScoreEventSummaryComplete"), 1);
}

// ------------------------------------------------------------------------------------ team score event

TEST_F(PointEventTest, TeamSummaryKeepsThePlayersPartAndOneLinePerTeam) {
    const std::string path = "/teamscoreevent/summary/";
    // The player's part without its braces, so both replies can share it: the first closes right
    // after it, the second adds the list of teams.
    const std::string top = R"("status":"OK","teamid":2,"teampointranking":5,"teamhighscoreranking":8,)"
                            R"("totaleventpoint":4000,"highscore":91000,"allpointranking":31)";
    server.replyJson(apiPath(path), "{" + top + "}");
    sendAndSettle(path, [&] { ds()->getTeamScoreEventSummary({{"EVENT_ID", 7}}); });
    // A reply without the team list is no error; the list is empty and the player's part is filled
    // as usual.
    EXPECT_TRUE(ds()->getTeamScoreEventSummaryDatas().empty());
    EXPECT_EQ(ds()->getTeamScoreEventSummaryData(),
              (Record{{"teamid", 2}, {"teampointranking", 5}, {"teamhighscoreranking", 8}, {"totaleventpoint", 4000},
                      {"highscore", 91000}, {"allpointranking", 31}}));

    server.replyJson(apiPath(path),
                     "{" + top + R"(,"teamscoreeventsummary":[)"
                                 R"({"id":11,"eventid":7,"teamid":3,"ranking":1,"totalentryusercount":40,)"
                                 R"("totalusereventpoint":88000,"registdate":"2016-01-01 00:00:00",)"
                                 R"("updatedate":1451574000},{"teamid":1,"ranking":2}]})");
    sendAndSettle(path, [&] { ds()->getTeamScoreEventSummary(); });
    const RecordList teams = ds()->getTeamScoreEventSummaryDatas();
    ASSERT_EQ(teams.size(), 2u);
    // "registdate" arrives as a date text and becomes 0, while "updatedate" arrives as a number
    // and is kept.
    EXPECT_EQ(teams[0], (Record{{"id", 11}, {"eventid", 7}, {"teamid", 3}, {"ranking", 1},
                                {"totalentryusercount", 40}, {"totalusereventpoint", 88000}, {"registdate", 0},
                                {"updatedate", 1451574000}}));
    // The second team was sent with two keys and is kept with all eight, the missing ones filled
    // in, so a reader need not ask whether a key is there.
    EXPECT_EQ(teams[1].size(), 8u);
    EXPECT_EQ(teams[1].at("teamid").asInt(), 1);
    EXPECT_EQ(count(layer->events, "onGetTeamScoreEventSummaryComplete"), 2);
}

TEST_F(PointEventTest, OnlyTheTeamPointRankingRowsCarryATeam) {
    // One row with the fields of both rankings goes into both replies. What differs afterwards is
    // therefore the choice of the reading code and not a difference in the data.
    const json row = {{"eventid", 7}, {"ranking", 1},   {"userid", "U1"},  {"username", "A"},
                      {"userrank", 9}, {"lcharaid", 5}, {"lcharalv", 40},  {"lcharastatus", 0},
                      {"teamid", 2},  {"totaleventpoint", 700}, {"highscore", 9900}};
    json points = {{"status", "OK"}, {"totalcount", 1}, {"offset", 0}, {"count", 20}, {"pointranking", 1},
                   {"teamscoreeventpointranking", {row}}};
    json highs = {{"status", "OK"}, {"totalcount", 1}, {"offset", 0}, {"count", 20}, {"highscoreranking", 1},
                  {"teamscoreeventhighscoreranking", {row}}};
    server.replyJson(apiPath("/teamscoreevent/pointranking/"), points.dump());
    server.replyJson(apiPath("/teamscoreevent/highscoreranking/"), highs.dump());
    const Record params = {{"EVENT_ID", 7}, {"OFFSET", 0}, {"COUNT", 20}, {"TEAM_ID", 2}};
    sendAndSettle("/teamscoreevent/pointranking/", [&] { ds()->getTeamScoreEventPointRankingData(params); });
    sendAndSettle("/teamscoreevent/highscoreranking/", [&] { ds()->getTeamScoreEventHighScoreRankingData(params); });

    ASSERT_EQ(ds()->getTeamScoreEventPointRankings().size(), 1u);
    const Record pointRow = ds()->getTeamScoreEventPointRankings()[0];
    EXPECT_EQ(pointRow.at("teamid").asInt(), 2);
    EXPECT_EQ(pointRow.at("totaleventpoint").asInt(), 700);
    // The row came with 11 keys and 10 are kept: the high score is left out of the point ranking,
    // not stored as 0.
    EXPECT_EQ(pointRow.count("highscore"), 0u);
    EXPECT_EQ(pointRow.size(), 10u);
    ASSERT_EQ(ds()->getTeamScoreEventHighScoreRankings().size(), 1u);
    const Record highRow = ds()->getTeamScoreEventHighScoreRankings()[0];
    // The reverse of the point ranking: the team and the points are dropped although the reply had
    // them, and the high score stays.
    EXPECT_EQ(highRow.count("teamid"), 0u);
    EXPECT_EQ(highRow.count("totaleventpoint"), 0u);
    EXPECT_EQ(highRow.at("highscore").asInt(), 9900);
    // Each ranking keeps the player's own place under its own key, in data separate from the rows.
    EXPECT_EQ(ds()->getTeamScoreEventPointRankingMetaData().count("pointranking"), 1u);
    EXPECT_EQ(ds()->getTeamScoreEventHighScoreRankingMetaData().count("highscoreranking"), 1u);
}

// ------------------------------------------------------------------------------------ exchange and campaign

struct CodeCase {
    // The body sent back for the request, with the status code under test.
    const char* reply;
    const char* event;        // nullptr: none
    const char* refusal;      // the notice's message, nullptr: no notice
    std::optional<int> kept;  // the kept point count, nullopt: nothing kept
};

// Runs the code tables of the two point endpoints, which differ in codes and names but are checked
// alike: which event comes, whether a notice is shown and what point count is kept.
class PointCodeTest : public PointEventTest {
protected:
    // "kept" is a function and not a value because the data has to be read anew after each reply.
    // The cases run in order on the same state, so one that keeps nothing also proves that the
    // count of the case before it was cleared.
    void check(const char* path, const std::function<void()>& send, const std::function<Record()>& kept,
               const char* pointKey, const std::vector<CodeCase>& cases) {
        for (const CodeCase& c : cases) {
            // Cleared per case, so the comparison with a list of one also catches a second event
            // or one left from the case before.
            layer->events.clear();
            server.replyJson(apiPath(path), c.reply);
            sendAndSettle(path, send);
            if (c.event) {
                EXPECT_EQ(layer->events, std::vector<std::string>{c.event}) << c.reply;
            } else {
                EXPECT_TRUE(layer->events.empty()) << c.reply;
            }
            const auto texts = popupTexts();
            if (c.refusal) {
                EXPECT_TRUE(contains(texts, "エラー")) << c.reply;
                EXPECT_TRUE(contains(texts, c.refusal)) << c.reply;
                // A notice left open would put its texts into the next case, which may expect
                // none.
                layer->closePopup();
            } else {
                EXPECT_TRUE(texts.empty()) << c.reply;
            }
            if (c.kept) {
                // Compared as a whole record: the point count is the one thing kept, and the
                // status code is not stored beside it.
                EXPECT_EQ(kept(), (Record{{pointKey, *c.kept}})) << c.reply;
            } else {
                EXPECT_TRUE(kept().empty()) << c.reply;
            }
        }
    }
};

TEST_F(PointCodeTest, ExchangeCodesPickTheEventAndRefuseFourHundredAndFourOhOne) {
    // 200 gives the plain event, 201 and 202 share one, and 300 and 301 have their own. 400 and
    // 401 show the notice and keep nothing, even when the 401 reply carries 10 points. A code
    // under another name, or sent as the text "401", does not count as a refusal: both get the
    // plain event, the latter with 0 points as none were sent.
    check("/exchangeevent/point/", [&] { ds()->postExchangeEventData({{"EVENT_ID", 5}, {"EVENT_POINT", 10}}); },
          [&] { return ds()->getExchangeEventData(); }, "eventpoint",
          {
              {R"({"status":"OK","exchagestatus":200,"eventpoint":10})", "onPostExchangeEventDataComplete", nullptr, 10},
              {R"({"status":"OK","exchagestatus":401,"eventpoint":10})", nullptr, "不正な操作です。\n(401)", {}},
              {R"({"status":"OK","exchagestatus":201,"eventpoint":1200})", "onPostExchangeEventDataComplete20x",
               nullptr, 1200},
              {R"({"status":"OK","exchagestatus":400})", nullptr, "不正な操作です。\n(400)", {}},
              {R"({"status":"OK","exchagestatus":202,"eventpoint":3})", "onPostExchangeEventDataComplete20x", nullptr,
               3},
              {R"({"status":"OK","exchagestatus":300,"eventpoint":700})", "onPostExchangeEventDataComplete300",
               nullptr, 700},
              {R"({"status":"OK","exchagestatus":301,"eventpoint":20})", "onPostExchangeEventDataComplete301",
               nullptr, 20},
              {R"({"status":"OK","status_code":401,"eventpoint":55})", "onPostExchangeEventDataComplete", nullptr,
               55},
              {R"({"status":"OK","exchagestatus":"401"})", "onPostExchangeEventDataComplete", nullptr, 0},
          });
}

TEST_F(PointCodeTest, CampaignCodesRefuseOnlyFourHundred) {
    // The table differs from the exchange one in two places: 201 gives the plain event and just
    // 202 the "20x" one, and 401 is not refused but keeps its 9 points. A reply without a code
    // counts as a success with 0 points, so the two endpoints cannot share one mapping of codes.
    check("/campaign/point/", [&] { ds()->postCampaignData({{"CAMPAIGN_ID", 9}, {"CAMPAIGN_POINT", 1}}); },
          [&] { return ds()->getCampaignData(); }, "campaignpoint",
          {
              {R"({"status":"OK","campaignstatus":202,"campaignpoint":6})", "onPostCampaignDataComplete20x", nullptr,
               6},
              {R"({"status":"OK","campaignstatus":201,"campaignpoint":7})", "onPostCampaignDataComplete", nullptr, 7},
              {R"({"status":"OK","campaignstatus":400,"campaignpoint":8})", nullptr, "不正な操作です。\n(400)", {}},
              {R"({"status":"OK","campaignstatus":401,"campaignpoint":9})", "onPostCampaignDataComplete", nullptr, 9},
              {R"({"status":"OK"})", "onPostCampaignDataComplete", nullptr, 0},
          });
}

}  // namespace
