// What receiving a present grants: diamonds with their currency-log entry, coins without one,
// time-limited items counted from the present's arrival, name plates (and ITEM_IDs that are no
// plate), and rows of types the grant does not know.
#include <string>

#include "PresentFixture.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/present/GamePresentListScene.h"
#include "scenes/present/NodeGamePresentList.h"
#include "scenes/present/PresentReceive.h"
#include "support/PlayerFrameFixture.h"

using presenttest::PresentTest;
using records::intOf;
using records::textOf;

namespace {

// Reads by SQL, not through DataUser, so the checks see what the grant wrote to the table. The
// query has no ORDER BY, so a caller can rely on index 0 only after checking that there is a
// single row.
RecordList plates() {
    return userdb::UserDb::readRows("SELECT EVENT_ID,GIRL_ID,PLATE_ID,RANK_NUM,ACTIVE FROM userEventPlateItem");
}

}  // namespace

// The expected log runs against the order of insertion: the free diamonds, added last, are row 0
// and the paid ones row 1.
TEST_F(PresentTest, DiamondsWriteTheirLogEntryBeforeTheBalanceGrowsAndCoinsWriteNone) {
    // Both balances are read before the grant and the checks compare differences, so the player's
    // starting amounts do not matter.
    const int freeBefore = du()->userFreeCandy;
    const int paidBefore = du()->userCandy;
    addPresent(0, "1", 500, 0, -1, "coins", "LOGIN", "1");
    addPresent(0, "3", 30, 0, -1, "paid", "PURCHASE_SP", "4");
    addPresent(0, "2", 100, 0, -1, "free", "SUPPORT", "12");
    NodeGamePresentList* box = openBox();
    ASSERT_NE(box, nullptr);
    // Stops unless all three presents are listed; otherwise an absent log row could simply mean a
    // present that never reached the page.
    ASSERT_EQ(box->pageRows.size(), 3u);
    box->onAllReceive(nullptr);

    const RecordList log = candyLog();
    ASSERT_EQ(log.size(), 2u);  // the coins wrote none
    EXPECT_EQ(textOf(log[0], "EVENT"), "SUPPORT");
    EXPECT_EQ(textOf(log[0], "EVENT_ID"), "12");
    EXPECT_EQ(intOf(log[0], "CHANGE_CANDY"), 0);
    EXPECT_EQ(intOf(log[0], "CHANGE_CANDY_F"), 100);
    // The logged balance already includes the entry's own change. Adding the change to a balance
    // that had already grown would give freeBefore + 200 here.
    EXPECT_EQ(intOf(log[0], "CANDY_F"), freeBefore + 100);
    EXPECT_EQ(textOf(log[1], "EVENT"), "PURCHASE_SP");
    EXPECT_EQ(intOf(log[1], "CHANGE_CANDY"), 30);
    EXPECT_EQ(intOf(log[1], "CHANGE_CANDY_F"), 0);
    EXPECT_EQ(du()->userFreeCandy, freeBefore + 100);
    EXPECT_EQ(du()->userCandy, paidBefore + 30);
    // The user info record must follow the member, or the two would disagree about the same
    // balance.
    EXPECT_EQ(intOf(du()->userInfo_get(), "USER_FREE_CANDY"), freeBefore + 100);
}

// The expected period is seven days: arrival three days ago leaves four, both in the label and in
// the stored TIME_LIMIT. Counting from the moment of receipt would give now + 7 days.
TEST_F(PresentTest, ATimeLimitedItemExpiresItsPeriodAfterThePresentArrived) {
    const long long now = engine::Clock::now();
    const long long arrived = now - 3 * 86400;
    addPresent(4, "1", 1, 0, arrived);
    NodeGamePresentList* box = openBox();
    ASSERT_NE(box, nullptr);
    // The label shows local time to the minute. tm_year counts from 1900 and tm_mon from 0, hence
    // the two corrections below.
    const std::tm until = engine::Clock::localTime(static_cast<time_t>(now + 4 * 86400));
    char text[64];
    std::snprintf(text, sizeof text, "%d/%02d/%02d/ %02d:%02dまで使用可能", until.tm_year + 1900, until.tm_mon + 1,
                  until.tm_mday, until.tm_hour, until.tm_min);
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(box->listLayer), text));

    box->onAllReceive(nullptr);
    const RecordList pieces = du()->userTimeLimitItem_get(1);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(intOf(pieces[0], "TIME_LIMIT"), now + 4 * 86400);
}

TEST_F(PresentTest, NamePlatesAreAddedOnceAndRowsThatNameNoPlateAreMarkedAlone) {
    const int first = addPresent(5, "[3,12]", 2, 0, -1, "plate", "SCORE_EVENT", "40");
    const int again = addPresent(5, "[3,12]", 2, 0, -1, "plate", "SCORE_EVENT", "40");
    // This row and the next two grant nothing: an array without its end, plain text, and a type
    // the grant does not know.
    const int cut = addPresent(5, "[3", 2);
    const int text = addPresent(5, "abc", 2);
    const int unknown = addPresent(106, "1", 1);
    NodeGamePresentList* box = openBox();
    ASSERT_NE(box, nullptr);
    box->onAllReceive(nullptr);

    const RecordList owned = plates();
    ASSERT_EQ(owned.size(), 1u);
    // The stored plate joins three parts of the present: the event from its "40", idol and plate
    // from "[3,12]", and the rank from its number 2.
    EXPECT_EQ(intOf(owned[0], "EVENT_ID"), 40);
    EXPECT_EQ(intOf(owned[0], "GIRL_ID"), 3);
    EXPECT_EQ(intOf(owned[0], "PLATE_ID"), 12);
    EXPECT_EQ(intOf(owned[0], "RANK_NUM"), 2);
    EXPECT_EQ(intOf(owned[0], "ACTIVE"), 0);
    for (int id : {first, again, cut, text, unknown}) EXPECT_EQ(textOf(present(id), "STATUS"), "9") << id;
    // The message counts presents taken, not plates granted: five, although one plate row was
    // written.
    EXPECT_EQ(popupText(scene(), "message"), "5個のプレゼントを\n受け取りました。");
}

// Spaces are accepted and a third element is ignored, while a fraction or a quoted number is
// refused and not converted.
TEST(PresentPlateText, OnlyAnArrayOfTwoIntegersNamesAPlate) {
    struct Case {
        const char* text;
        bool ok;
        int idol, plate;
    } cases[] = {{"[3,12]", true, 3, 12}, {"[3,12,5]", true, 3, 12}, {" [ 4 , 5 ] ", true, 4, 5},
                 {"[3", false, 0, 0},     {"abc", false, 0, 0},      {"[3]", false, 0, 0},
                 {"[3.5,1]", false, 0, 0}, {"[\"3\",1]", false, 0, 0}, {"", false, 0, 0}};
    for (const Case& c : cases) {
        int idol = 0;
        int plate = 0;
        EXPECT_EQ(presentbox::parsePlate(c.text, idol, plate), c.ok) << c.text;
        // On a refused text the two outputs are left unchecked, so callers should go by the
        // returned flag.
        if (c.ok) {
            EXPECT_EQ(idol, c.idol) << c.text;
            EXPECT_EQ(plate, c.plate) << c.text;
        }
    }
}
