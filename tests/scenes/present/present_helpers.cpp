/*
 * Sets up the server replies, master tables and pictures a present box needs, puts rows straight
 * into userPresent, and reads back what the running scene shows. openBox stores the tab and page
 * in the player data before it enters scene 200, then shares reopened() with the tests that
 * rebuild the box. The readers look up the scene and its panel on each call, so they follow a
 * rebuild, while a panel pointer kept by a test does not.
 */
#include "PresentFixture.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "scenes/present/GamePresentListScene.h"
#include "scenes/present/NodeGamePresentList.h"
#include "support/TinyPng.h"

namespace presenttest {

namespace {

// Walks the whole tree below node and adds to count, which the caller must start at 0. Only a
// node's own visibility is tested, so a match under a hidden parent still counts.
void countNamed(engine::Node* node, const std::string& name, int& count) {
    if (!node) return;
    if (node->getName() == name && node->isVisible()) ++count;
    for (engine::Node* child : node->getChildren()) countNamed(child, name, count);
}

}  // namespace

void PresentTest::SetUp() {
    ServedPlayerTest::SetUp();
    SceneRegistry::setStandIn("Top");  // the way home, without the home's requests
    server.replyJson(kSupportPath, R"({"status":"OK","presentsupport":[],"d":[]})");
    content->writeTable("master_time_limit_item.json", {{{"ID", 1}, {"SYSTEM", 1}, {"MAX", 99}, {"NAME", "boost"}}});
    content->writeTable("master_time_limit_item_detail1.json", {{{"ID", 1}, {"PERIOD", 7}}});
    // These columns build the form link: Url, then "uid=" with the USER_ID 123 set below, then
    // "&t=" with the encoded title, so "a b&c" ends as "a+b%26c". The MessageParam "0" adds
    // nothing.
    writeRealPresent({{"Url", "https://example.test/form?"}, {"UserIdParam", "uid="}, {"TitleParam", "&t="},
                      {"MessageParam", "0"}, {"LIMIT", "2027/1/31まで"}});
    setUserInfo({{"USER_ID", "123"}});
    for (const char* picture : {"image/present/btn_receive.png", "image/present/btn_receive_all.png",
                                "image/present/btn_event.png", "image/present/btn_receive_ago.png",
                                "image/present/btn_to_receive.png", "image/present/btn_input.png",
                                "image/present/btn_left.png", "image/present/btn_right.png",
                                "image/present/popup_present.png", "image/present/popup_2.png",
                                "image/present/popup_nopresent.png", "image/present/btn_noreceive_all.png",
                                "image/present/frame_present.png", "image/present/new_icon.png",
                                "image/system/btn_back.png"}) {
        writeButton(picture);
    }
    // A row whose icon file is missing gets no receive button, so a test that presses one must use
    // a type and id from this list.
    writeIcon(0, 1);
    writeIcon(0, 2);
    writeIcon(0, 3);
    writeIcon(4, 1);
    writeIcon(5, 0);
    writeResource("image/item/icon_real_present94.png");
}

int PresentTest::addPresent(int type, const std::string& id, int num, int status, long long arrived,
                            const std::string& title, const std::string& event, const std::string& eventId) {
    const long long when = arrived < 0 ? static_cast<long long>(engine::Clock::now()) : arrived;
    Record row;
    row["EVENT"] = event;
    row["EVENT_ID"] = eventId;
    row["TITLE"] = title;
    row["MESSAGE"] = "message";
    row["ITEM_TYPE"] = std::to_string(type);
    row["ITEM_ID"] = id;
    row["ITEM_NUM"] = std::to_string(num);
    row["STATUS"] = std::to_string(status);
    row["SYSTEM_FIRST_TIME"] = std::to_string(when);
    row["SYSTEM_ACCESS_TIME"] = std::to_string(when);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed insert the ID returned below is not that of a new row.
    EXPECT_TRUE(du()->userPresent_insert(row));
    return userdb::UserDb::readInt("SELECT MAX(ID) FROM userPresent");
}

void PresentTest::writeRealPresent(const Record& columns) {
    // The row starts from these two keys on each call, so columns given by an earlier call, such
    // as UserIdParam, are gone unless passed again.
    nlohmann::json row = {{"ItemType", 200}, {"ItemId", 1}};
    for (const auto& [key, value] : columns) row[key] = value.asString();
    content->writeTable("master_real_present.json", nlohmann::json::array({row}));
}

void PresentTest::writeIcon(int type, int id) {
    // Type 5 has one picture for all its ids; the others are named by both numbers, so type 4 with
    // id 1 is item94_4_1.png.
    const std::string name = type == 5 ? "image/item/icon_rewardplate.png"
                                       : "image/item/item94_" + std::to_string(type) + "_" + std::to_string(id) + ".png";
    writeResource(name);
}

void PresentTest::writeResource(const std::string& name) {
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/" + name, 94, 94));
}

GamePresentListScene* PresentTest::scene() {
    return dynamic_cast<GamePresentListScene*>(SceneRegistry::runningMainLayer());
}

NodeGamePresentList* PresentTest::panel() {
    GamePresentListScene* box = scene();
    // Null while another scene runs, and also before the support reply has come or after it
    // failed.
    return box ? box->panel : nullptr;
}

NodeGamePresentList* PresentTest::openBox(int mode, int page) {
    du()->presentListMode = mode;
    du()->presentListPage = page;
    Manager::gotoScene(200);
    return reopened();
}

NodeGamePresentList* PresentTest::reopened() {
    // The scene change takes effect in this step; without it the wait below could be satisfied by
    // the panel of the old box.
    step(1);
    // On a timeout this records a failure and the function still returns null, so callers check
    // the result before using it.
    EXPECT_TRUE(runUntil([] { return panel() != nullptr; }));
    settle();
    stepSeconds(0.5);
    return panel();
}

Record PresentTest::present(int id) {
    // The record holds these five columns only; a test that needs another one, such as TITLE, must
    // add it here.
    return userdb::UserDb::readRow("SELECT ID,ITEM_TYPE,ITEM_ID,STATUS,SYSTEM_ACCESS_TIME FROM userPresent WHERE ID = ?",
                                   {std::to_string(id)});
}

std::string PresentTest::pageLabel() {
    NodeGamePresentList* box = panel();
    return box && box->pageLabel ? box->pageLabel->getString() : "<none>";
}

int PresentTest::receiveButtons() {
    int count = 0;
    if (NodeGamePresentList* box = panel()) countNamed(box->listLayer, "onUse", count);
    return count;
}

}  // namespace presenttest
