// The shop and currency pop-ups: the member-cap raise for diamonds (and a status write that
// fails), the diamond shortage question, the diamond shop, the purchase contexts of the shop
// pages and the diamond breakdown.
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "scenes/shop/NodeCommonPurchase.h"
#include "support/PlayerFrameFixture.h"

namespace {

using testsupport::contains;
using testsupport::labelTexts;
using testsupport::shownLettersIn;

// Fixture for the shop and diamond overlays of one layer. It starts with 5 paid and 15 free
// diamonds, 20 in all, which is exactly the price of a member-cap raise: the raise empties both
// balances, and one diamond less leads to the shortage question. Tests press a button by its
// picture, then compare the working status in memory, the stored record and the log of diamond
// changes.
class ShopPopupsTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override {
        PlayerFrameTest::SetUp();
        for (const char* picture : {"image/system/btn_no.png", "image/system/btn_yes.png", "image/system/btn_ok1.png"})
            writeButton(picture);
        setUserInfo({{"USER_CARD_MAX", 100}, {"USER_CANDY", 5}, {"USER_FREE_CANDY", 15}});
    }
    // Takes the cap from the user info record, so the tests check what was written and not just
    // what a pop-up shows.
    int storedCap() { return records::intOf(du()->userInfo_get(), "USER_CARD_MAX"); }
    // Adds a purchase panel far behind everything else, under the tag by which the layer looks it
    // up. The layer owns it, so the returned pointer is good only until the panel is closed. The
    // cast is unchecked and relies on createPanel building this class for this name.
    NodeCommonPurchase* addHiddenPanel(int tag) {
        auto* panel = static_cast<NodeCommonPurchase*>(SceneRegistry::createPanel("NodeCommonPurchase", layer, {}));
        layer->addChild(panel, -999999, tag);
        return panel;
    }
};

// Yes takes 5 paid and 15 free diamonds, raises the cap from 100 to 105 and adds a single log row
// with the two changes as negative numbers. The balances are checked in memory and in the stored
// record, since both have to change.
TEST_F(ShopPopupsTest, MemberCapRaiseSpendsPaidDiamondsFirst) {
    const size_t logBefore = candyLog().size();
    layer->showMemberUpPopup();
    ASSERT_NE(layer->getChildByTag(OverlayTag::kMemberUp), nullptr);
    EXPECT_TRUE(layer->isPopupOpen);
    auto texts = labelTexts(layer->getChildByTag(OverlayTag::kMemberUp));
    EXPECT_TRUE(contains(texts, "上限開放"));
    EXPECT_TRUE(contains(texts, "ダイヤを20個使用して\nメンバー数を100→105に\n開放しますか？"));
    EXPECT_TRUE(contains(texts, "20個"));  // the balance
    EXPECT_EQ(shownLettersIn(layer->getChildByTag(OverlayTag::kMemberUp), "ff338d"), "20個");

    ASSERT_TRUE(tapPicture("image/system/btn_yes.png"));
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kMemberUp), nullptr);
    EXPECT_EQ(storedCap(), 105);
    EXPECT_EQ(du()->userCandy, 0);
    EXPECT_EQ(du()->userFreeCandy, 0);
    Record stored = du()->userInfo_get();
    EXPECT_EQ(records::intOf(stored, "USER_CANDY"), 0);
    EXPECT_EQ(records::intOf(stored, "USER_FREE_CANDY"), 0);
    RecordList log = candyLog();
    ASSERT_EQ(log.size(), logBefore + 1);
    EXPECT_EQ(records::textOf(log.back(), "EVENT"), "memberup");
    EXPECT_EQ(records::intOf(log.back(), "CHANGE_CANDY"), -5);
    EXPECT_EQ(records::intOf(log.back(), "CHANGE_CANDY_F"), -15);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_shop_buy"});

    // The notice, a data-driven pop-up, with the caps just written.
    ASSERT_NE(layer->getChildByTag(OverlayTag::kPopup), nullptr);
    // The question must be closed before this notice is asked for, because a second pop-up is
    // refused while one is open.
    EXPECT_EQ(records::textOf(layer->popupDescription, "message"), "メンバー数の上限を\n100→105に増加しました。");
    EXPECT_EQ(records::textOf(layer->popupDescription, "positiveSelector"), "onMemberUped");
    EXPECT_EQ(records::intOf(layer->popupDescription, "type"), 0);
}

// With 5 + 14 = 19 diamonds the price of 20 is not met: yes opens the shortage question, changes
// neither cap nor balances, and plays the ordinary button sound instead of the purchase one.
TEST_F(ShopPopupsTest, MemberCapRaiseWithoutEnoughDiamondsOrOverAnotherPopup) {
    setUserInfo({{"USER_FREE_CANDY", 14}});  // 19 in all
    layer->showMemberUpPopup();
    ASSERT_TRUE(tapPicture("image/system/btn_yes.png"));
    EXPECT_NE(layer->getChildByTag(OverlayTag::kToBuy), nullptr);
    EXPECT_EQ(storedCap(), 100);
    EXPECT_EQ(du()->userCandy + du()->userFreeCandy, 19);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_positive"});
    layer->closeToBuyPopup();

    // No: closes with its sound and no event.
    layer->showMemberUpPopup();
    ASSERT_TRUE(tapPicture("image/system/btn_no.png"));
    EXPECT_FALSE(layer->isPopupOpen);
    EXPECT_TRUE(layer->events.empty());

    // The alert is a different overlay, yet it blocks the raise question: the modal overlays share
    // one open flag on the layer.
    layer->showAlertPopup(nullptr, nullptr, AlertCode::kNetworkError);
    layer->showMemberUpPopup();
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kMemberUp), nullptr);
}

// Cap, balances and log row stand or fall together. When the status write fails, memory and
// database must both keep the 5 and 15 diamonds, no log row may remain, and the success notice
// must not appear, though the question itself still closes.
TEST_F(ShopPopupsTest, MemberCapRaiseWhoseStatusWriteFailsSpendsNothing) {
    const size_t logBefore = candyLog().size();
    layer->showMemberUpPopup();
    step(10);
    // The press has to happen inside the helper, as the write fails only while its function runs.
    // The helper returns the logged text, which must name the step that failed.
    const std::string log =
        withStatusWriteFailing([&] { EXPECT_TRUE(tapPicture("image/system/btn_yes.png")); });
    EXPECT_NE(log.find("member-cap raise"), std::string::npos) << log;
    EXPECT_EQ(storedCap(), 100);
    EXPECT_EQ(du()->userCandy, 5);
    EXPECT_EQ(du()->userFreeCandy, 15);
    EXPECT_EQ(records::intOf(du()->userInfo_get(), "USER_CANDY"), 5);
    EXPECT_EQ(candyLog().size(), logBefore);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr);  // no success notice
    EXPECT_FALSE(layer->isPopupOpen);
}

TEST_F(ShopPopupsTest, ShortageButtonsAreSilentAndYesOpensTheShop) {
    layer->showToBuyPopup();
    auto texts = labelTexts(layer->getChildByTag(OverlayTag::kToBuy));
    EXPECT_TRUE(contains(texts, "ダイヤ不足"));
    EXPECT_TRUE(contains(texts, "ダイヤが足りません。\n購入しますか？"));
    ASSERT_TRUE(tapPicture("image/system/btn_no.png"));
    EXPECT_EQ(layer->events, std::vector<std::string>{"onToBuyNo"});
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kPurchase), nullptr);

    layer->showToBuyPopup();
    ASSERT_TRUE(tapPicture("image/system/btn_yes.png"));
    // The list still holds the answer from the first half, because the events are not cleared in
    // between.
    EXPECT_EQ(layer->events, (std::vector<std::string>{"onToBuyNo", "onToBuyYes"}));
    engine::Node* shop = layer->getChildByTag(OverlayTag::kPurchase);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(static_cast<engine::LayerColor*>(shop)->getOpacity(), 170);
    EXPECT_FALSE(layer->isPopupOpen);  // the shop is not modal
    ASSERT_EQ(shop->getChildren().size(), 1u);
    EXPECT_EQ(shop->getChildren().front()->getName(), "NodeCommonPurchase");
    EXPECT_TRUE(playedEffects().empty());

    // The shop panel closes its layer.
    auto* panel = dynamic_cast<NodeCommonPurchase*>(shop->getChildren().front());
    ASSERT_NE(panel, nullptr);
    // The panel passes its closing on to the layer, which removes the shop overlay with the panel
    // in it. Neither pointer may be used after this.
    panel->eventFromView("backToTop", nullptr);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kPurchase), nullptr);
}

// Before the end of the tutorial the request is dropped without a trace. Scene id 220 is not a
// change of scene: the shop opens over the layer that is already running.
TEST_F(ShopPopupsTest, ShopOnlyAfterTheTutorialAndByItsSceneId) {
    du()->isTutorialEnd = false;
    layer->showPurchasePopup();
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kPurchase), nullptr);
    du()->isTutorialEnd = true;
    Manager::gotoScene(220);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kPurchase), nullptr);
}

TEST_F(ShopPopupsTest, PurchaseContextsAndTheHiddenPanels) {
    // The purchase context is passed through four stored settings: product, kind of page, campaign
    // and sub id. The shop page writes kind 1 and the campaign page kind 3.
    auto context = [] {
        return std::make_tuple(AppData::getString("PURCHASE_PRODUCT_ID"), AppData::getInt("PURCHASE_SCR_TYPE"),
                               AppData::getInt("PURCHASE_CAMPAIN_ID"), AppData::getInt("PURCHASE_SUB_ID"));
    };
    // Without a hidden panel only the context is written.
    layer->showCampaignPurchasePopup("p0", 9, 9);
    EXPECT_EQ(context(), std::make_tuple(std::string("p0"), 3, 9, 9));

    NodeCommonPurchase* shopPanel = addHiddenPanel(OverlayTag::kShopPurchasePanel);
    layer->showShopPurchasePopup("p1");
    // The shop page writes zeros for campaign and sub id, so the 9 and 9 of the call before do not
    // carry over into this purchase.
    EXPECT_EQ(context(), std::make_tuple(std::string("p1"), 1, 0, 0));
    EXPECT_EQ(shopPanel->purchases, 1);

    NodeCommonPurchase* campaignPanel = addHiddenPanel(OverlayTag::kCampaignPurchasePanel);
    layer->showCampaignPurchasePopup("p2", 7, 3);
    EXPECT_EQ(context(), std::make_tuple(std::string("p2"), 3, 7, 3));
    EXPECT_EQ(campaignPanel->purchases, 1);
    // Both panels are present now, and the shop's count stays at 1: a campaign purchase starts
    // only the panel under its own tag.
    EXPECT_EQ(shopPanel->purchases, 1);

    // Closing removes the panels from the layer, so from here on they are looked up by tag and the
    // two pointers are no longer used.
    layer->closeShopPurchasePopup();
    layer->closeCampaignPurchasePopup();
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kShopPurchasePanel), nullptr);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kCampaignPurchasePanel), nullptr);
    layer->showShopPurchasePopup("p3");  // nothing to run it on any more
    EXPECT_EQ(AppData::getString("PURCHASE_PRODUCT_ID"), "p3");
}

TEST_F(ShopPopupsTest, BreakdownShowsBothBalancesAndSendsItsSelector) {
    layer->showJewelBreakDownPopup({{"positiveSelector", "onJewelOk"}});
    engine::Node* overlay = layer->getChildByTag(OverlayTag::kJewelBreakDown);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(static_cast<engine::LayerColor*>(overlay)->getOpacity(), 153);
    // The labels come in the order free, paid, total: 15, 5 and 15 + 5 = 20.
    EXPECT_EQ(labelTexts(overlay), (std::vector<std::string>{"15", "5", "20"}));
    // The refused call must not replace the selector either; the press below still sends that of
    // the first call.
    layer->showJewelBreakDownPopup({{"positiveSelector", "second"}});  // modal: refused
    ASSERT_TRUE(tapPicture("image/system/btn_ok1.png"));
    EXPECT_EQ(layer->events, std::vector<std::string>{"onJewelOk"});
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_positive"});
    EXPECT_FALSE(layer->isPopupOpen);

    // Closing a breakdown that something else removed leaves the flag set.
    layer->showJewelBreakDownPopup({{"positiveSelector", "x"}});
    layer->removeChildByTag(OverlayTag::kJewelBreakDown);
    layer->closeJewelBreakDownPopup();
    EXPECT_TRUE(layer->isPopupOpen);
}

}  // namespace

// The one notice of a step whose writes were not stored: the working status goes back to what the
// database holds and a type-0 pop-up tells the player; a stored batch shows nothing.
TEST_F(ShopPopupsTest, SaveFailureNoticeRestoresTheStatusAndTellsThePlayer) {
    {
        // A batch without any writes counts as stored, so the answer is true and no pop-up
        // appears. The inner block ends its life before the next batch is made.
        userdb::Batch batch;
        EXPECT_TRUE(layer->commitOrShowSaveFailed(batch, "test step"));
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr);
    }
    const int storedCandy = du()->userCandy;
    du()->userCandy = storedCandy + 50;  // a change of the step that is not in the database
    // The switch is static and outlives this test, so it is turned back right after the failing
    // step, before any check.
    userdb::Batch::setDisabledForTesting(true);  // the batch stands aside: its commit answers false
    testing::internal::CaptureStderr();
    // Starts as true, so that a false afterwards can only be the answer of the call.
    bool stored = true;
    {
        userdb::Batch batch;
        stored = layer->commitOrShowSaveFailed(batch, "test step");
    }
    const std::string log = testing::internal::GetCapturedStderr();
    userdb::Batch::setDisabledForTesting(false);
    EXPECT_FALSE(stored);
    EXPECT_NE(log.find("test step"), std::string::npos) << log;
    // The working value had gone from 5 to 55; reading the status back from the database drops the
    // 50 that were never stored.
    EXPECT_EQ(du()->userCandy, storedCandy);
    ASSERT_NE(layer->getChildByTag(OverlayTag::kPopup), nullptr);
    EXPECT_TRUE(contains(labelTexts(layer->getChildByTag(OverlayTag::kPopup)), "保存エラー"));
}
