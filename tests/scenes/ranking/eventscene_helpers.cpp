/*
 * Builds the world the event scene tests run in and gives them ways to look inside it. Master
 * tables of events, pickups, stages and rewards are written as content files, and the two ranking
 * requests get canned server replies. A test writes its events and any special totals first, then
 * enters the scene, because the entry already runs the scene for half a second. The lookups
 * afterwards work on the scene stored by that entry and give null or a marker text when something
 * is not there.
 */
#include "scenes/ranking/EventSceneFixture.h"

#include "data/master/DataMaster.h"
#include "platform/Label.h"
#include "scenes/ranking/GameRankingEventScene.h"
#include "scenes/ranking/NodeRankingEventBanner.h"
#include "support/CheerContent.h"

using nlohmann::json;

namespace rankingtest {

namespace {

// {year, month, day, hour, minute} of a local (UTC+9) moment.
std::vector<int> fields(time_t t) {
    // Shifting first and then splitting as UTC keeps the result free of the machine's own time
    // zone: 20:00 UTC becomes 05:00 of the next day.
    t += 9 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

}  // namespace

void EventSceneTest::SetUp() {
    ServedPlayerTest::SetUp();
    ASSERT_TRUE(testsupport::cheer::writeIdols(*content, {4}));
    answerTotals({});
    server.replyJson("/api/v1/cheers/rankingidol/",
                     R"({"status":"OK","tp":0,"vp":0,"up":0,"st":1,"bs":0,"listself":[],"listtop":[]})");
    for (const char* picture : {"image/ranking/frame_idol_cover_on.png", "image/ranking/frame_idol_cover_off.png",
                                "image/ranking/frame_idol_base.png"})
        writePicture(picture, 150, 460);
}

// Event ids count up from 11 in the order of the states. The pickup, stage and reward rows carry
// ID 1, the value the event rows hold in their type columns, so the events share them unless the
// adjust callback changes a row.
void EventSceneTest::writeEvents(const std::vector<State>& states, const std::vector<int>& pickups,
                                 const std::function<void(json&)>& adjust) {
    const time_t now = testsupport::kPinnedTime;
    json events = json::array();
    for (size_t i = 0; i < states.size(); ++i) {
        const int id = 11 + int(i);
        time_t start = now - 10 * 86400, end = now + 10 * 86400;
        // Of two ended events the first ended 26 hours ago and the second 25, so a later entry is
        // the more recent one.
        if (states[i] == State::Ended) end = now - 86400 - 3600 * int(states.size() - i);
        if (states[i] == State::Coming) start = now + 86400 + 3600 * int(i);
        json row = testsupport::cheer::eventRow(id, fields(start), fields(end));
        row["PICKUP_TYPE"] = 1;
        row["STAGE_TYPE"] = 1;
        row["IDOL_REWARD"] = 1;
        row["IDOLUSER_REWARD"] = 1;
        row["TOTALUSER_REWARD"] = 1;
        row["START_DAY2"] = "月";
        row["END_DAY2"] = "火";
        // Runs after the defaults are set, so a test can overwrite any column.
        if (adjust) adjust(row);
        events.push_back(row);
    }
    json pickupRows = json::array();
    for (int girl : pickups) pickupRows.push_back({{"ID", 1}, {"GIRL_ID", girl}});
    json stages = json::array({{{"ID", 1}, {"STAGE", 1}, {"POINT", 100}},
                               {{"ID", 1}, {"STAGE", 2}, {"POINT", 200}},
                               {{"ID", 1}, {"STAGE", 3}, {"POINT", 300}}});
    ASSERT_TRUE(testsupport::cheer::writeRankingEvents(*content, events, pickupRows, stages));
    ASSERT_TRUE(content->writeTable("master_idol_reward.json",
                                    json::array({{{"ID", 1}, {"STAGE", 2}, {"NUMBER", 3}, {"DESC", "d"}}})));
    DataMaster::getInstance()->clearCache();
}

// Each inner list needs five numbers in the order gid, up, tp, st, bs; the indexing does not check
// the length.
void EventSceneTest::answerTotals(const std::vector<std::vector<int>>& idols, int bonus) {
    json rows = json::array();
    for (const std::vector<int>& idol : idols)
        rows.push_back({{"gid", idol[0]}, {"up", idol[1]}, {"tp", idol[2]}, {"st", idol[3]}, {"bs", idol[4]}});
    json reply = {{"status", "OK"}, {"bs", bonus}, {"up", 0}, {"listself", json::array()},
                  {"listtop", json::array()}, {"userpoints", rows}};
    server.replyJson("/api/v1/cheers/rankingtotal/", reply.dump());
}

GameRankingEventScene* EventSceneTest::enterScene() {
    scene = enter(GameRankingEventScene::create());
    settle();
    stepSeconds(0.5);
    settle();
    return scene;
}

NodeRankingEventBanner* EventSceneTest::banner() const { return scene ? scene->bannerPanel : nullptr; }

engine::Node* EventSceneTest::card(int girlId) const {
    NodeRankingEventBanner* panel = banner();
    if (!panel || !panel->idolListContent) return nullptr;
    return panel->idolListContent->getChildByName("card" + std::to_string(girlId));
}

// The marker tells a missing node or label from a label whose text is empty.
std::string EventSceneTest::textOf(engine::Node* node, const std::string& name) {
    auto* label = node ? dynamic_cast<engine::Label*>(node->getChildByName(name)) : nullptr;
    return label ? label->getString() : "<none>";
}

json EventSceneTest::lastBody(const std::string& path) const {
    // With exceptions off, a body that is not JSON parses to a discarded value instead of
    // throwing.
    return json::parse(server.lastRequest("/api/v1" + path).body, nullptr, false);
}

}  // namespace rankingtest
