// Purchases paid but not granted, caught on the home: the records the purchase-record client kept
// for a retry, and the store purchases never consumed, read from the phone bridge.
#include <gtest/gtest.h>

#include "TopFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/iap/TarnIap.h"
#include "platform/ActivityBridge.h"
#include "platform/Crypto.h"
#include "platform/Director.h"

namespace {

using namespace toptest;
using nlohmann::json;

// Selector names that a pop-up carries as text to its positive button. The first leads to the next
// purchase's pop-up, the second ends the row and lets the chain go on. They are compared letter
// for letter, so the spelling has to stay as the scene has it.
const char* const kNextTry = "onPurchaseCommonCompleteFromYetConsumetoNextTry";
const char* const kNextStatus = "onPurchaseCommonCompleteFromYetConsumetoNextStatus";

// A test sets the answers of the native side with unconsumed(), enters the home, and then checks
// the commands sent, the rows stored and the pop-ups in turn.
class PurchaseTest : public TopTest {
protected:
    void SetUp() override {
        TopTest::SetUp();
        // The switch is set both in the server's answer and in the member, so it has the same
        // value before and after the server information is read.
        answerServerInfo(true);
        du()->serverUseAppdriver = true;
        // Four kinds of pack: two with diamonds only, one with 50 diamonds and three of item 9,
        // and one with NUM 0 that gives only five of item 2.
        writeTable("master_jewel.json", json::array({product("gem_100", 100, 960, 0, 0, 0),
                                                     product("gem_50", 50, 480, 0, 0, 0),
                                                     product("ticket_pack", 50, 3000, 0, 9, 3),
                                                     product("items_only", 0, 120, 0, 2, 5)}));
        // Purchases are granted only when the first recovery is already on record. The test of
        // that first run deletes this row again.
        markRecoveryRun();
    }

    static json product(const char* id, int num, int price, int type, int item, int itemNum) {
        return {{"PRODUCT_ID", id}, {"NUM", num},      {"PRICE", price},   {"ITEM_TYPE", type},
                {"ITEM_ID", item},  {"ITEM_NUM", itemNum}, {"TITLE", "pack"}, {"MESSAGE", "thanks"}};
    }
    // The log row that marks the first recovery as done.
    void markRecoveryRun() {
        du()->userLogData_insert({{"ID", "1000"}, {"VALUE_1", "1"}, {"VALUE_2", "0"}, {"VALUE_3", "0"},
                                  {"VALUE_4", "0"}, {"VALUE_5", "0"}, {"VALUE_6", "0"}, {"VALUE_7", "0"},
                                  {"VALUE_8", "0"}, {"VALUE_9", "0"}, {"VALUE_10", "0"},
                                  {"SYSTEM_FIRST_TIME", "0"}, {"SYSTEM_ACCESS_TIME", "0"}});
    }
    // The native side found these purchases (JSON texts by index).
    void unconsumed(const std::vector<std::string>& texts) {
        std::map<int, std::string> byIndex;
        for (size_t i = 0; i < texts.size(); ++i) byIndex[static_cast<int>(i)] = texts[i];
        // Status 0 means the search has ended. The size must match the number of texts, since the
        // entries are fetched one by one by index.
        answerNative({{"getCheckStatus", 0},
                      {"isYetConsumeSearched", 1},
                      {"getYetPurchaseDataSize4Do", static_cast<int>(texts.size())}},
                     byIndex);
    }
    // The default time is an ordinary positive number. Zero or less makes the entry unreadable,
    // which the test of bad entries uses.
    static std::string purchase(const std::string& productId, long long time = 1711940000123LL) {
        return json{{"productId", productId}, {"purchaseTime", time}}.dump();
    }
    // The purchase reports and the consumption, in the order sent.
    static std::vector<std::string> purchaseCommands() {
        std::vector<std::string> out;
        // Other native commands are left out, so a test can compare the whole list and catch an
        // extra report or a second consumption.
        for (const std::string& c : nativeCommands())
            if (c == "onPaymentPartytrack" || c == "onPayment" || c == "consumePurchasesDo") out.push_back(c);
        return out;
    }
    // Frames until a pop-up waits on the home and nothing is in flight.
    bool waitPopup() {
        // home() can be null while scenes change, so it is checked on each frame before the flag
        // is read.
        const bool open = runUntil([] { return home() && home()->isPopupOpen; });
        settle();
        return open;
    }
    static int count(const std::string& table) {
        // COUNT(*) gives one row even for an empty table, so front() has something to read.
        return records::intOf(rows("SELECT COUNT(*) AS N FROM " + table).front(), "N");
    }
};

TEST_F(PurchaseTest, TheSearchStartsOnEntryOnlyAfterTheTutorialWithTheSwitchOn) {
    struct Case {
        bool tutorialEnded, appdriver;
        int sent;
    } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    for (const Case& c : cases) {
        // The recorded calls pile up over the loop, and each case counts only its own.
        engine::ActivityBridge::clearCalls();
        du()->isTutorialEnd = c.tutorialEnded;
        du()->tutorialStep = 5;
        du()->serverUseAppdriver = c.appdriver;
        answerServerInfo(c.appdriver);
        enterHome();
        ASSERT_TRUE(runToIdle());
        EXPECT_EQ(nativeCount("toCheckConsumePurchases"), c.sent) << c.tutorialEnded << c.appdriver;
    }
}

TEST_F(PurchaseTest, NothingToRecoverPassesWithoutAPopup) {
    unconsumed({});
    Top* top = enterHome();
    ASSERT_TRUE(runToIdle());
    EXPECT_FALSE(top->isPopupOpen);
    // The consumption is sent even for an empty list. It belongs to the end of the search and not
    // to a grant.
    EXPECT_EQ(purchaseCommands(), (std::vector<std::string>{"consumePurchasesDo"}));
    EXPECT_EQ(count("userPurchase"), 0);
}

TEST_F(PurchaseTest, TheFirstRunConsumesWithoutAGrant) {
    // Without row 1000 this counts as the first recovery: the purchase found is consumed but
    // brings no diamonds, presents or pop-up. The row is then written with VALUE_1 as 1, so later
    // runs do grant.
    ASSERT_TRUE(userdb::UserDb::write("DELETE FROM userLogData"));
    unconsumed({purchase("gem_100")});
    Top* top = enterHome();
    ASSERT_TRUE(runToIdle());
    const Record row = du()->userLogData_get(1000);
    EXPECT_EQ(records::textOf(row, "VALUE_1"), "1");
    EXPECT_EQ(records::textOf(row, "VALUE_10"), "0");
    EXPECT_EQ(purchaseCommands(), (std::vector<std::string>{"consumePurchasesDo"}));
    EXPECT_EQ(count("userPurchase"), 0);
    EXPECT_EQ(count("userPresent"), 0);
    EXPECT_FALSE(top->isPopupOpen);
}

TEST_F(PurchaseTest, AllPurchasesAreGrantedBeforeTheOneConsumption) {
    // The campaign data kept from the last shop purchase belongs to one product. Only gem_50 may
    // take campaign 7 and sub id 2, while gem_100 is stored with 0.
    AppData::setString("SUB_PURCHASE_PRODUCT_ID", "gem_50");
    AppData::setInt("SUB_PURCHASE_CAMPAIN_ID", 7);
    AppData::setInt("SUB_PURCHASE_SUB_ID", 2);
    const int paidBefore = du()->userCandy;
    unconsumed({purchase("gem_100"), purchase("gem_50")});
    Top* top = enterHome();
    ASSERT_TRUE(waitPopup());

    // The consumption has to come last. A consumed purchase is no longer reported by the store, so
    // one consumed before its grant could not be found again if the grant failed.
    EXPECT_EQ(purchaseCommands(), (std::vector<std::string>{"onPaymentPartytrack", "onPayment", "onPaymentPartytrack",
                                                            "onPayment", "consumePurchasesDo"}));
    // 100 and 50 diamonds, both in the member in use and in the stored user row, which have to
    // stay equal.
    EXPECT_EQ(du()->userCandy, paidBefore + 150);
    EXPECT_EQ(records::intOf(du()->userInfo_get(), "USER_CANDY"), paidBefore + 150);
    const RecordList bought = rows("SELECT PRODUCT_ID, CAMPAIGN_ID, SUB_ID FROM userPurchase ORDER BY ID");
    ASSERT_EQ(bought.size(), 2u);
    EXPECT_EQ(records::textOf(bought[0], "CAMPAIGN_ID"), "0");
    EXPECT_EQ(records::textOf(bought[1], "CAMPAIGN_ID"), "7");
    EXPECT_EQ(records::textOf(bought[1], "SUB_ID"), "2");
    const RecordList log = candyLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(records::textOf(log[0], "EVENT"), "SHOP");
    EXPECT_EQ(records::textOf(log[1], "CHANGE_CANDY"), "50");

    // Their pop-ups one after the other; the last sends the status event.
    EXPECT_EQ(popupText("type"), "28");
    EXPECT_EQ(popupText("message"), "ダイヤ100個の\n購入が完了しました");
    EXPECT_EQ(popupText("positiveSelector"), kNextTry);
    pressPopup();
    EXPECT_EQ(popupText("message"), "ダイヤ50個の\n購入が完了しました");
    EXPECT_EQ(popupText("positiveSelector"), kNextStatus);
    pressPopup();
    ASSERT_TRUE(runToIdle());
    EXPECT_FALSE(top->isPopupOpen);
    // The index has moved past the last of the two entries, so no pop-up is left to show.
    EXPECT_EQ(top->yetConsumeIndex, 2);
}

TEST_F(PurchaseTest, AnUnreadableEntryGrantsAndConsumesNothing) {
    // Broken JSON, an empty product id, a time of zero, a negative time and a missing time.
    const std::string bad[] = {"not json", purchase(""), purchase("gem_50", 0), purchase("gem_50", -999),
                               R"({"productId":"gem_50"})"};
    for (const std::string& second : bad) {
        engine::ActivityBridge::clearCalls();
        // The good gem_100 stands first, so a grant made while still reading the list would show
        // up here. The whole list has to be read before the first grant, because one consumption
        // covers all of it.
        unconsumed({purchase("gem_100"), second});
        Top* top = enterHome();
        ASSERT_TRUE(runToIdle()) << second;
        EXPECT_TRUE(purchaseCommands().empty()) << second;
        EXPECT_EQ(count("userPurchase"), 0) << second;
        EXPECT_FALSE(top->isPopupOpen) << second;
    }
}

TEST_F(PurchaseTest, ProductsWithoutAShopRowAreSkippedButConsumed) {
    // "unknown" has no row in master_jewel.json, so it causes no reports and no grant, but it does
    // not hold up the consumption as an unreadable entry does.
    unconsumed({purchase("gem_50"), purchase("unknown")});
    Top* top = enterHome();
    ASSERT_TRUE(waitPopup());
    EXPECT_EQ(purchaseCommands(), (std::vector<std::string>{"onPaymentPartytrack", "onPayment", "consumePurchasesDo"}));
    // The one pop-up shown is the last one: it sends the status event though a skipped product follows.
    EXPECT_EQ(popupText("positiveSelector"), kNextStatus);
    pressPopup();
    ASSERT_TRUE(runToIdle());
    EXPECT_FALSE(top->isPopupOpen);
}

TEST_F(PurchaseTest, ItemsOnlyAndTheTicketPack) {
    unconsumed({purchase("items_only"), purchase("ticket_pack")});
    Top* top = enterHome();
    ASSERT_TRUE(waitPopup());
    const RecordList presents = rows("SELECT EVENT, EVENT_ID, ITEM_TYPE, ITEM_ID, ITEM_NUM, STATUS FROM userPresent ORDER BY ID");
    // The items of both packs arrive as presents, in the order of the purchases. EVENT_ID holds
    // the product id, so a present can be traced to its pack.
    ASSERT_EQ(presents.size(), 2u);
    EXPECT_EQ(records::textOf(presents[0], "EVENT"), "PURCHASE_SP");
    EXPECT_EQ(records::textOf(presents[0], "EVENT_ID"), "items_only");
    EXPECT_EQ(records::textOf(presents[0], "ITEM_ID"), "2");
    EXPECT_EQ(records::textOf(presents[0], "ITEM_NUM"), "5");
    // No diamonds in the items-only pack: one purchase row and one log row, both the ticket pack's.
    EXPECT_EQ(count("userPurchase"), 1);
    EXPECT_EQ(candyLog().size(), 1u);
    // NUM is 0 for this pack, and the message still names that number.
    EXPECT_EQ(popupText("message"), "ダイヤ0個の\n購入が完了しました");
    pressPopup();
    // rfind with position 0 tests only the start of the text, so the rest of the ticket note may
    // change without breaking the test.
    EXPECT_EQ(popupText("message").rfind("ダイヤ50個とUR確定チケット3枚の\n購入が完了しました\nUR確定チケットは", 0), 0u);
    pressPopup();
    ASSERT_TRUE(runToIdle());
    EXPECT_FALSE(top->isPopupOpen);
}

TEST_F(PurchaseTest, ARunningSearchIsAskedAgainOnLaterFrames) {
    unconsumed({purchase("gem_50")});
    // Ten answers of 1, a search still running, and then 0. It comes after unconsumed(), which
    // sets this same status to 0 for good.
    answerCheckStatus({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0});
    Top* top = enterHome();
    ASSERT_TRUE(waitPopup());
    // Each question came on a frame of its own: the retries come from the scheduler, not from a
    // call inside the one before.
    ASSERT_EQ(checkStatusFrames.size(), 11u);
    for (size_t i = 1; i < checkStatusFrames.size(); ++i) EXPECT_GT(checkStatusFrames[i], checkStatusFrames[i - 1]);
    // Eleven questions must still lead to a single grant.
    EXPECT_EQ(count("userPurchase"), 1);
    pressPopup();
    ASSERT_TRUE(runToIdle());
    EXPECT_FALSE(top->isPopupOpen);
}

TEST_F(PurchaseTest, ARetriedRecordIsGrantedWithItsPopupAndTheChainGoesOn) {
    TarnIap::setBaseUrlForTesting(server.baseUrl());
    server.replyJson("/iap/status.json", R"({"mainte_flag":0})");
    server.replyJson("/iap/v1/check", R"({"status":0})");
    TarnIap* iap = TarnIap::getInstance();
    iap->setUp(engine::crypto::base64Encode(engine::crypto::randomBytes(24)), 0);
    // Requests started by the set-up are finished before the record is saved, so they cannot mix
    // with the retry on the home.
    settle();
    iap->saveErrorData("T-1", 0, "U-1", "gem_100", "receipt", {{"SCR_TYPE", 1}, {"CAMPAIN_ID", 4}, {"SUB_ID", 9}});
    // The store reports nothing, so the pop-up and the purchase row can only come from the saved
    // record.
    unconsumed({});

    Top* top = enterHome();
    // The chain waits at step 120 until the pop-up is pressed, so the test waits for the pop-up
    // and not for idle.
    ASSERT_TRUE(runUntil([&] { return top->isPopupOpen; }));
    EXPECT_EQ(top->checkStep, 120);
    EXPECT_EQ(popupText("positiveSelector"), "onPurchaseCommonCompleteFromIAPtoNextStatus");
    // The record is already gone while the pop-up is open. Leaving the home at this point
    // therefore does not grant it a second time.
    EXPECT_FALSE(iap->checkErrorData());
    const RecordList bought = rows("SELECT PRODUCT_ID, CAMPAIGN_ID, SUB_ID FROM userPurchase");
    ASSERT_EQ(bought.size(), 1u);
    // The campaign comes from the data saved with the record, CAMPAIN_ID 4, and not from the
    // values kept by the shop.
    EXPECT_EQ(records::textOf(bought[0], "CAMPAIGN_ID"), "4");
    pressPopup();
    ASSERT_TRUE(runToIdle());
    // The address is shared by the whole process and would otherwise still point to this test's
    // server in the tests that follow.
    TarnIap::setBaseUrlForTesting("");
}

}  // namespace
