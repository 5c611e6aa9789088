// The store purchase of the diamond shop: the start (context, overlay, one at a time, a product
// without a row), the grant after the record answer (rows, log, balance, analytics, result box),
// the result texts by screen type, the other outcomes, the record service in switch mode 1, a
// grant that cannot be stored, and the purchases started on hidden agents.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "app/AppData.h"
#include "app/NativeLauncher.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/iap/TarnIap.h"
#include "platform/Ref.h"
#include "platform/ActivityBridge.h"
#include "platform/Crypto.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "support/GameServer.h"

namespace {

using namespace shoptest;
using engine::StorePlugin;
using Outcome = engine::StorePlugin::Outcome;
using records::intOf;
using records::textOf;

// Writes the part of the purchase context that onPurchase() starts from, so that a test can buy
// without tapping a product. Price, amount and bonus are not set here, as the start takes them
// from the product's row. Campaign and sub id default to 0, the values of a plain diamond
// purchase.
void setHead(const std::string& productId, int screenType, int campaignId = 0, int subId = 0) {
    AppData::setString("PURCHASE_PRODUCT_ID", productId);
    AppData::setInt("PURCHASE_SCR_TYPE", screenType);
    AppData::setInt("PURCHASE_CAMPAIN_ID", campaignId);
    AppData::setInt("PURCHASE_SUB_ID", subId);
}

class PurchaseTest : public ShopTest {
protected:
    // The base set-up runs first, then the default tables are written, so they are in place before
    // a test adds a node. A test that needs other products writes its own tables over them.
    void SetUp() override {
        ShopTest::SetUp();
        writeDefaultShop();
    }
    // A node on the recording scene with its page built (screen type 0 at its start).
    NodeCommonPurchase* enteredNode() {
        // settle() lets the node's opening check be answered, after which its page exists. Without
        // it pageLayer is still null.
        NodeCommonPurchase* node = addAgent(OverlayTag::kShopPurchasePanel);
        settle();
        return node;
    }
    // The purchase-record service on the loopback server, its check answered: switch mode 1.
    void switchRecordsOn(testsupport::GameServer& records) {
        // The order matters: the address and both answers must be in place before setUp() sends
        // its requests, and settle() waits for them. The address outlives the test's local server,
        // so the tests that call this put closedUrl back at their end.
        TarnIap::setBaseUrlForTesting(records.baseUrl());
        records.replyJson("/iap/status.json", R"({"mainte_flag":0})");
        records.replyJson("/iap/v1/check", R"({"status":0})");
        TarnIap::getInstance()->setUp(engine::crypto::base64Encode(engine::crypto::randomBytes(24)), 0);
        settle();
    }
    // The message of the box a result went to, and its selector.
    static std::pair<std::string, std::string> boxOf(const Record& description) {
        // Reads the scene's pop-up description, not a box on the node; for results shown on the
        // node the tests use messageBox() instead.
        return {textOf(description, "message"), textOf(description, "positiveSelector")};
    }
};

// A tap copies the product's row into the PURCHASE_ keys, then the running purchase keeps its own
// copy under SUB_PURCHASE_. The second copy must not change until the purchase ends, or the
// store's answer would be booked under the wrong product.
TEST_F(PurchaseTest, TheStartStoresTheContextShowsTheOverlayAndAsksTheStoreOnce) {
    NodeCommonPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tapNode(buttonNamed(shop, "onSelect", 0));

    EXPECT_EQ(AppData::getString("PURCHASE_PRODUCT_ID"), "dia60");
    EXPECT_EQ(AppData::getInt("PURCHASE_SCR_TYPE"), 0);
    EXPECT_EQ(AppData::getInt("PURCHASE_PRICE"), 120);
    EXPECT_EQ(AppData::getInt("PURCHASE_ITEM_NUM"), 60);
    EXPECT_EQ(AppData::getInt("PURCHASE_SP_ITEM_TYPE"), 1);
    EXPECT_EQ(AppData::getInt("PURCHASE_SP_ITEM_ID"), 9);
    EXPECT_EQ(AppData::getInt("PURCHASE_SP_ITEM_NUM"), 1);
    EXPECT_EQ(AppData::getString("PURCHASE_SP_TITLE"), "特典");
    EXPECT_EQ(AppData::getString("PURCHASE_SP_MESSAGE"), "購入特典です");
    EXPECT_EQ(AppData::getString("SUB_PURCHASE_PRODUCT_ID"), "dia60");
    EXPECT_EQ(AppData::getInt("SUB_PURCHASE_SCR_TYPE"), 0);
    EXPECT_EQ(AppData::getInt("SUB_PURCHASE_CAMPAIN_ID"), 0);
    EXPECT_EQ(AppData::getInt("SUB_PURCHASE_SUB_ID"), 0);
    // Asserted, not merely expected, because the next check looks inside the overlay node.
    ASSERT_TRUE(loadingShown());
    EXPECT_FALSE(testsupport::spritesOf(layer->getChildByTag(OverlayTag::kLoading), "image/shop/bg_sell_process.png")
                     .empty());
    EXPECT_EQ(storePurchases(), std::vector<std::string>{"dia60"});

    // One purchase at a time.
    tapNode(buttonNamed(shop, "onSelect", 1));
    // The tap tries the way through the button, and the direct call goes past it to the purchase
    // start itself. Both must leave the store log at one request and the SUB_ product at dia60.
    shop->onPurchase();
    EXPECT_EQ(storePurchases(), std::vector<std::string>{"dia60"});
    EXPECT_EQ(AppData::getString("SUB_PURCHASE_PRODUCT_ID"), "dia60");
}

TEST_F(PurchaseTest, AProductWithoutAMasterRowIsNeverBought) {
    NodeCommonPurchase* node = enteredNode();
    // These values stand for an earlier purchase. The refused start must leave all four alone, so
    // they differ from what setHead() writes below; equal values would hide an overwrite.
    AppData::setString("SUB_PURCHASE_PRODUCT_ID", "dia120");
    AppData::setInt("SUB_PURCHASE_SCR_TYPE", 3);
    AppData::setInt("SUB_PURCHASE_CAMPAIN_ID", 5);
    AppData::setInt("SUB_PURCHASE_SUB_ID", 2);
    setHead("unknown", 0);
    node->onPurchase();
    // The refusal comes before the overlay and the store request, so there is nothing to close and
    // no answer to wait for. The node must stay free for the next purchase.
    EXPECT_TRUE(storePurchases().empty());
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(intOf(layer->popupDescription, "type"), 28);
    EXPECT_EQ(textOf(layer->popupDescription, "message"), "購入が制限されています");
    EXPECT_EQ(AppData::getString("SUB_PURCHASE_PRODUCT_ID"), "dia120");
    EXPECT_EQ(AppData::getInt("SUB_PURCHASE_SCR_TYPE"), 3);
    EXPECT_EQ(AppData::getInt("SUB_PURCHASE_CAMPAIN_ID"), 5);
    EXPECT_EQ(AppData::getInt("SUB_PURCHASE_SUB_ID"), 2);
    EXPECT_FALSE(node->isPurchasing);
}

TEST_F(PurchaseTest, ASuccessGrantsTheDiamondsThePresentAndTheRowsThenShowsTheResult) {
    NodeCommonPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The log is compared with its earlier length because it may already hold entries.
    const size_t logBefore = candyLog().size();
    tapNode(buttonNamed(shop, "onSelect", 0));
    answer(Outcome::Success);

    EXPECT_FALSE(loadingShown());
    // One grant sends exactly two reports, one of each kind and in this order. Other tests rely on
    // this count: two reports mean one grant, four would mean two.
    EXPECT_EQ(paymentReports(), (std::vector<std::string>{"onPaymentPartytrack dia60 JPY  120 1 0",
                                                          "onPayment dia60 JPY  120 1 0"}));
    RecordList gifts = presents();
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(textOf(gifts[0], "EVENT"), "PURCHASE_SP");
    EXPECT_EQ(textOf(gifts[0], "EVENT_ID"), "dia60");
    EXPECT_EQ(textOf(gifts[0], "TITLE"), "特典");
    EXPECT_EQ(textOf(gifts[0], "MESSAGE"), "購入特典です");
    EXPECT_EQ(textOf(gifts[0], "ITEM_TYPE"), "1");
    EXPECT_EQ(textOf(gifts[0], "ITEM_ID"), "9");
    EXPECT_EQ(textOf(gifts[0], "ITEM_NUM"), "1");
    EXPECT_EQ(intOf(gifts[0], "STATUS"), 0);
    RecordList bought = purchaseRows();
    ASSERT_EQ(bought.size(), 1u);
    // A plain diamond purchase is stored with campaign 0 and sub id 0; purchases of packs carry
    // their own ids here.
    EXPECT_EQ(std::make_tuple(intOf(bought[0], "CAMPAIGN_ID"), intOf(bought[0], "SUB_ID"),
                              textOf(bought[0], "PRODUCT_ID")),
              std::make_tuple(0, 0, std::string("dia60")));
    RecordList log = candyLog();
    ASSERT_EQ(log.size(), logBefore + 1);
    EXPECT_EQ(textOf(log.back(), "EVENT"), "SHOP");
    EXPECT_EQ(textOf(log.back(), "EVENT_ID"), "dia60");
    // The 60 bought diamonds go to the first change column and none to the second. The balance in
    // the entry is the one after the change: 500 + 60 = 560.
    EXPECT_EQ(intOf(log.back(), "CHANGE_CANDY"), 60);
    EXPECT_EQ(intOf(log.back(), "CHANGE_CANDY_F"), 0);
    EXPECT_EQ(intOf(log.back(), "CANDY"), 560);
    // The stored balance and the copy in memory are checked apart, since either could be updated
    // without the other.
    EXPECT_EQ(storedCandy(), 560);
    EXPECT_EQ(du()->userCandy, 560);
    // A granted purchase must be consumed, because an unconsumed one is listed to the home for
    // recovery and could be granted a second time.
    EXPECT_TRUE(StorePlugin::unconsumedPurchases().empty());
    EXPECT_FALSE(shop->isPurchasing);

    engine::Node* box = messageBox(shop);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(testsupport::contains(
        testsupport::labelTexts(box),
        "ダイヤ60個とUR確定チケット1枚の\n購入が完了しました\nUR確定チケットはプレゼントボックスに送られました"));
    // Held, so that the rebuilt list cannot be made at the old one's freed address.
    engine::RefPtr<engine::Node> list(shop->pageLayer->getChildByTag(NodeCommonPurchase::kListTag));
    ASSERT_TRUE(tapPicture("image/system/btn_ok1.png", shop));
    EXPECT_EQ(messageBox(shop), nullptr);
    // "onPurchaseCommonComplete": the page is built again.
    engine::Node* rebuilt = shop->pageLayer->getChildByTag(NodeCommonPurchase::kListTag);
    EXPECT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, list.get());
}

// The screen type decides where the result goes and which selector its OK carries. Types 0 and 2
// open a box on the node, types 1 and 3 hand a description to the scene. The campaign types 2 and
// 3 use the short text even though the ticket bonus is granted.
TEST_F(PurchaseTest, ResultsByScreenTypeAndBonus) {
    writeShop(json::array({product("ticket", 120, 60, 1, 9, 1), product("bonus5", 120, 60, 1, 5, 1),
                           product("plain", 120, 60)}),
              {"ticket"});
    const std::string ticketText =
        "ダイヤ60個とUR確定チケット1枚の\n購入が完了しました\nUR確定チケットはプレゼントボックスに送られました";
    const std::string plainText = "ダイヤ60個の\n購入が完了しました";
    // In each case, present tells whether a gift is added, row whether a purchase row and the 60
    // diamonds are booked, and onScene whether the result is read from the scene or from the
    // node's own box.
    struct Case {
        const char* product;
        int screenType, campaignId, subId;
        bool present, row, onScene;
        std::string message, selector;
    } cases[] = {
        {"bonus5", 0, 0, 0, true, true, false, "ダイヤ60個と1の\n購入が完了しました\nはプレゼントボックスに送られました",
         "onPurchaseCommonComplete"},
        {"plain", 0, 0, 0, false, true, false, plainText, "onPurchaseCommonComplete"},
        {"ticket", 1, 0, 0, true, true, true, ticketText, "onShopPurchaseFinish"},
        {"ticket", 2, 5, 1, true, true, false, plainText, "onCampaignPurchaseFinish"},
        {"ticket", 3, 5, 1, true, true, true, plainText, "onCampaignPurchaseFinish"},
        {"ticket", 7, 0, 0, true, false, true, "購入に失敗しました。\n(コード:200[7])", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " type " + std::to_string(c.screenType));
        NodeCommonPurchase* node = enteredNode();
        // All cases share one database, so gifts, rows and diamonds pile up from case to case.
        // Each case is measured against the counts taken just before its purchase.
        const size_t giftsBefore = presents().size();
        const size_t rowsBefore = purchaseRows().size();
        const int candyBefore = storedCandy();
        // Clears the previous case's result from the scene, so that a case that shows nothing
        // cannot pass on an old description.
        layer->closePopup();
        setHead(c.product, c.screenType, c.campaignId, c.subId);
        node->onPurchase();
        answer(Outcome::Success);

        EXPECT_EQ(presents().size(), giftsBefore + (c.present ? 1 : 0));
        // Asserted because back() below needs at least one row.
        ASSERT_EQ(purchaseRows().size(), rowsBefore + (c.row ? 1 : 0));
        if (c.row) {
            EXPECT_EQ(intOf(purchaseRows().back(), "CAMPAIGN_ID"), c.campaignId);
            EXPECT_EQ(intOf(purchaseRows().back(), "SUB_ID"), c.subId);
        }
        EXPECT_EQ(storedCandy(), candyBefore + (c.row ? 60 : 0));
        if (c.onScene) {
            EXPECT_EQ(messageBox(node), nullptr);
            EXPECT_EQ(intOf(layer->popupDescription, "type"), 28);
            EXPECT_EQ(boxOf(layer->popupDescription), std::make_pair(c.message, c.selector));
        } else {
            ASSERT_NE(messageBox(node), nullptr);
            EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(messageBox(node)), c.message));
            layer->events.clear();
            ASSERT_TRUE(tapPicture("image/system/btn_ok1.png", node));
            // The node handles onPurchaseCommonComplete itself, so the scene records nothing for
            // type 0, while the campaign selector is passed on to the scene and shows up once.
            EXPECT_EQ(layer->events, c.selector == "onCampaignPurchaseFinish"
                                         ? std::vector<std::string>{"onCampaignPurchaseFinish"}
                                         : std::vector<std::string>{});
        }
        EXPECT_FALSE(node->isPurchasing);
        // The next case starts on a fresh node instead of finding this one under the same tag.
        node->removeFromParent();
    }
}

// The two failing record answers can come only from the service, so switch mode 1 is turned on
// first and asserted. Cancel needs no record answer but runs in the same mode.
TEST_F(PurchaseTest, EveryOtherOutcomeClosesTheOverlayGrantsNothingAndFreesTheNode) {
    testsupport::GameServer records;
    switchRecordsOn(records);
    ASSERT_EQ(TarnIap::getInstance()->getSwitchMode(), TarnIap::kSwitchOn);

    struct Case {
        const char* name;
        // Each outcome scripts the service's reply before it answers the store, because the
        // store's success is what sends the record request. Status 500 in the body leads to code
        // 202 and a later retry, status 201 to code 201.
        std::function<void()> outcome;
        int type;
        std::string title, message;
    } cases[] = {
        {"record answer 1", [&] { records.replyJson("/iap/v1/", R"({"status":500})"); answer(Outcome::Success); }, 0,
         "購入失敗", "サーバーでエラーが発生しました。\n後ほど再度処理をいたします。\n(コード:202)"},
        {"record answer 2", [&] { records.replyJson("/iap/v1/", R"({"status":201})"); answer(Outcome::Success); }, 0,
         "購入失敗", "購入に失敗しました。\n(コード:201)"},
        {"cancel", [&] { answer(Outcome::Canceled); }, 0, "キャンセル", "購入をキャンセルしました。"},
    };
    // One node serves all cases on purpose: if an outcome left it marked as purchasing, the next
    // onPurchase() would not start and the overlay check would stop the test.
    NodeCommonPurchase* node = enteredNode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->closePopup();
        setHead("dia60", 0);
        node->onPurchase();
        ASSERT_TRUE(loadingShown());
        c.outcome();
        EXPECT_FALSE(loadingShown());
        EXPECT_EQ(intOf(layer->popupDescription, "type"), c.type);
        EXPECT_EQ(textOf(layer->popupDescription, "title"), c.title);
        EXPECT_EQ(textOf(layer->popupDescription, "message"), c.message);
        EXPECT_TRUE(presents().empty());
        EXPECT_TRUE(purchaseRows().empty());
        // 500 is the starting balance, so nothing has been added by any case so far.
        EXPECT_EQ(storedCandy(), 500);
        EXPECT_FALSE(node->isPurchasing);
    }
    // The answer 1 is kept for the home to grant.
    EXPECT_TRUE(TarnIap::getInstance()->checkErrorData());

    layer->closePopup();
    setHead("dia60", 0);
    node->onPurchase();
    // The catalogue failure is delivered by calling the node's callback directly while a purchase
    // is running; the overlay must close and the node become free as with the other outcomes.
    node->onProductRequestFailure("no catalogue");
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(textOf(layer->popupDescription, "message"), "購入に失敗しました。\n(コード:204)");
    EXPECT_FALSE(node->isPurchasing);
    TarnIap::setBaseUrlForTesting(closedUrl);
}

// A failure reported by the store differs from a cancel: for this screen type the box belongs to
// the node, not to the scene, and its OK leaves the shop for the top screen. Nothing may be
// granted on the way.
TEST_F(PurchaseTest, AStoreFailureOpensTheNodesErrorBoxWhoseOkGoesHome) {
    NodeCommonPurchase* node = enteredNode();
    setHead("dia60", 0);
    node->onPurchase();
    answer(Outcome::Failure, "declined");
    EXPECT_FALSE(loadingShown());
    ASSERT_NE(messageBox(node), nullptr);
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(messageBox(node)), "アイテムの付与に失敗しました"));
    EXPECT_FALSE(node->isPurchasing);
    EXPECT_TRUE(presents().empty());
    ASSERT_TRUE(tapPicture("image/system/btn_ok.png", node));
    // Gives the scene change time to happen before the running scene is read.
    step(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildren().at(1)->getName(), "Top");
}

// A restored purchase takes the same path as a new one: 500 + 60 = 560 diamonds, one purchase row,
// one pair of payment reports and a result box on the node.
TEST_F(PurchaseTest, ARestoreIsRecordedAndGrantedLikeASuccess) {
    NodeCommonPurchase* node = enteredNode();
    setHead("plain60", 0);
    node->onPurchase();
    answer(Outcome::Restored);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(storedCandy(), 560);
    ASSERT_EQ(purchaseRows().size(), 1u);
    EXPECT_EQ(paymentReports().size(), 2u);
    ASSERT_NE(messageBox(node), nullptr);
}

TEST_F(PurchaseTest, InSwitchModeOneTheGrantWaitsForTheRecordAnswer) {
    testsupport::GameServer records;
    switchRecordsOn(records);
    NodeCommonPurchase* node = enteredNode();

    // The delay opens a gap between the store's answer and the record answer, which is the moment
    // this test wants to look at.
    records.reply("/iap/v1/", testsupport::ScriptedReply::json(R"({"status":0})").withDelay(300));
    setHead("plain60", 0);
    node->onPurchase();
    // The store is answered directly and settle() is held back, so the three steps below end
    // inside that gap. There the balance must still be 500 and the overlay still up.
    ASSERT_TRUE(StorePlugin::answerPurchase(Outcome::Success));
    step(3);  // the store's answer is in, the record not yet
    EXPECT_EQ(storedCandy(), 500);
    EXPECT_TRUE(loadingShown());
    settle();
    // One purchase sends one record request, and its body names the bought product under pid.
    EXPECT_EQ(records.requestCount("/iap/v1/"), 1u);
    EXPECT_NE(records.lastRequest("/iap/v1/").body.find("\"pid\":\"plain60\""), std::string::npos);
    EXPECT_EQ(storedCandy(), 560);
    EXPECT_FALSE(loadingShown());

    // Answered 500: nothing granted, the record kept in the retry file.
    layer->closePopup();
    // The first purchase left its result box on the node, so both the scene's pop-up and the
    // node's box are closed before the second one starts.
    node->closePopup();
    // Here the HTTP status itself is 500 and the body is empty, unlike the outcome test, where a
    // readable answer carries the status 500. Both must end with the record kept.
    records.replyJson("/iap/v1/", "", 500);
    setHead("plain60", 0);
    node->onPurchase();
    answer(Outcome::Success);
    // Still the balance after the first purchase, and still its single row: the second purchase
    // has added nothing.
    EXPECT_EQ(storedCandy(), 560);
    EXPECT_EQ(purchaseRows().size(), 1u);
    EXPECT_TRUE(TarnIap::getInstance()->checkErrorData());
    EXPECT_EQ(textOf(TarnIap::getInstance()->loadErrorData(), "productId"), "plain60");
    TarnIap::setBaseUrlForTesting(closedUrl);
}

// A grant whose rows cannot be stored is no success: the notice, no result, nothing booked, and
// the store purchase stays unconsumed, so the home's recovery grants it at the next visit.
TEST_F(PurchaseTest, AGrantThatIsNotStoredIsKeptForTheHomesRecovery) {
    NodeCommonPurchase* node = enteredNode();
    setHead("dia60", 0);
    node->onPurchase();
    // The hook is asked about each statement, and returning false makes it fail. rfind with
    // position 0 tests for a prefix, so only inserts into userPurchase fail. It is set after the
    // start, so it touches the grant alone.
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.rfind("INSERT INTO userPurchase", 0) != 0; });
    answer(Outcome::Success);
    // Taken out again before any check, since it is static and would go on failing inserts in
    // later tests.
    userdb::UserDb::setStatementHookForTesting(nullptr);

    EXPECT_EQ(messageBox(node), nullptr);
    EXPECT_EQ(textOf(layer->popupDescription, "title"), "保存エラー");
    // Both the stored balance and the one in memory must be unchanged; a raised copy in memory
    // would show diamonds that the database does not hold.
    EXPECT_EQ(storedCandy(), 500);
    EXPECT_EQ(du()->userCandy, 500);
    EXPECT_TRUE(purchaseRows().empty());
    // Payments are reported only for a stored grant. Otherwise the later recovery would follow a
    // sale that had already been reported.
    EXPECT_TRUE(paymentReports().empty());
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(node->isPurchasing);
    // The size is asserted before element 0 is read.
    ASSERT_EQ(StorePlugin::unconsumedPurchases().size(), 1u);
    EXPECT_EQ(StorePlugin::unconsumedPurchases()[0].name, "dia60");
    // The running purchase's context still names the product after the failed grant.
    EXPECT_EQ(AppData::getString("SUB_PURCHASE_PRODUCT_ID"), "dia60");

    // The activity lists it to the home, and the home's consumption ends it.
    StorePlugin::attachToActivity();
    // The home's way is followed through the launcher calls: first the number of open purchases,
    // then their data, and last the consumption that empties the store's list.
    EXPECT_EQ(NativeLauncher::nativeLaunchInt("getYetPurchaseDataSize4Do", "", "", "", 0, 0, 0), 1);
    const std::string listed = NativeLauncher::nativeLaunchString("getYetPurchaseData4Do", "", "", "", 0, 0, 0);
    EXPECT_NE(listed.find("\"productId\":\"dia60\""), std::string::npos) << listed;
    NativeLauncher::nativeLaunch("consumePurchasesDo", "", "", "", 0, 0, 0);
    EXPECT_TRUE(StorePlugin::unconsumedPurchases().empty());
}

// ---- purchases on hidden agents ----

TEST_F(PurchaseTest, AClosedShopPopUpLeavesTheAgentsPurchaseItsOwn) {
    // The agent is added first and the shop opened and closed after it, so the closing shop is the
    // later of two purchase nodes. Its removal must not take the store's answers away from the
    // agent.
    NodeCommonPurchase* agent = addAgent(OverlayTag::kCampaignPurchasePanel);
    settle();
    NodeCommonPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Calls the close handler directly; the pop-up is gone after two steps, which is asserted
    // because the test is pointless with the shop still open.
    shop->onBack(nullptr);
    step(2);
    ASSERT_EQ(layer->getChildByTag(OverlayTag::kPurchase), nullptr);

    layer->showCampaignPurchasePopup("plain60", 5, 1);
    ASSERT_TRUE(loadingShown());
    answer(Outcome::Success);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(storedCandy(), 560);
    ASSERT_EQ(purchaseRows().size(), 1u);
    EXPECT_EQ(intOf(purchaseRows()[0], "CAMPAIGN_ID"), 5);
    // The agent counts one purchase and the reports come as one pair. If two nodes had handled the
    // same answer there would be two rows and four reports.
    EXPECT_EQ(agent->purchases, 1);
    EXPECT_EQ(paymentReports().size(), 2u);  // once
}

// Runs the same purchase once with the agent's page already built and once before its check has
// answered. In both rounds the result must go to the scene, because nobody sees a box on a hidden
// agent.
TEST_F(PurchaseTest, ACampaignResultOnAnAgentReachesTheSceneAndBuildsNothingThere) {
    for (bool beforeCheck : {false, true}) {
        SCOPED_TRACE(beforeCheck ? "started before its check answered" : "after its check");
        NodeCommonPurchase* agent = addAgent(OverlayTag::kCampaignPurchasePanel);
        if (!beforeCheck) settle();
        layer->closePopup();
        layer->events.clear();
        layer->showCampaignPurchasePopup("plain60", 5, 1);
        answer(Outcome::Success);
        EXPECT_EQ(intOf(layer->popupDescription, "type"), 28);
        // The page exists only in the round that settled first. In the other round it is still
        // missing after the purchase, so the result path must not depend on pageLayer.
        EXPECT_EQ(beforeCheck, agent->pageLayer == nullptr);
        // Without a node argument the OK button is looked up outside the agent, in keeping with
        // the box being the scene's.
        ASSERT_TRUE(tapPicture("image/system/btn_ok1.png"));
        EXPECT_EQ(layer->events, std::vector<std::string>{"onCampaignPurchaseFinish"});
        EXPECT_EQ(messageBox(agent), nullptr);
        // Closes the agent so that the next round, or the failure part below, adds its own.
        layer->closeCampaignPurchasePopup();
    }

    // A store failure there opens the scene's error box.
    addAgent(OverlayTag::kCampaignPurchasePanel);
    settle();
    layer->closePopup();
    layer->showCampaignPurchasePopup("plain60", 5, 1);
    answer(Outcome::Failure, "declined");
    // Type 44 is the error box here, in contrast to the type 28 of results; its OK is wired to the
    // way back to the top screen.
    EXPECT_EQ(intOf(layer->popupDescription, "type"), 44);
    EXPECT_EQ(textOf(layer->popupDescription, "positiveSelector"), "onGotoTop");
    EXPECT_FALSE(loadingShown());
}

TEST_F(PurchaseTest, NodesRemovedWhileTheirRequestsAreOutRunClean) {
    // Removed while its check is out: nothing runs on it afterwards.
    NodeCommonPurchase* early = addAgent(OverlayTag::kShopPurchasePanel);
    early->removeFromParent();
    // There is no expectation for this part: settle() is the test, since a late answer that still
    // used the removed node would fail here.
    settle();

    // Removed while its record request is out: the answer still grants once and closes the
    // overlay of the running scene.
    testsupport::GameServer records;
    switchRecordsOn(records);
    records.reply("/iap/v1/", testsupport::ScriptedReply::json(R"({"status":0})").withDelay(200));
    NodeCommonPurchase* agent = addAgent(OverlayTag::kShopPurchasePanel);
    settle();
    layer->showShopPurchasePopup("plain60");
    ASSERT_TRUE(StorePlugin::answerPurchase(Outcome::Success));
    // Two steps pass on the store's answer and send the record request, whose reply is held back
    // by the delay. The agent is then removed exactly while that request is out.
    step(2);
    agent->removeFromParent();
    settle();
    // The grant must not depend on the node: 500 + 60 = 560 with one row. The result goes to the
    // scene with the selector of the shop purchase, as it would with the agent still there.
    EXPECT_EQ(storedCandy(), 560);
    EXPECT_EQ(purchaseRows().size(), 1u);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(textOf(layer->popupDescription, "positiveSelector"), "onShopPurchaseFinish");
    TarnIap::setBaseUrlForTesting(closedUrl);
}

// The store's report decides what is granted, not the product that was asked for. dia60 is
// requested for campaign 5, dia120 is reported, and the user gets 500 + 120 = 620 diamonds.
TEST_F(PurchaseTest, ASuccessForAnotherProductIsGrantedAsThatProduct) {
    NodeCommonPurchase* agent = addAgent(OverlayTag::kCampaignPurchasePanel);
    settle();
    layer->showCampaignPurchasePopup("dia60", 5, 1);
    engine::StoreProduct reported;
    reported.name = "dia120";
    reported.transactionId = "txn-other";
    ASSERT_TRUE(StorePlugin::answerPurchase(Outcome::Success, "", reported));
    settle();
    EXPECT_EQ(storedCandy(), 620);
    EXPECT_TRUE(presents().empty());  // dia120 has no bonus
    ASSERT_EQ(purchaseRows().size(), 1u);
    // The campaign and sub id belong to the requested dia60, so they are not carried over: the row
    // for dia120 is stored with 0 and 0, like a plain diamond purchase.
    EXPECT_EQ(std::make_tuple(intOf(purchaseRows()[0], "CAMPAIGN_ID"), intOf(purchaseRows()[0], "SUB_ID"),
                              textOf(purchaseRows()[0], "PRODUCT_ID")),
              std::make_tuple(0, 0, std::string("dia120")));
    EXPECT_EQ(textOf(candyLog().back(), "EVENT_ID"), "dia120");
    // The price reported is that of dia120, 240, not the 120 of the product first asked for.
    EXPECT_EQ(paymentReports().front(), "onPaymentPartytrack dia120 JPY  240 1 0");
    EXPECT_FALSE(agent->isPurchasing);
}

}  // namespace
