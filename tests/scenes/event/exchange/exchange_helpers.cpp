/*
 * Sets up the exchange event's tables, pictures, song and scripted answers, and lets the tests
 * drive its panel through the real scene change. Content goes through writeEvent, writeRewards and
 * writeMainRewards, each of which replaces a whole table and empties the master cache, so they
 * must run before enter() builds the list. After that the tests act through exchange() and
 * closePopup(). Results are read from two sides: the node tree, found by the panel's tag
 * constants, and the user database, queried directly so that a check doesn't depend on what the
 * panel shows.
 */
#include "ExchangeFixture.h"

#include <filesystem>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/audio/SoundMiddleware.h"
#include "scenes/event/GameExchangeEventTopScene.h"
#include "scenes/event/NodeGameExchangeEventTop.h"
#include "support/TinyPng.h"

using userdb::UserDb;

namespace exchangetest {

// ID is the event the reward belongs to, SUB_ID the reward within it.
nlohmann::json reward(int subId, int point, int max, const nlohmann::json& extra) {
    nlohmann::json row = {{"ID", 5},
                          {"SUB_ID", subId},
                          {"POINT", point},
                          {"NUM_EXCHANGE_MAX", max},
                          {"TITLE", "reward " + std::to_string(subId)},
                          {"MESSAGE", "from the exchange"},
                          {"ITEM_TYPE", 0},
                          {"ITEM_ID", 1},
                          {"ITEM_NUM", 100},
                          {"IMG", ""}};
    // Extra columns are applied last and so win over the defaults: {"ID", 6} turns the row into
    // another event's, {"ITEM_TYPE", 100} into a campaign entry.
    for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
    return row;
}

void ExchangeEventTest::SetUp() {
    ServedPlayerTest::SetUp();
    SceneRegistry::setStandIn("Top");  // the way home, without the home's requests
    writeEvent(nlohmann::json::object());
    // This table and the rule table are written without clearing the master cache; the
    // writeRewards call that follows does it for them.
    content->writeTable("master_event_exchange.json",
                        {{{"ID", 1}, {"EVENT_ID", 5}, {"BGM", kSong}, {"BG", "bg_exchange.png"}, {"RULE_ID", 3}}});
    content->writeTable("master_rule.json", {{{"ID", 3}, {"PAGE", 1}}});
    writeRewards({});
    writeMainRewards({});
    std::filesystem::create_directories(writableDir() + "resource/music");
    engine::FileUtils::getInstance()->writeStringToFile("acb", writableDir() + "resource/music/" + kSong + ".acb");
    // All pictures get the same size, 120 by 60. Tests that tap a picture by its path need it to
    // be there.
    for (const char* picture :
         {"image/event/btn_exchange.png", "image/event/cell_exchange.png", "image/event/icon_get.png",
          "image/event/popup_get.png", "image/event/btn_rule.png", "image/event/header_exchange.png",
          "image/event/frame_exchange.png", "image/event/frame_reward_main.png", "image/event/btn_card_info.png",
          "image/gacha/btn_info_close.png", "image/gacha/frame_cardinfo.png", "image/system/btn_back.png",
          "image/system/btn_ok.png", "image/bg/bg_exchange.png"}) {
        writeButton(picture, 120, 60);
    }
    // Entering the panel asks for the points too, so an answer must be scripted before enter().
    // 200 starts no trade handling and 12345 is what the points label shows.
    answerPoints(200, 12345);
    answerCampaign(200);
    du()->previousSceneId = 0;
    // Both tables start empty, so a test's presents and counts come from its own actions.
    UserDb::write("DELETE FROM userPresent");
    UserDb::write("DELETE FROM userExchangeEventHistory");
}

// The given columns replace defaults one by one; dates left out keep theirs. The new table holds
// this one row.
void ExchangeEventTest::writeEvent(const nlohmann::json& columns) {
    nlohmann::json row = {{"ID", 9},           {"TYPE", 2},           {"EVENT_ID", 5},        {"START_YEAR", 2024},
                          {"START_MONTH", 3},  {"START_DAY", 1},      {"START_HOUR", 0},      {"START_MINUTE", 0},
                          {"END_YEAR", 2024},  {"END_MONTH", 4},      {"END_DAY", 1},         {"END_HOUR", 10},
                          {"END_MINUTE", 0},   {"COMPLETE_YEAR", 2024}, {"COMPLETE_MONTH", 6}, {"COMPLETE_DAY", 30},
                          {"COMPLETE_HOUR", 15}, {"COMPLETE_MINUTE", 5}};
    for (auto it = columns.begin(); it != columns.end(); ++it) row[it.key()] = it.value();
    content->writeTable("master_events.json", nlohmann::json::array({row}));
    DataMaster::getInstance()->clearCache();
}

// Replaces the earlier rewards rather than adding to them. Even an empty list leaves one row in
// the table, that of event 6.
void ExchangeEventTest::writeRewards(const std::vector<nlohmann::json>& rows) {
    nlohmann::json all = nlohmann::json::array();
    for (const nlohmann::json& row : rows) all.push_back(row);
    all.push_back(reward(99, 1, 1, {{"ID", 6}}));  // another event's row is never listed
    content->writeTable("master_exchange_event_reward_personal.json", all);
    DataMaster::getInstance()->clearCache();
}

void ExchangeEventTest::writeMainRewards(const std::vector<std::pair<int, std::string>>& cards) {
    nlohmann::json all = nlohmann::json::array();
    // IMG carries the card's id as a number here, not a picture path.
    for (const auto& [id, title] : cards) all.push_back({{"ID", 5}, {"IMG", id}, {"TITLE", title}});
    content->writeTable("master_exchange_event_reward_main.json", all);
    DataMaster::getInstance()->clearCache();
}

// Holds for later point requests until another answer is scripted. The same path serves the
// entry's request and the trades, so tests script the entry's answer before enter() and the
// trade's after it.
void ExchangeEventTest::answerPoints(int status, int points) {
    server.replyJson(kPointPath, nlohmann::json{{"status", "OK"}, {"exchagestatus", status}, {"eventpoint", points}}.dump());
}

void ExchangeEventTest::answerCampaign(int status) {
    server.replyJson(kCampaignPath, nlohmann::json{{"status", "OK"}, {"campaignstatus", status}, {"campaignpoint", 3}}.dump());
}

void ExchangeEventTest::removeSong() {
    engine::FileUtils::getInstance()->removeFile(writableDir() + "resource/music/" + kSong + ".acb");
}

// Changes the stored count alone. A list that is already built keeps its labels and buttons, which
// lets a test set the limit as reached while the button is still there.
void ExchangeEventTest::setCount(int subId, int count) {
    Record row = DataUser::getInstance()->userExchangeEventHistory_get(5, subId);
    row["EXCHANGE_COUNT"] = std::to_string(count);
    DataUser::getInstance()->userExchangeEventHistory_update(row);
}

// The tests also use this for a reward never traded, where no history row exists and 0 is
// expected.
int ExchangeEventTest::count(int subId) {
    return UserDb::readInt("SELECT EXCHANGE_COUNT FROM userExchangeEventHistory WHERE EVENT_ID = ? AND SUB_ID = ?",
                           {"5", std::to_string(subId)});
}

// Sorted by ID, so the rows come in a fixed order and a test can index them.
RecordList ExchangeEventTest::presents() {
    return UserDb::readRows("SELECT EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS FROM userPresent ORDER BY ID");
}

NodeGameExchangeEventTop* ExchangeEventTest::enter() {
    // The pending event has to be set before the scene change, as the scene is entered through it.
    du()->sceneJumpParam = 5;
    Manager::gotoScene(2000);
    step(1);
    // EXPECT rather than ASSERT, because a function that returns a value can't use ASSERT. Callers
    // therefore check the returned panel for null themselves.
    EXPECT_TRUE(runUntil([] { return panel() != nullptr; }));
    settle();
    // Lets the slide-in finish, so positions read afterwards are the resting ones.
    stepSeconds(0.3);
    return panel();
}

GameExchangeEventTopScene* ExchangeEventTest::scene() {
    return dynamic_cast<GameExchangeEventTopScene*>(SceneRegistry::runningMainLayer());
}

NodeGameExchangeEventTop* ExchangeEventTest::panel() {
    GameExchangeEventTopScene* s = scene();
    return s ? s->panel : nullptr;
}

// Walks page layer, view (tag 0), layout (tag 0) and then the row's cell, with i counted from 0. A
// missing link gives null, so a test can check that a row does not exist.
engine::Node* ExchangeEventTest::cell(int i) {
    NodeGameExchangeEventTop* p = panel();
    engine::Node* view = p && p->pageLayer ? p->pageLayer->getChildByTag(0) : nullptr;
    engine::Node* layout = view ? view->getChildByTag(0) : nullptr;
    return layout ? layout->getChildByTag(NodeGameExchangeEventTop::kCellTag + i) : nullptr;
}

engine::Node* ExchangeEventTest::mark(int i) {
    engine::Node* c = cell(i);
    return c ? c->getChildByTag(NodeGameExchangeEventTop::kMarkTag + i) : nullptr;
}

std::string ExchangeEventTest::remaining(int i) {
    engine::Node* c = cell(i);
    auto* label = c ? dynamic_cast<engine::Label*>(c->getChildByTag(NodeGameExchangeEventTop::kRemainingTag + i)) : nullptr;
    return label ? label->getString() : "<none>";
}

engine::MenuItem* ExchangeEventTest::button(int i) {
    engine::Node* c = cell(i);
    if (!c) return nullptr;
    // The item's tag is the plain row number, without a base such as kCellTag, and it sits inside
    // a menu of the cell. Null means the row was built without a button.
    for (engine::Node* child : c->getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
            if (auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(i))) return item;
        }
    }
    return nullptr;
}

std::string ExchangeEventTest::pointsLabel() {
    NodeGameExchangeEventTop* p = panel();
    auto* label = p && p->pageLayer
                      ? dynamic_cast<engine::Label*>(p->pageLayer->getChildByTag(NodeGameExchangeEventTop::kPointsLabelTag))
                      : nullptr;
    return label ? label->getString() : "<none>";
}

void ExchangeEventTest::exchange(int i) {
    engine::MenuItem* item = button(i);
    // Ends this helper only; the calling test runs on after the failure is recorded.
    ASSERT_NE(item, nullptr) << "row " << i;
    // Triggers the item itself instead of touching the screen, so a node lying over the button
    // doesn't stop it. Tests about the covering mask use tapShown.
    item->activate();
    settle();
}

bool ExchangeEventTest::gainOpen() {
    NodeGameExchangeEventTop* p = panel();
    return p && p->getChildByTag(NodeGameExchangeEventTop::kGainPopupTag);
}

std::vector<std::string> ExchangeEventTest::gainTexts() {
    NodeGameExchangeEventTop* p = panel();
    engine::Node* popup = p ? p->getChildByTag(NodeGameExchangeEventTop::kGainPopupTag) : nullptr;
    return popup ? testsupport::labelTexts(popup) : std::vector<std::string>();
}

std::string ExchangeEventTest::popupTitle() {
    Base* s = SceneRegistry::runningMainLayer();
    // No running layer gives "" as well, so an empty title alone doesn't prove that the scene is
    // still there.
    return s ? popupText(s, "title") : "";
}

void ExchangeEventTest::closePopup() {
    Base* s = SceneRegistry::runningMainLayer();
    // Does nothing without an open pop-up, so tests can call it after each case. It presses the
    // positive button, so the action behind that button runs too: closing the save-failure notice
    // files the present again.
    if (s && s->isPopupOpen) pressPopup(s, "positiveSelector");
}

std::vector<std::string> ExchangeEventTest::audioCalls() { return engine::SoundMiddleware::log().names(); }

}  // namespace exchangetest
