#include "SongRulesFixture.h"

namespace songrulestest {
namespace {

class ShopRules : public Rules2Test {
protected:
    void SetUp() override {
        Rules2Test::SetUp();
        table("master_campaign_banner.json",
              json::array({
                  period({{"ID", 1}, {"LIMIT_HOUR", 0}, {"PACK_TYPE_ID", 0}}, 2024, 1, 1, 0, 0, 2025, 1, 1, 0, 0),
                  period({{"ID", 2}, {"LIMIT_HOUR", 0}, {"PACK_TYPE_ID", 5}}, 2024, 1, 1, 0, 0, 2025, 1, 1, 0, 0),
                  // Period over, but a 48-hour offer after the player's access time.
                  period({{"ID", 3}, {"LIMIT_HOUR", 48}, {"PACK_TYPE_ID", 0}}, 2020, 1, 1, 0, 0, 2020, 2, 1, 0, 0),
                  // Both the window and the period hold.
                  period({{"ID", 4}, {"LIMIT_HOUR", 48}, {"PACK_TYPE_ID", 0}}, 2024, 1, 1, 0, 0, 2025, 1, 1, 0, 0),
              }));
        table("master_campaign_detail.json",
              json::array({
                  offer(1, 1, 2, 1), offer(1, 2, 3, 0), offer(1, 3, 0, 0),  // weekly, count 3, count 0
                  offer(2, 1, 0, 0),                                        // count 0 in a pack campaign
                  offer(3, 1, 1, 0), offer(4, 1, 1, 0),
              }));
    }
    static json offer(int campaign, int sub, int count, int weekly) {
        return {{"ID", campaign}, {"SUB_ID", sub}, {"PURCHASE_ COUNT", count}, {"PURCHASE_TYPE", weekly ? 2 : 1},
                {"PRODUCT_ID", "p" + std::to_string(campaign) + "_" + std::to_string(sub)}};
    }
    void bought(int campaign, int sub, time_t when) {
        du()->userPurchase_insert({{"CAMPAIGN_ID", campaign}, {"SUB_ID", sub}, {"PRODUCT_ID", "p"},
                                   {"SYSTEM_FIRST_TIME", static_cast<int>(when)},
                                   {"SYSTEM_ACCESS_TIME", static_cast<int>(when)}});
    }
};

TEST_F(ShopRules, WeeklyOfferReopensOnTheMondayAfterThePurchaseDay) {
    EXPECT_TRUE(master->canPurchase(1, 1));  // never bought
    struct Case {
        time_t purchase;
        time_t now;
        bool buyable;
    } cases[] = {
        // Bought Wednesday 2024-05-08 23:59: the following Monday 2024-05-13 00:00:00.
        {jst(2024, 5, 8, 23, 59), jst(2024, 5, 12, 23, 59, 59), false},
        {jst(2024, 5, 8, 23, 59), jst(2024, 5, 13, 0, 0, 0), true},
        // Bought Monday 00:01: the Monday seven days later.
        {jst(2024, 5, 13, 0, 1), jst(2024, 5, 19, 23, 59, 59), false},
        {jst(2024, 5, 13, 0, 1), jst(2024, 5, 20, 0, 0, 0), true},
        // Bought Sunday 23:59: the next day.
        {jst(2024, 5, 19, 23, 59), jst(2024, 5, 20, 0, 0, 0), true},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM userPurchase");
        bought(1, 1, c.purchase);
        at(c.now);
        EXPECT_EQ(master->canPurchase(1, 1), c.buyable) << c.purchase << " " << c.now;
    }
    // The latest purchase by time counts, not the last one written.
    bought(1, 1, jst(2024, 5, 1, 12, 0));
    EXPECT_TRUE(master->canPurchase(1, 1));
    bought(1, 1, jst(2024, 5, 20, 0, 0));
    EXPECT_FALSE(master->canPurchase(1, 1));
}

TEST_F(ShopRules, CountLimitsAndPackCampaigns) {
    bought(1, 2, now_);
    bought(1, 2, now_);
    EXPECT_TRUE(master->canPurchase(1, 2));   // count 3, two bought
    bought(1, 2, now_);
    EXPECT_FALSE(master->canPurchase(1, 2));  // three bought
    EXPECT_FALSE(master->canPurchase(1, 3));  // count 0 outside a pack campaign
    for (int i = 0; i < 4; ++i) bought(2, 1, now_);
    EXPECT_TRUE(master->canPurchase(2, 1));   // count 0 in a pack campaign: no limit
    EXPECT_FALSE(master->canPurchase(1, 9));  // no such offer
    EXPECT_FALSE(master->canPurchase(9, 1));
    EXPECT_EQ(column(master->getCampaignDetailCanPurchaseonly(1), "SUB_ID"), (std::vector<int>{1}));
}

TEST_F(ShopRules, ShopBannersNeedAWindowAndSomethingBuyable) {
    Record info = du()->userInfo_get();
    info["SYSTEM_ACCESS_TIME"] = std::to_string(now_ - 3600);
    du()->userInfo_update(info);
    bought(1, 1, now_);  // campaign 1: the weekly offer is taken, but the count-3 offer is left

    // Banner 3 only by its window, banner 4 by both and listed once.
    EXPECT_EQ(column(master->getCampaignBannersForShop(), "ID"), (std::vector<int>{1, 2, 3, 4}));
    bought(3, 1, now_);
    EXPECT_EQ(column(master->getCampaignBannersForShop(), "ID"), (std::vector<int>{1, 2, 4}));

    at(now_ + 48 * 3600);  // one hour past the window
    bought(4, 1, now_);
    EXPECT_EQ(column(master->getCampaignBannersForShop(), "ID"), (std::vector<int>{1, 2}));
    EXPECT_EQ(intAt(master->getCampaignBannerForShop(), "ID"), 1);
    EXPECT_TRUE(master->getPackGiftItem().empty());
}

}  // namespace
}  // namespace songrulestest
