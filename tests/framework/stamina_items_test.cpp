// The stamina recovery pop-ups (the refill for diamonds from the shortage and recovery questions,
// the recovery item) and the item-use pop-ups (the member-cap item, the item list).
#include <gtest/gtest.h>

#include "data/master/DataMaster.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "support/PlayerFrameFixture.h"

namespace {

using records::intOf;
using records::textOf;
using testsupport::contains;
using testsupport::labelTexts;
using testsupport::shownLettersIn;

// Each test starts with 20 diamonds, 3 of 50 stamina and no recovery or cap item given, opens a
// pop-up through the layer, taps a button by its picture path, and then compares the player's
// state in memory, the stored rows, the sounds and the events. Items have to be given first, since
// a pop-up for an item not held stays shut. The pop-ups also share one open flag on the layer, so
// a test closes the result notice before it opens the next one. What a successful use leaves
// behind is read from the layer's popupDescription.
class StaminaItemsTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override {
        PlayerFrameTest::SetUp();
        // The tests press buttons by these paths. The size matters too: the item list test taps at
        // (30, 20) inside a button, which is the middle of a 60 by 40 picture.
        for (const char* picture :
             {"image/system/btn_no.png", "image/system/btn_yes.png", "image/system/btn_use_juel.png",
              "image/system/btn_quit.png", "image/another/btn_use.png"})
            writeButton(picture, 60, 40);
        // SYSTEM is the kind by which the item list picks its rows: kind 2 gives the four rows 21
        // to 24, kind 3 only the member-cap item, and a kind such as 9 gives none. Adding a row of
        // kind 2 changes the row count and heights expected in the list test.
        ASSERT_TRUE(content->writeTable(
            "master_sub_item.json", {
                                        {{"ID", 21}, {"NAME", "スタミナドリンク"}, {"DESC", "満タン"}, {"SYSTEM", 2}},
                                        {{"ID", 22}, {"NAME", "スタミナドリンク大"}, {"DESC", "満タン"}, {"SYSTEM", 2}},
                                        {{"ID", 23}, {"NAME", "ドリンク小"}, {"DESC", "満タン"}, {"SYSTEM", 2}},
                                        {{"ID", 24}, {"NAME", "ドリンク中"}, {"DESC", "満タン"}, {"SYSTEM", 2}},
                                        {{"ID", 31}, {"NAME", "メンバー枠"}, {"DESC", "+5"}, {"SYSTEM", 3}},
                                    }));
        ASSERT_TRUE(content->writeTable("master_sub_item_detail2.json", {{{"ID", 21}, {"VALUE", 1}}}));
        // Drops whatever master rows are already cached, so that lookups read the tables just
        // written.
        DataMaster::getInstance()->clearCache();
        // 12 + 8 makes exactly the 20 diamonds a refill costs, so one diamond fewer is already a
        // shortage.
        setUserInfo({{"USER_CANDY", 12}, {"USER_FREE_CANDY", 8}, {"USER_CARD_MAX", 100}});
        du()->userStaminaMax = 50;
        du()->userStamina = 3;
    }
    int held(int id) { return intOf(du()->userItem_get(id), "ITEM_NUM"); }
    // Reads the stored status row, while du()->userStamina is the value in memory. The tests check
    // both, because a change that reaches only one of them would be lost or undone later.
    int storedStamina() { return intOf(du()->userInfo_get(), "USER_STAMINA"); }
    int storedCap() { return intOf(du()->userInfo_get(), "USER_CARD_MAX"); }
    // Looks only at direct children of the layer, and a null answer is how the tests tell that a
    // pop-up is closed.
    engine::Node* overlay(int tag) { return layer->getChildByTag(tag); }
};

// The refill adds the maximum to what is left, 3 + 50 = 53, and does not cut the sum to 50. The
// recovery item behaves differently and only fills the bar to 50.
TEST_F(StaminaItemsTest, RefillForDiamondsAddsAFullBarOnTopOfWhatIsLeft) {
    layer->showStaminaRecoverWayPopup();
    engine::Node* popup = overlay(OverlayTag::kStaminaShortage);
    ASSERT_NE(popup, nullptr);
    auto texts = labelTexts(popup);
    EXPECT_TRUE(contains(texts, "スタミナ不足"));
    EXPECT_TRUE(contains(texts, "ダイヤを20個使用して\nスタミナを回復しますか？"));
    EXPECT_TRUE(contains(texts, "20個"));
    // Only the number inside the sentence is drawn in this colour, so the letters found are "20"
    // without the words around them.
    EXPECT_EQ(shownLettersIn(popup, "ff338d"), "20");

    ASSERT_TRUE(tapPicture("image/system/btn_use_juel.png"));
    EXPECT_EQ(overlay(OverlayTag::kStaminaShortage), nullptr);
    EXPECT_EQ(du()->userStamina, 53);  // above the maximum: kept
    EXPECT_EQ(storedStamina(), 53);
    EXPECT_EQ(du()->userCandy, 0);
    EXPECT_EQ(du()->userFreeCandy, 0);
    // Neither kind of diamond may be left in the stored row either: the price took all 12 and all
    // 8.
    EXPECT_EQ(intOf(du()->userInfo_get(), "USER_CANDY") + intOf(du()->userInfo_get(), "USER_FREE_CANDY"), 0);
    EXPECT_EQ(textOf(candyLog().back(), "EVENT"), "stamina");
    EXPECT_EQ(playedEffects(), (std::vector<std::string>{"se_btn_positive", "se_shop_buy"}));
    ASSERT_NE(overlay(OverlayTag::kPopup), nullptr);
    EXPECT_EQ(intOf(layer->popupDescription, "type"), 0);
    EXPECT_EQ(textOf(layer->popupDescription, "title"), "スタミナ回復");
    EXPECT_EQ(textOf(layer->popupDescription, "message"), "スタミナを回復しました。");
    EXPECT_EQ(textOf(layer->popupDescription, "positiveSelector"), "onStaminaRecovered");
}

// With 12 + 7 = 19 diamonds the yes button leads to the purchase pop-up instead. Nothing may be
// charged or refilled on that path, in memory or in the row, and the purchase sound stays out.
TEST_F(StaminaItemsTest, RefillWithTooFewDiamondsOpensTheDiamondShortage) {
    setUserInfo({{"USER_FREE_CANDY", 7}});  // 19
    const int stamina = du()->userStamina;
    layer->showStaminaRecoverPopup();
    auto texts = labelTexts(overlay(OverlayTag::kStaminaRecover));
    EXPECT_TRUE(contains(texts, "スタミナ回復"));
    EXPECT_TRUE(contains(texts, "スタミナが不足しています。\n回復しますか？"));
    EXPECT_TRUE(contains(texts, "19個"));
    ASSERT_TRUE(tapPicture("image/system/btn_yes.png"));
    EXPECT_NE(overlay(OverlayTag::kToBuy), nullptr);
    EXPECT_EQ(du()->userStamina, stamina);
    EXPECT_EQ(storedStamina(), stamina);
    EXPECT_EQ(du()->userCandy + du()->userFreeCandy, 19);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_positive"});
}

TEST_F(StaminaItemsTest, NoButtonsAndTheModalRule) {
    layer->showStaminaRecoverWayPopup();
    ASSERT_TRUE(tapPicture("image/system/btn_no.png"));
    EXPECT_EQ(layer->events, std::vector<std::string>{""});  // the empty event name
    layer->showStaminaRecoverPopup();
    ASSERT_TRUE(tapPicture("image/system/btn_no.png"));
    // The event list was not cleared in between, so the single entry is still the one from the
    // first pop-up: refusing the second pop-up sends no event.
    EXPECT_EQ(layer->events, std::vector<std::string>{""});
    EXPECT_EQ(playedEffects(), (std::vector<std::string>{"se_btn_negative", "se_btn_negative"}));
    EXPECT_FALSE(layer->isPopupOpen);

    // The item must be held here. Otherwise its pop-up would stay shut for want of the item, and
    // the check below would say nothing about the open pop-up blocking it.
    giveSubItem(21, 1);
    layer->showPopup({{"type", 0}, {"title", "t"}, {"message", "m"}});
    layer->showStaminaRecoverWayPopup();
    layer->showStaminaRecoverPopup();
    layer->showUseStaminaRecoverItemPopup(21);
    for (int tag : {OverlayTag::kStaminaShortage, OverlayTag::kStaminaRecover, OverlayTag::kStaminaItem})
        EXPECT_EQ(overlay(tag), nullptr) << tag;
}

TEST_F(StaminaItemsTest, RecoveryItemUsedAtFullStaminaStillCountsOne) {
    layer->showUseStaminaRecoverItemPopup(21);  // not held
    EXPECT_EQ(overlay(OverlayTag::kStaminaItem), nullptr);
    // A row with a count of 0 is treated like no row at all.
    giveSubItem(21, 0);
    layer->showUseStaminaRecoverItemPopup(21);
    EXPECT_EQ(overlay(OverlayTag::kStaminaItem), nullptr);

    giveSubItem(21, 2);
    du()->userStamina = 50;
    layer->showUseStaminaRecoverItemPopup(21);
    engine::Node* popup = overlay(OverlayTag::kStaminaItem);
    ASSERT_NE(popup, nullptr);
    auto texts = labelTexts(popup);
    EXPECT_TRUE(contains(texts, "「スタミナ回復」を1つ使用して、スタミナを満タンにしますか？"));
    EXPECT_TRUE(contains(texts, "2"));
    // Stamina before and after use are both 50 here, so the number appears twice.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "50"), 2);

    ASSERT_TRUE(tapPicture("image/system/btn_yes.png"));
    // One item is spent, 2 to 1, although the bar was already full and stays at 50.
    EXPECT_EQ(held(21), 1);
    EXPECT_EQ(du()->userStamina, 50);
    EXPECT_EQ(storedStamina(), 50);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_energy_recovery"});
    EXPECT_EQ(intOf(layer->popupDescription, "type"), 11);
    EXPECT_EQ(intOf(layer->popupDescription, "count"), 1);
    EXPECT_EQ(textOf(layer->popupDescription, "positiveSelector"), "onStaminaRecoveredByItem");
    // The result notice still counts as open, and the next call would show nothing while it does.
    layer->closePopup();

    du()->userStamina = 4;
    layer->showUseStaminaRecoverItemPopup(21);
    ASSERT_TRUE(tapPicture("image/system/btn_no.png"));
    EXPECT_EQ(layer->events, std::vector<std::string>{"onCancelUseStaminaRecoverItem"});
    EXPECT_EQ(held(21), 1);
    EXPECT_EQ(du()->userStamina, 4);
}

TEST_F(StaminaItemsTest, ItemListOfAKind) {
    // Finds the scroll view among the children of the overlay's first child. The list must be open
    // when this is called, and the view has to be fetched again after each reopening because the
    // old one went with its overlay.
    auto viewOf = [&]() -> engine::ui::ScrollView* {
        engine::Node* inner = overlay(OverlayTag::kItemList)->getChildren().front();
        for (engine::Node* child : inner->getChildren())
            if (auto* view = dynamic_cast<engine::ui::ScrollView*>(child)) return view;
        return nullptr;
    };
    layer->showUseItemListPopup(9);  // no rows
    engine::ui::ScrollView* view = viewOf();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), engine::Size(543, 387));
    // With no rows the inner container keeps the height of the view instead of shrinking to 0.
    EXPECT_EQ(view->getInnerContainerSize().height, 387);
    EXPECT_TRUE(labelTexts(overlay(OverlayTag::kItemList)).empty());
    EXPECT_TRUE(testsupport::spritesOf(overlay(OverlayTag::kItemList), "image/another/btn_use.png").empty());
    ASSERT_TRUE(tapPicture("image/system/btn_quit.png"));
    EXPECT_EQ(overlay(OverlayTag::kItemList), nullptr);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_negative"});

    giveSubItem(22, 3);
    layer->showUseItemListPopup(2);
    view = viewOf();
    ASSERT_EQ(view->getInnerContainerSize().height, 516);             // four rows of 129
    // The container is 129 taller than the view, so showing its top means an offset of 387 - 516 =
    // -129, and 0 shows the bottom.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 387 - 516);  // at the top
    engine::Node* container = view->getChildren().front();
    for (int i = 0; i < 4; ++i) {
        engine::Node* row = container->getChildByTag(100 + i);
        ASSERT_NE(row, nullptr) << i;
        // Rows hang from the top and are placed by their centre, half of 129 being 64.5: 451.5,
        // 322.5, 193.5 and 64.5.
        EXPECT_FLOAT_EQ(row->getPositionY(), 516 - 129 * i - 64.5f);
        auto* count = dynamic_cast<engine::Label*>(row->getChildByTag(i));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), i == 1 ? "3" : "0");
    }
    view->jumpToBottom();
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0);
    // Back to the top, so that the first row's button is in view for the tap below.
    view->jumpToTop();

    // The second row's use: the list closes, then the recovery item of that row's id opens.
    const size_t sounds = playedEffects().size();
    ASSERT_TRUE(tapPicture("image/another/btn_use.png"));  // the first row (not held): closes only
    EXPECT_EQ(overlay(OverlayTag::kItemList), nullptr);
    EXPECT_EQ(overlay(OverlayTag::kStaminaItem), nullptr);
    layer->showUseItemListPopup(2);
    step(10);
    // Rows carry the tag 100 plus their index, so 101 is the row of item 22, the one held three
    // times. Going by the picture path alone would hit the first row again.
    engine::Node* secondUse = viewOf()->getChildren().front()->getChildByTag(101);
    auto uses = testsupport::spritesOf(secondUse, "image/another/btn_use.png");
    ASSERT_FALSE(uses.empty());
    const engine::Vec2 at = uses[0]->convertToWorldSpace(engine::Vec2(30, 20));
    tap(at.x, at.y);
    EXPECT_EQ(overlay(OverlayTag::kItemList), nullptr);
    ASSERT_NE(overlay(OverlayTag::kStaminaItem), nullptr);
    EXPECT_TRUE(contains(labelTexts(overlay(OverlayTag::kStaminaItem)), "3"));
    EXPECT_EQ(playedEffects().size(), sounds);  // no sound of their own
}

TEST_F(StaminaItemsTest, MemberCapItemRaisesTheCapByFive) {
    layer->showUseBoxUpItemPopup(31);  // not held
    EXPECT_EQ(overlay(OverlayTag::kMemberUpItem), nullptr);
    giveSubItem(31, 2);
    layer->showUseBoxUpItemPopup(31);
    engine::Node* popup = overlay(OverlayTag::kMemberUpItem);
    ASSERT_NE(popup, nullptr);
    auto texts = labelTexts(popup);
    EXPECT_EQ(texts.front(), "メンバー枠");
    // The last four labels are the items held, the number used, the cap now and the cap after: 100
    // + 5 = 105.
    EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()),
              (std::vector<std::string>{"2", "1", "100", "105"}));
    EXPECT_EQ(shownLettersIn(popup, "d6006b"), "メンバー数を+5");

    ASSERT_TRUE(tapPicture("image/system/btn_yes.png"));
    EXPECT_EQ(storedCap(), 105);
    EXPECT_EQ(held(31), 1);
    EXPECT_EQ(textOf(layer->popupDescription, "message"), "メンバー数の上限を\n100→105に増加しました。");
    EXPECT_EQ(textOf(layer->popupDescription, "positiveSelector"), "onMemberUpedByItem");
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_shop_buy"});
    layer->closePopup();

    layer->showUseBoxUpItemPopup(31);
    ASSERT_TRUE(tapPicture("image/system/btn_no.png"));
    EXPECT_EQ(layer->events, std::vector<std::string>{"onCancelUseBoxUpItem"});
    EXPECT_EQ(held(31), 1);
}

// Raising the cap and spending the item succeed or fail together. When the status row cannot be
// written, the cap stays 100, both items remain, and no success notice appears.
TEST_F(StaminaItemsTest, MemberCapItemWhoseStatusWriteFailsIsNotUsed) {
    giveSubItem(31, 2);
    layer->showUseBoxUpItemPopup(31);
    step(10);
    const std::string log =
        withStatusWriteFailing([&] { EXPECT_TRUE(tapPicture("image/system/btn_yes.png")); });
    EXPECT_NE(log.find("member-cap item"), std::string::npos) << log;
    EXPECT_EQ(storedCap(), 100);
    EXPECT_EQ(held(31), 2);
    EXPECT_EQ(overlay(OverlayTag::kPopup), nullptr);
    // The question itself is gone after the failure and must not leave the layer marked as busy,
    // or later pop-ups would be blocked.
    EXPECT_FALSE(layer->isPopupOpen);
}

}  // namespace
