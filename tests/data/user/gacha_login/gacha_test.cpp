// Gacha draws on the device with the real database and generated master tables: the guarantees
// of the 11-draw and the tutorial 7-draw, new-card marks, tickets, the daily and friend draws, the
// bonus present, the price pop-ups the scene receives and the button queries; and the list gacha
// with its select-idol rule and the tutorial's preview-then-commit path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GachaLoginFixture.h"
#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "support/FrameFixture.h"

namespace {

using nlohmann::json;

// Cards of the generated table: 1008 N, 1009 R, 1010 SR, 1011 UR (1006 SR, 1012 N). Cards 1001
// to 1007 are the first members and so already in the album.
constexpr int kN = 1008, kR = 1009, kSR = 1010, kUR = 1011;

// Fixture with three gachas over small weighted sheets. The tests script the random values, so
// each drawn card can be worked out by hand: the value modulo the total weight of the rows in
// play, counted through those rows in order.
class GachaTest : public Player2Test {
protected:
    void SetUp() override {
        Player2Test::SetUp();
        // Only the type 1 gacha costs 100 for one card; the others cost 25. The 7-draw costs 150
        // and the 11-draw 250. SR_SET 1 turns on the SR guarantee for the last card, and GIFT_ID
        // with NUMBER describes the bonus present, two of item 5001.
        auto gacha = [](int id, int type, int useItem, const char* sheet) {
            return json{{"ID", id}, {"NAME", "ガチャ" + std::to_string(id)}, {"GACHA_TYPE", type},
                        {"USE_ITEM", useItem}, {"GACHA_1", type == 1 ? 100 : 25}, {"GACHA_7", 150},
                        {"GACHA_10", 0}, {"GACHA_11", 250}, {"GACHA_1_LIMIT", 3}, {"SR_SET", 1},
                        {"GIFT_ID", 5001}, {"NUMBER", 2}, {"DETAIL", ""}, {"SHEET", sheet},
                        {"SHEET_DAILY", "gacha_daily"}};
        };
        master("master_gacha_main.json",
               json::array({gacha(1, 0, 3, "gacha_sheet"), gacha(2, 1, 6, "gacha_friend"), gacha(3, 0, 1, "gacha_sheet")}));
        // Bands of the whole sheet by arc4random() % 40: 0-9 N, 10-19 R, 20-29 SR, 30-39 UR.
        master("master_gacha_sheet.json", json::array({{{"ID", kN}, {"RARE", 1}, {"PER", 10}},
                                                        {{"ID", kR}, {"RARE", 2}, {"PER", 10}},
                                                        {{"ID", kSR}, {"RARE", 3}, {"PER", 10}},
                                                        {{"ID", kUR}, {"RARE", 4}, {"PER", 10}},
                                                        {{"ID", 1006}, {"RARE", 3}, {"PER", 0}}}));
        // Total weight 20: a value of 0 gives card 1012 and 10 gives item 5002. TYPE tells the two
        // apart, so a friend draw can return a sub item instead of a card.
        master("master_gacha_friend.json", json::array({{{"ID", 1012}, {"RARE", 1}, {"PER", 10}, {"TYPE", 2}},
                                                         {{"ID", 5002}, {"RARE", 1}, {"PER", 10}, {"TYPE", 1}}}));
        // With a single weighted row, any random number gives kR, which lets the daily test run
        // without a script.
        master("master_gacha_daily.json", json::array({{{"ID", kR}, {"RARE", 2}, {"PER", 1}}}));
        master("master_sub_item.json", json::array({{{"ID", 5001}, {"NAME", "スタミナドリンク"}, {"MAX", 99}},
                                                     {{"ID", 5002}, {"NAME", "ガチャのかけら"}, {"MAX", 99}}}));
        // The tests start after the tutorial; those that need its rules switch this off
        // themselves.
        du()->isTutorialEnd = true;
    }

    // Values are used up in order, one for each random pick, so a script has to match the number
    // of picks the draw makes.
    void draws(std::vector<uint32_t> values) { engine::Random::scriptArc4(std::move(values)); }
    std::vector<int> drawnIds() {
        std::vector<int> ids;
        for (const Record& r : du()->gachaResultCards) ids.push_back(r.at("ID").asInt());
        return ids;
    }
    // Needs IS_NEW in each record, so it suits lists of cards; sub items from a friend draw have
    // no such mark.
    std::vector<bool> newMarks(const RecordList& cards) {
        std::vector<bool> marks;
        for (const Record& r : cards) marks.push_back(r.at("IS_NEW").asBool());
        return marks;
    }
};

TEST_F(GachaTest, ElevenDrawLastCardFollowsSrAndUrGuarantees) {
    struct Case {
        const char* name;
        int ticket;
        uint32_t first;  // the first draw's value; the other nine draw N or R
        int lastCard;
    } cases[] = {
        {"SR_SET, ten N/R: SR last", 0, 0, kSR},
        {"SR_SET, an SR earlier: whole sheet", 0, 20, kN},
        {"UR ticket: UR last", 1, 0, kUR},
        {"UR ticket, an SR earlier: still UR", 1, 20, kUR},
        {"UR ticket, a UR earlier: whole sheet", 1, 30, kN},
    };
    // With a first value of 0 the ten cards before the last are N or R, so the last pick is
    // limited to SR rows and its value 0 lands on kSR. With 20 the first card is SR, the limit is
    // dropped, and the same 0 falls in the N band. A UR ticket is satisfied only by an earlier UR,
    // which a first value of 30 gives.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The balances are restored for each case, as the previous draw spent them: 200 + 60 - 250
        // leaves 10. The two tickets let the check tell a used ticket (1 left) from an unused one
        // (2 left).
        saveStatus("USER_CANDY='200', USER_FREE_CANDY='60', USER_TICKET='2'");
        du()->selectedGachaId = 1;
        du()->gachaDrawKind = 11;
        du()->gachaTicketKind = c.ticket;
        draws({c.first, 0, 10, 0, 10, 0, 10, 0, 10, 0, 0});
        const Record log = du()->doGacha(1);
        EXPECT_EQ(engine::Random::scriptedArc4Left(), 0u) << "one random number per card";
        ASSERT_EQ(du()->gachaResultCards.size(), 11u);
        EXPECT_EQ(drawnIds().back(), c.lastCard);
        EXPECT_EQ(du()->userCandy + du()->userFreeCandy, 10);
        EXPECT_EQ(du()->userTicket, 2 - c.ticket);
        // The ticket choice is cleared by the draw, with or without a ticket, so it cannot carry
        // over into the next one.
        EXPECT_EQ(du()->gachaTicketKind, 0);
        EXPECT_EQ(log.at("GACHA_COUNT").asInt(), 11);
        EXPECT_EQ(log.at("USE_ITEM_TYPE").asInt(), 3);
        EXPECT_EQ(log.at("USE_ITEM_COUNT").asInt(), 250);
    }
    // Every 11-draw left one bonus present and one log row, and reported itself.
    const RecordList bonus = presents("GACHA_SUB");
    // The five cases ran against one database without cleaning up, so the counts below are totals
    // over all of them.
    ASSERT_EQ(bonus.size(), 5u);
    EXPECT_EQ(bonus[0].at("TITLE").asString(), "スタミナドリンク ×2");
    EXPECT_EQ(bonus[0].at("MESSAGE").asString(), "フレンドガチャ10連のおまけです。");
    EXPECT_EQ(bonus[0].at("ITEM_ID").asInt(), 5001);
    EXPECT_EQ(rowCount("userGacha"), 5);
    EXPECT_EQ(commands("onGA").size(), 5u);
    EXPECT_EQ(commands("onGA")[0], (std::vector<std::string>{"wuq", "gacha", "gacha0_11"}));
}

// A draw writes its cards, the bonus present, the balances, the booking and the log on one
// connection in one transaction; a preview writes nothing.
TEST_F(GachaTest, DrawIsOneConnectionAndOneTransaction) {
    saveStatus("USER_CANDY='200', USER_FREE_CANDY='60'");
    du()->selectedGachaId = 1;
    du()->gachaDrawKind = 11;
    draws({0, 0, 10, 0, 10, 0, 10, 0, 10, 0, 0});
    // Counted before the counters are reset, so that this read is not mixed into the draw's own
    // figures.
    const int cards = rowCount("userChara");
    userdb::UserDb::resetCounters();
    du()->doGacha(1);
    EXPECT_EQ(userdb::UserDb::counters().opens, 0) << "no open: the kept connection";
    EXPECT_EQ(userdb::UserDb::counters().writeTransactions, 1);
    EXPECT_EQ(rowCount("userChara"), cards + 11);
    EXPECT_EQ(rowCount("userCandyLog"), 1);

    // The draw kind is still 11, yet one value is enough: a preview picks a single card.
    draws({0});
    userdb::UserDb::resetCounters();
    du()->doGacha(1, true);
    EXPECT_EQ(userdb::UserDb::counters().writeTransactions, 0);
}

TEST_F(GachaTest, TutorialSevenDrawTakesNrRowsAndMarksNewCardsOnce) {
    // Whole-sheet values of SR and UR rows: the tutorial rule maps them into the N/R rows.
    const std::vector<uint32_t> values = {20, 20, 30, 30, 20, 30, 0};
    // Read before the first draw, so the later check shows that all seven cards, repeated ones
    // included, get a row of their own.
    const int charasBefore = rowCount("userChara");
    du()->gachaDrawKind = 7;

    du()->isTutorialEnd = false;
    draws(values);
    du()->doGacha(1);
    // The N and R rows weigh 20 together, so 20 becomes 0 (kN) and 30 becomes 10 (kR). None of the
    // six is SR, so the last card comes from the SR rows, where 0 gives kSR.
    EXPECT_EQ(drawnIds(), (std::vector<int>{kN, kN, kR, kR, kN, kR, kSR}));
    // Each card is stored before the next is judged: the first kN is new and the second is not,
    // and the same goes for kR. The final kSR appears once and is new.
    EXPECT_EQ(newMarks(du()->gachaResultCards), (std::vector<bool>{true, false, true, false, false, false, true}));
    EXPECT_EQ(rowCount("userChara"), charasBefore + 7);
    const int firstId = du()->gachaResultCards[0].at("USER_CHARA_ID").asInt();
    EXPECT_EQ(du()->gachaResultCards[6].at("USER_CHARA_ID").asInt(), firstId + 6);
    // USER_CHARA_ID names the owned row, while CHARA_ID in that row names the master card.
    EXPECT_EQ(du()->userChara_get(firstId).at("CHARA_ID").asInt(), kN);

    // After the tutorial the same values draw from the whole sheet, and an SR among the first six
    // leaves the last card to the whole sheet too.
    du()->isTutorialEnd = true;
    draws(values);
    du()->doGacha(1);
    EXPECT_EQ(drawnIds(), (std::vector<int>{kSR, kSR, kUR, kUR, kSR, kUR, kN}));
}

// New cards are inserted, never written over an owned card: when the read of the largest id
// fails (its answer is then 0), the draw, a grant and the card writes answer that nothing was
// written and card 1 stays as it was.
TEST_F(GachaTest, ANewCardNeverReplacesAnOwnedOne) {
    const Record cardOne = du()->userChara_get(1);
    // Without an owned card 1 the comparison at the end would prove nothing.
    ASSERT_FALSE(cardOne.empty());
    const int charasBefore = rowCount("userChara");
    // The hook answers false for the one statement that reads the largest id, and the others run
    // as usual.
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.rfind("select max(ID) from userChara", 0) != 0; });
    saveStatus("USER_CANDY='200'");
    du()->gachaDrawKind = 1;
    draws({30});
    du()->doGacha(1);
    ASSERT_EQ(du()->gachaResultCards.size(), 1u);
    EXPECT_EQ(du()->gachaResultCards[0].at("USER_CHARA_ID").asInt(), 0) << "no owned card to show";

    du()->addItemByType(2, kUR, 2);
    Record card = DataMaster::getInstance()->getInitialCharaData(kSR, 0);
    EXPECT_FALSE(du()->userChara_insertNew(card));
    // The failed read counts as 0, so the card was given id 0 + 1 = 1, the id of an owned card.
    // The insert is refused instead of replacing that row.
    EXPECT_EQ(card.at("ID").asInt(), 1);
    // The hook has to go before the second half, which needs the largest id to be readable again.
    userdb::UserDb::setStatementHookForTesting(nullptr);

    EXPECT_EQ(du()->userChara_get(1), cardOne);
    EXPECT_EQ(rowCount("userChara"), charasBefore);
    EXPECT_TRUE(du()->userChara_isNew(kUR)) << "no album row for cards never written";

    // With the read working, the next id is one above the largest, and an existing card is still
    // replaced by the update.
    EXPECT_TRUE(du()->userChara_insertNew(card));
    // The new player's ids run from 1 without gaps, so the row count is also the largest id.
    EXPECT_EQ(card.at("ID").asInt(), charasBefore + 1);
    card["LEVEL"] = "5";
    EXPECT_TRUE(du()->userChara_update(card));
    EXPECT_EQ(du()->userChara_get(charasBefore + 1).at("LEVEL").asString(), "5");
    // One more row in total: the insert added it and the update changed it in place.
    EXPECT_EQ(rowCount("userChara"), charasBefore + 1);
}

TEST_F(GachaTest, PreviewDrawsOneCardAndWritesNothing) {
    saveStatus("USER_CANDY='500'");
    du()->gachaDrawKind = 11;
    const int charasBefore = rowCount("userChara");
    draws({0});
    // In a preview the returned record is the drawn card itself; a real draw returns the log row.
    const Record first = du()->doGacha(1, true);
    EXPECT_EQ(first.at("ID").asInt(), kN);
    EXPECT_TRUE(first.at("IS_NEW").asBool());
    EXPECT_EQ(du()->gachaResultCards.size(), 1u);
    EXPECT_EQ(rowCount("userChara"), charasBefore);
    EXPECT_EQ(rowCount("userGacha"), 0);
    EXPECT_TRUE(presents("GACHA_SUB").empty());
    // Reloading replaces the cached status with the saved row, so the next check is about what the
    // database holds.
    du()->setUserStatus();
    EXPECT_EQ(du()->userCandy, 500);
}

TEST_F(GachaTest, TicketDrawsMarkTheTicketAndSplitSrPlus) {
    struct Case {
        int kind;
        std::vector<uint32_t> values;
        int card;
        int code;
    } cases[] = {
        {101, {0}, kSR, 41},
        {102, {0}, kUR, 42},
        {103, {69, 0}, kSR, 43},  // below 70 of 100: SR
        {103, {70, 0}, kUR, 43},
    };
    // Kinds 101 and 102 spend one value inside the SR or UR rows. Kind 103 spends two: the first
    // decides the rarity, where 69 is still SR and 70 already UR, and the second picks the row
    // within it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        du()->userTimeLimitItem_insert({{"ITEM_ID", 77}, {"STATUS", "0"}, {"TIME_LIMIT", static_cast<int>(now_) + 9999},
                                        {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
        // Each earlier case used up its ticket, so exactly the one just inserted is found.
        ASSERT_EQ(du()->userTimeLimitItem_get(77).size(), 1u);
        // The draw is handed the whole ticket row, since it has to mark that very ticket as used.
        du()->gachaTicketItem = du()->userTimeLimitItem_get(77)[0];
        du()->gachaDrawKind = c.kind;
        draws(c.values);
        const Record log = du()->doGacha(1);
        EXPECT_EQ(drawnIds(), std::vector<int>{c.card});
        EXPECT_EQ(log.at("USE_ITEM_TYPE").asInt(), c.code);
        EXPECT_EQ(log.at("USE_ITEM_COUNT").asInt(), 1);
        EXPECT_TRUE(du()->userTimeLimitItem_get(77).empty()) << "the ticket is used";
    }
}

TEST_F(GachaTest, DailyDrawChargesTwentyPaidDiamondsOncePerCalendarDay) {
    const time_t noon = jst(2024, 5, 10, 12, 0);
    at(noon);
    struct Case {
        const char* name;
        time_t stamp;  // 0: never drawn
        bool open;
    } cases[] = {
        {"never drawn", 0, true},
        {"yesterday 23:59", jst(2024, 5, 9, 23, 59), true},
        {"today 00:00:00", jst(2024, 5, 10, 0, 0, 0), false},
    };
    // The day is compared, not the elapsed time: at noon a stamp from 23:59 the evening before is
    // only about twelve hours old and still opens the draw, while one from midnight today closes
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData::setInt("DAILY_PURCHASED_JEWEL_GACHA_TIME_1", static_cast<int>(c.stamp));
        EXPECT_EQ(du()->canDailyPurchasedGacha(1), c.open);
    }

    AppData::setInt("DAILY_PURCHASED_JEWEL_GACHA_TIME_1", 0);
    // Both balances are set so that the source of the payment shows: 20 taken from paid leaves 10
    // and 10, while taking the free diamonds first would leave 20 and 0.
    saveStatus("USER_CANDY='30', USER_FREE_CANDY='10'");
    du()->gachaDrawKind = 201;
    const Record log = du()->doGacha(1);
    EXPECT_EQ(drawnIds(), std::vector<int>{kR});
    EXPECT_EQ(log.at("GACHA_COUNT").asInt(), 1);
    EXPECT_EQ(log.at("USE_ITEM_TYPE").asInt(), 3);
    EXPECT_EQ(log.at("USE_ITEM_COUNT").asInt(), 20);
    du()->setUserStatus();
    EXPECT_EQ(du()->userCandy, 10);
    EXPECT_EQ(du()->userFreeCandy, 10);
    EXPECT_FALSE(du()->canDailyPurchasedGacha(1));
    EXPECT_EQ(AppData::getInt("DAILY_PURCHASED_JEWEL_GACHA_TIME_1"), static_cast<int>(noon));
    // Midnight of the next day is enough to open the draw again, twelve hours after the stamp.
    at(jst(2024, 5, 11, 0, 0));
    EXPECT_TRUE(du()->canDailyPurchasedGacha(1));
}

// A draw is all or nothing for its price: a result that gives nothing (a card without a master
// row, a sheet of no weight) writes and charges nothing, the daily stamp included; a card write
// that fails keeps the cards stored before it and charges, logs and reports nothing.
TEST_F(GachaTest, ADrawThatCannotStoreEveryCardChargesNothing) {
    auto gacha = [](int id, const char* sheet, const char* daily) {
        return json{{"ID", id}, {"NAME", "ガチャ"}, {"GACHA_TYPE", 0}, {"USE_ITEM", 3}, {"GACHA_1", 25},
                    {"GACHA_11", 250}, {"SR_SET", 0}, {"SHEET", sheet}, {"SHEET_DAILY", daily}};
    };
    master("master_gacha_main.json", json::array({gacha(4, "gacha_holed", "gacha_nothing")}));
    // Bands by arc4random() % 20: 0-9 card kN, 10-19 a card without a master row.
    master("master_gacha_holed.json", json::array({{{"ID", kN}, {"RARE", 1}, {"PER", 10}},
                                                    {{"ID", 9999}, {"RARE", 1}, {"PER", 10}}}));
    // The only row has weight 0, so the daily draw has nothing to pick.
    master("master_gacha_nothing.json", json::array({{{"ID", kR}, {"RARE", 2}, {"PER", 0}}}));
    AppData::setInt("DAILY_PURCHASED_JEWEL_GACHA_TIME_4", 0);

    struct Case {
        const char* name;
        int kind;
        std::vector<uint32_t> values;
        bool failSecondWrite;
        // Expected to be 0 in each case: when the second insert is refused, the first card's row
        // does not stay either.
        int cardsKept;
    } cases[] = {
        {"a card without a master row", 2, {0, 10}, false, 0},
        {"a daily sheet of no weight", 201, {0}, false, 0},
        {"the second card's write fails", 2, {0, 0}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveStatus("USER_CANDY='300'");
        const int cards = rowCount("userChara");
        // Bridge calls add up over the cases, so the check compares with the count before the
        // draw.
        const size_t reports = commands("onGA").size();
        int inserts = 0;
        if (c.failSecondWrite) {
            // Only statements that begin with the card insert are counted, because the left side
            // of the test ends the check for others. The first such insert passes and the second
            // is refused.
            userdb::UserDb::setStatementHookForTesting([&inserts](const std::string& sql) {
                return sql.rfind("INSERT INTO userChara", 0) != 0 || ++inserts != 2;
            });
        }
        du()->gachaDrawKind = c.kind;
        draws(c.values);
        EXPECT_TRUE(du()->doGacha(4).empty());
        // Removed inside the loop because the hook refers to the counter, which ends with this
        // pass.
        userdb::UserDb::setStatementHookForTesting(nullptr);
        EXPECT_EQ(rowCount("userChara"), cards + c.cardsKept);
        EXPECT_EQ(rowCount("userGacha"), 0);
        EXPECT_EQ(rowCount("userCandyLog"), 0);
        EXPECT_EQ(commands("onGA").size(), reports);
        // The balance is read back from the database, so a charge that was saved would show even
        // if the cached value looked right.
        du()->setUserStatus();
        EXPECT_EQ(du()->userCandy, 300);
        EXPECT_TRUE(du()->canDailyPurchasedGacha(4)) << "no stamp for a daily draw that was not made";
    }
}

TEST_F(GachaTest, FriendDrawsPricePerDrawGiveSubItemsAndTheBonusFromTen) {
    struct Case {
        int kind;
        size_t bonusPresents;
    } cases[] = {{9, 0}, {10, 1}};
    // The draw kind is the number of picks and each costs 100, so nine leave 100 friend points and
    // ten leave none. Nine bring no bonus present and ten bring one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        saveStatus("USER_FRIEND_POINT='1000'");
        du()->gachaDrawKind = c.kind;
        std::vector<uint32_t> values;
        for (int i = 0; i < c.kind; ++i) values.push_back(i % 2 ? 10 : 0);  // card, sub item, ...
        draws(values);
        const Record log = du()->doGacha(2);
        EXPECT_EQ(log.at("USE_ITEM_TYPE").asInt(), 6);
        EXPECT_EQ(log.at("USE_ITEM_COUNT").asInt(), c.kind * 100);
        EXPECT_EQ(du()->userFriendPoint, 1000 - c.kind * 100);
        // Odd positions were scripted with 10, so the second result is the sub item.
        EXPECT_EQ(du()->gachaResultCards[1].at("ID").asInt(), 5002);
        EXPECT_EQ(du()->gachaResultCards[1].count("IS_NEW"), 0u) << "a sub item stays as drawn";
        EXPECT_EQ(presents("GACHA_SUB").size(), c.bonusPresents);
    }
    // Nine draws reach the odd positions 1, 3, 5 and 7, which is four items; ten also reach 9,
    // which makes five. The amounts add up in one item row.
    EXPECT_EQ(du()->userItem_get(5002).at("ITEM_NUM").asInt(), 4 + 5);
    EXPECT_EQ(commands("onGA").back(), (std::vector<std::string>{"wuq", "gacha", "gacha1_10"}));
}

TEST_F(GachaTest, ButtonQueries) {
    for (int i = 0; i < 2; ++i) {
        du()->userGacha_insert({{"GACHA_ID", 1}, {"GACHA_TYPE", 0}, {"GACHA_COUNT", 1}, {"USE_ITEM_TYPE", 3},
                                {"USE_ITEM_COUNT", 25}, {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    }
    du()->userGacha_insert({{"GACHA_ID", 3}, {"GACHA_TYPE", 0}, {"GACHA_COUNT", 5}, {"USE_ITEM_TYPE", 1},
                            {"USE_ITEM_COUNT", 25}, {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    // The answer is how many single draws are left under the limit. Gacha 2 has no log rows and
    // keeps all 3, and gacha 1 has used 2. For gacha 3 one row with a count of 5 gives 0, so the
    // logged counts matter rather than the rows, and the result does not go below zero.
    EXPECT_EQ(du()->canGacha1LimitPurchasedGacha(2, 3), 3);
    EXPECT_EQ(du()->canGacha1LimitPurchasedGacha(1, 3), 1);
    EXPECT_EQ(du()->canGacha1LimitPurchasedGacha(3, 3), 0);

    struct Case {
        int points, price, count;
    } cases[] = {{250, 100, 2}, {99, 100, 0}, {250, 0, 0}, {250, -10, 0}};
    // The count is rounded down: 250 points at 100 each allow 2 draws. A price of zero or less
    // gives 0, so it never reaches a division.
    for (const Case& c : cases) {
        du()->userFriendPoint = c.points;
        EXPECT_EQ(du()->getFriendGachaCanCount(c.price), c.count) << c.points << "/" << c.price;
    }
}

TEST_F(GachaTest, PriceCheckShowsThePopUpOfTheBalance) {
    struct Case {
        const char* name;
        int gacha, kind, paid, free, friendPoints;
        int type;  // -1: no pop-up
        const char* positive;
        const char* message;
    } cases[] = {
        {"diamonds equal to the price", 1, 1, 20, 5, 0, 5, "onGacha", "ダイヤ25個で、\n1回ガチャを引きますか？"},
        {"diamonds short", 1, 7, 100, 49, 0, 5, "onShowPurchasePop", "ダイヤが足りません。\n購入しますか？"},
        {"11-draw offers the UR ticket", 1, 11, 250, 0, 0, 6, "onGacha", "ダイヤ250個で、\n11回ガチャを引きますか？"},
        {"friend points enough", 2, 10, 0, 0, 1000, 9, "onGacha", "フレンドポイント1000ptで、\n10回ガチャを引きますか？"},
        {"friend points short", 2, 10, 0, 0, 999, 10, "onGachaCancel", "フレンドポイントが足りません。"},
        {"coins: no pop-up", 3, 1, 0, 0, 0, -1, "", ""},
    };
    // Paid and free diamonds are added before the comparison: 20 + 5 just meets the price of 25,
    // and 100 + 49 is one short of 150. Friend points are compared with 10 times 100, so 1000 is
    // enough and 999 is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* scene = testsupport::RecordingBase::create();
        ASSERT_NE(scene, nullptr);
        // The test holds its own reference until the release at the end of the pass, because the
        // pop-up description is read from the scene by reference after the check.
        scene->retain();
        du()->selectedGachaId = c.gacha;
        du()->gachaDrawKind = c.kind;
        // Starts as if a ticket had been chosen earlier, so that the check for the ticket pop-up
        // can show the choice being cleared.
        du()->gachaTicketKind = 1;
        du()->userCandy = c.paid;
        du()->userFreeCandy = c.free;
        du()->userFriendPoint = c.friendPoints;
        du()->canGachaCheck(scene);
        const Record& d = scene->popupDescription;
        if (c.type < 0) {
            EXPECT_FALSE(scene->isPopupOpen);
        } else {
            EXPECT_EQ(d.at("type").asInt(), c.type);
            EXPECT_EQ(d.at("title").asString(), "ガチャ" + std::to_string(c.gacha));
            EXPECT_EQ(d.at("message").asString(), c.message);
            EXPECT_EQ(d.at("positiveSelector").asString(), c.positive);
            EXPECT_EQ(d.at("negativeSelector").asString(), "onGachaCancel");
        }
        // The ticket pop-up has a second way to accept, with its own selector, and a notice that
        // the ticket does not replace the price.
        if (c.type == 6) {
            EXPECT_EQ(d.at("positiveTicketSelector").asString(), "onGachaWithTicket");
            EXPECT_EQ(d.at("notice").asString(), "※UR確定チケットを使って引く際もダイヤを消費します。");
            EXPECT_EQ(du()->gachaTicketKind, 0);
        }
        scene->release();
    }
}

TEST_F(GachaTest, ListGachaPreviewsThenTheResultSceneCommitsThatList) {
    saveStatus("USER_CANDY='150'");
    du()->isTutorialEnd = false;
    du()->gachaDrawKind = 7;
    du()->gachaSelectMode = 1;
    // A weight of 0 means no random value could give this card, so its place in the result can
    // come only from the selection.
    du()->gachaSelectGirlId = 6;  // card 1006, listed as SR with no weight of its own
    const int charasBefore = rowCount("userChara");
    // Six values for seven cards. With select mode on, the first six come from the N and R rows of
    // total weight 20, so 20 gives kN and 30 gives kR.
    draws({20, 0, 30, 0, 10, 10});
    const RecordList preview = du()->doGachaList(1, true);
    EXPECT_EQ(engine::Random::scriptedArc4Left(), 0u) << "the picked card is taken, not drawn";
    EXPECT_EQ(drawnIds(), (std::vector<int>{kN, kN, kR, kN, kR, kR, 1006}));
    ASSERT_EQ(preview.size(), 7u);
    EXPECT_EQ(preview, du()->gachaResultCards);
    // Nothing is written between the draws: both copies of a new card are new (1006 is owned).
    EXPECT_EQ(newMarks(preview), (std::vector<bool>{true, true, true, true, true, true, false}));
    // Nothing is stored between the picks, so the id that the next owned card would get stays the
    // same for all seven.
    for (const Record& r : preview) EXPECT_EQ(r.at("USER_CHARA_ID"), preview[0].at("USER_CHARA_ID"));
    EXPECT_EQ(rowCount("userChara"), charasBefore);
    EXPECT_EQ(rowCount("userGacha"), 0);

    // No new values are scripted: the cards come from the list passed in, which keeps the result
    // equal to what the player was shown.
    const Record log = du()->doGacha(1, false, preview);
    EXPECT_EQ(drawnIds(), (std::vector<int>{kN, kN, kR, kN, kR, kR, 1006}));
    // The marks are worked out again while storing, so only the first kN and the first kR stay
    // new, unlike in the preview.
    EXPECT_EQ(newMarks(du()->gachaResultCards), (std::vector<bool>{true, false, true, false, false, false, false}));
    EXPECT_EQ(rowCount("userChara"), charasBefore + 7);
    EXPECT_EQ(du()->gachaResultCards[6].at("USER_CHARA_ID").asInt(),
              du()->gachaResultCards[0].at("USER_CHARA_ID").asInt() + 6);
    EXPECT_EQ(log.at("USE_ITEM_COUNT").asInt(), 150);
    EXPECT_EQ(du()->userCandy, 0);

    // Select mode off: the whole sheet for the first six, even before the tutorial ends.
    du()->gachaSelectMode = -1;
    // Out of the full weight of 40, the value 20 is now an SR, where select mode had turned it
    // into kN.
    draws({20, 0, 0, 0, 0, 0, 0});
    // Without the preview flag the returned list is empty, and the cards are found in
    // gachaResultCards.
    EXPECT_TRUE(du()->doGachaList(1, false).empty());
    EXPECT_EQ(drawnIds().front(), kSR);
    EXPECT_EQ(drawnIds().back(), kN) << "an SR earlier leaves the last card to the whole sheet";
}

}  // namespace
