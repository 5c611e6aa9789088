/*
 * Gives a test a player database of its own. SetUp makes a new content directory, closes the
 * settings and credential stores, resets DataUser and pins the clock; TearDown resets the same
 * shared state again, so that nothing passes to the next test. In between, buildNewPlayer writes
 * the master tables and then has DataUser create the player's tables. The readers go through
 * UserDb's static functions, as the game's own code does.
 */
#include "support/PlayerDbFixture.h"

#include <nlohmann/json.hpp>

#include "data/master/DataMaster.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/UserDefault.h"
#include "support/TimeHelpers.h"

using userdb::UserDb;

void PlayerDbTest::SetUp() {
    content_ = std::make_unique<testsupport::ContentFixture>(testsupport::ContentFixture::Dirs::Fresh);
    engine::UserDefault::closeForRestart();
    engine::CredentialStore::closeForRestart();
    // A POSIX zone string gives the hours to add to local time to reach UTC, so the minus sign
    // puts this zone nine hours ahead. It is set before jst() is first called below.
    engine::Clock::setZone("JST-9");
    DataUser::resetForTesting();
    DataUser::setRestoreHookForTesting(nullptr);
    // 02:30 JST on 10 May is 17:30 UTC on 9 May, so code that took the day from UTC would show a
    // different date here.
    now_ = jst(2024, 5, 10, 2, 30);
    engine::Clock::pin(now_);
}

void PlayerDbTest::TearDown() {
    DataUser::setRestoreHookForTesting(nullptr);
    DataUser::resetForTesting();
    engine::UserDefault::closeForRestart();
    engine::CredentialStore::closeForRestart();
    engine::Clock::unpin();
    content_.reset();
    // DataMaster is a singleton that outlives the test; without this, tables of this test could be
    // served to the next one.
    DataMaster::getInstance()->clearCache();
}

time_t PlayerDbTest::jst(int year, int month, int day, int hour, int minute, int second) {
    return testsupport::localAt(year, month, day, hour, minute, second);
}

namespace testsupport {

bool writeNewPlayerMasterTables(ContentFixture& content, const std::vector<int>& firstMembers) {
    using nlohmann::json;
    json ranks = json::array();
    // Rank 1 gets EXP 10 and STAMINA 25, rank 5 gets EXP 50 and STAMINA 45.
    for (int r = 1; r <= 5; ++r) ranks.push_back({{"RANK", r}, {"EXP", 10 * r}, {"STAMINA", 20 + r * 5}});
    if (!content.writeTable("master_user_rank.json", ranks)) return false;

    // EVO_LEVEL_MAX is LEVEL_MAX plus 10 in each row. The rarities must cover 1 to 4, the values
    // that 1 + i % 4 gives the cards below.
    json rare = json::array({
        {{"RARE", 1}, {"LEVEL_MAX", 30}, {"EVO_LEVEL_MAX", 40}, {"MAX_LUCK", 10}, {"CALC", 1.0}},
        {{"RARE", 2}, {"LEVEL_MAX", 40}, {"EVO_LEVEL_MAX", 50}, {"MAX_LUCK", 20}, {"CALC", 1.5}},
        {{"RARE", 3}, {"LEVEL_MAX", 60}, {"EVO_LEVEL_MAX", 70}, {"MAX_LUCK", 30}, {"CALC", 2.0}},
        {{"RARE", 4}, {"LEVEL_MAX", 80}, {"EVO_LEVEL_MAX", 90}, {"MAX_LUCK", 40}, {"CALC", 3.0}},
    });
    if (!content.writeTable("master_rare.json", rare)) return false;

    json cards = json::array();
    // Twelve cards give each pairing of the three TYPE and four RARE values exactly once. Card
    // 1007 has TYPE 1 + 7 % 3 = 2, RARE 1 + 7 % 4 = 4, LIFE_INIT 107 and VOCAL_INIT 207: the
    // hundreds tell the column and the rest tells the card.
    for (int i = 1; i <= 12; ++i) {
        cards.push_back({{"ID", 1000 + i},
                         {"TYPE", 1 + i % 3},
                         {"RARE", 1 + i % 4},
                         {"NO", i},
                         {"NAME", "カード" + std::to_string(i)},
                         {"SKILL_ID", 1},
                         {"SKILL_SUB_ID", i},
                         {"CAPTAIN_SKILL_ID", 1},
                         {"CAPTAIN_SKILL_SUB_ID", 1},
                         {"LIFE_INIT", 100 + i},
                         {"VOCAL_INIT", 200 + i},
                         {"PERFORM_INIT", 300 + i},
                         {"VISUAL_INIT", 400 + i},
                         {"VOCAL_LVUP", 3},
                         {"PERFORM_LVUP", 4},
                         {"VISUAL_LVUP", 5},
                         {"EVO_LIFE_UP", 10},
                         {"EVO_VOCAL_UP", 20},
                         {"EVO_PERFORM_UP", 30},
                         {"EVO_VISUAL_UP", 40},
                         {"SINMITSU_MAX", 50},
                         {"EVO_SINMITSU_MAX", 100},
                         {"EVO_ITEM", 7},
                         {"EVO_LOVE_LIFE_UP", 1},
                         {"EVO_LOVE_VOCAL_UP", 1},
                         {"EVO_LOVE_PERFORM_UP", 1},
                         {"EVO_LOVE_VISUAL_UP", 1}});
    }
    if (!content.writeTable("master_chara.json", cards)) return false;

    json members = json::array();
    // Order and duplicates are kept, and an empty list writes an empty table. The ids are not
    // checked against the cards above.
    for (int id : firstMembers) members.push_back({{"CHARA_ID", id}});
    if (!content.writeTable("master_first_members.json", members)) return false;
    // Reached only when all four tables were written; tables cached earlier would otherwise hide
    // the new ones.
    DataMaster::getInstance()->clearCache();
    return true;
}

}  // namespace testsupport

void PlayerDbTest::writeMasterTables(const std::vector<int>& firstMembers) {
    // ASSERT_TRUE can only stand in a function that returns void, and it leaves this helper alone,
    // not the test that called it.
    ASSERT_TRUE(testsupport::writeNewPlayerMasterTables(*content_, firstMembers));
}

void PlayerDbTest::buildNewPlayer(time_t now) {
    writeMasterTables();
    ASSERT_TRUE(du()->sqliteCreateNewPlayerTables(static_cast<int>(now)));
}

std::vector<std::string> PlayerDbTest::tableNames() {
    std::vector<std::string> names;
    // Indexes and views are filtered out by type, but SQLite's own tables, such as
    // sqlite_sequence, count as tables and are listed when present.
    for (const Record& r : rows("SELECT name FROM sqlite_master WHERE type = 'table'")) {
        names.push_back(r.at("name").asString());
    }
    return names;
}

int PlayerDbTest::rowCount(const std::string& table) {
    return UserDb::readInt("SELECT count(*) FROM \"" + table + "\"");
}

bool PlayerDbTest::exec(const std::string& sql) { return UserDb::write(sql); }

std::string PlayerDbTest::declaredType(const std::string& table, const std::string& column) {
    for (const Record& r : rows("PRAGMA table_info(\"" + table + "\")")) {
        if (r.at("name").asString() == column) return r.at("type").asString();
    }
    return "<none>";
}

std::vector<std::string> PlayerDbTest::columnNames(const std::string& table) {
    std::vector<std::string> names;
    for (const Record& r : rows("PRAGMA table_info(\"" + table + "\")")) names.push_back(r.at("name").asString());
    return names;
}

RecordList PlayerDbTest::rows(const std::string& sql) { return UserDb::readRows(sql); }

Record PlayerDbTest::card(int id, int charaId) {
    // Needs the master tables, so writeMasterTables or buildNewPlayer has to run first.
    Record c = DataMaster::getInstance()->getInitialCharaData(charaId, 0);
    c["ID"] = id;
    return c;
}
