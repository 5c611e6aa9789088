// The coop event endpoints against the loopback game server: the status with the caller's event
// names, the entry and score bodies, the score report's battle row and personal point rewards,
// and the stamina gifts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "support/RowHelpers.h"

namespace {

using namespace nettest;
using nlohmann::json;
using testsupport::ScriptedReply;
using testsupport::textAt;
using userdb::UserDb;

// Prepares two teams so that the choice of the leader card is visible: the first has priority 0
// and card 12, the second priority 1 and card 11. The reward tables are not part of SetUp(); a
// test that needs them calls writeCoopEvent() before its first report.
class CoopTest : public NetTest {
protected:
    // The team and card tables are emptied after the base setup, so the two teams below are the
    // only candidates for the leader card.
    void SetUp() override {
        NetTest::SetUp();
        UserDb::write("DELETE FROM userParty");
        UserDb::write("DELETE FROM userChara");
        // The last three numbers are the card's vocal, perform and visual values, which the entry
        // and score bodies carry beside its id, level and status.
        addCard({11, 101, 40, 1, 1200, 800, 1000});
        addCard({12, 202, 10, 0, 1, 2, 3});
        // The team with priority 0 is added first. A lookup that simply took the first team would
        // send card 202 and fail the body checks, which expect 101.
        addTeam(1, 0, 12);
        addTeam(2, 1, 11);
        du()->userStamina = 45;
    }
    // DataUser is one shared object, so values left in it would reach the tests that run
    // afterwards. The two fields changed by this fixture go back to 0 before the base class cleans
    // up.
    void TearDown() override {
        du()->userStamina = 0;
        du()->liveEventDetailId = 0;
        NetTest::TearDown();
    }
    static DataUser* du() { return DataUser::getInstance(); }
    // Event 4 with categories 5, 3 and 7 and personal rewards at 100, 200, 200 and 300.
    void writeCoopEvent() {
        // The event's second category is ID 3, so in these tests the second total of a reply is
        // the one measured against the personal rewards. The reward group is 6, the ID written
        // into each reward row below.
        content->writeTable(
            "master_coop_master.json",
            json::array(
                {{{"ID", 4}, {"CATEGORY_1", 5}, {"CATEGORY_2", 3}, {"CATEGORY_3", 7}, {"PERSONAL_REWARD_ID", 6}}}));
        content->writeTable("master_coop_category.json", json::array({{{"ID", 3}, {"CATEGORY_NAME", "スター"}},
                                                                      {{"ID", 5}, {"CATEGORY_NAME", "ランク"}},
                                                                      {{"ID", 7}, {"CATEGORY_NAME", "コンボ"}}}));
        // Builds a row of reward group 6. The two rows at 200 give two presents and one threshold
        // row between them.
        auto reward = [](int point, int type, int item, int num) {
            return json{{"ID", 6},         {"POINT", point},      {"ITEM_TYPE", type}, {"ITEM_ID", item},
                        {"ITEM_NUM", num}, {"TITLE", "協力報酬"}, {"MESSAGE", "達成"}};
        };
        content->writeTable(
            "master_coop_personal_reward.json",
            json::array({reward(100, 0, 1, 3000), reward(200, 1, 4, 2), reward(200, 5, 12, 1), reward(300, 0, 2, 10)}));
        // The report is stored under this id and not under the EVENT_ID parameter of the request;
        // a later test sets it to 9 and finds the row there.
        du()->liveEventDetailId = 4;
    }
    // The other two totals are fixed at 12 and 3.25, both below the lowest reward at 100. The
    // third argument alone therefore decides which rewards are reached.
    static json scoreReply(int started, int finished, double totalOfStars, const char* status = "OK") {
        return {{"status", status},     {"cid", 77},   {"tid", 2},     {"started", started}, {"startdate", 1711900000},
                {"finished", finished}, {"cs1", 1.5},  {"cs2", 250.9}, {"cs3", 0},           {"cs1t", 12.0},
                {"cs2t", totalOfStars}, {"cs3t", 3.25}};
    }
    // The request's own scores are left out, since what is recorded and granted comes from the
    // reply.
    void report(const json& reply) {
        sent("/coop/send/", &DataServer::postCoopEventSend, {{"EVENT_ID", 4}}, reply.dump());
    }
    // The key holds the event and the room, here 4 and 77, so the same threshold can be earned
    // again in another room without clashing.
    static RecordList presents(int point) { return du()->userPresent_get("C_PT_4_77", std::to_string(point)); }
    // Reduces the stored rows to their points in stored order, which lets a test compare the whole
    // list and so notice a double entry.
    static std::vector<int> thresholds() {
        return testsupport::column(du()->userCoopEventPointReward_get(4, 77), "POINT");
    }
};

// ------------------------------------------------------------------------------------ status

TEST_F(CoopTest, StatusBodyIsTheFixedFormat) {
    // "list" is 1 only for a GET_LIST of exactly 1, so the 2 in the second case gives 0, as a
    // missing one does. A room of -1 is sent as 0. These two flags are bare numbers while the
    // other values are quoted.
    struct Case {
        Record params;
        const char* body;
    } cases[] = {
        {{{"EVENT_ID", 3}, {"COOPROOM_ID", 0}, {"GET_LIST", 1}},
         R"({"eventid":"3", "cid":"0", "stamina":"45", "list": 1, "mod": 0})"},
        {{{"EVENT_ID", 3}, {"COOPROOM_ID", -1}, {"GET_LIST", 2}, {"MODIFY", 1}},
         R"({"eventid":"3", "cid":"0", "stamina":"45", "list": 0, "mod": 1})"},
        {{{"EVENT_ID", 3}, {"COOPROOM_ID", 77}}, R"({"eventid":"3", "cid":"77", "stamina":"45", "list": 0, "mod": 0})"},
    };
    for (const Case& c : cases) EXPECT_EQ(sent("/coop/status/", &DataServer::getCoopEventStatus, c.params), c.body);
    EXPECT_EQ(count(layer->events, "onGetCoopEventStatusComplete"), 3);
}

TEST_F(CoopTest, StatusGivesEntryAndTheCallersEventByStatus) {
    // Each outcome gets a name of its own, so a mix-up between two of them can't go unnoticed.
    const Record names = {{"EVENT_ID", 3},
                          {"CALLBACK_END", "onGetCoopEventStatusComplete4Entry"},
                          {"CALLBACK_CANCEL", "onGetCoopEventStatusCancel4Entry"},
                          {"CALLBACK_ENTRYEND", "onGetCoopEventEntryEnd4Entry"},
                          {"CALLBACK_FAILED", "onGetCoopEventStatusFaild4Entry"}};
    // The entry flag and the event are chosen separately. INFO_NOT_ENTRY still counts as
    // completed, though the player has no entry, while the overtime and event-end states have the
    // same flag of 0 but events of their own.
    struct Case {
        const char* status;
        int entry;  // -1: the map stays empty
        const char* event;
    } cases[] = {
        {"OK", 1, "onGetCoopEventStatusComplete4Entry"},
        {"INFO_OLD_ENTRY", 2, "onGetCoopEventStatusComplete4Entry"},
        {"INFO_NOT_ENTRY", 0, "onGetCoopEventStatusComplete4Entry"},
        {"INFO_OVERTIME_ENTRY", 0, "onGetCoopEventStatusCancel4Entry"},
        {"INFO_EVENTEND_ENTRY", 0, "onGetCoopEventEntryEnd4Entry"},
        {"NG_NO_VERSION", -1, "onGetCoopEventStatusFaild4Entry"},
    };
    for (const Case& c : cases) {
        // Cleared in each round, so the comparison sees just this case's event and would fail on
        // an extra one.
        layer->events.clear();
        const json reply = {{"status", c.status}, {"cid", 77}, {"tid", 2}, {"started", 1}, {"finished", 0}};
        sent("/coop/status/", &DataServer::getCoopEventStatus, names, reply.dump());
        EXPECT_EQ(layer->events, std::vector<std::string>{c.event}) << c.status;
        const Record status = ds()->getCoopEventStatusData();
        // A refusal must leave no map at all. An entry flag of 0 would look like a valid answer
        // saying that the player has not entered.
        if (c.entry < 0) {
            EXPECT_TRUE(status.empty()) << c.status;
        } else {
            EXPECT_EQ(testsupport::intAt(status, "ENTRY"), c.entry) << c.status;
            EXPECT_EQ(testsupport::intAt(status, "cooproom_id"), 77) << c.status;
            // Nine fields in each accepted state, although the reply brings only the room, the
            // team and two battle flags; the others are filled in.
            EXPECT_EQ(status.size(), 9u) << c.status;
        }
    }
    // A missing or empty name is the default.
    layer->events.clear();
    sent("/coop/status/", &DataServer::getCoopEventStatus, {{"EVENT_ID", 3}, {"CALLBACK_END", ""}});
    // This send and the two after it repeat the parameters of the one before, which have no names
    // for these outcomes. That covers the missing name, and the first send covers the empty one.
    resent("/coop/status/", &DataServer::getCoopEventStatus, R"({"status":"INFO_OVERTIME_ENTRY"})");
    resent("/coop/status/", &DataServer::getCoopEventStatus, R"({"status":"INFO_EVENTEND_ENTRY"})");
    resent("/coop/status/", &DataServer::getCoopEventStatus, R"({"status":"NG_NO_EVENT"})");
    EXPECT_EQ(layer->events, (std::vector<std::string>{"onGetCoopEventStatusComplete", "onGetCoopEventStatusCancel",
                                                       "onGetCoopEventEntryEnd", "onGetCoopEventStatusFaild"}));
}

TEST_F(CoopTest, StatusKeepsMembersAndEachRankingListByTheArraysName) {
    // Some values have the wrong type on purpose: a fractional user number and a stamina given as
    // text. The checks below fix how each is read.
    const json member = {{"team_id", 1},      {"category_score_1", 12.5}, {"category_score_2", 3},
                         {"userinfoid", 7.9}, {"userid", "U7"},           {"username", "Rin"},
                         {"userrank", 33},    {"stamina", "5"},           {"lcharavocal", 900},
                         {"p_plateid", 2}};
    // The player's team is 2, yet "u1_2" fills the own list and "u2_2" the opposing one. The
    // array's name decides the side, not the team id. The digit after the underscore picks the
    // ranking list, here the second of three.
    const json reply = {{"status", "OK"},
                        {"cid", 77},
                        {"tid", 2},
                        {"started", 1},
                        {"startdate", 1711900000},
                        {"finished", 0},
                        {"cs1t", 10.25},
                        {"cs2t", 99},
                        {"user", {member, {{"team_id", 2}}}},
                        {"u1_2", {{{"u", "A"}, {"r", 1}}, {{"u", "B"}, {"r", 2}}, {{"u", "C"}, {"r", 3}}}},
                        {"u2_2", {{{"u", "D"}, {"r", 1}}}}};
    sent("/coop/status/", &DataServer::getCoopEventStatus, {{"EVENT_ID", 3}}, reply.dump());
    // The reply has no "cs3t", so the third total is 0.0. The totals are kept as fractions, while
    // the room, team and battle fields are integers.
    EXPECT_EQ(ds()->getCoopEventStatusData(), (Record{{"ENTRY", 1},
                                                      {"cooproom_id", 77},
                                                      {"team_id", 2},
                                                      {"started", 1},
                                                      {"startdate", 1711900000},
                                                      {"finished", 0},
                                                      {"category_score_1t", 10.25},
                                                      {"category_score_2t", 99.0},
                                                      {"category_score_3t", 0.0}}));
    const RecordList members = ds()->getCoopEventUserDataList();
    ASSERT_EQ(members.size(), 2u);
    // Ten values came in and 21 fields are kept, so a reader can use any of them without checking
    // whether the server sent it.
    EXPECT_EQ(members[0].size(), 21u);
    EXPECT_DOUBLE_EQ(members[0].at("category_score_1").asDouble(), 12.5);
    EXPECT_DOUBLE_EQ(members[0].at("category_score_2").asDouble(), 3.0);
    // 7.9 is cut to 7, not rounded to 8, and is stored as an integer.
    EXPECT_EQ(members[0].at("userinfoid"), RecordValue(7));
    EXPECT_EQ(members[0].at("username").asString(), "Rin");
    // The text "5" is not parsed as a number; it gives 0.
    EXPECT_EQ(members[0].at("stamina").asInt(), 0);
    EXPECT_EQ(members[0].at("lcharavocal").asInt(), 900);
    EXPECT_EQ(members[0].at("p_plateid").asInt(), 2);
    // A member with nothing but a team is kept, with empty text for the missing user id.
    EXPECT_EQ(members[1].at("team_id").asInt(), 2);
    EXPECT_EQ(members[1].at("userid").asString(), "");

    EXPECT_EQ(testsupport::column(ds()->getCoopEventUserRank2List(), "ranking"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ds()->getCoopEventUserRank2List()[2], (Record{{"userid", "C"}, {"ranking", 3}}));
    EXPECT_EQ(ds()->getCoopEventUserOppRank2List(), (RecordList{{{"userid", "D"}, {"ranking", 1}}}));
    // The lists for the first and third categories have no array in this reply and stay empty, on
    // either side.
    for (const RecordList& other : {ds()->getCoopEventUserRank1List(), ds()->getCoopEventUserRank3List(),
                                    ds()->getCoopEventUserOppRank1List(), ds()->getCoopEventUserOppRank3List()})
        EXPECT_TRUE(other.empty());

    // A refusal after it empties everything; a transport failure before it would have kept it.
    resent("/coop/status/", &DataServer::getCoopEventStatus, R"({"status":"NG_NO_ROOM"})");
    // The failure event still goes out when the lists are emptied, so a screen should take its
    // data before the next status request.
    EXPECT_EQ(layer->events.back(), "onGetCoopEventStatusFaild");
    EXPECT_TRUE(ds()->getCoopEventStatusData().empty());
    EXPECT_TRUE(ds()->getCoopEventUserDataList().empty());
    EXPECT_TRUE(ds()->getCoopEventUserRank2List().empty());
    EXPECT_TRUE(ds()->getCoopEventUserOppRank2List().empty());
}

// ------------------------------------------------------------------------------------ entry and score

TEST_F(CoopTest, EntryAndScoreBodiesCarryTheStaminaAndTheLeaderCard) {
    // Closes the body with its brace, so it has to stand last in both expected texts.
    const std::string card = R"("lcharaid":"101", "lcharalv":"40", "lcharavocal":"1200", "lcharaperform":"800", )"
                             R"("lcharavisual":"1000", "lcharastatus":"1"})";
    EXPECT_EQ(sent("/coop/entry/", &DataServer::postCoopEventEntry, {{"EVENT_ID", 4}}),
              R"({"eventid":"4", "stamina":"45", )" + card);
    // Scores are rounded to whole numbers: 123.6 becomes 124, where cutting it off would give 123.
    // The score keys have a space after the colon and the others don't, which matters because the
    // text is compared as a whole.
    EXPECT_EQ(sent("/coop/send/", &DataServer::postCoopEventSend,
                   {{"EVENT_ID", 4}, {"CATEGORY_SCORE_1", 123.6}, {"CATEGORY_SCORE_2", 0}, {"CATEGORY_SCORE_3", 87}}),
              R"({"eventid":"4", "stamina":"45", "category_score_1": "124", "category_score_2": "0", )"
              R"("category_score_3": "87", )" +
                  card);
    // Read again at every send: stamina, and the last team's card when no team has priority 1.
    du()->userStamina = 12;
    UserDb::write("UPDATE userParty SET PRIORITY = 0");
    // With both priorities at 0 the choice falls to the last team, which again holds card 101. The
    // first team's card 202 would show that the fallback took the wrong end.
    EXPECT_EQ(resent("/coop/entry/", &DataServer::postCoopEventEntry),
              R"({"eventid":"4", "stamina":"12", "lcharaid":"101", "lcharalv":"40", "lcharavocal":"1200", )"
              R"("lcharaperform":"800", "lcharavisual":"1000", "lcharastatus":"1"})");
}

TEST_F(CoopTest, EntryRepliesByStatus) {
    // Two kinds of refusal differ in what they leave behind. The "entry" refusals keep a map with
    // its four fields at 0, even when the reply names a room and a team, while the full room
    // leaves the map empty. All of them end in the failure event.
    struct Case {
        const char* reply;
        const char* event;
        Record kept;
    } cases[] = {
        {R"({"status":"OK","cid":77,"tid":2,"match":1})",
         "onPostCoopEventEntryComplete",
         {{"ENTRY", 1}, {"cooproom_id", 77}, {"team_id", 2}, {"match", 1}}},
        {R"({"status":"NG_ALREADY_ENTRY","cid":77,"tid":2,"match":1})",
         "onPostCoopEventEntryFaild",
         {{"ENTRY", 0}, {"cooproom_id", 0}, {"team_id", 0}, {"match", 0}}},
        {R"({"status":"NG_NO_ENTRY"})",
         "onPostCoopEventEntryFaild",
         {{"ENTRY", 0}, {"cooproom_id", 0}, {"team_id", 0}, {"match", 0}}},
        {R"({"status":"NG_MAX_USER","cid":77})", "onPostCoopEventEntryFaild", {}},
    };
    for (const Case& c : cases) {
        layer->events.clear();
        sent("/coop/entry/", &DataServer::postCoopEventEntry, {{"EVENT_ID", 4}}, c.reply);
        EXPECT_EQ(layer->events, std::vector<std::string>{c.event}) << c.reply;
        EXPECT_EQ(ds()->getPostCoopEventEntryData(), c.kept) << c.reply;
    }
    // A status that isn't known here leads to the general retry alert, with the status itself in
    // brackets at the end of the message.
    resent("/coop/entry/", &DataServer::postCoopEventEntry, R"({"status":"NG_ODD"})");
    EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。\n(NG_ODD)");
}

TEST_F(CoopTest, ScoreReportKeepsTheMapAndAStaleTokenEmptiesIt) {
    // Not being entered is an accepted answer: the map is filled with an entry flag of 0, and the
    // completion event is sent.
    report(scoreReply(0, 0, 250.9, "INFO_NOT_ENTRY"));
    const Record kept = ds()->getPostCoopEventSendData();
    EXPECT_EQ(testsupport::intAt(kept, "ENTRY"), 0);
    // The flag, the room and the team, three battle fields, three scores of this report and three
    // totals make twelve.
    EXPECT_EQ(kept.size(), 12u);
    EXPECT_DOUBLE_EQ(kept.at("category_score_1").asDouble(), 1.5);
    EXPECT_DOUBLE_EQ(kept.at("category_score_2t").asDouble(), 250.9);
    EXPECT_EQ(count(layer->events, "onPostCoopEventSendComplete"), 1);

    // The renewal has to fail here. If it succeeded, the report would be replayed and the emptied
    // map could be filled again before the check.
    server.reply(apiPath("/token/get/"), ScriptedReply::json("", 500));
    report({{"status", "NG_TOKEN"}});
    ASSERT_TRUE(waitAlert());
    EXPECT_TRUE(ds()->getPostCoopEventSendData().empty());
    EXPECT_EQ(ds()->pendingRequestKind, RequestKind::kPostCoopEventSend);
    // The alert's button is not used, so the refused report is not replayed, and the next report
    // starts from a closed popup.
    layer->closeAlertPopup();
    report({{"status", "NG_NO_ROOM"}});
    EXPECT_EQ(layer->events.back(), "onPostCoopEventSendFaild");
}

// Follows one battle through three reports. 250.9 reaches the points 100 and 200; 310 adds 300 and
// must not repeat the first two; the finished report brings 900, which must change nothing.
TEST_F(CoopTest, RunningBattleRecordsTheTotalsAndGrantsTheReachedRewardsOnce) {
    writeCoopEvent();
    report(scoreReply(1, 0, 250.9));
    Record battle = du()->userCoopEventBattleHistory_get(4, 77);
    EXPECT_EQ(textAt(battle, "STATUS"), "2");
    EXPECT_EQ(textAt(battle, "START_TIME"), "1711900000");
    EXPECT_DOUBLE_EQ(battle.at("CATEGORY_2_GET").asDouble(), 250.9);
    // The third value tells the totals from the scores of this report: the total is 3.25 and the
    // score is 0. The second category can't show it, because both of its numbers are 250.9.
    EXPECT_DOUBLE_EQ(battle.at("CATEGORY_3_GET").asDouble(), 3.25);
    // One entry for each point reached, although two rewards lie at 200.
    EXPECT_EQ(thresholds(), (std::vector<int>{100, 200}));
    ASSERT_EQ(presents(100).size(), 1u);
    EXPECT_EQ(textAt(presents(100)[0], "ITEM_NUM"), "3000");
    const RecordList at200 = presents(200);
    ASSERT_EQ(at200.size(), 2u);
    // The type 5 reward again turns its item into a pair, and its amount is the threshold of 200
    // and not the table's 1.
    EXPECT_EQ(textAt(at200[1], "ITEM_ID"), "[0,12]");
    EXPECT_EQ(textAt(at200[1], "ITEM_NUM"), "200");
    EXPECT_EQ(textAt(at200[1], "MESSAGE"), "達成");

    // The new total replaces the recorded 250.9. The thresholds already stored keep 100 and 200
    // from being granted a second time.
    report(scoreReply(1, 0, 310));
    EXPECT_EQ(thresholds(), (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(presents(100).size(), 1u);
    EXPECT_EQ(presents(200).size(), 2u);
    EXPECT_EQ(presents(300).size(), 1u);
    EXPECT_EQ(count(layer->events, "onPostCoopEventSendComplete"), 2);

    // Finished: the row is left as it is and nothing is granted.
    report(scoreReply(1, 1, 900));
    battle = du()->userCoopEventBattleHistory_get(4, 77);
    // Still 310: a finished report doesn't overwrite the recorded total with its own 900.
    EXPECT_DOUBLE_EQ(battle.at("CATEGORY_2_GET").asDouble(), 310.0);
    EXPECT_EQ(thresholds().size(), 3u);
}

// The first report creates the battle's row, and an identical second one must not add another. The
// reply's totals are left out of the row and grant nothing while the battle has not started,
// although 250.9 would reach two thresholds.
TEST_F(CoopTest, BattleNotStartedGetsItsRowOnceAndNoRewards) {
    writeCoopEvent();
    report(scoreReply(0, 0, 250.9));
    report(scoreReply(0, 0, 250.9));
    const RecordList rows = du()->userCoopEventBattleHistory_get(4);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(textAt(rows[0], "STATUS"), "2");
    // The reply says 12, 250.9 and 3.25, so zeros prove that the totals were held back.
    for (const char* total : {"CATEGORY_1_GET", "CATEGORY_2_GET", "CATEGORY_3_GET"})
        EXPECT_DOUBLE_EQ(rows[0].at(total).asDouble(), 0.0) << total;
    EXPECT_TRUE(thresholds().empty());
    EXPECT_TRUE(presents(100).empty());
}

TEST_F(CoopTest, EventMissingFromTheMasterDataStillRecordsTheTotals) {
    writeCoopEvent();
    // No master row has ID 9, and therefore no reward group can be found. The battle row doesn't
    // depend on the master data and is written all the same.
    du()->liveEventDetailId = 9;
    report(scoreReply(1, 0, 250.9));
    EXPECT_DOUBLE_EQ(du()->userCoopEventBattleHistory_get(9, 77).at("CATEGORY_2_GET").asDouble(), 250.9);
    // Neither a threshold nor a present may appear, or the rewards would count as granted if the
    // master row arrived later.
    EXPECT_TRUE(du()->userCoopEventPointReward_get(9, 77).empty());
    EXPECT_TRUE(du()->userPresent_get("C_PT_9_77", "100").empty());
}

TEST_F(CoopTest, RefusedPresentLeavesNoThresholdAndTheNoticeFilesTheSameRewardsOnce) {
    writeCoopEvent();
    ASSERT_TRUE(refusePresentInserts(true));
    // The reply would grant three presents, one at 100 and two at 200. With their inserts refused,
    // the whole reply has to be undone, so that a later attempt doesn't find half of it already
    // recorded.
    report(scoreReply(1, 0, 250.9));
    // The player is told: the save-failure notice, whose button records the kept reply.
    EXPECT_EQ(count(layer->events, "onPostCoopEventSendComplete"), 0);
    EXPECT_EQ(textAt(layer->popupDescription, "title"), "保存エラー");
    // The reply's rows go together: nothing of it is stored, its battle history neither.
    EXPECT_TRUE(du()->userCoopEventBattleHistory_get(4, 77).empty());
    EXPECT_TRUE(thresholds().empty());
    EXPECT_TRUE(presents(100).empty());
    EXPECT_TRUE(presents(200).empty());

    ASSERT_TRUE(refusePresentInserts(false));
    tapNoticeOk();
    // The event is sent once, after the retry has stored the rows; the check for 0 above shows
    // that it was held back before.
    EXPECT_EQ(count(layer->events, "onPostCoopEventSendComplete"), 1);
    // The one request is the original report. The retry works from the kept reply, so the server
    // doesn't count the scores twice.
    EXPECT_EQ(server.requestCount(apiPath("/coop/send/")), 1u) << "the retry stores; it sends nothing";
    report(scoreReply(1, 0, 250.9));  // the same totals once more file nothing twice
    EXPECT_DOUBLE_EQ(du()->userCoopEventBattleHistory_get(4, 77).at("CATEGORY_2_GET").asDouble(), 250.9);
    EXPECT_EQ(thresholds(), (std::vector<int>{100, 200}));
    EXPECT_EQ(presents(100).size(), 1u);
    EXPECT_EQ(presents(200).size(), 2u);
}

TEST_F(CoopTest, EveryRefusedWriteOfAScoreReportShowsTheSaveNoticeAndItsRetryRecordsItOnce) {
    writeCoopEvent();
    // The sweep gets the reply and the send as functions and runs them itself. The test then looks
    // at the end state: a retry that repeated a write already made would show as a third present
    // at 200 or a repeated threshold.
    sweepReplyWrites([&] { server.replyJson(apiPath("/coop/send/"), scoreReply(1, 0, 250.9).dump()); },
                     [&] { ds()->postCoopEventSend({{"EVENT_ID", 4}}); }, "onPostCoopEventSendComplete");
    EXPECT_DOUBLE_EQ(du()->userCoopEventBattleHistory_get(4, 77).at("CATEGORY_2_GET").asDouble(), 250.9);
    EXPECT_EQ(thresholds(), (std::vector<int>{100, 200}));
    EXPECT_EQ(presents(200).size(), 2u);
}

// ------------------------------------------------------------------------------------ stamina gifts

TEST_F(CoopTest, GiftBodiesAndTheirReplies) {
    // Read before the first gift request, so that the last line can show the stored value was left
    // alone as well as the one in memory.
    const std::string savedStamina = textAt(du()->userInfo_get(), "USER_STAMINA");
    // The gift keys are one letter long in the body, and the check fixes which parameter feeds
    // which: receiver, amount, type and cost. INFO_NOT_ENTRY counts as completed here too, with an
    // entry flag of 0.
    EXPECT_EQ(sent("/coop/gives/", &DataServer::postCoopEventGiveStamina,
                   {{"EVENT_ID", 4},
                    {"COOPROOM_ID", 77},
                    {"TEAM_ID", 2},
                    {"TO_USERINFOID", 812},
                    {"STAMINA", 10},
                    {"TYPE", 1},
                    {"CONSUME", 50}},
                   R"({"status":"INFO_NOT_ENTRY","cid":77,"tid":2,"started":1,"give":10,"type":1,"consume":50})"),
              R"({"eventid":"4", "cid":"77", "tid":"2", "u":"812", "s":"10", "t":"1", "c":"50"})");
    EXPECT_EQ(ds()->getPostCoopEventGiveStaminaData(), (Record{{"ENTRY", 0},
                                                               {"cooproom_id", 77},
                                                               {"team_id", 2},
                                                               {"started", 1},
                                                               {"finished", 0},
                                                               {"give", 10},
                                                               {"type", 1},
                                                               {"consume", 50}}));
    EXPECT_EQ(layer->events.back(), "onPostCoopEventGiveStaminaComplete");
    resent("/coop/gives/", &DataServer::postCoopEventGiveStamina, R"({"status":"NG_DB_ERROR"})");
    EXPECT_EQ(layer->events.back(), "onPostCoopEventGiveStaminaFaild");
    // The map from the successful gift is emptied by the refusal, so an old gift can't be taken
    // for the result of this one.
    EXPECT_TRUE(ds()->getPostCoopEventGiveStaminaData().empty());

    const Record collect = {{"EVENT_ID", 4}, {"COOPROOM_ID", 77}, {"TEAM_ID", 2}, {"STAMINA", 30}, {"STAMINA_MAX", 50}};
    // Sends the caller's stamina and its maximum from the parameters. The 30 here differs from the
    // 45 held in memory, which shows that the latter isn't used for this body.
    EXPECT_EQ(sent("/coop/gets/", &DataServer::postCoopEventGetStamina, collect,
                   R"({"status":"OK","get":0,"before":30,"after":30,"user":[]})"),
              R"({"eventid":"4", "cid":"77", "tid":"2", "s":"30", "m":"50"})");
    // A reply without a room, a team or battle flags still counts as an entry because of its OK
    // status, and the missing values are 0.
    EXPECT_EQ(ds()->getPostCoopEventGetStaminaData(), (Record{{"ENTRY", 1},
                                                              {"cooproom_id", 0},
                                                              {"team_id", 0},
                                                              {"started", 0},
                                                              {"finished", 0},
                                                              {"get", 0},
                                                              {"before", 30},
                                                              {"after", 30}}));
    EXPECT_TRUE(ds()->getCoopEventGiveStaminaUserList().empty());
    EXPECT_EQ(layer->events.back(), "onPostCoopEventGetStaminaComplete");

    resent("/coop/gets/", &DataServer::postCoopEventGetStamina,
           R"({"status":"OK","get":15,"after":45,"user":[{"username":"A","stamina":5},{"username":"B","stamina":"5"},)"
           R"({"username":"C","stamina":5}]})");
    // The second sender's stamina is text and becomes 0. The row stays in its place, so the names
    // still appear in the order of the reply.
    EXPECT_EQ(ds()->getCoopEventGiveStaminaUserList(), (RecordList{{{"username", "A"}, {"stamina", 5}},
                                                                   {{"username", "B"}, {"stamina", 0}},
                                                                   {{"username", "C"}, {"stamina", 5}}}));
    resent("/coop/gets/", &DataServer::postCoopEventGetStamina,
           R"({"status":"OK","get":5,"after":35,"user":[{"username":"D","stamina":5}]})");
    // The new list replaces the old one of three. Appending would leave A, B and C in front of D.
    EXPECT_EQ(ds()->getCoopEventGiveStaminaUserList(), (RecordList{{{"username", "D"}, {"stamina", 5}}}));
    resent("/coop/gets/", &DataServer::postCoopEventGetStamina, R"({"status":"NG_NO_ROOM"})");
    EXPECT_EQ(layer->events.back(), "onPostCoopEventGetStaminaFaild");
    // A refusal clears the list of givers along with the result map, so the two never describe
    // different replies.
    EXPECT_TRUE(ds()->getCoopEventGiveStaminaUserList().empty());
    EXPECT_TRUE(ds()->getPostCoopEventGetStaminaData().empty());
    // The stamina is the coop screen's to change.
    EXPECT_EQ(du()->userStamina, 45);
    EXPECT_EQ(textAt(du()->userInfo_get(), "USER_STAMINA"), savedStamina);
}

}  // namespace
