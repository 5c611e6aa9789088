/*
 * Builds the world a score event test starts in and gives the tests their ways to change and read
 * it. SetUp goes from the base fixture to the master tables, then the player's state, the song
 * file and the server's first summary; a test may then override any of these before openScene
 * reads them. Table writes go through table(), which also empties the master cache, and scripted
 * replies go to the shared loopback server. The readers start from the running main layer, so they
 * give null once another scene has taken over.
 */
#include "scenes/event/EventFixture.h"

#include <functional>

#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "scenes/event/GameScoreEventTopScene.h"
#include "scenes/event/NodeGameScoreEventRankingList.h"
#include "scenes/event/NodeGameScoreEventRewardList.h"
#include "scenes/event/NodeGameScoreEventTop.h"
#include "support/TimeHelpers.h"

namespace eventtest {

namespace {

// Year and month are fixed to April 2024, so a test's dates differ by day and time alone. With
// "END_", 3, 20, 0 the result holds END_YEAR 2024, END_MONTH 4, END_DAY 3, END_HOUR 20 and
// END_MINUTE 0.
json period(const char* prefix, int day, int hour, int minute) {
    const std::string p = prefix;
    return {{p + "YEAR", 2024}, {p + "MONTH", 4}, {p + "DAY", day}, {p + "HOUR", hour}, {p + "MINUTE", minute}};
}

// Built afresh on each call, so a test's column changes can't leak into a later row. BGM names the
// same song that placeSong writes, which ties the row to the file on the device.
json baseScoreEventRow() {
    return {{"EVENT_ID", kEventId},
            {"BGM", kSong},
            {"BG", "bg_score_event.png"},
            {"STORY", 0},
            {"RULE_ID", 3},
            {"SCORE_EVENT_ITEM_ID", kEventItemId},
            {"JOIN_ITEM_TYPE", 3},
            {"JOIN_ITEM_ID", kEventItemId},
            {"JOIN_ITEM_NUM", 2},
            {"JOIN_ITEM_TITLE", "イベントアイテム×2"}};
}

// Depth first, a parent before its children, in child order. A null root visits nothing, so
// searches over a missing panel come back empty instead of crashing.
void eachNode(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    if (!node) return;
    visit(node);
    for (engine::Node* child : node->getChildren()) eachNode(child, visit);
}

}  // namespace

void ScoreEventTest::SetUp() {
    // Comes first because the lines below already use the content writer, the server and the
    // player that the base fixture provides.
    ServedPlayerTest::SetUp();
    json event = {{"ID", kEventRowId}, {"TYPE", 1}, {"EVENT_ID", kEventId}};
    // The four periods have different prefixes, so update merges them into one row without
    // overwriting each other's columns.
    for (const json& part : {period("START_", 1, 10, 0), period("END_", 3, 20, 0), period("DELIVERY_", 4, 12, 0),
                             period("COMPLETE_", 6, 12, 0)})
        event.update(part);
    table("master_events.json", json::array({event}));
    table("master_event_score.json", json::array({baseScoreEventRow()}));
    // Written empty so that each reward table exists but lists nothing; a test about rewards fills
    // the one it needs.
    for (const char* name : {"master_score_event_reward_personal.json", "master_score_event_reward_point_rank.json",
                             "master_score_event_reward_score_rank.json", "master_score_event_reward_sum.json",
                             "master_score_event_reward_main.json"})
        table(name, json::array());
    DataUser* user = du();
    // The player holds both keys of the event: the detail id is the EVENT_ID column (5), the event
    // id is the row's own ID (11). Swapping them would point at no row of the tables above.
    user->liveEventType = 1;
    user->liveEventDetailId = kEventId;
    user->liveEventId = kEventRowId;
    placeSong(true);
    replySummary(0);
    // Today's login bonus taken already, so no pop-up stands in front (its own test clears this).
    Record row = history();
    // The row is a local Record, so these two values take effect through the update call below.
    // The login time is the pinned clock's now, which makes the bonus count as today's.
    row["LAST_LOGIN_DAY"] = 1;
    row["LAST_LOGIN_TIME"] = static_cast<int>(engine::Clock::now());
    du()->userScoreEventHistory_update(row);
    SceneRegistry::setStandIn("Top");
}

// A failed write ends this helper but not the test that called it, as ASSERT_TRUE returns from the
// current function alone. Without the cache clearing, rows read earlier could still be served.
void ScoreEventTest::table(const std::string& name, const json& rows) {
    ASSERT_TRUE(content->writeTable(name, rows));
    DataMaster::getInstance()->clearCache();
}

// Starts from the base row each time, so two calls don't add up: the second one drops the columns
// changed by the first. The table then holds this single row.
void ScoreEventTest::scoreEventRow(const json& changes) {
    json row = baseScoreEventRow();
    row.update(changes);
    table("master_event_score.json", json::array({row}));
}

void ScoreEventTest::replySummary(int totalEventPoint, int pointRanking, int highScoreRanking, int totalUserEventPoint,
                                  int highScore) {
    server.replyJson(kSummaryPath, json{{"status", "OK"},
                                        {"totaleventpoint", totalEventPoint},
                                        {"pointranking", pointRanking},
                                        {"highscoreranking", highScoreRanking},
                                        {"totalusereventpoint", totalUserEventPoint},
                                        {"highscore", highScore}}
                                       .dump());
}

// The flag picks the path and both key names together, since the two rankings name their own-rank
// and row-list fields differently. A mismatch would leave the screen without its rows.
void ScoreEventTest::replyPage(bool highScore, int totalCount, int offset, int count, int ownRank, const json& rows) {
    server.replyJson(highScore ? kHighScorePath : kPointPath,
                     json{{"status", "OK"},
                          {"totalcount", totalCount},
                          {"offset", offset},
                          {"count", count},
                          {highScore ? "highscoreranking" : "pointranking", ownRank},
                          {highScore ? "scoreeventhighscoreranking" : "scoreeventpointranking", rows}}
                         .dump());
}

// The value fills both the point and the high-score column, so one row serves either ranking page.
json ScoreEventTest::rankingRow(int rank, const std::string& userId, const std::string& name, int value) {
    return {{"ranking", rank},   {"userid", userId},  {"username", name},       {"userrank", 30},
            {"lcharaid", 1001},  {"lcharalv", 40},    {"lcharastatus", 0},      {"eventid", kEventId},
            {"totaleventpoint", value}, {"highscore", value}};
}

void ScoreEventTest::pinAt(int day, int hour, int minute, int second) {
    engine::Clock::pin(testsupport::localAt(2024, 4, day, hour, minute, second));
}

void ScoreEventTest::placeSong(bool present) {
    auto* files = engine::FileUtils::getInstance();
    // Follows the BGM column's song name, giving resource/music/event_song5.acb under the writable
    // directory. The content is a mere marker; the tests need the file to exist.
    const std::string path = writableDir() + "resource/music/" + kSong + ".acb";
    if (present) {
        files->createDirectory(writableDir() + "resource/music/");
        files->writeStringToFile("ACB", path);
    } else {
        files->removeFile(path);
    }
}

// The home panel appears after the summary's answer, so the wait comes before settling and the
// slide. The wait's result isn't checked here: should the panel never come, the scene is still
// returned with a null homePanel.
GameScoreEventTopScene* ScoreEventTest::openScene() {
    GameScoreEventTopScene* opened = enter(GameScoreEventTopScene::create());
    runUntil([opened] { return opened->homePanel != nullptr; });
    settle();
    step(15);  // the slide-in has ended
    return opened;
}

GameScoreEventTopScene* ScoreEventTest::scene() {
    // The cast yields null when a different scene is running, which home(), rankingList() and
    // rewardList() pass on.
    return dynamic_cast<GameScoreEventTopScene*>(SceneRegistry::runningMainLayer());
}

NodeGameScoreEventTop* ScoreEventTest::home() { return scene() ? scene()->homePanel : nullptr; }

NodeGameScoreEventRankingList* ScoreEventTest::rankingList() { return scene() ? scene()->rankingList : nullptr; }

NodeGameScoreEventRewardList* ScoreEventTest::rewardList() { return scene() ? scene()->rewardList : nullptr; }

bool ScoreEventTest::wentHome() {
    return runUntil([] { return runningName() == "Top"; }, 2.0);
}

std::vector<json> ScoreEventTest::bodiesTo(const std::string& path) const {
    std::vector<json> bodies;
    // Parsing with exceptions turned off: a body that isn't JSON becomes a discarded value in the
    // list, so the number of entries still equals the number of requests.
    for (const auto& request : server.requestsTo(path)) bodies.push_back(json::parse(request.body, nullptr, false));
    return bodies;
}

Record ScoreEventTest::history() { return du()->userScoreEventHistory_get(kEventId); }

// Matches the whole text exactly and doesn't look at visibility, so hidden labels are returned
// too. The order is that of the tree walk.
std::vector<engine::Label*> ScoreEventTest::labelsWithText(engine::Node* root, const std::string& text) {
    std::vector<engine::Label*> found;
    eachNode(root, [&](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (label && label->getString() == text) found.push_back(label);
    });
    return found;
}

engine::Node* ScoreEventTest::named(engine::Node* root, const std::string& name) {
    engine::Node* found = nullptr;
    eachNode(root, [&](engine::Node* node) {
        // Keeps the first match, the root itself included; the walk goes on to the end but later
        // nodes of the same name are ignored.
        if (!found && node->getName() == name) found = node;
    });
    return found;
}

}  // namespace eventtest
