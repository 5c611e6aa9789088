// Ranking pages against the loopback game server: how a row and the page's facts are read from
// whatever the reply holds, when a page is kept or emptied, and the song rankings' own rows.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "app/AppData.h"
#include "framework/Base.h"

namespace {

using namespace nettest;
using nlohmann::json;
using testsupport::ScriptedReply;

const char* const kPointRanking = "/scoreevent/pointranking/";

// The key set of a record.
std::set<std::string> keysOf(const Record& record) {
    // Comparing whole key sets catches an extra key as well as a missing one, which looking keys
    // up one at a time would not.
    std::set<std::string> keys;
    for (const auto& [key, value] : record) keys.insert(key);
    return keys;
}

// A ranking line as the server sends it.
json line(int ranking, const std::string& userId) {
    // The values follow from the arguments so that rows can be told apart: line(0, "") has 1000
    // points and the name "P", line(2, "B") has 998 points and the name "PB".
    return {{"eventid", 12},    {"ranking", ranking}, {"userid", userId}, {"totaleventpoint", 1000 - ranking},
            {"username", "P" + userId}, {"userrank", 30}, {"lcharaid", 101}, {"lcharalv", 40}, {"lcharastatus", 1}};
}

json pageReply(const json& lines) {
    // The total of 300 has nothing to do with the number of rows passed in, so a test can tell
    // that it was read from the reply and not counted.
    return {{"status", "OK"}, {"totalcount", 300}, {"offset", 0}, {"count", 20}, {"pointranking", 7},
            {"scoreeventpointranking", lines}};
}

// Fixture for ranking pages. A page is two things held by the data server, the rows and a record
// of facts about them, and both are replaced or emptied by a reply; the helpers load a known page
// and check the two halves together.
class RankingPageTest : public NetTest {
protected:
    // The reply is taken as raw text, not as a JSON value, so that tests can also hand in replies
    // that do not parse.
    void askPointRanking(const std::string& reply, int offset = 0) {
        server.replyJson(apiPath(kPointRanking), reply);
        sendAndSettle(kPointRanking, [&] {
            ds()->getScoreEventPointRankingData({{"EVENT_ID", 12}, {"OFFSET", offset}, {"COUNT", 20}});
        });
    }
    void loadThreeRows() {
        askPointRanking(pageReply(json::array({line(1, "A"), line(2, "B"), line(3, "C")})).dump());
        // In a helper, a failed ASSERT leaves only the helper: the calling test is marked as
        // failed but goes on running.
        ASSERT_EQ(ds()->getScoreEventPointRankings().size(), 3u);
    }
    bool pageEmpty() const {
        // Both halves must be empty, so rows dropped while their facts stay behind do not count as
        // an empty page.
        return ds()->getScoreEventPointRankings().empty() && ds()->getScoreEventPointRankingMetaData().empty();
    }
};

TEST_F(RankingPageTest, EveryRowKeyIsReadByItsTypeWhateverTheElementHolds) {
    json odd = line(0, "");
    odd["userid"] = 55;        // a number where a text belongs
    odd["ranking"] = "5";      // a text where a number belongs
    json fraction = line(0, "U2");
    fraction["ranking"] = 1.9;
    fraction["username"] = nullptr;
    // The third element is a bare number, not an object. It still has to produce a row, so
    // positions in the page match positions in the reply.
    askPointRanking(pageReply(json::array({odd, fraction, 17})).dump());

    const RecordList rows = ds()->getScoreEventPointRankings();
    ASSERT_EQ(rows.size(), 3u);
    const std::set<std::string> variant = {"eventid", "ranking", "userid", "totaleventpoint", "username",
                                           "userrank", "lcharaid", "lcharalv", "lcharastatus"};
    // The key set is the same whatever was missing or of the wrong type, so code that reads a row
    // can rely on finding its keys.
    for (const Record& row : rows) EXPECT_EQ(keysOf(row), variant);
    // There is no conversion between texts and numbers: the number 55 reads as an empty text, and
    // the text "5" reads as 0.
    EXPECT_EQ(rows[0].at("userid").asString(), "");
    EXPECT_EQ(rows[0].at("ranking").asInt(), 0);
    EXPECT_EQ(rows[0].at("username").asString(), "P");
    // A fraction is a number, so it is accepted and cut off, not rounded: 1.9 becomes 1.
    EXPECT_EQ(rows[1].at("ranking").asInt(), 1);
    EXPECT_EQ(rows[1].at("userid").asString(), "U2");
    EXPECT_EQ(rows[1].at("username").asString(), "");
    EXPECT_EQ(rows[1].at("totaleventpoint").asInt(), 1000);
    // The row made from the bare 17 holds defaults throughout: empty for the two text keys, 0 for
    // the others.
    for (const std::string& key : variant) {
        if (key == "userid" || key == "username") {
            EXPECT_EQ(rows[2].at(key).asString(), "") << key;
        } else {
            EXPECT_EQ(rows[2].at(key).asInt(), 0) << key;
        }
    }
    const Record meta = ds()->getScoreEventPointRankingMetaData();
    // The facts leave out the status and the row array itself.
    EXPECT_EQ(keysOf(meta), (std::set<std::string>{"totalcount", "offset", "count", "pointranking"}));
    EXPECT_EQ(meta.at("totalcount").asInt(), 300);
    EXPECT_EQ(meta.at("pointranking").asInt(), 7);
    EXPECT_EQ(count(layer->events, "onGetScoreEventPointRankingDataComplete"), 1);
}

TEST_F(RankingPageTest, RowsKeepTheReplyOrderAndAMissingArrayIsAnEmptyPage) {
    // The rankings 9, 2, 5 are out of order on purpose; sorting in the client would give B, E, Z.
    askPointRanking(pageReply(json::array({line(9, "Z"), line(2, "B"), line(5, "E")})).dump());
    std::vector<std::string> ids;
    for (const Record& row : ds()->getScoreEventPointRankings()) ids.push_back(row.at("userid").asString());
    EXPECT_EQ(ids, (std::vector<std::string>{"Z", "B", "E"}));

    // Two ways of having no row array: the key is absent, or it holds an object. Neither is a
    // failure, so the rows of the previous page go and the new facts are kept.
    for (const char* reply : {R"({"status":"OK","totalcount":4,"offset":0,"count":20,"pointranking":2})",
                              R"({"status":"OK","totalcount":4,"offset":0,"count":20,"pointranking":2,)"
                              R"("scoreeventpointranking":{"0":{}}})"}) {
        askPointRanking(reply);
        EXPECT_TRUE(ds()->getScoreEventPointRankings().empty()) << reply;
        const Record meta = ds()->getScoreEventPointRankingMetaData();
        EXPECT_EQ(keysOf(meta), (std::set<std::string>{"totalcount", "offset", "count", "pointranking"})) << reply;
        EXPECT_EQ(meta.at("pointranking").asInt(), 2) << reply;
    }
}

TEST_F(RankingPageTest, OnlyAReplyThatFailsBeforeParsingKeepsThePage) {
    loadThreeRows();
    const std::string path = apiPath(kPointRanking);
    // A dropped connection, an HTTP error and a body of nothing but white space. The last arrives
    // with a good HTTP status but counts as no reply, so it keeps the page as the other two do.
    for (ScriptedReply failure : {ScriptedReply::json(R"({"status":"OK"})").dropped(), ScriptedReply::json("", 500),
                                  ScriptedReply::json(" \r\n\t")}) {
        server.reply(path, failure);
        sendAndSettle(kPointRanking, [&] { ds()->getScoreEventPointRankingData(); });
        ASSERT_TRUE(waitAlert());
        EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。");
        // Closed in each pass so that the next wait can be met only by a new alert.
        layer->closeAlertPopup();
        EXPECT_EQ(ds()->getScoreEventPointRankings().size(), 3u);
        EXPECT_EQ(ds()->getScoreEventPointRankingMetaData().at("totalcount").asInt(), 300);
    }
    // Here a reply did arrive, one with a refusing status and one that is not JSON. Both empty the
    // page, unlike the failures above.
    for (const char* reply : {R"({"status":"NG_X"})", "not json"}) {
        // The pass before this one emptied the page, so it is filled again; otherwise finding it
        // empty would prove nothing.
        loadThreeRows();
        askPointRanking(reply);
        ASSERT_TRUE(waitAlert()) << reply;
        layer->closeAlertPopup();
        EXPECT_TRUE(pageEmpty()) << reply;
    }
    // The three completions are the three loads of the known page, one at the start and one in
    // each pass of the second loop. No failure reports completion.
    EXPECT_EQ(count(layer->events, "onGetScoreEventPointRankingDataComplete"), 3);
}

TEST_F(RankingPageTest, StaleTokenEmptiesThePageAndTheReplaySendsTheSameOffsetAndCount) {
    loadThreeRows();
    const std::string path = apiPath(kPointRanking);
    server.reply(apiPath("/token/get/"), ScriptedReply::json("", 500));  // the renewal fails first
    server.replyJson(path, R"({"status":"NG_TOKEN"})");
    sendAndSettle(kPointRanking, [&] {
        // Offset 40 differs from the 0 of the first load, so a replay that fell back to default or
        // earlier parameters would be noticed.
        ds()->getScoreEventPointRankingData({{"EVENT_ID", 12}, {"OFFSET", 40}, {"COUNT", 20}});
    });
    ASSERT_TRUE(waitAlert());
    // The stale-token reply has already emptied the page, although the renewal failed and the
    // request has not been repeated yet.
    EXPECT_TRUE(pageEmpty());
    // The kind of the waiting request is what the alert's button uses to find the function that
    // sends it again.
    EXPECT_EQ(ds()->pendingRequestKind, RequestKind::kGetScoreEventPointRankingData);

    server.replyJson(apiPath("/token/get/"),
                     pairReply({{"token_key", "token", "NEW"}, {"secret_token_key", "secret_token", "S"}}));
    server.replyJson(path, pageReply(json::array({line(41, "Q")})).dump());
    tapAlertOk();
    // The second completion: the first came from loading the three rows.
    ASSERT_TRUE(waitEvent("onGetScoreEventPointRankingDataComplete", 2));
    auto sent = server.requestsTo(path);
    // In order: the first load, the request refused for its token, and the replay.
    ASSERT_EQ(sent.size(), 3u);
    // The event id goes out as a text, while offset and count are numbers.
    EXPECT_EQ(sent[2].body, R"({"eventid":"12","offset":40,"count":20})");
    EXPECT_EQ(sent[1].body, sent[2].body);
    ASSERT_EQ(ds()->getScoreEventPointRankings().size(), 1u);
    EXPECT_EQ(ds()->getScoreEventPointRankings()[0].at("ranking").asInt(), 41);
    // Every point-event and song-ranking request can be sent again this way.
    for (int kind : {23, 24, 25, 26, 27, 28, 33, 34, 35, 36, 40, 41})
        EXPECT_NE(DataServer::senderOfKind(kind), nullptr) << kind;
}

TEST_F(RankingPageTest, EachReplyReplacesThePageNeverAddsToIt) {
    // The reply is worked out from the offset in the request, so the rows show which page was
    // asked for.
    server.onRequest(apiPath(kPointRanking), [](const testsupport::ReceivedRequest& request) {
        int offset = json::parse(request.body).value("offset", 0);
        return ScriptedReply::json(
            pageReply(json::array({line(offset + 1, "first"), line(offset + 2, "second")})).dump());
    });
    // Offset 20 gives rankings 21 and 22, then offset 0 gives 1 and 2. Adding to the page would
    // leave four rows, and keeping the old one would leave 21 first.
    for (int offset : {20, 0})
        sendAndSettle(kPointRanking, [&] {
            ds()->getScoreEventPointRankingData({{"EVENT_ID", 12}, {"OFFSET", offset}, {"COUNT", 20}});
        });
    const RecordList rows = ds()->getScoreEventPointRankings();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("ranking").asInt(), 1);
    EXPECT_EQ(rows[1].at("ranking").asInt(), 2);
}

// ------------------------------------------------------------------------------------ song rankings

TEST_F(RankingPageTest, SongRankingsCarryTheirRankedValueAndPlatesAndKeepEachOthersPage) {
    const json plate = {{"plateid", 3}, {"p_eventid", 5}, {"p_girlid", 2}, {"p_ranknum", 10}, {"p_plateid", 4}};
    auto songLine = [&](const char* ranked, int value) {
        // Starts from a point-event line and swaps the points for the value this ranking is
        // ordered by, so the rest of the row is common to both kinds.
        json l = line(1, "S");
        l.erase("totaleventpoint");
        l[ranked] = value;
        l["teamid"] = 9;  // not a key of these rows
        l.update(plate);
        return l;
    };
    // The inner braces around the row do not begin with a text key, so nlohmann builds an array
    // from them, here with one element.
    const json clears = {{"status", "OK"}, {"totalcount", 8}, {"offset", 0}, {"count", 20},
                         {"clearcountranking", 3}, {"normalclearcountranking", {songLine("clearcount", 77)}}};
    // The extra 0 is an element that is no object; as on the event page, it becomes a row with the
    // full key set.
    const json highs = {{"status", "OK"}, {"totalcount", 9}, {"offset", 0}, {"count", 20},
                        {"highscoreranking", 4}, {"normalhighscoreranking", {songLine("highscore", 880000), 0}}};
    server.replyJson(apiPath("/normalranking/clearcountranking/"), clears.dump());
    server.replyJson(apiPath("/normalranking/highscoreranking/"), highs.dump());
    const Record params = {{"EVENT_ID", 0}, {"MUSIC_ID", 12}, {"DIFFICULTY", 3}, {"OFFSET", 0}, {"COUNT", 20}};
    sendAndSettle("/normalranking/clearcountranking/", [&] { ds()->getNormalClearCountRankingData(params); });
    sendAndSettle("/normalranking/highscoreranking/", [&] { ds()->getNormalHighScoreRankingData(params); });

    // Neither totaleventpoint nor teamid is listed: keys are picked from a fixed set, so the
    // teamid sent with each line must not appear in a row.
    const std::set<std::string> common = {"eventid",  "ranking",  "userid",    "username",  "userrank",
                                          "plateid",  "p_eventid", "p_girlid", "p_ranknum", "p_plateid",
                                          "lcharaid", "lcharalv",  "lcharastatus"};
    auto with = [&](const char* ranked) {
        std::set<std::string> keys = common;
        keys.insert(ranked);
        return keys;
    };
    ASSERT_EQ(ds()->getNormalClearCountRankings().size(), 1u);
    const Record clearRow = ds()->getNormalClearCountRankings()[0];
    EXPECT_EQ(keysOf(clearRow), with("clearcount"));
    EXPECT_EQ(clearRow.at("clearcount").asInt(), 77);
    EXPECT_EQ(clearRow.at("p_ranknum").asInt(), 10);
    ASSERT_EQ(ds()->getNormalHighScoreRankings().size(), 2u);
    EXPECT_EQ(keysOf(ds()->getNormalHighScoreRankings()[0]), with("highscore"));
    EXPECT_EQ(ds()->getNormalHighScoreRankings()[0].at("highscore").asInt(), 880000);
    EXPECT_EQ(keysOf(ds()->getNormalHighScoreRankings()[1]), with("highscore"));
    EXPECT_EQ(keysOf(ds()->getNormalClearCountRankingMetaData()),
              (std::set<std::string>{"totalcount", "offset", "count", "clearcountranking"}));
    // The two replies give different facts, 3 and 4 here and totals of 8 and 9, so a value stored
    // with the wrong ranking would be seen.
    EXPECT_EQ(ds()->getNormalClearCountRankingMetaData().at("clearcountranking").asInt(), 3);
    EXPECT_EQ(keysOf(ds()->getNormalHighScoreRankingMetaData()),
              (std::set<std::string>{"totalcount", "offset", "count", "highscoreranking"}));
    EXPECT_EQ(ds()->getNormalHighScoreRankingMetaData().at("highscoreranking").asInt(), 4);

    // A refused clear-count page leaves the high-score page as it was, and the reverse.
    server.replyJson(apiPath("/normalranking/clearcountranking/"), R"({"status":"NG_X"})");
    sendAndSettle("/normalranking/clearcountranking/", [&] { ds()->getNormalClearCountRankingData(); });
    layer->closeAlertPopup();
    EXPECT_TRUE(ds()->getNormalClearCountRankings().empty());
    EXPECT_EQ(ds()->getNormalHighScoreRankings().size(), 2u);
    EXPECT_EQ(ds()->getNormalHighScoreRankingMetaData().at("totalcount").asInt(), 9);
    server.replyJson(apiPath("/normalranking/clearcountranking/"), clears.dump());
    // The clear-count page is loaded again first, because the reverse check needs it filled when
    // the high-score page is emptied.
    sendAndSettle("/normalranking/clearcountranking/", [&] { ds()->getNormalClearCountRankingData(); });
    // An accepted reply without rows, not a refusal: it empties the high-score page too, but
    // reports completion.
    server.replyJson(apiPath("/normalranking/highscoreranking/"), R"({"status":"OK"})");
    sendAndSettle("/normalranking/highscoreranking/", [&] { ds()->getNormalHighScoreRankingData(); });
    EXPECT_TRUE(ds()->getNormalHighScoreRankings().empty());
    EXPECT_EQ(ds()->getNormalClearCountRankings().size(), 1u);
    EXPECT_EQ(ds()->getNormalClearCountRankingMetaData().at("totalcount").asInt(), 8);
    // Clear counts completed on the first load and the reload, not on the refusal. High scores
    // completed on the first load and on the reply without rows.
    EXPECT_EQ(count(layer->events, "onGetNormalClearCountRankingDataComplete"), 2);
    EXPECT_EQ(count(layer->events, "onGetNormalHighScoreRankingDataComplete"), 2);
}

}  // namespace
