// A fresh writable directory with encrypted master tables for a new player (ranks, rarities,
// cards, first members), the clock pinned in JST, and helpers that look into the real player
// database. Shared by the player-data test programs.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "data/user/DataUser.h"
#include "support/ContentFixture.h"

namespace testsupport {
// The master tables of a new player into the content fixture: ranks 1 to 5, rarities 1 to 4, the
// cards 1001 to 1012 (TYPE 1 + i % 3, RARE 1 + i % 4 for card 1000 + i) and the first members.
// False when a table cannot be written.
bool writeNewPlayerMasterTables(ContentFixture& content,
                                const std::vector<int>& firstMembers = {1001, 1002, 1003, 1004, 1005, 1006, 1007});
}  // namespace testsupport

class PlayerDbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    DataUser* du() { return DataUser::getInstance(); }

    // Local JST time of a calendar date.
    static time_t jst(int year, int month, int day, int hour, int minute, int second = 0);

    // Master tables. firstMembers: the card ids of "master_first_members.json".
    void writeMasterTables(const std::vector<int>& firstMembers = {1001, 1002, 1003, 1004, 1005, 1006, 1007});
    // A new player's database in the title scene's order (step 8, step 1, the rest).
    void buildNewPlayer(time_t now);

    // Raw looks into the database.
    std::vector<std::string> tableNames();                       // catalogue order
    int rowCount(const std::string& table);
    bool exec(const std::string& sql);
    std::string declaredType(const std::string& table, const std::string& column);
    std::vector<std::string> columnNames(const std::string& table);
    RecordList rows(const std::string& sql);

    // A card record as the master data makes it, with the given ID.
    Record card(int id, int charaId);

    std::unique_ptr<testsupport::ContentFixture> content_;
    time_t now_ = 0;
};

