// The hosted, profile and account pop-ups: the web pop-ups and their panels, the own and other
// players' profile, the cheer history, the store-review request, the PIN pop-up and the
// controls overlay.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppData.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/MainThread.h"
#include "platform/Menu.h"
#include "scenes/friend/NodeGameProfile.h"
#include "scenes/ranking/NodeRankingVote.h"
#include "support/PlayerFrameFixture.h"

namespace {

using testsupport::labelTexts;
using userdb::UserDb;

// Counts direct children only; each comparison adds 0 or 1. The tests need it because
// getChildByTag hands back a single node and so cannot show that a second layer was stacked.
int countTag(engine::Node* parent, int tag) {
    int n = 0;
    for (engine::Node* c : parent->getChildren()) n += c->getTag() == tag;
    return n;
}

class HostedPopupsTest : public testsupport::PlayerFrameTest {
protected:
    // Looks one level down, from the overlay to its panel. A null result has three possible
    // causes: no overlay, no child with the panel tag, or a child that is not a BaseNode.
    BaseNode* hostedPanel(int tag, int panelTag) {
        engine::Node* overlay = layer->getChildByTag(tag);
        return overlay ? dynamic_cast<BaseNode*>(overlay->getChildByTag(panelTag)) : nullptr;
    }
    // firstCard is the row ID of a card given to addCard, not a character id: a team with
    // firstCard 12 leads to character 1004 in the profile test.
    static void addTeam(int id, int priority, int firstCard) {
        UserDb::write("INSERT INTO userParty (ID,PARTY_NAME,PRIORITY,CHARA_ID_1) VALUES (?,?,?,?)",
                      {id, "team", priority, firstCard});
    }
    static void addCard(int id, int charaId, int status) {
        UserDb::write("INSERT INTO userChara (ID,CHARA_ID,STATUS,SYSTEM_STATUS) VALUES (?,?,?,?)",
                      {id, charaId, status, "0"});
    }
};

TEST_F(HostedPopupsTest, WebPopupsHostTheirPanelsWithoutAFlag) {
    Base* base = layer;
    struct Case {
        int tag;
        const char* panel;
        // Each row pairs a show call with its own close call, so one loop can run the same checks
        // on four different pop-ups.
        std::function<void()> show, close;
    } cases[] = {
        {OverlayTag::kInfo, "NodeCommonInfo", [=] { base->showInfoPopup(); }, [=] { base->closeInfoPopup(); }},
        {OverlayTag::kHelp, "NodeCommonHelp", [=] { base->showHelpPopup(); }, [=] { base->closeHelpPopup(); }},
        {OverlayTag::kCodeInput, "NodeCommonCodeInput", [=] { base->showCodeInputPopup(); },
         [=] { base->closeCodeInputPopup(); }},
        {OverlayTag::kAgreement, "NodeCommonAgreement", [=] { base->showAgreementPopup(); },
         [=] { base->closeAgreementPopup(); }},
    };
    for (const Case& c : cases) {
        c.show();
        c.show();  // no flag: a second layer
        EXPECT_EQ(countTag(layer, c.tag), 2) << c.panel;
        EXPECT_FALSE(layer->isPopupOpen);
        BaseNode* panel = hostedPanel(c.tag, OverlayTag::kHostedPanel);
        ASSERT_NE(panel, nullptr) << c.panel;
        EXPECT_EQ(panel->getName(), c.panel);
        EXPECT_EQ(panel->ownerBase, layer);
        // 170 of 255 leaves the dimming layer about two thirds opaque.
        EXPECT_EQ(static_cast<engine::LayerColor*>(layer->getChildByTag(c.tag))->getOpacity(), 170);
        c.close();  // the scene's close on the panel's close event removes one layer
        EXPECT_EQ(countTag(layer, c.tag), 1);
        c.close();
        c.close();  // nothing left: nothing happens
        EXPECT_EQ(countTag(layer, c.tag), 0);
    }
    // The news panels asked for the page versions: their answers end inside this test.
    runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });

    // The monthly reward page, made through the scene table.
    layer->showBonusPopup(4);
    engine::Node* bonusLayer = layer->getChildByTag(OverlayTag::kBonus);
    ASSERT_NE(bonusLayer, nullptr);
    // Fetched as a plain node, so unlike the four panels above this one is recognised by its name
    // alone.
    engine::Node* bonus = bonusLayer->getChildByTag(OverlayTag::kHostedPanel);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getName(), "NodeRankingInfo");
    layer->closeBonusPopup();
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kBonus), nullptr);
}

TEST_F(HostedPopupsTest, TermsButtonOfTheDataDrivenPopupOpensTheTermsPanel) {
    writeButton("image/tutorial/btn_kiyaku.png");
    layer->showPopup(
        {{"type", 33}, {"title", "t"}, {"message", "m"}, {"positiveSelector", "p"}, {"negativeSelector", "n"}});
    ASSERT_TRUE(tapPicture("image/tutorial/btn_kiyaku.png"));
    // One tap does two things: the data-driven pop-up goes away, and the terms appear under the
    // same pair of tags that showAgreementPopup uses.
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr);
    BaseNode* terms = hostedPanel(OverlayTag::kAgreement, OverlayTag::kHostedPanel);
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->getName(), "NodeCommonAgreement");
}

TEST_F(HostedPopupsTest, OwnProfileRecordAndTheProfileFlag) {
    // The leader is picked from whatever teams the tables hold, so leftover rows would change the
    // expected ids. Both tables start empty here.
    UserDb::write("DELETE FROM userParty");
    UserDb::write("DELETE FROM userChara");
    setUserInfo({{"USER_ID", "0012"}, {"USER_RANK", 25}, {"USER_NAME", "みく"}, {"PLATE_ID", 3}});
    addCard(11, 1003, 1);
    addCard(12, 1004, 0);
    // The three teams tell the rules apart. Team 1 has the lowest ID but priority 0 and would give
    // character 1003. Teams 2 and 3 both have priority 1; team 2 comes first, so its card 12 gives
    // 1004, while team 3 would give 1003 again.
    addTeam(1, 0, 11);
    addTeam(2, 1, 12);
    addTeam(3, 1, 11);

    layer->showProfilePopup();
    ASSERT_TRUE(layer->isProfileOpen);
    auto* panel = dynamic_cast<NodeGameProfile*>(hostedPanel(OverlayTag::kProfile, OverlayTag::kProfilePanel));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), OverlayTag::kOverlayZOrder);
    // A reference into the panel, so it must not be read after onBack below has closed the pop-up.
    // Later openings read their own panel's record.
    const Record& p = panel->targetRecord;
    EXPECT_EQ(p.at("userid").asString(), "0012");  // text, leading zeros kept
    EXPECT_EQ(p.at("userrank").asInt(), 25);
    EXPECT_EQ(p.at("username").asString(), "みく");
    EXPECT_EQ(p.at("plateid").asInt(), 3);
    EXPECT_EQ(p.at("lcharaid").asInt(), 1004);  // the first team of priority 1
    // This 0 is card 12's own status. A missing leader also yields 0, so it is the id 1004 above
    // that proves the card was found.
    EXPECT_EQ(p.at("lcharastatus").asInt(), 0);
    // No plate row is in use yet, so these keys are present with 0. The PLATE_ID 3 of the user
    // info goes to plateid and does not reach p_plateid.
    for (const char* key : {"p_eventid", "p_girlid", "p_ranknum", "p_plateid"}) EXPECT_EQ(p.at(key).asInt(), 0) << key;

    // Once open, not again until it is closed.
    layer->showProfilePopup({{"userid", "other"}});
    // The same pointer means the first panel stayed and the record passed with the second call was
    // ignored.
    EXPECT_EQ(hostedPanel(OverlayTag::kProfile, OverlayTag::kProfilePanel), panel);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kProfile)->getChildrenCount(), 1);
    // The pop-up's back closes it through its owner, which then hears of it.
    panel->eventFromView("onBack", nullptr);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "closeProfilePopup"), 1);
    // The flag has to fall together with the layer, or the next showProfilePopup would be refused.
    EXPECT_FALSE(layer->isProfileOpen);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kProfile), nullptr);

    // No team of priority 1: the last team's; a plate in use gives its four keys.
    UserDb::write("DELETE FROM userParty");
    // The cards are swapped compared with the first round: the first team would now give 1004, the
    // last one gives 1003 with status 1.
    addTeam(1, 0, 12);
    addTeam(2, 0, 11);
    // The four values all differ, so keys mixed up with one another would show in the event 7 and
    // rank 10 checked below.
    du()->userPlateItem_insert({{"EVENT_ID", 7}, {"GIRL_ID", 2}, {"PLATE_ID", 4}, {"RANK_NUM", 10}, {"ACTIVE", 1}});
    layer->showProfilePopup();
    panel = dynamic_cast<NodeGameProfile*>(hostedPanel(OverlayTag::kProfile, OverlayTag::kProfilePanel));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->targetRecord.at("lcharaid").asInt(), 1003);
    EXPECT_EQ(panel->targetRecord.at("lcharastatus").asInt(), 1);
    EXPECT_EQ(panel->targetRecord.at("p_eventid").asInt(), 7);
    EXPECT_EQ(panel->targetRecord.at("p_ranknum").asInt(), 10);
    layer->closeProfilePopup();

    // Without any team the leader's values are 0.
    UserDb::write("DELETE FROM userParty");
    // Both cards are still in userChara; without a team pointing at one, none is taken as leader.
    layer->showProfilePopup();
    panel = dynamic_cast<NodeGameProfile*>(hostedPanel(OverlayTag::kProfile, OverlayTag::kProfilePanel));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->targetRecord.at("lcharaid").asInt(), 0);
    EXPECT_EQ(panel->targetRecord.at("lcharastatus").asInt(), 0);
}

TEST_F(HostedPopupsTest, CheerHistoryReplacesItselfAndLeavesTheHomeButtonHidden) {
    layer->showHomeBtn();
    layer->showRankingVotePopup();
    layer->showRankingVotePopup();
    // Two calls leave one layer, unlike the web pop-ups, which stack. The panel is therefore
    // fetched only after the second call.
    EXPECT_EQ(countTag(layer, OverlayTag::kRankingVote), 1);
    EXPECT_FALSE(layer->getChildByTag(OverlayTag::kHomeButton)->isVisible());
    auto* panel = dynamic_cast<NodeRankingVote*>(hostedPanel(OverlayTag::kRankingVote, OverlayTag::kRankingVotePanel));
    ASSERT_NE(panel, nullptr);

    layer->setVisibleRankingVotePopup(false);
    // Hiding moves the whole layer down by one screen height instead of switching its visibility,
    // so code that asks isVisible learns nothing from it.
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kRankingVote)->getPosition(),
              engine::Vec2(0, -layer->visibleSize.height));
    layer->setVisibleRankingVotePopup(true);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kRankingVote)->getPosition(), engine::Vec2(0, 0));

    panel->onClose(nullptr);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kRankingVote), nullptr);
    EXPECT_FALSE(layer->getChildByTag(OverlayTag::kHomeButton)->isVisible());
    layer->setVisibleRankingVotePopup(false);  // nothing to move
}

TEST_F(HostedPopupsTest, ReviewRequestIsInvisibleBlocksTouchesAndOpensOnce) {
    writeButton("image/below.png", 200, 200);
    auto* below = engine::MenuItemImage::create("image/below.png", "image/below.png",
                                                [this](engine::Ref*) { layer->events.push_back("below"); });
    auto* menu = engine::Menu::create(below, nullptr);
    menu->setPosition(300, 300);
    layer->addChild(menu);
    tap(300, 300);
    // Proves that the button can be reached at this point. Without this, the unchanged list after
    // the second tap would not show that the overlay stopped the touch.
    ASSERT_EQ(layer->events, std::vector<std::string>{"below"});

    layer->showReviewPopup();
    engine::Node* overlay = layer->getChildByTag(OverlayTag::kReview);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(static_cast<engine::LayerColor*>(overlay)->getOpacity(), 0);
    EXPECT_TRUE(layer->isReviewOpen);
    // The panel carries the same tag as its overlay, one level further down, hence kReview twice.
    ASSERT_NE(hostedPanel(OverlayTag::kReview, OverlayTag::kReview), nullptr);
    tap(300, 300);
    EXPECT_EQ(layer->events, std::vector<std::string>{"below"});  // swallowed

    layer->showReviewPopup();
    EXPECT_EQ(countTag(layer, OverlayTag::kReview), 1);
    layer->closeReviewPopup();  // what every way out of the request calls
    EXPECT_FALSE(layer->isReviewOpen);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kReview), nullptr);
    // Opening works again after a close, because closeReviewPopup cleared isReviewOpen.
    layer->showReviewPopup();
    EXPECT_EQ(countTag(layer, OverlayTag::kReview), 1);
}

TEST_F(HostedPopupsTest, PinPopupShowsTheUserIdAndThePin) {
    writeButton("image/another/btn_ok.png");
    setUserInfo({{"USER_ID", "U0042"}});
    DataServer::getInstance()->savedPin = "1234";

    layer->showAlertPopup(nullptr, nullptr, AlertCode::kNetworkError);
    layer->showUserPinCodePop();  // another pop-up is open: refused, nothing stored
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kUserPinCode), nullptr);
    // The stored mark is written only when the pop-up really shows, so a refused call can be
    // repeated later.
    EXPECT_FALSE(AppData::getBool("isShowPinCodePop"));
    // Closing the alert frees the modal flag; otherwise the next call would be refused as well.
    layer->closeAlertPopup();

    layer->showUserPinCodePop();
    engine::Node* overlay = layer->getChildByTag(OverlayTag::kUserPinCode);
    ASSERT_NE(overlay, nullptr);
    auto* dim = static_cast<engine::LayerColor*>(overlay);
    EXPECT_EQ(dim->getOpacity(), 229);
    EXPECT_EQ(dim->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(labelTexts(overlay), (std::vector<std::string>{"U0042", "1234"}));
    // Already stored on showing, before the player has pressed OK.
    EXPECT_TRUE(AppData::getBool("isShowPinCodePop"));
    EXPECT_TRUE(layer->isPopupOpen);

    ASSERT_TRUE(tapPicture("image/another/btn_ok.png"));
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kUserPinCode), nullptr);
    EXPECT_FALSE(layer->isPopupOpen);
    // The list holds the sounds of the whole test, so neither the refused call nor closing the
    // alert from code played one.
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_negative"});
    EXPECT_EQ(layer->events, std::vector<std::string>{"onCloseUserPinCodePop"});
}

TEST_F(HostedPopupsTest, ControlsOverlayShowsItsFourRowsAndCloses) {
    writeButton("Images/btn_close.png");
    layer->showHelp();
    // showHelp puts its layer under the same tag as showHelpPopup, so the tag alone does not tell
    // the two apart; the texts below do.
    engine::Node* overlay = layer->getChildByTag(OverlayTag::kHelp);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(static_cast<engine::LayerColor*>(overlay)->getOpacity(), 220);
    // Five labels are expected, the heading and then the four rows, and the comparison also fixes
    // their order.
    EXPECT_EQ(labelTexts(overlay), (std::vector<std::string>{"〜操作方法〜", "タップで攻撃\n※速さは特殊スキルでアップ",
                                                             "長押しで攻撃範囲を拡大\n※武器によって攻撃範囲が変化",
                                                             "押している間は敵の攻撃を半減",
                                                             "装備したスキルを発動\n※バトル中に1度だけ使えます"}));
    ASSERT_TRUE(tapPicture("Images/btn_close.png"));
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kHelp), nullptr);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_negative"});
}

}  // namespace
