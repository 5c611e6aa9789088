// The cheer ranking endpoints against the loopback game server: the bodies, the delayed overlay,
// the caller's event names, reply rows under their long names, and the cheer send's player-data
// writes with its point rewards.
#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "support/RowHelpers.h"

namespace {

using namespace nettest;
using nlohmann::json;
using testsupport::ScriptedReply;
using testsupport::textAt;
using userdb::UserDb;

// A reply the server holds back until release() (or the end of the test).
class HeldReply {
public:
    // The handler takes copies of the body and of the shared future, so it keeps no reference to
    // this object or to the constructor's arguments. A shared future is used because a plain one
    // can't be copied into the handler and can be read just once; with the shared one, a second
    // request on the path finds it ready after the release.
    HeldReply(testsupport::GameServer& server, const std::string& path, std::string body) {
        std::shared_future<void> released = release_.get_future().share();
        server.onRequest(path, [released, body](const testsupport::ReceivedRequest&) {
            released.wait();
            return ScriptedReply::json(body);
        });
    }
    // An ASSERT that fails leaves the test body early, before its explicit release(). The
    // destructor then lets the waiting handler go on, so the server isn't left blocked inside a
    // request.
    ~HeldReply() { release(); }
    // A promise accepts its value once, and a second set_value() throws. The flag makes a repeated
    // call harmless, which matters because a test calls release() itself and the destructor calls
    // it again.
    void release() {
        if (!released_) release_.set_value();
        released_ = true;
    }

private:
    std::promise<void> release_;
    bool released_ = false;
};

// Gives each test the same starting point: one leader card, one team, and master tables in which
// event 3 has pickups and point rewards. The helpers below are written around event 3 and idol 12,
// so a changed row in SetUp() shifts the expected bodies and reward counts of several tests.
class CheerTest : public NetTest {
protected:
    // The base class goes first, since the content tables and the helpers used here come from it.
    // The team and card tables are then emptied, so that the leader card in a request body can
    // only be the one added below.
    void SetUp() override {
        NetTest::SetUp();
        UserDb::write("DELETE FROM userParty");
        UserDb::write("DELETE FROM userChara");
        // 11 is the id under which the team refers to the card. The other three values return in
        // the request bodies as lcharaid 101, lcharalv 40 and lcharastatus 1.
        addCard({11, 101, 40, 1});
        addTeam(1, 1, 11);
        // Event 3 picks up idols 4 and 7; event 5's pickup type has no rows.
        content->writeTable("master_ranking_event.json",
                            json::array({{{"ID", 3}, {"PICKUP_TYPE", 2}, {"POINTUSER_REWARD", 9}},
                                         {{"ID", 5}, {"PICKUP_TYPE", 6}, {"POINTUSER_REWARD", 0}}}));
        // Event 3 has pickup type 2, and the two rows with ID 2 stand on either side of a row with
        // ID 1. A body listing [4,7] therefore shows both that the rows are filtered by type and
        // that they keep the table's order; idol 9 must not appear.
        content->writeTable(
            "master_pickup_type.json",
            json::array({{{"ID", 2}, {"GIRL_ID", 4}}, {{"ID", 1}, {"GIRL_ID", 9}}, {{"ID", 2}, {"GIRL_ID", 7}}}));
        // Event 3 points to reward group 9, which is the ID that reward() writes. The last row
        // belongs to group 8 and lies at 200, below the totals of 300 used later, so a grant that
        // ignored the group would add a threshold and break the counts.
        content->writeTable("master_pointuser_reward.json",
                            json::array({reward(100, 0, 1, 3000),
                                         reward(300, 1, 4, 2),
                                         reward(300, 5, 12, 1),
                                         reward(500, 0, 2, 50),
                                         {{"ID", 8}, {"POINT", 200}, {"ITEM_TYPE", 0}}}));
    }
    // Builds a row of reward group 9 only. Two rows may share a point, as the two at 300 do: they
    // become two presents but a single threshold row.
    static json reward(int point, int type, int item, int num) {
        return {{"ID", 9},         {"POINT", point},      {"ITEM_TYPE", type},         {"ITEM_ID", item},
                {"ITEM_NUM", num}, {"TITLE", "応援報酬"}, {"MESSAGE", "スターPt.達成"}};
    }
    static DataUser* du() { return DataUser::getInstance(); }
    // Stores the player's own points for one idol in one event. The idol ranking sends the row of
    // its idol, while the group ranking and the rewards work with the sum over the event's idols.
    static void cheerPoints(int event, int girl, int point) {
        du()->userCheerPoint_insert({{"EVENT_ID", event}, {"GIRL_ID", girl}, {"POINT", point}, {"FINAL_RANK", 0}});
    }
    // Returns the text the server received, so the tests compare the body character by character,
    // spacing and quoting included.
    std::string idolBody(const Record& params) {
        return sent("/cheers/rankingidol/", &DataServer::getCheersEventRankingChara, params);
    }
    std::string groupBody(const Record& params) {
        return sent("/cheers/rankingtotal/", &DataServer::getCheersEventRankingGroup, params);
    }
    // One cheer send answered with the reply.
    void cheer(const json& reply) {
        // The request names event 3 and idol 12, but what gets stored follows the ids and the
        // total in the reply. A test can thus file points under another event by changing the
        // reply alone.
        sent("/cheers/send/", &DataServer::getCheersEventSend, {{"EVENT_ID", 3}, {"GIRL_ID", 12}}, reply.dump());
    }
    // "totalscore" is the idol's whole total after the send, and it replaces the stored points.
    // "score" is the amount of this one send and ends up as "sendpoint", so it stays at 50
    // whatever the total is.
    static json sendReply(int totalScore) {
        return {{"status", "OK"}, {"score", 50}, {"totalscore", totalScore}, {"eventid", 3}, {"charaid", 12}};
    }
    // Presents are looked up by a text key made of "R_PT_" and the event, plus the threshold as
    // the event id. A present for reaching 300 in event 3 is found under "R_PT_3" and "300".
    static RecordList presents(const std::string& threshold) { return du()->userPresent_get("R_PT_3", threshold); }
    // The record of thresholds already dealt with, kept apart from the presents. Several tests
    // check both, because either one can stop a second grant.
    static RecordList thresholds() { return du()->userRankingEventPointReward_get(3); }
};

// ------------------------------------------------------------------------------------ summary

TEST_F(CheerTest, SummaryPastesTheFragmentsAndShowsItsOverlayLateUnlessAskedAtOnce) {
    const std::string path = apiPath("/cheers/rankingsummary/");
    {
        // The reply has to wait, or the request could finish and take the overlay away before its
        // delay has passed. The inner scope also ends the hold before the path gets its next
        // reply.
        HeldReply held(server, path, R"({"status":"OK"})");
        // GIRLS and EVENTS are ready-made JSON text and not values to be encoded. They land
        // between the brackets of "pglist" and "elist" just as they are given.
        ds()->getCheersEventSummary(
            {{"EVENT_ID", 5}, {"GIRLS", R"({"eid":5,"gid":2,"up":10})"}, {"EVENTS", R"({"eid":5,"up":10})"}});
        engine::Node* overlay = layer->getChildByTag(OverlayTag::kLoading);
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->isVisible());
        // The two steps bracket the delay: still hidden after 0.45 s, visible after 0.55 s in
        // total. A change of the delay beyond these bounds makes one of the two checks fail.
        stepSeconds(0.45);
        EXPECT_FALSE(overlay->isVisible());
        stepSeconds(0.1);
        EXPECT_TRUE(overlay->isVisible());
        // Must come before the wait for the event, since the completion can't arrive while the
        // server still holds the reply.
        held.release();
        ASSERT_TRUE(waitEvent("onGetCheersEventSummaryComplete"));
    }
    EXPECT_EQ(server.lastRequest(path).body,
              R"({"eventid":"5","eget":[],"pglist":[{"eid":5,"gid":2,"up":10}],"elist":[{"eid":5,"up":10}]})");
    // The overlay node is removed on completion and not merely hidden, so a lookup by its tag
    // finds nothing.
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);

    server.replyJson(path, R"({"status":"OK"})");
    // LOADING 1 skips the delay: the overlay is checked right after the call, with no step of time
    // in between. Empty fragments leave empty arrays in the body.
    ds()->getCheersEventSummary({{"EVENT_ID", 5}, {"GIRLS", ""}, {"EVENTS", ""}, {"LOADING", 1}});
    ASSERT_NE(layer->getChildByTag(OverlayTag::kLoading), nullptr);
    EXPECT_TRUE(layer->getChildByTag(OverlayTag::kLoading)->isVisible());
    ASSERT_TRUE(waitEvent("onGetCheersEventSummaryComplete", 2));
    EXPECT_EQ(server.lastRequest(path).body, R"({"eventid":"5","eget":[],"pglist":[],"elist":[]})");
}

TEST_F(CheerTest, SummaryEventIsTheCallersAndTheRowsTakeTheLongNames) {
    const std::string path = "/cheers/rankingsummary/";
    // The rows carry misleading neighbours on purpose. An event row has "status" 2 beside "st" 9,
    // and a totals row has "st" 1 beside "status" 4, so reading the wrong key of the pair shows up
    // in the comparison.
    const json reply = {
        {"status", "OK"},
        {"date", {{"y", 2024}}},
        // The weekly and monthly rankings' place, idol, group and points are kept too (0 when missing).
        {"events", {{{"ei", 5}, {"status", 2}, {"st", 9}, {"ranking", 3}, {"charaid", 7}, {"groupid", 2},
                     {"totaleventpoint", 450}}}},
        {"list", {{{"ei", 5}, {"gi", 2}, {"tp", 9000}, {"st", 3}, {"bs", 20}}, {{"ei", 5}, {"gi", 4}, {"tp", 10}}}},
        {"totalpoints", {{{"up", 70}, {"rk", 8}, {"ei", 5}, {"st", 1}, {"status", 4}}}},
    };
    sent(path, &DataServer::getCheersEventSummary,
         {{"EVENT_ID", 5}, {"CALLBACK", "onGetCheersEventSummaryComplete4History"}}, reply.dump());
    // The comparison covers the whole event list, so it also proves that the default name isn't
    // sent in addition to the caller's.
    EXPECT_EQ(layer->events, std::vector<std::string>{"onGetCheersEventSummaryComplete4History"});
    // The four ranking fields that idol rows and total rows carry as well. These rows don't have
    // them in the reply, so they are expected as 0 and not as absent keys.
    const Record none = {{"ranking", 0}, {"charaid", 0}, {"groupid", 0}, {"totaleventpoint", 0}};
    // Takes the row by value and returns the merged copy, which lets the expected rows below be
    // written as literals with the four zero fields added.
    auto with = [](Record row, const Record& more) {
        for (const auto& [key, value] : more) row[key] = value;
        return row;
    };
    // Here "status" comes from the key of the same name, giving 2; the "st" of 9 is not used. The
    // per-event totals further down do it the other way round.
    EXPECT_EQ(ds()->getCheersEventSummaryMCBData(),
              (RecordList{{{"eventid", 5}, {"status", 2}, {"ranking", 3}, {"charaid", 7}, {"groupid", 2},
                           {"totaleventpoint", 450}}}));
    const RecordList idols = ds()->getCheersEventSummaryWCData();
    ASSERT_EQ(idols.size(), 2u);
    EXPECT_EQ(idols[0],
              with({{"eventid", 5}, {"girlid", 2}, {"totalpoint", 9000}, {"stage", 3}, {"bonus", 20}}, none));
    // This idol has neither "st" nor "bs" in the reply. Its stage and bonus are 0, and the row is
    // kept.
    EXPECT_EQ(idols[1], with({{"eventid", 5}, {"girlid", 4}, {"totalpoint", 10}, {"stage", 0}, {"bonus", 0}}, none));
    // The per-event totals take "status" from "st"; no "userpoints" leaves its rows empty.
    EXPECT_EQ(ds()->getCheersEventSummaryMGBData(),
              (RecordList{with({{"userpoint", 70}, {"userrank", 8}, {"eventid", 5}, {"status", 1}}, none)}));
    EXPECT_TRUE(ds()->getCheersEventSummaryMGData().empty());
    // The reply does hold a "date", but as a single object and not as an array of rows, and no
    // date rows come of it.
    EXPECT_TRUE(ds()->getCheersEventSummaryDateData().empty());
    EXPECT_TRUE(ds()->getCheersEventSummaryDateBData().empty());
    EXPECT_TRUE(ds()->getCheersEventSummaryMCData().empty());
    EXPECT_TRUE(ds()->getCheersEventSummaryWCBData().empty());

    // An empty name is the default; it is read from the params when the reply arrives.
    sent(path, &DataServer::getCheersEventSummary, {{"EVENT_ID", 5}, {"CALLBACK", ""}});
    EXPECT_EQ(layer->events.back(), "onGetCheersEventSummaryComplete");
}

// Runs through three requests: a good reply that fills the rows, a refused token that empties
// them, and the replay after the token is renewed. Bodies two and three must match, because the
// replay has to send the parameters of the refused call and not default ones.
TEST_F(CheerTest, SummaryStaleTokenEmptiesTheRowsAndTheReplaySendsTheSameBody) {
    const std::string path = apiPath("/cheers/rankingsummary/");
    const Record params = {{"EVENT_ID", 5}, {"GIRLS", R"({"eid":5,"gid":2,"up":10})"}, {"EVENTS", ""}};
    // One row in each of the four arrays, so that the later checks for empty lists have something
    // to lose.
    sent("/cheers/rankingsummary/", &DataServer::getCheersEventSummary, params,
         R"({"status":"OK","list":[{"ei":5}],"events":[{"ei":5}],"totalpoints":[{"ei":5}],"userpoints":[{"ei":5}]})");
    ASSERT_EQ(ds()->getCheersEventSummaryWCData().size(), 1u);

    // The renewal fails first, so the emptied rows can be seen before the replay.
    server.reply(apiPath("/token/get/"), ScriptedReply::json("", 500));
    server.replyJson(path, R"({"status":"NG_TOKEN"})");
    // Called without parameters, the sender uses those of the previous call again. The body
    // checked at the end still has event 5 and the idol fragment.
    sendAndSettle("/cheers/rankingsummary/", [&] { ds()->getCheersEventSummary(); });
    ASSERT_TRUE(waitAlert());
    EXPECT_TRUE(ds()->getCheersEventSummaryWCData().empty());
    EXPECT_TRUE(ds()->getCheersEventSummaryMCBData().empty());
    EXPECT_TRUE(ds()->getCheersEventSummaryMGData().empty());
    EXPECT_TRUE(ds()->getCheersEventSummaryMGBData().empty());
    // The kind of the refused request is remembered, and it is what decides which sender runs
    // again once there is a new token.
    EXPECT_EQ(ds()->pendingRequestKind, RequestKind::kGetCheersEventSummary);

    server.replyJson(apiPath("/token/get/"),
                     pairReply({{"token_key", "token", "NEW"}, {"secret_token_key", "secret_token", "S"}}));
    server.replyJson(path, R"({"status":"OK","list":[{"ei":6}]})");
    // The tap starts the renewal again, which now succeeds, and the summary is then replayed
    // without a further call from the test.
    tapAlertOk();
    ASSERT_TRUE(waitEvent("onGetCheersEventSummaryComplete", 2));
    EXPECT_EQ(ds()->getCheersEventSummaryWCData().size(), 1u);
    const auto requests = server.requestsTo(path);
    // One request for the first load, one refused and one replayed. The assertion also guards the
    // indexing of requests[2] below.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].body, requests[1].body);
    EXPECT_EQ(requests[2].body, R"({"eventid":"5","eget":[],"pglist":[{"eid":5,"gid":2,"up":10}],"elist":[]})");
}

// ------------------------------------------------------------------------------------ rankings

TEST_F(CheerTest, RankingBodiesCarryTheOwnPointsLeaderCardPickupsAndPlate) {
    // Event 3 holds 250 + 50 = 300 points, so the idol body must say 250 and the group body 300.
    // The 999 points belong to event 4 and would spoil either number if the event were not
    // respected.
    cheerPoints(3, 12, 250);
    cheerPoints(3, 13, 50);
    cheerPoints(4, 12, 999);
    const std::string card = R"("lcharaid":"101", "lcharalv":"40", "lcharastatus":"1")";
    // Ends with the closing brace, so this piece has to be the last one in each expected body.
    const std::string noPlate = R"("p_eventid":"0", "p_girlid":"0", "p_ranknum":"0", "p_plateid":"0"})";
    EXPECT_EQ(idolBody({{"EVENT_ID", 3}, {"GIRL_ID", 12}}),
              R"({"eventid":"3", "girlid":"12", "point":"250", )" + card + ", " + noPlate);
    // The group body has no idol id, and its points are the event's sum of 300. The pickup ids are
    // bare numbers in an array, while the other values are quoted.
    EXPECT_EQ(groupBody({{"EVENT_ID", 3}}),
              R"({"eventid":"3", "point":"300", )" + card + R"(, "pgids":[4,7], )" + noPlate);
    // No pickup rows, or no event at all: an empty bare array; no cheer points: "0".
    EXPECT_EQ(groupBody({{"EVENT_ID", 5}}), R"({"eventid":"5", "point":"0", )" + card + R"(, "pgids":[], )" + noPlate);
    // Event 77 has no master row at all, and the request is still sent, in the same shape as for
    // an event without pickups.
    EXPECT_EQ(groupBody({{"EVENT_ID", 77}}),
              R"({"eventid":"77", "point":"0", )" + card + R"(, "pgids":[], )" + noPlate);

    // Read again at every send: an active plate, and no team at all (the card's values 0).
    du()->userPlateItem_insert({{"EVENT_ID", 7}, {"GIRL_ID", 2}, {"PLATE_ID", 4}, {"RANK_NUM", 10}, {"ACTIVE", 1}});
    UserDb::write("DELETE FROM userParty");
    // The plate was won in event 7 and goes out with a ranking request for event 3: the active
    // plate is chosen without regard to the requested event. With no team left, the three card
    // values turn to "0" and the keys stay.
    EXPECT_EQ(idolBody({{"EVENT_ID", 3}, {"GIRL_ID", 13}}),
              R"({"eventid":"3", "girlid":"13", "point":"50", "lcharaid":"0", "lcharalv":"0", "lcharastatus":"0", )"
              R"("p_eventid":"7", "p_girlid":"2", "p_ranknum":"10", "p_plateid":"4"})");
}

TEST_F(CheerTest, RankingRowsAndTheDelayedOverlay) {
    const json player = {{"ranking", 2},      {"totalPoint", 900}, {"userinfoid", 31}, {"userid", "U9"},
                         {"username", "Aoi"}, {"userrank", 80},    {"plateid", 3},     {"p_eventid", 1},
                         {"lcharaid", 55},    {"lcharalv", 60},    {"lcharastatus", 1}, {"totaleventpoint", 700}};
    // The total is read from "totalPoint" with a capital P. This copy has it in lower case, so the
    // row survives but its total becomes 0.
    json misspelt = player;
    misspelt.erase("totalPoint");
    misspelt["totalpoint"] = 900;
    const json idolReply = {
        {"status", "OK"}, {"ei", 3}, {"gi", 12}, {"tp", 5000},           {"vp", 5100},
        {"up", 250},      {"st", 2}, {"bs", 10}, {"listself", {player}}, {"listtop", {player, misspelt}},
        {"wcrank", 4},    {"wcpoint", 800}, {"mcrank", 9}, {"mupoint", 30}};
    server.replyJson(apiPath("/cheers/rankingidol/"), idolReply.dump());
    ds()->getCheersEventRankingChara({{"EVENT_ID", 3}, {"GIRL_ID", 12}});
    ASSERT_NE(layer->getChildByTag(OverlayTag::kLoading), nullptr);
    EXPECT_FALSE(layer->getChildByTag(OverlayTag::kLoading)->isVisible());
    ASSERT_TRUE(waitEvent("onGetCheersEventRankingCharaComplete"));
    settle();

    // The source row has just one of the plate fields, "p_eventid". The other three appear as 0,
    // so a screen can read the keys without testing for them.
    const Record row = {{"ranking", 2},      {"totalpoint", 900}, {"userinfoid", 31}, {"userid", "U9"},
                        {"username", "Aoi"}, {"userrank", 80},    {"plateid", 3},     {"p_eventid", 1},
                        {"p_girlid", 0},     {"p_ranknum", 0},    {"p_plateid", 0},   {"lcharaid", 55},
                        {"lcharalv", 60},    {"lcharastatus", 1}, {"totaleventpoint", 700}};
    // "listself" fills the list with "Weekly" in its getter's name, and "listtop" the one with
    // "Monthly". The names don't say so; the row counts of one and two do.
    EXPECT_EQ(ds()->getCheersEventRankingWeeklyUserListData(), RecordList{row});
    const RecordList top = ds()->getCheersEventRankingMonthlyUserListData();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[1].at("totalpoint").asInt(), 0);
    // The whole map is compared, so a missing value must show as 0: the reply has neither
    // "wupoint" nor "mcpoint".
    EXPECT_EQ(ds()->getCheersEventRankingCharaData(), (Record{{"eventid", 3},
                                                              {"girlid", 12},
                                                              {"totalpoint", 5000},
                                                              {"virtualpoint", 5100},
                                                              {"userpoint", 250},
                                                              {"stage", 2},
                                                              {"bonus", 10},
                                                              {"wcrank", 4},
                                                              {"wcpoint", 800},
                                                              {"wupoint", 0},
                                                              {"mcrank", 9},
                                                              {"mcpoint", 0},
                                                              {"mupoint", 30}}));

    // The idol rows inside "userpoints" use "gid" here, unlike the "gi" at the top level of the
    // idol reply. The second row has "gi" on purpose and loses its idol id, which becomes 0.
    const json groupReply = {
        {"status", "OK"},
        {"ei", 3},
        {"bs", 5},
        {"up", 300},
        {"tp", 1},
        {"mgrank", 21},
        {"mgpoint", 99},
        {"listself", {player}},
        {"listtop", json::array()},
        {"userpoints", {{{"gid", 12}, {"up", 250}, {"tp", 5000}, {"st", 2}, {"bs", 10}}, {{"gi", 13}, {"up", 50}}}}};
    // The caller's name replaces the default for the group ranking too. The name given speaks of
    // the idol ranking, and it is passed on unchanged.
    sent("/cheers/rankingtotal/", &DataServer::getCheersEventRankingGroup,
         {{"EVENT_ID", 3}, {"CALLBACK", "onGetCheersEventRankingCharaCompleteToResult"}}, groupReply.dump());
    EXPECT_EQ(layer->events.back(), "onGetCheersEventRankingCharaCompleteToResult");
    EXPECT_EQ(count(layer->events, "onGetCheersEventRankingGroupComplete"), 0);
    // The reply's "tp" of 1 has no place in this map; its six fields are the ones counted again
    // after the failed send at the end of the test.
    EXPECT_EQ(ds()->getCheersEventRankingGroupData(),
              (Record{{"eventid", 3}, {"bonus", 5}, {"userpoint", 300}, {"mgrank", 21}, {"mgpoint", 99}, {"mupoint", 0}}));
    EXPECT_EQ(ds()->getCheersEventRankingGroupWeeklyUserListData(), RecordList{row});
    EXPECT_TRUE(ds()->getCheersEventRankingGroupTotalUserListData().empty());
    EXPECT_EQ(ds()->getCheersEventRankingGroupMonthlyUserListData(),
              (RecordList{{{"girlid", 12}, {"userpoint", 250}, {"totalpoint", 5000}, {"stage", 2}, {"bonus", 10}},
                          {{"girlid", 0}, {"userpoint", 50}, {"totalpoint", 0}, {"stage", 0}, {"bonus", 0}}}));

    // An error status empties the idol ranking; a transport failure keeps the group's.
    resent("/cheers/rankingidol/", &DataServer::getCheersEventRankingChara, R"({"status":"NG_DB"})");
    layer->closeAlertPopup();
    EXPECT_TRUE(ds()->getCheersEventRankingCharaData().empty());
    EXPECT_TRUE(ds()->getCheersEventRankingMonthlyUserListData().empty());
    server.reply(apiPath("/cheers/rankingtotal/"), ScriptedReply::json("", 503));
    // A 503 brings no reply to read, so the six fields and the two idol rows from the last good
    // reply stay for the screen to show.
    sendAndSettle("/cheers/rankingtotal/", [&] { ds()->getCheersEventRankingGroup(); });
    layer->closeAlertPopup();
    EXPECT_EQ(ds()->getCheersEventRankingGroupData().size(), 6u);
    EXPECT_EQ(ds()->getCheersEventRankingGroupMonthlyUserListData().size(), 2u);
}

// ------------------------------------------------------------------------------------ cheer send

TEST_F(CheerTest, SendBodyAndTheIdolsPointsMirrorTheServersTotal) {
    // The body is compared with this exact second, so the clock must not move between this line
    // and the send.
    const long long t = static_cast<long long>(engine::Clock::now());
    // The total of 300 is what the caller believes, and it goes into the body as it is. The reply
    // answers with 250, and that is the value stored.
    const Record params = {
        {"EVENT_ID", 3}, {"GROUP_ID", 1}, {"GIRL_ID", 12}, {"SCORE", 50}, {"CURRENT_TOTAL_POINT", 300}};
    const std::string body = sent("/cheers/send/", &DataServer::getCheersEventSend, params, sendReply(250).dump());
    EXPECT_EQ(body, R"({"eventid":"3", "groupid":"1", "charaid":"12", "score":"50", "lcharaid":"101", )"
                    R"("lcharalv":"40", "lcharastatus":"1", "time":")" +
                        std::to_string(t) + R"(", "totalpoint":"300"})");
    // There was no row for this idol before, so the send has inserted one, with the reply's total
    // as its points and a final rank of 0.
    Record row = du()->userCheerPoint_get(3, 12);
    EXPECT_EQ(textAt(row, "POINT"), "250");
    EXPECT_EQ(textAt(row, "FINAL_RANK"), "0");
    EXPECT_EQ(ds()->getCheersEventSendData(), (Record{{"sendpoint", 50}}));
    EXPECT_EQ(count(layer->events, "onGetCheersEventSendComplete"), 1);

    // The second gift changes only the points of that row (the rank stays as it was).
    row["FINAL_RANK"] = 7;
    // Puts a rank other than 0 into the row first. A send that wrote the whole row anew would set
    // it back to 0, and the check for 7 would catch that.
    du()->userCheerPoint_update(row);
    json second = sendReply(300);
    second["userpoints"] = {{{"up", 300}, {"rk", 4}}};
    second["totalpoints"] = {{{"up", 300}, {"rk", 9}}, {{"rk", 1}}};
    cheer(second);
    const RecordList rows = du()->userCheerPoint_get(3);
    ASSERT_EQ(rows.size(), 1u);
    // The same ID and a single row show an update in place, not a delete and insert.
    EXPECT_EQ(textAt(rows[0], "ID"), textAt(row, "ID"));
    // The reply's total replaces the old value; adding it to the 250 already there would give 550.
    EXPECT_EQ(textAt(rows[0], "POINT"), "300");
    EXPECT_EQ(textAt(rows[0], "FINAL_RANK"), "7");
    EXPECT_EQ(ds()->getCheersEventSendUserResult(), (RecordList{{{"userpoint", 300}, {"userrank", 4}}}));
    // The second row has a rank but no points, and is kept with 0 points.
    EXPECT_EQ(ds()->getCheersEventSendTotalResult(),
              (RecordList{{{"userpoint", 300}, {"userrank", 9}}, {{"userpoint", 0}, {"userrank", 1}}}));
}

TEST_F(CheerTest, EndedEventShowsTheNoticeAndWritesNothing) {
    // The reply carries a total, an event and an idol as a good one would. The status alone must
    // keep them from being stored.
    cheer({{"status", "NG_NO_EVENT"}, {"totalscore", 250}, {"eventid", 3}, {"charaid", 12}});
    EXPECT_EQ(layer->popupDescription["type"].asInt(), 0);
    EXPECT_EQ(textAt(layer->popupDescription, "title"), "イベント終了");
    EXPECT_EQ(textAt(layer->popupDescription, "message"), "このイベントは終了しましたので\nスターPt.は送信できません");
    EXPECT_EQ(textAt(layer->popupDescription, "positiveSelector"), "onGetCheersEventSendIsOver");
    // The ended event uses the notice popup with its own button event, and the general alert
    // overlay must not appear as well.
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_TRUE(du()->userCheerPoint_get(3).empty());
    EXPECT_TRUE(ds()->getCheersEventSendData().empty());
    EXPECT_EQ(count(layer->events, "onGetCheersEventSendComplete"), 0);
}

// Rewards are measured against the sum over the event's idols, not against the idol cheered for.
// Idol 13 has 50 and the reply sets idol 12 to 250, so the total is 300: it reaches the points 100
// and 300 but not 500.
TEST_F(CheerTest, RewardsReachedByTheEventTotalBecomePresentsOnce) {
    cheerPoints(3, 13, 50);
    // Marks 100 as already granted without filing a present for it. If the present list stays
    // empty at 100, the threshold row was enough to prevent a second grant.
    du()->userRankingEventPointReward_insert(
        {{"EVENT_ID", 3}, {"POINT", 100}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", 1}});
    cheer(sendReply(250));  // the event total becomes 300

    const RecordList at300 = presents("300");
    ASSERT_EQ(at300.size(), 2u);
    EXPECT_EQ(textAt(at300[0], "ITEM_TYPE"), "1");
    EXPECT_EQ(textAt(at300[0], "ITEM_ID"), "4");
    EXPECT_EQ(textAt(at300[0], "ITEM_NUM"), "2");
    EXPECT_EQ(textAt(at300[1], "ITEM_TYPE"), "5");
    // For item type 5 the table's item 12 becomes the pair [0,12], and the amount is the threshold
    // of 300 in place of the table's 1. The type 1 reward before it keeps its id and amount.
    EXPECT_EQ(textAt(at300[1], "ITEM_ID"), "[0,12]");
    EXPECT_EQ(textAt(at300[1], "ITEM_NUM"), "300");
    EXPECT_EQ(textAt(at300[1], "TITLE"), "応援報酬");
    EXPECT_EQ(textAt(at300[1], "STATUS"), "0");
    EXPECT_EQ(textAt(at300[1], "SYSTEM_FIRST_TIME"), std::to_string(engine::Clock::now()));
    EXPECT_TRUE(presents("100").empty());
    EXPECT_TRUE(presents("500").empty());
    const RecordList reached = thresholds();
    // The row at 100 from the setup plus one at 300. The two rewards at 300 share one threshold
    // row.
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(textAt(reached[1], "POINT"), "300");
    EXPECT_EQ(textAt(reached[1], "STATUS"), "1");
    EXPECT_EQ(textAt(reached[1], "SYSTEM_FIRST_TIME"), std::to_string(engine::Clock::now()));

    // Reaching 500 with a present already filed there (received or not): nothing more.
    du()->userPresent_insert({{"EVENT", "R_PT_3"},
                              {"EVENT_ID", 500},
                              {"TITLE", ""},
                              {"MESSAGE", ""},
                              {"ITEM_TYPE", "0"},
                              {"ITEM_ID", "2"},
                              {"ITEM_NUM", "50"},
                              {"STATUS", 9},
                              {"SYSTEM_FIRST_TIME", 1},
                              {"SYSTEM_ACCESS_TIME", 1}});
    // 450 for idol 12 and 50 for idol 13 make exactly 500, so reaching a threshold counts, not
    // just passing it. The present already filed stops the grant, and no threshold row is written
    // for 500 either.
    cheer(sendReply(450));
    EXPECT_EQ(presents("500").size(), 1u);
    EXPECT_EQ(thresholds().size(), 2u);
    EXPECT_EQ(presents("300").size(), 2u);
    EXPECT_EQ(count(layer->events, "onGetCheersEventSendComplete"), 2);
}

TEST_F(CheerTest, RefusedPresentLeavesNoThresholdAndTheNoticeFilesTheSameRewardsOnce) {
    ASSERT_TRUE(refusePresentInserts(true));
    // No other idol has points here, so the total is 300 and two thresholds are due: one present
    // at 100 and two at 300. None can be inserted while the refusal is on.
    cheer(sendReply(300));
    // The player is told: the save-failure notice, whose button stores the kept reply.
    EXPECT_EQ(count(layer->events, "onGetCheersEventSendComplete"), 0);
    EXPECT_EQ(textAt(layer->popupDescription, "title"), "保存エラー");
    // The reply's rows go together: nothing of it is stored, its own point row neither.
    EXPECT_TRUE(du()->userCheerPoint_get(3, 12).empty());
    EXPECT_TRUE(thresholds().empty());
    EXPECT_TRUE(du()->userPresent_get("R_PT_3", "100").empty());
    EXPECT_TRUE(presents("300").empty());
    // Still no room: the notice again, and still nothing stored.
    tapNoticeOk();
    EXPECT_EQ(textAt(layer->popupDescription, "title"), "保存エラー");
    // The popup must stay open after a retry that failed, or the player would have no button left
    // to try again with.
    EXPECT_TRUE(layer->isPopupOpen);
    EXPECT_TRUE(du()->userCheerPoint_get(3, 12).empty());

    ASSERT_TRUE(refusePresentInserts(false));
    // Counted before the tap, because the send has already happened once. An equal count
    // afterwards shows that the kept reply was stored without asking the server to add the points
    // again.
    const size_t sends = server.requestCount(apiPath("/cheers/send/"));
    tapNoticeOk();
    EXPECT_EQ(server.requestCount(apiPath("/cheers/send/")), sends) << "the retry stores; it sends nothing";
    // The completion event is held back until the rows are stored, so it comes once, after the
    // successful retry.
    EXPECT_EQ(count(layer->events, "onGetCheersEventSendComplete"), 1);
    EXPECT_EQ(textAt(du()->userCheerPoint_get(3, 12), "POINT"), "300");
    // The same reply once more files nothing twice.
    cheer(sendReply(300));
    EXPECT_EQ(du()->userPresent_get("R_PT_3", "100").size(), 1u);
    EXPECT_EQ(presents("300").size(), 2u);
    ASSERT_EQ(thresholds().size(), 2u);
    EXPECT_EQ(textAt(thresholds()[0], "POINT"), "100");
    EXPECT_EQ(textAt(thresholds()[1], "POINT"), "300");
}

TEST_F(CheerTest, EveryRefusedWriteOfACheerSendShowsTheSaveNoticeAndItsRetryFilesItOnce) {
    // Adds 50 to the reply's 300. The sum of 350 still reaches 100 and 300 and stays under 500, so
    // the expected rewards are those of the test before.
    cheerPoints(3, 13, 50);
    // The reply and the send are passed as functions, so that the sweep can run them itself. The
    // checks after it look at the end state, where a retried write must not have left a double
    // present or threshold.
    sweepReplyWrites([&] { server.replyJson(apiPath("/cheers/send/"), sendReply(300).dump()); },
                     [&] { ds()->getCheersEventSend({{"EVENT_ID", 3}, {"GIRL_ID", 12}}); },
                     "onGetCheersEventSendComplete");
    EXPECT_EQ(textAt(du()->userCheerPoint_get(3, 12), "POINT"), "300");
    EXPECT_EQ(presents("300").size(), 2u);
    EXPECT_EQ(thresholds().size(), 2u);
}

TEST_F(CheerTest, EventMissingFromTheMasterDataGrantsNothing) {
    // The request says event 3, the reply says 44, and the points are filed under 44. 900 would
    // pass each reward point in the table, but without a master row there is no reward group to
    // look in.
    cheer({{"status", "OK"}, {"totalscore", 900}, {"eventid", 44}, {"charaid", 12}});
    EXPECT_EQ(textAt(du()->userCheerPoint_get(44, 12), "POINT"), "900");
    EXPECT_TRUE(du()->userRankingEventPointReward_get(44).empty());
    EXPECT_TRUE(du()->userPresent_get("R_PT_44", "100").empty());
    EXPECT_EQ(count(layer->events, "onGetCheersEventSendComplete"), 1);
}

// ------------------------------------------------------------------------------------ user cheer

TEST_F(CheerTest, UserCheerBodyAndRows) {
    const json reply = {{"status", "OK"},
                        {"next", 1},
                        {"uc", {{{"y", 2024}, {"m", 3}, {"c", 12}, {"p", 500}, {"r", 7}}}},
                        {"angel", {{{"charaid", 12}, {"cnt", 2}}, {{"charaid", "13"}}}}};
    // "stl" is the step plus 3: step 4 gives 7, and step 0 below gives 3. The boolean goes out as
    // "0" or "1" in quotes, like the numbers.
    EXPECT_EQ(sent("/cheers/usercheer/", &DataServer::getCheersEventUserCheer,
                   {{"EVENT_ID", 3}, {"STEP", 4}, {"WITHANGEL", false}}, reply.dump()),
              R"({"eventid":"3", "st":"4", "stl":"7", "withAngel":"0"})");
    EXPECT_EQ(ds()->getCheersEventUserCheerData(), (Record{{"next", 1}}));
    EXPECT_EQ(ds()->getCheersEventUserCheerResultList(),
              (RecordList{{{"year", 2024}, {"month", 3}, {"charaid", 12}, {"point", 500}, {"rank", 7}}}));
    // The second row's idol id is the text "13" and not a number. It is not converted but becomes
    // 0, as the missing count does.
    EXPECT_EQ(ds()->getCheersEventUserAngelList(),
              (RecordList{{{"charaid", 12}, {"cnt", 2}}, {{"charaid", 0}, {"cnt", 0}}}));
    EXPECT_EQ(count(layer->events, "onGetCheersEventUserCheerComplete"), 1);
    EXPECT_EQ(sent("/cheers/usercheer/", &DataServer::getCheersEventUserCheer,
                   {{"EVENT_ID", 3}, {"STEP", 0}, {"WITHANGEL", true}}),
              R"({"eventid":"3", "st":"0", "stl":"3", "withAngel":"1"})");
    // This reply had no "uc" array, and the list is empty rather than still showing the rows of
    // the first reply.
    EXPECT_TRUE(ds()->getCheersEventUserCheerResultList().empty());
}

// The replay after a token renewal finds its sender through the kind number. A kind without an
// entry could be remembered as pending but never sent again, so a new request kind of this family
// needs its entry and a place in this list.
TEST_F(CheerTest, EveryCheerAndCoopKindHasItsReplaySender) {
    for (int kind : {47, 48, 49, 50, 51, 57, 58, 59, 60, 61})
        EXPECT_NE(DataServer::senderOfKind(kind), nullptr) << kind;
}

}  // namespace
