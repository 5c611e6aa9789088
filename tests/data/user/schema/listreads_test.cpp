// Reads of a whole list of ids in one statement: owned cards (and a team's seven positions),
// the valid pieces of time-limited items and the cheer points of events. Each answers for every
// listed id what the one-id read answers, in the list's order, in one statement also for a list
// past SQLite's parameter limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerDbFixture.h"
#include "data/user/UserDb.h"

namespace {

using userdb::UserDb;

// Compares the reads that take a list of ids with the matching one-id reads and counts the
// statements they run. The usual path is to fill the tables, reset the counters, make one list
// read and check the count before any comparison read, since those reads would be counted as well.
// Counters and statement hook belong to UserDb as static state and outlive a test object, so
// TearDown removes the hook before the base class cleans up.
class ListReadsTest : public PlayerDbTest {
protected:
    void SetUp() override {
        PlayerDbTest::SetUp();
        writeMasterTables();
        buildNewPlayer(now_);
        // The start cards have ids 1 to 7 and would count as owned beside the ones ownCards
        // writes.
        du()->userChara_deleteAll();
    }
    void TearDown() override {
        UserDb::setStatementHookForTesting(nullptr);
        PlayerDbTest::TearDown();
    }
    // Cards 1..n (card 2 sold: it stays as a row outside the collection), in one batch.
    void ownCards(int n) {
        userdb::Batch batch;
        for (int id = 1; id <= n; ++id) {
            // Spreads the cards over characters 1001 to 1007; card 7, for example, gets 1001 + 0.
            Record c = card(id, 1001 + id % 7);
            // LEVEL equals the id, so a returned record shows which row it was filled from.
            c["LEVEL"] = id;
            if (id == 2) c["SYSTEM_STATUS"] = "1";
            du()->userChara_update(c);
        }
        // ASSERT_TRUE leaves only this helper, not the test that called it; the failure is still
        // recorded.
        ASSERT_TRUE(batch.commit());
    }
    // timeLimit is an absolute time in seconds, and status 0 marks a piece not yet used. The two
    // system times are fillers.
    void piece(int itemId, int status, int timeLimit) {
        du()->userTimeLimitItem_insert({{"ITEM_ID", itemId}, {"STATUS", status}, {"TIME_LIMIT", timeLimit},
                                        {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    }
    // No ID is passed, so rows are numbered in the order of insertion; the cheer test relies on
    // those numbers.
    void cheer(int event, int girl, int point) {
        du()->userCheerPoint_insert({{"EVENT_ID", event}, {"GIRL_ID", girl}, {"POINT", point}, {"FINAL_RANK", 0}});
    }
    static long long statements() { return UserDb::counters().statements; }
};

TEST_F(ListReadsTest, CardsComeInTheListsOrderAsTheOneCardReadGivesThem) {
    ownCards(4);
    struct Case {
        const char* what;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"owned, out of order", {3, 1, 4}},
        {"a repeated id", {3, 3, 1, 3}},
        {"not owned, sold and id 0 among owned", {42, 1, 2, 0, 4}},
        {"none owned", {42, 2}},
        {"one", {1}},
    };
    for (const Case& c : cases) {
        UserDb::resetCounters();
        const RecordList cards = du()->userChara_getList(c.ids);
        // Must stand before the loop below, whose userChara_get calls run statements of their own.
        EXPECT_EQ(statements(), 1) << c.what;
        ASSERT_EQ(cards.size(), c.ids.size()) << c.what;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            // Whole records are compared, so a card not owned, sold or with id 0 must give the
            // same null-filled record as the single read, in its place in the list. Nothing is
            // dropped or merged for repeated ids either.
            EXPECT_EQ(cards[i], du()->userChara_get(c.ids[i])) << c.what << ": id " << c.ids[i];
            EXPECT_EQ(cards[i].size(), 28u) << c.what << ": the 27 columns and TOTAL";
        }
    }
    UserDb::resetCounters();
    EXPECT_TRUE(du()->userChara_getList({}).empty());
    EXPECT_EQ(statements(), 0) << "an empty list reads nothing";
}

TEST_F(ListReadsTest, ARefusedCardReadGivesEmptyRecordsAsTheOneCardReadDoes) {
    ownCards(3);
    // Refuses whatever names userChara. It is installed after ownCards, whose writes name that
    // table as well.
    UserDb::setStatementHookForTesting([](const std::string& sql) { return sql.find("userChara") == std::string::npos; });
    // One owned and one unknown card: both must be empty, because a failed read knows nothing
    // about either. An answered read would give 28 keys for both.
    const RecordList cards = du()->userChara_getList({1, 42});
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(cards[0].empty());
    EXPECT_TRUE(cards[1].empty()) << "a card the database was not asked about is not made up as not owned";
    EXPECT_TRUE(du()->userChara_get(1).empty());
}

TEST_F(ListReadsTest, ACardListPastTheParameterLimitIsStillOneStatement) {
    ownCards(1200);
    std::vector<int> ids;
    // Counts down so that the list's order is the reverse of the id order; rows returned in table
    // order would be noticed.
    for (int id = 1500; id >= 1; --id) ids.push_back(id);  // 300 not owned, card 2 sold
    // Repeats an id at the far end, giving 1,501 entries for 1,500 distinct ids.
    ids.push_back(7);
    UserDb::resetCounters();
    const RecordList cards = du()->userChara_getList(ids);
    EXPECT_EQ(statements(), 1) << "1,500 distinct ids: more than 998 beside the status";
    ASSERT_EQ(cards.size(), ids.size());
    int owned = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_EQ(records::textOf(cards[i], "ID"), ids[i] <= 1200 && ids[i] != 2 ? std::to_string(ids[i]) : "(null)")
            << ids[i];
        // Full comparison with the single read is limited to five ids, among them both sides of
        // the parameter limit and of the last owned card; doing it for the whole list would cost
        // 1,501 more reads.
        if (ids[i] == 1 || ids[i] == 998 || ids[i] == 999 || ids[i] == 1200 || ids[i] == 1201)
            EXPECT_EQ(cards[i], du()->userChara_get(ids[i])) << ids[i];
        owned += records::textOf(cards[i], "ID") != "(null)";
    }
    // 1,200 cards less the sold card 2 make 1,199, and the repeated 7 counts once more.
    EXPECT_EQ(owned, 1199 + 1);
    EXPECT_EQ(records::intOf(cards.back(), "LEVEL"), 7);
}

TEST_F(ListReadsTest, ATeamsPositionsAreReadInOneStatementAndEmptyOnesStayEmpty) {
    ownCards(4);
    // Covers a card named twice (3), two empty positions (0) and a card not owned (42). CHARA_ID_8
    // is absent, as the read deals with seven positions.
    const Record team = {{"ID", 1},         {"CHARA_ID_1", "3"}, {"CHARA_ID_2", "0"}, {"CHARA_ID_3", "1"},
                         {"CHARA_ID_4", "42"}, {"CHARA_ID_5", "3"}, {"CHARA_ID_6", "0"}, {"CHARA_ID_7", "4"}};
    UserDb::resetCounters();
    const RecordList cards = du()->userParty_getCards(team);
    EXPECT_EQ(statements(), 1);
    ASSERT_EQ(cards.size(), 7u);
    const int ids[7] = {3, 0, 1, 42, 3, 0, 4};
    for (size_t i = 0; i < 7; ++i) {
        // An id of 0 means an empty position and gives an empty record, while 42 gives the
        // null-filled record of a missing card. userChara_getList makes no such difference: there
        // 0 reads like any card not owned.
        if (ids[i] == 0)
            EXPECT_TRUE(cards[i].empty()) << "position " << i + 1;
        else
            EXPECT_EQ(cards[i], du()->userChara_get(ids[i])) << "position " << i + 1;
    }
    UserDb::resetCounters();
    // RecordList(7) in parentheses is seven empty records. With no card to look up, no statement
    // is run.
    EXPECT_EQ(du()->userParty_getCards(Record()), RecordList(7)) << "no team: seven empty positions";
    EXPECT_EQ(statements(), 0);
}

TEST_F(ListReadsTest, ValidPiecesAreCountedPerListedItemInOneStatement) {
    const int now = static_cast<int>(now_);
    piece(5, 0, now + 3600);
    piece(5, 0, now + 60);
    piece(5, 1, now + 9000);  // used
    piece(5, 0, now);         // expires this very second
    piece(6, 0, now + 30);
    piece(7, 0, now - 5);     // only expired pieces
    // Item 5 is listed twice and 99 has no piece, so the result must follow list positions rather
    // than the rows found.
    const std::vector<int> ids = {6, 5, 99, 7, 5};
    UserDb::resetCounters();
    const std::vector<int> counts = du()->userTimeLimitItem_countValid(ids);
    EXPECT_EQ(statements(), 1);
    // Of item 5's four pieces two count: one is used and one ends now, since a limit equal to the
    // current time is already over. Item 7's expired piece gives 0, just as the missing item 99
    // does.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 0, 2}));
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(counts[i], int(du()->userTimeLimitItem_get(ids[i]).size())) << ids[i];
    UserDb::resetCounters();
    EXPECT_TRUE(du()->userTimeLimitItem_countValid({}).empty());
    EXPECT_EQ(statements(), 0);

    // 1,200 items, every third with a piece: still one statement.
    std::vector<int> many;
    {
        userdb::Batch batch;
        for (int id = 1000; id < 2200; ++id) {
            many.push_back(id);
            // Ids 1002, 1005 and so on up to 2199 get a piece, 400 of the 1,200, with a limit
            // safely in the future.
            if (id % 3 == 0) piece(id, 0, now + id);
        }
        ASSERT_TRUE(batch.commit());
    }
    UserDb::resetCounters();
    const std::vector<int> manyCounts = du()->userTimeLimitItem_countValid(many);
    EXPECT_EQ(statements(), 1);
    ASSERT_EQ(manyCounts.size(), many.size());
    for (size_t i = 0; i < many.size(); ++i) ASSERT_EQ(manyCounts[i], many[i] % 3 == 0 ? 1 : 0) << many[i];
}

TEST_F(ListReadsTest, CheerPointsOfListedEventsComeInIdOrderWithoutEventZero) {
    cheer(9, 2, 100);
    cheer(10, 1, 5);
    cheer(9, 10, 250);
    cheer(0, 1, 7);
    cheer(9, 2, 40);  // a second row of the same idol
    cheer(11, 1, 1);
    UserDb::resetCounters();
    // Repeats 9 and includes 12, which has no rows, and 0, which has one.
    const RecordList rows = du()->userCheerPoint_getEvents({9, 0, 12, 9, 10});
    EXPECT_EQ(statements(), 1);
    std::vector<std::string> ids, points;
    for (const Record& row : rows) {
        ids.push_back(records::textOf(row, "ID"));
        points.push_back(records::textOf(row, "POINT"));
    }
    // Here the result holds rows, not one answer per listed id: event 9 yields its rows once
    // although listed twice, row 4 belongs to event 0 and is left out, and row 6 belongs to the
    // unlisted event 11.
    ASSERT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "5"}));
    EXPECT_EQ(points, (std::vector<std::string>{"100", "5", "250", "40"}));
    EXPECT_EQ(rows.front(), du()->userCheerPoint_get(9, 2)) << "an idol's first row is the one-row read's";
    UserDb::resetCounters();
    EXPECT_TRUE(du()->userCheerPoint_getEvents({}).empty());
    EXPECT_EQ(statements(), 0);

    // 1,100 events, and rows of an unlisted event: one statement, the rows in ID order.
    std::vector<int> many;
    {
        userdb::Batch batch;
        // Inserting from 2100 down to 1001 makes row IDs rise while event numbers fall, so sorting
        // by event would be told apart from sorting by ID.
        for (int event = 2100; event > 1000; --event) {
            many.push_back(event);
            cheer(event, 1, event);
        }
        ASSERT_TRUE(batch.commit());
    }
    UserDb::resetCounters();
    const RecordList manyRows = du()->userCheerPoint_getEvents(many);
    EXPECT_EQ(statements(), 1);
    // One row for each of the 1,100 listed events; the rows of events 0, 9, 10 and 11 from above
    // must not appear.
    ASSERT_EQ(manyRows.size(), many.size());
    for (size_t i = 1; i < manyRows.size(); ++i)
        ASSERT_LT(records::intOf(manyRows[i - 1], "ID"), records::intOf(manyRows[i], "ID"));
    // The first inserted event has the lowest row ID and therefore comes first.
    EXPECT_EQ(records::intOf(manyRows.front(), "EVENT_ID"), 2100);
}

}  // namespace
