/*
 * Prepares the world in which the gacha scenes run under test and offers the handles to drive
 * them. Set-up points the app at the loopback server and writes master tables whose weights make
 * scripted random values map to known cards. Tests then add gacha rows, events and balances, open
 * the top and press buttons found by their picture. Master tables go through one writer that also
 * clears the master cache, so rows written later take effect. Tear-down lets outstanding work
 * finish before the engine and the player data are taken down.
 */
#include <gtest/gtest.h>

#include "GachaFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "support/PlayerDbFixture.h"

namespace gachatest {

namespace {

// A full card row with fixed stats and no skills. TYPE follows from the id and stays within 1 to
// 3: 1201 % 3 is 1, which gives type 2.
json card(int id, int rare, int no, const std::string& name) {
    return {{"ID", id},          {"TYPE", 1 + id % 3},  {"RARE", rare},         {"NO", no},
            {"NAME", name},      {"SKILL_ID", 0},       {"SKILL_SUB_ID", 0},    {"CAPTAIN_SKILL_ID", 0},
            {"CAPTAIN_SKILL_SUB_ID", 0},                {"LIFE_INIT", 100},     {"VOCAL_INIT", 200},
            {"PERFORM_INIT", 300},                      {"VISUAL_INIT", 400},   {"SINMITSU_MAX", 50},
            {"EVO_SINMITSU_MAX", 100}};
}

// Visits the sprite items beneath a node, parents before their children and siblings in order.
// Hidden items are visited too, and a null node is simply skipped.
template <class F>
void eachItem(engine::Node* node, F&& f) {
    if (!node) return;
    if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node)) f(item);
    for (engine::Node* child : node->getChildren()) eachItem(child, f);
}

}  // namespace

// Runs the player set-up first, then redirects the hosts before the data server is reset, and ends
// with empty balances. The two replies are those a plain draw needs; a test that expects other
// requests adds its own.
void GachaSceneTest::SetUp() {
    PlayerFrameTest::SetUp();
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    DataServer::getInstance()->resetForTesting();
    AppData::setString("timeZone", "+0900");
    server.replyJson("/api/v1/user/party/", R"({"status":"OK"})");
    server.replyJson("/api/v1/userlog/gacharesult/", R"({"status":"OK"})");

    // The generated cards with the fixture's own after them.
    json cards = json::array();
    // Ids 1001 to 1012 with rarities cycling through 2, 3, 4, 1: card 1003 gets 1 + 3 % 4 = 4, the
    // UR rarity.
    for (int i = 1; i <= 12; ++i) cards.push_back(card(1000 + i, 1 + i % 4, i, "カード" + std::to_string(i)));
    cards.push_back(card(1201, 1, 20, "エヌ"));
    cards.push_back(card(1305, 2, 21, "アール"));
    cards.push_back(card(2001, 4, 30, "ユーアールA"));
    cards.push_back(card(2002, 4, 31, "ユーアールB"));
    cards.push_back(card(3001, 3, 40, "エスアール1"));
    cards.push_back(card(3002, 3, 40, "エスアール2"));
    cards.push_back(card(3101, 3, 41, "エスアール3"));
    cards.push_back(card(3201, 1, 40, "エヌ2"));
    writeTable("master_chara.json", cards);
    writeTable("master_girl.json", json::array({{{"ID", 40}, {"NAME", "アイドル"}, {"GROUP_ID", 7}},
                                                {{"ID", 41}, {"NAME", "アイドル2"}, {"GROUP_ID", 7}}}));
    writeTable("master_group.json", json::array({{{"ID", 7}, {"NAME", "グループ"}}}));
    writeTable("master_sub_item.json", json::array({{{"ID", 5001}, {"NAME", "おまけ"}, {"MAX", 99}}}));
    // Sheets. By arc4random() % the weight sum: premium 0-9 N 1201, 10-19 R 1305, 20-29 UR 2001,
    // 30-39 UR 2002, 40-49 SR 3002 (sum 50); friend 0-9 1201, 10-19 1305.
    writeTable("master_gacha_premium.json",
               json::array({{{"ID", 1201}, {"RARE", 1}, {"PER", 10}, {"TOP", 0}},
                            {{"ID", 1305}, {"RARE", 2}, {"PER", 10}, {"TOP", 0}},
                            {{"ID", 2001}, {"RARE", 4}, {"PER", 10}, {"TOP", 1}},
                            {{"ID", 2002}, {"RARE", 4}, {"PER", 10}, {"TOP", 1}},
                            {{"ID", 3002}, {"RARE", 3}, {"PER", 10}, {"TOP", 0}},
                            {{"ID", 3001}, {"RARE", 3}, {"PER", 0}, {"TOP", 0}}}));
    // Weights of 10 and 10 make a sum of 20, so a scripted 30 would land on 30 % 20 = 10 and give
    // 1305.
    writeTable("master_gacha_friend.json", json::array({{{"ID", 1201}, {"RARE", 1}, {"PER", 10}, {"TYPE", 2}},
                                                        {{"ID", 1305}, {"RARE", 2}, {"PER", 10}, {"TYPE", 2}}}));
    // A single row of weight 1: whatever value is drawn, the remainder is 0 and the card is 1305.
    writeTable("master_gacha_daily.json", json::array({{{"ID", 1305}, {"RARE", 2}, {"PER", 1}}}));
    setBalances(0, 0, 0);
}

// Order matters. Held completions are released first, then queued and running work drains, and
// only then is the engine reset, so no late callback meets a scene or fixture already gone. The
// base class, which was set up first, comes last.
void GachaSceneTest::TearDown() {
    // Asks for an existing app without creating one, so tests that did not use the board skip
    // this.
    if (engine::DbApp* app = engine::DbApp::getInstance()) engine::RealtimeDatabase::getInstance(app)->releaseAllHeldWrites();
    testsupport::runUntil(
        [] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
    testsupport::resetEngine();
    Manager::clearEnvHostsOverride();
    DataServer::getInstance()->resetForTesting();
    engine::Random::reset();
    PlayerFrameTest::TearDown();
}

// Builds a complete row so that a test names just what differs. Type 1 is the friend-point form:
// 100 a draw, no 11-draw and item 5001 as gift. Other types get 25 for one, 250 for eleven and the
// premium sheet.
json GachaSceneTest::gachaRow(int id, int type, int order, const json& changes) {
    json row = {{"ID", id},
                {"ORDER", order},
                {"GACHA_TYPE", type},
                {"NAME", "ガチャ" + std::to_string(id)},
                {"BANNER", "banner" + std::to_string(id)},
                {"FRAME", "frame" + std::to_string(id)},
                {"TAB_ON", "tab_on" + std::to_string(id)},
                {"TAB_OFF", "tab_off" + std::to_string(id)},
                {"DETAIL", "説明$二行目"},
                {"USE_ITEM", type == 1 ? 6 : 3},
                {"GACHA_1", type == 1 ? 100 : 25},
                {"GACHA_1_LIMIT", 0},
                {"GACHA_7", 150},
                {"GACHA_10", 0},
                {"GACHA_11", type == 1 ? 0 : 250},
                {"SR_SET", 0},
                {"SHEET", type == 1 ? "gacha_friend" : "gacha_premium"},
                {"SHEET_DAILY", ""},
                {"GIFT_ID", type == 1 ? 5001 : 0},
                {"NUMBER", 1},
                {"START_YEAR", 0},
                {"START_MONTH", 0},
                {"START_DAY", 0},
                {"START_HOUR", 0},
                {"START_MINUTE", 0},
                {"END_YEAR", 0},
                {"END_MONTH", 0},
                {"END_DAY", 0},
                {"END_HOUR", 0},
                {"END_MINUTE", 0}};
    // Applied last, so a change replaces its default; a key not listed above is added to the row.
    for (auto it = changes.begin(); it != changes.end(); ++it) row[it.key()] = it.value();
    return row;
}

// A failed write is reported with the table's name, but the ASSERT leaves just this function and
// the calling test runs on.
void GachaSceneTest::writeTable(const std::string& name, const json& rows) {
    ASSERT_TRUE(content->writeTable(name, rows)) << name;
    // Without this, rows cached by an earlier read would hide the new file.
    DataMaster::getInstance()->clearCache();
}

void GachaSceneTest::writeGachas(const json& rows) { writeTable("master_gacha_main.json", rows); }

void GachaSceneTest::writeStandardGachas() {
    // Open gachas come last master row first; "ORDER" puts them back as 1, 2, 3.
    writeGachas(json::array({gachaRow(kLimited, 2, 3, {{"GACHA_1_LIMIT", 2}, {"GACHA_11", 0}}),
                             gachaRow(kFriend, 1, 2),
                             gachaRow(kPremium, 0, 1, {{"SHEET_DAILY", "gacha_daily"}}),
                             gachaRow(kTutorial, 0, 1, {{"GACHA_7", 0}})}));
}

// An event with id 9, open from 1 March 2024 00:00 to 30 April 2024 23:59, together with the
// message text that the board posts are built from.
void GachaSceneTest::writeCoopEvent(const std::string& message) {
    writeTable("master_events.json",
               json::array({{{"ID", 1},          {"TYPE", 4},         {"EVENT_ID", 9},    {"START_YEAR", 2024},
                             {"START_MONTH", 3}, {"START_DAY", 1},    {"START_HOUR", 0},  {"START_MINUTE", 0},
                             {"END_YEAR", 2024}, {"END_MONTH", 4},    {"END_DAY", 30},    {"END_HOUR", 23},
                             {"END_MINUTE", 59}}}));
    writeTable("master_coop_fixed_message.json",
               json::array({{{"TYPE", 3}, {"SUB_ID", 30}, {"MESSAGE", message}}}));
}

// Replaces all four balances together, so an amount a test leaves out of its thinking does not
// linger from an earlier call.
void GachaSceneTest::setBalances(int paid, int free, int friendPoints, int tickets) {
    setUserInfo({{"USER_CANDY", std::to_string(paid)},
                 {"USER_FREE_CANDY", std::to_string(free)},
                 {"USER_FRIEND_POINT", std::to_string(friendPoints)},
                 {"USER_TICKET", std::to_string(tickets)}});
}

// The expiry is narrowed to int, so it must be a time that fits in one.
void GachaSceneTest::addTicket(int itemId, time_t expiry) {
    du()->userTimeLimitItem_insert({{"ITEM_ID", itemId},
                                    {"STATUS", "0"},
                                    {"TIME_LIMIT", static_cast<int>(expiry)},
                                    {"SYSTEM_FIRST_TIME", 1},
                                    {"SYSTEM_ACCESS_TIME", 1}});
}

// The result is null when the running main layer is not a gacha top.
GameGachaTopScene* GachaSceneTest::openTop() {
    runScene(GameGachaTopScene::createScene());
    return dynamic_cast<GameGachaTopScene*>(running());
}

Base* GachaSceneTest::running() { return SceneRegistry::runningMainLayer(); }

// Finds the first visible button by the picture of its normal state. Only the item's own
// visibility counts, so one inside a hidden parent is still found.
engine::MenuItem* GachaSceneTest::itemOf(engine::Node* root, const std::string& picture) {
    engine::MenuItem* found = nullptr;
    eachItem(root, [&](engine::MenuItemSprite* item) {
        auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        // The walk cannot stop early, so the !found test is what keeps the first match from being
        // replaced by a later one.
        if (!found && item->isVisible() && normal && normal->getResourceName() == picture) found = item;
    });
    return found;
}

// False means no such visible button; true says nothing about what the button did.
bool GachaSceneTest::press(engine::Node* root, const std::string& picture) {
    engine::MenuItem* item = itemOf(root, picture);
    if (!item) return false;
    item->activate();
    return true;
}

// Checks for the overlay itself, because the scene's description member alone does not show that a
// pop-up is open.
Record GachaSceneTest::popupOf(Base* scene) {
    if (!scene || !scene->getChildByTag(OverlayTag::kPopup)) return Record();
    return scene->popupDescription;
}

// Scripts the raw random values in the order they will be used. A draw reduces each by the weight
// sum of its sheet.
void GachaSceneTest::draws(std::vector<uint32_t> values) { engine::Random::scriptArc4(std::move(values)); }

// Creates the app if needed, unlike the tear-down, which just looks for one.
engine::RealtimeDatabase* GachaSceneTest::board() {
    return engine::RealtimeDatabase::getInstance(engine::DbApp::create());
}

}  // namespace gachatest
