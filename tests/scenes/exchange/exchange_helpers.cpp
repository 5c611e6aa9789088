/*
 * Builds the data the exchange tests run on and drives the exchange screens. SetUp directs the
 * application to the loopback server, writes tables and pictures, and empties the player's cards
 * and teams; a test then adds cards with own, opens scene 8 with openScene, and goes through
 * chooseWanted and chooseMaterials. The steps mix events sent straight to nodes with taps on drawn
 * buttons, and wait a fixed number of frames for the slides. Settings, caches and player data sit
 * in singletons that outlive a test, so TearDown lets pending work finish before it resets them.
 * An ASSERT in a helper leaves only that helper, not the calling test.
 */
#include <map>

#include <nlohmann/json.hpp>

#include "ExchangeFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "platform/MainThread.h"
#include "platform/Scene.h"
#include "platform/Widget.h"
#include "scenes/exchange/GameExchangeScene.h"
#include "scenes/exchange/NodeGameExchangeBase.h"
#include "scenes/exchange/NodeGameExchangeCharaList.h"
#include "support/Harness.h"
#include "widgets/NodeCommonCharaButton.h"

namespace exchangetest {

using nlohmann::json;
using records::intOf;

namespace {

// One row of kCards, filled by position, so the field order must match the rows. girl is written
// to the NO column.
struct MasterCard {
    int id, girl, rare, type, exchangeFlag, skillId;
};
// Idol 1's cards in table order; the materials of idols 2 and 3.
const MasterCard kCards[] = {
    {101, 2, 4, 1, 0, 1},  {110, 2, 2, 1, 0, 1},  {305, 3, 4, 2, 0, 1},  {306, 3, 4, 3, 0, 1},
    {1201, 1, 4, 1, 6, 1}, {1202, 1, 4, 1, 0, 1}, {1203, 1, 4, 2, 3, 1}, {1204, 1, 4, 3, 3, 1},
    {1205, 1, 4, 1, 1, 0},
};

}  // namespace

void ExchangeTest::SetUp() {
    // The base fixture goes first, because content and du(), used below, come from it.
    PlayerFrameTest::SetUp();
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    DataServer::getInstance()->resetForTesting();
    // The two logs, and the purchase summary the lesson scene (scene 61) sends on entry.
    for (const std::string& path : {kDeletedLog, kExchangeLog, std::string("/api/v1/summary/purchase/")})
        server.replyJson(path, R"({"status":"OK"})");

    json cards = json::array();
    for (const MasterCard& c : kCards) {
        // The skill columns must fit the tables below: SKILL_SUB_ID 2 is the ID of the rows in
        // master_skill1.json, and CAPTAIN_SKILL_SUB_ID 7 is the SKILL_ID in
        // master_captain_skill1.json. The start values are equal for all cards, so tests can
        // expect fixed numbers.
        cards.push_back({{"ID", c.id},
                         {"NO", c.girl},
                         {"RARE", c.rare},
                         {"TYPE", c.type},
                         {"NAME", "カード" + std::to_string(c.id)},
                         {"EXCHANGE_FLAG", c.exchangeFlag},
                         {"SKILL_ID", c.skillId},
                         {"SKILL_SUB_ID", 2},
                         {"CAPTAIN_SKILL_ID", 1},
                         {"CAPTAIN_SKILL_SUB_ID", 7},
                         {"LIFE_INIT", 300},
                         {"VOCAL_INIT", 40},
                         {"PERFORM_INIT", 50},
                         {"VISUAL_INIT", 60},
                         {"SINMITSU_MAX", 50},
                         {"EVO_SINMITSU_MAX", 100}});
    }
    ASSERT_TRUE(content->writeTable("master_chara.json", cards));
    json rares = json::array(), levels = json::array(), skills = json::array(), girls = json::array();
    // Rarity 4 gets a maximum level of 80, or 90 when evolved, which is also the last row of the
    // level table.
    for (int rare = 1; rare <= 4; ++rare)
        rares.push_back({{"RARE", rare}, {"LEVEL_MAX", 20 * rare}, {"EVO_LEVEL_MAX", 20 * rare + 10}});
    ASSERT_TRUE(content->writeTable("master_rare.json", rares));
    // Only the UR column changes with the level: 41 at level 1, 130 at level 90.
    for (int level = 1; level <= 90; ++level)
        levels.push_back({{"LEVEL", level}, {"EXP_N", 10}, {"EXP_R", 20}, {"EXP_SR", 30}, {"EXP_UR", 40 + level}});
    ASSERT_TRUE(content->writeTable("master_level.json", levels));
    // Ten rows share ID 2 and differ by level, so both the skill's current text and its maximum
    // level can be read from them.
    for (int level = 1; level <= 10; ++level)
        skills.push_back({{"ID", 2}, {"LEVEL", level}, {"NAME", "スキル"}, {"DETAIL", "説明" + std::to_string(level)}});
    ASSERT_TRUE(content->writeTable("master_skill1.json", skills));
    ASSERT_TRUE(content->writeTable("master_captain_skill1.json",
                                    json::array({{{"SKILL_ID", 7}, {"NAME", "リーダー"}, {"DETAIL", "全員アップ"}}})));
    for (int n = 1; n <= 4; ++n)
        girls.push_back({{"ID", n}, {"NAME", "アイドル" + std::to_string(n)}, {"PHONETIC", "a" + std::to_string(100 + n)},
                         {"INITIAL_ID", 1}, {"GROUP_ID", 1}});
    ASSERT_TRUE(content->writeTable("master_girl.json", girls));
    // Must come after the last table is written, or a table cached earlier could be served in
    // place of the new one.
    DataMaster::getInstance()->clearCache();

    AppData::setBool("IS_SHOW_TUTORIAL_150", true);
    // The cards go first, then all five teams are emptied so that no slot names a deleted card,
    // and the joined cache is rebuilt last from the result.
    du()->userChara_deleteAll();
    for (int team = 1; team <= 5; ++team) setTeam(team, {});
    du()->selectedLessonCharaId = -1;
    du()->setJoinUserCharaData();
    // These include the pictures by which chooseMaterials and the result panel's exits find their
    // buttons.
    for (const char* picture :
         {"image/exchange/frame_step1.png", "image/exchange/frame_step2.png", "image/exchange/btn_exchange_off.png",
          "image/exchange/btn_exchange_on.png", "image/exchange/btn_all_cancel.png", "image/exchange/btn_ok3.png",
          "image/exchange/frame_step1_name.png", "image/lesson/btn_lesson_clear.png",
          "image/lesson/btn_lesson_decision.png", "image/system/btn_back.png", "image/exchange/btn_team_set.png",
          "image/system/btn_ok.png"})
        writeButton(picture, 200, 100);
    writeButton("image/exchange/frame_step1_choice.png", 800, 560);
}

void ExchangeTest::TearDown() {
    // Requests still under way must end while the server's address is in force, so this precedes
    // the clearing of the hosts.
    settle();
    Manager::clearEnvHostsOverride();
    DataServer::getInstance()->resetForTesting();
    PlayerFrameTest::TearDown();
}

void ExchangeTest::settle() {
    // Both counts are needed: background work may have ended while its callback still waits for
    // the main thread. The two frames afterwards let the nodes act on what arrived.
    runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
    step(2);
}

void ExchangeTest::own(int userCharaId, int masterCharaId, const Record& columns) {
    Record card = DataMaster::getInstance()->getInitialCharaData(masterCharaId, 0);
    ASSERT_FALSE(card.empty()) << masterCharaId;
    card["ID"] = userCharaId;
    // A higher ID gives a later time, so cards made here differ in age unless a test overrides the
    // column.
    card["SYSTEM_FIRST_TIME"] = 1700000000 + userCharaId;
    card["SYSTEM_ACCESS_TIME"] = 1709590089;
    // Applied last, so a test can replace any column set above.
    for (const auto& [key, value] : columns) card[key] = value;
    ASSERT_TRUE(du()->userChara_update(card));
    du()->setJoinUserCharaData();
}

void ExchangeTest::setTeam(int teamId, const std::vector<int>& slots) {
    Record team = du()->userParty_get(teamId);
    ASSERT_FALSE(team.empty()) << teamId;
    // All seven slots are written, which removes earlier members: {5, 6} gives 5, 6 and five
    // zeros. Entries past the seventh are ignored. Unlike own, this does not refresh the joined
    // cache.
    for (int slot = 1; slot <= 7; ++slot)
        team["CHARA_ID_" + std::to_string(slot)] = slot <= static_cast<int>(slots.size()) ? slots[slot - 1] : 0;
    du()->userParty_update(team);
}

std::vector<int> ExchangeTest::ownedIds() {
    std::vector<int> ids;
    for (const Record& card : DataUser::getInstance()->userChara_get()) ids.push_back(intOf(card, "ID"));
    return ids;
}

Base* ExchangeTest::running() { return SceneRegistry::runningMainLayer(); }

GameExchangeScene* ExchangeTest::openScene() {
    Base* before = running();
    Manager::gotoScene(8);
    GameExchangeScene* scene = nullptr;
    // A scene counts only if it differs from the one running before, so reopening the exchange
    // from itself waits for the new scene. If none arrives, null is returned.
    runUntil([&] {
        scene = running() != before ? dynamic_cast<GameExchangeScene*>(running()) : nullptr;
        return scene != nullptr;
    });
    step(15);  // slid in
    return scene;
}

NodeGameExchangeBase* ExchangeTest::panel() {
    // Looked up afresh at each call, so the result is null once another main layer runs.
    auto* scene = dynamic_cast<GameExchangeScene*>(running());
    return scene ? scene->panel : nullptr;
}

NodeGameExchangeCharaList* ExchangeTest::list() {
    auto* scene = dynamic_cast<GameExchangeScene*>(running());
    return scene ? scene->charaList : nullptr;
}

void ExchangeTest::chooseWanted(int girlId, int masterCharaId, bool confirm) {
    NodeGameExchangeBase* p = panel();
    ASSERT_NE(p, nullptr);
    // The idol must be stored before the event, which carries no argument. The card buttons are
    // searched only after the 15 frames.
    du()->exchangeGirlId = girlId;
    p->eventFromView("onSetSearchGirl", nullptr);
    step(15);
    NodeCommonCharaButton* wanted = nullptr;
    for (engine::Node* child : p->cardContainer->getChildren())
        if (auto* card = dynamic_cast<NodeCommonCharaButton*>(child); card && card->masterCharaId == masterCharaId)
            wanted = card;
    ASSERT_NE(wanted, nullptr) << masterCharaId;
    p->eventFromView("onCommonCharaTap", wanted);
    if (confirm) p->onBaseCardSelected(nullptr);
    step(15);
}

void ExchangeTest::chooseMaterials(const std::vector<int>& userCharaIds) {
    ASSERT_TRUE(tapShown("image/exchange/frame_step2.png"));
    step(30);  // the panel slid out and the list slid in
    NodeGameExchangeCharaList* l = list();
    ASSERT_NE(l, nullptr);
    // The order of the IDs is the order of selection.
    for (int id : userCharaIds) tapCard(l, id);
    ASSERT_TRUE(tapShown("image/lesson/btn_lesson_decision.png"));
    step(30);
    // The list must be gone by now; one still open means that the decision was not accepted.
    ASSERT_EQ(list(), nullptr);
}

NodeCommonCharaButton* ExchangeTest::buttonOf(NodeGameExchangeCharaList* l, int userCharaId) {
    // The cached card carries its place in the list as _TARGET_INDEX, which buttonAt takes. An ID
    // that is not in the cache gives null, and tapCard passes that on unchecked.
    for (const Record& card : DataUser::getInstance()->userCharaList)
        if (intOf(card, "ID") == userCharaId) return l->buttonAt(intOf(card, "_TARGET_INDEX"));
    return nullptr;
}

void ExchangeTest::tapCard(NodeGameExchangeCharaList* l, int userCharaId) {
    l->eventFromView("onCommonCharaTap", buttonOf(l, userCharaId));
}

std::vector<int> ExchangeTest::shownIds(const NodeGameExchangeCharaList* l) {
    std::vector<int> ids;
    for (const Record& card : l->shownCards) ids.push_back(intOf(card, "ID"));
    return ids;
}

Record ExchangeTest::popup() {
    Base* scene = running();
    // The description counts only while a node with the pop-up tag is on the scene; otherwise an
    // empty record is returned.
    return scene && scene->getChildByTag(OverlayTag::kPopup) ? scene->popupDescription : Record();
}

void ExchangeTest::closePopup() {
    if (Base* scene = running()) scene->closePopup();
    step(10);
}

void ExchangeTest::answerPopup(const char* selectorKey) {
    // Read before closing, because popup() is empty afterwards. A button without a selector just
    // closes the pop-up and sends no event.
    const std::string selector = records::textOf(popup(), selectorKey);
    closePopup();
    if (!selector.empty()) running()->eventFromView(selector, nullptr);
}

}  // namespace exchangetest
