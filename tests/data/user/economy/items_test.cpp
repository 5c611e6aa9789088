// Item records and the grants that write them: caps of counted items, time-limited pieces, song
// clear counts, event story stages, cards and the basic items of the status cache.
#include <gtest/gtest.h>

#include <functional>

#include "PlayerFixture.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"

using nlohmann::json;

class ItemTest : public PlayerTest {
protected:
    // Master rows the tests count on: sub item 11 with cap 50, score event item 21 with cap 30,
    // and time-limited item 5 with cap 3 and a period of 7 days. Ids absent from these tables,
    // such as 12 and 99, serve as items without a master row.
    void SetUp() override {
        PlayerTest::SetUp();
        master("master_sub_item.json", json::array({{{"ID", 11}, {"NAME", "回復"}, {"SYSTEM", 1}, {"MAX", 50}}}));
        master("master_score_event_item.json", json::array({{{"ID", 21}, {"NAME", "ポイント"}, {"MAX", 30}}}));
        master("master_time_limit_item.json", json::array({{{"ID", 5}, {"SYSTEM", 2}, {"MAX", 3}}}));
        master("master_time_limit_item_detail2.json", json::array({{{"ID", 5}, {"PERIOD", 7}}}));
    }

    // Writes the row directly, past the caps and the master period, so a test can set up used and
    // expired pieces.
    void piece(int itemId, int status, long timeLimit) {
        du()->userTimeLimitItem_insert({{"ITEM_ID", itemId}, {"STATUS", status}, {"TIME_LIMIT", static_cast<int>(timeLimit)},
                                        {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    }
    // Keeps the order of the read, so comparing the result also checks that the soonest expiry
    // comes first.
    std::vector<int> validLimits(int itemId) {
        std::vector<int> out;
        for (const Record& r : du()->userTimeLimitItem_get(itemId)) out.push_back(r.at("TIME_LIMIT").asInt());
        return out;
    }
    // Takes the read as a member pointer to serve both item tables; -1 means no row, which a
    // stored 0 must not be mistaken for.
    int count(Record (DataUser::*read)(int), int id) {
        Record r = (du()->*read)(id);
        return r.empty() ? -1 : r["ITEM_NUM"].asInt();
    }
};

TEST_F(ItemTest, TimeLimitedPiecesValidUntilTheirExpiryAndUsedSoonestFirst) {
    const int now = static_cast<int>(now_);
    piece(5, 0, now + 3600);
    piece(5, 0, now + 60);
    piece(5, 1, now + 9000);  // used
    piece(5, 0, now);         // expires this very second
    piece(6, 0, now + 30);    // another item
    EXPECT_EQ(validLimits(5), (std::vector<int>{now + 60, now + 3600}));

    // A negative count uses pieces up: -1 takes the one ending at now + 60 and leaves the one at
    // now + 3600.
    du()->addTimeLimitItem(5, -1, 0);
    EXPECT_EQ(validLimits(5), (std::vector<int>{now + 3600}));
    du()->addTimeLimitItem(5, -4, 0);  // more than is valid: uses what there is
    EXPECT_TRUE(validLimits(5).empty());
    EXPECT_EQ(validLimits(6), (std::vector<int>{now + 30}));
    EXPECT_EQ(rowCount("userTimeLimitItem"), 5);  // used and expired pieces stay
}

TEST_F(ItemTest, TimeLimitedGrantExpiresAfterTheMasterPeriodAndDropsTheSurplus) {
    const int now = static_cast<int>(now_);
    du()->isTutorialEnd = true;
    piece(5, 0, now + 100);
    du()->addItemByType(4, 5, 5);  // MAX 3 with one valid: two more
    // The new pieces end 7 * 86400 seconds from now, while the old piece keeps its own expiry.
    EXPECT_EQ(validLimits(5), (std::vector<int>{now + 100, now + 7 * 86400, now + 7 * 86400}));

    du()->isTutorialEnd = false;  // during the tutorial the cap is 999999
    du()->addItemByType(4, 5, 2, 1000);
    // The 3 valid pieces plus 2 make 5, above the MAX of 3 that the grant before had to respect.
    EXPECT_EQ(du()->userTimeLimitItem_get(5).size(), 5u);
    du()->addItemByType(4, 99, 1);  // no master row: nothing
    EXPECT_TRUE(du()->userTimeLimitItem_get(99).empty());

    // 2024-05-10 02:30 JST plus 7 days.
    EXPECT_EQ(du()->getTimeLimitItemTimeLimit(now, 5), "2024/05/17/ 02:30まで使用可能");
    EXPECT_EQ(du()->getTimeLimitItemTimeLimit(now, 99), "");
}

// Each case empties its table, puts in at most one row, calls the add and compares the stored
// count. With 45 owned, a grant of 10 stops at 50 once the tutorial is over but reaches 55 during
// it. A grant of 0 still applies the cap, taking 70 down to 50, and using 3 of 2 stops at 0.
TEST_F(ItemTest, CountedItemsKeepTheirCaps) {
    using Read = Record (DataUser::*)(int);
    using Add = void (DataUser::*)(int, int);
    const Read sub = &DataUser::userItem_get, event = &DataUser::userScoreEventItem_get;
    const Add addSub = &DataUser::addSubItem, addEvent = &DataUser::addScoreEventItem;
    struct Case {
        const char* name;
        Read read;
        Add add;
        int id;
        bool tutorialEnd;
        int start;  // -1: never owned
        int count, want;
    } cases[] = {
        {"sub: new row with 0", sub, addSub, 11, true, -1, 0, 0},
        {"sub: capped at MAX", sub, addSub, 11, true, 45, 10, 50},
        {"sub: count above a lowered MAX", sub, addSub, 11, true, 70, 0, 50},
        {"sub: tutorial exceeds MAX", sub, addSub, 11, false, 45, 10, 55},
        {"sub: no master row", sub, addSub, 12, true, -1, 1234567, 999999},
        {"sub: use below 0", sub, addSub, 11, true, 2, -3, 0},
        {"event: capped at MAX", event, addEvent, 21, true, 25, 10, 30},
        {"event: tutorial", event, addEvent, 21, false, 25, 10, 35},
        {"event: use", event, addEvent, 21, true, 25, -5, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The read pointer tells the two kinds apart, so the table follows from it.
        const std::string table = c.read == sub ? "userItem" : "userScoreEventItem";
        ASSERT_TRUE(exec("DELETE FROM " + table));
        // A start of -1 leaves the table empty, so the add has to create the row.
        if (c.start >= 0) {
            ASSERT_TRUE(exec("INSERT INTO " + table + " VALUES ('" + std::to_string(c.id) + "', '" +
                             std::to_string(c.start) + "', '1')"));
        }
        du()->isTutorialEnd = c.tutorialEnd;
        (du()->*c.add)(c.id, c.count);
        EXPECT_EQ(count(c.read, c.id), c.want);
    }
    // Using an item never owned writes nothing; the first grant's date stays.
    du()->consumeSubItem(77, 1);
    // No row at all, rather than a row with 0.
    EXPECT_EQ(count(&DataUser::userItem_get, 77), -1);
    du()->addSubItem(11, 1);
    Record first = du()->userItem_get(11);
    // Moves the clock on so that a date written again would differ from the first one.
    engine::Clock::pin(now_ + 500);
    du()->addSubItem(11, 1);
    EXPECT_EQ(du()->userItem_get(11)["UPDATE_DATE"].asString(), first["UPDATE_DATE"].asString());
}

// Friend points stay between 0 and 100000: 99980 + 50 gives 100000, and 20 - 50 gives 0. Story
// points have the same upper bound. Coins and free candy also stop at 0, where 3 - 5 would be
// negative. Id 4 leaves the balance alone, but the status is saved all the same.
TEST_F(ItemTest, BasicItemsKeepTheirBoundsAndAlwaysSave) {
    struct Case {
        const char* name;
        int id, amount;
        int DataUser::*member;
        int start, want;
    } cases[] = {
        {"friend points cap", 6, 50, &DataUser::userFriendPoint, 99980, 100000},
        {"friend points floor", 6, -50, &DataUser::userFriendPoint, 20, 0},
        {"story points cap", 7, 50, &DataUser::userStoryPoint, 99980, 100000},
        {"coins floor", 1, -500, &DataUser::userCoin, 300, 0},
        {"free candy floor", 2, -5, &DataUser::userFreeCandy, 3, 0},
        {"paid candy", 3, 5, &DataUser::userCandy, 3, 8},
        {"tickets", 9, 2, &DataUser::userTicket, 1, 3},
        {"id 4 changes nothing", 4, 10, &DataUser::userTicket, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        du()->*c.member = c.start;
        du()->userStamina = 33;  // unsaved: shows that every grant saves the status
        du()->addItem(c.id, c.amount);
        EXPECT_EQ(du()->*c.member, c.want);
        EXPECT_EQ(du()->userInfo_get()["USER_STAMINA"].asInt(), 33);
        // Stores 0 again, otherwise the 33 saved by this case would let the next one pass without
        // a save.
        du()->userStamina = 0;
        du()->updateUserStatus();
    }
}

TEST_F(ItemTest, CoinsKeepTheHighestBalanceAndTheTotalGained) {
    // A new player starts with 10000 coins, highest 10000, total 10000.
    du()->addItem(1, -9700);  // 300 left
    // 300 - 500 stops at 0; spending leaves the highest balance and the total gained alone.
    du()->addItem(1, -500);
    Record row = du()->userInfo_get();
    EXPECT_EQ(row["USER_COIN"].asInt(), 0);
    EXPECT_EQ(row["USER_COIN_MAX"].asInt(), 10000);
    EXPECT_EQ(row["USER_COIN_TOTAL"].asInt(), 10000);

    du()->addItem(1, 200);
    // 200 + 10000 = 10200 passes the old highest of 10000, while the total adds both gains to
    // 10000 and reaches 20200.
    du()->addItem(1, 10000);
    row = du()->userInfo_get();
    EXPECT_EQ(row["USER_COIN"].asInt(), 10200);
    EXPECT_EQ(row["USER_COIN_MAX"].asInt(), 10200);
    EXPECT_EQ(row["USER_COIN_TOTAL"].asInt(), 20200);
}

TEST_F(ItemTest, AddItemByTypeDispatchesEveryKind) {
    // Cards: three new rows with consecutive ids; count 0 adds none.
    const int before = du()->lastInsertId("userChara");
    du()->addItemByType(2, 1003, 3);
    du()->addItemByType(2, 1003, 0);
    du()->addItemByType(2, 424242, 1);  // no master card
    RecordList cards = rows("SELECT ID, CHARA_ID FROM userChara WHERE ID > " + std::to_string(before) + " ORDER BY ID");
    ASSERT_EQ(cards.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cards[i]["ID"].asInt(), before + 1 + i);
        EXPECT_EQ(cards[i]["CHARA_ID"].asString(), "1003");
    }

    // Song clear count: 10234 is song 1023, difficulty 4; a one-digit id grants nothing.
    du()->addItemByType(6, 10234, 2);
    // Adds to the row of the first grant: 2 + 3 = 5 clears, and no play is counted.
    du()->addItemByType(6, 10234, 3);
    du()->addItemByType(6, 5, 1);
    RecordList songs = du()->userMusic_getIgnoreDifficulty(1023);
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0]["MUSIC_ID"].asString(), "1023");
    EXPECT_EQ(songs[0]["DIFFICULTY"].asString(), "4");
    EXPECT_EQ(songs[0]["CELAR_COUNT"].asString(), "5");
    EXPECT_EQ(songs[0]["PLAY_COUNT"].asString(), "0");

    // Event story stage: opened with status 1; an existing stage is left as it is.
    du()->addItemByType(7, 40, 2);
    // For type 7 the second argument is the event and the third the stage, not a count.
    EXPECT_EQ(du()->userEventStoryStatus_get(40, 2)["STATUS"].asString(), "1");
    EXPECT_EQ(du()->userEventStoryStatus_get(40, 2)["SYSTEM_FIRST_TIME"].asString(), std::to_string(now_));
    // Status 3 is set by hand so that a second grant which opened the stage again would show as 1.
    du()->userEventStoryStatus_update({{"EVENT_ID", 40}, {"STAGE_ID", 2}, {"STATUS", 3},
                                       {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    du()->addItemByType(7, 40, 2);
    EXPECT_EQ(rowCount("userEventStoryStatus"), 1);
    EXPECT_EQ(du()->userEventStoryStatus_get(40, 2)["STATUS"].asString(), "3");

    // Basic, sub and score-event items go to their own grants; 5 and 106 grant nothing.
    du()->addItemByType(0, 6, 40);
    du()->addItemByType(1, 11, 4);
    du()->addItemByType(3, 21, 6);
    du()->addItemByType(5, 1, 1);
    du()->addItemByType(106, 1003, 1);
    EXPECT_EQ(du()->userInfo_get()["USER_FRIEND_POINT"].asInt(), 40);
    EXPECT_EQ(count(&DataUser::userItem_get, 11), 4);
    EXPECT_EQ(count(&DataUser::userScoreEventItem_get, 21), 6);
    EXPECT_EQ(rowCount("userEventPlateItem"), 0);
    // Still the three cards from the start: type 106 with card id 1003 added none.
    EXPECT_EQ(du()->lastInsertId("userChara"), before + 3);
}

// Every grant and spend that writes more than one row does it on one connection in one
// transaction: the balance with its highest and total, the booking, the log row, each card.
TEST_F(ItemTest, GrantsAndSpendsAreOneConnectionAndOneTransaction) {
    // Enough for both spends: after the grant of 5 there are 105 paid, of which 60 and then 1 are
    // taken.
    saveBalances(100, 50);
    struct Case {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"coins", [&] { du()->addItem(1, 500); }},
        {"paid diamonds", [&] { du()->addItemByType(0, 3, 5); }},
        {"three cards", [&] { du()->addItemByType(2, 1001, 3); }},
        {"three time-limited pieces", [&] { du()->addItemByType(4, 5, 3); }},
        {"a clear count", [&] { du()->addItemByType(6, 13, 2); }},
        {"spend", [&] { du()->consumeCandy(60, "trial"); }},
        {"spend paid", [&] { du()->consumePurchasedCandy(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens and transactions are counted for this case alone, without the set-up or the cases
        // before.
        userdb::UserDb::resetCounters();
        c.run();
        EXPECT_EQ(userdb::UserDb::counters().opens, 0) << "no open: the kept connection";
        EXPECT_EQ(userdb::UserDb::counters().writeTransactions, 1);
    }
    // One row from each of the two spends; the diamonds granted by the second case are not logged.
    EXPECT_EQ(rowCount("userCandyLog"), 2);
}
