/*
 * Prepares the data, server and pictures that the live result tests run on, and drives the scene
 * the way a player would. SetUp writes the master tables and a new player, and tests then adjust
 * these through the table writers and setResult before starting the scene. start or startOnGains
 * stores the running scene in the shared scene pointer, which the pop-up and tap helpers use, so
 * they work only after a start. Replies must be queued before the page asks for them, and
 * waitRequests then lets the answer be processed. Resetting the engine ends a round, after which a
 * new start is needed.
 */
#include "scenes/liveresult/LiveResultFixture.h"

#include <fstream>
#include <functional>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/PopupTypes.h"
#include "net/DataServer.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/MainThread.h"
#include "support/CheerContent.h"
#include "support/PlayerDbFixture.h"

using nlohmann::json;

namespace resulttest {

void LiveResultTest::SetUp() {
    FrameTest::SetUp();
    // The content folder must exist before anything is written to it, and the player tables below
    // are created only after the new player's master tables are in place.
    content = std::make_unique<testsupport::ContentFixture>(testsupport::ContentFixture::Dirs::Current);
    ASSERT_TRUE(testsupport::writeNewPlayerMasterTables(*content));
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    DataServer::getInstance()->resetForTesting();
    // The screens the results leave for.
    for (const char* name : {"GameLiveSelectScene", "TutorialScene", "GameCoopEventTopScene"}) {
        std::string sceneName = name;
        SceneRegistry::setStandIn(sceneName);
    }

    DataUser* user = DataUser::getInstance();
    ASSERT_TRUE(user->sqliteCreateNewPlayerTables(int(testsupport::kPinnedTime)));
    user->setUserStatus();
    user->isTutorialEnd = true;
    user->tutorialStep = -1;
    user->tutorialSubStep = 0;
    user->selectedPartyId = 1;

    json ranks = json::array();
    // Rank r needs 1000 + 100 * r: 1600 at rank 6 and 2200 at rank 12. There is no row for 13,
    // which tests rely on to reach the case without a maximum.
    for (int rank = 1; rank <= 12; ++rank) ranks.push_back({{"RANK", rank}, {"EXP", 1000 + 100 * rank}, {"STAMINA", 50 + rank}});
    ASSERT_TRUE(content->writeTable("master_user_rank.json", ranks));
    ASSERT_TRUE(testsupport::cheer::writeIdols(*content));
    ASSERT_TRUE(testsupport::cheer::writeTeam(*content, {}));
    ASSERT_TRUE(content->writeTable("master_cheer_reward_rare.json", json::array()));
    ASSERT_TRUE(testsupport::cheer::writeRankingEvents(*content, json::array(), json::array(), json::array()));
    // Cleared after the last table is written, so that rows read during the setup do not hide the
    // final ones.
    DataMaster::getInstance()->clearCache();

    setResult({});
    // The after-live tracks, so that they play.
    for (const char* track : {"bgm_after_live1", "bgm_after_live2"}) {
        const std::string path = Manager::soundPath(track, 0, false);
        engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
        // The content is a placeholder and not real audio; what matters is that a file exists at
        // the path.
        std::ofstream(path) << "mp3";
    }
    writePicture("image/live/btn_ok.png", 120, 60);
    writePicture("image/ranking/btn_no.png", 100, 50);
    writePicture("image/ranking/btn_yes.png", 100, 50);
    writePicture("image/system/btn_ok.png", 120, 60);
    // Covers the pop-up types used with the tap helpers. The layout is dereferenced without a
    // check, so each type listed here must have one.
    for (int type : {0, 1, 3, 39})
        for (const auto& button : popupTypeLayout(type)->buttons)
            if (button.picture) writePicture(button.picture, 80, 40);
}

void LiveResultTest::TearDown() {
    // Background work has to finish before the engine and the server data are reset, or a late
    // callback could reach objects that are already gone.
    runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
    // Cleared because the reset on the next line ends the scene it points to.
    scene = nullptr;
    testsupport::resetEngine();
    Manager::clearEnvHostsOverride();
    DataServer::getInstance()->resetForTesting();
    content.reset();
    DataMaster::getInstance()->clearCache();
    FrameTest::TearDown();
}

void LiveResultTest::setTeam(const std::vector<int>& idols, const std::vector<int>& rarities,
                             const std::vector<int>& statuses) {
    // A failed ASSERT inside a helper returns from the helper only. The test is marked as failed
    // but continues after the call.
    ASSERT_TRUE(testsupport::cheer::writeTeam(*content, idols, rarities, statuses));
}

void LiveResultTest::setCheerRare(int status, float n, float r, float sr, float ur) {
    json rows = json::array();
    // The table file is written as a whole, so the rows of the other statuses are read back and
    // kept. Calling this twice with one status leaves a single row with the later values.
    for (const Record& row : DataMaster::getInstance()->getMusicCheerRewardRare()) {
        if (records::intOf(row, "STATUS") == status) continue;
        rows.push_back({{"STATUS", records::intOf(row, "STATUS")},
                        {"CHEERS_N", records::floatOf(row, "CHEERS_N")},
                        {"CHEERS_R", records::floatOf(row, "CHEERS_R")},
                        {"CHEERS_SR", records::floatOf(row, "CHEERS_SR")},
                        {"CHEERS_UR", records::floatOf(row, "CHEERS_UR")}});
    }
    rows.push_back({{"STATUS", status}, {"CHEERS_N", n}, {"CHEERS_R", r}, {"CHEERS_SR", sr}, {"CHEERS_UR", ur}});
    ASSERT_TRUE(content->writeTable("master_cheer_reward_rare.json", rows));
    DataMaster::getInstance()->clearCache();
}

void LiveResultTest::writeRankingEvents(const json& events, const json& pickups, const json& stages) {
    ASSERT_TRUE(testsupport::cheer::writeRankingEvents(*content, events, pickups, stages));
}

void LiveResultTest::writeRunningEvent(const std::vector<int>& idols, const std::vector<int>& stageSpans) {
    json pickups = json::array();
    for (int idol : idols) pickups.push_back({{"ID", kEvent}, {"GIRL_ID", idol}});
    json stages = json::array();
    // Stages are numbered from 1 in the order given: spans {100, 200} become stage 1 with 100
    // points and stage 2 with 200.
    for (size_t i = 0; i < stageSpans.size(); ++i)
        stages.push_back({{"ID", kEvent}, {"STAGE", int(i) + 1}, {"POINT", stageSpans[i]}});
    writeRankingEvents(json::array({testsupport::cheer::eventRow(kEvent, {2024, 3, 1, 0, 0}, {2024, 4, 30, 23, 59})}),
                       pickups, stages);
}

void LiveResultTest::addCheerPoint(int eventId, int girlId, int point) {
    DataUser::getInstance()->userCheerPoint_insert(
        {{"EVENT_ID", eventId}, {"GIRL_ID", girlId}, {"POINT", point}, {"FINAL_RANK", 0}});
}

void LiveResultTest::setResult(const Record& values) {
    Record result = {{"beforeUserRank", 5},   {"beforeUserExp", 0}, {"beforeUserExpMax", 1000},
                     {"afterUserRank", 5},    {"gainExp", 0},       {"gainCoin", 0},
                     {"beforeUserCoin", 1000}, {"dailyExpUp", false}, {"dailyCoinUp", false}};
    // Given values replace the defaults, and keys without a default are added. Each call starts
    // from the defaults again, so values from an earlier call do not carry over.
    for (const auto& [key, value] : values) result[key] = value;
    DataUser::getInstance()->liveResult = result;
}

GameLiveResultScene* LiveResultTest::start() {
    engine::Scene* running = runScene(GameLiveResultScene::createScene());
    // The cast gives null when the main layer is of another class, which callers see as a failed
    // start.
    scene = dynamic_cast<GameLiveResultScene*>(SceneRegistry::mainLayerOf(running));
    return scene;
}

NodeGameLiveResultGain* LiveResultTest::startOnGains() {
    DataUser* user = DataUser::getInstance();
    // Read before the scene starts, so the route below follows the state the test has set.
    const bool tutorial = !user->isTutorialEnd;
    if (!start()) return nullptr;
    if (tutorial) {
        scene->eventFromView("gotoResultMission", nullptr);
        scene->eventFromView("gotoResultGain", nullptr);
    } else {
        // With no mission rewards to show, the one event below leads straight to the gains page.
        // This has to happen before the event is sent.
        user->liveGainMissionRewards.clear();
        scene->eventFromView("gotoResultMission", nullptr);
    }
    step(15);  // the slide-in has ended
    return scene->gainPage;
}

bool LiveResultTest::runGainsToEnd() {
    return runUntil([this] {
        NodeGameLiveResultGain* page = scene ? scene->gainPage : nullptr;
        // A page that is gone or in state -1 also ends the wait with true, so callers check the
        // state or the button themselves. False means that 30 seconds passed.
        return !page || page->pageState == 1000 || page->pageState == -1;
    }, 30.0);
}

// Returns a copy, which stays readable after the pop-up has closed, or an empty record when none
// is open.
Record LiveResultTest::popup() const { return scene && scene->isPopupOpen ? scene->popupDescription : Record(); }

std::string LiveResultTest::popupTitle() const { return records::textOf(popup(), "title"); }

void LiveResultTest::tapPopupButton(size_t index) {
    ASSERT_TRUE(scene && scene->isPopupOpen);
    step(8);  // the pop-in has run
    // The button menus the pop-up built, in the order of its layout.
    std::vector<engine::Node*> menus;
    // Walks parents before children and keeps only menus that hold an item, so the index counts
    // buttons that were really built, not entries of the layout.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (node->getTag() == OverlayTag::kPopupButtonMenu && !node->getChildren().empty()) menus.push_back(node);
        for (engine::Node* child : node->getChildren()) walk(child);
    };
    walk(scene->getChildByTag(OverlayTag::kPopup));
    ASSERT_LT(index, menus.size());
    engine::Node* item = menus[index]->getChildren().front();
    // The item's position is relative to its menu, while a tap needs world coordinates.
    const engine::Vec2 at = menus[index]->convertToWorldSpace(item->getPosition());
    tap(at.x, at.y);
    step(1);
}

void LiveResultTest::tapPopupAnswer(bool positive) {
    ASSERT_TRUE(scene && scene->isPopupOpen);
    const PopupTypeLayout* layout = popupTypeLayout(records::intOf(scene->popupDescription, "type"));
    ASSERT_NE(layout, nullptr);
    const PopupButtonAction wanted = positive ? PopupButtonAction::Positive : PopupButtonAction::Negative;
    size_t shown = 0;  // a button without its selector may be left out
    // Counts the buttons expected on screen: a negative one counts only if its selector is set.
    // With two buttons in the layout and no negative selector the count is 1, so the remaining
    // button is menu 0 wherever the layout lists it. Otherwise the layout index is used as it is.
    for (const auto& button : layout->buttons)
        shown += button.action != PopupButtonAction::Negative ||
                 !records::textOf(scene->popupDescription, "negativeSelector").empty();
    for (size_t i = 0; i < layout->buttons.size(); ++i)
        if (layout->buttons[i].action == wanted) return tapPopupButton(shown < layout->buttons.size() ? 0 : i);
    FAIL() << "no such button";
}

void LiveResultTest::tapOk() {
    tap(859, 54);
    step(1);
}

void LiveResultTest::replySummaryOk(const json& list, const json& userPoints, const json& totalPoints) {
    server.replyJson(kSummaryPath, json{{"status", "OK"},
                                        {"list", list},
                                        {"userpoints", userPoints},
                                        {"totalpoints", totalPoints},
                                        {"events", json::array()}}
                                       .dump());
}

void LiveResultTest::replySendOk(int girlId, int sendPoint, int totalScore, int userRank, int totalRank) {
    // Both lists carry the same total and differ only in the rank, so a test can tell which of the
    // two a page shows.
    server.replyJson(kSendPath, json{{"status", "OK"},
                                     {"eventid", kEvent},
                                     {"charaid", girlId},
                                     {"score", sendPoint},
                                     {"totalscore", totalScore},
                                     {"userpoints", json::array({{{"up", totalScore}, {"rk", userRank}}})},
                                     {"totalpoints", json::array({{{"up", totalScore}, {"rk", totalRank}}})}}
                                    .dump());
}

bool LiveResultTest::waitRequests(const std::string& path, size_t n) {
    // Counts all requests to this path so far, not those since the call: waiting for a second one
    // needs n = 2.
    if (!runUntil([&] { return server.requestCount(path) >= n; })) return false;
    // The request's arrival does not mean that its answer was handled. This waits for the work
    // queued for the main thread, and the two steps after it let the page react.
    runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
    step(2);
    return true;
}

json LiveResultTest::lastBody(const std::string& path) const {
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of
    // throwing.
    return json::parse(server.lastRequest(path).body, nullptr, false);
}

}  // namespace resulttest
