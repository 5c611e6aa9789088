// What the development server keeps for its run: the friend relations the actions change, the
// cheers sent (each raises the idol's totals), the coop battle's score totals, the hand-over's
// continue codes and the one-use present codes. Bodies are the client's own (its body builders)
// or written as it writes them.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "net/DataServer.h"

using nlohmann::json;

namespace {

class RunStateTest : public devservertest::DevServerTest {
protected:
    static std::string id(const char* userId) { return json{{"searchuserid", userId}}.dump(); }
    // The user ids of a friend list reply.
    std::vector<std::string> listOf(const std::string& path) {
        std::vector<std::string> ids;
        const json reply = post(path, "");
        for (const json& entry : reply["friend"]) ids.push_back(entry["userid"]);
        return ids;
    }
    // The score report of a next live (a clear more of song 1), after which the same report of
    // that live counts again.
    void nextLive() {
        const json report = {{"eventid", "0"}, {"musicid", "1"}, {"difficulty", "2"}, {"highscore", "4567"},
                             {"clearcount", std::to_string(++lives)}, {"first", "0"}, {"autoplay", "0"}, {"os", "2"}};
        ASSERT_EQ(post("/music/send/", report.dump())["status"], "OK");
    }
    int lives = 0;
    json found(const char* userId) {
        const json reply = post("/friend/search/", id(userId));
        return reply["userinfo"][0];
    }
};

TEST_F(RunStateTest, FriendActionsChangeTheListsAndTheStatuses) {
    using Ids = std::vector<std::string>;
    // A request to a stranger: among the sent requests, and the stranger's statuses show it.
    EXPECT_EQ(found("123456")["requestingstatus"], "0");
    EXPECT_EQ(post("/friend/request/", id("123456"))["status"], "OK");
    EXPECT_EQ(listOf("/friend/requesting/"), Ids{"123456"});
    EXPECT_EQ(found("123456")["requestingstatus"], "1");
    EXPECT_EQ(found("123456")["requestedstatus"], "0");
    // Cancelled, it is gone.
    post("/friend/cancel/", id("123456"));
    EXPECT_TRUE(listOf("/friend/requesting/").empty());
    // The received request accepted: a friend, and no longer waiting.
    EXPECT_EQ(listOf("/friend/requested/"), Ids{"200000003"});
    post("/friend/accept/", id("200000003"));
    EXPECT_TRUE(listOf("/friend/requested/").empty());
    EXPECT_EQ(listOf("/friend/list/"), (Ids{"200000001", "200000002", "200000003"}));
    EXPECT_EQ(found("200000003")["requestedstatus"], "2");
    // A friend removed is not mutual any more for the best friends' check.
    post("/friend/remove/", id("200000001"));
    EXPECT_EQ(listOf("/friend/list/"), (Ids{"200000002", "200000003"}));
    const json checked = post("/friend/msearch/", R"({"searchusers": [{"searchuserid":"200000001"},{"searchuserid":"200000002"}]})");
    ASSERT_EQ(checked["userinfo"].size(), 2u);
    EXPECT_EQ(checked["userinfo"][0]["requestingstatus"], "0");
    EXPECT_EQ(checked["userinfo"][1]["requestingstatus"], "2");
    EXPECT_EQ(checked["userinfo"][1]["userexits"], true);
}

TEST_F(RunStateTest, ACheerSentRaisesTheIdolsRankings) {
    DataServer* ds = DataServer::getInstance();
    ds->getCheersEventRankingCharaParams = {{"EVENT_ID", 2}, {"GIRL_ID", 5}};
    ds->getCheersEventRankingGroupParams = {{"EVENT_ID", 2}};
    const json idolBefore = post("/cheers/rankingidol/", ds->cheersEventRankingCharaBody());
    const json send = {{"eventid", "2"}, {"groupid", "1"}, {"charaid", "5"},  {"score", "400"},    {"lcharaid", "1001"},
                       {"lcharalv", "1"}, {"lcharastatus", "0"}, {"time", "1700000000"}, {"totalpoint", "100"}};
    const json sent = post("/cheers/send/", send.dump());
    ASSERT_EQ(sent["status"], "OK");
    EXPECT_EQ(sent["score"], 400);
    EXPECT_EQ(sent["totalscore"], 500);  // the points before the live and the points given
    nextLive();
    EXPECT_EQ(post("/cheers/send/", send.dump())["totalscore"], 900);
    const json idolAfter = post("/cheers/rankingidol/", ds->cheersEventRankingCharaBody());
    EXPECT_EQ(idolAfter["tp"].get<long long>(), idolBefore["tp"].get<long long>() + 900);
    EXPECT_EQ(idolAfter["up"], 900);
    // The history holds the idol's points of the run.
    const json history = post("/cheers/usercheer/", R"({"eventid":"2", "st":"0", "stl":"3", "withAngel":"1"})");
    ASSERT_EQ(history["uc"].size(), 1u);
    EXPECT_EQ(history["uc"][0]["c"], 5);
    EXPECT_EQ(history["uc"][0]["p"], 900);
    // The ended event and an event not begun take no cheers.
    json ended = send;
    ended["eventid"] = "1";
    EXPECT_EQ(post("/cheers/send/", ended.dump())["status"], "NG_NO_EVENT");
}

TEST_F(RunStateTest, CoopScoresAddUpOnceThePlayerIsInTheRoom) {
    const std::string score = R"({"eventid":"1", "stamina":"10", "category_score_1": "1200", "category_score_2": "30",)"
                              R"( "category_score_3": "2", "lcharaid":"1001", "lcharalv":"1", "lcharavocal":"100",)"
                              R"( "lcharaperform":"100", "lcharavisual":"100", "lcharastatus":"0"})";
    EXPECT_EQ(post("/coop/send/", score)["status"], "INFO_NOT_ENTRY");
    DataServer::getInstance()->postCoopEventEntryParams = {{"EVENT_ID", 1}};
    ASSERT_EQ(post("/coop/entry/", DataServer::getInstance()->coopEventEntryBody())["status"], "OK");
    post("/coop/send/", score);
    nextLive();
    const json second = post("/coop/send/", score);
    EXPECT_EQ(second["status"], "OK");
    EXPECT_EQ(second["cid"], 1);
    EXPECT_EQ(second["cs1"], 1200.0);
    EXPECT_EQ(second["cs1t"], 2400.0);
    EXPECT_EQ(second["cs3t"], 4.0);
}

TEST_F(RunStateTest, AContinueCodeHandsTheUploadOverOnce) {
    const std::string code = post("/user/send/", R"({"data":{"db":{"userInfo":[{"ID":1}]}},"os":"2"})")["continueCode"];
    ASSERT_FALSE(code.empty());
    auto withCode = [&](const char* finish) { return json{{"cc", code}, {"finish", finish}, {"os", "2"}}.dump(); };
    EXPECT_EQ(post("/user/getcontinue/", R"({"os":"2"})")["flag"], 0);
    EXPECT_EQ(post("/user/migrarionfinish/", withCode("1"))["err"], 1);  // not handed over yet
    const json check = post("/user/continuecode/", withCode("0"));
    EXPECT_EQ(check["err"], 0);
    EXPECT_EQ(check["finish"], 0);
    const json done = post("/user/continuecode/", withCode("1"));
    EXPECT_EQ(done["finish"], 1);
    EXPECT_EQ(json::parse(done["db"].get<std::string>())["userInfo"][0]["ID"], 1);
    EXPECT_EQ(post("/user/migrarionfinish/", withCode("1"))["err"], 0);
    EXPECT_EQ(post("/user/getcontinue/", R"({"os":"2"})")["flag"], 1);  // the issuing device's data has moved
    EXPECT_EQ(post("/user/continuecode/", withCode("1"))["err"], 1);    // used up
    EXPECT_EQ(post("/user/continuecode/", json{{"cc", "NOPE"}, {"finish", "0"}, {"os", "2"}}.dump())["err"], 1);
}

TEST_F(RunStateTest, PresentCodesAndSupportPresents) {
    const json coins = post("/present/code/", R"({"presentcode":"SEVENLANE"})");
    EXPECT_EQ(coins["status"], "OK");
    EXPECT_EQ(coins["itemnum"], "1000");
    EXPECT_EQ(coins["once"], "1");
    EXPECT_EQ(post("/present/code/", R"({"presentcode":"SEVENLANE"})")["status"], "NG_ONCE");
    EXPECT_EQ(post("/present/code/", R"({"presentcode":"DEVTEST"})")["status"], "OK");
    EXPECT_EQ(post("/present/code/", R"({"presentcode":"DEVTEST"})")["status"], "OK");
    EXPECT_EQ(post("/present/code/", R"({"presentcode":"WRONG"})")["status"], "NG_CODE");
    // The grants, and the uploaded currency-log rows confirmed by id.
    const json support = post("/present/support/", R"({"os":"2","l":[{"ID":"7","EVENT":"LIVE","EVENT_ID":"1",)"
                                                   R"("CANDY":"0","CHANGE_CANDY":"0","TOTAL_CANDY":"0","USED_CANDY":"0",)"
                                                   R"("CANDY_F":"10","CHANGE_CANDY_F":"-5","TOTAL_CANDY_F":"15",)"
                                                   R"("USED_CANDY_F":"5","SYSTEM_FIRST_TIME":"1700000000"}]})");
    EXPECT_EQ(support["presentsupport"].size(), 2u);
    EXPECT_EQ(support["d"], json::parse(R"([{"id":7}])"));
}

}  // namespace
