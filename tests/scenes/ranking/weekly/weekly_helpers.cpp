/*
 * Prepares the player, the master data and the scripted replies for the ranking tests, then drives
 * the scene by events. The set-up installs a default reply for each ranking request, and a test
 * may replace one as long as it does so before the request goes out. Entering the scene stores it
 * in a member that the event sender and the top panel getter rely on, so events can be sent only
 * after that. The row builders supply the lists that go into the replies.
 */
#include "scenes/ranking/weekly/WeeklyFixture.h"

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "scenes/ranking/GameRankingScene.h"
#include "scenes/ranking/NodeRankingBanner.h"
#include "support/CheerContent.h"

using nlohmann::json;

namespace weeklytest {

void WeeklySceneTest::SetUp() {
    // The base set-up goes first, before anything is written through the content writer or
    // scripted on the server.
    ServedPlayerTest::SetUp();
    ASSERT_TRUE(testsupport::cheer::writeIdols(*content));
    writeRankings();
    answerSummary(json::array());
    server.replyJson("/web/ranking_show.php",
                     R"({"openList":[{"id":1,"start":10,"end":11},{"id":2,"start":20,"end":21},{"id":3,"start":30,"end":31}]})");
    answerIdol(json::object());
    answerGroup(json::object());
    server.replyJson("/api/v1/friend/request/", R"({"status":"OK"})");
    for (const char* picture : {"image/ranking/frame_prizewinner.png", "image/ranking/frame_rank_user.png",
                                "image/ranking/btn_friend_request.png", "image/ranking/frame_idol_member.png",
                                "image/another/btn_close.png", "image/system/btn_back.png"})
        writePicture(picture, 120, 60);
}

void WeeklySceneTest::writeRankings(const std::vector<int>& ids) {
    json rows = json::array();
    for (int id : ids) {
        // The period from 2024 to the end of 2099 keeps the events open under a clock set anywhere
        // between.
        json row = testsupport::cheer::eventRow(id, {2024, 1, 1, 0, 0}, {2099, 12, 31, 23, 59});
        row["ALWAYS"] = 1;
        rows.push_back(row);
    }
    ASSERT_TRUE(testsupport::cheer::writeRankingEvents(*content, rows, json::array(), json::array()));
    // Rows read earlier would otherwise be served from the cache in place of the ones just
    // written.
    DataMaster::getInstance()->clearCache();
}

void WeeklySceneTest::answerSummary(const json& weekly, const json& pastMonthly, const json& groups,
                                    const json& pastGroups) {
    // The reply's keys differ from the parameter names: the past monthly rows go out as "events",
    // the groups as "userpoints" and the past groups as "totalpoints".
    json reply = {{"status", "OK"}, {"list", weekly}, {"events", pastMonthly}, {"userpoints", groups},
                  {"totalpoints", pastGroups}};
    server.replyJson("/api/v1/cheers/rankingsummary/", reply.dump());
}

void WeeklySceneTest::answerIdol(const json& totals, const json& weekly, const json& monthly) {
    // The totals are the base of the reply; the status and the two lists are set after them and
    // win over keys of the same name.
    json reply = totals;
    reply["status"] = "OK";
    reply["listself"] = weekly;
    reply["listtop"] = monthly;
    server.replyJson("/api/v1/cheers/rankingidol/", reply.dump());
}

void WeeklySceneTest::answerGroup(const json& totals, const json& top) {
    json reply = totals;
    reply["status"] = "OK";
    reply["listself"] = json::array();
    reply["listtop"] = top;
    reply["userpoints"] = json::array();
    server.replyJson("/api/v1/cheers/rankingtotal/", reply.dump());
}

GameRankingScene* WeeklySceneTest::enterScene() {
    scene = enter(GameRankingScene::create());
    // The first wait lets the start-up replies arrive, the 0.6 seconds pass for timed steps, and
    // the second wait covers requests that those steps may have started.
    settle();
    stepSeconds(0.6);
    settle();
    return scene;
}

// Null before the scene is entered as well as when the top has not been built, so a test can check
// for a failed start-up.
NodeRankingBanner* WeeklySceneTest::banner() const { return scene ? scene->bannerPanel : nullptr; }

void WeeklySceneTest::markIdols(const std::vector<int>& ids) {
    for (int id : ids) du()->userGirlInfo_insert({{"GIRL_ID", id}, {"FAVORITE", 1}});
}

void WeeklySceneTest::markGroups(const std::vector<int>& ids) {
    for (int id : ids) du()->userGroupInfo_insert({{"GROUP_ID", id}, {"FAVORITE", 1}});
}

void WeeklySceneTest::send(const std::string& event) {
    scene->eventFromView(event, nullptr);
    settle();
    stepSeconds(0.3);
    settle();
}

json WeeklySceneTest::lastBody(const std::string& path) const {
    // The false turns off exceptions: a body that is not JSON gives a discarded value, and the
    // caller's comparison fails instead.
    return json::parse(server.lastRequest("/api/v1" + path).body, nullptr, false);
}

json WeeklySceneTest::userRow(int ranking, const std::string& userid, int points) {
    // The ranking also serves as "userinfoid", so rows with different rankings get different ids.
    // User "502" is named "P502".
    return {{"ranking", ranking},       {"totaleventpoint", points}, {"userinfoid", ranking}, {"userid", userid},
            {"username", "P" + userid}, {"userrank", 5},             {"plateid", 0},          {"p_eventid", 0},
            {"p_girlid", 0},            {"p_ranknum", 0},            {"p_plateid", 0},        {"lcharaid", 1001},
            {"lcharalv", 1},            {"lcharastatus", 0}};
}

json WeeklySceneTest::winner(int ranking, int chara, int group, int points) {
    return {{"ranking", ranking}, {"charaid", chara}, {"groupid", group}, {"totaleventpoint", points}};
}

std::string WeeklySceneTest::textOf(engine::Node* node, const std::string& name) {
    auto* label = node ? dynamic_cast<engine::Label*>(node->getChildByName(name)) : nullptr;
    // The marker tells a missing node or label apart from a label whose text is empty.
    return label ? label->getString() : "<none>";
}

}  // namespace weeklytest
