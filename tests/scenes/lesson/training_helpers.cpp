/*
 * Builds the master tables, user cards and panels that the training tests run on, and offers them
 * ways to force failures and to read back results. Setup writes the tables over those of the base
 * fixture and then clears the master data cache, so later reads see the new rows. Cards added for
 * the user derive their rarity, type and level caps by the same formulas as the tables, which
 * keeps the two in step. The statement hook, the random source and the animation registry outlive
 * a test, so teardown resets them before handing over to the base fixture.
 */
#include <nlohmann/json.hpp>

#include "TrainingFixture.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/anim/AnimPlayer.h"
#include "scenes/lesson/NodeGameLessonEvolveList.h"
#include "scenes/lesson/NodeGameLessonLessonBase.h"
#include "support/PlayerFrameFixture.h"

namespace lessontest {

using nlohmann::json;

// Rarity 1 gives 30, or 40 with status 1; rarity 4 gives 60 and 70. Any status other than 1 gets
// the plain cap.
int levelCap(int rarity, int status) { return 20 + 10 * rarity + (status == 1 ? 10 : 0); }

// Runs through 1 to 4 and starts over: card 4 has rarity 4, card 5 has rarity 1. Numbers start at
// 1; 0 would give rarity 0, which has no row.
int rarityOfCard(int n) { return 1 + (n - 1) % 4; }

// The base setup comes first because it prepares the content and user data used below. A failed
// write stops here, and GoogleTest then skips the test body.
void TrainingTest::SetUp() {
    LessonTest::SetUp();
    json cards = json::array();
    for (int n = 1; n <= 30; ++n) {
        // Types repeat after three cards and rarities after four, so a combination of both returns
        // after twelve. Card 30 is the one with skill 0, for tests that need a card without a
        // skill.
        cards.push_back({{"ID", masterCard(n)},
                         {"TYPE", 1 + (n - 1) % 3},
                         {"RARE", rarityOfCard(n)},
                         {"NO", n},
                         {"NAME", "カード" + std::to_string(n)},
                         {"SKILL_ID", n == 30 ? 0 : 1},
                         {"SKILL_SUB_ID", n},
                         {"SINMITSU_MAX", 50},
                         {"EVO_SINMITSU_MAX", 100},
                         {"EVO_LIFE_UP", 10},
                         {"EVO_VOCAL_UP", 20},
                         {"EVO_PERFORM_UP", 30},
                         {"EVO_VISUAL_UP", 40},
                         {"VOCAL_LVUP", 1},
                         {"PERFORM_LVUP", 2},
                         {"VISUAL_LVUP", 3}});
    }
    ASSERT_TRUE(content->writeTable("master_chara.json", cards));
    json rarities = json::array();
    for (int rarity = 1; rarity <= 4; ++rarity)
        rarities.push_back({{"ID", rarity},
                            {"LEVEL_MAX", levelCap(rarity, 0)},
                            {"EVO_LEVEL_MAX", levelCap(rarity, 1)},
                            {"MAX_LUCK", 10 * rarity}});
    ASSERT_TRUE(content->writeTable("master_rare.json", rarities));
    json levels = json::array();
    // A hundred levels reach well past the highest cap of 70. Experience is the same for each
    // level, while coins and selling price grow with it: level 5 has 35 and 50, whatever the
    // rarity suffix.
    for (int level = 1; level <= 100; ++level) {
        json row = {{"LEVEL", level}};
        for (const char* suffix : {"N", "R", "SR", "UR"}) {
            row[std::string("EXP_") + suffix] = kExpPerLevel;
            row[std::string("COIN_") + suffix] = 7 * level;
            row[std::string("SELL_") + suffix] = 10 * level;
        }
        levels.push_back(row);
    }
    ASSERT_TRUE(content->writeTable("master_level.json", levels));
    // Item 501 differs in SYSTEM and has no row in the detail table below, so a list of lesson
    // items must leave it out. The ORDER values differ so that sorting has one result.
    ASSERT_TRUE(content->writeTable("master_sub_item.json", json::array({
                                                                {{"ID", 501}, {"ORDER", 20}, {"SYSTEM", 8}, {"NAME", "a"}},
                                                                {{"ID", kExpItem}, {"ORDER", 5}, {"SYSTEM", 3}, {"NAME", "レッスンA"}},
                                                                {{"ID", kBigExpItem}, {"ORDER", 6}, {"SYSTEM", 3}, {"NAME", "レッスンB"}},
                                                                {{"ID", kSkillItem}, {"ORDER", 7}, {"SYSTEM", 3}, {"NAME", "スキルA"}},
                                                                {{"ID", kSmallSkillItem}, {"ORDER", 8}, {"SYSTEM", 3}, {"NAME", "スキルB"}},
                                                                {{"ID", kBothItem}, {"ORDER", 9}, {"SYSTEM", 3}, {"NAME", "両方"}},
                                                            })));
    // The rows cover experience alone, skill alone and both together, each of the first two in a
    // small and a larger amount.
    ASSERT_TRUE(content->writeTable("master_sub_item_detail3.json",
                                    json::array({
                                        {{"ID", kExpItem}, {"EXP_VALUE", 100}, {"SKILL_VALUE", 0}},
                                        {{"ID", kBigExpItem}, {"EXP_VALUE", 500}, {"SKILL_VALUE", 0}},
                                        {{"ID", kSkillItem}, {"EXP_VALUE", 0}, {"SKILL_VALUE", 2}},
                                        {{"ID", kSmallSkillItem}, {"EXP_VALUE", 0}, {"SKILL_VALUE", 1}},
                                        {{"ID", kBothItem}, {"EXP_VALUE", 50}, {"SKILL_VALUE", 2}},
                                    })));
    // Must follow the writes: rows cached earlier would otherwise be served in place of the new
    // tables.
    DataMaster::getInstance()->clearCache();
    writePictures({"image/lesson/btn_plus.png", "image/lesson/btn_minus.png", "image/lesson/btn_lesson_left_on.png",
                   "image/lesson/btn_lesson_left_off.png", "image/lesson/btn_lesson_right_on.png",
                   "image/lesson/btn_lesson_right_off.png", "image/lesson/btn_evo_start_on.png",
                   "image/lesson/btn_evo_start_off.png", "image/lesson/btn_team_decision.png",
                   "image/lesson/btn_team_cancel.png", "image/lesson/btn_lesson.png", "image/system/btn_back.png"},
                  40, 40);
    engine::AnimResourceManager::getInstance()->resetForTests();
    setUserInfo({{"USER_COIN", 100000}});
}

void TrainingTest::TearDown() {
    // Cleared first, so that no write made during the rest of the teardown is still refused.
    clearStatementHook();
    engine::Random::reset();
    engine::AnimResourceManager::getInstance()->resetForTests();
    LessonTest::TearDown();
}

// Card number 7, for example, gets rarity 3, type 1 and caps of 50 and 60, matching its master
// row.
void TrainingTest::addTrainingCard(int id, int n, const Record& columns) {
    const int rarity = rarityOfCard(n);
    Record card = {{"ID", id},
                   {"CHARA_ID", masterCard(n)},
                   {"RARE", rarity},
                   {"GIRL_NO", n},
                   {"TYPE", 1 + (n - 1) % 3},
                   {"LEVEL_MAX", levelCap(rarity, 0)},
                   {"EVO_LEVEL_MAX", levelCap(rarity, 1)}};
    // Applied after the defaults, so a column passed by the caller replaces the derived value.
    for (const auto& [key, value] : columns) card[key] = value;
    addCard(card);
}

NodeGameLessonLessonBase* TrainingTest::openLessonBase(int baseId) {
    // The id is set before the panel is created, as the panel works on the selected card. The
    // layer holds the panel once it is added; the caller just borrows the pointer.
    du()->selectedLessonCharaId = baseId;
    NodeGameLessonLessonBase* panel = NodeGameLessonLessonBase::createWithParent(layer);
    layer->addChild(panel, 1);
    step(15);  // slid in
    return panel;
}

NodeGameLessonEvolveList* TrainingTest::openEvolve(int baseId) {
    du()->selectedLessonCharaId = baseId;
    // Emptied so that partners chosen in an earlier panel don't count as chosen here; the joined
    // card data is then prepared before the panel is built.
    du()->lessonPartnerIds.clear();
    du()->setJoinUserCharaData();
    NodeGameLessonEvolveList* panel = NodeGameLessonEvolveList::createWithParent(layer);
    layer->addChild(panel, 1);
    step(15);
    return panel;
}

// Both project folders get a file of the same name, and one registered animation serves them. The
// caller's frame count sets how long it plays, so a test knows how many steps to take.
void TrainingTest::provideAnimationProjects(int frames) {
    auto* files = engine::FileUtils::getInstance();
    for (const char* project : {"ssbp/lesson/", "ssbp/evelusion/"}) {
        const std::string dir = files->getWritablePath() + "resource/" + project;
        files->createDirectory(dir);
        files->writeStringToFile("ssbp", dir + "NewProject.ssbp");
    }
    engine::AnimResourceManager::getInstance()->defineAnimation("NewProject", "NewAnimation/anime_1", frames, 60);
}

void TrainingTest::failCardWrites() {
    // Refuses statements that begin with this text and lets all others through, so a test can see
    // a single write fail among several. The space after the table name keeps tables with longer
    // names out of it. The hook stays until clearStatementHook() or the teardown.
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.rfind("REPLACE INTO userChara ", 0) != 0; });
}

void TrainingTest::clearStatementHook() { userdb::UserDb::setStatementHookForTesting(nullptr); }

// Gives one list per request, in the server's order, so the outer size is the number of logs sent.
std::vector<RecordList> TrainingTest::deletedLogs() const {
    std::vector<RecordList> logs;
    for (const auto& request : server.requestsTo("/api/v1/userlog/deletedchra/")) {
        RecordList cards;
        // With exceptions turned off, a broken body becomes a discarded value that isn't an
        // object. It then yields an empty list instead of ending the test, and the request is
        // still counted.
        const json body = json::parse(request.body, nullptr, false);
        // A missing id is read as an empty text, but one sent as a number makes value() throw, so
        // ids have to arrive as strings.
        if (body.is_object() && body.contains("charas"))
            for (const json& c : body["charas"])
                cards.push_back({{"cid", c.value("cid", "")}, {"rid", c.value("rid", "")}});
        logs.push_back(std::move(cards));
    }
    return logs;
}

std::string TrainingTest::popupTitle() const { return records::textOf(openPopup(layer), "title"); }

// Matches the whole text, so "70" doesn't find "770". With no match the list is empty, which
// callers must check before taking the first.
std::vector<engine::Label*> TrainingTest::labelsWithText(engine::Node* node, const std::string& text) {
    std::vector<engine::Label*> found;
    for (engine::Label* label : testsupport::labelsUnder(node))
        if (label->getString() == text) found.push_back(label);
    return found;
}

std::string TrainingTest::colourOf(const engine::Label* label) {
    const engine::Color4B c = label->getTextColor();
    // Six digits and the terminator need seven bytes. Alpha is left out, and the digits are lower
    // case: 255, 128, 0 becomes "ff8000".
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", c.r, c.g, c.b);
    return hex;
}

}  // namespace lessontest
