// The campaign pack panel on its host: the campaign's time left, the pack grid and its hidden
// purchase agent, the buy and confirm actions of weekly large packs, and the back button.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "app/SceneRegistry.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/ScrollView.h"
#include "scenes/shop/NodeGameShopCampaign.h"
#include "support/Harness.h"
#include "support/TimeHelpers.h"

namespace {

using namespace shoptest;
using records::intOf;
using records::textOf;
using testsupport::contains;
using testsupport::labelTexts;

// One day of 86400 seconds before this is a Sunday, which the weekly pack test makes use of.
constexpr time_t kNow = testsupport::kPinnedTime;  // Monday 2024-04-01 12:00
// The campaign's end in the tables below: 2024-04-02 12:00.
const time_t kEnd = testsupport::localAt(2024, 4, 2, 12, 0);

// Writes the shop tables for one campaign and opens its panel on a layer that acts as the host and
// records the events it is sent. The tables have to be written before the panel is opened.
class CampaignTest : public ShopTest {
protected:
    // One product and one banner, number 7, whose end is the same moment as kEnd. A limitHour of 0
    // leaves that end as the only limit.
    void writeCampaign(const json& packs, int limitHour = 0) {
        writeShop(json::array({product("pack60", 120, 60)}), {}, json::array({banner(7, 1, limitHour, 2024, 4, 2, 12, 0)}),
                  packs);
    }
    NodeGameShopCampaign* openPanel(int campaignId = 7) {
        auto* panel = static_cast<NodeGameShopCampaign*>(
            SceneRegistry::createPanel("NodeGameShopCampaign", layer, {{"campaignId", campaignId}}));
        layer->addChild(panel, 1);
        stepSeconds(0.5);  // slid in
        return panel;
    }
    static float listHeight(NodeGameShopCampaign* panel) {
        // The -1 for a missing list cannot equal an expected height, so the test fails at the
        // comparison without using a null pointer.
        auto* view = dynamic_cast<engine::ui::ScrollView*>(panel->contentLayer->getChildByTag(NodeGameShopCampaign::kListTag));
        return view ? view->getInnerContainerSize().height : -1;
    }
    int agentsUnderTag() {
        int n = 0;
        // The agent is a child of the host and not of the panel, so it can outlive a closed panel.
        // The far negative order keeps it beneath the other children.
        for (engine::Node* child : layer->getChildren())
            if (child->getTag() == OverlayTag::kCampaignPurchasePanel && dynamic_cast<NodeCommonPurchase*>(child)) {
                ++n;
                EXPECT_EQ(child->getLocalZOrder(), -999999);
            }
        return n;
    }
};

TEST_F(CampaignTest, TheTimeLeftOfTheCampaign) {
    // The unit changes only above a full one: 86401 seconds give one day but 86400 give 24 hours,
    // and 3600 give 60 minutes. Part minutes are dropped, so 59 seconds show 0, as does an end
    // already past. In the last row the campaign has three days left, but the limit of 24 hours
    // started 23 hours ago, so one hour remains and 60 minutes are shown.
    struct Case {
        long long left;
        int limitHour, accessHoursAgo;
        std::string shown;
    } cases[] = {{86401, 0, 0, "1日"}, {86400, 0, 0, "24時間"}, {3601, 0, 0, "1時間"}, {3600, 0, 0, "60分"},
                 {59, 0, 0, "0分"},    {-600, 0, 0, "0分"},      {86400 * 3, 24, 23, "60分"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // The clock and the access time are set before the panel is opened, because the text is
        // read from the panel as soon as it has slid in.
        engine::Clock::pin(kEnd - c.left);
        setUserInfo({{"SYSTEM_ACCESS_TIME", static_cast<int>(kEnd - c.left) - c.accessHoursAgo * 3600}});
        writeCampaign(json::array({pack(7, 1, "pack60", 0)}), c.limitHour);
        NodeGameShopCampaign* panel = openPanel();
        EXPECT_EQ(panel->timeLeft, c.shown);
        EXPECT_TRUE(contains(labelTexts(panel), c.shown));
        panel->removeFromParent();
    }
}

TEST_F(CampaignTest, ThePackGridAndOneHiddenAgent) {
    // Even with no packs the list keeps the height of one row, 296. Three packs at two to a row
    // need two rows, so the later height is 2 * 296 = 592.
    writeCampaign(json::array());
    NodeGameShopCampaign* empty = openPanel();
    EXPECT_EQ(listHeight(empty), 296);
    EXPECT_EQ(empty->packs.size(), 0u);
    EXPECT_EQ(agentsUnderTag(), 1);
    empty->removeFromParent();

    writeCampaign(json::array({pack(7, 1, "pack60", 0), pack(7, 2, "pack60", 0), pack(7, 3, "pack60", 0)}));
    NodeGameShopCampaign* panel = openPanel();
    EXPECT_EQ(listHeight(panel), 592);
    // The tag is the card's index from 0, so 2 is the third pack. The two parents lead from the
    // menu up to the card.
    engine::Node* third = buttonNamed(panel, "onBuy", 2)->getParent()->getParent();
    // The third card starts the second row. Heights count from the bottom, so its centre is at
    // half of 296, which is 148.
    EXPECT_EQ(third->getPosition(), engine::Vec2(265, 148));
    EXPECT_EQ(agentsUnderTag(), 1);  // the earlier one replaced
}

TEST_F(CampaignTest, ACardsBuyButtonChoosesItsPackAndTellsTheHost) {
    // The second pack has index 1 but sub id 4, so the test would notice if the button's tag were
    // taken for the sub id.
    writeCampaign(json::array({pack(7, 1, "pack60", 0), pack(7, 4, "pack60", 0)}));
    NodeGameShopCampaign* panel = openPanel();
    tapNode(buttonNamed(panel, "onBuy", 1));
    EXPECT_EQ(layer->events, std::vector<std::string>{"onBuyFromCampaign"});
    // The event has no data of its own; the host gets the panel as the sender and can read the
    // chosen sub id and product from it.
    EXPECT_EQ(layer->senders.back(), panel);
    EXPECT_EQ(panel->subId, 4);
    EXPECT_EQ(panel->productId, "pack60");
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_positive"});
}

TEST_F(CampaignTest, AWeeklyLargePackWarnsOnSundaysOnly) {
    struct Case {
        const char* name;
        time_t now;
        int purchaseType;
        bool warns;
    } cases[] = {{"weekly on a Sunday", kNow - 86400, 2, true},
                 {"weekly on a Monday", kNow, 2, false},
                 {"another type on a Sunday", kNow - 86400, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Clock::pin(c.now);
        writeCampaign(json::array({pack(7, 1, "pack60", 0, c.purchaseType, "btn_large")}));
        NodeGameShopCampaign* panel = openPanel();
        // The host is shared by the cases, so events and a pop-up left by the one before are
        // cleared first.
        layer->events.clear();
        layer->closePopup();
        tapNode(buttonNamed(panel, "onConfirm", 0));
        EXPECT_EQ(panel->subId, 1);
        if (c.warns) {
            // On a Sunday the purchase event is held back until the warning is accepted. The yes
            // button then sends the same event that the other cases send directly, so the check
            // after this block holds for both ways.
            EXPECT_TRUE(layer->events.empty());
            EXPECT_EQ(intOf(layer->popupDescription, "type"), 3);
            EXPECT_EQ(textOf(layer->popupDescription, "title"), "ご注意");
            EXPECT_EQ(textOf(layer->popupDescription, "message"), "日曜日に購入すると\n翌日から再度購入できます");
            EXPECT_EQ(textOf(layer->popupDescription, "positiveSelector"), "onBuyFromCampaign");
            ASSERT_TRUE(tapPicture("image/system/btn_yes.png"));
        }
        EXPECT_EQ(layer->events, std::vector<std::string>{"onBuyFromCampaign"});
        panel->removeFromParent();
    }
}

TEST_F(CampaignTest, BackSlidesOutOnceAndTellsTheHost) {
    writeCampaign(json::array({pack(7, 1, "pack60", 0)}));
    NodeGameShopCampaign* panel = openPanel();
    engine::Node* back = buttonNamed(panel, "onBack");
    tapNode(back);
    step(2);
    // The second tap comes two frames after the first, while the panel is still sliding out. It
    // must add neither an event nor a sound, and the 0.6 seconds that follow let the slide finish.
    tapNode(back);
    stepSeconds(0.6);
    EXPECT_EQ(layer->events, std::vector<std::string>{"backToTopFromCampaign"});
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_negative"});
}

}  // namespace
