// The shop screen: buying a campaign pack and diamonds on its hidden agents, the touch shields
// over them, the stamina and member-cap checks, the first visit, the banner rotation, the
// diamond list's layout and the leader card.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Menu.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scenes/shop/GameShopTopScene.h"
#include "scenes/shop/NodeGameShopCampaign.h"
#include "scenes/shop/NodeGameShopJewel.h"
#include "scenes/shop/NodeGameShopTop.h"
#include "support/Harness.h"

namespace {

using namespace shoptest;
using Outcome = engine::StorePlugin::Outcome;
using records::intOf;
using records::textOf;

// Each test follows one pattern: write the master tables, open the screen through the registry,
// drive it by taps or eventFromView(), then read the panels' public fields. Moving between panels
// clears or replaces those pointers, so read screen->topPanel and its siblings again after a step
// that may change panel.
class ScreenTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        AppData::setBool("IS_SHOW_TUTORIAL_140", true);  // visited before, unless a test says not
        // Four products exist but three are listed, so the diamond list has three rows and pack60
        // is sold through campaign 7 alone. That campaign has two packs on the same product:
        // sub-ID 1 with a purchase count of 1, and sub-ID 2 with 0. After one purchase the first
        // must go and the second must stay.
        writeShop(json::array({product("dia60", 120, 60), product("dia120", 240, 120), product("dia300", 600, 300),
                               product("pack60", 120, 60, 1, 9, 1)}),
                  {"dia60", "dia120", "dia300"}, json::array({banner(7, 1, 0, 2024, 4, 10, 0, 0)}),
                  json::array({pack(7, 1, "pack60", 1), pack(7, 2, "pack60", 0)}));
        for (const char* picture : {"image/shop/btn_menu1.png", "image/shop/btn_menu2.png", "image/shop/btn_menu3.png",
                                    "image/shop/btn_menu4.png", "image/system/btn_back.png"})
            writeButton(picture);
    }
    // Returns null when the registry's main layer is not a GameShopTopScene, because the cast then
    // fails. Waiting for background work comes before the half second of frames, so whatever the
    // replies built is already there when the frames run and tests can tap at once.
    GameShopTopScene* openScreen() {
        engine::Scene* scene = SceneRegistry::create("GameShopTopScene");
        runScene(scene);
        auto* screen = dynamic_cast<GameShopTopScene*>(SceneRegistry::mainLayerOf(scene));
        settle();
        stepSeconds(0.5);
        return screen;
    }
    // Looks among the scene's direct children alone. The tag decides which hidden purchase node
    // comes back: the campaign's or the diamond shop's.
    static engine::Node* agent(Base* scene, int tag) { return scene->getChildByTag(tag); }
    // Taps a home menu button and lets the slides run.
    void menu(GameShopTopScene* screen, int tag) {
        // The tag picks the entry: 0 opens the diamond list, 1 the stamina recovery and 2 the
        // member-cap raise. The button is looked up on topPanel, so the home panel must be the one
        // showing.
        tapNode(buttonNamed(screen->topPanel, "onMenu", tag));
        stepSeconds(0.5);
    }
    // Gives the tag of the first visible banner, or -1 when none shows. During a fade two may be
    // visible, and this hides the second one; the rotation test counts them for that reason.
    static int shownBanner(NodeGameShopTop* top) {
        for (engine::MenuItem* item : top->bannerButtons)
            if (item->isVisible()) return item->getTag();
        return -1;
    }
    void toCampaign(GameShopTopScene* screen) {
        // A banner's button carries its campaign ID as tag, so 7 here is the campaign written in
        // SetUp(). The first wait lets the panel slide in, settle() lets the purchase node's
        // replies arrive, and the last frames let what they started finish.
        tapNode(buttonNamed(screen->topPanel, "onBanner", 7));
        stepSeconds(0.5);
        settle();
        stepSeconds(0.3);
    }
};

// Follows one purchase from the tap to the rebuilt panel. The values saved for the purchase, the
// store call, the pop-up and the stored row are checked in the order they come about.
TEST_F(ScreenTest, APackBoughtOnTheCampaignPanelIsGoneFromTheNewPanel) {
    GameShopTopScene* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    toCampaign(screen);
    ASSERT_NE(screen->campaignPanel, nullptr);
    EXPECT_EQ(screen->topPanel, nullptr);
    EXPECT_EQ(screen->campaignId, 7);
    ASSERT_EQ(screen->campaignPanel->packs.size(), 2u);

    tapNode(buttonNamed(screen->campaignPanel, "onBuy", 0));
    // These three values tell the purchase where it came from: 3 is the campaign panel, where the
    // diamond list gives 1, followed by the campaign and the pack's sub-ID.
    EXPECT_EQ(AppData::getInt("PURCHASE_SCR_TYPE"), 3);
    EXPECT_EQ(AppData::getInt("PURCHASE_CAMPAIN_ID"), 7);
    EXPECT_EQ(AppData::getInt("PURCHASE_SUB_ID"), 1);
    EXPECT_EQ(storePurchases(), std::vector<std::string>{"pack60"});
    answer(Outcome::Success);
    EXPECT_EQ(intOf(screen->popupDescription, "type"), 28);
    // Held, so that the new panel cannot be made at the old one's freed address.
    engine::RefPtr<NodeGameShopCampaign> before(screen->campaignPanel);
    // The panel is replaced on the pop-up's OK, not on the store's answer, so the old panel is
    // still the current one until this tap.
    ASSERT_TRUE(tapPicture("image/system/btn_ok1.png", screen));
    stepSeconds(0.3);
    ASSERT_NE(screen->campaignPanel, nullptr);
    EXPECT_NE(screen->campaignPanel, before.get());
    // The reference keeps the old panel alive, so its missing parent proves that it left the scene
    // and is not merely covered by the new one.
    EXPECT_EQ(before->getParent(), nullptr);
    // Two packs less the one whose count of 1 is used up leaves one, and it must be sub-ID 2,
    // whose count is 0.
    ASSERT_EQ(screen->campaignPanel->packs.size(), 1u);
    EXPECT_EQ(intOf(screen->campaignPanel->packs[0], "SUB_ID"), 2);
    EXPECT_EQ(purchaseRows().size(), 1u);
}

// The hidden nodes have real buttons under the panels. The test taps exactly where one of them
// stands and looks for two signs of a leak: a closing animation and a sound effect.
TEST_F(ScreenTest, TapsOnThePanelsNeverReachTheAgentsBehindThem) {
    GameShopTopScene* screen = openScreen();
    toCampaign(screen);
    auto* campaignAgent = dynamic_cast<NodeCommonPurchase*>(agent(screen, OverlayTag::kCampaignPurchasePanel));
    ASSERT_NE(campaignAgent, nullptr);
    ASSERT_NE(campaignAgent->pageLayer, nullptr);  // its pages are built, behind the panel
    engine::Node* close = buttonNamed(campaignAgent, "onBack");
    ASSERT_NE(close, nullptr);
    // The middle of the hidden close button in world coordinates, which is what tap() takes. It is
    // worked out once and used again for the second node.
    const engine::Vec2 at = close->convertToWorldSpace(
        engine::Vec2(close->getContentSize().width / 2, close->getContentSize().height / 2));
    const size_t sounds = playedEffects().size();
    tap(at.x, at.y);
    step(2);
    EXPECT_FALSE(campaignAgent->isAnimating);
    EXPECT_EQ(playedEffects().size(), sounds);

    // Sent as an event rather than tapped, so going back adds no button sound to the count checked
    // at the end.
    screen->eventFromView("backToTopFromCampaign", nullptr);
    stepSeconds(0.5);
    menu(screen, 0);
    ASSERT_NE(screen->jewelPanel, nullptr);
    settle();
    auto* jewelAgent = dynamic_cast<NodeCommonPurchase*>(agent(screen, OverlayTag::kShopPurchasePanel));
    ASSERT_NE(jewelAgent, nullptr);
    ASSERT_NE(jewelAgent->pageLayer, nullptr);
    // The same point serves here because both hidden nodes are NodeCommonPurchase and carry the
    // same close button.
    tap(at.x, at.y);
    step(2);
    EXPECT_FALSE(jewelAgent->isAnimating);
    EXPECT_EQ(playedEffects().size(), sounds + 1);  // the menu button's own
}

// Unlike the campaign panel, the diamond list must survive a purchase. The list and its hidden
// node are compared by address after each round, and the second round taps through the pointer
// taken before the first.
TEST_F(ScreenTest, TheDiamondListAndItsAgentStayForASecondPurchase) {
    GameShopTopScene* screen = openScreen();
    menu(screen, 0);
    NodeGameShopJewel* list = screen->jewelPanel;
    ASSERT_NE(list, nullptr);
    auto* view = dynamic_cast<engine::ui::ScrollView*>(list->contentLayer->getChildByTag(NodeGameShopJewel::kListTag));
    ASSERT_NE(view, nullptr);
    // Three rows give 514.5 and the six rows of the next test give 882, which fits 147 plus 122.5
    // for each row. The first row stands 73.5 below the top in both: 514.5 - 73.5 = 441 and 882 -
    // 73.5 = 808.5.
    EXPECT_EQ(view->getInnerContainerSize().height, 514.5f);
    EXPECT_EQ(buttonNamed(list, "onBuy", 0)->getParent()->getParent()->getPosition().y, 441);
    settle();
    engine::Node* listAgent = agent(screen, OverlayTag::kShopPurchasePanel);
    ASSERT_NE(listAgent, nullptr);

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Each round starts with no pop-up open, so the description read further down belongs to
        // this round's purchase.
        screen->closePopup();
        tapNode(buttonNamed(list, "onBuy", i));
        EXPECT_EQ(AppData::getInt("PURCHASE_SCR_TYPE"), 1);
        answer(Outcome::Success);
        EXPECT_EQ(textOf(screen->popupDescription, "positiveSelector"), "onShopPurchaseFinish");
        ASSERT_TRUE(tapPicture("image/system/btn_ok1.png", screen));
        step(2);
        EXPECT_EQ(screen->jewelPanel, list);
        EXPECT_EQ(agent(screen, OverlayTag::kShopPurchasePanel), listAgent);
    }
    // The fixture's 500 paid diamonds plus dia60 and dia120 make 680. The 30 free ones are stored
    // apart and do not enter this number.
    EXPECT_EQ(storedCandy(), 500 + 60 + 120);
}

TEST_F(ScreenTest, SixPacksMakeATallerList) {
    json products = json::array();
    std::vector<std::string> listed;
    for (int i = 0; i < 6; ++i) {
        products.push_back(product("p" + std::to_string(i), 120, 60));
        listed.push_back("p" + std::to_string(i));
    }
    // Replaces the tables of SetUp() and must run before the screen opens, since the list is built
    // from them.
    writeShop(products, listed);
    GameShopTopScene* screen = openScreen();
    menu(screen, 0);
    auto* view = dynamic_cast<engine::ui::ScrollView*>(
        screen->jewelPanel->contentLayer->getChildByTag(NodeGameShopJewel::kListTag));
    EXPECT_EQ(view->getInnerContainerSize().height, 882);
    EXPECT_EQ(buttonNamed(screen->jewelPanel, "onBuy", 0)->getParent()->getParent()->getPosition().y, 808.5f);
}

TEST_F(ScreenTest, StaminaRecoveryChecks) {
    // The stamina is an offset from the player's maximum: 0 is exactly full, 5 is over it and -5
    // leaves room to recover. The last two cases sit on either side of the price of 20 diamonds.
    struct Case {
        const char* name;
        int stamina, diamonds;
        int type;  // -1: the recovery pop-up
        std::string message;
    } cases[] = {{"at max with diamonds", 0, 100, 0, "スタミナがMAXの為\n回復できません。"},
                 {"above max", 5, 100, 0, "スタミナがMAXを超えている\nため、回復できません。"},
                 {"19 diamonds", -5, 19, 5, "ダイヤが足りません。\n購入しますか？"},
                 {"20 diamonds", -5, 20, -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Free diamonds are set to zero so that c.diamonds is the player's whole stock. The
        // fixture's 30 would blur the limit between 19 and 20.
        setUserInfo({{"USER_CANDY", c.diamonds}, {"USER_FREE_CANDY", 0}});
        GameShopTopScene* screen = openScreen();
        // Set after the screen is open and just before the tap, so the check sees this value
        // whatever the opening did to the stamina.
        du()->userStamina = du()->userStaminaMax + c.stamina;
        menu(screen, 1);
        // The recovery pop-up is an overlay node of its own and does not go through
        // popupDescription, so the message checks below do not apply to it.
        if (c.type < 0) {
            EXPECT_NE(screen->getChildByTag(OverlayTag::kStaminaRecover), nullptr);
            continue;
        }
        EXPECT_EQ(intOf(screen->popupDescription, "type"), c.type);
        EXPECT_EQ(textOf(screen->popupDescription, "title"), "スタミナ回復");
        EXPECT_EQ(textOf(screen->popupDescription, "message"), c.message);
        if (c.type == 5) {
            EXPECT_EQ(textOf(screen->popupDescription, "positiveSelector"), "onJewel");
            // Stands in for pressing the positive button: the pop-up closes, then its selector is
            // sent. The screen must go straight to the diamond list and drop the home panel.
            screen->closePopup();
            screen->eventFromView("onJewel", nullptr);
            EXPECT_NE(screen->jewelPanel, nullptr);
            EXPECT_EQ(screen->topPanel, nullptr);
        }
    }
}

TEST_F(ScreenTest, MemberCapChecks) {
    // 990 is the highest cap, so it is refused even with 100 diamonds. At 989 one more raise is
    // possible, and then 20 diamonds are enough and 19 are not.
    struct Case {
        int cap, diamonds;
        int type;  // -1: the raise pop-up
        std::string message;
    } cases[] = {{990, 100, 0, "既にメンバー数の\n上限は最大です。"},
                 {989, 20, -1, ""},
                 {989, 19, 5, "ダイヤが足りません。\n購入しますか？"}};
    for (const Case& c : cases) {
        // One number that tells the cases apart in a failure: 99100, 98920 and 98919.
        SCOPED_TRACE(c.cap * 100 + c.diamonds);
        setUserInfo({{"USER_CARD_MAX", c.cap}, {"USER_CANDY", c.diamonds}, {"USER_FREE_CANDY", 0}});
        GameShopTopScene* screen = openScreen();
        menu(screen, 2);
        if (c.type < 0) {
            EXPECT_NE(screen->getChildByTag(OverlayTag::kMemberUp), nullptr);
            continue;
        }
        EXPECT_EQ(intOf(screen->popupDescription, "type"), c.type);
        EXPECT_EQ(textOf(screen->popupDescription, "title"), "上限開放");
        EXPECT_EQ(textOf(screen->popupDescription, "message"), c.message);
    }
}

TEST_F(ScreenTest, TheFirstVisitStampsTheAccessTimeAndShowsTwoTutorialPages) {
    // Undoes the flag from SetUp(), which otherwise makes every test a later visit.
    AppData::setBool("IS_SHOW_TUTORIAL_140", false);
    // An old stamp, far from the present, so that a visit that writes the time can be told from
    // one that leaves it alone.
    setUserInfo({{"SYSTEM_ACCESS_TIME", 1000}});
    // Read before the screen opens, because the stamp must be the moment of opening and not some
    // later frame.
    const int opened = static_cast<int>(engine::Clock::now());
    GameShopTopScene* screen = openScreen();
    EXPECT_EQ(intOf(du()->userInfo_get(), "SYSTEM_ACCESS_TIME"), opened);
    EXPECT_TRUE(AppData::getBool("IS_SHOW_TUTORIAL_140"));
    EXPECT_EQ(du()->tutorialStep, 140);
    EXPECT_EQ(du()->tutorialSubStep, 1);
    // Held, so that the second page cannot be made at the first one's freed address.
    engine::RefPtr<engine::Node> first(screen->getChildByTag(GameShopTopScene::kTutorialTag));
    ASSERT_NE(first.get(), nullptr);
    screen->eventFromView("onTutorialNext", nullptr);
    step();
    engine::Node* second = screen->getChildByTag(GameShopTopScene::kTutorialTag);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(du()->tutorialSubStep, 2);
    // The second "next" finds no further page, so the tutorial node goes away and nothing takes
    // its place.
    screen->eventFromView("onTutorialNext", nullptr);
    step();
    EXPECT_EQ(screen->getChildByTag(GameShopTopScene::kTutorialTag), nullptr);

    // The second visit does neither.
    setUserInfo({{"SYSTEM_ACCESS_TIME", 1000}});
    screen = openScreen();
    EXPECT_EQ(intOf(du()->userInfo_get(), "SYSTEM_ACCESS_TIME"), 1000);
    EXPECT_EQ(screen->getChildByTag(GameShopTopScene::kTutorialTag), nullptr);
}

TEST_F(ScreenTest, BannersTurnEveryThreeAndAHalfSeconds) {
    // With a single banner there is nothing to turn to. Eight seconds cover two periods of 3.5, so
    // a rotation that blinked or hid the lone banner would have had its chance.
    writeShop(json::array({product("pack60", 120, 60)}), {}, json::array({banner(1, 1, 0, 2024, 4, 10, 0, 0)}),
              json::array({pack(1, 1, "pack60", 0)}));
    GameShopTopScene* screen = openScreen();
    EXPECT_EQ(shownBanner(screen->topPanel), 1);
    stepSeconds(8);
    EXPECT_EQ(shownBanner(screen->topPanel), 1);

    writeShop(json::array({product("pack60", 120, 60)}), {},
              json::array({banner(1, 1, 0, 2024, 4, 10, 0, 0), banner(2, 1, 0, 2024, 4, 10, 0, 0),
                           banner(3, 2, 0, 2024, 4, 10, 0, 0)}),
              json::array({pack(1, 1, "pack60", 0), pack(2, 1, "pack60", 0), pack(3, 1, "pack60", 0)}));
    screen = openScreen();
    NodeGameShopTop* top = screen->topPanel;
    // The banner shown whenever exactly one shows (a fade may overlap by a frame).
    const auto alone = [top] {
        int shown = -1, count = 0;
        for (engine::MenuItem* item : top->bannerButtons)
            if (item->isVisible()) shown = item->getTag(), ++count;
        // 0 means none or several are visible. It cannot be mistaken for a banner, since the tags
        // here are 1 to 3, and the loop below skips such frames.
        return count == 1 ? shown : 0;
    };
    std::vector<int> order{alone()};
    std::vector<double> changes;
    // 660 frames are 11 seconds at 60 frames a second: enough for three turns, so the order shows
    // the wrap from 3 back to 1.
    for (int frame = 1; frame <= 60 * 11; ++frame) {
        step();
        const int now = alone();
        if (now != 0 && now != order.back()) {
            order.push_back(now);
            changes.push_back(frame / 60.0);
        }
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1}));
    ASSERT_EQ(changes.size(), 3u);
    // The gaps between turns are measured, not the time of the first one, because part of the
    // first period has already passed inside openScreen(). The tolerance of 0.05 s is three
    // frames.
    EXPECT_NEAR(changes[1] - changes[0], 3.5, 0.05);
    EXPECT_NEAR(changes[2] - changes[1], 3.5, 0.05);
}

TEST_F(ScreenTest, WithoutALeaderNoCardAndTheMovesDoNothing) {
    Record party = du()->userParty_get(du()->selectedPartyId);
    // A character ID of 0 in the first slot is a party without a leader. The record is stored
    // before the screen opens, since the card is made then.
    party["CHARA_ID_1"] = 0;
    ASSERT_TRUE(du()->userParty_update(party));
    GameShopTopScene* screen = openScreen();
    EXPECT_EQ(screen->leaderCard, nullptr);
    // Nothing is compared afterwards: the test passes if each event copes with the null
    // leaderCard, and the 20 frames give any action they started time to run.
    for (const char* event : {"showLeaderCharaImg", "hideLeaderCharaImg", "adjustLeaderCharaImg", "adjustBackLeaderCharaImg"})
        screen->eventFromView(event, nullptr);
    step(20);
}

TEST_F(ScreenTest, TheLeaderCardStandsBesideTheHomeAndMoves) {
    GameShopTopScene* screen = openScreen();
    ASSERT_NE(screen->leaderCard, nullptr);
    EXPECT_EQ(screen->leaderCard->getPosition(), engine::Vec2(270, 280));
    EXPECT_FLOAT_EQ(screen->leaderCard->getScale(), 0.825f);
    screen->eventFromView("hideLeaderCharaImg", nullptr);
    stepSeconds(0.3);
    // Hiding moves the card left by exactly one screen width and leaves its height and the node
    // itself alone. The way back must therefore land on the starting point, with no drift.
    EXPECT_EQ(screen->leaderCard->getPosition(), engine::Vec2(270 - screen->visibleSize.width, 280));
    screen->eventFromView("adjustBackLeaderCharaImg", nullptr);
    stepSeconds(0.3);
    EXPECT_EQ(screen->leaderCard->getPosition(), engine::Vec2(270, 280));
}

}  // namespace
