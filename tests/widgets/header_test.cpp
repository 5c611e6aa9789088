// The screen headers: placement, the stamina and experience display, the labels chosen at build,
// and the clamp of negative balances on the real player database.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "app/Manager.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonHeader.h"

namespace {

using namespace widgettest;

// Reads the part of the picture that is drawn. The bars are filled by changing this rectangle, so
// the node's scale or content size would not tell how full they are.
float barWidth(const engine::Sprite* bar) { return bar->getTextureRect().size.width; }

class HeaderTest : public WidgetTest {
protected:
    // The stored row, as opposed to the live fields of du(). Comparing the two tells whether a
    // header saved a change or only altered it in memory.
    Record savedStatus() { return du()->userInfo_get(); }
};

TEST_F(HeaderTest, PlacedUnderTheSharedTagWithAWorkingPurchaseButton) {
    writePackaged("image/system/btn_purchase.png", 80, 40);
    layer->showCommonHeader();
    layer->showCommonHeader2();  // one header per scene
    auto* header = dynamic_cast<NodeCommonHeader*>(layer->getChildByTag(OverlayTag::kHeader));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getPosition(), engine::Vec2(0, 640 - 75));
    EXPECT_EQ(header->getLocalZOrder(), 6);

    // The header's origin is at (0, 565), so this tap lands at (605, 51) inside it.
    testsupport::tap(605, 640 - 75 + 51);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kPurchase), nullptr);
    EXPECT_EQ(soundCount("se_btn_positive"), 1);
}

TEST_F(HeaderTest, StaminaAndExperienceDisplay) {
    const double now = static_cast<double>(engine::Clock::now());
    // A full stamina bar is 141 wide and a full experience bar 152. Stamina 10 of 20 gives 70.5,
    // and experience 1 of 4 gives 38. The overflow bar shows the excess over the maximum: 30 of 20
    // is 10 / 20 of 141, or 70.5, while 60 of 20 would be twice the bar and is held at 141. A
    // maximum or need of 0 gives empty bars instead of a division by zero.
    struct {
        const char* name;
        int stamina, maximum, secondsSinceUp, exp, need;
        const char* colour;
        float bar;
        bool overflowShown;
        float overflow;
        const char* recovery;
        float expBar;
    } cases[] = {
        {"at the maximum", 25, 25, 0, 5, 10, "ff338d", 141, false, 0, "MAX", 76},
        {"1.5 times the maximum", 30, 20, 0, 0, 10, "3334ff", 141, true, 70.5f, "MAX", 0},
        {"three times the maximum", 60, 20, 0, 10, 10, "3334ff", 141, true, 141, "MAX", 152},
        {"below, 359 s since the last point", 10, 20, 359, 1, 4, "ff338d", 70.5f, false, 0, "あと00:01", 38},
        {"below, 300 s since the last point", 10, 20, 300, 1, 4, "ff338d", 70.5f, false, 0, "あと00:60", 38},
        {"maximum and need of 0", 5, 0, 0, 3, 0, "ff338d", 0, false, 0, "MAX", 0},
    };
    // One header serves all the cases, so the loop also proves that each update replaces what the
    // previous case left, such as a visible overflow bar.
    auto* header = NodeCommonHeader::createWithParent(layer);
    layer->addChild(header);
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        du()->userStamina = c.stamina;
        du()->userStaminaMax = c.maximum;
        // A point takes 360 s. With 359 s gone one second remains, and no case below the maximum
        // reaches 360, so the stamina put in is the stamina shown.
        du()->userStaminaUpTime = now - c.secondsSinceUp;
        du()->userRankExp = c.exp;
        du()->userRankExpNeed = c.need;
        // Called directly instead of running a frame, so the display is refreshed from the values
        // just set with no time passing in between.
        header->update(0);
        EXPECT_EQ(header->staminaLabel->getTextColor(), Manager::hexToColor(c.colour, 255));
        EXPECT_FLOAT_EQ(barWidth(header->staminaBar), c.bar);
        EXPECT_EQ(header->staminaOverBar->isVisible(), c.overflowShown);
        // The width is compared only while the overflow bar is visible; a hidden bar may keep any
        // width.
        if (c.overflowShown) {
            EXPECT_FLOAT_EQ(barWidth(header->staminaOverBar), c.overflow);
        }
        EXPECT_EQ(header->recoveryLabel->getString(), c.recovery);
        EXPECT_FLOAT_EQ(barWidth(header->expBar), c.expBar);
        EXPECT_EQ(du()->userStamina, c.stamina);  // no point was due

        // The stamina labels fit their text, the maximum ending at x 1032.
        engine::Label* maxLabel = header->staminaMaxLabel;
        EXPECT_EQ(maxLabel->getString(), "/" + Manager::getCommaFormat(c.maximum));
        // The label's box must be as wide as its text, because the two position checks below work
        // out the right edges from the box.
        EXPECT_FLOAT_EQ(maxLabel->getContentSize().width, maxLabel->getTextSize().width);
        EXPECT_FLOAT_EQ(maxLabel->getPositionX() + maxLabel->getContentSize().width, 1032);
        // The current value is placed from the left edge of the maximum, with its right edge 1
        // past it, so it moves whenever the maximum gets wider or narrower.
        EXPECT_FLOAT_EQ(header->staminaLabel->getPositionX() + header->staminaLabel->getContentSize().width,
                        maxLabel->getPositionX() + 1);
    }
}

// The two rows sit on either side of the layout limits. Coins move from x 610 to 617 and get
// tighter kerning between 9,999,999 and 10,000,000. Friend points move from 477 to 470 between the
// long and the short number, and the need for experience chooses both expPlace and maxRight.
TEST_F(HeaderTest, SizesAndPlacesAreChosenAtBuild) {
    struct {
        int coins, friendPoints, need;
        float coinX, friendX, kerning;
        engine::Vec2 expPlace, maxRight;
    } cases[] = {
        {10000000, 12, 10, 617, 470, -1.2f, {862, 6}, {1032, -26}},
        {9999999, 10000000, 10000, 610, 477, 0, {860, 4}, {1066, -28}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.coins);
        // The balances must be set before the header is created, since the positions are worked
        // out from them at that moment.
        du()->userCoin = c.coins;
        du()->userFriendPoint = c.friendPoints;
        du()->userRankExpNeed = c.need;
        auto* header = NodeCommonHeader::createWithParent(layer);
        layer->addChild(header);
        EXPECT_FLOAT_EQ(header->coinLabel->getPositionX(), c.coinX);
        EXPECT_FLOAT_EQ(header->coinLabel->getAdditionalKerning(), c.kerning);
        EXPECT_EQ(header->coinLabel->getString(), Manager::getCommaFormat(c.coins));
        EXPECT_FLOAT_EQ(header->friendPointLabel->getPositionX(), c.friendX);
        EXPECT_EQ(header->expLabel->getPosition(), c.expPlace);
        EXPECT_EQ(header->staminaMaxRight, c.maxRight);
        // Later changes of the numbers keep the places of the build.
        du()->userCoin = c.coins == 9999999 ? 10000000 : 5;
        // The new coin count lies across the limit from the one used at build: 9,999,999 becomes
        // 10,000,000, and 10,000,000 becomes 5. The text has to follow, the position must not.
        step(1);
        EXPECT_FLOAT_EQ(header->coinLabel->getPositionX(), c.coinX);
        EXPECT_EQ(header->coinLabel->getString(), Manager::getCommaFormat(du()->userCoin));
        header->removeFromParent();
    }
}

TEST_F(HeaderTest, NegativeBalancesOnTheRealDatabase) {
    struct Row {
        std::string eventId;
        int paidChange, freeChange;
        // Lets the whole row vectors be compared with EXPECT_EQ, so number, order and content of
        // the log entries are checked at once.
        bool operator==(const Row& o) const {
            return eventId == o.eventId && paidChange == o.paidChange && freeChange == o.freeChange;
        }
    };
    // The main header books a correction per negative balance, paid under event id 3 before free
    // under 2, with the change that lifts it to 0. The compact header corrects the balances but
    // books nothing, hence its empty list.
    struct {
        const char* name;
        bool mainHeader;
        int paid, free;
        std::vector<Row> rows;
    } cases[] = {
        {"main, paid -5", true, -5, 0, {{"3", 5, 0}}},
        {"main, free -3", true, 0, -3, {{"2", 0, 3}}},
        {"main, both", true, -5, -3, {{"3", 5, 0}, {"2", 0, 3}}},
        {"compact, both", false, -5, -3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, because the rows are compared as a complete list and entries of
        // the case before would be counted in.
        ASSERT_TRUE(userdb::UserDb::write("DELETE FROM userCandyLog"));
        du()->userCandy = c.paid;
        du()->userFreeCandy = c.free;
        du()->userFriendPoint = -7;
        du()->userStoryPoint = -2;
        du()->updateUserStatus();  // the broken balances are what the database holds

        // The casts give both branches the common type BaseNode*, which the conditional operator
        // can't find by itself for two different node classes.
        BaseNode* header = c.mainHeader ? static_cast<BaseNode*>(NodeCommonHeader::createWithParent(layer))
                                        : static_cast<BaseNode*>(NodeCommonHeader2::createWithParent(layer));
        layer->addChild(header);
        // More than one frame is run so that a correction repeated on the next frame would show up
        // as an extra row.
        step(2);

        std::vector<Row> rows;
        for (const Record& r : candyLog()) {
            EXPECT_EQ(r.at("EVENT").asString(), "systemcheck");
            // Booked from the saved balance before it was put back: it reaches 0 with the change.
            EXPECT_EQ(r.at("CANDY").asInt(), c.paid + r.at("CHANGE_CANDY").asInt());
            // With paid -5 and free -3, the paid row holds 0 and -3 and the free row holds -5 and
            // 0: each is reckoned from the balances as they were before either correction.
            EXPECT_EQ(r.at("CANDY_F").asInt(), c.free + r.at("CHANGE_CANDY_F").asInt());
            rows.push_back({r.at("EVENT_ID").asString(), r.at("CHANGE_CANDY").asInt(), r.at("CHANGE_CANDY_F").asInt()});
        }
        EXPECT_EQ(rows, c.rows);
        Record saved = savedStatus();
        // Friend and story points are lifted to 0 as well, though they leave no row in the candy
        // log.
        for (const char* column : {"USER_CANDY", "USER_FREE_CANDY", "USER_FRIEND_POINT", "USER_STORY_POINT"})
            EXPECT_EQ(saved.at(column).asString(), "0") << column;
        // The live fields must agree with the stored row, or the next save would bring the
        // negative values back.
        EXPECT_EQ(du()->userCandy, 0);
        EXPECT_EQ(du()->userStoryPoint, 0);
        header->removeFromParent();
    }
}

TEST_F(HeaderTest, EachFrameRecoversThenClampsThenShows) {
    const double now = static_cast<double>(engine::Clock::now());
    for (bool mainHeader : {true, false}) {
        SCOPED_TRACE(mainHeader);
        // Set again for each header, since the main one changes the stamina, its time and the
        // balance.
        du()->userStamina = 10;
        du()->userStaminaMax = 20;
        // 725 s is 2 x 360 + 5, so stamina goes from 10 to 12 and 355 s remain, shown as 05:55.
        du()->userStaminaUpTime = now - 725;  // two points due, 5 s into the next
        // The paid balance is raised to 0 before the sum is made, giving 0 + 10 = 10. Adding first
        // would show 5.
        du()->userCandy = -5;
        du()->userFreeCandy = 10;
        if (mainHeader) {
            auto* header = NodeCommonHeader::createWithParent(layer);
            // The main header already shows correct values when createWithParent returns, before
            // it is added to the layer or a frame has run.
            EXPECT_EQ(header->staminaLabel->getString(), "12");
            EXPECT_EQ(header->recoveryLabel->getString(), "あと05:55");
            EXPECT_EQ(header->diamondLabel->getString(), "10");  // never the negative sum
            // The recovered points are stored too, not just displayed.
            EXPECT_EQ(du()->userInfo_get().at("USER_STAMINA").asString(), "12");
        } else {
            auto* header = NodeCommonHeader2::createWithParent(layer);
            layer->addChild(header);
            step(1);
            EXPECT_EQ(header->diamondLabel->getString(), "10");
            EXPECT_EQ(du()->userStamina, 10);  // no recovery in the compact header
            EXPECT_DOUBLE_EQ(du()->userStaminaUpTime, now - 725);
            header->removeFromParent();
        }
    }
}

TEST_F(HeaderTest, NothingNegativeWritesNothing) {
    for (bool mainHeader : {true, false}) {
        SCOPED_TRACE(mainHeader);
        du()->userStamina = du()->userStaminaMax;
        // 5000 s would be worth 13 points, but stamina is already at its maximum.
        du()->userStaminaUpTime = static_cast<double>(engine::Clock::now()) - 5000;
        du()->updateUserStatus();
        // Taken before the header exists, as the reference for the comparison after three frames.
        // A save that carried a newer time would change it.
        const std::string savedUpTime = savedStatus().at("SYSTEM_STAMINA_UP_TIME").asString();

        BaseNode* header = mainHeader ? static_cast<BaseNode*>(NodeCommonHeader::createWithParent(layer))
                                      : static_cast<BaseNode*>(NodeCommonHeader2::createWithParent(layer));
        layer->addChild(header);
        step(3);
        EXPECT_EQ(savedStatus().at("SYSTEM_STAMINA_UP_TIME").asString(), savedUpTime);
        EXPECT_TRUE(candyLog().empty());
        header->removeFromParent();
    }
}

}  // namespace
