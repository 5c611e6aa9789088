/*
 * Builds the world the lesson tests run in and gives them short ways to change and read it. SetUp
 * points the program at a local server, writes small master tables and empties the player's box
 * and teams; a test then adds cards and teams through the same DataUser the list reads. openList
 * and openScene bring up the real screens, and the remaining helpers look up buttons, send taps
 * and read popups. Box and team changes belong before openList, which joins the card data again
 * before it creates the list.
 */
#include <functional>

#include <nlohmann/json.hpp>

#include "LessonFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/MainThread.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "support/Harness.h"
#include "scenes/lesson/GameLessonTopScene.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"

namespace lessontest {

using nlohmann::json;
using records::intOf;

// Master IDs start at 2001, well apart from the small numbers the tests give to the player's own
// cards, so a mix-up of ID and CHARA_ID shows: masterCard(3) is 2003.
int masterCard(int n) { return 2000 + n; }

void LessonTest::SetUp() {
    PlayerFrameTest::SetUp();
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    // The server object is a singleton that outlives a test, so it is reset here and again in
    // TearDown.
    DataServer::getInstance()->resetForTesting();
    for (const char* path : {"/api/v1/summary/purchase/", "/api/v1/userlog/deletedchra/", "/api/v1/user/party/"})
        server.replyJson(path, R"({"status":"OK"})");

    json cards = json::array();
    for (int n = 1; n <= 30; ++n) {
        // TYPE runs through 1 to 3 and RARE through 1 to 4, so neighbours differ in both: n = 7
        // gives TYPE 1 and RARE 3. Card 2030 alone has SKILL_ID 0, the case of a card without a
        // skill.
        cards.push_back({{"ID", masterCard(n)},
                         {"TYPE", 1 + (n - 1) % 3},
                         {"RARE", 1 + (n - 1) % 4},
                         {"NO", n},
                         {"NAME", "カード" + std::to_string(n)},
                         {"SKILL_ID", n == 30 ? 0 : 1},
                         {"SKILL_SUB_ID", n}});
    }
    // Two leaders: 2031 with captain skill 1 of table 1 (a row), 2032 with skill 7 (no row).
    for (int n = 31; n <= 32; ++n)
        cards.push_back({{"ID", masterCard(n)}, {"TYPE", 1}, {"RARE", 4}, {"NO", 1}, {"NAME", "カード" + std::to_string(n)},
                         {"SKILL_ID", 1}, {"SKILL_SUB_ID", 1}, {"CAPTAIN_SKILL_ID", 1},
                         {"CAPTAIN_SKILL_SUB_ID", n == 31 ? 1 : 7}});
    ASSERT_TRUE(content->writeTable("master_chara.json", cards));
    ASSERT_TRUE(content->writeTable("master_captain_skill1.json",
                                    json::array({{{"ID", 1}, {"SKILL_ID", 1}, {"NAME", "応援リーダー"},
                                                  {"DETAIL", "キュートのボーカル10%アップ"}, {"CUTE_VOCAL", 10}}})));
    // Values grow with the level, so a total can be worked out by hand: at level 3 SELL_N is 30,
    // SELL_R 300, SELL_SR and SELL_UR both 3000, and each COIN column 21.
    json levels = json::array(), giveExp = json::array();
    for (int level = 1; level <= 100; ++level) {
        levels.push_back({{"LEVEL", level},
                          {"SELL_N", 10 * level},
                          {"SELL_R", 100 * level},
                          {"SELL_SR", 1000 * level},
                          {"SELL_UR", 1000 * level},
                          {"COIN_N", 7 * level},
                          {"COIN_R", 7 * level},
                          {"COIN_SR", 7 * level},
                          {"COIN_UR", 7 * level}});
        // The last digit added sets the rarities apart within one level only: 10 is the UR value
        // of level 2 and also the N value of level 3.
        giveExp.push_back({{"LEVEL", level},
                           {"GIVEEXP_N", 3 * level + 1},
                           {"GIVEEXP_R", 3 * level + 2},
                           {"GIVEEXP_SR", 3 * level + 3},
                           {"GIVEEXP_UR", 3 * level + 4}});
    }
    ASSERT_TRUE(content->writeTable("master_level.json", levels));
    ASSERT_TRUE(content->writeTable("master_give_exp.json", giveExp));
    // Rarity-up items 501 (rarity 1, second in order), 502 (rarity 1, first), 503 (rarity 2); a
    // lesson item 601.
    ASSERT_TRUE(content->writeTable("master_sub_item.json", json::array({
                                                                {{"ID", 501}, {"ORDER", 20}, {"SYSTEM", 8}, {"NAME", "a"}},
                                                                {{"ID", 502}, {"ORDER", 10}, {"SYSTEM", 8}, {"NAME", "b"}},
                                                                {{"ID", 503}, {"ORDER", 30}, {"SYSTEM", 8}, {"NAME", "c"}},
                                                                {{"ID", 601}, {"ORDER", 5}, {"SYSTEM", 3}, {"NAME", "d"}},
                                                            })));
    // Rarity is not in the item table; it is found here by the item's ID. Item 601 has SYSTEM 3
    // and so no row in this table.
    ASSERT_TRUE(content->writeTable("master_sub_item_detail8.json", json::array({
                                                                        {{"ID", 501}, {"RARE", 1}},
                                                                        {{"ID", 502}, {"RARE", 1}},
                                                                        {{"ID", 503}, {"RARE", 2}},
                                                                    })));
    // 28 skills of ten levels make 280 rows. DETAIL carries both numbers, so a test can tell which
    // row was read: skill 4 at level 7 reads "説明4-7".
    json skills = json::array(), girls = json::array();
    for (int sub = 1; sub <= 29; ++sub)
        for (int level = 1; level <= 10; ++level)
            if (sub != 29)  // card 2029's skill is missing from the table
                skills.push_back({{"ID", sub},
                                  {"LEVEL", level},
                                  {"NAME", "スキル" + std::to_string(sub)},
                                  {"DETAIL", "説明" + std::to_string(sub) + "-" + std::to_string(level)}});
    ASSERT_TRUE(content->writeTable("master_skill1.json", skills));
    // Adding 100 keeps three digits in PHONETIC, so text order equals ID order (a101 to a130);
    // with bare numbers "a10" would sort before "a2".
    for (int n = 1; n <= 30; ++n)
        girls.push_back({{"ID", n}, {"NAME", "アイドル" + std::to_string(n)}, {"PHONETIC", "a" + std::to_string(100 + n)},
                         {"INITIAL_ID", 1}, {"GROUP_ID", 1}});
    ASSERT_TRUE(content->writeTable("master_girl.json", girls));
    // Must follow the last writeTable: rows cached from an earlier test would otherwise hide the
    // tables just written.
    DataMaster::getInstance()->clearCache();

    // The first-visit tutorials are over unless a test asks for them.
    AppData::setBool("IS_SHOW_TUTORIAL_120", true);
    AppData::setBool("IS_SHOW_TUTORIAL_130", true);
    clearCardsAndTeams();
}

// Work still running is waited for first, while the hosts and the server object are as the test
// left them; the base fixture goes last.
void LessonTest::TearDown() {
    settle();
    Manager::clearEnvHostsOverride();
    DataServer::getInstance()->resetForTesting();
    PlayerFrameTest::TearDown();
}

// Both counts must be zero in the same check, since an idle background can still leave calls
// queued for the main thread.
void LessonTest::settle() {
    runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
    step(2);
}

// An empty slot list writes 0 into all seven places of a team. The join comes last so that it sees
// both the empty box and the empty teams.
void LessonTest::clearCardsAndTeams() {
    du()->userChara_deleteAll();
    for (int team = 1; team <= 5; ++team) setTeam(team, {});
    du()->setJoinUserCharaData();
}

// The defaults hold no ID, so the caller must give one. A second call for the same ID passes every
// default again, not just the changed columns. TYPE and RARE stay 1 whatever CHARA_ID is given,
// though master card 2003 has 3 for both. With SINMITSU_MAX at 50, a LOVE of 50 is full affection
// for an unevolved card.
void LessonTest::addCard(const Record& columns) {
    Record card = {{"CHARA_ID", masterCard(1)}, {"STATUS", 0},         {"AWAKE_STATUS", 0},   {"LEVEL", 1},
                   {"LEVEL_EXP", 0},             {"LIFE", 100},        {"VOCAL", 100},        {"PERFORM", 100},
                   {"VISUAL", 100},              {"LOVE", 0},          {"LOVE_EXP", 0},       {"LUCK", 0},
                   {"SKILL_LEVEL", 1},           {"FAVORITE", 0},      {"MEMBER", 0},         {"GIRL_NO", 1},
                   {"TYPE", 1},                  {"RARE", 1},          {"LEVEL_MAX", 30},     {"EVO_LEVEL_MAX", 40},
                   {"SINMITSU_MAX", 50},         {"EVO_SINMITSU_MAX", 100}, {"EVO_ITEM", 0},  {"SYSTEM_STATUS", "0"},
                   {"SYSTEM_FIRST_TIME", 0},     {"SYSTEM_ACCESS_TIME", 0}};
    for (const auto& [key, value] : columns) card[key] = value;
    ASSERT_TRUE(du()->userChara_update(card));
    du()->setJoinUserCharaData();
}

// IDs run on from first: addCards(7, 3) adds 7, 8 and 9, and a count of 0 adds none. The ID is set
// after the copy, so one in columns is overwritten.
void LessonTest::addCards(int first, int count, const Record& columns) {
    for (int id = first; id < first + count; ++id) {
        Record card = columns;
        card["ID"] = id;
        addCard(card);
    }
}

// Starts from the stored row, so columns not named here keep their values. Slots beyond the given
// list become 0: {0, 2, 1} puts card 2 in place 2, card 1 in place 3 and empties the rest. The
// joined card data is not renewed here; openList does that.
void LessonTest::setTeam(int teamId, const std::vector<int>& slots, int priority) {
    Record team = du()->userParty_get(teamId);
    ASSERT_FALSE(team.empty()) << teamId;
    for (int slot = 1; slot <= 7; ++slot)
        team["CHARA_ID_" + std::to_string(slot)] = slot <= static_cast<int>(slots.size()) ? slots[slot - 1] : 0;
    // A negative priority means the stored one stays.
    if (priority >= 0) team["PRIORITY"] = priority;
    du()->userParty_update(team);
}

// The mode goes through DataUser because createWithParent takes none, so it has to be set before
// the list is created. The layer holds the list afterwards; a test that opens several removes each
// one itself.
NodeGameLessonCharaList* LessonTest::openList(int mode) {
    du()->lessonListMode = mode;
    du()->setJoinUserCharaData();
    NodeGameLessonCharaList* list = NodeGameLessonCharaList::createWithParent(layer);
    layer->addChild(list, 1);
    step(15);  // slid in
    return list;
}

GameLessonTopScene* LessonTest::openScene(int sceneId) {
    // The old layer is remembered because the switch may take several frames, and a running scene
    // of the same class would otherwise be returned as the new one.
    Base* before = SceneRegistry::runningMainLayer();
    Manager::gotoScene(sceneId);
    GameLessonTopScene* scene = nullptr;
    runUntil([&] {
        Base* running = SceneRegistry::runningMainLayer();
        scene = running != before ? dynamic_cast<GameLessonTopScene*>(running) : nullptr;
        return scene != nullptr;
    });
    step(2);
    return scene;
}

// _TARGET_INDEX is the card's place in the whole box, not among the shown cards, so a card hidden
// by a filter is found too. An ID the player does not hold gives null.
NodeCommonCharaButton* LessonTest::buttonOf(NodeGameLessonCharaList* list, int userCharaId) {
    for (const Record& card : DataUser::getInstance()->userCharaList)
        if (intOf(card, "ID") == userCharaId) return list->buttonAt(intOf(card, "_TARGET_INDEX"));
    return nullptr;
}

// Follows the order of the grid's cells and leaves out filtered cards, so one comparison checks
// both sorting and filtering.
std::vector<int> LessonTest::shownIds(const NodeGameLessonCharaList* list) {
    std::vector<int> ids;
    for (const Record& card : list->shownCards) ids.push_back(intOf(card, "ID"));
    return ids;
}

// Sends the event a button would send, without a touch, so it does not show whether the button
// could be reached on screen.
void LessonTest::tapCard(NodeGameLessonCharaList* list, int userCharaId) {
    list->eventFromView("onCommonCharaTap", buttonOf(list, userCharaId));
}

// The popup node decides, not the description kept on the layer; an empty Record means no popup is
// open.
Record LessonTest::openPopup(Base* layer) {
    return layer->getChildByTag(OverlayTag::kPopup) ? layer->popupDescription : Record();
}

void LessonTest::writePictures(const std::vector<std::string>& names, int width, int height) {
    for (const std::string& name : names) writeButton(name, width, height);
}

// The frames after closing give the popup time to go before the test carries on.
void LessonTest::dismissPopup(Base* layer) {
    layer->closePopup();
    step(10);
}

}  // namespace lessontest
