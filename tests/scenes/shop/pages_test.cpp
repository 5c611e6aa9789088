// The diamond shop's pages: the stored page, the list heights, the sounds of page changes, the tab
// column, the countdowns of tabs and packs, the purchase-count badge, a pack bought to its limit,
// the Sunday confirmation of weekly packs, the close button and the live scene's sounds.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "scenes/shop/ShopCountdown.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/ScrollView.h"
#include "support/Harness.h"
#include "support/TimeHelpers.h"

namespace {

using namespace shoptest;
using Outcome = engine::StorePlugin::Outcome;
using records::intOf;
using records::textOf;
using testsupport::contains;
using testsupport::labelTexts;

constexpr time_t kNow = testsupport::kPinnedTime;  // Monday 2024-04-01 12:00

class PagesTest : public ShopTest {
protected:
    // Rows are named p0 to p(n-1), the same names ids() gives for the same n, so both calls must
    // use one n for the shop to list every row. Each costs 120 and gives 60 diamonds.
    static json products(int n) {
        json rows = json::array();
        for (int i = 0; i < n; ++i) rows.push_back(product("p" + std::to_string(i), 120, 60));
        return rows;
    }
    static std::vector<std::string> ids(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back("p" + std::to_string(i));
        return out;
    }
    // Gives the inner height of the diamond list, or -1 when the page has no child of that tag or
    // the child is no scroll view. No expected height is negative, so a missing list fails the
    // comparison instead of crashing the test.
    static float listHeight(NodeCommonPurchase* shop) {
        auto* view = dynamic_cast<engine::ui::ScrollView*>(shop->pageLayer->getChildByTag(NodeCommonPurchase::kListTag));
        return view ? view->getInnerContainerSize().height : -1;
    }
    // The tab is the parent of the button that carries the handler's name. Null means that the tab
    // is not offered, so the tests use this both for positions and for absence; check it before
    // dereferencing.
    static engine::Node* tab(NodeCommonPurchase* shop, const char* name) {
        return buttonNamed(shop->pageLayer, name) ? buttonNamed(shop->pageLayer, name)->getParent() : nullptr;
    }
    // Shop tables with campaigns: the banners (beginner ones of pack type 3, so that the special
    // tab takes the special banner) and their pack rows.
    void writeCampaigns(const json& banners, const json& packs) {
        // Every pack sells pack60, which has a row in the product table but is not in the diamond
        // list; only dia60 is listed there. Because pack60 also carries a bonus, results of pack
        // purchases can show whether the bonus is named.
        writeShop(json::array({product("dia60", 120, 60), product("pack60", 120, 60, 1, 9, 1)}), {"dia60"}, banners,
                  packs);
    }
};

// The expected heights fit 124 per line of two products plus 24, with a floor of 400. Seven
// products make 4 lines: 4 * 124 + 24 = 520. Five make 3 lines, 396, which is raised to 400.
TEST_F(PagesTest, AStoredPageOutsideTheFourOpensTheDiamondsAndListsGrowByLines) {
    struct Case {
        // 0 and 5 lie just outside the pages 1 to 4 on either side; 1 is a valid page and must
        // come back unchanged.
        int stored, products;
        float height;
    } cases[] = {{0, 5, 400}, {5, 7, 520}, {1, 1, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeShop(products(c.products), ids(c.products));
        AppData::setInt("PURCHASE_PAGE_TYPE", c.stored);
        NodeCommonPurchase* shop = openShop();
        ASSERT_NE(shop, nullptr);
        // Opening writes the corrected page back to the store, so the next reader does not meet
        // the bad value again.
        EXPECT_EQ(AppData::getInt("PURCHASE_PAGE_TYPE"), 1);
        EXPECT_EQ(listHeight(shop), c.height);
        // Row i of line r: (c * 414 + 214, height - r * 124 - 76).
        engine::Node* last = buttonNamed(shop, "onSelect", c.products - 1)->getParent()->getParent();
        EXPECT_EQ(last->getPosition().y, c.height - static_cast<float>((c.products - 1) / 2) * 124 - 76);
        // The pop-up must be gone before the next round writes other tables and opens a new one;
        // the step lets the removal take effect.
        layer->closePurchasePopup();
        step();
    }
}

// Building the first page and changing pages end in the same kind of page, but only a change may
// sound. The effects are therefore read once before any tap and again after two taps, where
// exactly two entries are expected.
TEST_F(PagesTest, TheFirstPageIsSilentAndEveryLaterChangeSounds) {
    writeCampaigns(json::array({banner(2, 1, 0, 2024, 4, 10, 0, 0)}), json::array({pack(2, 1, "pack60", 0)}));
    NodeCommonPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(playedEffects().empty());
    tapNode(buttonNamed(shop, "showBuySpecial"));
    EXPECT_EQ(AppData::getInt("PURCHASE_PAGE_TYPE"), 2);
    tapNode(buttonNamed(shop, "showBuyJewel"));
    EXPECT_EQ(playedEffects(), (std::vector<std::string>{"se_btn_positive", "se_btn_positive"}));

    // The pop-up opens again on the page last shown.
    tapNode(buttonNamed(shop, "showBuySpecial"));
    layer->closePurchasePopup();
    step();
    shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The button of a pack exists only on a campaign page, so finding it right after opening shows
    // that the stored page 2 was used, not the diamonds.
    EXPECT_NE(buttonNamed(shop, "onBuyCampaign", 0), nullptr);
}

TEST_F(PagesTest, TheTabColumnStacksTheOfferedCampaignsAndTheirBadgesCountDown) {
    // Item packs alone: the item-pack tab right under the diamonds.
    writeCampaigns(json::array({banner(3, 2, 0, 2024, 4, 2, 13, 0)}), json::array({pack(3, 1, "pack60", 0)}));
    // The item-pack banner ends 25 hours after the pinned time, which is more than 86400 s, so its
    // badge counts in days and rounds down to 1.
    NodeCommonPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(tab(shop, "showBuyItemPack"), nullptr);
    // This is the slot the beginner tab takes when all three campaigns are offered. Tabs fill the
    // column from the top in steps of 100, and an absent campaign leaves no gap.
    EXPECT_EQ(tab(shop, "showBuyItemPack")->getPosition(), engine::Vec2(136, 370));
    EXPECT_EQ(tab(shop, "showBuySpecial"), nullptr);
    EXPECT_EQ(tab(shop, "showBuyBeginer"), nullptr);
    EXPECT_TRUE(contains(labelTexts(tab(shop, "showBuyItemPack")), "あと1日"));  // 25 hours
    layer->closePurchasePopup();
    step();

    // All three; the special badge at exactly 86400 s, the item pack's at 3600 s.
    writeCampaigns(json::array({banner(1, 3, 72, 2024, 4, 1, 0, 0), banner(2, 1, 0, 2024, 4, 2, 12, 0),
                                banner(3, 2, 0, 2024, 4, 1, 13, 0)}),
                   json::array({pack(1, 1, "pack60", 0), pack(2, 1, "pack60", 0), pack(3, 1, "pack60", 0)}));
    // The tables are read when the pop-up opens, so the new banners need a new pop-up. Its tabs
    // then stand at 470, 370, 270 and 170 in the order diamonds, beginner, special, item packs.
    shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(tab(shop, "showBuyJewel")->getPosition().y, 470);
    EXPECT_EQ(tab(shop, "showBuyBeginer")->getPosition().y, 370);
    EXPECT_EQ(tab(shop, "showBuySpecial")->getPosition().y, 270);
    EXPECT_EQ(tab(shop, "showBuyItemPack")->getPosition().y, 170);
    // Exactly 86400 s still reads as 24 hours and exactly 3600 s as 60 minutes: the larger unit
    // starts one second later.
    EXPECT_TRUE(contains(labelTexts(tab(shop, "showBuySpecial")), "あと24時間"));
    EXPECT_TRUE(contains(labelTexts(tab(shop, "showBuyItemPack")), "あと60分"));
}

// The values sit on both sides of each limit, and every unit rounds down: 3601 s is 1 hour, 59 s
// is 0 minutes. The second check shows that the optional prefix is put in front and changes
// nothing else.
TEST(ShopCountdownTest, DaysFromADayAndASecondHoursFromAnHourAndASecondElseMinutes) {
    const std::pair<long long, std::string> cases[] = {
        {86401, "1日"}, {86400, "24時間"}, {3601, "1時間"}, {3600, "60分"}, {59, "0分"}, {0, "0分"}, {172800, "2日"}};
    for (const auto& [seconds, shown] : cases) {
        EXPECT_EQ(shopcountdown::text(seconds), shown) << seconds;
        EXPECT_EQ(shopcountdown::text(seconds, "あと"), "あと" + shown) << seconds;
    }
}

// A banner without limited hours counts down to its end date. One with 72 hours counts from the
// user's access time instead, which is why the beginner cases still show time left although their
// banner date is in the past.
TEST_F(PagesTest, PackCountdownsFollowTheEndOrTheLimitedHours) {
    struct Case {
        const char* name;
        time_t now;
        json banner;
        // Hours before kNow, not before the case's own clock. In the third case the access is 70 h
        // before kNow and the clock 1.5 h after it, so 71.5 of 72 hours are used and 30 minutes
        // remain.
        int accessHoursAgo, page;
        std::string shown;
    } cases[] = {
        {"a day and a second", kNow - 1, banner(2, 1, 0, 2024, 4, 2, 12, 0), 0, 2, "1日"},
        {"beginner 72 h opened after 70 h", kNow, banner(1, 3, 72, 2024, 3, 2, 0, 0), 70, 3, "2時間"},
        {"beginner 72 h opened after 71.5 h", kNow + 5400, banner(1, 3, 72, 2024, 3, 2, 0, 0), 70, 3, "30分"},
        {"beginner at the end of its hours", kNow + 7200, banner(1, 3, 72, 2024, 3, 2, 0, 0), 70, 3, "0分"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock, the user's access time, the tables and the page all have to be set before
        // openShop(), since the labels are read straight after it.
        engine::Clock::pin(c.now);
        setUserInfo({{"SYSTEM_ACCESS_TIME", static_cast<int>(kNow) - c.accessHoursAgo * 3600}});
        writeCampaigns(json::array({c.banner}), json::array({pack(c.banner["ID"].get<int>(), 1, "pack60", 0)}));
        AppData::setInt("PURCHASE_PAGE_TYPE", c.page);
        NodeCommonPurchase* shop = openShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_TRUE(contains(labelTexts(shop->pageLayer), c.shown)) << testing::PrintToString(labelTexts(shop->pageLayer));
        layer->closePurchasePopup();
        step();
    }
}

// The limits are 3, 0 and 1, where 0 means unlimited. With one recorded purchase of the first pack
// the badges read 3 - 1 = 2 and 1, and the unlimited pack has no badge picture at all.
TEST_F(PagesTest, ThePurchaseCountBadgeAndAPackBoughtToItsLimit) {
    writeCampaigns(json::array({banner(2, 1, 0, 2024, 4, 10, 0, 0)}),
                   json::array({pack(2, 1, "pack60", 3), pack(2, 2, "pack60", 0), pack(2, 3, "pack60", 1)}));
    du()->userPurchase_insert({{"CAMPAIGN_ID", 2}, {"SUB_ID", 1}, {"PRODUCT_ID", "pack60"},
                               {"SYSTEM_FIRST_TIME", static_cast<int>(kNow)}, {"SYSTEM_ACCESS_TIME", static_cast<int>(kNow)}});
    AppData::setInt("PURCHASE_PAGE_TYPE", 2);
    NodeCommonPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Pack indexes count from 0 in list order while the sub ids here count from 1, so index 2 is
    // the pack with sub id 3. The pack's node is two levels above its button.
    const auto packOf = [&](int index) { return buttonNamed(shop, "onBuyCampaign", index)->getParent()->getParent(); };
    EXPECT_TRUE(contains(labelTexts(packOf(0)), "あと2回"));
    EXPECT_TRUE(testsupport::spritesOf(packOf(1), Manager::getPathServerImage("image/shop/bg_purchase_count.png")).empty());
    EXPECT_TRUE(contains(labelTexts(packOf(2)), "あと1回"));
    // Two lines of 182: the third pack on the second line, left column.
    EXPECT_EQ(packOf(2)->getPosition(), engine::Vec2(265, 91));

    // The last allowed one: its result box's OK builds the page again without it; the tab stays.
    tapNode(buttonNamed(shop, "onBuyCampaign", 2));
    EXPECT_EQ(AppData::getInt("PURCHASE_SCR_TYPE"), 2);
    EXPECT_EQ(AppData::getInt("PURCHASE_CAMPAIN_ID"), 2);
    EXPECT_EQ(AppData::getInt("PURCHASE_SUB_ID"), 3);
    answer(Outcome::Success);
    ASSERT_NE(messageBox(shop), nullptr);
    EXPECT_TRUE(contains(labelTexts(messageBox(shop)), "ダイヤ60個の\n購入が完了しました"));
    // Drops what the scene recorded up to here, so that the comparison below sees only what the OK
    // button sends.
    layer->events.clear();
    ASSERT_TRUE(tapPicture("image/system/btn_ok1.png", shop));
    EXPECT_EQ(layer->events, std::vector<std::string>{"onCampaignPurchaseFinish"});
    EXPECT_NE(buttonNamed(shop, "onBuyCampaign", 1), nullptr);
    EXPECT_EQ(buttonNamed(shop, "onBuyCampaign", 2), nullptr);
    // Two packs of the campaign are still on sale, so its tab must survive the rebuild.
    EXPECT_NE(tab(shop, "showBuySpecial"), nullptr);
}

// Only the pack drawn as one big picture has the confirming handler. On Sunday it puts a question
// before the purchase; on Monday the same handler goes straight to the store, so both rounds must
// end in the same store request and context.
TEST_F(PagesTest, AWeeklySinglePicturePackAsksOnSundaysOnly) {
    writeCampaigns(json::array({banner(2, 1, 0, 2024, 4, 10, 0, 0)}),
                   json::array({pack(2, 1, "pack60", 0, 2, "btn_big"), pack(2, 2, "pack60", 0, 2)}));
    for (bool sunday : {true, false}) {
        SCOPED_TRACE(sunday ? "Sunday" : "Monday");
        // kNow is a Monday, so one day of 86400 s earlier is Sunday at the same hour.
        engine::Clock::pin(sunday ? kNow - 86400 : kNow);
        AppData::setInt("PURCHASE_PAGE_TYPE", 2);
        NodeCommonPurchase* shop = openShop();
        ASSERT_NE(shop, nullptr);
        engine::Node* big = buttonNamed(shop, "onBuyCampaignConfirm", 0);
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(big->getParent()->getPosition(), engine::Vec2(777, 70));
        tapNode(big);
        if (sunday) {
            EXPECT_TRUE(storePurchases().empty());
            ASSERT_NE(messageBox(shop), nullptr);
            const auto texts = labelTexts(messageBox(shop));
            EXPECT_TRUE(contains(texts, "ご注意"));
            EXPECT_TRUE(contains(texts, "日曜日に購入すると\n翌日から再度購入できます"));
            ASSERT_TRUE(tapPicture("image/system/btn_yes.png", shop));
        }
        EXPECT_EQ(storePurchases(), std::vector<std::string>{"pack60"});
        EXPECT_EQ(AppData::getInt("PURCHASE_SCR_TYPE"), 2);
        EXPECT_EQ(AppData::getInt("PURCHASE_CAMPAIN_ID"), 2);
        EXPECT_EQ(AppData::getInt("PURCHASE_SUB_ID"), 1);
        // The purchase has to be ended, since only one may run at a time and the next tap would
        // otherwise start nothing. Clearing the store log lets the next check expect a single
        // entry again.
        answer(Outcome::Canceled);
        engine::StorePlugin::log().clear();
        layer->closePopup();

        // The picture-and-button form of a weekly pack never asks.
        tapNode(buttonNamed(shop, "onBuyCampaign", 1));
        EXPECT_EQ(messageBox(shop), nullptr);
        EXPECT_EQ(storePurchases(), std::vector<std::string>{"pack60"});
        answer(Outcome::Canceled);
        engine::StorePlugin::log().clear();
        layer->closePopup();
        layer->closePurchasePopup();
        step();
    }
}

// The tapped button is a child of the pop-up that its own handler removes. The two steps let the
// removal finish, and the single recorded event shows that the close is reported once.
TEST_F(PagesTest, TheCloseButtonRemovesThePopUpFromItsOwnHandlerOnce) {
    writeDefaultShop();
    NodeCommonPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    engine::Node* close = buttonNamed(shop, "onBack");
    tapNode(close);
    step(2);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kPurchase), nullptr);
    EXPECT_EQ(layer->events, std::vector<std::string>{"onClosePurchasePopup"});
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_negative"});
}

TEST_F(PagesTest, InTheLiveTheSceneIsAskedForTheSoundsOfBuyAndClose) {
    writeDefaultShop();
    NodeCommonPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Scene id 20 switches the shop from playing its own effects to asking the scene for them. The
    // event list also fixes the order: the negative sound is requested before the scene hears of
    // the close.
    du()->currentSceneId = 20;
    tapNode(buttonNamed(shop, "onSelect", 2));
    answer(Outcome::Canceled);
    layer->closePopup();
    tapNode(buttonNamed(shop, "onBack"));
    step(2);
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(layer->events, (std::vector<std::string>{"onPlayPositiveSound", "onPlayNegativeSound",
                                                       "onClosePurchasePopup"}));
}

}  // namespace
